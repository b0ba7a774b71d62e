/*
 * Holds a key lock's repair progress: which costs have been paid, whether it is repaired, and
 * which look is shown. Deserialize stores child paths that Awake resolves; Initialize then
 * restores a finished or partial repair from the player's unlock data and shapes m_inventory so
 * that slot i belongs to cost row i. AddMaterials relies on that pairing to move items from the
 * player into a row, and CanBeCompleted to compare rows with costs. A fresh repair and a restored
 * one meet in SetAsRepaired, which switches the looks and sends the reports.
 */
#include "needs/RepairableKeyLock.h"

#include <algorithm>

#include "core/grid/GridEntity.h"
#include "core/util/PeltoExtensionMethods.h"
#include "items/inventory/InventorySlot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/playables/PlayableDirector.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"
#include "world_map/QuestManager.h"
#include "world_map/RepairKeyLockDefinitionSO.h"

namespace game {

REGISTER_COMPONENT(RepairableKeyLock);

namespace {

// Static fallbacks, because the getters return references that must outlive the call when no
// definition is set.
const std::string kNoText;
const std::vector<ItemAndQuantity> kNoCosts;

std::string ActiveSceneName() {
    return platform::SceneManager::GetActiveScene().name();
}

}  // namespace

const std::vector<ItemAndQuantity>& RepairableKeyLock::RepairCosts() const {
    return m_repairKeyLockDefinition != nullptr ? m_repairKeyLockDefinition->RepairCosts()
                                                : kNoCosts;
}

const std::string& RepairableKeyLock::GetTitleKey() const {
    return m_repairKeyLockDefinition != nullptr ? m_repairKeyLockDefinition->m_titleKey : kNoText;
}

const std::string& RepairableKeyLock::GetDescKey() const {
    return m_repairKeyLockDefinition != nullptr ? m_repairKeyLockDefinition->m_descriptionKey
                                                : kNoText;
}

const std::string& RepairableKeyLock::GetButtonKey() const {
    return m_repairKeyLockDefinition != nullptr ? m_repairKeyLockDefinition->m_buttonKey : kNoText;
}

void RepairableKeyLock::Awake() {
    // References already set win over paths. A path that finds no child leaves the reference
    // empty, and ToggleState passes over it.
    if (!m_brokenLook && !m_brokenLookPath.empty())
        if (platform::Transform* child = transform()->Find(m_brokenLookPath))
            m_brokenLook = child->gameObject();
    if (!m_repairedLook && !m_repairedLookPath.empty())
        if (platform::Transform* child = transform()->Find(m_repairedLookPath))
            m_repairedLook = child->gameObject();
    if (!m_playableDirector && !m_playableDirectorPath.empty())
        if (platform::Transform* child = transform()->Find(m_playableDirectorPath))
            m_playableDirector = child->gameObject()->GetComponent<platform::PlayableDirector>();
    // Starts out broken; Initialize switches to repaired if the saved unlock says so.
    ToggleState(false);
    PeltoExtensionMethods::GetRequiredComponent(this, m_gridEntity);
}

void RepairableKeyLock::SetLooks(platform::GameObject* broken, platform::GameObject* repaired) {
    m_brokenLook = broken;
    m_repairedLook = repaired;
    ToggleState(m_isRepaired);
}

void RepairableKeyLock::SetPlayableDirector(platform::PlayableDirector* director) {
    m_playableDirector = director;
}

void RepairableKeyLock::ToggleState(bool repaired) {
    if (platform::GameObject* broken = m_brokenLook.Get())
        broken->SetActive(!repaired);
    if (platform::GameObject* fixed = m_repairedLook.Get())
        fixed->SetActive(repaired);
}

void RepairableKeyLock::Initialize(int index, const MissionConfig* /*missionConfig*/,
                                   MissionData* /*missionData*/,
                                   LevelConfigData* /*levelConfigData*/) {
    // A key lock placed with the level's objects has no spawn point to give
    // its entity a local id; without one no contextual action can find it.
    if (ServerEntity* entity = GetComponent<ServerEntity>();
        entity != nullptr && !entity->RegisteredInClient() && entity->LocalId().empty())
        entity->RegisterInClient(platform::Format("KeyLock{0}", index));
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (!m_ignoreSaveData && player != nullptr && m_repairKeyLockDefinition != nullptr) {
        const int node = m_repairKeyLockDefinition->UnlockNodeIndex();
        const MissionUnlockTypes type = m_repairKeyLockDefinition->m_missionUnlockType;
        UserUnlockData& unlocks = player->UserUnlockData();
        if (unlocks.PlayerHasUnlockInLevel(node, type)) {
            // No cost rows are set up on this path; m_isRepaired already makes CanBeCompleted
            // false.
            SetAsRepaired(true);
            m_initialized = true;
            return;
        }
        // The record keeps its own copy; the key lock takes over the slots
        // with stacks of their own.
        Inventory* paid = nullptr;
        if (unlocks.GetMaterialsFromRepairKeyLock(node, type, paid)) {
            // Old slots go first, so that the record's slot i is copied into slot i here and not
            // behind leftovers.
            m_inventory.RemoveSlotsToInventory(m_inventory.SlotCount());
            m_inventory.AddSlots(paid->SlotCount());
            // Empty slots are skipped but keep their place, which preserves the row numbers.
            for (int i = 0; i < paid->SlotCount(); ++i)
                if (paid->GetSlot(i)->InventoryItemData() != nullptr)
                    m_inventory.GetSlot(i)->CreateSlotAndCopyInfoFrom(*paid->GetSlot(i), true);
        }
    }
    const std::vector<ItemAndQuantity>& costs = RepairCosts();
    for (size_t row = 0; row < costs.size(); ++row) {
        // Grows the inventory to the cost rows: with one restored slot and three costs, rows 1 and
        // 2 each add one slot.
        if (m_inventory.SlotCount() < static_cast<int>(row) + 1)
            m_inventory.AddSlots(static_cast<int>(row) + 1 - m_inventory.SlotCount());
        InventorySlot* slot = m_inventory.GetSlot(static_cast<int>(row));
        slot->SetParentInventory(&m_inventory);
        // A matching item keeps its restored quantity; a different one, as after a change of the
        // costs, starts again at zero.
        if (slot->InventoryItem() != costs[row].InventoryItem()) {
            slot->SetInventoryItem(costs[row].InventoryItem());
            slot->SetQuantity(0);
        }
    }
    m_initialized = true;
}

// Finds the slot's index, which is also its cost row. A null or foreign slot is logged and gives
// false, and row is then not to be used.
bool RepairableKeyLock::RowOf(const InventorySlot* targetSlot, int& row) const {
    if (targetSlot != nullptr && m_inventory.GetItemIndex(targetSlot, row))
        return true;
    platform::Debug::LogError(
        platform::Format("[ERROR] Target slot: {0} doesn't found in inventory of: {1}",
                         targetSlot != nullptr ? targetSlot->ToString() : std::string("null"),
                         gameObject()->name()));
    return false;
}

bool RepairableKeyLock::AddMaterials(InventorySlot* targetSlot,
                                     InventorySlot* playerInventorySlot) {
    int row = -1;
    if (!RowOf(targetSlot, row) || playerInventorySlot == nullptr)
        return false;
    const std::vector<ItemAndQuantity>& costs = RepairCosts();
    // Slots can outnumber the costs, since restored slots beyond the last cost row are kept.
    if (row >= static_cast<int>(costs.size()))
        return false;
    const InventoryItemSO* item = targetSlot->InventoryItem();
    if (item == nullptr || playerInventorySlot->InventoryItem() != item ||
        item != costs[row].InventoryItem())
        return false;
    const int missing = costs[row].Quantity() - targetSlot->Quantity();
    if (missing <= 0)
        return false;
    // With a cost of 10, 4 already paid and a stack of 8, 6 are missing and 6 move, leaving 2 in
    // the stack; a stack of 3 would move 3 and bring the row to 7.
    const int moved = std::min(missing, playerInventorySlot->Quantity());
    if (moved <= 0)
        return false;
    targetSlot->SetQuantity(targetSlot->Quantity() + moved);
    if (Inventory* playerInventory = playerInventorySlot->GetParentInventory()) {
        int index = -1;
        if (playerInventory->GetItemIndex(playerInventorySlot, index))
            playerInventory->DeleteQuantityFromIndex(index, moved);
    } else {
        platform::Debug::LogError(
            platform::Format("[ERROR] The slot: {0} should have a parent inventory.",
                             playerInventorySlot->ToString()));
    }
    // Raised after the amounts have been changed, so listeners don't read a half-done move.
    m_inventory.CallInventoryChangeEvent(InventoryChangedReasons::ItemQuantityChanged, targetSlot);
    // The whole inventory is recorded after each deposit, under the node index and unlock type by
    // which Initialize looks up a partly paid repair.
    if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
        player != nullptr && m_repairKeyLockDefinition != nullptr)
        player->UserUnlockData().MaterialsAddedToRepairKeyLock(
            m_repairKeyLockDefinition->UnlockNodeIndex(),
            m_repairKeyLockDefinition->m_missionUnlockType, m_inventory);
    return true;
}

