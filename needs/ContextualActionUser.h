// The survivor's detector of contextual actions (doors, containers, benches
// near by): behaviours that take the survivor over switch it off meanwhile.
#pragma once

#include <string>
#include <utility>

#include "platform/math/Vector3.h"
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
    // The user acts for that player (containers reserved for one player ask).
    void Initialize(std::string playerId) {
        m_playerId = std::move(playerId);
        m_initialized = true;
    }
    const std::string& PlayerId() const { return m_playerId; }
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
    // Set while automatic play drives the survivor.
    bool IsInAutoMode() const { return m_isInAutoMode; }
    void SetIsInAutoMode(bool value) { m_isInAutoMode = value; }
    // The point whose interaction source is preferred, while one is set.
    const platform::Vector3& PreferredPoint() const { return m_preferredPoint; }
    void SetPreferredPoint(const platform::Vector3& point) { m_preferredPoint = point; }
    bool HasPreferredPoint() const { return m_hasPreferredPoint; }
    void SetHasPreferredPoint(bool value) { m_hasPreferredPoint = value; }

private:
    platform::Ref<ContextualActionSource> m_activeContextualActionSource;
    bool m_listening = true;
    bool m_contextualActionSelected = false;
    bool m_contextualActionUnselected = false;
    bool m_initialized = false;
    bool m_enabled = true;
    bool m_isInAutoMode = false;
    bool m_hasPreferredPoint = false;
    platform::Vector3 m_preferredPoint;
    std::string m_playerId;
};

}  // namespace game
