#include "needs/VitalState.h"

#include <algorithm>

namespace game {

VitalState::VitalState(VitalStateTypes type) : m_vitalStateType(type) {
    m_vitalStateLevelsAdded.reserve(LEVELS_CAPACITY);
}

void VitalState::AddVitalStateLevel(game::VitalStateLevel level) {
    m_vitalStateLevelsAdded.push_back(level);
    RefreshLevel();
}

bool VitalState::RemoveVitalStateLevel(game::VitalStateLevel level) {
    const auto it =
        std::find(m_vitalStateLevelsAdded.begin(), m_vitalStateLevelsAdded.end(), level);
    if (it == m_vitalStateLevelsAdded.end())
        return false;
    m_vitalStateLevelsAdded.erase(it);
    RefreshLevel();
    return true;
}

void VitalState::RefreshLevel() {
    const auto highest =
        std::max_element(m_vitalStateLevelsAdded.begin(), m_vitalStateLevelsAdded.end());
    m_vitalStateLevel =
        highest != m_vitalStateLevelsAdded.end() ? *highest : game::VitalStateLevel::None;
}

}  // namespace game
