// The publisher's "earn_virtual_currency" event: the player received premium
// currency, how much and from what.
#pragma once

#include <cstdint>
#include <string>

namespace game {

class EarnVirtualCurrency {
public:
    static constexpr const char* EVENT_KEY = "earn_virtual_currency";
    static constexpr const char* VIRTUAL_CURRENCY_NAME = "virtual_currency_name";
    static constexpr const char* VALUE = "value";
    static constexpr const char* SOURCE_ID = "source_id";

    static bool Track(std::string virtualCurrencyName, int32_t value, std::string sourceId);
};

}  // namespace game
