#include "save/SaveGameManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <typeindex>
#include <utility>

#include "actors/stats/ActorStatModule.h"
#include "combat/DamageTarget.h"
#include "core/math/Truncation.h"
#include "flow/GameController.h"
#include "flow/GameVersion.h"
#include "items/definitions/ConsumableSO.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "items/loot/LootSaveSystem.h"
#include "needs/ToolItemSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "save/FileSave.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/SaveGameProvider.h"
#include "save/SerializableGameData.h"

namespace game {

using platform::Debug;

REGISTER_COMPONENT(SaveGameManager);

namespace {

// C#'s shortest round-trip text of a float: 1234.5 gives "1234.5".
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

const Inventory* MainLocalPlayerBag() {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return nullptr;
    Inventory* bag = nullptr;
    player->InventoryPool().GetFirstInventoryOfType(InventoryTypes::Bag, bag);
    return bag;
}

// "-1" until the first entry, which replaces it; further entries follow the
// separator.
void AppendEntry(std::string& list, std::string_view entry, std::string_view separator) {
    if (list == "-1")
        list = entry;
    else
        list.append(separator).append(entry);
}

}  // namespace

SaveGameManager::SaveGameManager()
    : m_serializableGameData(std::make_shared<game::SerializableGameData>()) {}

SaveGameManager::~SaveGameManager() = default;

void SaveGameManager::MarkChanged() {
    if (SaveGameManager* manager = Instance())
        manager->SetAnythingChanged(true);
}

SaveGameManager* SaveGameManager::Instance() {
    return s_instance.Get();
}

void SaveGameManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_saveGameEnabled", m_saveGameEnabled);
    std::string providerKey;
    if (reader.Optional("m_localSaveGameProvider", providerKey) && !providerKey.empty()) {
        // The database keeps its assets for the game's life; the provider is
        // one of the few whose state (progress values, a refused file)
        // changes while the game runs, and only this manager drives it.
        m_localSaveGameProvider = const_cast<SaveGameProvider*>(
            platform::AssetDatabase::Load<SaveGameProvider>(providerKey, &reader.Errors()));
    }
}

void SaveGameManager::Awake() {
    // A second manager stays alive but is never used.
    if (!s_instance)
        s_instance = this;
}

void SaveGameManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

std::string SaveGameManager::ProviderName() const {
    if (m_localSaveGameProvider == nullptr)
        return "None";
    const std::string& name =
        platform::AssetTypeRegistry::NameOf(std::type_index(typeid(*m_localSaveGameProvider)));
    return name.empty() ? m_localSaveGameProvider->name() : name;
}

void SaveGameManager::LoadGame(bool forceDownload) {
    if (m_localSaveGameProvider == nullptr) {
        Debug::LogError("[ERROR] You need to assign a LocalSaveGameProvider in " +
                        gameObject()->name());
        return;
    }
    m_loading = true;
    const uint64_t serial = ++m_loadSerial;
    platform::Ref<SaveGameManager> self = this;
    m_localSaveGameProvider->LoadGame(
        [self, serial](bool success, std::shared_ptr<game::SerializableGameData> record) {
            SaveGameManager* manager = self.Get();
            // An older load answering after a newer one was asked for would
            // put back a record the newer one is about to replace.
            if (manager == nullptr || serial != manager->m_loadSerial)
                return;
            manager->OnGameLoaded(success, std::move(record));
        },
        forceDownload);
}

void SaveGameManager::OnGameLoaded(bool success,
                                   std::shared_ptr<game::SerializableGameData> record) {
    if (success && record != nullptr) {
        m_serializableGameData = std::move(record);
    } else {
        Debug::LogError(platform::Format("[ERROR] Error loading Save Game. SaveGameProvider: {0}",
                                         ProviderName()));
    }
    m_loading = false;
}

void SaveGameManager::SaveGame(bool force, bool now, bool forceUpload, bool forceDownload) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr) {
        Debug::LogError("[ERROR] No main local player found in the Players list.");
        return;
    }
    SaveGame(player, force, now, forceUpload, forceDownload);
}