bool RepairableKeyLock::CanBeCompleted() const {
    const std::vector<ItemAndQuantity>& costs = RepairCosts();
    // Without costs, for instance with no definition set, there is nothing to complete.
    if (m_isRepaired || costs.empty())
        return false;
    for (size_t row = 0; row < costs.size(); ++row) {
        const InventorySlot* slot = m_inventory.GetSlot(static_cast<int>(row));
        if (slot == nullptr || slot->Quantity() < costs[row].Quantity())
            return false;
    }
    return true;
}

void RepairableKeyLock::Repair() {
    // The amounts are not tested here; CanBeCompleted does that. The state is set before the save
    // is requested, so that the save can include it.
    SetAsRepaired(false);
    if (SaveGameManager* save = SaveGameManager::Instance()) {
        save->SetAnythingChanged(true);
        save->AutoSave(false);
    }
}

// Shared by a fresh repair and a restored one. Only the fresh one plays the sound and tells the
// player and the quests; both change the looks, clear the grid icon and raise the event.
void RepairableKeyLock::SetAsRepaired(bool fromSaveGame) {
    m_isRepaired = true;
    ToggleState(true);
    if (GridEntity* grid = m_gridEntity.Get())
        grid->SetIcon(EntityIconType::None);
    platform::PlayableDirector* director = m_playableDirector.Get();
    if (!fromSaveGame) {
        if (m_repairedSound.GetAudioCueSO() != nullptr)
            m_repairedSound.PlaySound(transform()->position(), DamageGroups::None,
                                      HearingIntensities::None);
        if (director != nullptr) {
            director->SetTime(0.0);
            director->Play();
        }
        if (SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
            player->KeyLockRepaired(m_repairKeyLockDefinition, true);
        if (QuestManager* quests = QuestManager::Instance())
            quests->KeyLockCompleted(m_repairKeyLockDefinition);
    } else if (director != nullptr) {
        // Jumps to the end before playing, so a restored key lock shows the final pose instead of
        // replaying the repair.
        director->SetTime(director->duration());
        director->Play();
    }
    MerkaAnalyticsUtils::SendCompleteKeylockAnalytics(
        m_repairKeyLockDefinition != nullptr ? m_repairKeyLockDefinition->name() : kNoText,
        ActiveSceneName());
    // On loading this fires from within Initialize, before m_initialized is set, so listeners
    // can't count on that flag.
    EventWhenRepair.Invoke();
}

// Reports the first finished interaction once per definition name, as remembered in the player
// prefs, whoever the user was and whether or not it succeeded. Key locks sharing a definition
// share the flag.
void RepairableKeyLock::InteractionWithSourceFinished(ContextualActionUser* /*user*/,
                                                      bool /*success*/) {
    const std::string name =
        m_repairKeyLockDefinition != nullptr ? m_repairKeyLockDefinition->name() : kNoText;
    const std::string key = std::string(UNLOCK_KEYLOCK_PREF) + name;
    if (platform::PlayerPrefs::GetInt(key, 0) == 1)
        return;
    platform::PlayerPrefs::SetInt(key, 1);
    platform::PlayerPrefs::Save();
    MerkaAnalyticsUtils::SendUnlockKeylockAnalytics(name, ActiveSceneName());
}

void RepairableKeyLock::Deserialize(platform::JsonReader& reader) {
    std::string definition;
    if (reader.Optional("m_repairKeyLockDefinition", definition) && !definition.empty()) {
        // A failed load is reported as a reader error and leaves the definition null; the getters
        // then return their empty fallbacks.
        m_repairKeyLockDefinition =
            platform::AssetDatabase::Load<RepairKeyLockDefinitionSO>(definition, &reader.Errors());
        if (m_repairKeyLockDefinition == nullptr)
            reader.Error("m_repairKeyLockDefinition", "no key-lock definition " + definition);
    }
    // Only paths are read here; Awake looks the children up, so this has to run before it.
    reader.Optional("m_brokenLook", m_brokenLookPath);
    reader.Optional("m_repairedLook", m_repairedLookPath);
    reader.Optional("m_playableDirector", m_playableDirectorPath);
    m_repairedSound.Deserialize(reader, "m_repairedSound");
    reader.Optional("m_icon", m_icon);
    reader.Optional("m_bg", m_bg);
    reader.Optional("m_repairImage", m_repairImage);
    reader.Optional("m_ignoreSaveData", m_ignoreSaveData);
}

}  // namespace game
