// The save provider that keeps the game in the local plain file and, while
// the game-server session is ready for data, also on the game server, with
// the player's progress values beside every upload and download request.
#pragma once

#include <memory>
#include <string>

#include "save/SaveGameProvider.h"

namespace game {

class OnlineSaveGameProvider : public SaveGameProvider {
public:
    OnlineSaveGameProvider() = default;
    OnlineSaveGameProvider(const OnlineSaveGameProvider&) = delete;
    OnlineSaveGameProvider& operator=(const OnlineSaveGameProvider&) = delete;

    // The server copy when the session is ready and the server sends a
    // readable one (stored as the local file); otherwise the local file.
    void LoadGame(LoadCallback callback, bool forceDownload) override;
    // Writes the local file first, then uploads while the session is ready
    // for data. Reports success only when the local file was written and the
    // upload, if one was made, succeeded; the upload's answer comes later.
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

    // The record's own byte scramble.
    bool m_encryptionEnabled = true;
    bool m_hasLocalData = false;
    bool m_isHacked = false;
    int m_progress1 = 0;
    int m_progress2 = 0;
    int m_progress3 = 0;
    int m_premiumCurrency = 0;
    // Server replies come in later frames; one that finds the provider gone
    // still answers its caller.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace game
