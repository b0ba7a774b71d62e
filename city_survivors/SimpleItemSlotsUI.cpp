/*
 * Fills a row of slots with the listed items that the main inventory pool holds, and turns a tap
 * on one into a request to the owning commander screen. A tap runs from the button's click event
 * through ItemClicked and OnItemSelected to the list's OnCraftingItemClicked, which moves the glow
 * and then calls the owner. Widget parts and slots are resolved again on entry to the methods that
 * fill them, so a list can be filled before Awake. The list needs Initialize with an owner before
 * taps have an effect.
 */
#include "city_survivors/SimpleItemSlotsUI.h"

#include <string>

#include "city/CityItemSO.h"
#include "city_survivors/CommanderModeUI.h"
#include "items/definitions/GameItemSO.h"
#include "items/inventory/InventoryPool.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(SimpleItemSlotUI);
REGISTER_COMPONENT(SimpleItemSlotsUI);

namespace {

void SimpleItemSlotShow(platform::GameObject* object, bool shown) {
    if (object != nullptr)
        object->SetActive(shown);
}

// Switches the whole game object that carries the part, not just the part.
void SimpleItemSlotShow(platform::Component* part, bool shown) {
    if (part != nullptr)
        part->gameObject()->SetActive(shown);
}

}  // namespace

// The parts are resolved first, so the slot can be filled even if PrepareButton has not run yet.
void SimpleItemSlotUI::SetItem(const game::InventoryItemSO* item, int quantity) {
    ForEachPart(PartResolver(*this));
    if (item == nullptr || quantity <= 0) {
        Clear();
        return;
    }
    SimpleItemSlotShow(m_disabledGameObject.Get(), false);
    SimpleItemSlotShow(m_emptyGameObject.Get(), false);
    SimpleItemSlotShow(m_withItemGameObject.Get(), true);
    m_item = item;
    m_quantity = quantity;
    if (platform::Image* icon = m_itemIcon.Get())
        icon->SetSprite(item->Icon());
    if (platform::Text* text = m_quantityText.Get())
        text->SetText(std::to_string(quantity));
    SimpleItemSlotShow(m_frameImage.Get(), true);
    SimpleItemSlotShow(m_glowImage.Get(), true);
    // Undoes the lock set by Clear, so a slot that was empty takes taps again.
    SetInteractable(true);
}

// Changes the number only. At 0 or less the old number stays: a slot showing 3 still shows 3 after
// a call with 0, and emptying it is left to Clear.
void SimpleItemSlotUI::RefreshQuantity(int quantity) {
    ForEachPart(PartResolver(*this));
    if (quantity <= 0)
        return;
    m_quantity = quantity;
    if (platform::Text* text = m_quantityText.Get())
        text->SetText(std::to_string(quantity));
}

void SimpleItemSlotUI::Clear() {
    ForEachPart(PartResolver(*this));
    m_item = nullptr;
    m_quantity = 0;
    if (platform::Text* text = m_quantityText.Get())
        text->SetText("");
    // Without this an emptied slot would keep its selection glow.
    DeactivateSelection();
    SimpleItemSlotShow(m_withItemGameObject.Get(), false);
    SimpleItemSlotShow(m_emptyGameObject.Get(), true);
    SetInteractable(false);
}

void SimpleItemSlotUI::ActivateSelection() {
    ForEachPart(PartResolver(*this));
    SimpleItemSlotShow(m_selectionGlow.Get(), true);
}

void SimpleItemSlotUI::DeactivateSelection() {
    ForEachPart(PartResolver(*this));
    SimpleItemSlotShow(m_selectionGlow.Get(), false);
}

// The glow object's active flag is itself the selection state; without a glow the answer is false.
bool SimpleItemSlotUI::IsSelectionActive() const {
    const platform::GameObject* glow = m_selectionGlow.Get();
    return glow != nullptr && glow->activeSelf();
}

void SimpleItemSlotUI::ItemClicked(platform::GameObject* /*source*/) {
    OnItemSelected.Invoke(this);
}

