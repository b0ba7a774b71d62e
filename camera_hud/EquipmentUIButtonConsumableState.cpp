/*
 * Refresh writes the icon and count once and remembers the cooldown family, duration and inventory
 * user; UpdateCooldown then polls that user each frame. Until Refresh has supplied a family and a
 * user, no cooldown counts as running. The widgets themselves hold the current look, and the
 * switch between count and timer is made only when they disagree with the polled state.
 */
#include "camera_hud/EquipmentUIButtonConsumableState.h"

#include <cmath>
#include <string>

#include "camera_hud/HudWrites.h"
#include "core/timing/DateTimeUtils.h"
#include "items/definitions/InventoryItemSO.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"

namespace game {

REGISTER_COMPONENT(EquipmentUIButtonConsumableState);

void EquipmentUIButtonConsumableState::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
}

void EquipmentUIButtonConsumableState::SetParts(platform::Image* icon, platform::Text* quantity,
                                                platform::Image* cooldown, platform::Text* timer) {
    m_icon.Set(icon);
    m_quantity.Set(quantity);
    m_cooldown.Set(cooldown);
    m_timer.Set(timer);
    // Same starting look as in Awake, for parts handed over directly.
    hud::SetActive(quantity, true);
    hud::SetActive(timer, false);
}

void EquipmentUIButtonConsumableState::Awake() {
    ForEachPart(PartResolver(*this));
    hud::SetActive(m_quantity.Get(), true);
    hud::SetActive(m_timer.Get(), false);
}

void EquipmentUIButtonConsumableState::Refresh(const InventoryItemSO* item, int quantity,
                                               Survivor* survivor) {
    // A null item keeps the former icon, count and cooldown family.
    if (item == nullptr)
        return;
    hud::SetSprite(m_icon.Get(), item->Icon());
    hud::SetText(m_quantity.Get(), std::string("x").append(std::to_string(quantity)));
    m_familyType = item->FamilyCooldown();
    m_cooldownDuration = item->Cooldown();
    // The cooldown look isn't touched here; the next UpdateCooldown adjusts it to the new family.
    m_user = survivor != nullptr ? survivor->UserInventory() : nullptr;
}

void EquipmentUIButtonConsumableState::UpdateCooldown() {
    bool running = false;
    const SurvivorInventoryUser* user = m_user.Get();
    if (m_familyType != ItemFamilyType::None && user != nullptr) {
        const float cooldown = user->GetCooldownByFamily(m_familyType);
        if (cooldown > 0.0f) {
            // Guards the division. With 3 seconds left of 10 the fill is 0.3; with a duration of 0
            // the divisor is 1, and 3 / 1 is clamped to 1.
            const float duration = m_cooldownDuration > 0.0f ? m_cooldownDuration : 1.0f;
            const float fill = platform::Mathf::Clamp01(cooldown / duration);
            hud::SetFillAmount(m_cooldown.Get(), fill);
            // Rounded down, so 3.7 seconds are formatted as 3 and the last fraction of a second as
            // 0.
            hud::SetText(m_timer.Get(),
                         DateTimeUtils::FormatTime(static_cast<int>(std::floor(cooldown))));
            running = fill > 0.0f;
        }
    }
    platform::Text* quantity = m_quantity.Get();
    // True when the count's visibility is out of step: still shown while the cooldown runs, or
    // still hidden after it ended.
    if (quantity != nullptr && running != !quantity->gameObject()->activeSelf()) {
        hud::SetActive(quantity, !running);
        hud::SetActive(m_timer.Get(), running);
    }
    platform::Image* image = m_cooldown.Get();
    // The image's enabled flag serves as the remembered state, so the tints are written only when
    // a cooldown starts or ends. Without a cooldown image nothing fades.
    if (image != nullptr && running != image->enabled()) {
        hud::SetEnabled(image, running);
        const platform::Color tint = running ? FADE : platform::Color::white();
        hud::SetColor(quantity, tint);
        hud::SetColor(m_icon.Get(), tint);
    }
}

}  // namespace game
