// The object that carries the analytics service through the app's life; it
// survives the teardown after the game is kicked out, so a restart reports
// through the same service.
#pragma once

#include "platform/object/Component.h"

namespace game {

// No behaviour of its own; the start-up is AnalyticsInit's.
class AnalyticsManager : public platform::Component {};

}  // namespace game
