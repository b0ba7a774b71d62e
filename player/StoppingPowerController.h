// Slows its owner after hits: each hit adds a stopping force that is held for
// a moment and then fades back to normal speed. The survivor's movement speed
// and the creatures' damage targets read the resulting speed factor.
#pragma once

#include "combat/HitForceTypes.h"
#include "core/errors/IRecyclable.h"
#include "platform/object/Component.h"

namespace game {

class ActorStat;

class StoppingPowerController : public platform::Component, public IRecyclable {
public:
    // The speed factor: 1 - force, kept within the minimum multiplier and 1.
    float CurrentStoppingForce() const;
    // Total of the Speed stat; 1 without it.
    float SpeedMultiplier() const;
    float MinStoppingMultiplier() const { return m_minStoppingMultiplier; }
    HitForceTypes HitReactionOnReachingMaxStopping() const {
        return m_hitReactionOnReachingMaxStopping;
    }

    // One hit's stopping power (its sign is ignored), scaled by the
    // StoppingPowerResistance stat. Ignored while the knock-back immunity
    // runs. Enables the component until the force has faded.
    void IncreaseStoppingForce(float stoppingPower);
    // Clears the force; `becauseHaseBeenPushedByStoppingPower` starts the
    // knock-back immunity instead of switching the component off.
    void ResetForce(bool becauseHaseBeenPushedByStoppingPower);
    void Recycle(bool recycleAll) override;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Fields: "m_timeToStartReducing", "m_timeToBackToNormal",
    // "m_cooldownAfterLastKnockBack", "m_minStoppingMultiplier",
    // "m_hitReactionOnReachingMaxStopping" (a hit force name), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void FetchStats();
    void ClearForce();

    float m_timeToStartReducing = 0.0f;
    float m_timeToBackToNormal = 1.0f;
    float m_cooldownAfterLastKnockBack = 1.0f;
    float m_minStoppingMultiplier = 0.15f;
    HitForceTypes m_hitReactionOnReachingMaxStopping = HitForceTypes::KnockBack;

    // Stats of the same object's module, which outlives the component's use.
    ActorStat* m_stoppingPowerResistance = nullptr;
    ActorStat* m_speedStat = nullptr;
    bool m_statsFetched = false;

    float m_currentStoppingForce = 0.0f;
    float m_initStoppingForce = 0.0f;
    float m_currentCooldownTime = 0.0f;
    float m_currentTimeBeingStopped = 0.0f;
    float m_currentCooldownAfterLastKnockBackTime = 0.0f;
};

}  // namespace game
