// The menu drop-downs of the city (MenuDropdownWindow) and of the world map
// (MenuDropdownWindowWorld): each shows the buttons of the HUD sections that
// are currently allowed.
#pragma once

#include <map>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "ui/PlayerUISectionType.h"

namespace platform {
class GameObject;
}

namespace game {

// TODO: the drop-down's opening, closing and its windows, with the HUD's
// sections (PlayerUI, camera_hud/); only the section buttons' visibility is
// here so far.
class MenuDropdownSections : public platform::Component {
public:
    // The button that shows or hides with the section; none: the section is
    // ignored.
    void SetSectionButton(PlayerUISectionType section, platform::GameObject* button);
    // Shows or hides the section's button.
    void ToggleInputs(PlayerUISectionType section, bool toggle);

private:
    std::map<PlayerUISectionType, platform::Ref<platform::GameObject>> m_sectionButtons;
};

class MenuDropdownWindow : public MenuDropdownSections {
public:
    // The city's drop-down, or null.
    static MenuDropdownWindow* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance = this; }
    void OnDestroy() override;

private:
    static inline platform::Ref<MenuDropdownWindow> s_instance;
};

class MenuDropdownWindowWorld : public MenuDropdownSections {
public:
    // The world map's drop-down, or null.
    static MenuDropdownWindowWorld* Instance() { return s_instance.Get(); }
    void Awake() override { s_instance = this; }
    void OnDestroy() override;

private:
    static inline platform::Ref<MenuDropdownWindowWorld> s_instance;
};

}  // namespace game
