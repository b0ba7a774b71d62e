#include "services/analytics/FtueLandmark.h"

#include <utility>

#include "services/analytics/AnalyticsService.h"
#include "services/analytics/NamedAnalyticsEvent.h"

namespace game {

bool FtueLandmark::Track(int32_t ftueStep, std::string ftueDescription) {
    const AnalyticsConfig& config = AnalyticsService::Config();
    return NamedAnalyticsEvent::Track(config.FtueEventName,
                                      {{config.FtueStepParameterName, ftueStep},
                                       {FTUE_STEP_DESCRIPTION, std::move(ftueDescription)}});
}

}  // namespace game
