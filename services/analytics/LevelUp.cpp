#include "services/analytics/LevelUp.h"

#include <utility>

#include "services/analytics/NamedAnalyticsEvent.h"

namespace game {

bool LevelUp::Track(int32_t olderLevel, int32_t newLevel, std::string xpDistribution) {
    return NamedAnalyticsEvent::Track(EVENT_KEY, {{OLDER_LEVEL, olderLevel},
                                                  {NEW_LEVEL, newLevel},
                                                  {XP_DISTRIBUTION, std::move(xpDistribution)}});
}

}  // namespace game
