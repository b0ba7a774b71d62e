#include "player/SurvivorPlayer.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "actors/progress/GenericPointsPerLevelSO.h"
#include "actors/progress/TableExperienceModule.h"
#include "camera_hud/MenuDropdownWindow.h"
#include "flow/GameConfig.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/time/Clock.h"
#include "player/InstantiatePlayerHelper.h"
#include "player/SurvivorInventoryUser.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "world_map/RepairKeyLockDefinitionSO.h"
#include "world_map/WorldMapConnection.h"

namespace game {

const bool SurvivorPlayer::s_runStateReset =
    platform::RunState::Register([] { s_mainPlayerIndex = INT_MAX; });

namespace {

constexpr const char* TOOLTIP_QUEST = "TooltipQuest";
constexpr const char* TOOLTIP_SKILLS = "TooltipSkills";
constexpr const char* TOOLTIP_CRAFT = "TooltipCraft";

}  // namespace

SurvivorPlayer::SurvivorPlayer() : m_lastSaveGameDate(platform::Clock::Now()) {
    m_skills.reserve(100);
}

SurvivorPlayer* SurvivorPlayer::MainLocalPlayer() {
    return s_mainLocalPlayer.Get();
}

void SurvivorPlayer::SetupPlayer(bool isLocalPlayer, int playerIndex, std::string_view playerName,
                                 std::string_view playerId, int level, float experience,
                                 Teams team) {
    m_isLocalPlayer = isLocalPlayer;
    m_playerLocalIndex = playerIndex;
    m_playerName = playerName;
    m_playerId = playerId;  // unchanged, even when empty
    SetLevel(level);
    m_team = team;
    m_experience = experience;  // replaces the one SetLevel computed
    platform::Debug::Log("setup player");
    // The local flag is not consulted: the device's own player registers
    // first, at index 0.
    if (s_mainPlayerIndex >= playerIndex) {
        s_mainPlayerIndex = playerIndex;
        s_mainLocalPlayer = this;
        m_isMainLocalPlayer = true;
    }
}

void SurvivorPlayer::ChooseNewMainLocalPlayer(SurvivorPlayer* currentMainLocalPlayer,
                                              const std::vector<SurvivorPlayer*>& otherPlayers) {
    std::string currentId;
    if (currentMainLocalPlayer != nullptr) {
        currentMainLocalPlayer->m_isMainLocalPlayer = false;
        currentId = currentMainLocalPlayer->m_playerId;
    }
    s_mainLocalPlayer.Reset();
    s_mainPlayerIndex = INT_MAX;
    for (SurvivorPlayer* player : otherPlayers) {
        if (player != nullptr && player->m_isLocalPlayer && player->m_playerId != currentId) {
            s_mainLocalPlayer = player;
            s_mainPlayerIndex = player->m_playerLocalIndex;
            player->m_isMainLocalPlayer = true;
            return;
        }
    }
}

void SurvivorPlayer::Init() {
    s_mainLocalPlayer.Reset();
}

void SurvivorPlayer::Reset() {
    platform::Debug::Log("reset player");
    m_level = 1;
    m_experience = 0.0f;
    m_craftedItemsCounter = 0;
    m_builtInitialCity = false;
    m_skinColorIndex = 0;
    m_hairColorIndex = 0;
    m_hairIndex = 0;
    m_beardIndex = 0;
    m_healthNormalized = 1.0f;
    m_isMale = true;
    m_ftueCompleted = false;
    m_vitalStatesData = game::VitalStatesData();
    if (m_equipment != nullptr)
        m_equipment->Clear();
    for (Inventory* inventory : m_inventoryPool.Inventories()) {
        if (inventory != nullptr)
            inventory->Clear();
    }
    // CityData is one object for the player's life: emptied, not replaced.
    // The city's chests own the inventories the city put in the pool: they
    // leave the pool with the chests, or a later reset or payment would read
    // inventories that are gone.
    for (CityItemData* chest : m_cityData.GetAllCityChest()) {
        if (chest->Inventory() != nullptr)
            m_inventoryPool.RemoveInventory(chest->Inventory());
    }
    m_cityData.m_buildingData.clear();
    m_cityData.m_cityItemsData.clear();
    m_cityData.m_technologiesLevelData.clear();
    m_cityData.m_cityObjectsDestroyed.clear();
    m_cityData.m_citySurvivorsData.clear();
    m_craftingRecipes = game::LearnData();
    m_userMissions = UserMissionsData();
    m_skills.clear();
    m_userMissionConnectionData = game::UserMissionConnectionData();
    m_playerDeadBodyData.Override(game::PlayerDeadBodyData());
    m_shopTransactionData.Override(InProgressShopTransactionData());
    m_boostersData.clear();
    m_playerExtraData = game::PlayerExtraData();
    m_oneTimeEvents.clear();
    m_userUnlockData.Override(game::UserUnlockData());
    m_playerQuestsData = PlayerQuestsData();
    m_experienceProgress = 0.0f;
}

void SurvivorPlayer::SetLevel(int level) {
    if (m_tableExperienceModule == nullptr) {
        m_level = level;
    } else {
        m_level = std::clamp(level, 1, std::max(1, m_tableExperienceModule->GetMaxLevel()));
        m_experience = m_tableExperienceModule->GetLevelTotalExp(m_level);
    }
    platform::Debug::Log("Level: " + std::to_string(m_level));
}

void SurvivorPlayer::SetLevelTool(int level) {
    if (m_tableExperienceModule == nullptr) {
        platform::Debug::LogError("[ERROR] Player " + m_playerId +
                                  " has no experience table; the level stays");
        return;
    }
    const int clamped = std::clamp(level, 1, std::max(1, m_tableExperienceModule->GetMaxLevel()));
    AddExperience(m_tableExperienceModule->GetLevelTotalExp(clamped) - m_experience,
                  LEVEL_TOOL_CONTEXT);
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SaveGame(false, false, false, false);
}

void SurvivorPlayer::AddLevelUpListener(ILevelUpListener* listener) {
    if (listener == nullptr)
        return;
    if (std::find(m_levelUpListeners.begin(), m_levelUpListeners.end(), listener) !=
        m_levelUpListeners.end())
        return;
    if (m_levelUpListeners.capacity() == 0)
        m_levelUpListeners.reserve(5);
    m_levelUpListeners.push_back(listener);
}

void SurvivorPlayer::RemoveLevelUpListener(ILevelUpListener* listener) {
    auto it = std::find(m_levelUpListeners.begin(), m_levelUpListeners.end(), listener);
    if (it == m_levelUpListeners.end() || listener == nullptr)
        return;
    // A dispatch walks the list by index: the entry is emptied, and dropped
    // once no dispatch runs.
    if (m_levelUpDispatchDepth > 0)
        *it = nullptr;
    else
        m_levelUpListeners.erase(it);
}

void SurvivorPlayer::SetPlayerId(std::string_view playerId) {
    m_playerId = playerId.empty() ? std::string(LOCAL_PLAYER_ID) : std::string(playerId);
}

void SurvivorPlayer::AddExperience(float experienceToAdd, std::string_view context) {
    if (!(experienceToAdd >= std::numeric_limits<float>::denorm_min()))
        return;  // zero, negative and NaN amounts
    if (m_tableExperienceModule == nullptr) {
        platform::Debug::LogError("[ERROR] Player " + m_playerId +
                                  " has no experience table; experience from " +
                                  std::string(context) + " is lost");
        return;
    }
    const float oldExperience = m_experience;
    const int oldLevel = m_level;
    m_experience = std::clamp(oldExperience + experienceToAdd, 0.0f,
                              std::max(0.0f, m_tableExperienceModule->GetMaxExperience()));
    const int newLevel = m_tableExperienceModule->GetLevel(m_experience, true);
    const XPSources source = MerkaAnalyticsUtils::ParseXPSource(context);
    if (newLevel > oldLevel) {
        m_level = newLevel;
        const float gap = m_tableExperienceModule->GetLevelTotalExp(newLevel) - oldExperience;
        MerkaAnalyticsUtils::UpdateXPDistribution(static_cast<int>(gap), source);
        MerkaAnalyticsUtils::SendLevelUpAnalytics(oldLevel, newLevel);
        const PointsData points = AddPointsDataLevelUp(newLevel, oldLevel);
        ForEachLevelUpListener(
            [&](ILevelUpListener& listener) { listener.OnLevelUp(oldLevel, newLevel, points); });
        m_healthNormalized = 1.0f;
        experienceToAdd -= gap;
    }
    MerkaAnalyticsUtils::UpdateXPDistribution(static_cast<int>(experienceToAdd), source);
    m_experienceProgress = m_tableExperienceModule->GetLevelProgress(m_experience);
    const float total = m_experience;
    ForEachLevelUpListener(
        [&](ILevelUpListener& listener) { listener.ExperienceAdded(experienceToAdd, total); });
    ExperienceGained.Invoke(total - oldExperience, context);
}

template <class F>
void SurvivorPlayer::ForEachLevelUpListener(F&& call) {
    ++m_levelUpDispatchDepth;
    // By index: a listener may add or remove listeners while it is told.
    for (size_t i = 0; i < m_levelUpListeners.size(); ++i) {
        if (ILevelUpListener* listener = m_levelUpListeners[i])
            call(*listener);
    }
    if (--m_levelUpDispatchDepth == 0)
        std::erase(m_levelUpListeners, nullptr);
}

PointsData SurvivorPlayer::AddPointsDataLevelUp(int newLevel, int oldLevel) {
    PointsData points;
    if (m_skillPointsPerLevelSO == nullptr)
        return points;
    for (int level = oldLevel + 1; level <= newLevel; ++level) {
        points.SetSkillPoints(points.SkillPoints() +
                              m_skillPointsPerLevelSO->GetPointsAtLevel(level));
        if (m_learningPointsPerLevelSO != nullptr)
            points.SetLearningPoints(points.LearningPoints() +
                                     m_learningPointsPerLevelSO->GetPointsAtLevel(level));
    }
    Inventory* global = nullptr;
    if (!m_inventoryPool.GetFirstInventoryOfType(InventoryTypes::Global, global) ||
        global == nullptr)
        return points;
    const ItemDatabase* database = ItemDatabase::Instance();
    auto grant = [&](ItemIds id, int quantity) {
        // A stack of nothing would sit in the inventory as an empty item.
        if (quantity <= 0)
            return;
        const auto* item = database != nullptr ? database->GetItem<InventoryItemSO>(id) : nullptr;
        if (item == nullptr) {
            platform::Debug::LogError("[ERROR] Can't grant level-up points: item " +
                                      std::to_string(static_cast<int>(id)) +
                                      " is not in the item database");
            return;
        }
        InventorySlot slot(InventorySlotType::All, item, quantity, Rarity::R1, 1.0f, nullptr);
        global->AddItemIntelligent(slot, false);
    };
    grant(ItemIds::SkillPoint, points.SkillPoints());
    grant(ItemIds::LearningPoint, points.LearningPoints());
    auto markSkillsAndCraft = [](MenuDropdownWindowBase& dropdown) {
        for (MenuDropdownButtonType type :
             {MenuDropdownButtonType::Skills, MenuDropdownButtonType::Craft}) {
            if (MenuDropdownButton* entry = dropdown.Entry(type))
                entry->ToggleTooltip(true);
        }
    };
    if (MenuDropdownWindow* city = MenuDropdownWindow::Instance())
        markSkillsAndCraft(*city);
    if (MenuDropdownWindowWorld* world = MenuDropdownWindowWorld::Instance())
        markSkillsAndCraft(*world);
    if (platform::PlayerPrefs::GetInt(TOOLTIP_QUEST, 0) == 0 ||
        platform::PlayerPrefs::GetInt(TOOLTIP_SKILLS, 0) == 0) {
        platform::PlayerPrefs::SetInt(TOOLTIP_SKILLS, 1);
        platform::PlayerPrefs::SetInt(TOOLTIP_CRAFT, 1);
        platform::PlayerPrefs::Save();
    }
    return points;
}

bool SurvivorPlayer::NeedToShowNotifications() {
    return !platform::PlayerPrefs::HasKey(SHOW_NOTIFICATION_PLAYER_PREFS) ||
           platform::PlayerPrefs::GetInt(SHOW_NOTIFICATION_PLAYER_PREFS, 0) != 1;
}

void SurvivorPlayer::SetNeedToShowNotifications() {
    platform::PlayerPrefs::SetInt(SHOW_NOTIFICATION_PLAYER_PREFS, 1);
}

void SurvivorPlayer::AddSkill(const SkillSO* skill) {
    if (skill == nullptr || std::find(m_skills.begin(), m_skills.end(), skill) != m_skills.end())
        return;
    m_skills.push_back(skill);
    if (Survivor* survivor = m_survivor.Get())
        survivor->SetSkills(m_skills);
}

void SurvivorPlayer::RemoveSkill(const SkillSO* skill) {
    auto it = std::find(m_skills.begin(), m_skills.end(), skill);
    if (it == m_skills.end())
        return;
    m_skills.erase(it);
    if (Survivor* survivor = m_survivor.Get())
        survivor->SetSkills(m_skills);
}

void SurvivorPlayer::SetSurvivor(Survivor* survivor) {
    m_survivor = survivor;
    if (survivor != nullptr)
        survivor->SetPlayer(this);
    if (survivor != nullptr && m_spawnPoint)
        StartCoroutine(GoToSpawnPointAfterDelay());
}

platform::Routine SurvivorPlayer::GoToSpawnPointAfterDelay() {
    co_await platform::WaitForSeconds(SPAWN_POINT_DELAY);
    GoToSpawnPoint();
}

void SurvivorPlayer::SetSpawnPoint(WorldMapConnection* connection) {
    m_spawnPoint = connection;
    if (connection != nullptr && m_survivor)
        connection->SpawnPlayer();
}

WorldMapConnection* SurvivorPlayer::SpawnPoint() const {
    return m_spawnPoint.Get();
}

void SurvivorPlayer::GoToSpawnPoint() {
    WorldMapConnection* connection = m_spawnPoint.Get();
    if (Survivor* survivor = m_survivor.Get(); connection != nullptr && survivor != nullptr)
        connection->SpawnSurvivor(survivor);
}

void SurvivorPlayer::InventoriesSetupFinished(Inventory* equipmentInventory,
                                              Inventory* bagInventory) {
    // Assigning a connection ends the previous one: one subscription each.
    m_equipmentChanged = ScopedInventoryConnection(equipmentInventory);
    m_bagChanged = ScopedInventoryConnection(bagInventory);
}

platform::ScopedConnection SurvivorPlayer::ScopedInventoryConnection(Inventory* inventory) {
    if (inventory == nullptr)
        return {};
    return inventory->InventoryChanged.Connect(
        [this](InventoryChangedReasons reason, InventorySlot* slot) {
            SurvivorInventoryChanged(reason, slot);
        });
}

void SurvivorPlayer::SurvivorInventoryChanged(InventoryChangedReasons /*reason*/,
                                              InventorySlot* /*slot*/) {
    Survivor* survivor = m_survivor.Get();
    SurvivorInventoryUser* user = survivor != nullptr ? survivor->UserInventory() : nullptr;
    if (user == nullptr)
        return;
    // A burst of changes costs one refresh, due 0.1 s after its first change.
    user->DelayedRefresh();
    if (IsCoroutineRunning(m_calculateEquipmentLevelCoroutine))
        StopCoroutine(m_calculateEquipmentLevelCoroutine);
    m_calculateEquipmentLevelCoroutine = StartCoroutine(CalculateEquipmentLevelNextFrame());
}

platform::Routine SurvivorPlayer::CalculateEquipmentLevelNextFrame() {
    co_await platform::NextFrame();
    CalculatePlayerInventoriesLevel();
}

bool SurvivorPlayer::IsFtueCompleted() {
    if (const GameConfig* config = GameConfig::Instance(); config != nullptr && config->SkipFtue())
        m_ftueCompleted = true;
    return m_ftueCompleted;
}

bool SurvivorPlayer::IsFirstFtueSceneCompleted() {
    if (IsFtueCompleted())
        return true;
    for (const MissionUnlockData& unlock : m_userUnlockData.MissionUnlocks()) {
        if (unlock.MissionNodeIndex() != 1)
            continue;
        const auto& types = unlock.MissionUnlockTypesList();
        if (std::find(types.begin(), types.end(), MissionUnlockTypes::BridgeKeyLock) != types.end())
            return true;
    }
    return false;
}

void SurvivorPlayer::KeyLockRepaired(const RepairKeyLockDefinitionSO* definition,
                                     bool markConnectionsAsNew) {
    if (definition == nullptr)
        return;
    m_userUnlockData.CompleteRepairKeyLock(definition->UnlockNodeIndex(),
                                           definition->m_missionUnlockType);
    for (const ConnectionData& connection : definition->m_campaignMissionConnectionsSO) {
        if (m_userMissionConnectionData.AddConnection(connection, markConnectionsAsNew))
            MerkaAnalyticsUtils::SendLevelUnlockAnalytics(connection.Connection2());
    }
}

namespace {

// The rated slot types in the order of their weights; the weights sum to 1.
constexpr InventorySlotType RATED_SLOT_TYPES[] = {InventorySlotType::Head, InventorySlotType::Chest,
                                                  InventorySlotType::Legs, InventorySlotType::Feet,
                                                  InventorySlotType::MainWeapon};
constexpr const float* ITEM_NORMALIZED_WEIGHTS = SurvivorPlayer::ITEM_NORMALIZED_WEIGHTS;
using BestItems = std::array<const InventoryItemSO*, std::size(RATED_SLOT_TYPES)>;

// Keeps in `best` the item of the highest loot level per rated slot type
// (the first met on ties) and rates what `best` holds then.
float InventoryLevel(const Inventory* inventory, BestItems& best) {
    if (inventory != nullptr) {
        for (const auto& slot : inventory->GetSlots()) {
            const InventoryItemSO* item = slot != nullptr ? slot->InventoryItem() : nullptr;
            if (item == nullptr || slot->IsEmpty())
                continue;
            for (size_t i = 0; i < best.size(); ++i) {
                if (item->SlotType() != RATED_SLOT_TYPES[i])
                    continue;
                if (best[i] == nullptr || item->LootLevel() > best[i]->LootLevel())
                    best[i] = item;
                break;
            }
        }
    }
    float level = 0.0f;
    for (size_t i = 0; i < best.size(); ++i) {
        if (best[i] != nullptr)
            level += ITEM_NORMALIZED_WEIGHTS[i] * static_cast<float>(best[i]->LootLevel());
    }
    return level < 0.0f ? 1.0f : level;
}

}  // namespace

void SurvivorPlayer::CalculatePlayerInventoriesLevel() {
    BestItems best{};
    m_equipmentLevel = InventoryLevel(m_equipment, best);
    Inventory* bag = nullptr;
    m_inventoryPool.GetFirstInventoryOfType(InventoryTypes::Bag, bag);
    m_equipmentAndBagLevel = InventoryLevel(bag, best);  // over the equipment's best too
}

void SurvivorPlayer::OnDestroy() {
    if (s_mainLocalPlayer.Get() == this) {
        s_mainLocalPlayer.Reset();
        s_mainPlayerIndex = INT_MAX;
    }
}

InstantiatePlayerData SurvivorPlayer::GetInstantiatePlayerData() const {
    InstantiatePlayerData data;
    data.m_equipmentInventory = m_equipment;
    data.m_skinColorIndex = m_skinColorIndex;
    data.m_hairColorIndex = m_hairColorIndex;
    data.m_hairIndex = m_hairIndex;
    data.m_beardIndex = m_beardIndex;
    data.m_isMale = m_isMale;
    return data;
}

}  // namespace game
