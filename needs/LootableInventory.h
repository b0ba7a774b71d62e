// The lootable side of a container or body: the inventory the player loots,
// whether the object hides itself once emptied, and its minimap icon, which
// shows whether anything is left.
#pragma once

#include "core/grid/EntityIconType.h"
#include "items/inventory/Inventory.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"

namespace game {

class ContextualActionUser;

// TODO: the loot window's opening and closing, the interaction that opens it,
// and the one-time event recorded for the main local player when the
// container is used up, once the contextual actions start interactions
// (ContextualActionSource, needs/) and the loot window exists (ui/).
class LootableInventory : public platform::Component {
public:
    // When the object is set to disable itself when empty and its inventory
    // is empty: hides the visual and raises WhenEmpty. fromSaveGameLoad: the
    // check follows restored content (a save, an event-chest file) rather
    // than the player's looting.
    void CheckIfConsumed(bool fromSaveGameLoad);
    // The grid entity's icon on the object: the full icon while anything is
    // left, else the empty one. Nothing without a grid entity.
    void RefreshMiniMap();
    // Whether a user may loot it now: never while interaction is disabled,
    // nor while empty unless it is interactable when empty; a container
    // reserved for one player only by a user of that player.
    bool CanBeInteracted(const ContextualActionUser* user) const;

    // "m_disableWhenEmpty", "m_visual" (the name of a child object),
    // "m_icon", "m_emptyIcon" (icon names); "m_inventory" (an inventory's
    // template fields).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;

    Inventory m_inventory;
    bool m_disableWhenEmpty = false;
    bool m_interactionDisabled = false;
    bool m_interactableWhenEmpty = false;
    // Only that player may loot it; empty for anyone.
    std::string m_allowedPlayerId;
    // The object hidden once the container is used up; none to hide nothing.
    platform::Ref<platform::GameObject> m_visual;
    EntityIconType m_icon = EntityIconType::Chest;
    EntityIconType m_emptyIcon = EntityIconType::EmptyChest;

    // The loot-bag model placed for a body (NPCDamageTarget::CreateLootBag);
    // empty when none.
    platform::GameObject* LootBagDummy() const { return m_lootBagDummy.Get(); }
    void SetLootBagDummy(platform::GameObject* bag) { m_lootBagDummy = bag; }

    // The container was found used up; the flag tells whether after a load.
    platform::Event<bool> WhenEmpty;

private:
    std::string m_visualName;
    platform::Ref<platform::GameObject> m_lootBagDummy;
};

}  // namespace game
