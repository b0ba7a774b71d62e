// The save provider that keeps the record in memory for as long as the
// provider asset lives: for tests and tools that must not touch the disk.
#pragma once

#include <memory>

#include "save/SaveGameProvider.h"

namespace game {

class ScriptableSaveGameProvider : public SaveGameProvider {
public:
    // Starts with a new empty record.
    ScriptableSaveGameProvider();

    // Answers at once with the held record.
    void LoadGame(LoadCallback callback, bool forceDownload) override;
    // Holds the given record in place of the old one; never calls the
    // callback. A null record is refused and the old one kept.
    void SaveGame(std::shared_ptr<SerializableGameData> serializableGameData, SaveCallback callback,
                  bool forceUpload, bool forceDownload) override;

    const std::shared_ptr<SerializableGameData>& HeldRecord() const {
        return m_serializableGameData;
    }

private:
    std::shared_ptr<SerializableGameData> m_serializableGameData;
};

}  // namespace game