void SaveGameManager::SaveGame(SurvivorPlayer* survivorPlayer, bool force, bool now,
                               bool forceUpload, bool forceDownload) {
    if (!m_saveGameEnabled && !force) {
        Debug::LogWarning("[WARNING] SaveGame is disabled");
        return;
    }
    if (survivorPlayer == nullptr) {
        Debug::LogError("[ERROR] You need to set a survivorPlayer before saving.");
        return;
    }
    if (SurvivorPlayer* recorded = m_mainPlayer.Get();
        recorded != nullptr && recorded != survivorPlayer) {
        Debug::LogError(
            "[ERROR] The SaveGameManager need to be extended to save different players game "
            "states in the same machine. Old: " +
            recorded->PlayerName() + " New: " + survivorPlayer->PlayerName());
        return;
    }
    m_anythingChanged = false;
    m_mainPlayer = survivorPlayer;
    if (now) {
        ApplySaveGame(forceUpload, forceDownload);
        if (survivorPlayer->GetSurvivor() != nullptr) {
            WriteSummaryPreferences(*survivorPlayer);
            platform::PlayerPrefs::Save();
        }
        return;
    }
    m_pendingSaveGameTimer.SetTime(LOCAL_SAVE_GAME_TIMER);
    m_pendingSave = true;
}

void SaveGameManager::AutoSave(bool force) {
    if (force)
        m_anythingChanged = true;
    if (m_autoSaveEnabled && m_anythingChanged && !m_suppressAutoSave)
        SaveGame(false, false, false, false);
}

void SaveGameManager::Update() {
    // Unscaled, so a pending save still runs while the game is paused.
    if (!m_pendingSave)
        return;
    if (m_pendingSaveGameTimer.Update(platform::Time::unscaledDeltaTime())) {
        m_pendingSave = false;
        ApplySaveGame(false, false);
    }
}

void SaveGameManager::ApplySaveGame(bool forceUpload, bool forceDownload) {
    if (!m_saveGameEnabled) {
        Debug::LogWarning("[WARNING] SaveGame is disabled");
        return;
    }
    SurvivorPlayer* player = m_mainPlayer.Get();
    if (player == nullptr) {
        Debug::LogError("[ERROR] Error in ApplySaveGame there is no player to save");
        OnGameSaved(false);
        return;
    }
    // Failures are reported, not thrown on: a throw would end the frame that
    // ran the debounce, and the caller of an immediate save has nothing to
    // do with it but learn that the save failed.
    try {
        GameStateToGameDataConverter::MainLocalPlayerToData(*player, *m_serializableGameData);
        m_pendingSave = false;
        m_saveGameApplied.Invoke(forceUpload, forceDownload);
        if (m_localSaveGameProvider == nullptr) {
            Debug::LogError("[ERROR] You need to assign a LocalSaveGameProvider in " +
                            gameObject()->name());
            OnGameSaved(false);
            return;
        }
        platform::Ref<SaveGameManager> self = this;
        m_localSaveGameProvider->SaveGame(
            m_serializableGameData,
            [self](bool success) {
                if (SaveGameManager* manager = self.Get())
                    manager->OnGameSaved(success);
            },
            forceUpload, forceDownload);
    } catch (const std::exception& e) {
        Debug::LogError(platform::Format("[ERROR] Error in {0} {1}", "ApplySaveGame", e.what()));
        OnGameSaved(false);
    }
}

void SaveGameManager::OnGameSaved(bool success) {
    // A debounced request still waiting was made after this save took its
    // copy of the live game, so it is kept: dropping it would lose changes.
    if (!success) {
        Debug::LogError(
            platform::Format("[ERROR] Error saving. SaveGameProvider: {0}", ProviderName()));
        // What this save carried is not stored; the next AutoSave tries again.
        m_anythingChanged = true;
    }
    m_gameSaved.Invoke(success);
}

void SaveGameManager::ForceResetAndSave(bool ftueCompleted) {
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (!ftueCompleted) {
        FileSave::Delete(std::string(SaveGameProvider::SAVE_GAME), FileSaveModes::Plain);
        platform::PlayerPrefs::DeleteAll();
        if (player != nullptr)
            player->Reset();
        // The record written below is the one the next start loads: a reset
        // that wrote the old progress back would not reset anything.
        ResetSaveGame();
        // The new record keeps the player's id: the tutorial level that
        // loads next finds its player by the record's id.
        if (player != nullptr)
            m_serializableGameData->SerializablePlayer().SetPlayerId(player->PlayerId());
    }
    if (player != nullptr)
        player->SetFtueCompleted(ftueCompleted);
    m_serializableGameData->SerializablePlayer().SetFtueCompleted(ftueCompleted);
    LootSaveSystem::DeleteAllInventories();
    if (m_localSaveGameProvider == nullptr) {
        Debug::LogError("[ERROR] You need to assign a LocalSaveGameProvider in " +
                        gameObject()->name());
        return;
    }
    platform::Ref<SaveGameManager> self = this;
    m_localSaveGameProvider->SaveGame(
        m_serializableGameData,
        [self, ftueCompleted](bool success) {
            if (SaveGameManager* manager = self.Get())
                manager->OnGameSaved(success);
            if (!success)
                return;
            if (GameController* controller = GameController::Instance())
                controller->OnResetSave(ftueCompleted);
        },
        true, true);
}

