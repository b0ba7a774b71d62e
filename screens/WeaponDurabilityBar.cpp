/*
 * Decides whether an item has wear to show and keeps a slider at its durability. Initialize shows
 * or hides the whole object and remembers the stack through a weak pointer, which Update reads
 * each time it runs.
 */
#include "screens/WeaponDurabilityBar.h"

#include "camera_hud/HudWrites.h"
#include "items/definitions/WeaponSO.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(WeaponDurabilityBar);

namespace {

bool ShowsDurability(const InventoryItemSO* item) {
    // An attachable is ruled out by category or by type, so one filed under Weapon still gets no
    // bar.
    if (item == nullptr || item->Category() == ItemCategories::Attachable ||
        dynamic_cast<const AttachableItemSO*>(item) != nullptr)
        return false;
    // Has to precede the category test, which would let a throwable of category Weapon through.
    if (const auto* weapon = dynamic_cast<const WeaponSO*>(item);
        weapon != nullptr && weapon->WeaponType() == WeaponType::Throwable)
        return false;
    const ItemCategories category = item->Category();
    return category == ItemCategories::Weapon || category == ItemCategories::Clothes ||
           category == ItemCategories::Tool;
}

}  // namespace

void WeaponDurabilityBar::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void WeaponDurabilityBar::Initialize(const InventoryItemDataPtr& item) {
    const bool show = item != nullptr && ShowsDurability(item->ItemAndQuantity().InventoryItem());
    // A stack that shows no bar is not kept, so Item() gives null and Update has nothing to
    // follow.
    m_item = show ? item : nullptr;
    Show(show);
    // Set right away, so the bar does not appear with the previous stack's value.
    if (show)
        hud::SetValue(m_slider.Get(), item->DurabilityNormalized());
}

void WeaponDurabilityBar::Show(bool show) {
    hud::SetActive(gameObject(), show);
}

void WeaponDurabilityBar::Update() {
    // Once the stack is gone the lock fails and the slider keeps its last value.
    if (const InventoryItemDataPtr item = m_item.lock())
        hud::SetValue(m_slider.Get(), item->DurabilityNormalized());
}

}  // namespace game
