#include "services/analytics/LearnRecipe.h"

#include <utility>

#include "services/analytics/AnalyticsService.h"

namespace game {

LearnRecipe::LearnRecipe(std::string itemId, std::string itemCategoryId)
    : _itemId(std::move(itemId)), _itemCategoryId(std::move(itemCategoryId)) {}

AnalyticsFields LearnRecipe::GetTrackingFields() const {
    return {{ITEM_ID, _itemId}, {ITEM_CATEGORY_ID, _itemCategoryId}};
}

bool LearnRecipe::Track(std::string itemId, std::string itemCategoryId) {
    const LearnRecipe event(std::move(itemId), std::move(itemCategoryId));
    return AnalyticsService::TrackEvent(event);
}

}  // namespace game
