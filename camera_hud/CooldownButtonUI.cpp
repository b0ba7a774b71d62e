#include "camera_hud/CooldownButtonUI.h"

#include <string>

#include "camera_hud/HudWrites.h"
#include "items/definitions/InventoryItemSO.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"

namespace game {

REGISTER_COMPONENT(CooldownButtonUI);

void CooldownButtonUI::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_coolDownByFamily", m_coolDownByFamily);
}

void CooldownButtonUI::Initialize(Survivor* survivor, const InventoryItemSO* item) {
    m_inventoryUser = survivor != nullptr ? survivor->UserInventory() : nullptr;
    m_inventoryItem = item;
    if (item == nullptr)
        return;
    m_coolDownByFamily = true;
    RefreshConsumable();
}

void CooldownButtonUI::RefreshConsumable() {
    const SurvivorInventoryUser* user = m_inventoryUser.Get();
    if (m_inventoryItem == nullptr || user == nullptr)
        return;
    const float cooldown = user->GetCooldownByFamily(m_inventoryItem->FamilyCooldown());
    m_activeCooldown = static_cast<int>(cooldown);
    m_totalCooldown = m_inventoryItem->Cooldown();
    m_timer.SetTime(static_cast<float>(m_activeCooldown));
    m_timerActive = true;
}

void CooldownButtonUI::ToggleCooldown(bool /*toggle*/) {
    m_timer.Reset();
    m_timerActive = false;
}

void CooldownButtonUI::Update() {
    if (!m_timerActive) {
        if (m_coolDownByFamily)
            RefreshConsumable();
        return;
    }
    if (m_timer.Update(platform::Time::deltaTime())) {
        m_timer.Reset();
        m_timerActive = false;
        return;
    }
    if (!m_coolDownByFamily)
        return;
    const float elapsed = m_timer.Elapsed();
    hud::SetText(m_cooldownText.Get(),
                 std::to_string(m_activeCooldown - static_cast<int>(elapsed)));
    if (m_totalCooldown > 0.0f)
        hud::SetFillAmount(m_cooldownTimerImage.Get(),
                           (static_cast<float>(m_activeCooldown) - elapsed) / m_totalCooldown);
}

}  // namespace game
