// One analytics event of the game: its name and its own fields, in the order
// the publisher's analysis reads them. The tracker sends the common
// parameters ahead of these fields.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

// The boxed value of one field; anything else the game wants to send is text.
using AnalyticsValue = std::variant<std::string, int32_t, int64_t, float, double, bool>;
// Field name to value, in sending order.
using AnalyticsFields = std::vector<std::pair<std::string, AnalyticsValue>>;

class IAnalyticsEvent {
public:
    virtual ~IAnalyticsEvent() = default;
    virtual std::string GetEventKey() const = 0;
    virtual AnalyticsFields GetTrackingFields() const = 0;
};

}  // namespace game
