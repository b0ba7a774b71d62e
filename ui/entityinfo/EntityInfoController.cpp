#include "ui/entityinfo/EntityInfoController.h"

#include "combat/BasicDamageTarget.h"
#include "core/pools/Prefabs.h"
#include "core/util/PeltoExtensionMethods.h"
#include "creatures/EnemyDifficultyLevelModule.h"
#include "creatures/EnemyLevelDefinitionSO.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemIds.h"
#include "needs/BaseGatherSource.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "ui/entityinfo/EntityInfoUi.h"
#include "ui/entityinfo/GameUiEntityInfoDrawer.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(EnemyEntityInfoController);
REGISTER_COMPONENT(GatherSourceInfoController);
REGISTER_COMPONENT(LootInfoController);

std::string EntityInfoController::ToString() const {
    return gameObject() != nullptr ? gameObject()->name() : std::string();
}

EntityInfoUi* EntityInfoController::EntityInfoUiInUse() const {
    return m_entityInfoUiInUse.Get();
}

void EntityInfoController::Recycle(bool /*recycleAll*/) {
    StopUsingEntityInfo();
}

void EntityInfoController::StartUsingEntityInfo(EntityInfoUi* entityInfoInstance) {
    if (m_inUse)
        return;
    m_entityInfoUiInUse = entityInfoInstance;
    if (entityInfoInstance != nullptr)
        entityInfoInstance->FadeIn();
    StopCoroutine(m_refreshRoutine);
    m_refreshRoutine = {};
    m_firstTime = true;
    m_inUse = true;
    m_timeToDisappear.SetTime(TIME_TO_DISAPPEAR);
    // A disabled component cannot run its refresh either.
    if (!isActiveAndEnabled()) {
        GameUiEntityInfoDrawer::StopEntityInfo(this);
        return;
    }
    m_refreshRoutine = StartCoroutine(Refresh());
}

void EntityInfoController::StopUsingEntityInfo() {
    if (!m_inUse)
        return;
    StopCoroutine(m_refreshRoutine);
    m_refreshRoutine = {};
    if (EntityInfoUi* panel = m_entityInfoUiInUse.Get()) {
        panel->FadeOut();
        m_entityInfoUiInUse.Reset();
    }
    m_inUse = false;
}

void EntityInfoController::RefreshInUse() {
    if (m_inUse)
        m_timeToDisappear.SetTime(TIME_TO_DISAPPEAR);
}

platform::Routine EntityInfoController::Refresh() {
    for (bool first = true;; first = false) {
        if (!first && m_timeToDisappear.Update(REFRESH_DELAY) && m_autoDisable)
            GameUiEntityInfoDrawer::StopEntityInfo(this);
        if (!m_inUse)
            break;
        if (HasChanged()) {
            UpdateUI(m_firstTime);
            m_firstTime = false;
        } else if (m_firstTime) {
            UpdateUI(true);
            m_firstTime = false;
        }
        co_await platform::WaitForSecondsRealtime(REFRESH_DELAY);
    }
}

void EntityInfoController::Deserialize(platform::JsonReader& reader) {
    std::string prefab;
    if (reader.Optional("m_entityInfoUiPrefab", prefab) && !prefab.empty())
        m_entityInfoUiPrefab = Prefabs::Get(prefab);
    reader.Optional("m_priority", m_priority);
    reader.Optional("m_autoDisable", m_autoDisable);
}

// --- enemy ---

void EnemyEntityInfoController::Awake() {
    m_damageTarget = GetComponent<BasicDamageTarget>();
    m_enemyDifficultyLevelModule = GetComponent<EnemyDifficultyLevelModule>();
    m_serverEntity = GetComponent<ServerEntity>();
}

void EnemyEntityInfoController::StartUsingEntityInfo(EntityInfoUi* entityInfoInstance) {
    if (InUse())
        return;
    m_enemyInfoUi = dynamic_cast<EnemyInfoUi*>(entityInfoInstance);
    EntityInfoController::StartUsingEntityInfo(entityInfoInstance);
}

bool EnemyEntityInfoController::IsActive() const {
    const BasicDamageTarget* target = m_damageTarget.Get();
    return target != nullptr && !target->IsDead() && target->IsReady();
}

