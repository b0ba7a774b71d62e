// The lootable side of a container or body: the inventory the player loots,
// who may loot it, whether the object hides itself once emptied, its minimap
// icon, which shows whether anything is left, and the one-time event that
// makes special loot be found only once per player.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/errors/ErrorRegistry.h"
#include "core/errors/IRecyclable.h"
#include "core/grid/EntityIconType.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/Inventory.h"
#include "needs/IContextualActionTarget.h"
#include "needs/StartInteractionAnimData.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "save/SerializableGameData.h"

namespace game {

class ContextualActionUser;

class LootableInventory : public platform::Component,
                          public IContextualActionTarget,
                          public IRecyclable {
public:
    enum class DisableModes : int32_t { None = 0, DisableIfEmpty = 1 };

    // Localisation key of the refusal shown to any other player.
    static constexpr std::string_view CONTEXTUAL_PERMISSION_DENIED_ERROR =
        "CONTEXTUAL_PERMISSION_DENIED_ERROR";

    // ---- IContextualActionTarget
    // Never while interaction is disabled, nor while empty unless it is
    // interactable when empty; a container reserved for one player only by a
    // user of that player.
    bool CanBeInteracted(const ContextualActionUser* user) const override;
    // The same registry every time, emptied first; with an allowed player, a
    // survivor of another player gets error 0 with the localised refusal.
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    // Loot only.
    bool BindWithContextualActionSource(ContextualActionTypes type) const override;
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}

    // With DisableIfEmpty and an empty inventory: hides the visual parent,
    // raises m_eventWhenEmpty (once, and never for restored content) and
    // records the one-time event on the main local player. fromSaveGameLoad:
    // the check follows restored content rather than the player's looting.
    void CheckIfConsumed(bool fromSaveGameLoad);
    // The grid entity's icon, type and layer and the server entity's kind
    // follow whether anything is left. Nothing without a grid entity.
    void RefreshMiniMap();
    // Switches the object off when the main local player recorded its
    // one-time event in an earlier visit.
    void CheckOneTimeEvent();
    // Records the one-time event on the main local player when it is not yet
    // there, marking the save changed; true when it was recorded now.
    bool RecordOneTimeEvent();
    // Whether the main local player has already recorded the one-time event;
    // false without one.
    bool OneTimeEventRecorded() const;

    // The stacks of `saved` move in and replace the contents, also in a
    // container that refuses items; the change runs no consumption check
    // (the caller checks as a load).
    void RestoreContents(Inventory& saved);
    // Takes over the inventory's slots (a copy of `inventory`).
    void SetInventory(const Inventory& inventory);
    void ChangeIconType(EntityIconType icon) { m_iconType = icon; }
    // Only that player may loot it from now on (a dead body).
    void LimitPlayerInteraction(std::string_view playerId) { m_allowedPlayerId = playerId; }
    // Raised by the looting step when its animation starts its exit.
    void OnHitEvent() { m_onHitEvent.Invoke(); }
    // Switches the visual parent when the state changes.
    void ShowVisual(bool show);
    // Back to a clean pooled body: empty, no listeners of the empty event, no
    // owner, its initial icon, no loot bag, visual shown.
    void Recycle(bool recycleAll) override;

    Inventory& GetInventory() { return m_inventory; }
    const std::string& ChestSprite() const { return m_chestSprite; }
    bool AutoEquipIfPossible() const { return m_autoEquipIfPossible; }
    const StartInteractionAnimData& GetStartInteractionAnimData() const {
        return m_startInteractionAnimData;
    }
    // The looting step plays and stops the loop sound through it.
    StartInteractionAnimData& GetStartInteractionAnimData() { return m_startInteractionAnimData; }
    float ExperienceToAddWhenUnlock() const { return m_experienceToAddWhenUnlock; }
    bool DisabledInteractive() const { return m_disabledInteractive; }
    void SetDisabledInteractive(bool disabled) { m_disabledInteractive = disabled; }
    OneTimeEvent OneTimeEventId() const { return m_oneTimeEventId; }
    bool VisualEnabled() const { return m_visualEnabled; }

    // The loot-bag model placed for a body (NPCDamageTarget::CreateLootBag);
    // empty when none.
    platform::GameObject* LootBagDummy() const { return m_lootBagDummy.Get(); }
    void SetLootBagDummy(platform::GameObject* bag) { m_lootBagDummy = bag; }

    // Fields, all optional: "m_inventory" (an inventory's template fields),
    // "m_chestSprite", "m_iconType", "m_emptyIconType" (icon names),
    // "m_interactableIfEmpty", "m_serverEntityType" (item id name),
    // "m_autoEquipIfPossible", "m_nameToSendInAnalytics",
    // "m_startInteractionAnimData", "m_experienceToAddWhenUnlock",
    // "m_visualParent" (path below the object), "m_disableModes" (name),
    // "m_oneTimeEventId" (number), "m_allowedPlayerId", "m_disabledInteractive".
    void Deserialize(platform::JsonReader& reader) override;
    // Repairs a one-time container that accepts items, links the slots to
    // the inventory and remembers the initial icon.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    Inventory m_inventory;
    std::string m_chestSprite;
    EntityIconType m_iconType = EntityIconType::Chest;
    EntityIconType m_emptyIconType = EntityIconType::None;
    bool m_interactableIfEmpty = true;
    ItemIds m_serverEntityType = ItemIds::None;
    bool m_autoEquipIfPossible = false;
    std::string m_nameToSendInAnalytics;
    StartInteractionAnimData m_startInteractionAnimData;
    float m_experienceToAddWhenUnlock = 0.0f;
    // Hidden once the container is used up; none to hide nothing.
    platform::Ref<platform::GameObject> m_visualParent;
    DisableModes m_disableModes = DisableModes::None;
    OneTimeEvent m_oneTimeEventId = OneTimeEvent::None;
    // Raised when the container is used up by the player.
    platform::Event<> m_eventWhenEmpty;
    // Raised when the looting animation starts its exit.
    platform::Event<> m_onHitEvent;
    // Only that player may loot it; empty for anyone.
    std::string m_allowedPlayerId;
    // Nobody may loot it (the city tutorial).
    bool m_disabledInteractive = false;

private:
    void InventoryChanged(InventoryChangedReasons reason, InventorySlot* slot);

    ErrorRegistry m_errorRegistry;
    EntityIconType m_orignalEntityIconType = EntityIconType::None;
    bool m_originalIconTaken = false;
    bool m_visualEnabled = true;
    // The empty event was raised since the container last held items, so a
    // later change of an already empty inventory raises nothing more.
    bool m_emptyEventRaised = false;
    bool m_subscribed = false;
    // Set while restored content is put in: no consumption check per change.
    bool m_restoring = false;
    std::string m_visualParentPath;
    platform::Ref<platform::GameObject> m_lootBagDummy;
};

}  // namespace game
