#include "items/tasks/TaskManager.h"

#include <algorithm>
#include <cmath>

#include "items/tasks/TimeManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "save/SaveGameManager.h"
#include "services/analytics/MerkaAnalyticsUtils.h"

namespace game {
namespace {

constexpr double CHEAT_MODE_TASK_SECONDS = 2.0;

}  // namespace

REGISTER_COMPONENT(TaskManager);

TaskManager::TaskManager() {
    m_tasks.reserve(50);
    m_internalCacheTask.reserve(20);
    m_listeners.reserve(20);
}

TaskManager* TaskManager::Instance() {
    return s_instance.Get();
}

void TaskManager::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_cheatMode", m_cheatMode);
}

void TaskManager::Awake() {
    if (!s_instance)
        s_instance = this;
    if (!platform::Application::isDebugBuild())
        m_cheatMode = false;
}

void TaskManager::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void TaskManager::Initialize(const std::vector<TaskDataPtr>* existingTasks) {
    if (existingTasks != nullptr)
        m_tasks.insert(m_tasks.end(), existingTasks->begin(), existingTasks->end());
    if (transform()->parent() == nullptr)
        platform::GameObject::DontDestroyOnLoad(gameObject());
    m_isInitialized = true;
}

void TaskManager::AddListener(ITaskListener* listener) {
    if (listener == nullptr)
        return;
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void TaskManager::RemoveListener(ITaskListener* listener) {
    std::erase(m_listeners, listener);
}

TaskDataPtr TaskManager::CreateTask(ItemIds itemId, int targetQuantity,
                                    std::string_view processorId, double totalTime,
                                    TaskStatus initStatus, TaskTypes type, int32_t creationDate) {
    const double length = m_cheatMode ? CHEAT_MODE_TASK_SECONDS : totalTime;
    auto task =
        std::make_shared<TaskData>(itemId, targetQuantity, length, type, processorId, creationDate);
    m_tasks.push_back(task);
    task->ChangeStatus(initStatus);
    TaskUpdatedState(task, task->status, true);
    return task;
}

void TaskManager::AddTask(const TaskDataPtr& task) {
    if (task != nullptr)
        m_tasks.push_back(task);
}

void TaskManager::RemoveTask(const TaskDataPtr& task) {
    if (task == nullptr)
        return;
    RemoveActiveTask(task, task->status != TaskStatus::Completed);
}

void TaskManager::RemoveActiveTask(const TaskDataPtr& task, bool cancelled) {
    const auto it = std::find(m_tasks.begin(), m_tasks.end(), task);
    if (task == nullptr || it == m_tasks.end())
        return;
    m_tasks.erase(it);
    if (cancelled) {
        task->status = TaskStatus::Cancelled;
        MerkaAnalyticsUtils::EndTask(*task);
        TaskUpdatedState(task, TaskStatus::Cancelled, false);
    } else {
        task->status = TaskStatus::Finished;
        TaskUpdatedState(task, TaskStatus::Finished, false);
    }
}

void TaskManager::CancelTask(const TaskDataPtr& task) {
    if (task == nullptr)
        return;
    RemoveActiveTask(task, true);
    TaskDataPtr next;
    TryToActiveNextTask(task->GetWhoProcessTheTaskID(), next);
}

void TaskManager::SkipTimeTask(const TaskDataPtr& task) {
    if (task == nullptr)
        return;
    task->SetSpeedUp(true);
    task->progress = 1.0;
    task->startDate = TimeManager::ServerNow().AddSeconds(-task->lengthInSeconds);
}

void TaskManager::QuickCompleteTask(const TaskDataPtr& task) {
    if (task == nullptr)
        return;
    task->progress = 1.0;
    task->startDate = TimeManager::ServerNow().AddSeconds(-task->lengthInSeconds);
    TaskDataPtr next;
    TryToActiveNextTask(task->GetWhoProcessTheTaskID(), next);
    TaskUpdatedState(task, TaskStatus::Completed, false);
}

bool TaskManager::TryToActiveNextTask(std::string_view processorId, TaskDataPtr& task) {
    task = nullptr;
    // A scratch copy: listeners of the activation may change the task list.
    GetActiveTasks(processorId, m_internalCacheTask);
    for (const TaskDataPtr& candidate : m_internalCacheTask) {
        if (candidate->status == TaskStatus::Pending) {
            task = candidate;
            break;
        }
    }
    m_internalCacheTask.clear();
    if (task == nullptr)
        return false;
    ActivateTask(task);
    return true;
}

bool TaskManager::TryToActiveNextTask(std::string_view processorId, ItemIds itemId,
                                      TaskDataPtr& task) {
    task = nullptr;
    if (itemId == ItemIds::None)
        return false;
    GetActiveTasks(processorId, m_internalCacheTask);
    const bool running =
        std::any_of(m_internalCacheTask.begin(), m_internalCacheTask.end(),
                    [](const TaskDataPtr& t) { return t->status == TaskStatus::Progress; });
    if (!running) {
        for (const TaskDataPtr& candidate : m_internalCacheTask) {
            if (candidate->status == TaskStatus::Pending && candidate->targetId == itemId) {
                task = candidate;
                break;
            }
        }
    }
    m_internalCacheTask.clear();
    if (task == nullptr)
        return false;
    ActivateTask(task);
    return true;
}

void TaskManager::ActivateTask(const TaskDataPtr& task) {
    task->ChangeStatus(TaskStatus::Progress);
    TaskUpdatedState(task, TaskStatus::Progress, false);
}

TaskDataPtr TaskManager::GetTask(std::string_view id) const {
    for (const TaskDataPtr& task : m_tasks) {
        if (task->GetId() == id)
            return task;
    }
    return nullptr;
}

TaskDataPtr TaskManager::GetFirstTask(ItemIds itemId) const {
    for (const TaskDataPtr& task : m_tasks) {
        if (task->targetId == itemId)
            return task;
    }
    return nullptr;
}

void TaskManager::GetActiveTasks(std::string_view processorId,
                                 std::vector<TaskDataPtr>& list) const {
    GetActiveTasks(processorId, list, true);
}

void TaskManager::GetActiveTasks(std::string_view processorId, std::vector<TaskDataPtr>& list,
                                 bool clearList) const {
    if (clearList)
        list.clear();
    for (const TaskDataPtr& task : m_tasks) {
        if (task->GetWhoProcessTheTaskID() == processorId)
            list.push_back(task);
    }
}

std::vector<TaskDataPtr> TaskManager::GetActiveTasks(std::string_view processorId,
                                                     TaskStatus status) const {
    std::vector<TaskDataPtr> list;
    for (const TaskDataPtr& task : m_tasks) {
        if (task->GetWhoProcessTheTaskID() == processorId && task->status == status)
            list.push_back(task);
    }
    return list;
}

void TaskManager::GetActiveTasks(std::string_view processorId, TaskTypes type,
                                 std::vector<TaskDataPtr>& list) const {
    list.clear();
    for (const TaskDataPtr& task : m_tasks) {
        if (task->GetWhoProcessTheTaskID() == processorId && task->type == type &&
            IsPendingOrRunning(*task))
            list.push_back(task);
    }
}

void TaskManager::GetActiveTasks(TaskTypes type, std::vector<TaskDataPtr>& list) const {
    list.clear();
    for (const TaskDataPtr& task : m_tasks) {
        if (task->type == type)
            list.push_back(task);
    }
}

int TaskManager::GetActiveTasksCount(std::string_view processorId) const {
    return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), [&](const auto& task) {
        return task->GetWhoProcessTheTaskID() == processorId;
    }));
}

