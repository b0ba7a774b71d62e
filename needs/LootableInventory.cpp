/*
 * Ties one inventory to interaction checks, an emptied-container reaction and the map icon.
 * Deserialize fills the settings, Awake prepares the inventory from them, and OnEnable subscribes
 * to inventory changes when a disable mode is set. From then on a change reaches InventoryChanged,
 * which runs CheckIfConsumed, and that may hide the visual, raise the empty event and record the
 * one-time event in the main local player's list. RestoreContents suspends this chain through
 * m_restoring, so its caller has to run CheckIfConsumed(true) afterwards. RefreshMiniMap is not
 * part of the chain and must be called separately.
 */
#include "needs/LootableInventory.h"

#include <algorithm>

#include "combat/NPCDamageTarget.h"
#include "core/grid/GridEntity.h"
#include "needs/ContextualActionUser.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntity.h"
#include "save/SaveGameManager.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(LootableInventory);

namespace {

// Names accepted for "m_disableModes" in Deserialize; a new enum value needs an entry here before
// data can select it.
constexpr std::pair<std::string_view, LootableInventory::DisableModes> kDisableModeNames[] = {
    {"None", LootableInventory::DisableModes::None},
    {"DisableIfEmpty", LootableInventory::DisableModes::DisableIfEmpty},
};

}  // namespace

bool LootableInventory::CanBeInteracted(const ContextualActionUser* user) const {
    if (m_disabledInteractive)
        return false;
    if (!m_interactableIfEmpty && m_inventory.IsEmpty())
        return false;
    // A null user passes this test, so a caller without a user learns only whether the container
    // is open in general.
    if (!m_allowedPlayerId.empty() && user != nullptr && user->PlayerId() != m_allowedPlayerId)
        return false;
    return true;
}

// Explains a refusal that CanBeInteracted reports only as false. The result refers to the member
// registry, so read it before the next call or Recycle empties it. An object without a Survivor,
// or a survivor without a player, adds no error.
const ErrorRegistry& LootableInventory::CheckForErrorsBeforeTriggered(platform::GameObject* who) {
    m_errorRegistry.Recycle(true);
    if (m_allowedPlayerId.empty() || who == nullptr)
        return m_errorRegistry;
    const Survivor* survivor = who->GetComponent<Survivor>();
    const SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    if (player != nullptr && player->PlayerId() != m_allowedPlayerId)
        m_errorRegistry.AddError(0, VantorLocalization::Get(CONTEXTUAL_PERMISSION_DENIED_ERROR));
    return m_errorRegistry;
}

bool LootableInventory::BindWithContextualActionSource(ContextualActionTypes type) const {
    return type == ContextualActionTypes::Loot;
}

void LootableInventory::CheckIfConsumed(bool fromSaveGameLoad) {
    if (m_disableModes != DisableModes::DisableIfEmpty)
        return;
    if (!m_inventory.IsEmpty()) {
        // Holding items again re-arms the event: emptying raises it once, further changes while
        // empty raise nothing, and a refill followed by another emptying raises it again.
        m_emptyEventRaised = false;
        return;
    }
    if (platform::GameObject* visual = m_visualParent.Get())
        visual->SetActive(false);
    if (!fromSaveGameLoad && !m_emptyEventRaised) {
        // Set before the listeners run, so a listener that changes the still empty inventory
        // cannot raise the event a second time.
        m_emptyEventRaised = true;
        m_eventWhenEmpty.Invoke();
    }
    // Reached on a load too, and on repeated checks; RecordOneTimeEvent ignores an id that is
    // already in the list.
    RecordOneTimeEvent();
}

bool LootableInventory::OneTimeEventRecorded() const {
    if (m_oneTimeEventId == OneTimeEvent::None)
        return false;
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // Without a main local player the event counts as not recorded, so CheckOneTimeEvent leaves
    // the object active.
    if (player == nullptr)
        return false;
    const auto& events = player->OneTimeEvents();
    return std::find(events.begin(), events.end(), m_oneTimeEventId) != events.end();
}

