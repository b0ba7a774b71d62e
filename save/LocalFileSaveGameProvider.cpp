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

constexpr std::string_view LOCAL_PROVIDER_NAME = "LocalFileSaveGameProvider";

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
    if (serializableGameData == nullptr) {
        platform::Debug::LogError(platform::Format("[ERROR] Error saving the game in {0} {1}",
                                                   LOCAL_PROVIDER_NAME, "there is no save record"));
    } else if (!RefusesToSave(m_fileMode, LOCAL_PROVIDER_NAME)) {
        try {
            // The record is read now; the file is written off the main
            // thread, and the callback hears of it in a later frame.
            QueueSaveFile(serializableGameData->Serialize(true), m_fileMode, LOCAL_PROVIDER_NAME,
                          std::move(callback));
            return;
        } catch (const std::exception& e) {
            platform::Debug::LogError(platform::Format("[ERROR] Error saving the game in {0} {1}",
                                                       LOCAL_PROVIDER_NAME, e.what()));
        }
    }
    if (callback)
        callback(false);
}

}  // namespace game
