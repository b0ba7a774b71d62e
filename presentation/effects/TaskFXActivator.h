// Benches show whether they are working: the task-driven effects of a bench
// (smoke, fire, lights, sounds) follow the crafting tasks that the bench
// processes, and hear of every unit it delivers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "items/tasks/ITaskListener.h"
#include "items/tasks/TaskData.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class BuildingSO;

enum class TaskFXStatusType : int32_t { Stopped = 0, InProgress = 1, UpdatedQuantity = 2 };

// An effect that follows a bench's work.
class BaseFXActivator : public platform::Component {
public:
    virtual void UpdateState(TaskFXStatusType type) = 0;
};

class TaskFXActivator : public platform::Component, public ITaskListener {
public:
    // Takes the tasks of that processor; initialised only with a real id.
    void Initialize(std::string_view whoProcessTheTaskUID);
    bool Initialized() const { return m_initialized; }
    const std::string& WhoProcessTheTaskUID() const { return m_whoProcessTheTaskUID; }
    // InProgress while one of the processor's active tasks runs, else Stopped.
    void UpdateActiveTasksStatus();
    // A repeated state is passed on only for UpdatedQuantity.
    void CallFX(TaskFXStatusType type);
    TaskFXStatusType CurrentFXState() const { return m_currentFXState; }

    void SetBuilding(const BuildingSO* building) { m_buildingSO = building; }
    void SetEffects(std::vector<platform::Ref<BaseFXActivator>> effects) {
        m_fx = std::move(effects);
    }

    void TaskStatusChanged(const TaskDataPtr& task, TaskStatus newStatus, bool isNew) override;
    void TaskNewQuantityCompleted(const TaskDataPtr& task) override;

    // "m_buildingSO" (a building definition), "m_fx" (paths below this
    // object of the effects, in order).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsOwnTask(const TaskDataPtr& task) const;

    const BuildingSO* m_buildingSO = nullptr;
    std::vector<platform::Ref<BaseFXActivator>> m_fx;
    std::vector<std::string> m_fxPaths;
    TaskFXStatusType m_currentFXState = TaskFXStatusType::Stopped;
    std::string m_whoProcessTheTaskUID;
    std::vector<TaskDataPtr> m_tasksData;
    bool m_initialized = false;
    bool m_listening = false;
};

}  // namespace game
