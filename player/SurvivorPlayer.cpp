#include "player/SurvivorPlayer.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "actors/progress/GenericPointsPerLevelSO.h"
#include "actors/progress/TableExperienceModule.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/log/Debug.h"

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
    // TODO: SetLevel clamps the level by the experience table and sets that
    // level's experience; the table and the inventory pool come with the
    // player record's own work.
    m_level = level;
    m_team = team;
    m_experience = experience;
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
    // TODO: the experience-source and level-up analytics, once analytics has them.
    if (newLevel > oldLevel) {
        m_level = newLevel;
        const float gap = m_tableExperienceModule->GetLevelTotalExp(newLevel) - oldExperience;
        const PointsData points = AddPointsDataLevelUp(newLevel, oldLevel);
        OnLevelUp.Invoke(oldLevel, newLevel, points);
        m_healthNormalized = 1.0f;
        experienceToAdd -= gap;
    }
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

void SurvivorPlayer::OnDestroy() {
    if (s_mainLocalPlayer.Get() == this) {
        s_mainLocalPlayer.Reset();
        s_mainPlayerIndex = INT_MAX;
    }
}

}  // namespace game
