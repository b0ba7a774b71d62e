#include "camera_hud/MenuDropdownWindow.h"

#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MenuDropdownWindow);
REGISTER_COMPONENT(MenuDropdownWindowWorld);

void MenuDropdownSections::SetSectionButton(PlayerUISectionType section,
                                            platform::GameObject* button) {
    m_sectionButtons[section] = button;
}

void MenuDropdownSections::ToggleInputs(PlayerUISectionType section, bool toggle) {
    const auto it = m_sectionButtons.find(section);
    if (it == m_sectionButtons.end())
        return;
    if (platform::GameObject* button = it->second.Get())
        button->SetActive(toggle);
}

void MenuDropdownWindow::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void MenuDropdownWindowWorld::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

}  // namespace game