int TaskManager::GetActiveTasksCount(std::string_view processorId, TaskStatus status) const {
    return static_cast<int>(std::count_if(m_tasks.begin(), m_tasks.end(), [&](const auto& task) {
        return task->GetWhoProcessTheTaskID() == processorId && task->status == status;
    }));
}

bool TaskManager::HasTheProcessorTasksInTaskStatus(std::string_view processorId,
                                                   TaskStatus status) const {
    return GetActiveTasksCount(processorId, status) > 0;
}

TaskDataPtr TaskManager::GetFirstActiveTask(std::string_view processorId, TaskTypes type) const {
    for (const TaskDataPtr& task : m_tasks) {
        if (task->GetWhoProcessTheTaskID() == processorId && task->type == type &&
            IsPendingOrRunning(*task))
            return task;
    }
    return nullptr;
}

bool TaskManager::HasTaskType(std::string_view processorId, TaskTypes type) const {
    return std::any_of(m_tasks.begin(), m_tasks.end(), [&](const TaskDataPtr& task) {
        return task->GetWhoProcessTheTaskID() == processorId && task->type == type;
    });
}

bool TaskManager::IsFirstActiveTaskProgressGreaterOrEqualThan(std::string_view processorId,
                                                              TaskTypes type, float p) const {
    const TaskDataPtr task = GetFirstActiveTask(processorId, type);
    return task != nullptr && task->progress >= p;
}

