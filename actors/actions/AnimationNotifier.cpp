/*
 * Turns the events of animation clips into calls for game code. The event's function name picks
 * the method; a hit first runs the registered callbacks, normally good for one hit, and then
 * raises OnHit, while the other kinds just raise their own event. The animator found in Awake
 * plays no part in this: it is handed out on request and used to measure the time between two
 * events of the current clip.
 */
#include "actors/actions/AnimationNotifier.h"

#include <exception>
#include <utility>

#include "platform/animation/Animator.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(AnimationNotifier);

namespace {
constexpr size_t kHitCallbacksCapacity = 3;
}  // namespace

AnimationNotifier::AnimationNotifier() {
    m_hitCallbacks.reserve(kHitCallbacksCapacity);
}

AnimationNotifier::~AnimationNotifier() = default;

void AnimationNotifier::Awake() {
    m_myAnimator = GetComponent<platform::Animator>();
}

platform::Animator* AnimationNotifier::GetAnimator() const {
    return m_myAnimator.Get();
}

void AnimationNotifier::OnAnimationClipEvent(const platform::AnimationEvent& e) {
    if (e.functionName == ATTACK_HIT_EVENT)
        AttackHitAnimationEvent();
    else if (e.functionName == ANIMATION_FINISHED_EVENT)
        AnimationFinishedEvent();
    else if (e.functionName == PLAY_SOUND_EVENT)
        PlaySound(e.objectReferenceParameter);
    else if (e.functionName == ANIMATION_EVENT)
        AnimationEvent(e.stringParameter);
}

void AnimationNotifier::AttackHitAnimationEvent() {
    // The list is taken out while it runs: callbacks registered by a callback
    // are for the next hit frame, and one that clears the list cannot pull it
    // from under the loop.
    std::vector<HitCallback> calling;
    calling.swap(m_hitCallbacks);
    // The swap left the member with the local list's empty storage, so the room is reserved again.
    m_hitCallbacks.reserve(kHitCallbacksCapacity);
    // Puts the taken list back with newer callbacks behind it: A and B taken, C added meanwhile,
    // gives A, B, C.
    auto keepForNextHit = [&] {
        for (HitCallback& added : m_hitCallbacks)
            calling.push_back(std::move(added));
        m_hitCallbacks = std::move(calling);
    };
    try {
        for (const HitCallback& hit : calling) {
            // Only callbacks registered with a target can be skipped here: once the target is
            // destroyed its reference is empty, and the callback might use a dead object.
            if (hit.hasTarget && !hit.target) {
                platform::Debug::Log("DETECTED NULL TARGET IN HIT CALLBACK");
                continue;
            }
            if (hit.callback)
                hit.callback();
        }
    } catch (const std::exception& ex) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Iterating over callbacks: {0}", std::string(ex.what())));
        keepForNextHit();
    } catch (...) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Iterating over callbacks: {0}", "unknown exception"));
        keepForNextHit();
    }
    // Reached after a throwing callback too, as both handlers above swallow the exception.
    OnHit.Invoke();
}

void AnimationNotifier::AnimationFinishedEvent() {
    OnAnimationFinished.Invoke();
}

void AnimationNotifier::PlaySound(const platform::ScriptableObject* audioCue) {
    OnPlaySound.Invoke(audioCue);
}

void AnimationNotifier::AnimationEvent(const std::string& type) {
    OnAnimationEvent.Invoke(type);
}

void AnimationNotifier::RegistreHitCallback(std::function<void()> hitCallback) {
    m_hitCallbacks.push_back({std::move(hitCallback), nullptr, false});
}

void AnimationNotifier::RegistreHitCallback(platform::Object* target,
                                            std::function<void()> hitCallback) {
    // The true marks the target as required, so a null target given here means the callback is
    // skipped at the hit.
    m_hitCallbacks.push_back({std::move(hitCallback), target, true});
}

// OnHit listeners are untouched, and a hit in progress goes on with its own list.
void AnimationNotifier::RemoveAllCallbacks() {
    m_hitCallbacks.clear();
}

void AnimationNotifier::RemoveHitCallbacks() {
    m_hitCallbacks.clear();
}

void AnimationNotifier::RemoveAllOnHitListeners() {
    OnHit.Clear();
}

// Takes the time of the second event minus that of the first within the clip, with no factor for
// playback speed: 0.2 and 0.7 give 0.5, the reverse order -0.5.
float AnimationNotifier::MeasureTimeBetweenTwoEventsInCurrentState(std::string_view event1,
                                                                   std::string_view event2) {
    // Looks again in case Awake has not run yet or found no animator.
    if (!m_myAnimator)
        m_myAnimator = GetComponent<platform::Animator>();
    const platform::AnimationClip* clip = nullptr;
    if (platform::Animator* animator = m_myAnimator.Get()) {
        const std::vector<platform::AnimatorClipInfo> clips =
            animator->GetCurrentAnimatorClipInfo(0);
        if (clips.size() >= 3)
            platform::Debug::LogWarning(
                "[WARNING] This method doesn't support states with bleend trees");
        // Only the first clip of layer 0 is measured, even after the warning.
        if (!clips.empty())
            clip = clips[0].clip;
    }
    float time1 = -1.0f;
    float time2 = -1.0f;
    bool found1 = false;
    bool found2 = false;
    if (clip != nullptr) {
        for (const platform::AnimationEvent& e : clip->events) {
            // The loop has no early exit: if a name occurs twice, the later entry of the list
            // counts.
            if (e.functionName == event1) {
                time1 = e.time;
                found1 = true;
            }
            if (e.functionName == event2) {
                time2 = e.time;
                found2 = true;
            }
        }
    }
    const std::string clipName = clip != nullptr ? clip->name : std::string();
    if (!found1) {
        platform::Debug::LogError(
            platform::Format("[ERROR] {0} event not found in the current clip: {1} ",
                             std::string(event1), clipName));
    }
    if (!found2) {
        platform::Debug::LogError(
            platform::Format("[ERROR] {0} event not found in the current clip: {1} ",
                             std::string(event2), clipName));
    }
    return time2 - time1;
}

}  // namespace game
