// The "spend_virtual_currency" analytics event: the player spent premium
// currency, how much and on what.
#pragma once

#include <cstdint>
#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace game {

class SpendVirtualCurrency : public IAnalyticsEvent {
public:
    static constexpr const char* VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
    static constexpr const char* VALUE = "value";
    static constexpr const char* ITEM_NAME = "item_name";

    SpendVirtualCurrency(std::string virtualCurrencyName, int32_t value, std::string itemName);

    std::string GetEventKey() const override { return "spend_virtual_currency"; }
    AnalyticsFields GetTrackingFields() const override;

    // Builds one event and hands it to AnalyticsService::TrackEvent.
    static bool Track(std::string virtualCurrencyName, int32_t value, std::string itemName);

private:
    std::string _virtualCurrencyName;
    int32_t _value = 0;
    std::string _itemName;
};

}  // namespace game
