#include "camera_hud/PlayerUI.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"

namespace game {

REGISTER_COMPONENT(PlayerUI);

PlayerUI* PlayerUI::Instance() {
    return s_instance.Get();
}

platform::GameObject* PlayerUI::RangedButton() const {
    return m_rangedButton.Get();
}

void PlayerUI::SetRangedButton(platform::GameObject* button) {
    m_rangedButton = button;
}

bool PlayerUI::IsRangedButtonActive() const {
    const platform::GameObject* button = m_rangedButton.Get();
    return button != nullptr && button->activeInHierarchy();
}

Survivor* PlayerUI::GetSurvivor() const {
    return m_survivor.Get();
}

void PlayerUI::SetSurvivor(Survivor* survivor) {
    m_survivor = survivor;
}

platform::GameObject* PlayerUI::BatteryAndClock() const {
    return m_batteryAndClock.Get();
}

void PlayerUI::SetBatteryAndClock(platform::GameObject* block) {
    m_batteryAndClock = block;
}

void PlayerUI::CheckBatteryAndClock() {
    platform::GameObject* block = m_batteryAndClock.Get();
    if (block == nullptr)
        return;
    block->SetActive(false);
    const Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    if (player != nullptr && player->OptionsData().EnableBatteryAndTime())
        block->SetActive(true);
}

void PlayerUI::Awake() {
    s_instance = this;
}

void PlayerUI::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
