/*
 * Turns a currency name, an amount and an item name into three fields under fixed keys, held by a
 * stack event that ends when Track returns.
 */
#include "services/analytics/SpendVirtualCurrency.h"

#include <utility>

#include "services/analytics/AnalyticsService.h"

namespace game {

SpendVirtualCurrency::SpendVirtualCurrency(std::string virtualCurrencyName, int32_t value,
                                           std::string itemName)
    : _virtualCurrencyName(std::move(virtualCurrencyName)),
      _value(value),
      _itemName(std::move(itemName)) {}

AnalyticsFields SpendVirtualCurrency::GetTrackingFields() const {
    // The amount stays an int32_t; the names are copied, so GetTrackingFields can be called again.
    return {{VIRTUAL_CURRENCY_NAME, _virtualCurrencyName}, {VALUE, _value}, {ITEM_NAME, _itemName}};
}

bool SpendVirtualCurrency::Track(std::string virtualCurrencyName, int32_t value,
                                 std::string itemName) {
    const SpendVirtualCurrency event(std::move(virtualCurrencyName), value, std::move(itemName));
    return AnalyticsService::TrackEvent(event);
}

}  // namespace game
