/*
 * Shows which pieces of worn armour are close to breaking. Refresh first works out the state of
 * all four parts and only then writes the images, because one damaged part decides whether the
 * whole figure is visible. The images come from SetParts or from paths that Deserialize reads and
 * Awake resolves.
 */
#include "camera_hud/ArmorStatusUI.h"

#include <array>

#include "camera_hud/HudWrites.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryItemData.h"
#include "items/inventory/InventorySlot.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(ArmorStatusUI);

void ArmorStatusUI::SetParts(platform::Image* head, platform::Image* chest, platform::Image* legs,
                             platform::Image* feet) {
    m_head.Set(head);
    m_chest.Set(chest);
    m_legs.Set(legs);
    m_feet.Set(feet);
}

void ArmorStatusUI::Awake() {
    ForEachPart(PartResolver(*this));
}

void ArmorStatusUI::Refresh() {
    // Without a player the images and m_anyDamaged keep their last state.
    SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer();
    if (player == nullptr)
        return;
    const Inventory* equipment = player->Equipment();
    // An empty slot counts as undamaged, so with nothing worn the figure is hidden.
    auto damaged = [&](InventorySlotType type) {
        InventorySlot* slot = nullptr;
        if (equipment == nullptr || !equipment->GetSlot(type, slot) || slot == nullptr ||
            slot->IsEmpty() || slot->InventoryItemData() == nullptr)
            return false;
        // The limit itself counts as damaged: 0.25 with the default threshold.
        return slot->InventoryItemData()->DurabilityNormalized() <= m_criticalThresh;
    };
    const std::array<std::pair<platform::Image*, bool>, 4> parts{{
        {m_head.Get(), damaged(InventorySlotType::Head)},
        {m_chest.Get(), damaged(InventorySlotType::Chest)},
        {m_legs.Get(), damaged(InventorySlotType::Legs)},
        {m_feet.Get(), damaged(InventorySlotType::Feet)},
    }};
    m_anyDamaged = false;
    // Parts without an image count here too, so AnyDamaged does not depend on which images are
    // set.
    for (const auto& [image, isDamaged] : parts)
        m_anyDamaged = m_anyDamaged || isDamaged;
    for (const auto& [image, isDamaged] : parts) {
        if (image == nullptr)
            continue;
        hud::SetEnabled(image, isDamaged || m_anyDamaged);
        // With only the head worn down, the head is red and the other three are shadows.
        hud::SetColor(image, isDamaged ? m_damagedColor : m_shadowColor);
    }
}

void ArmorStatusUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_criticalThresh", m_criticalThresh);
    reader.Optional("m_damagedColor", m_damagedColor);
    reader.Optional("m_shadowColor", m_shadowColor);
}

}  // namespace game
