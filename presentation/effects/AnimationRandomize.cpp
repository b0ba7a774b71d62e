/*
 * These behaviours turn random draws into animator parameters, which the controller's transitions
 * then act on. AnimationRandomize and AnimatorRandomAnimSelector reseed the global random stream,
 * draw, and put the stream back, taking their seed from TryGetNetworkedIdleSeed where the creature
 * is networked. RandomExitTime instead draws straight from the stream, so it moves the stream on
 * and its times are not matched between devices.
 */
#include "presentation/effects/AnimationRandomize.h"

#include "items/tasks/TimeManager.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "player/RootMotionBypass.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_STATE_MACHINE_BEHAVIOUR(AnimationRandomize);
REGISTER_STATE_MACHINE_BEHAVIOUR(AnimatorRandomAnimSelector);
REGISTER_STATE_MACHINE_BEHAVIOUR(RandomExitTime);

// Follows the animator's object to its RootMotionBypass, from there to the root parent, and looks
// for a ServerEntity on it. If one of these links is absent the result is false and seed is left
// untouched.
bool TryGetNetworkedIdleSeed(const platform::Animator& animator, int& seed) {
    const platform::GameObject* go = animator.gameObject();
    const auto* bypass = go != nullptr ? go->GetComponent<RootMotionBypass>() : nullptr;
    const platform::Transform* root = bypass != nullptr ? bypass->RootParent() : nullptr;
    const auto* entity =
        root != nullptr ? root->gameObject()->GetComponent<ServerEntity>() : nullptr;
    if (entity == nullptr)
        return false;
    int serverId = -1;
    entity->TryToGetServerId(serverId);
    // At minute 17 a creature with server id 7 gets seed 24. The seed changes when the server
    // minute turns, so draws made on either side of that moment may differ.
    seed = TimeManager::ServerNow().Minute() + serverId;
    return true;
}

// The parameter names are hashed once here, so the updates can address them by number.
AnimationRandomize::AnimationRandomize()
    : m_doRandomChangeId(platform::Animator::StringToHash(DO_RANDOM_CHANGE)),
      m_randomChangeSelectorId(platform::Animator::StringToHash(RANDOM_CHANGE_SELECTOR)) {}

void AnimationRandomize::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "inStateTime", [this](platform::JsonReader& node) { inStateTime.Deserialize(node); },
        false);
    reader.Optional("numberOfExits", numberOfExits);
}

int AnimationRandomize::Seed(const platform::Animator& animator) {
    // Drawn before the network check, so this advances the stream even when the networked seed is
    // used. Callers must therefore save the stream before calling and restore it afterwards.
    const int drawn = platform::Random::Range(0, 9999);
    int seed = 0;
    if (!TryGetNetworkedIdleSeed(animator, seed))
        return drawn;
    platform::Debug::LogVerbose(platform::Format("FIXED IDLE ANIMATION SEED in: {0} {1}",
                                                 animator.gameObject()->name(), seed));
    return seed;
}

void AnimationRandomize::OnStateEnter(platform::Animator& animator,
                                      const platform::AnimatorStateInfo& /*stateInfo*/,
                                      int /*layerIndex*/) {
    // The timer is created on the first entry and reused later; until then OnStateUpdate returns
    // early.
    if (!m_timer)
        m_timer.emplace();
    m_timer->Reset();
    {
        // Saved before the seed's own draw, which the restore undoes too.
        const platform::Random::State saved = platform::Random::state();
        // Seed runs first, as the argument, and may draw from the current stream; only then is the
        // stream reseeded with its result.
        platform::Random::InitState(Seed(animator));
        m_changeTime = inStateTime.SetWithRandomValue();
        platform::Random::SetState(saved);
    }
    m_timer->RegisterTimeEvent(TimerEvents::Timer1, m_changeTime);
}

void AnimationRandomize::OnStateUpdate(platform::Animator& animator,
                                       const platform::AnimatorStateInfo& /*stateInfo*/,
                                       int /*layerIndex*/) {
    if (!m_timer)
        return;
    m_timer->Update(platform::Time::deltaTime());
    if (!m_timer->TimeEventReached(TimerEvents::Timer1))
        return;
    // The exit is drawn from a seed taken now, not from the one used on entry, so a networked
    // creature uses the server minute in which its time runs out.
    int choice = 0;
    {
        const platform::Random::State saved = platform::Random::state();
        platform::Random::InitState(Seed(animator));
        // The upper bound is excluded: N exits give 0 to N - 2.
        choice = platform::Random::Range(0, numberOfExits - 1);
        platform::Random::SetState(saved);
    }
    // The selector is set before the trigger, so the exit is already chosen when the trigger is
    // raised.
    animator.SetInteger(m_randomChangeSelectorId, choice);
    animator.SetTrigger(m_doRandomChangeId);
}

void AnimatorRandomAnimSelector::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_numberOfAnimations", m_numberOfAnimations);
    reader.Optional("m_animatorParameter", m_animatorParameter);
}

void AnimatorRandomAnimSelector::OnStateMachineEnter(platform::Animator& animator,
                                                     int /*stateMachinePathHash*/) {
    int seed = 0;
    // Without a networked entity the server minute alone is the seed, so such animators with equal
    // settings pick the same variant within one minute.
    if (!TryGetNetworkedIdleSeed(animator, seed))
        seed = TimeManager::ServerNow().Minute();
    int choice = 0;
    {
        const platform::Random::ScopedSeed saved(seed);
        // The upper bound is excluded here as well: three animations give 0 or 1. The scoped seed
        // ends with this block, which puts the stream back.
        choice = platform::Random::Range(0, m_numberOfAnimations - 1);
    }
    animator.SetInteger(m_animatorParameter, choice);
}

void RandomExitTime::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_exitParameterTrigger", m_exitParameterTrigger);
    reader.Optional("m_minTime", m_minTime);
    reader.Optional("m_maxTime", m_maxTime);
}

void RandomExitTime::OnStateEnter(platform::Animator& /*animator*/,
                                  const platform::AnimatorStateInfo& /*stateInfo*/,
                                  int /*layerIndex*/) {
    // Each entry draws a fresh time, so a countdown left over from an earlier stay has no effect.
    m_currenTime = platform::Random::Range(m_minTime, m_maxTime);
}

void RandomExitTime::OnStateUpdate(platform::Animator& animator,
                                   const platform::AnimatorStateInfo& /*stateInfo*/,
                                   int /*layerIndex*/) {
    // The countdown keeps falling below zero while the state lasts; no flag records that the
    // trigger was already set.
    m_currenTime -= platform::Time::deltaTime();
    if (m_currenTime <= 0.0f)
        animator.SetTrigger(m_exitParameterTrigger);
}

}  // namespace game
