#include "services/analytics/BuildBaseItem.h"

#include <utility>

#include "services/analytics/AnalyticsService.h"

namespace game {

BuildBaseItem::BuildBaseItem(std::string itemId, std::string itemCategoryId, int32_t timeToFinish)
    : _itemId(std::move(itemId)),
      _itemCategoryId(std::move(itemCategoryId)),
      _timeToFinish(timeToFinish) {}

AnalyticsFields BuildBaseItem::GetTrackingFields() const {
    return {
        {ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}, {TIME_TO_FINISH, _timeToFinish}};
}

bool BuildBaseItem::Track(std::string itemId, std::string itemCategoryId, int32_t timeToFinish) {
    const BuildBaseItem event(std::move(itemId), std::move(itemCategoryId), timeToFinish);
    return AnalyticsService::TrackEvent(event);
}

}  // namespace game
