// The survivor's detector of contextual actions (doors, containers, benches
// near by): behaviours that take the survivor over switch it off meanwhile.
#pragma once

#include "platform/object/Component.h"

namespace game {

// TODO: the detection of the contextual actions in reach and their buttons,
// with ContextualActionSource's detection (needs/); so far the switch the
// behaviours flip.
class ContextualActionUser : public platform::Component {
public:
    void Initialize() { m_initialized = true; }
    bool IsInitialized() const { return m_initialized; }

    // Ignored before Initialize.
    void Toggle(bool toggle) {
        if (m_initialized)
            m_enabled = toggle;
    }
    bool IsEnabled() const { return m_enabled; }

private:
    bool m_initialized = false;
    bool m_enabled = true;
};

}  // namespace game
