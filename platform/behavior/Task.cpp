#include "platform/behavior/Task.h"

#include <array>
#include <utility>

#include "platform/behavior/BehaviorTree.h"
#include "platform/behavior/TaskRegistry.h"
#include "platform/time/Time.h"

namespace platform {

const char* TaskStatusName(TaskStatus status) {
    switch (status) {
        case TaskStatus::Inactive:
            return "Inactive";
        case TaskStatus::Failure:
            return "Failure";
        case TaskStatus::Success:
            return "Success";
        case TaskStatus::Running:
            return "Running";
    }
    return "?";
}

GameObject* Task::gameObject() const {
    return m_owner ? m_owner->gameObject() : nullptr;
}

Transform* Task::transform() const {
    return m_owner ? m_owner->transform() : nullptr;
}

void Composite::Deserialize(TaskReader& reader) {
    static constexpr std::array<std::pair<std::string_view, AbortType>, 4> kAbortTypes{{
        {"None", AbortType::None},
        {"Self", AbortType::Self},
        {"LowerPriority", AbortType::LowerPriority},
        {"Both", AbortType::Both},
    }};
    reader.Json().OptionalEnum("abortType", m_abortType, kAbortTypes);
}

TaskStatus Inverter::OverrideStatus(TaskStatus status) const {
    if (status == TaskStatus::Success)
        return TaskStatus::Failure;
    if (status == TaskStatus::Failure)
        return TaskStatus::Success;
    return status;
}

bool Repeater::CanExecute() const {
    if (m_endOnFailure && m_last == TaskStatus::Failure)
        return false;
    return m_repeatForever || m_executions < m_count;
}

void Repeater::OnChildExecuted(TaskStatus status) {
    ++m_executions;
    m_last = status;
    Decorator::OnChildExecuted(status);
}

void Repeater::OnEnd() {
    m_executions = 0;
    m_last = TaskStatus::Inactive;
    Decorator::OnEnd();
}

void Repeater::Deserialize(TaskReader& reader) {
    reader.Json().Optional("count", m_count);
    reader.Json().Optional("repeatForever", m_repeatForever);
    reader.Json().Optional("endOnFailure", m_endOnFailure);
    if (m_count < 0)
        reader.Json().Error("count", "must not be negative");
}

void Wait::OnStart() {
    m_startTime = Time::time();
}

TaskStatus Wait::OnUpdate() {
    return Time::time() - m_startTime >= m_waitTime ? TaskStatus::Success : TaskStatus::Running;
}

void Wait::Deserialize(TaskReader& reader) {
    reader.Json().Optional("waitTime", m_waitTime);
}

REGISTER_TASK(Sequence);
REGISTER_TASK(Selector);
REGISTER_TASK(Parallel);
REGISTER_TASK(Inverter);
REGISTER_TASK(ReturnSuccess);
REGISTER_TASK(ReturnFailure);
REGISTER_TASK(Repeater);
REGISTER_TASK(UntilFailure);
REGISTER_TASK(UntilSuccess);
REGISTER_TASK(Wait);
REGISTER_TASK(Idle);

}  // namespace platform
