#include "needs/VitalState.h"

#include <algorithm>
#include <cmath>

namespace game {

VitalState::VitalState(VitalStateTypes type, float minValue, float maxValue)
    : m_vitalStateType(type),
      m_minValue(std::min(minValue, maxValue)),
      m_maxValue(std::max(minValue, maxValue)),
      m_actualValue(m_maxValue) {
    m_vitalStateLevelsAdded.reserve(LEVELS_CAPACITY);
}

void VitalState::AddValue(float delta) {
    SetValue(m_actualValue + delta);
}

void VitalState::SetValue(float value) {
    // A NaN would slip through the clamp and stay for good.
    if (std::isnan(value))
        return;
    m_actualValue = std::clamp(value, m_minValue, m_maxValue);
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
