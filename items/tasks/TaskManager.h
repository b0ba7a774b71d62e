// The app's one list of timed tasks, evaluated once a second of unscaled time
// against server time: units become available one by one as progress passes
// each unit's share, and the task completes when its length has passed. It
// pays and delivers nothing itself; its listeners do.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/definitions/ItemIds.h"
#include "items/tasks/ITaskListener.h"
#include "items/tasks/TaskData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class TaskManager : public platform::Component {
public:
    TaskManager();

    // The registered manager, or null.
    static TaskManager* Instance();
    // A development setting: every new task lasts 2 seconds. Always off
    // outside development builds.
    bool CheatMode() const { return m_cheatMode; }

    // Appends `existingTasks` when given (saved tasks come through AddTask
    // before), keeps a root object alive across scene loads and starts the
    // evaluation.
    void Initialize(const std::vector<TaskDataPtr>* existingTasks);
    bool IsInitialized() const { return m_isInitialized; }

    // A listener is registered once, and must remove itself before it goes away.
    void AddListener(ITaskListener* listener);
    void RemoveListener(ITaskListener* listener);

    // `initStatus` Pending queues the task behind a running one of the same
    // processor; Progress starts it. Listeners hear of it as new.
    TaskDataPtr CreateTask(ItemIds itemId, int targetQuantity, std::string_view processorId,
                           double totalTime, TaskStatus initStatus, TaskTypes type,
                           int32_t creationDate);
    // Appends without notification (loading).
    void AddTask(const TaskDataPtr& task);
    // Finished when the task was completed, Cancelled otherwise.
    void RemoveTask(const TaskDataPtr& task);
    // A task not in the list is ignored.
    void RemoveActiveTask(const TaskDataPtr& task, bool cancelled);
    // Removes the task as cancelled and activates the processor's next one.
    void CancelTask(const TaskDataPtr& task);
    // Finishes the task early; the next evaluation completes it.
    void SkipTimeTask(const TaskDataPtr& task);
    void QuickCompleteTask(const TaskDataPtr& task);
    // Activates the processor's first pending task, resuming its progress.
    bool TryToActiveNextTask(std::string_view processorId, TaskDataPtr& task);
    // The same for the first pending task making `itemId`, only while none
    // of the processor's tasks is running.
    bool TryToActiveNextTask(std::string_view processorId, ItemIds itemId, TaskDataPtr& task);

    // Queries, over the task list in order.
    const std::vector<TaskDataPtr>& GetAllActiveTasks() const { return m_tasks; }
    TaskDataPtr GetTask(std::string_view id) const;
    TaskDataPtr GetFirstTask(ItemIds itemId) const;
    void GetActiveTasks(std::string_view processorId, std::vector<TaskDataPtr>& list) const;
    void GetActiveTasks(std::string_view processorId, std::vector<TaskDataPtr>& list,
                        bool clearList) const;
    std::vector<TaskDataPtr> GetActiveTasks(std::string_view processorId, TaskStatus status) const;
    // The processor's tasks of that type that are pending or running.
    void GetActiveTasks(std::string_view processorId, TaskTypes type,
                        std::vector<TaskDataPtr>& list) const;
    void GetActiveTasks(TaskTypes type, std::vector<TaskDataPtr>& list) const;
    int GetActiveTasksCount(std::string_view processorId) const;
    int GetActiveTasksCount(std::string_view processorId, TaskStatus status) const;
    bool HasTheProcessorTasksInTaskStatus(std::string_view processorId, TaskStatus status) const;
    // The first of the processor's tasks of that type that is pending or running.
    TaskDataPtr GetFirstActiveTask(std::string_view processorId, TaskTypes type) const;
    bool HasTaskType(std::string_view processorId, TaskTypes type) const;
    bool IsFirstActiveTaskProgressGreaterOrEqualThan(std::string_view processorId, TaskTypes type,
                                                     float p) const;
    void GetAllTaskProcessors(std::vector<std::string>& list) const;

    // One pass over every task: new units, completions.
    void EvaluateTasks();

    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void CompleteTask(const TaskDataPtr& task);
    void ActivateTask(const TaskDataPtr& task);
    // Tells every listener, then asks for a forced, debounced save.
    void TaskUpdatedState(const TaskDataPtr& task, TaskStatus status, bool isNew);
    void NotifyNewQuantity(const TaskDataPtr& task);

    bool m_cheatMode = false;
    float m_elapsedTime = 0.0f;
    std::vector<TaskDataPtr> m_tasks;
    std::vector<TaskDataPtr> m_internalCacheTask;
    std::vector<ITaskListener*> m_listeners;
    bool m_isInitialized = false;
    float m_evaluateInterval = 1.0f;

    static inline platform::Ref<TaskManager> s_instance;
};

}  // namespace game
