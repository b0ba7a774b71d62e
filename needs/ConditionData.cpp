/*
 * Tracks how long one applied condition has left and runs the particle effect that goes with it.
 * Time is kept in one of two ways, chosen by the definition's flag: measured against the game
 * clock from m_startTime, or summed up in m_time by UpdateTime. TimeLeft, SetTimeLeft and
 * GetProgress branch on that flag through StartWhenAdd, so a change to one has to be matched in
 * the others.
 */
#include "needs/ConditionData.h"

#include <algorithm>

#include "core/pools/Prefabs.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/time/Time.h"

namespace game {

// Duration and priority are copied out of the request, so later changes to them leave m_condition
// as it was applied.
ConditionData::ConditionData(const game::Condition& condition, int damageDoerId)
    : m_condition(condition),
      m_startTime(platform::Time::time()),
      m_duration(condition.m_activeTime),
      m_probability(condition.m_probability),
      m_priority(condition.ConditionOverridePriority()),
      m_damageDoerId(damageDoerId) {}

bool ConditionData::StartWhenAdd() const {
    const ConditionSO* definition = m_condition.m_conditionSO;
    return definition != nullptr && definition->m_startActiveTimeWhenAddCondition;
}

bool ConditionData::IsIndefinite() const {
    const ConditionSO* definition = m_condition.m_conditionSO;
    return definition != nullptr && definition->m_isIndefinite;
}

float ConditionData::TimeLeft() const {
    if (StartWhenAdd())
        return m_startTime + m_duration - platform::Time::time();
    return m_duration - m_time;
}

// Changes m_duration and leaves the start time and the time run alone. In clock mode with a start
// of 10 and the clock at 14, setting 5 gives a duration of 5 - 10 + 14 = 9, and TimeLeft then
// answers 10 + 9 - 14 = 5.
void ConditionData::SetTimeLeft(float timeLeft) {
    if (StartWhenAdd())
        m_duration = timeLeft - m_startTime + platform::Time::time();
    else
        m_duration = timeLeft + m_time;
}

bool ConditionData::IsFinished() const {
    if (IsIndefinite())
        return false;
    return Type() == ConditionTypes::None || TimeLeft() <= 0.0f;
}

float ConditionData::GetProgress() const {
    // Keeps a zero duration out of the division below; such an entry counts as fully run.
    if (m_duration <= 0.0f)
        return 1.0f;
    const float run = StartWhenAdd() ? platform::Time::time() - m_startTime : m_time;
    return std::clamp(run / m_duration, 0.0f, 1.0f);
}

void ConditionData::Play(platform::GameObject& owner) {
    if (const ConditionSO* definition = m_condition.m_conditionSO)
        PlayParticles(definition->m_particleSystem, owner);
}

void ConditionData::PlayParticles(const std::string& particleTemplate,
                                  platform::GameObject& owner) {
    if (particleTemplate.empty())
        return;
    // The effect follows the body's mesh; an actor without one shows none.
    // TODO: binding the shape module to the skinned mesh waits on a shape
    // module in the platform's particle systems; the effect plays at the
    // actor's origin until then.
    if (owner.GetComponentInChildren<platform::SkinnedMeshRenderer>(true) == nullptr)
        return;
    platform::GameObject* prefab = Prefabs::Get(particleTemplate);
    if (prefab == nullptr)
        return;
    platform::GameObject* instance = Prefabs::Instantiate(prefab, owner.transform());
    if (instance == nullptr)
        return;
    platform::ParticleSystem* particles = instance->GetComponent<platform::ParticleSystem>();
    // m_particles could not refer to this instance, so StopParticles would have no way to remove
    // it later.
    if (particles == nullptr) {
        platform::Object::Destroy(instance);
        return;
    }
    particles->Play();
    m_particles = particles;
}

platform::ParticleSystem* ConditionData::Particles() const {
    return m_particles.Get();
}

void ConditionData::StopParticles() {
    if (platform::ParticleSystem* particles = m_particles.Get()) {
        particles->Stop();
        platform::Object::Destroy(particles->gameObject());
    }
    m_particles.Reset();
}

}  // namespace game
