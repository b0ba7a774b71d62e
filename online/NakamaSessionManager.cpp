#include "online/NakamaSessionManager.h"

#include "platform/time/Clock.h"

namespace game {

platform::DateTime NakamaSessionManager::UtcNow() {
    return platform::Clock::UtcNow().AddMilliseconds(
        static_cast<double>(s_serverTimeOffsetMilliseconds));
}

}  // namespace game
