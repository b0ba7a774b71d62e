#include "services/analytics/LevelStart.h"

#include <utility>

#include "services/analytics/NamedAnalyticsEvent.h"

namespace game {

bool LevelStart::Track(std::string levelName, std::string levelFrom, int32_t travelPoints) {
    return NamedAnalyticsEvent::Track(EVENT_KEY, {{LEVEL_NAME, std::move(levelName)},
                                                  {LEVEL_FROM, std::move(levelFrom)},
                                                  {TRAVEL_POINTS, travelPoints}});
}

}  // namespace game
