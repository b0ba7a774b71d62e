#include "camera_hud/PlayerUI.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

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

void PlayerUI::Awake() {
    s_instance = this;
}

void PlayerUI::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
