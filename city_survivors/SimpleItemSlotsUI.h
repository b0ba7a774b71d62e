// The commander bar's list of placeable items: one slot per item the player
// owns, with its quantity. Tapping a slot selects it and asks the commander
// screen to place a new item of that kind.
#pragma once

#include <vector>

#include "items/definitions/InventoryItemSO.h"
#include "platform/core/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class CommanderModeUI;
class GameItemSO;

// One slot of the list: the item's icon and quantity, or the empty look.
class SimpleItemSlotUI : public VantorButton {
public:
    // Raised with this slot when it is tapped.
    platform::Event<SimpleItemSlotUI*> OnItemSelected;

    // A quantity of 0 or less, or no item, clears the slot.
    void SetItem(const game::InventoryItemSO* item, int quantity);
    // Only a positive quantity is shown.
    void RefreshQuantity(int quantity);
    // Forgets the item and shows the empty look; the slot takes no taps.
    void Clear();
    void ActivateSelection();
    void DeactivateSelection();
    // The click handler: raises OnItemSelected.
    void ItemClicked(platform::GameObject* source);

    // Null for an empty slot.
    const game::InventoryItemSO* InventoryItemSO() const { return m_item; }
    // The shown quantity; 0 for an empty slot.
    int Quantity() const { return m_quantity; }
    bool IsSelectionActive() const;

    platform::GameObject* WithItemObject() const { return m_withItemGameObject.Get(); }
    platform::GameObject* EmptyObject() const { return m_emptyGameObject.Get(); }
    platform::Text* QuantityText() const { return m_quantityText.Get(); }
    platform::Image* ItemIcon() const { return m_itemIcon.Get(); }

    // The button's fields and "m_withItemGameObject", "m_emptyGameObject",
    // "m_disabledGameObject", "m_itemIcon", "m_selectionGlow",
    // "m_quantityText", "m_frameImage", "m_glowImage" (paths below the slot),
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void PrepareButton() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_withItemGameObject, "m_withItemGameObject");
        f(m_emptyGameObject, "m_emptyGameObject");
        f(m_disabledGameObject, "m_disabledGameObject");
        f(m_itemIcon, "m_itemIcon");
        f(m_selectionGlow, "m_selectionGlow");
        f(m_quantityText, "m_quantityText");
        f(m_frameImage, "m_frameImage");
        f(m_glowImage, "m_glowImage");
    }

    WidgetPart<platform::GameObject> m_withItemGameObject;
    WidgetPart<platform::GameObject> m_emptyGameObject;
    WidgetPart<platform::GameObject> m_disabledGameObject;
    WidgetPart<platform::Image> m_itemIcon;
    WidgetPart<platform::GameObject> m_selectionGlow;
    WidgetPart<platform::Text> m_quantityText;
    WidgetPart<platform::Image> m_frameImage;
    WidgetPart<platform::Image> m_glowImage;
    const game::InventoryItemSO* m_item = nullptr;
    int m_quantity = 0;
};

class SimpleItemSlotsUI : public platform::Component {
public:
    // Keeps the owner (initialised exactly when one is given) and the
    // auto-select flag, then shows the items.
    bool Initialize(CommanderModeUI* owner, const std::vector<const GameItemSO*>* items,
                    bool autoSelectFirstItem);
    // Shows the listed items the main inventory pool holds, each once, in
    // list order; no list is warned of, more items than slots is an error,
    // and both change nothing.
    void SetItems(const std::vector<const GameItemSO*>* items);
    // After a construction step: the slot of that item (or the first empty
    // one) shows the new quantity, or is cleared at 0 or less; with neither
    // slot the owner's misc tab is rebuilt.
    void RefreshSelectedItem(const ItemAndQuantity& itemAndQuantity);
    // The previous selection's glow goes off, the slot's on.
    void SetVisualSelectedItem(SimpleItemSlotUI* slot);
    // Asks the owner to place the slot's item when it is a city item;
    // refused before initialisation.
    void ItemSelected(SimpleItemSlotUI* slot);
    // Every slot's tap comes here: select, then ItemSelected.
    void OnCraftingItemClicked(SimpleItemSlotUI* slot);

    bool Initialized() const { return m_initialized; }
    bool AutoSelectFirstItem() const { return m_autoSelectFirstItem; }
    SimpleItemSlotUI* SelectedSlot() const { return m_selectedSlot.Get(); }
    // The slots of the template, in order; parts that are gone are left out.
    std::vector<SimpleItemSlotUI*> Slots() const;
    // Slots set in code win over the template's; they are bound at once.
    void SetSlots(const std::vector<SimpleItemSlotUI*>& slots);

    void Awake() override;
    void OnDestroy() override;
    // "m_simpleItemSlots" (paths below the list), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void ResolveSlots();
    void BindSlots();
    void UnbindSlots();

    std::vector<WidgetPart<SimpleItemSlotUI>> m_simpleItemSlots;
    std::vector<platform::Ref<SimpleItemSlotUI>> m_boundSlots;
    platform::Ref<CommanderModeUI> m_owner;
    platform::Ref<SimpleItemSlotUI> m_selectedSlot;
    bool m_autoSelectFirstItem = false;
    bool m_initialized = false;
};

}  // namespace game