DifficultyTypes EnemyEntityInfoController::ComputeRelativeDifficulty() const {
    const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    const float equipmentLevel = player != nullptr ? player->EquipmentLevel() : 0.0f;
    return EnemyLevelDefinitionSO::GetRelativeDifficulty(
        equipmentLevel, static_cast<float>(m_enemyDifficultyLevelModule->m_difficultyLevel));
}

bool EnemyEntityInfoController::HasChanged() {
    const BasicDamageTarget* target = m_damageTarget.Get();
    if (target == nullptr)
        return false;
    const float delta = target->GetHealth() - m_lastHealthValue;
    if (delta > 0.01f || delta < -0.01f)
        return true;
    if (!m_enemyDifficultyLevelModule)
        return false;
    const DifficultyTypes difficulty = ComputeRelativeDifficulty();
    const bool changed = difficulty != m_difficultyType;
    m_difficultyType = difficulty;
    return changed;
}

void EnemyEntityInfoController::UpdateUI(bool firstTime) {
    const BasicDamageTarget* target = m_damageTarget.Get();
    EnemyInfoUi* panel = m_enemyInfoUi.Get();
    if (target == nullptr || panel == nullptr)
        return;
    if (!firstTime) {
        const float loss = m_lastHealthValue - target->GetHealth();
        m_lastHealthValue = target->GetHealth();
        if (loss > 0.0f)
            panel->DoDamage(loss, *target);
        else
            panel->UpdateHealth(*target);
        panel->UpdateDifficulty(m_difficultyType);
        return;
    }
    const ItemIds id = m_serverEntity ? m_serverEntity->Type() : ItemIds::None;
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = database != nullptr ? database->GetItem(id) : nullptr;
    if (item == nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Item {0} not found in ItemDatabase. Entity Info can't be shown.",
            game::ToString(id)));
        StopUsingEntityInfo();
        return;
    }
    if (platform::Text* label = panel->NameLabel())
        label->SetText(VantorLocalization::Get(item->NameKey()));
    m_lastHealthValue = target->GetHealth();
    int level = 0;
    if (const EnemyDifficultyLevelModule* module = m_enemyDifficultyLevelModule.Get()) {
        m_difficultyType = ComputeRelativeDifficulty();
        level = module->m_difficultyLevel;
    }
    panel->SetEnemy(*target, level, m_difficultyType);
}

// --- gather source ---

void GatherSourceInfoController::Awake() {
    m_gatherSource = GetComponent<BaseGatherSource>();
}

void GatherSourceInfoController::StartUsingEntityInfo(EntityInfoUi* entityInfoInstance) {
    if (InUse())
        return;
    m_gatherSourceInfoUi = dynamic_cast<GatherSourceInfoUi*>(entityInfoInstance);
    EntityInfoController::StartUsingEntityInfo(entityInfoInstance);
}

bool GatherSourceInfoController::IsActive() const {
    const BaseGatherSource* source = m_gatherSource.Get();
    return source != nullptr && !source->m_consumed;
}

void GatherSourceInfoController::UpdateUI(bool firstTime) {
    GatherSourceInfoUi* panel = m_gatherSourceInfoUi.Get();
    const BaseGatherSource* source = m_gatherSource.Get();
    if (firstTime && panel != nullptr && source != nullptr)
        panel->SetGather(*source);
}

// --- loot ---

void LootInfoController::Awake() {
    LootableInventory* inventory = nullptr;
    PeltoExtensionMethods::GetRequiredComponent(this, inventory);
    m_lootableInventory = inventory;
}

void LootInfoController::StartUsingEntityInfo(EntityInfoUi* entityInfoInstance) {
    if (InUse())
        return;
    m_lootInfoUi = dynamic_cast<LootInfoUi*>(entityInfoInstance);
    EntityInfoController::StartUsingEntityInfo(entityInfoInstance);
}

bool LootInfoController::IsActive() const {
    const LootableInventory* inventory = m_lootableInventory.Get();
    return inventory != nullptr && inventory->CanBeInteracted(nullptr);
}

void LootInfoController::UpdateUI(bool firstTime) {
    LootInfoUi* panel = m_lootInfoUi.Get();
    LootableInventory* inventory = m_lootableInventory.Get();
    if (firstTime && panel != nullptr && inventory != nullptr)
        panel->SetLoot(inventory->m_inventory, m_showEmptySlots);
}

void LootInfoController::Deserialize(platform::JsonReader& reader) {
    EntityInfoController::Deserialize(reader);
    reader.Optional("m_showEmptySlots", m_showEmptySlots);
}

}  // namespace game
