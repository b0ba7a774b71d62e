// One vital need of an actor (hunger, thirst, stamina...). So far it carries
// the protection levels that boosters grant: the need's current level is the
// highest level still granted.
#pragma once

#include <vector>

#include "needs/NeedsTypes.h"

namespace game {

class VitalState {
public:
    static constexpr size_t LEVELS_CAPACITY = 10;

    // TODO: the type comes from the need's definition, with its range, value
    // and status, once needs have definitions.
    explicit VitalState(VitalStateTypes type);

    VitalStateTypes VitalStateType() const { return m_vitalStateType; }
    // None while no level is granted.
    game::VitalStateLevel VitalStateLevel() const { return m_vitalStateLevel; }

    // One grant: the same level may be granted several times.
    void AddVitalStateLevel(game::VitalStateLevel level);
    // Withdraws one grant of that level; false when none was granted.
    bool RemoveVitalStateLevel(game::VitalStateLevel level);

private:
    void RefreshLevel();

    VitalStateTypes m_vitalStateType;
    game::VitalStateLevel m_vitalStateLevel = game::VitalStateLevel::None;
    std::vector<game::VitalStateLevel> m_vitalStateLevelsAdded;
};

}  // namespace game
