#include "services/analytics/EarnVirtualCurrency.h"

#include <utility>

#include "services/analytics/NamedAnalyticsEvent.h"

namespace game {

bool EarnVirtualCurrency::Track(std::string virtualCurrencyName, int32_t value,
                                std::string sourceId) {
    return NamedAnalyticsEvent::Track(EVENT_KEY,
                                      {{VIRTUAL_CURRENCY_NAME, std::move(virtualCurrencyName)},
                                       {VALUE, value},
                                       {SOURCE_ID, std::move(sourceId)}});
}

}  // namespace game
