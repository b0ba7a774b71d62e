// The "learn_recipe" analytics event: a recipe was learned.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace game {

class LearnRecipe : public IAnalyticsEvent {
public:
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";

    LearnRecipe(std::string itemId, std::string itemCategoryId);

    std::string GetEventKey() const override { return "learn_recipe"; }
    AnalyticsFields GetTrackingFields() const override;

    // Builds one event and hands it to AnalyticsService::TrackEvent.
    static bool Track(std::string itemId, std::string itemCategoryId);

private:
    std::string _itemId;
    std::string _itemCategoryId;
};

}  // namespace game
