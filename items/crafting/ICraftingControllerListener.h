// Who hears of every change of a crafting task: the crafting screens, the
// benches and the buildings under construction in the city.
#pragma once

#include "items/tasks/TaskData.h"

namespace game {

class ICraftingControllerListener {
public:
    virtual ~ICraftingControllerListener() = default;
    virtual void CraftingTaskUpdated(const TaskDataPtr& task) = 0;
};

}  // namespace game
