// The "build_base_item" analytics event: a construction task was started.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace game {

class BuildBaseItem : public IAnalyticsEvent {
public:
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";
    static constexpr const char* TIME_TO_FINISH = "time_to_finish";

    BuildBaseItem(std::string itemId, std::string itemCategoryId, int32_t timeToFinish);

    std::string GetEventKey() const override { return "build_base_item"; }
    AnalyticsFields GetTrackingFields() const override;

    // Builds one event and hands it to AnalyticsService::TrackEvent.
    static bool Track(std::string itemId, std::string itemCategoryId, int32_t timeToFinish);

private:
    std::string _itemId;
    std::string _itemCategoryId;
    int32_t _timeToFinish = 0;
};

}  // namespace game
