// The options window's hidden way into the debug mode: five fingers held on
// the screen for five seconds in all open a masked keyboard, and the
// developer access code typed into it forces the debug mode.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/timing/Timer.h"
#include "platform/object/Component.h"

namespace platform {
class TouchScreenKeyboard;
}

namespace game {

class OptionsWindowDevModeHack : public platform::Component {
public:
    static constexpr int TOUCHES = 5;
    static constexpr float HOLD_SECONDS = 5.0f;

    // The developer access code this build was configured with.
    static std::string_view DeveloperAccessCode();

    // The hold adds up over several holds while the window stays open; the
    // keyboard, once opened, stays held until the window closes.
    void Update() override;
    // The window closed: the keyboard is dropped and the hold starts again.
    void OnDisable() override;

    const Timer& HoldTimer() const { return m_timer; }
    const platform::TouchScreenKeyboard* HeldKeyboard() const {
        return m_touchScreenKeyboard.get();
    }

private:
    Timer m_timer{HOLD_SECONDS};
    std::shared_ptr<platform::TouchScreenKeyboard> m_touchScreenKeyboard;
    // The held keyboard's code has forced the debug mode.
    bool m_forced = false;
};

}  // namespace game
