#include "needs/ConditionController.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(ConditionController);

ConditionData::ConditionData(const game::Condition& condition, int damageDoerId)
    : m_condition(condition),
      m_startTime(platform::Time::time()),
      m_duration(condition.m_activeTime),
      m_probability(condition.m_probability),
      m_damageDoerId(damageDoerId) {}

float ConditionData::TimeLeft() const {
    return m_startTime + m_duration - platform::Time::time();
}

void ConditionData::SetTimeLeft(float timeLeft) {
    m_duration = timeLeft - m_startTime + platform::Time::time();
}

bool ConditionData::IsFinished() const {
    return Type() == ConditionTypes::None || TimeLeft() <= 0.0f;
}

float ConditionData::GetProgress() const {
    if (m_duration <= 0.0f)
        return 1.0f;
    return std::clamp((platform::Time::time() - m_startTime) / m_duration, 0.0f, 1.0f);
}

ConditionController::ConditionController() {
    m_resistances.reserve(CAPACITY);
}

void ConditionController::AddImmunity(ConditionTypes type, float duration,
                                      bool /*fromLocalSource*/) {
    const game::Condition immunity(type, duration);
    for (ConditionData& held : m_resistances) {
        if (held.Type() == type) {
            held.SetTimeLeft(std::max(held.TimeLeft(), duration));
            return;
        }
    }
    m_resistances.emplace_back(immunity, 0);
}

void ConditionController::Update() {
    std::erase_if(m_resistances, [](const ConditionData& entry) { return entry.IsFinished(); });
}

}  // namespace game
