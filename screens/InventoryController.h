// The single controller of touch and drag between the open inventory views:
// it knows the two inventories stacks move between (and the survivor's
// equipment), turns the slot widgets' taps and drops into the inventory's
// move operations, and tells the screens what was touched.
#pragma once

#include <functional>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/PointerEvents.h"
#include "screens/ItemSlotUI.h"

namespace game {

class Inventory;

class InventoryController : public platform::Component {
public:
    using ItemSlotEvent = platform::Event<ItemSlotUI*>;
    // A screen's own handling of a drop of `dragged` onto `target`; true when
    // it dealt with the drop, so the controller moves nothing.
    using CustomLogic = std::function<bool(ItemSlotUI& dragged, ItemSlotUI& target)>;

    // The registered controller, or null.
    static InventoryController* Instance() { return s_instance.Get(); }
    // The registered controller; else the host's own, added when it has
    // none (a screen built without a game UI).
    static InventoryController* FindOrAdd(platform::GameObject& host);

    // The two inventories stacks move between; clears the custom logic and
    // the equipment. Either may be null.
    void SetInventories(Inventory* mainInventory, Inventory* secondaryInventory);
    // The equipment shown beside them (stacks move into and out of it too).
    void SetEquipment(Inventory* equipment) { m_equipment = equipment; }
    void SetCustomLogic(CustomLogic logic) { m_customLogic = std::move(logic); }
    Inventory* MainInventory() const { return m_mainInventory; }
    Inventory* SecondaryInventory() const { return m_secondaryInventory; }
    Inventory* Equipment() const { return m_equipment; }
    // One of the inventories the controller routes between.
    bool Routes(const Inventory& inventory) const;

    // One stack from slot `fromIndex` of `from` onto slot `toIndex` of `to`,
    // both routed: into an empty slot it moves, onto the same item it
    // merges, onto another item the two exchange. False when nothing moved.
    bool MoveItem(Inventory& from, int fromIndex, Inventory& to, int toIndex);
    // The same move without the routing check, for screens that route
    // themselves. A container that refuses items takes nothing from another
    // inventory. Every move that changes something marks the save changed
    // and redraws the open inventory views.
    static bool MoveSlot(Inventory& from, int fromIndex, Inventory& to, int toIndex);
    // A double tap: a stack of the main inventory goes to the secondary one
    // (or into the equipment when there is none), any other into the main
    // inventory, where it belongs (merged first). False when nothing moved.
    bool SendToOther(ItemSlotUI& slot);
    // The save changed: marks it and redraws every open inventory view.
    static void MarkChanged();

    // The slot last tapped; null when none or it is gone.
    ItemSlotUI* Selected() const { return m_selected.Get(); }
    void Select(ItemSlotUI* slot);

    ItemSlotEvent OnTouchItem;
    ItemSlotEvent OnDoubleTouchItem;
    ItemSlotEvent OnDropItem;

    // The slot widgets' taps and drops reach the controller only while it is
    // enabled.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using BaseSlot = SlotUI<InventorySlotType, InventorySlot>;
    void SlotTouched(BaseSlot* slot);
    void SlotDragged(platform::PointerEventData& eventData, BaseSlot* slot);
    void SlotDropped(platform::PointerEventData& eventData, BaseSlot* slot);
    void Subscribe(bool subscribe);

    // Owned by the survivor and the looted or opened objects; valid while
    // the screen that set them is open.
    Inventory* m_mainInventory = nullptr;
    Inventory* m_secondaryInventory = nullptr;
    Inventory* m_equipment = nullptr;
    CustomLogic m_customLogic;
    platform::Ref<ItemSlotUI> m_selected;
    platform::Ref<ItemSlotUI> m_dragged;
    platform::Ref<ItemSlotUI> m_lastTouched;
    float m_lastTouchTime = -1.0f;
    bool m_subscribed = false;

    static inline platform::Ref<InventoryController> s_instance;
};

}  // namespace game
