#include "player/SurvivorPlayer.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "actors/progress/GenericPointsPerLevelSO.h"
#include "actors/progress/TableExperienceModule.h"
#include "flow/GameConfig.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/log/Debug.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {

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

void SurvivorPlayer::SetLevel(int level) {
    if (m_tableExperienceModule == nullptr) {
        m_level = level;
        return;
    }
    m_level = std::clamp(level, 1, std::max(1, m_tableExperienceModule->GetMaxLevel()));
    m_experience = m_tableExperienceModule->GetLevelTotalExp(m_level);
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
        OnLevelUp.Invoke(oldLevel, newLevel, points);
        m_healthNormalized = 1.0f;
        experienceToAdd -= gap;
    }
    MerkaAnalyticsUtils::UpdateXPDistribution(static_cast<int>(experienceToAdd), source);
    m_experienceProgress = m_tableExperienceModule->GetLevelProgress(m_experience);
    OnExperienceAdded.Invoke(experienceToAdd, m_experience);
}

PointsData SurvivorPlayer::AddPointsDataLevelUp(int newLevel, int oldLevel) {
    PointsData points;
    if (m_skillPointsPerLevelSO == nullptr)
        return points;
    for (int level = oldLevel + 1; level <= newLevel; ++level) {
        points.skillPoints += m_skillPointsPerLevelSO->GetPointsAtLevel(level);
        if (m_learningPointsPerLevelSO != nullptr)
            points.learningPoints += m_learningPointsPerLevelSO->GetPointsAtLevel(level);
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
    grant(ItemIds::SkillPoint, points.skillPoints);
    grant(ItemIds::LearningPoint, points.learningPoints);
    // TODO: the menus' tooltip markers and the "TooltipSkills" /
    // "TooltipCraft" preferences, once the HUD menus exist.
    return points;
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

namespace {

// The rated slot types in the order of their weights; the weights sum to 1.
constexpr InventorySlotType RATED_SLOT_TYPES[] = {InventorySlotType::Head, InventorySlotType::Chest,
                                                  InventorySlotType::Legs, InventorySlotType::Feet,
                                                  InventorySlotType::MainWeapon};
constexpr float ITEM_NORMALIZED_WEIGHTS[] = {0.175f, 0.2f, 0.15f, 0.1f, 0.375f};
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

}  // namespace game
