// The save provider that keeps the game in a local file only, in the storage
// mode configured on the asset.
#pragma once

#include "save/FileSave.h"
#include "save/SaveGameProvider.h"

namespace game {

class LocalFileSaveGameProvider : public SaveGameProvider {
public:
    // `forceDownload` is ignored. Reports success with a new record marked
    // new when nothing was saved yet or no saved file reads, and failure for
    // a file that a newer build wrote.
    void LoadGame(LoadCallback callback, bool forceDownload) override;
    // The force flags are ignored. Reports whether the file was written: in
    // a later frame, once the file writer has stored it, or in this call
    // when there is nothing it may write.
    void SaveGame(std::shared_ptr<SerializableGameData> serializableGameData, SaveCallback callback,
                  bool forceUpload, bool forceDownload) override;

    FileSaveModes FileMode() const { return m_fileMode; }
    void SetFileMode(FileSaveModes mode) { m_fileMode = mode; }

    void Deserialize(platform::JsonReader& reader) override;

private:
    FileSaveModes m_fileMode = FileSaveModes::Plain;
};

}  // namespace game
