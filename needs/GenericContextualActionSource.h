// An interaction point that is its own target: a survivor who uses it plays
// the point's animation for its duration, and the end of the animation tells
// the point whether it went through. Revives and simple world actions are
// made of it.
#pragma once

#include <string>
#include <vector>

#include "needs/ContextualActionSource.h"
#include "needs/IContextualActionTarget.h"
#include "platform/core/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"

namespace game {

class GenericAnimationSequence;
class Survivor;

class GenericContextualActionSource : public ContextualActionSource,
                                      public IContextualActionTarget {
public:
    GenericContextualActionSource();

    // Raised by OnAnimationFinished with whether the animation went through.
    platform::Event<bool> Callback;

    const std::string& AnimName() const { return m_animName; }
    void SetAnimName(std::string animName) { m_animName = std::move(animName); }
    // Seconds the user's animation lasts.
    float Duration() const { return m_duration; }
    void SetDuration(float duration) { m_duration = duration; }
    const std::string& TaskIcon() const { return m_taskIcon; }
    void SetTaskIcon(std::string icon) { m_taskIcon = std::move(icon); }
    // True by default: the point skips the line-of-sight test.
    bool IgnoreRaycastTest() const override { return m_ignoreRaycastTest; }
    void SetIgnoreRaycastTest(bool ignore) { m_ignoreRaycastTest = ignore; }

    // Scene objects of actors that may not use this point.
    const std::vector<platform::Ref<platform::GameObject>>& ForbiddenUsers() const {
        return m_forbiddenUsers;
    }
    void AddForbiddenUser(platform::GameObject* user);
    bool IsForbiddenUser(const platform::GameObject* user) const;

    // The animation a user plays on this point; empty when none runs.
    GenericAnimationSequence* RunningSequence() const;

    // The target side: interactable per CanBeInteracted, no errors, binds
    // the source's own type; start, finish and ready do nothing.
    // Enabled and active, a user, and the user's object is not forbidden.
    bool CanBeInteracted(const ContextualActionUser* user) const override;
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    bool BindWithContextualActionSource(ContextualActionTypes type) const override;
    void InteractionWithSourceStarted(ContextualActionUser* user) override;
    void InteractionWithSourceFinished(ContextualActionUser* user, bool success) override;
    void ReadyToStartInteraction(ContextualActionSource* source,
                                 ContextualActionUser* user) override;
    using ContextualActionSource::ReadyToStartInteraction;

    // Nothing without a survivor or an animation name; otherwise the survivor
    // plays the animation for the duration and its end calls
    // OnAnimationFinished.
    virtual void StartAction(Survivor* survivor);
    // Forgets the running animation and raises Callback.
    virtual void OnAnimationFinished(bool success);

    // The forbidden list is cleared.
    void OnDestroy() override;
    // The base fields, and "m_animName", "m_duration", "m_taskIcon",
    // "m_ignoreRaycastTest", "m_showProgressBar", all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    std::string m_animName;
    float m_duration = 1.0f;
    std::string m_taskIcon;
    bool m_ignoreRaycastTest = true;
    bool m_showProgressBar = true;
    std::vector<platform::Ref<platform::GameObject>> m_forbiddenUsers;
    platform::Ref<GenericAnimationSequence> m_runningSequence;
};

}  // namespace game
