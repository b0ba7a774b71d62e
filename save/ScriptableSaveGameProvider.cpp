#include "save/ScriptableSaveGameProvider.h"

#include <utility>

#include "platform/log/Debug.h"
#include "save/SerializableGameData.h"

namespace game {

REGISTER_ASSET(ScriptableSaveGameProvider);

ScriptableSaveGameProvider::ScriptableSaveGameProvider()
    : m_serializableGameData(std::make_shared<SerializableGameData>()) {}

void ScriptableSaveGameProvider::LoadGame(LoadCallback callback, bool /*forceDownload*/) {
    if (callback)
        callback(true, m_serializableGameData);
}

void ScriptableSaveGameProvider::SaveGame(
    std::shared_ptr<SerializableGameData> serializableGameData, SaveCallback /*callback*/,
    bool /*forceUpload*/, bool /*forceDownload*/) {
    // A held null would be handed to the manager as its record at the next load.
    if (serializableGameData == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Error saving the game in ScriptableSaveGameProvider there is no save record");
        return;
    }
    m_serializableGameData = std::move(serializableGameData);
}

}  // namespace game
