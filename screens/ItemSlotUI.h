// The inventory slot widget of the item screens and panels: one slot of an
// inventory, shown by its item's icon, quantity, rarity frame and wear bar,
// that can be dragged, take a drop and be tapped.
#pragma once

#include <array>

#include "items/definitions/ItemEnums.h"
#include "items/inventory/InventorySlot.h"
#include "items/inventory/InventorySlotType.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "screens/WeaponDurabilityBar.h"
#include "ui/slots/SlotUI.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class Inventory;

class ItemSlotUI : public SlotUI<InventorySlotType, InventorySlot> {
public:
    // The rarity frame's colour by rarity (None shows no frame): grey,
    // green, blue, purple, orange for R1 to R5.
    static constexpr std::array<platform::Color, 6> RARITY_COLORS = {{
        {1.0f, 1.0f, 1.0f, 0.0f},
        {0.62f, 0.62f, 0.62f, 1.0f},
        {0.30f, 0.69f, 0.31f, 1.0f},
        {0.13f, 0.59f, 0.95f, 1.0f},
        {0.61f, 0.15f, 0.69f, 1.0f},
        {1.0f, 0.60f, 0.0f, 1.0f},
    }};

    // Binds the widget to slot `index` of the inventory (none beyond its
    // slots), enables it, clears its selection and refreshes its look.
    void Initialize(Inventory& inventory, int index);
    // No slot bound, or the bound slot holds nothing.
    bool IsEmpty() const { return m_slot == nullptr || m_slot->IsEmpty(); }
    // The inventory and index bound; null and -1 while unbound. The
    // inventory belongs to its owner; the view that bound the widget rebinds
    // it before the inventory goes.
    Inventory* GetInventory() const { return m_inventory; }
    int Index() const { return m_index; }

    bool IsSelected() const { return m_selected; }
    // Shows or hides the selection frame.
    void SetSelected(bool selected);
    // Icon, quantity (shown above one), rarity frame and wear bar of the
    // bound stack; nothing of them for an empty slot.
    void Refresh();

    void CancelDrag() override { Refresh(); }
    void Clear() override;

    // Fields, all optional paths below the slot: "m_icon", "m_quantityText",
    // "m_rarityFrame", "m_selectedFrame", "m_durabilityBar".
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override { ForEachPart(PartResolver(*this)); }
    void SetIcon(platform::Image* icon) { m_icon.Set(icon); }
    void SetParts(platform::Image* icon, platform::Text* quantity, platform::Image* rarityFrame,
                  platform::Image* selectedFrame, WeaponDurabilityBar* durabilityBar);
    platform::Image* Icon() const { return m_icon.Get(); }
    platform::Text* QuantityText() const { return m_quantityText.Get(); }
    platform::Image* RarityFrame() const { return m_rarityFrame.Get(); }
    WeaponDurabilityBar* DurabilityBar() const { return m_durabilityBar.Get(); }

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_icon, "m_icon");
        f(m_quantityText, "m_quantityText");
        f(m_rarityFrame, "m_rarityFrame");
        f(m_selectedFrame, "m_selectedFrame");
        f(m_durabilityBar, "m_durabilityBar");
    }

    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Text> m_quantityText;
    WidgetPart<platform::Image> m_rarityFrame;
    WidgetPart<platform::Image> m_selectedFrame;
    WidgetPart<WeaponDurabilityBar> m_durabilityBar;
    Inventory* m_inventory = nullptr;
    int m_index = -1;
    bool m_selected = false;
};

}  // namespace game
