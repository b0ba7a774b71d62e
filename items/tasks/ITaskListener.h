// Who hears about timed tasks: the crafting controller, the effects that show
// work on buildings, the quest manager. Called synchronously, inside the task
// manager's evaluation and operations.
#pragma once

#include "items/tasks/TaskData.h"

namespace game {

class ITaskListener {
public:
    virtual ~ITaskListener() = default;
    virtual void TaskStatusChanged(const TaskDataPtr& task, TaskStatus newStatus, bool isNew) = 0;
    // More units of the task are done and not yet collected.
    virtual void TaskNewQuantityCompleted(const TaskDataPtr& task) = 0;
};

}  // namespace game
