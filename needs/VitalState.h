// One vital need of an actor (hunger, thirst, stamina...): its value within
// the need's range, and the protection levels that boosters grant (the
// need's current level is the highest level still granted).
#pragma once

#include <vector>

#include "needs/NeedsTypes.h"

namespace game {

class VitalState {
public:
    static constexpr size_t LEVELS_CAPACITY = 10;

    // A need starts full: at the maximum of its range. A range whose bounds
    // are swapped is put in order.
    // TODO: the type, range and rates come from the need's definition, with
    // its status, once needs have definitions.
    explicit VitalState(VitalStateTypes type, float minValue = 0.0f, float maxValue = 100.0f);

    VitalStateTypes VitalStateType() const { return m_vitalStateType; }

    // The need's current value, always within [MinValue, MaxValue].
    float ActualValue() const { return m_actualValue; }
    float MinValue() const { return m_minValue; }
    float MaxValue() const { return m_maxValue; }
    // Where the value lies in the range, in [0, 1]; 0 for an empty range.
    float ActualValueNormalized() const {
        return m_maxValue > m_minValue ? (m_actualValue - m_minValue) / (m_maxValue - m_minValue)
                                       : 0.0f;
    }
    // Adds `delta` (negative to spend), clamped to the range. A value that
    // is not a number changes nothing.
    void AddValue(float delta);
    // Sets the value, clamped to the range; not-a-number changes nothing.
    void SetValue(float value);
    // Fills the need to `progress` of its range's maximum (1: full).
    void Refill(float progress) { SetValue(m_maxValue * progress); }
    // TODO: the status and the critical limit follow the value once needs
    // have definitions with their limit statuses (VitalStateSO); until then
    // they are set by whoever knows them.
    VitalStateStatusTypes VitalStateStatus() const { return m_vitalStateStatus; }
    void SetVitalStateStatus(VitalStateStatusTypes status) { m_vitalStateStatus = status; }
    // The need went past its last limit; the HUD stops offering relief.
    bool CriticalLimitReached() const { return m_criticalLimitReached; }
    void SetCriticalLimitReached(bool reached) { m_criticalLimitReached = reached; }
    // None while no level is granted.
    game::VitalStateLevel VitalStateLevel() const { return m_vitalStateLevel; }

    // One grant: the same level may be granted several times.
    void AddVitalStateLevel(game::VitalStateLevel level);
    // Withdraws one grant of that level; false when none was granted.
    bool RemoveVitalStateLevel(game::VitalStateLevel level);

private:
    void RefreshLevel();

    VitalStateTypes m_vitalStateType;
    float m_minValue = 0.0f;
    float m_maxValue = 100.0f;
    float m_actualValue = 100.0f;
    game::VitalStateLevel m_vitalStateLevel = game::VitalStateLevel::None;
    VitalStateStatusTypes m_vitalStateStatus = VitalStateStatusTypes::Normal;
    bool m_criticalLimitReached = false;
    std::vector<game::VitalStateLevel> m_vitalStateLevelsAdded;
};

}  // namespace game