bool LootableInventory::RecordOneTimeEvent() {
    if (m_oneTimeEventId == OneTimeEvent::None)
        return false;
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    // The null test is needed beside OneTimeEventRecorded, which also returns false when there is
    // no player. The second test keeps the id from entering the list twice.
    if (player == nullptr || OneTimeEventRecorded())
        return false;
    player->OneTimeEvents().push_back(m_oneTimeEventId);
    if (SaveGameManager* save = SaveGameManager::Instance())
        save->SetAnythingChanged(true);
    return true;
}

void LootableInventory::CheckOneTimeEvent() {
    if (OneTimeEventRecorded())
        gameObject()->SetActive(false);
}

void LootableInventory::RefreshMiniMap() {
    GridEntity* grid = GetComponent<GridEntity>();
    if (grid == nullptr)
        return;
    const bool empty = m_inventory.IsEmpty();
    grid->SetIcon(empty ? m_emptyIconType : m_iconType);
    if (!empty) {
        grid->SetType(EntityType::ContextualAction);
        grid->SetLayer(GridLayerType::Other);
        // A kind already given is kept: the saved level state finds the
        // entity's record again only under the kind it was stored with.
        ServerEntity* entity = GetComponent<ServerEntity>();
        // An explicit m_serverEntityType wins; only None falls back to the icon. With None and a
        // Chest icon the kind becomes ContextualActionLootChestTier1, while an icon outside the
        // three tested leaves it None, so a later refresh tries again.
        if (entity != nullptr && entity->Type() == ItemIds::None) {
            ItemIds kind = m_serverEntityType;
            if (kind == ItemIds::None) {
                if (m_iconType == EntityIconType::Chest)
                    kind = ItemIds::ContextualActionLootChestTier1;
                else if (m_iconType == EntityIconType::BodyWithLoot ||
                         m_iconType == EntityIconType::PlayerDeadBody)
                    kind = ItemIds::ContextualActionLootDeadEnemyBag;
            }
            entity->SetType(kind);
        }
        return;
    }
    grid->SetLayer(grid->Layer());
    if (NPCDamageTarget* body = GetComponent<NPCDamageTarget>())
        body->SetHighlight(NPCDamageTarget::HighlightState::None);
}

void LootableInventory::SetInventory(const Inventory& inventory) {
    m_inventory.CopyInventoryFrom(inventory);
    // Slots refer to their owning inventory, so the links are renewed after the copy.
    m_inventory.RefreshParentToAllSlots();
}

void LootableInventory::RestoreContents(Inventory& saved) {
    m_restoring = true;
    // The accept flag is remembered and put back at the end, because Awake turns it off for
    // one-time containers and they must still refuse items after a restore.
    const bool accepts = m_inventory.AcceptItems();
    m_inventory.ToggleAcceptItems(true);
    m_inventory.Clear();
    // Only filled slots need room: five saved slots with two filled ask for two.
    m_inventory.AddSlotsIfNeeded(saved.GetFilledSlotCount());
    for (const auto& slot : saved.GetSlots()) {
        if (slot == nullptr || slot->IsEmpty())
            continue;
        // Runs with m_restoring set, so a half-filled inventory is never judged as consumed.
        m_inventory.AddItemIntelligent(*slot, true);
    }
    m_inventory.ToggleAcceptItems(accepts);
    m_restoring = false;
}

void LootableInventory::ShowVisual(bool show) {
    platform::GameObject* visual = m_visualParent.Get();
    if (visual == nullptr || m_visualEnabled == show)
        return;
    visual->SetActive(show);
    m_visualEnabled = show;
}

void LootableInventory::Recycle(bool /*recycleAll*/) {
    m_inventory.Clear();
    m_eventWhenEmpty.Clear();
    m_allowedPlayerId.clear();
    m_errorRegistry.Recycle(true);
    m_emptyEventRaised = false;
    // Before the first Awake no initial icon has been stored, and copying the field would replace
    // the configured icon with None.
    if (m_originalIconTaken)
        m_iconType = m_orignalEntityIconType;
    if (platform::GameObject* bag = m_lootBagDummy.Get())
        platform::Object::Destroy(bag);
    m_lootBagDummy.Reset();
    ShowVisual(true);
}

