/*
 * Runs one throw from start to stop on a timer. The dependency check refuses a parameter without a
 * throwable, which lets Play dereference it untested. Play starts the animation and voice and arms
 * the timer with a sound moment and a throw moment; Update then polls those moments each frame,
 * runs the caller's callback and stops the action. The trail object is made on demand in Play and
 * kept in the action for later throws.
 */
#include "actors/actions/MeleeThrowAction.h"

#include "actors/actions/AnimatorHelper.h"
#include "combat/MeleeThrowable.h"
#include "core/pools/Prefabs.h"
#include "platform/animation/Animator.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(MeleeThrowAction);

const int MeleeThrowAction::MELEE_ATTACK_SPEED_HASH =
    platform::Animator::StringToHash("MeleeAttackSpeed");

// Both fields are cleared whatever the flag says, so a reused record carries over neither the
// weapon nor its offset.
void MeleeThrowActionParameter::Recycle(bool /*recycleAll*/) {
    MeleeThrowable.Reset();
    AttackAnimationTimeOffset = 0.0f;
}

game::ErrorRegistry& MeleeThrowAction::GetDependenciesAndCheckErrors(
    const MeleeThrowActionParameter& parameter) {
    game::ErrorRegistry& registry =
        GenericActionController::GetDependenciesAndCheckErrors(parameter);
    // Without a throwable there is no state to play: refused, not a crash.
    if (!registry.HasErrors() && !parameter.MeleeThrowable)
        registry.AddError(NO_THROWABLE_ERROR, true);
    // Runs for errors of the base check as well as for the missing throwable.
    if (registry.HasErrors())
        SetupCanBePlayedErrorContext(parameter, registry);
    return registry;
}

void MeleeThrowAction::Play(ActionControllerPlayer* player,
                            const MeleeThrowActionParameter& parameter) {
    GenericActionController::Play(player, parameter);
    MeleeThrowable& throwable = *parameter.MeleeThrowable;
    const int layer = static_cast<int>(throwable.GetEquipableData().m_playerBaseAnimationLayer);
    // Stays null when the throwable has no doer to give, for example while its owner is not alive.
    // The throw still runs then, but no trail is made.
    IDamageDoer* doer = nullptr;
    throwable.GetDamageDoer(doer);
    m_damageDoer = doer;
    // Read once here: the voice and the later throw sound both use this position, even if the
    // thrower moves in between.
    m_damageOrigin = throwable.GetDamageOrigin();

    // Without a helper or animator only the animation is skipped; the timer below still drives
    // sound, callback and end.
    if (auto* helper = parameter.Executer->GetComponent<AnimatorHelper>()) {
        if (platform::Animator* animator = helper->GetAnimator()) {
            // Affects the animator alone. The timer is not scaled by it, so another multiplier
            // needs matching event times and duration.
            animator->SetFloat(MELEE_ATTACK_SPEED_HASH, m_speedMultiplier);
            animator->CrossFadeInFixedTime(throwable.m_throwStateName, CROSS_FADE_TIME, layer,
                                           parameter.AttackAnimationTimeOffset);
        }
    }

    // The sound and throw moments keep their times from the action's start;
    // only the end comes earlier by the offset.
    m_timer.SetTime(m_attackDurationSecs - parameter.AttackAnimationTimeOffset);
    m_timer.RegisterTimeEvent(TimerEvents::Timer1, m_trailStartTime);
    m_timer.RegisterTimeEvent(TimerEvents::Timer2, m_timeEventThrow);

    // One trail for the action's life, whichever throwable it later throws.
    if (!m_trailparticle && m_useTrail && !m_trailParticles.empty() && doer != nullptr) {
        platform::GameObject* prefab = Prefabs::Get(m_trailParticles);
        platform::GameObject* doerObject = doer->GetGameObject();
        if (prefab != nullptr && doerObject != nullptr) {
            if (platform::GameObject* trail =
                    Prefabs::Instantiate(prefab, doerObject->transform())) {
                trail->transform()->SetLocalPositionAndRotation(m_trailLocalPosition,
                                                                m_trailLocalRotation);
                m_trailparticle = trail->GetComponent<platform::ParticleSystem>();
            }
        }
    }

    throwable.m_attackVoice.PlaySound(m_damageOrigin, DamageGroups::None, HearingIntensities::None);
}

void MeleeThrowAction::Update() {
    MeleeThrowActionParameter* parameter = Parameter();
    MeleeThrowable* throwable = parameter != nullptr ? parameter->MeleeThrowable.Get() : nullptr;
    if (throwable == nullptr) {
        Stop(true);  // the throwable was destroyed mid-throw
        return;
    }
    if (m_timer.TimeEventReached(TimerEvents::Timer1)) {
        throwable->m_throwSound.PlaySound(m_damageOrigin, DamageGroups::None,
                                          HearingIntensities::None);
        if (platform::ParticleSystem* trail = m_trailparticle.Get();
            trail != nullptr && m_useTrail) {
            trail->gameObject()->SetActive(true);
            trail->Play();
        }
    }
    // Tested after the sound, so when one frame reaches both moments the sound comes first.
    if (m_timer.TimeEventReached(TimerEvents::Timer2) && m_onThrowCallback) {
        // The callback may stop and recycle this action.
        const std::function<void()> callback = m_onThrowCallback;
        // Calling the local copy keeps the running function alive even if it registers a
        // replacement for itself.
        callback();
        if (!IsRunning())
            return;
    }
    // Checked after both moments, so one that falls exactly on the end still runs: with duration
    // 1, offset 0.5 and sound at 0.5, the sound plays in the frame that stops the action.
    if (m_timer.HasFinished()) {
        Stop(false);
        return;
    }
    m_timer.Update(platform::Time::deltaTime());
}

void MeleeThrowAction::Recycle(bool recycleAll) {
    GenericActionController::Recycle(recycleAll);
    m_timer.Reset();
    m_damageOrigin = platform::Vector3();
}

void MeleeThrowAction::Deserialize(platform::JsonReader& reader) {
    ActionController::Deserialize(reader);
    // A key absent from the template leaves the member's default, such as 1.7 seconds here.
    reader.Optional("m_attackDurationSecs", m_attackDurationSecs);
    reader.Optional("m_timeEventThrow", m_timeEventThrow);
    reader.Optional("m_speedMultiplier", m_speedMultiplier);
    reader.Optional("m_useTrail", m_useTrail);
    reader.Optional("m_trailStartTime", m_trailStartTime);
    reader.Optional("m_trailParticles", m_trailParticles);
    reader.Optional("m_trailLocalPosition", m_trailLocalPosition);
    reader.Optional("m_trailLocalRotation", m_trailLocalRotation);
}

}  // namespace game
