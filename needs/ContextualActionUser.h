// The survivor's detector of contextual actions (doors, containers, benches
// near by): behaviours that take the survivor over switch it off meanwhile.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ContextualActionSource;

// TODO: the detection of the contextual actions in reach, which sets the
// active source and the per-frame selection flags, with
// ContextualActionSource's detection (needs/); so far the switch the
// behaviours flip and the state the HUD reads.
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

    // The selected point in reach, or null; the detection sets it and the
    // per-frame flags below (raised only in the frame the selection changed).
    ContextualActionSource* ActiveContextualActionSource() const;
    void SetActiveContextualActionSource(ContextualActionSource* source);
    bool Listening() const { return m_listening; }
    void SetListening(bool listening) { m_listening = listening; }
    bool ContextualActionSelected() const { return m_contextualActionSelected; }
    void SetContextualActionSelected(bool value) { m_contextualActionSelected = value; }
    bool ContextualActionUnselected() const { return m_contextualActionUnselected; }
    void SetContextualActionUnselected(bool value) { m_contextualActionUnselected = value; }

private:
    platform::Ref<ContextualActionSource> m_activeContextualActionSource;
    bool m_listening = true;
    bool m_contextualActionSelected = false;
    bool m_contextualActionUnselected = false;
    bool m_initialized = false;
    bool m_enabled = true;
};

}  // namespace game
