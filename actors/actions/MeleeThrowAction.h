// The throw of a throwable melee weapon, for any actor: the throw animation,
// the attack voice, the throw sound with an optional swing trail, and at a
// fixed moment of the action the callback with which the caller releases the
// projectile. It deals no damage itself; its timing is its own settings.
#pragma once

#include <functional>
#include <string>

#include "actors/actions/GenericActionController.h"
#include "combat/IDamageDoer.h"
#include "core/timing/Timer.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {
class ParticleSystem;
}

namespace game {

class MeleeThrowable;

class MeleeThrowActionParameter : public ActionControllerParameter {
public:
    // The thrown weapon.
    platform::Ref<game::MeleeThrowable> MeleeThrowable;
    // Seconds into the throw animation where playback begins.
    float AttackAnimationTimeOffset = 0.0f;

    void Recycle(bool recycleAll) override;
};

class MeleeThrowAction : public GenericActionController<MeleeThrowActionParameter> {
public:
    static constexpr float CROSS_FADE_TIME = 0.2f;
    static const int MELEE_ATTACK_SPEED_HASH;
    static inline const ErrorEntry NO_THROWABLE_ERROR{1, "The throw needs a melee throwable"};

    // An executer and a throwable; on error the registry's context names the
    // action, executer and record.
    game::ErrorRegistry& GetDependenciesAndCheckErrors(
        const MeleeThrowActionParameter& parameter) override;
    void Play(ActionControllerPlayer* player, const MeleeThrowActionParameter& parameter) override;
    // The base recycle, the timer reset and the damage origin zero; the throw
    // callback and the trail instance stay.
    void Recycle(bool recycleAll) override;
    // The events are tested before the timer advances: each is noticed in
    // the frame after the advance that reached it, and the action stops one
    // frame after its duration.
    void Update() override;

    // Replaces the throw callback; the caller sets it before each play.
    void RegisterThrowObjectCallback(std::function<void()> callback) {
        m_onThrowCallback = std::move(callback);
    }

    // Settings of the action's template.
    void SetAttackDurationSecs(float seconds) { m_attackDurationSecs = seconds; }
    void SetTimeEventThrow(float seconds) { m_timeEventThrow = seconds; }
    void SetSpeedMultiplier(float multiplier) { m_speedMultiplier = multiplier; }
    void SetUseTrail(bool useTrail) { m_useTrail = useTrail; }
    void SetTrailStartTime(float seconds) { m_trailStartTime = seconds; }
    // A template id of a particle-system object.
    void SetTrailParticles(std::string templateId) { m_trailParticles = std::move(templateId); }

    const Timer& GetTimer() const { return m_timer; }
    platform::ParticleSystem* TrailInstance() const { return m_trailparticle.Get(); }

    // Fields: "m_attackDurationSecs", "m_timeEventThrow", "m_speedMultiplier",
    // "m_useTrail", "m_trailStartTime", "m_trailParticles" (template id),
    // "m_trailLocalPosition" and "m_trailLocalRotation" (Euler degrees).
    void Deserialize(platform::JsonReader& reader) override;

private:
    float m_attackDurationSecs = 1.7f;
    float m_timeEventThrow = 0.0f;
    float m_speedMultiplier = 1.3f;
    bool m_useTrail = false;
    float m_trailStartTime = 0.6f;
    std::string m_trailParticles;
    platform::Vector3 m_trailLocalPosition;
    platform::Quaternion m_trailLocalRotation = platform::Quaternion::identity();
    Timer m_timer;
    DamageDoerRef m_damageDoer;
    platform::Ref<platform::ParticleSystem> m_trailparticle;
    std::function<void()> m_onThrowCallback;
    platform::Vector3 m_damageOrigin;
};

}  // namespace game
