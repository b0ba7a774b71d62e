// The "finish_task" analytics event: a timed task ended, completed or
// cancelled.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace game {

class FinishTask : public IAnalyticsEvent {
public:
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";
    static constexpr const char* TIME_SPENT = "time_spent";
    static constexpr const char* TASK_TYPE = "task_type";
    static constexpr const char* CANCELED = "canceled";

    FinishTask(std::string itemId, std::string itemCategoryId, int32_t timeSpent,
               std::string taskType, int32_t canceled);

    std::string GetEventKey() const override { return "finish_task"; }
    AnalyticsFields GetTrackingFields() const override;

    // Builds one event and hands it to AnalyticsService::TrackEvent.
    static bool Track(std::string itemId, std::string itemCategoryId, int32_t timeSpent,
                      std::string taskType, int32_t canceled);

private:
    std::string _itemId;
    std::string _itemCategoryId;
    int32_t _timeSpent = 0;
    std::string _taskType;
    int32_t _canceled = 0;  // 1 or 0
};

}  // namespace game
