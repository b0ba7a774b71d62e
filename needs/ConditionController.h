// The conditions side of an actor: the timed immunities that keep a
// condition type out (granted by boosters, deep water and the match), each
// expiring by itself in game time.
#pragma once

#include <vector>

#include "needs/Condition.h"
#include "needs/NeedsTypes.h"
#include "platform/object/Component.h"

namespace game {

// One live entry of a condition or an immunity. It runs on the game clock
// (scaled time), so it freezes while the game is paused.
class ConditionData {
public:
    ConditionData(const game::Condition& condition, int damageDoerId);

    // None without a definition.
    ConditionTypes Type() const { return m_condition.ConditionType(); }
    const game::Condition& Condition() const { return m_condition; }
    int DamageDoerId() const { return m_damageDoerId; }
    float Probability() const { return m_probability; }
    // Start + duration - now; setting it moves the end, not the start.
    float TimeLeft() const;
    void SetTimeLeft(float timeLeft);
    // Over once no time is left, and at once without a type.
    bool IsFinished() const;
    // The part of the duration run so far, within [0, 1].
    float GetProgress() const;
    float GetInverseProgress() const { return 1.0f - GetProgress(); }

    // TODO: the active-time clock and indefinite entries come with the
    // condition definitions' clock-mode and indefinite flags.

private:
    game::Condition m_condition;
    float m_startTime = 0.0f;
    float m_duration = 0.0f;
    float m_probability = 1.0f;
    int m_damageDoerId = -1;
};

class ConditionController : public platform::Component {
public:
    static constexpr size_t CAPACITY = 10;

    ConditionController();

    // Immune to that type for the duration: an immunity of the type already
    // held runs for the larger of its time left and the duration, otherwise a
    // new one is appended.
    // TODO: in a realtime match a local request goes to the match as a
    // condition packet instead, and queued conditions of the type leave
    // first; both come with the match connection and the condition queue.
    void AddImmunity(ConditionTypes type, float duration, bool fromLocalSource);

    // The timed immunities, in the order they were granted.
    const std::vector<ConditionData>& Resistances() const { return m_resistances; }

    // Finished immunities leave.
    void Update() override;

private:
    std::vector<ConditionData> m_resistances;
};

}  // namespace game
