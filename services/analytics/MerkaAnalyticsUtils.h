// The game's analytics senders: gameplay calls one of them at the moment of
// an event; it turns the game's objects into the event's values and sends the
// event through its class.
//
// The senders read the records of the subsystems that call them (items/ calls
// EndTask with its task record), so they are defined inline here and compile
// into their callers: those link game_services, and game_services links none
// of them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "items/definitions/ItemIds.h"
#include "items/tasks/TaskData.h"
#include "services/analytics/FinishTask.h"

namespace game {

class MerkaAnalyticsUtils {
public:
    // "finish_task" for a task that completed or was cancelled: the target
    // item, the time spent in whole seconds, "BUILD" for construction and
    // "CRAFT" for every other type, and whether it was cancelled.
    static void EndTask(TaskData& task);

private:
    static int32_t WholeSeconds(double seconds) {
        if (!(seconds > 0.0))
            return 0;
        return static_cast<int32_t>(std::min(std::trunc(seconds), 2147483647.0));
    }
};

inline void MerkaAnalyticsUtils::EndTask(TaskData& task) {
    // TODO: the category is the target item's definition's ItemCategories name, read from
    // the item database once it exists; until then it is sent empty.
    FinishTask::Track(ToString(task.targetId), "", WholeSeconds(task.GetTimeSpent()),
                      task.type == TaskTypes::Construction ? "BUILD" : "CRAFT",
                      task.status == TaskStatus::Cancelled ? 1 : 0);
}

}  // namespace game
