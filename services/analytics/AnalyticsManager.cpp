#include "services/analytics/AnalyticsManager.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(AnalyticsManager);

}  // namespace game
