#include "save/LocalFileSaveGameProvider.h"

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "save/SerializableGameData.h"

namespace game {

REGISTER_ASSET(LocalFileSaveGameProvider);

namespace {

constexpr std::string_view PROVIDER_NAME = "LocalFileSaveGameProvider";

}  // namespace

void LocalFileSaveGameProvider::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_fileMode", m_fileMode, kFileSaveModesNames);
}

void LocalFileSaveGameProvider::LoadGame(LoadCallback callback, bool /*forceDownload*/) {
    LocalLoad load = ReadSaveFile(m_fileMode);
    if (callback)
        callback(load.success, std::move(load.record));
}

void LocalFileSaveGameProvider::SaveGame(std::shared_ptr<SerializableGameData> serializableGameData,
                                         SaveCallback callback, bool /*forceUpload*/,
                                         bool /*forceDownload*/) {
    bool saved = false;
    if (serializableGameData == nullptr) {
        platform::Debug::LogError(platform::Format("[ERROR] Error saving the game in {0} {1}",
                                                   PROVIDER_NAME, "there is no save record"));
    } else if (!RefusesToSave(m_fileMode, PROVIDER_NAME)) {
        try {
            const std::vector<uint8_t> bytes = serializableGameData->Serialize(true);
            saved = ReportFileSave(FileSave::Save(std::string(SAVE_GAME), bytes, m_fileMode),
                                   PROVIDER_NAME);
        } catch (const std::exception& e) {
            platform::Debug::LogError(platform::Format("[ERROR] Error saving the game in {0} {1}",
                                                       PROVIDER_NAME, e.what()));
        }
    }
    if (callback)
        callback(saved);
}

}  // namespace game
