/*
 * Moves the caller's key and fields into a stack event and returns whatever TrackEvent answers for
 * it.
 */
#include "services/analytics/NamedAnalyticsEvent.h"

#include "services/analytics/AnalyticsService.h"

namespace game {

bool NamedAnalyticsEvent::Track(std::string eventKey, AnalyticsFields fields) {
    const NamedAnalyticsEvent event(std::move(eventKey), std::move(fields));
    return AnalyticsService::TrackEvent(event);
}

}  // namespace game
