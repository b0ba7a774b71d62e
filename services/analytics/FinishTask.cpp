#include "services/analytics/FinishTask.h"

#include <utility>

#include "services/analytics/AnalyticsService.h"

namespace game {

FinishTask::FinishTask(std::string itemId, std::string itemCategoryId, int32_t timeSpent,
                       std::string taskType, int32_t canceled)
    : _itemId(std::move(itemId)),
      _itemCategoryId(std::move(itemCategoryId)),
      _timeSpent(timeSpent),
      _taskType(std::move(taskType)),
      _canceled(canceled) {}

AnalyticsFields FinishTask::GetTrackingFields() const {
    return {
        {ITEM_ID, _itemId},       {ITEM_CATEGORY_ID, _itemCategoryId},
        {TIME_SPENT, _timeSpent}, {TASK_TYPE, _taskType},
        {CANCELED, _canceled},
    };
}

bool FinishTask::Track(std::string itemId, std::string itemCategoryId, int32_t timeSpent,
                       std::string taskType, int32_t canceled) {
    const FinishTask event(std::move(itemId), std::move(itemCategoryId), timeSpent,
                           std::move(taskType), canceled);
    return AnalyticsService::TrackEvent(event);
}

}  // namespace game
