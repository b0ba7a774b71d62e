#include "save/OnlineSaveGameProvider.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flow/GameController.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "save/SerializableGameData.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_ASSET(OnlineSaveGameProvider);

using platform::Debug;

namespace {

constexpr std::string_view ONLINE_PROVIDER_NAME = "OnlineSaveGameProvider";

// Halves go to the even neighbour; values beyond the integers are limited to
// them, and a value that is not a number counts as 0.
int RoundHalfToEven(float value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (rounded <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

void LogSaveError(std::string_view reason) {
    Debug::LogError(
        platform::Format("[ERROR] Error saving the game in {0} {1}", ONLINE_PROVIDER_NAME, reason));
}

}  // namespace

void OnlineSaveGameProvider::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_encryptionEnabled", m_encryptionEnabled);
}

void OnlineSaveGameProvider::ProcessGameData(const SerializableGameData* serializableGameData) {
    if (serializableGameData == nullptr)
        return;
    const SerializablePlayerData& player = serializableGameData->SerializablePlayer();
    m_progress1 = RoundHalfToEven(player.Experience());
    m_progress2 = serializableGameData->SerializableCity().Level();
    m_progress3 = player.CraftedItemCount();
    m_premiumCurrency =
        SerializationExt::GetCount(player.GlobalInventory().get(), ItemIds::HardCoin);
    m_hasLocalData = true;
    m_isHacked = serializableGameData->IsHacked();
}

void OnlineSaveGameProvider::LoadLocalSaveGame(LoadCallback callback) {
    LocalLoad load = ReadLocal();
    if (callback)
        callback(load.success, std::move(load.record));
}

SaveGameProvider::LocalLoad OnlineSaveGameProvider::ReadLocal() {
    // The file read ahead of a download still stands for it: nothing has
    // saved since. Read again it would only say the same things twice (a
    // first start's "First time loading" line, a damaged file's warnings).
    if (m_readAhead.has_value()) {
        LocalLoad load = std::move(*m_readAhead);
        m_readAhead.reset();
        return load;
    }
    LocalLoad load = ReadSaveFile(FileSaveModes::Plain);
    if (load.success)
        ProcessGameData(load.record.get());
    return load;
}

void OnlineSaveGameProvider::LoadGame(LoadCallback callback, bool forceDownload) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || !NakamaSessionManager::IsDataReady()) {
        LoadLocalSaveGame(std::move(callback));
        return;
    }
    m_readAhead.reset();
    if (!m_hasLocalData && !forceDownload)
        m_readAhead = ReadLocal();
    std::weak_ptr<int> alive = m_alive;
    session->LoadGame(m_progress1, m_progress2, m_progress3, forceDownload,
                      [this, alive, callback = std::move(callback)](
                          bool success, const std::string& base64) mutable {
                          if (alive.expired()) {
                              if (callback)
                                  callback(false, nullptr);
                              return;
                          }
                          OnDownloaded(success, base64, std::move(callback));
                      });
}

void OnlineSaveGameProvider::OnDownloaded(bool success, const std::string& base64,
                                          LoadCallback callback) {
    if (!success || base64.empty()) {
        Debug::Log("<color=white>Using local save game</color>");
        LoadLocalSaveGame(std::move(callback));
        return;
    }
    Debug::Log("<color=green>Downloaded: Success!</color>");

    std::string failure;
    std::vector<uint8_t> bytes;
    auto record = std::make_shared<SerializableGameData>();
    if (!platform::Base64::Decode(base64, bytes)) {
        failure = "the server's save is not Base64 text";
    } else if (const SaveBlockVerdict verdict = CheckSaveBlock(bytes);
               verdict == SaveBlockVerdict::Refused) {
        failure = "the server's save was written by a newer version of the game";
    } else if (verdict == SaveBlockVerdict::Damaged) {
        failure = "the server's save is damaged";
    } else if (verdict == SaveBlockVerdict::ChecksumFailed) {
        // Changed on the way or on the server: not the player's doing, so the
        // bytes neither replace the local save nor get the player marked as
        // a cheater. The server gets the local save back instead.
        Debug::LogError(
            "[ERROR] Failed to deserialize online save file: the server's save fails its "
            "checksum; the local save is kept and uploaded in its place");
        LoadLocalAndUpload(std::move(callback));
        return;
    } else {
        // Reading unscrambles its block in place; the file keeps the bytes
        // as the server sent them, which read back the same way.
        std::vector<uint8_t> readable = bytes;
        if (record->Deserialize(readable) != SaveBlockVerdict::Readable)
            failure = record->ReadError();
        else if (RefusesToSave(FileSaveModes::Plain, ONLINE_PROVIDER_NAME))
            failure = "the local save file must not be replaced";
    }
    if (!failure.empty()) {
        Debug::LogError(
            platform::Format("[ERROR] Failed to deserialize online save file: {0}", failure));
        LoadLocalSaveGame(std::move(callback));
        return;
    }
    // The server's copy becomes the local file; the game gets it once the
    // file writer has put it in place, or the local file when it could not.
    std::weak_ptr<int> alive = m_alive;
    FileSave::QueueSave(std::string(SAVE_GAME), std::move(bytes), FileSaveModes::Plain,
                        [this, alive, record = std::move(record),
                         callback = std::move(callback)](FileSaveResult stored) mutable {
                            if (alive.expired()) {
                                if (callback)
                                    callback(false, nullptr);
                                return;
                            }
                            if (!stored) {
                                Debug::LogError(platform::Format(
                                    "[ERROR] Failed to deserialize online save file: {0}",
                                    "the downloaded save could not be stored: " + stored.error));
                                LoadLocalSaveGame(std::move(callback));
                                return;
                            }
                            ReportFileSave(stored, ONLINE_PROVIDER_NAME);
                            m_readAhead.reset();
                            if (callback)
                                callback(true, std::move(record));
                        });
}

