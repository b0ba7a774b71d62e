// One live condition or immunity of an actor: the applied request, how its
// time runs (from the moment it was added, or only while it is the active
// condition), its lock count when it never expires, and the particles it
// plays on the actor. Time is the game clock (scaled), so it freezes while
// the game is paused.
#pragma once

#include <vector>

#include "actors/stats/ActorStatModifier.h"
#include "needs/Condition.h"
#include "needs/NeedsTypes.h"
#include "platform/object/Object.h"

namespace platform {
class GameObject;
class ParticleSystem;
}  // namespace platform

namespace game {

class ConditionData {
public:
    ConditionData(const game::Condition& condition, int damageDoerId);

    // None without a request definition.
    ConditionTypes Type() const { return m_condition.ConditionType(); }
    // The definition's clock-mode flag; false without a definition.
    bool StartWhenAdd() const;
    bool IsIndefinite() const;
    const game::Condition& Condition() const { return m_condition; }
    int DamageDoerId() const { return m_damageDoerId; }
    void SetDamageDoerId(int damageDoerId) { m_damageDoerId = damageDoerId; }
    float Probability() const { return m_probability; }
    int Priority() const { return m_priority; }
    void SetPriority(int priority) { m_priority = priority; }
    // Extra stacks of an indefinite condition still to be removed.
    int LockCount() const { return m_lockCount; }
    void SetLockCount(int lockCount) { m_lockCount = lockCount; }
    // The definition's modifiers; null without a definition.
    const std::vector<ActorStatModifierPtr>* Modifiers() const {
        return m_condition.StatModifiers();
    }
    float Duration() const { return m_duration; }

    // Clock mode: start + duration - now. Active-time mode: duration - time
    // run. Setting it makes the getter answer the value in either mode.
    float TimeLeft() const;
    void SetTimeLeft(float timeLeft);
    // Never for an indefinite definition; otherwise once no time is left,
    // and at once without a request type.
    bool IsFinished() const;
    // The share of the duration run so far, within [0, 1].
    float GetProgress() const;
    float GetInverseProgress() const { return 1.0f - GetProgress(); }
    // Active-time mode: the time run grows (the entry is the active one).
    void UpdateTime(float dt) { m_time += dt; }

    // The definition's particles on `owner`'s body.
    void Play(platform::GameObject& owner);
    // An instance of the template parented to `owner`, played; nothing when
    // the template is empty or fails, or when `owner` has no skinned mesh
    // among its children.
    void PlayParticles(const std::string& particleTemplate, platform::GameObject& owner);
    // Stops the particles and destroys their object.
    void StopParticles();
    void Stop() { StopParticles(); }
    platform::ParticleSystem* Particles() const;

private:
    game::Condition m_condition;
    float m_startTime = 0.0f;
    float m_duration = 0.0f;
    float m_time = 0.0f;
    float m_probability = 1.0f;
    int m_priority = 0;
    int m_damageDoerId = -1;
    int m_lockCount = 0;
    platform::Ref<platform::ParticleSystem> m_particles;
};

}  // namespace game
