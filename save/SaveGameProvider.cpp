#include "save/SaveGameProvider.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/core/Format.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "save/SerializableGameData.h"

namespace game {

using platform::Debug;

namespace {

std::shared_ptr<SerializableGameData> NewRecord(bool isNew) {
    auto record = std::make_shared<SerializableGameData>();
    record->SetIsNewSaveGame(isNew);
    return record;
}

}  // namespace

SaveBlockVerdict SaveGameProvider::CheckSaveBlock(std::span<const uint8_t> bytes) {
    const int version = bytes.size() >= 2 ? bytes[0] | (bytes[1] << 8) : 0;
    if (version > SerializableGameData::VERSION && !SerializableGameData::HasFittingHeader(bytes)) {
        Debug::LogWarning(
            "[Save Game] The save block is not a save of any version; it counts as damaged");
        return SaveBlockVerdict::Damaged;
    }
    return SerializableGameData::CheckBlock(bytes);
}

SaveGameProvider::LocalLoad SaveGameProvider::ReadSaveFile(FileSaveModes mode) {
    const std::string fileName(SAVE_GAME);
    FileLoadResult file = FileSave::Load(fileName, mode, &SaveGameProvider::CheckSaveBlock);
    if (file.refused) {
        m_refusedFile = true;
        Debug::LogError(
            "[ERROR] The save game was written by a newer version of the game than this one; it "
            "is left untouched and is not saved over. Update the game to continue it.");
        return {false, nullptr};
    }
    if (!file.success) {
        // The file store has kept both files aside, so the new game's saves
        // cannot replace them.
        std::string kept;
        for (const std::string& path : file.keptAside)
            kept += (kept.empty() ? "; the damaged files are kept as " : " and ") + path;
        Debug::LogError(
            "[ERROR] Failed to deserialize save file: neither the save file nor its backup can "
            "be read; a new game starts" +
            kept);
        return {true, NewRecord(true)};
    }
    std::shared_ptr<SerializableGameData> record = NewRecord(file.isNew);
    if (!file.isNew && !file.bytes.empty()) {
        // The block passed the same reader in the file store's check; a
        // record that still does not read is never handed out half filled.
        if (record->Deserialize(file.bytes) != SaveBlockVerdict::Readable) {
            Debug::LogError(platform::Format("[ERROR] Failed to deserialize save file: {0}",
                                             record->ReadError()));
            record = NewRecord(true);
        }
    }
    return {true, std::move(record)};
}

bool SaveGameProvider::RefusesToSave(FileSaveModes mode, std::string_view providerName) const {
    if (!m_refusedFile)
        return false;
    const std::string fileName(SAVE_GAME);
    if (!platform::File::Exists(FileSave::GetCompleteAndUniquePath(fileName, mode, false, false)) &&
        !platform::File::Exists(FileSave::GetCompleteAndUniquePath(fileName, mode, false, true))) {
        return false;
    }
    Debug::LogError(platform::Format(
        "[ERROR] Error saving the game in {0} {1}", providerName,
        "the save file was written by a newer version of the game and is not replaced"));
    return true;
}

bool SaveGameProvider::ReportFileSave(const FileSaveResult& result, std::string_view providerName) {
    const auto say = [](std::string& last, const std::string& fault, platform::LogType type,
                        const std::string& line) {
        if (fault.empty()) {
            last.clear();
            return;
        }
        Debug::Write(type, line, fault == last);
        last = fault;
    };
    say(m_lastBackupError, result.backupError, platform::LogType::Warning,
        platform::Format("[WARNING] The save file's backup could not be made ({0}); the save is "
                         "stored without one",
                         result.backupError));
    say(m_lastSaveError, result.error, platform::LogType::Error,
        platform::Format("[ERROR] Error saving the game in {0} {1}", providerName, result.error));
    return result.saved;
}

void SaveGameProvider::QueueSaveFile(std::vector<uint8_t> bytes, FileSaveModes mode,
                                     std::string_view providerName,
                                     std::function<void(bool)> stored) {
    std::weak_ptr<int> alive = m_alive;
    FileSave::QueueSave(std::string(SAVE_GAME), std::move(bytes), mode,
                        [this, alive, name = std::string(providerName),
                         stored = std::move(stored)](FileSaveResult result) {
                            const bool saved =
                                alive.expired() ? result.saved : ReportFileSave(result, name);
                            if (stored)
                                stored(saved);
                        });
}

}  // namespace game
