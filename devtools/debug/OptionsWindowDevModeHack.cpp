#include "devtools/debug/OptionsWindowDevModeHack.h"

#include "devtools/VantorDebug.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/TouchScreenKeyboard.h"

#ifndef SURVIVOR_DEV_ACCESS_CODE
#error "SURVIVOR_DEV_ACCESS_CODE is set by devtools/CMakeLists.txt"
#endif

namespace game {

REGISTER_COMPONENT(OptionsWindowDevModeHack);

std::string_view OptionsWindowDevModeHack::DeveloperAccessCode() {
    return SURVIVOR_DEV_ACCESS_CODE;
}

void OptionsWindowDevModeHack::Update() {
    if (platform::Input::touchCount() == TOUCHES && m_timer.Update(platform::Time::deltaTime()) &&
        m_touchScreenKeyboard == nullptr) {
        m_forced = false;
        m_touchScreenKeyboard = platform::TouchScreenKeyboard::Open(
            "", platform::TouchScreenKeyboardType::Default, false, false, true, false);
    }
    // A wrong code keeps the keyboard held: the next try needs the window
    // closed and opened again. The right one forces the debug mode once for
    // its keyboard, not again on every frame the confirmed keyboard is held
    // (each force writes the stored preferences to disk).
    if (m_touchScreenKeyboard != nullptr && !m_forced &&
        m_touchScreenKeyboard->status() == platform::TouchScreenKeyboard::Status::Done &&
        m_touchScreenKeyboard->text() == DeveloperAccessCode()) {
        m_forced = true;
        VantorDebug::ForceDebugMode();
    }
}

void OptionsWindowDevModeHack::OnDisable() {
    m_touchScreenKeyboard.reset();
    m_forced = false;
    m_timer.Rewind(false);
}

}  // namespace game