// ForEachPart supplies the same names for reading paths here and for resolving them later, so a
// part added there is covered by both.
void SimpleItemSlotUI::Deserialize(platform::JsonReader& reader) {
    VantorButton::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void SimpleItemSlotUI::PrepareButton() {
    VantorButton::PrepareButton();
    ForEachPart(PartResolver(*this));
    OnClickEvent.Subscribe(this, &SimpleItemSlotUI::ItemClicked);
}

bool SimpleItemSlotsUI::Initialize(CommanderModeUI* owner,
                                   const std::vector<const GameItemSO*>* items,
                                   bool autoSelectFirstItem) {
    m_owner = owner;
    // Without an owner the items are still shown, but ItemSelected refuses the taps.
    m_initialized = owner != nullptr;
    m_autoSelectFirstItem = autoSelectFirstItem;
    // SetItems returns before resolving when the list is null, so the slots are resolved and bound
    // here as well.
    ResolveSlots();
    SetItems(items);
    return m_initialized;
}

void SimpleItemSlotsUI::SetItems(const std::vector<const GameItemSO*>* items) {
    if (items == nullptr) {
        platform::Debug::LogWarning("ItemsSO is null.");
        return;
    }
    ResolveSlots();
    const std::vector<SimpleItemSlotUI*> slots = Slots();
    // Counts the raw list, repeats and unowned items included: five entries for four slots are
    // refused even if two name the same item.
    if (items->size() > slots.size()) {
        platform::Debug::LogError("[ERROR] More items than templates in the " + TypeName() + ".");
        return;
    }
    const InventoryPool* pool = InventoryPool::GetMainInventoryPool();
    // The slots follow the list's order, so the tab's sort order is what the
    // player sees; an item listed again (one entry per stack) keeps its slot.
    std::vector<bool> shownNow(slots.size(), false);
    // Slots below next were filled in this pass. With A, B, A, C listed and B not owned, A goes to
    // slot 0, C to slot 1, and the rest are cleared.
    size_t next = 0;
    for (const GameItemSO* listed : *items) {
        const auto* item = dynamic_cast<const game::InventoryItemSO*>(listed);
        // An entry that is no inventory item, or a missing pool, counts as 0 and is skipped; with
        // no pool every slot ends up cleared.
        const int quantity = item != nullptr && pool != nullptr ? pool->GetQuantityOfItem(item) : 0;
        if (quantity <= 0)
            continue;
        bool already = false;
        // Looks only at slots below next, because later ones may still show items from the
        // previous fill.
        for (size_t i = 0; i < next && !already; ++i)
            already = slots[i]->InventoryItemSO() == item;
        if (already || next >= slots.size())
            continue;
        slots[next]->SetItem(item, quantity);
        shownNow[next++] = true;
    }
    // Every other slot is cleared, wherever it stands: one still showing an
    // item that was placed would offer the player what it no longer owns.
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!shownNow[i])
            slots[i]->Clear();
    }
}

void SimpleItemSlotsUI::RefreshSelectedItem(const ItemAndQuantity& itemAndQuantity) {
    const game::InventoryItemSO* item = itemAndQuantity.InventoryItem();
    ResolveSlots();
    const std::vector<SimpleItemSlotUI*> slots = Slots();
    SimpleItemSlotUI* found = nullptr;
    for (SimpleItemSlotUI* slot : slots) {
        const game::InventoryItemSO* shown = slot->InventoryItemSO();
        // Matches by id, so a different object for the same item still finds its slot.
        if (shown != nullptr && item != nullptr && shown->Id() == item->Id()) {
            found = slot;
            break;
        }
    }
    // Runs only when no slot shows the item, and takes the first empty one.
    for (size_t i = 0; found == nullptr && i < slots.size(); ++i) {
        if (slots[i]->InventoryItemSO() == nullptr)
            found = slots[i];
    }
    if (found == nullptr) {
        if (CommanderModeUI* owner = m_owner.Get())
            owner->RefreshMiscBar();
        return;
    }
    // The quantity comes from the argument, not from the pool, so the caller must pass the new
    // total.
    if (itemAndQuantity.Quantity() > 0)
        found->SetItem(item, itemAndQuantity.Quantity());
    else
        found->Clear();
}