void OnlineSaveGameProvider::SaveGame(std::shared_ptr<SerializableGameData> serializableGameData,
                                      SaveCallback callback, bool forceUpload, bool forceDownload) {
    auto report = [&callback](bool success) {
        if (callback)
            callback(success);
    };
    m_readAhead.reset();
    if (serializableGameData == nullptr) {
        LogSaveError("there is no save record");
        report(false);
        return;
    }
    if (RefusesToSave(FileSaveModes::Plain, ONLINE_PROVIDER_NAME)) {
        report(false);
        return;
    }
    std::vector<uint8_t> bytes;
    try {
        GameController::CheckUserHash(true);
        ProcessGameData(serializableGameData.get());
        bytes = serializableGameData->Serialize(m_encryptionEnabled);
    } catch (const std::exception& e) {
        LogSaveError(e.what());
        report(false);
        return;
    }

    // The caller hears once both are known: the local file, written off the
    // main thread, and the upload if one is made. Uploaded even when the
    // local file fails: the server copy then holds the progress the device
    // could not keep.
    struct Outcome {
        SaveCallback answer;
        std::optional<bool> stored;
        std::optional<bool> uploaded;
        bool uploading = false;
        bool decided = false;
        void Answer() {
            if (!decided || !stored.has_value() || (uploading && !uploaded.has_value()))
                return;
            SaveCallback once = std::move(answer);
            answer = nullptr;
            if (once)
                once(*stored && (!uploading || *uploaded));
        }
    };
    auto outcome = std::make_shared<Outcome>();
    outcome->answer = std::move(callback);
    QueueSaveFile(bytes, FileSaveModes::Plain, ONLINE_PROVIDER_NAME, [outcome](bool stored) {
        outcome->stored = stored;
        outcome->Answer();
    });
    outcome->uploading = Upload(bytes, forceUpload, forceDownload, [outcome](bool uploaded) {
        outcome->uploaded = uploaded;
        outcome->Answer();
    });
    outcome->decided = true;
    outcome->Answer();
}

bool OnlineSaveGameProvider::Upload(const std::vector<uint8_t>& bytes, bool forceUpload,
                                    bool forceDownload, std::function<void(bool)> answered) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr || !NakamaSessionManager::IsDataReady())
        return false;
    session->SaveGame(platform::Base64::Encode(bytes), m_progress1, m_progress2, m_progress3,
                      forceUpload, m_premiumCurrency, m_isHacked, forceDownload,
                      [answered = std::move(answered)](bool uploaded) {
                          if (uploaded)
                              Debug::Log("<color=green>Upload: Success!</color>");
                          else
                              Debug::Log("<color=white>Upload: </color><color=red>Failed!</color>");
                          if (answered)
                              answered(uploaded);
                      });
    return true;
}

void OnlineSaveGameProvider::LoadLocalAndUpload(LoadCallback callback) {
    LocalLoad load = ReadLocal();
    if (load.success && load.record != nullptr) {
        if (!load.record->IsNewSaveGame()) {
            try {
                Upload(load.record->Serialize(m_encryptionEnabled), false, false, nullptr);
            } catch (const std::exception& e) {
                LogSaveError(e.what());
            }
        }
    }
    if (callback)
        callback(load.success, std::move(load.record));
}

}  // namespace game
