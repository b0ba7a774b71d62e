// The "craft_item" analytics event: a crafting, melting or research task was started.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace game {

class CraftItem : public IAnalyticsEvent {
public:
    static constexpr const char* ITEM_ID = "item_id";
    static constexpr const char* ITEM_CATEGORY_ID = "item_category_id";
    static constexpr const char* CRAFTED_FROM = "crafted_from";
    static constexpr const char* TIME_TO_FINISH = "time_to_finish";
    static constexpr const char* QUANTITY = "quantity";

    CraftItem(std::string itemId, std::string itemCategoryId, std::string craftedFrom,
              int32_t timeToFinish, int32_t quantity);

    std::string GetEventKey() const override { return "craft_item"; }
    AnalyticsFields GetTrackingFields() const override;

    // Builds one event and hands it to AnalyticsService::TrackEvent.
    static bool Track(std::string itemId, std::string itemCategoryId, std::string craftedFrom,
                      int32_t timeToFinish, int32_t quantity);

private:
    std::string _itemId;
    std::string _itemCategoryId;
    std::string _craftedFrom;
    int32_t _timeToFinish = 0;
    int32_t _quantity = 0;
};

}  // namespace game