void SimpleItemSlotsUI::SetVisualSelectedItem(SimpleItemSlotUI* slot) {
    SimpleItemSlotUI* previous = m_selectedSlot.Get();
    // Tapping the selected slot again leaves its glow on. A null slot just ends the selection.
    if (previous != nullptr && previous != slot)
        previous->DeactivateSelection();
    m_selectedSlot = slot;
    if (slot != nullptr)
        slot->ActivateSelection();
}

void SimpleItemSlotsUI::ItemSelected(SimpleItemSlotUI* slot) {
    if (!m_initialized) {
        platform::Debug::LogError("[ERROR] SimpleItemSlotsUI should be initialized.");
        return;
    }
    // An empty slot or an item of another kind gives null here, so the owner is asked only about
    // city items.
    const auto* cityItem =
        slot != nullptr ? dynamic_cast<const CityItemSO*>(slot->InventoryItemSO()) : nullptr;
    if (cityItem == nullptr)
        return;
    if (CommanderModeUI* owner = m_owner.Get())
        owner->ItemClicked(cityItem);
}

void SimpleItemSlotsUI::OnCraftingItemClicked(SimpleItemSlotUI* slot) {
    SetVisualSelectedItem(slot);
    ItemSelected(slot);
}

// Missing slots are dropped, so an index into the result can differ from the one in
// m_simpleItemSlots.
std::vector<SimpleItemSlotUI*> SimpleItemSlotsUI::Slots() const {
    std::vector<SimpleItemSlotUI*> slots;
    slots.reserve(m_simpleItemSlots.size());
    for (const WidgetPart<SimpleItemSlotUI>& part : m_simpleItemSlots) {
        if (SimpleItemSlotUI* slot = part.Get())
            slots.push_back(slot);
    }
    return slots;
}

void SimpleItemSlotsUI::SetSlots(const std::vector<SimpleItemSlotUI*>& slots) {
    UnbindSlots();
    m_simpleItemSlots.clear();
    for (SimpleItemSlotUI* slot : slots)
        m_simpleItemSlots.emplace_back().Set(slot);
    BindSlots();
}

void SimpleItemSlotsUI::Awake() {
    ResolveSlots();
}

void SimpleItemSlotsUI::ResolveSlots() {
    // The list may be filled while it is hidden, before it ever woke.
    for (WidgetPart<SimpleItemSlotUI>& part : m_simpleItemSlots)
        part.Resolve(*this, "m_simpleItemSlots");
    // Resolving can bring in slots that had no subscription yet, so binding follows it each time.
    BindSlots();
}

void SimpleItemSlotsUI::OnDestroy() {
    UnbindSlots();
}

void SimpleItemSlotsUI::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> paths;
    if (reader.Optional("m_simpleItemSlots", paths)) {
        m_simpleItemSlots.clear();
        for (std::string& path : paths) {
            // The reference is valid only until the next emplace_back, so it is used within this
            // round alone.
            WidgetPart<SimpleItemSlotUI>& part = m_simpleItemSlots.emplace_back();
            part.path = std::move(path);
            part.named = true;
        }
    }
}

void SimpleItemSlotsUI::BindSlots() {
    // Makes repeated calls harmless: Initialize alone gets here twice, through ResolveSlots and
    // SetItems, and old subscriptions must go before new ones are added.
    UnbindSlots();
    for (SimpleItemSlotUI* slot : Slots()) {
        slot->OnItemSelected.Subscribe(this, &SimpleItemSlotsUI::OnCraftingItemClicked);
        m_boundSlots.emplace_back(slot);
    }
}

// Works from m_boundSlots, the slots actually subscribed, since m_simpleItemSlots may have changed
// since then. Slots that are gone are skipped.
void SimpleItemSlotsUI::UnbindSlots() {
    for (const platform::Ref<SimpleItemSlotUI>& ref : m_boundSlots) {
        if (SimpleItemSlotUI* slot = ref.Get())
            slot->OnItemSelected.Unsubscribe(this, &SimpleItemSlotsUI::OnCraftingItemClicked);
    }
    m_boundSlots.clear();
}

}  // namespace game
