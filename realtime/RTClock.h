// The realtime layer's view of "now": the game server's time as the online
// session estimates it (the device's UTC time plus the offset the session
// measured), for records that must carry a date every device agrees on
// (match packets, movement samples, condition end times, settled payments).
// The clock holds no time of its own: it reads the session's at every call.
#pragma once

#include <cstdint>
#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"

namespace game {

class RTClock : public platform::Component {
public:
    // 1970-01-01 00:00:00 UTC.
    static inline const platform::DateTime UNIX_REFERENCE_TIME{platform::DateTime::UnixEpochTicks,
                                                               platform::DateTimeKind::Utc};

    // The first clock created; null before one exists and after it is destroyed.
    static RTClock* Instance();

    // UTC: the session's server-corrected now (the device's clock until the
    // session has measured the offset).
    platform::DateTime ServerClock() const;
    // Milliseconds from UNIX_REFERENCE_TIME to ServerClock, truncated toward zero.
    int64_t GetUnixTime() const;
    // UNIX_REFERENCE_TIME plus that many milliseconds; a stamp beyond the
    // dates a DateTime holds gives the nearest one it holds.
    static platform::DateTime UnixTimeStampToDateTime(int64_t unixTimeStamp);
    // ServerClock in the invariant culture's default text ("MM/dd/yyyy HH:mm:ss").
    std::string GetNowStringDate() const;

    // The first clock registers; a later one leaves it in place.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline platform::Ref<RTClock> s_instance;
};

}  // namespace game