void LootableInventory::InventoryChanged(InventoryChangedReasons /*reason*/,
                                         InventorySlot* /*slot*/) {
    // Reason and slot are ignored because CheckIfConsumed looks at the whole inventory.
    if (!m_restoring)
        CheckIfConsumed(false);
}

void LootableInventory::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_inventory",
        [this](platform::JsonReader& inventory) { m_inventory.Deserialize(inventory); }, false);
    reader.Optional("m_chestSprite", m_chestSprite);
    reader.OptionalEnum("m_iconType", m_iconType, kEntityIconTypeNames);
    reader.OptionalEnum("m_emptyIconType", m_emptyIconType, kEntityIconTypeNames);
    reader.Optional("m_interactableIfEmpty", m_interactableIfEmpty);
    std::string serverType;
    // An unknown item name is reported through the reader and leaves m_serverEntityType as it was.
    if (reader.Has("m_serverEntityType") && reader.Optional("m_serverEntityType", serverType)) {
        if (auto parsed = ParseItemIds(serverType))
            m_serverEntityType = *parsed;
        else
            reader.Error("m_serverEntityType", "unknown item id: " + serverType);
    }
    reader.Optional("m_autoEquipIfPossible", m_autoEquipIfPossible);
    reader.Optional("m_nameToSendInAnalytics", m_nameToSendInAnalytics);
    reader.Object(
        "m_startInteractionAnimData",
        [this](platform::JsonReader& data) { m_startInteractionAnimData.Deserialize(data); },
        false);
    reader.Optional("m_experienceToAddWhenUnlock", m_experienceToAddWhenUnlock);
    // Only the path is kept here; Awake looks the child up under the object's transform.
    reader.Optional("m_visualParent", m_visualParentPath);
    reader.OptionalEnum("m_disableModes", m_disableModes, kDisableModeNames);
    int oneTimeEvent = 0;
    if (reader.Optional("m_oneTimeEventId", oneTimeEvent))
        m_oneTimeEventId = static_cast<OneTimeEvent>(oneTimeEvent);
    reader.Optional("m_allowedPlayerId", m_allowedPlayerId);
    reader.Optional("m_disabledInteractive", m_disabledInteractive);
}

void LootableInventory::Awake() {
    // A reference that is already set takes precedence over the path, and a path that finds no
    // child leaves nothing to hide.
    if (!m_visualParent && !m_visualParentPath.empty()) {
        if (platform::Transform* child = transform()->Find(m_visualParentPath))
            m_visualParent = child->gameObject();
    }
    if (m_oneTimeEventId != OneTimeEvent::None && m_inventory.AcceptItems()) {
        platform::Debug::LogError(
            "[ERROR]: An inventory with a OneTimeEvent id should never accept items. Otherwise "
            "players might be able to exploit special item drops by swapping the loot. " +
            gameObject()->name());
        m_inventory.ToggleAcceptItems(false);
    }
    m_inventory.RefreshParentToAllSlots();
    m_inventory.SetOwnerName(m_nameToSendInAnalytics);
    // Taken once, so a repeated Awake after ChangeIconType does not mistake the changed icon for
    // the initial one.
    if (!m_originalIconTaken) {
        m_orignalEntityIconType = m_iconType;
        m_originalIconTaken = true;
    }
}

void LootableInventory::OnEnable() {
    // With mode None the check would return at once, so no subscription is made. The flag prevents
    // a second one.
    if (m_disableModes == DisableModes::None || m_subscribed)
        return;
    m_subscribed =
        m_inventory.InventoryChanged.Subscribe(this, &LootableInventory::InventoryChanged);
}

void LootableInventory::OnDisable() {
    // Tests the flag rather than the mode, so the handler is removed even if the mode changed
    // while enabled.
    if (!m_subscribed)
        return;
    m_inventory.InventoryChanged.Unsubscribe(this, &LootableInventory::InventoryChanged);
    m_subscribed = false;
}

}  // namespace game
