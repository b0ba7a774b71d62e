// The save provider that keeps the game in the local plain file and, while
// the game-server session is ready for data, also on the game server, with
// the player's progress values beside every upload and download request.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "save/SaveGameProvider.h"

namespace game {

class OnlineSaveGameProvider : public SaveGameProvider {
public:
    OnlineSaveGameProvider() = default;
    OnlineSaveGameProvider(const OnlineSaveGameProvider&) = delete;
    OnlineSaveGameProvider& operator=(const OnlineSaveGameProvider&) = delete;

    // The server copy when the session is ready and the server sends a
    // readable one (stored as the local file, the answer waiting for the
    // file writer); otherwise the local file.
    void LoadGame(LoadCallback callback, bool forceDownload) override;
    // Hands the local file to the file writer first, then uploads while the
    // session is ready for data. Reports success, in a later frame, only
    // when the local file was written and the upload, if one was made,
    // succeeded.
    void SaveGame(std::shared_ptr<SerializableGameData> serializableGameData, SaveCallback callback,
                  bool forceUpload, bool forceDownload) override;

    // Reads the local file and takes the progress values from its record.
    void LoadLocalSaveGame(LoadCallback callback);
    // Takes the progress values and the hacked flag from a record; nothing
    // for a null one.
    void ProcessGameData(const SerializableGameData* serializableGameData);

    bool EncryptionEnabled() const { return m_encryptionEnabled; }
    void SetEncryptionEnabled(bool enabled) { m_encryptionEnabled = enabled; }
    bool HasLocalData() const { return m_hasLocalData; }
    bool IsHacked() const { return m_isHacked; }
    // The player's experience rounded half to even.
    int Progress1() const { return m_progress1; }
    // The city level.
    int Progress2() const { return m_progress2; }
    // The crafted-item counter.
    int Progress3() const { return m_progress3; }
    // The hard coins in the global inventory.
    int PremiumCurrency() const { return m_premiumCurrency; }

    void Deserialize(platform::JsonReader& reader) override;

private:
    void OnDownloaded(bool success, const std::string& base64, LoadCallback callback);
    // The local file's record, with its progress values taken: the one read
    // ahead of the download when there is one, else read now.
    LocalLoad ReadLocal();
    // Sends the bytes with the current progress values while the session is
    // ready for data; false, sending nothing, otherwise. `answered` (may be
    // null) gets the upload's outcome.
    bool Upload(const std::vector<uint8_t>& bytes, bool forceUpload, bool forceDownload,
                std::function<void(bool)> answered);
    // The local file, as LoadLocalSaveGame reads it, also sent to the server
    // in place of a server copy that could not be used.
    void LoadLocalAndUpload(LoadCallback callback);

    // The record's own byte scramble.
    bool m_encryptionEnabled = true;
    bool m_hasLocalData = false;
    bool m_isHacked = false;
    int m_progress1 = 0;
    int m_progress2 = 0;
    int m_progress3 = 0;
    int m_premiumCurrency = 0;
    // The local file read before a download asked for the server's copy,
    // until the reply uses it or a save makes it stale.
    std::optional<LocalLoad> m_readAhead;
};

}  // namespace game
