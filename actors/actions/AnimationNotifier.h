// The hub of an animator's clip events, on the animator's own object: clips
// call its operations by name at marked frames (the hit frame of an attack,
// the end of an animation, a sound, a named effect) and it passes them on to
// its subscribers, together with one-shot callbacks for the next hit frame.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationTypes.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"

namespace platform {
class Animator;
class ScriptableObject;
}  // namespace platform

namespace game {

class AnimationNotifier : public platform::Component, public platform::IAnimationEventReceiver {
public:
    // The clip function names this component answers; they are the contract
    // with the animation content.
    static constexpr std::string_view ATTACK_HIT_EVENT = "AttackHitAnimationEvent";
    static constexpr std::string_view ANIMATION_FINISHED_EVENT = "AnimationFinishedEvent";
    static constexpr std::string_view PLAY_SOUND_EVENT = "PlaySound";
    static constexpr std::string_view ANIMATION_EVENT = "AnimationEvent";

    AnimationNotifier();
    ~AnimationNotifier() override;

    platform::Event<> OnHit;
    platform::Event<> OnAnimationFinished;
    // The clip's sound cue asset; the notifier only forwards it.
    platform::Event<const platform::ScriptableObject*> OnPlaySound;
    // The clip's text, for effects and footsteps.
    platform::Event<const std::string&> OnAnimationEvent;

    // Calls the hit callbacks, then raises OnHit.
    void AttackHitAnimationEvent();
    void AnimationFinishedEvent();
    void PlaySound(const platform::ScriptableObject* audioCue);
    void AnimationEvent(const std::string& type);

    // A one-shot callback for the next hit frame. With a target, the callback
    // is passed over (and logged) once that object is destroyed.
    void RegistreHitCallback(std::function<void()> hitCallback);
    void RegistreHitCallback(platform::Object* target, std::function<void()> hitCallback);
    template <class T>
    void RegistreHitCallback(T* target, void (T::*method)()) {
        platform::Ref<T> ref(target);
        RegistreHitCallback(target, [ref, method] {
            if (T* t = ref.Get())
                (t->*method)();
        });
    }
    void RemoveAllCallbacks();
    void RemoveHitCallbacks();
    // Drops every OnHit handler at once.
    void RemoveAllOnHitListeners();

    // Seconds between the named events of the clip playing on layer 0 (the
    // last event of each name counts; a missing one counts as -1 and is
    // logged): time(event2) - time(event1).
    float MeasureTimeBetweenTwoEventsInCurrentState(std::string_view event1,
                                                    std::string_view event2);

    platform::Animator* GetAnimator() const;

    void Awake() override;
    // Routes the clip events named above to their operations.
    void OnAnimationClipEvent(const platform::AnimationEvent& e) override;

private:
    struct HitCallback {
        std::function<void()> callback;
        platform::Ref<platform::Object> target;
        bool hasTarget = false;
    };

    std::vector<HitCallback> m_hitCallbacks;
    platform::Ref<platform::Animator> m_myAnimator;
};

}  // namespace game
