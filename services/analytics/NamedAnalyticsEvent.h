// An analytics event whose name and fields its sender gives at once: the
// senders of MerkaAnalyticsUtils, the landmarks and the health checks.
#pragma once

#include <string>
#include <utility>

#include "services/analytics/IAnalyticsEvent.h"

namespace game {

class NamedAnalyticsEvent : public IAnalyticsEvent {
public:
    NamedAnalyticsEvent(std::string eventKey, AnalyticsFields fields)
        : _eventKey(std::move(eventKey)), _fields(std::move(fields)) {}

    std::string GetEventKey() const override { return _eventKey; }
    AnalyticsFields GetTrackingFields() const override { return _fields; }

    // Builds one event and hands it to AnalyticsService::TrackEvent.
    static bool Track(std::string eventKey, AnalyticsFields fields);

private:
    std::string _eventKey;
    AnalyticsFields _fields;
};

}  // namespace game
