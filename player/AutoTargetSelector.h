// Keeps one enemy of the main local survivor selected so that its info panel
// (health bar and name) shows over it: a priority target set by the aim, the
// melee charge or a melee hit always wins; without one, the nearest enemy
// along the survivor's facing is picked four times a second.
#pragma once

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class DamageTarget;
class Survivor;

class AutoTargetSelector : public platform::Component {
public:
    static constexpr float MAX_DISTANCE = 7.0f;
    // Full cone angles, in degrees, at MAX_DISTANCE and next to the survivor.
    static constexpr float ANGLE = 120.0f;
    static constexpr float ANGLE_CLOSEST_DISTANCE = 180.0f;
    // Seconds of game time between automatic picks.
    static constexpr float DELTA_TIME = 0.25f;
    static constexpr float PRIORITY_TARGET_DURATION = 5.0f;

    // The registered selector, or null. The static operations do nothing
    // without one.
    static AutoTargetSelector* Instance() { return m_instance.Get(); }

    static void SetMainPlayer(Survivor* survivor);
    // None does nothing. With autoDisableAfterSomeTime the expiry restarts
    // keeping its duration; without it the target never expires, and later
    // expiring calls only restart that endless duration. Setting the target
    // already set changes nothing else; another one replaces the priority
    // target, drops the automatic one and shows its panel.
    static void SetPriorityTarget(DamageTarget* target, bool autoDisableAfterSomeTime);
    // Clears the priority or else the automatic target when it is this one,
    // and then stops its panel.
    static void ClearTarget(DamageTarget* target);

    // The priority target's panel, or without one the automatic target's.
    void ShowTargetInfo();
    // Clears the priority (or automatic) target once it is dead or farther
    // than MAX_DISTANCE (squared, plus 5) from the survivor.
    void CheckIfTargetIsValid(bool priorityTarget);

    Survivor* MainPlayer() const;
    DamageTarget* PriorityTarget() const;
    DamageTarget* AutoSelectedTarget() const;
    bool PriorityTargetSet() const { return m_priorityTargetSet; }
    bool AutoTargetSet() const { return m_autoTargetSet; }
    const Timer& PriorityTargetTimer() const { return m_priorityTargetTimer; }

    // The first selector registers itself.
    void Awake() override;
    // Only with a main survivor: a priority target only ages and is checked;
    // otherwise every DELTA_TIME the automatic pick runs.
    void Update() override;
    void OnDestroy() override;

private:
    void SetPriority(DamageTarget* target, bool autoDisableAfterSomeTime);
    void Clear(DamageTarget* target);
    DamageTarget* PickTarget(const Survivor& survivor) const;

    static inline platform::Ref<AutoTargetSelector> m_instance;

    platform::Ref<Survivor> m_mainPlayer;
    platform::Ref<DamageTarget> m_priorityTarget;
    platform::Ref<DamageTarget> m_autoSelectedTarget;
    Timer m_priorityTargetTimer{PRIORITY_TARGET_DURATION};
    bool m_priorityTargetSet = false;
    bool m_autoTargetSet = false;
    float m_sqrMaxDistance = 0.0f;
    float m_nextCheck = 0.0f;
};

}  // namespace game
