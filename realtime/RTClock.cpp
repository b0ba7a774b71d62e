/*
 * Gives the session's corrected UTC time in several forms and turns millisecond stamps back into
 * dates. Readings all pass through ServerClock, while Awake and OnDestroy keep the shared
 * instance.
 */
#include "realtime/RTClock.h"

#include <algorithm>

#include "online/NakamaSessionManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(RTClock);

RTClock* RTClock::Instance() {
    return s_instance.Get();
}

platform::DateTime RTClock::ServerClock() const {
    return NakamaSessionManager::UtcNow();
}

int64_t RTClock::GetUnixTime() const {
    return ServerClock().ToUnixTimeMilliseconds();
}

platform::DateTime RTClock::UnixTimeStampToDateTime(int64_t unixTimeStamp) {
    // Stamps come from other devices: bound them before they are scaled to
    // ticks, where a large one would overflow.
    constexpr int64_t ticksPerMs = platform::TimeSpan::TicksPerMillisecond;
    // Counted from the epoch, the start of year 1 is negative: -62,135,596,800,000 ms.
    constexpr int64_t earliest = -platform::DateTime::UnixEpochTicks / ticksPerMs;
    constexpr int64_t latest =
        (platform::DateTime::MaxTicks - platform::DateTime::UnixEpochTicks) / ticksPerMs;
    return platform::DateTime::FromUnixTimeMilliseconds(
        std::clamp(unixTimeStamp, earliest, latest));
}

std::string RTClock::GetNowStringDate() const {
    return ServerClock().ToString();
}

void RTClock::Awake() {
    if (s_instance.Get() == nullptr)
        s_instance = platform::Ref<RTClock>(this);
}

void RTClock::OnDestroy() {
    // Destroying a later clock must not unregister the first. When the first goes, a surviving
    // later clock does not take its place, because only Awake registers.
    if (s_instance.Get() == this)
        s_instance = platform::Ref<RTClock>();
}

}  // namespace game
