// An interaction point that is its own target: a survivor who uses it plays
// the point's animation for its duration, and the end of the animation tells
// the point whether it went through. Revives and simple world actions are
// made of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "needs/ContextualActionSource.h"
#include "platform/core/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace game {

class GenericAnimationSequence;
class Survivor;

// TODO: the index given by the contextual-action manager, the highlight and
// the floating icon wait on the manager and the floating UI (needs/, ui/);
// EnableAndRegister only switches the point on and marks it registered.
class GenericContextualActionSource : public ContextualActionSource {
public:
    // Raised by OnAnimationFinished with whether the animation went through.
    platform::Event<bool> Callback;

    const std::string& AnimName() const { return m_animName; }
    void SetAnimName(std::string animName) { m_animName = std::move(animName); }
    // Seconds the user's animation lasts.
    float Duration() const { return m_duration; }
    void SetDuration(float duration) { m_duration = duration; }
    bool IgnoreRaycastTest() const { return m_ignoreRaycastTest; }

    // Scene objects of actors that may not use this point.
    void AddForbiddenUser(platform::GameObject* user);
    bool IsForbiddenUser(const platform::GameObject* user) const;

    // The point is switched on and counts as registered.
    void EnableAndRegister();
    bool IsRegistered() const { return m_registered; }

    // The animation a user plays on this point; empty when none runs.
    GenericAnimationSequence* RunningSequence() const;

    // Enabled and active, a user, and the user is not forbidden.
    virtual bool CanBeInteracted(const platform::GameObject* user) const;
    // Nothing without a survivor or an animation name; otherwise the survivor
    // plays the animation for the duration and its end calls
    // OnAnimationFinished.
    virtual void StartAction(Survivor* survivor);
    // Forgets the running animation and raises Callback.
    virtual void OnAnimationFinished(bool success);

    // Switching the point off unregisters it.
    void OnDisable() override;
    // Fields "m_animName", "m_duration", "m_taskIcon", "m_ignoreRaycastTest",
    // "m_showProgressBar", all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    std::string m_animName;
    float m_duration = 1.0f;
    std::string m_taskIcon;
    bool m_ignoreRaycastTest = true;
    bool m_showProgressBar = true;
    std::vector<platform::Ref<platform::GameObject>> m_forbiddenUsers;
    platform::Ref<GenericAnimationSequence> m_runningSequence;
    bool m_registered = false;
};

}  // namespace game