void SaveGameManager::ResetSaveGame() {
    m_serializableGameData = std::make_shared<game::SerializableGameData>();
    m_serializableGameData->SetIsNewSaveGame(true);
}

platform::DateTime SaveGameManager::GetLastSaveGameDateTime() const {
    return m_serializableGameData->LastSaveGameDate();
}

void SaveGameManager::WriteSummaryPreferences(const SurvivorPlayer& player) const {
    const Survivor* survivor = player.GetSurvivor();
    platform::PlayerPrefs::SetString(
        "player_level", std::to_string(player.Level()) + "_" + FloatText(player.Experience()));
    const DamageTarget* target =
        survivor != nullptr ? survivor->gameObject()->GetComponent<DamageTarget>() : nullptr;
    platform::PlayerPrefs::SetInt("player_health",
                                  target != nullptr ? TruncatedInt(target->GetHealth()) : 0);
    const ActorStatModule* stats = survivor != nullptr ? survivor->GetActorStatModule() : nullptr;
    platform::PlayerPrefs::SetInt(
        "player_attack",
        stats != nullptr ? TruncatedInt(stats->GetTotalValue(ActorStatTypes::Damage)) : 0);
    platform::PlayerPrefs::SetInt(
        "player_armor",
        stats != nullptr ? TruncatedInt(stats->GetTotalValue(ActorStatTypes::Armor)) : 0);
    platform::PlayerPrefs::SetString("user_tools", SavePlayerTools());
    platform::PlayerPrefs::SetString("user_food", SavePlayerFood());
}

std::string SaveGameManager::SavePlayerTools() {
    std::string cutting = "-1";
    std::string mining = "-1";
    if (const Inventory* bag = MainLocalPlayerBag()) {
        for (const auto& slot : bag->GetSlots()) {
            const auto* tool = dynamic_cast<const ToolItemSO*>(slot->InventoryItem());
            if (slot->IsEmpty() || tool == nullptr)
                continue;
            if (tool->ToolFamilyType() == ToolFamilyTypes::Cut)
                AppendEntry(cutting, ItemIdsName(tool->Id()), "/");
            else if (tool->ToolFamilyType() == ToolFamilyTypes::Mining)
                AppendEntry(mining, ItemIdsName(tool->Id()), "/");
        }
    }
    return cutting + "_" + mining;
}

std::string SaveGameManager::SavePlayerFood() {
    std::string food = "-1";
    if (const Inventory* bag = MainLocalPlayerBag()) {
        for (const auto& slot : bag->GetSlots()) {
            const auto* consumable = dynamic_cast<const ConsumableSO*>(slot->InventoryItem());
            if (slot->IsEmpty() || consumable == nullptr ||
                consumable->SlotType() != InventorySlotType::UsableItem ||
                consumable->FamilyCooldown() != ItemFamilyType::None) {
                continue;
            }
            AppendEntry(food, ItemIdsName(consumable->Id()), "_");
        }
    }
    return food;
}

bool GameVersionSaveGameOperations::CheckData(
    const game::SerializableGameData& serializableGameData) {
    const std::string& stored = serializableGameData.DataSavedInGameVersion();
    // A record that never came from a save reads as version 0: resetting it
    // would hand a failed load a new game that the forced save after the
    // reset then writes over the save that failed to load.
    if (stored.empty() || stored == game::SerializableGameData::NEW_SAVE_GAME_VERSION)
        return false;
    if (!GameVersion::IsVersionSmaller(stored, RESET_VERSION))
        return false;
    Log("Reset Save Game", RESET_VERSION);
    if (SaveGameManager* manager = SaveGameManager::Instance())
        manager->ResetSaveGame();
    return true;
}

void GameVersionSaveGameOperations::Log(std::string_view msg, std::string_view version) {
    Debug::Log(
        "<color=blue>[GameVersionSaveGameOperations] Current: " + GameVersion::GetGameVersion() +
        " Version: " + std::string(version) + " " + std::string(msg) + "</color>");
}

}  // namespace game
