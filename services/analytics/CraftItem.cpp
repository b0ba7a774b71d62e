#include "services/analytics/CraftItem.h"

#include <utility>

#include "services/analytics/AnalyticsService.h"

namespace game {

CraftItem::CraftItem(std::string itemId, std::string itemCategoryId, std::string craftedFrom,
                     int32_t timeToFinish, int32_t quantity)
    : _itemId(std::move(itemId)),
      _itemCategoryId(std::move(itemCategoryId)),
      _craftedFrom(std::move(craftedFrom)),
      _timeToFinish(timeToFinish),
      _quantity(quantity) {}

AnalyticsFields CraftItem::GetTrackingFields() const {
    return {{ITEM_ID, _itemId},
            {ITEM_CATEGORY_ID, _itemCategoryId},
            {CRAFTED_FROM, _craftedFrom},
            {TIME_TO_FINISH, _timeToFinish},
            {QUANTITY, _quantity}};
}

bool CraftItem::Track(std::string itemId, std::string itemCategoryId, std::string craftedFrom,
                      int32_t timeToFinish, int32_t quantity) {
    const CraftItem event(std::move(itemId), std::move(itemCategoryId), std::move(craftedFrom),
                          timeToFinish, quantity);
    return AnalyticsService::TrackEvent(event);
}

}  // namespace game
