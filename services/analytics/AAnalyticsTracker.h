// The one tracker the analytics facade hands every event to: it adds the
// common parameters and passes the event to the analytics client.
#pragma once

#include <string>

#include "services/analytics/IAnalyticsEvent.h"

namespace game {

class AAnalyticsTracker {
public:
    virtual ~AAnalyticsTracker() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void TrackEvent(const IAnalyticsEvent& eventToTrack) = 0;
    // A fact about the player or device sent with every later event. A
    // client without user properties drops them.
    virtual void SetUserProperty(const std::string& /*name*/, const std::string& /*value*/) {}
};

}  // namespace game
