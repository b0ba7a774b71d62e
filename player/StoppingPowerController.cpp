/*
 * Turns hits into a stopping force between 0 and 1 and turns that force into a speed factor.
 * IncreaseStoppingForce adds to the force and restarts both the hold and the fade. Update then
 * works through one phase per frame: knock-back immunity first, then the hold, then the fade. The
 * component switches itself off once the force is gone, so any path that starts a timer has to
 * enable it again.
 */
#include "player/StoppingPowerController.h"

#include <cmath>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(StoppingPowerController);

void StoppingPowerController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_timeToStartReducing", m_timeToStartReducing);
    reader.Optional("m_timeToBackToNormal", m_timeToBackToNormal);
    reader.Optional("m_cooldownAfterLastKnockBack", m_cooldownAfterLastKnockBack);
    reader.Optional("m_minStoppingMultiplier", m_minStoppingMultiplier);
    reader.OptionalEnum("m_hitReactionOnReachingMaxStopping", m_hitReactionOnReachingMaxStopping,
                        EnumNames(HitForceTypes{}));
}

void StoppingPowerController::Awake() {
    FetchStats();
}

void StoppingPowerController::Start() {
    // Runs per frame only while a force is pending.
    if (m_currentStoppingForce <= 0.0f && m_currentCooldownAfterLastKnockBackTime <= 0.0f)
        SetEnabled(false);
}

// Returns without setting m_statsFetched while the module is absent or not initialised, so the
// next accepted hit tries again. Until then the resistance is skipped and SpeedMultiplier gives 1.
void StoppingPowerController::FetchStats() {
    ActorStatModule* module = GetComponent<ActorStatModule>();
    if (module == nullptr || !module->Initialized())
        return;
    m_stoppingPowerResistance =
        module->GetActorStat(ActorStatTypes::StoppingPowerResistance, false);
    m_speedStat = module->GetActorStat(ActorStatTypes::Speed, false);
    m_statsFetched = true;
}

float StoppingPowerController::CurrentStoppingForce() const {
    // With a minimum of 0.15, a force of 0.3 gives 0.7, and a force of 0.95 gives 0.15 rather than
    // 0.05.
    return platform::Mathf::Clamp(1.0f - m_currentStoppingForce, m_minStoppingMultiplier, 1.0f);
}

float StoppingPowerController::SpeedMultiplier() const {
    return m_speedStat != nullptr ? m_speedStat->TotalValue() : 1.0f;
}

void StoppingPowerController::IncreaseStoppingForce(float stoppingPower) {
    if (m_currentCooldownAfterLastKnockBackTime > 0.0f)
        return;
    if (!m_statsFetched)
        FetchStats();
    SetEnabled(true);
    float power = std::fabs(stoppingPower);
    if (m_stoppingPowerResistance != nullptr)
        power *= m_stoppingPowerResistance->TotalValue();
    // Power counts in hundredths: a force of 0.2 hit with a power of 30 becomes 0.5. The sum stops
    // at 1.
    m_currentStoppingForce = platform::Mathf::Clamp01(m_currentStoppingForce + power / 100.0f);
    m_initStoppingForce = m_currentStoppingForce;
    m_currentTimeBeingStopped = 0.0f;
    m_currentCooldownTime = m_timeToStartReducing;
}

void StoppingPowerController::Update() {
    const float dt = platform::Time::deltaTime();
    if (m_currentCooldownAfterLastKnockBackTime > 0.0f) {
        m_currentCooldownAfterLastKnockBackTime -= dt;
        return;
    }
    if (m_currentCooldownTime > 0.0f) {
        m_currentCooldownTime -= dt;
        return;
    }
    // Tested a frame after the fade reaches 1, when the force has already come down to 0.
    if (m_currentTimeBeingStopped >= 1.0f) {
        m_currentStoppingForce = 0.0f;
        SetEnabled(false);
        return;
    }
    // A fade of no length ends at once rather than dividing by zero.
    m_currentTimeBeingStopped =
        m_timeToBackToNormal > 0.0f ? m_currentTimeBeingStopped + dt / m_timeToBackToNormal : 1.0f;
    // Scales the force at the last hit, not the current one, which keeps the fade linear: 0.8 is
    // 0.4 halfway through.
    m_currentStoppingForce =
        m_initStoppingForce * (1.0f - platform::Mathf::Clamp01(m_currentTimeBeingStopped));
}

// Leaves the immunity timer alone; ResetForce and Recycle decide about it.
void StoppingPowerController::ClearForce() {
    m_currentStoppingForce = 0.0f;
    m_initStoppingForce = 0.0f;
    m_currentCooldownTime = 0.0f;
    m_currentTimeBeingStopped = 0.0f;
}

void StoppingPowerController::ResetForce(bool becauseHaseBeenPushedByStoppingPower) {
    ClearForce();
    if (becauseHaseBeenPushedByStoppingPower) {
        m_currentCooldownAfterLastKnockBackTime = m_cooldownAfterLastKnockBack;
        // The immunity counts down per frame, so it must not sit on a
        // switched-off component forever.
        SetEnabled(true);
    } else {
        SetEnabled(false);
    }
}

void StoppingPowerController::Recycle(bool /*recycleAll*/) {
    ClearForce();
    m_currentCooldownAfterLastKnockBackTime = 0.0f;
    SetEnabled(false);
}

}  // namespace game