void TaskManager::GetAllTaskProcessors(std::vector<std::string>& list) const {
    list.clear();
    for (const TaskDataPtr& task : m_tasks) {
        const std::string& processor = task->GetWhoProcessTheTaskID();
        if (std::find(list.begin(), list.end(), processor) == list.end())
            list.push_back(processor);
    }
}

void TaskManager::Update() {
    if (!m_isInitialized)
        return;
    // Unscaled: pausing the game does not stop the tasks.
    m_elapsedTime += platform::Time::unscaledDeltaTime();
    if (m_elapsedTime >= m_evaluateInterval) {
        m_elapsedTime = 0.0f;
        EvaluateTasks();
    }
}

void TaskManager::EvaluateTasks() {
    if (!m_isInitialized) {
        platform::Debug::LogWarning("[WARNING] " + gameObject()->name() +
                                    " isn't initialize yet. Can't evaluate tasks");
        return;
    }
    // The length is read at every step: tasks that listeners add during the
    // pass are evaluated too; when a listener removes the current task, the
    // one that moves into its place waits for the next pass.
    for (size_t i = 0; i < m_tasks.size(); ++i) {
        const TaskDataPtr task = m_tasks[i];  // kept alive while listeners run
        if (task == nullptr)
            break;
        const float p = task->GetProgress();
        const int done = static_cast<int>(std::floor(p * static_cast<float>(task->targetQuantity)));
        if (task->quantityCompleted < done) {
            task->quantityCompleted = std::min(done, task->targetQuantity);
            if (task->GetQuantityNoCollected() > 0)
                NotifyNewQuantity(task);
        }
        if (p >= 1.0f && task->status == TaskStatus::Progress)
            CompleteTask(task);
    }
}

void TaskManager::CompleteTask(const TaskDataPtr& task) {
    task->status = TaskStatus::Completed;
    TaskUpdatedState(task, TaskStatus::Completed, false);
    MerkaAnalyticsUtils::EndTask(*task);
}

void TaskManager::NotifyNewQuantity(const TaskDataPtr& task) {
    const std::vector<ITaskListener*> listeners = m_listeners;
    for (ITaskListener* listener : listeners) {
        // One removed by an earlier listener of this call is not called.
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->TaskNewQuantityCompleted(task);
    }
}

void TaskManager::TaskUpdatedState(const TaskDataPtr& task, TaskStatus status, bool isNew) {
    const std::vector<ITaskListener*> listeners = m_listeners;
    for (ITaskListener* listener : listeners) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->TaskStatusChanged(task, status, isNew);
    }
    if (SaveGameManager* saves = SaveGameManager::Instance())
        saves->SaveGame(true, false, false, false);
}

}  // namespace game
