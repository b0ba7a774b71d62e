// Where the save manager sends the save record and gets it back. The manager
// knows only this base; the scene assigns one provider asset (local file,
// local file plus game server, or memory), which lives as long as the game.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/ScriptableObject.h"
#include "save/FileSave.h"

namespace game {

class SerializableGameData;

class SaveGameProvider : public platform::ScriptableObject {
public:
    // The record is null when success is false.
    using LoadCallback =
        std::function<void(bool success, std::shared_ptr<SerializableGameData> record)>;
    using SaveCallback = std::function<void(bool success)>;

    // The base name of every provider's save file.
    static constexpr std::string_view SAVE_GAME = "SaveGame";

    // Callbacks may be null; a non-null one is called at most once per call,
    // in the same call or later on the main thread.
    virtual void LoadGame(LoadCallback callback, bool forceDownload) = 0;
    virtual void SaveGame(std::shared_ptr<SerializableGameData> serializableGameData,
                          SaveCallback callback, bool forceUpload, bool forceDownload) = 0;

protected:
    // The record's block check, except that a block whose first bytes read
    // as a newer version but whose header is not a save header at all (a
    // scramble marker this build cannot decode, a data length that does not
    // fit the block) counts as damaged: random damage must bring back the
    // backup, not lock the game out of its save.
    static SaveBlockVerdict CheckSaveBlock(std::span<const uint8_t> bytes);

    struct LocalLoad {
        bool success = false;
        std::shared_ptr<SerializableGameData> record;
    };

    // Reads the save file of the mode, the record's parse deciding whether
    // the main file or its backup is used: a main file that fails its
    // checksum gives way to a backup that passes, and only without one is it
    // read, marked as hacked. A missing file gives a new record marked new.
    // When neither file reads, both are kept aside by the file store, the
    // error names where, and the game starts from a new record marked new. A
    // file written by a newer build fails the load and is left as it is;
    // from then on this provider refuses to save over it.
    LocalLoad ReadSaveFile(FileSaveModes mode);
    // True, with an error naming the provider, while a file that this build
    // refused to read is still there: a save would push it out.
    bool RefusesToSave(FileSaveModes mode, std::string_view providerName) const;
    // Logs what storing the save file came to, naming the provider, and
    // gives whether the file is in place. A fault is said on the console the
    // first time; while the same fault lasts (a full disk, a folder in the
    // way) each later save says it again only at the verbose level, so that
    // autosaves do not fill the console with one line each.
    bool ReportFileSave(const FileSaveResult& result, std::string_view providerName);
    // Hands the block to the file writer as the save file of the mode
    // (FileSave::QueueSave). On the main thread, once it is over,
    // ReportFileSave says what it came to and `stored` (may be null) learns
    // whether the file is in place; a provider gone by then says nothing,
    // but its caller still hears the outcome.
    void QueueSaveFile(std::vector<uint8_t> bytes, FileSaveModes mode,
                       std::string_view providerName, std::function<void(bool)> stored);

    // Answers arrive in later frames; one that finds the provider gone still
    // answers its caller.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

private:
    bool m_refusedFile = false;
    std::string m_lastSaveError;
    std::string m_lastBackupError;
};

}  // namespace game
