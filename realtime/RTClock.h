// The realtime layer's view of "now": the device's UTC time corrected by the
// offset measured against the game server, for records that must carry a
// date both sides agree on (match packets, settled payments).
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"

namespace game {

class RTClock : public platform::Component {
public:
    // The first clock created; null before one exists and after it is destroyed.
    static RTClock* Instance();

    // UTC: the device's clock plus the measured server offset (zero until measured).
    platform::DateTime ServerClock() const;
    // ServerClock in the invariant culture's default text ("MM/dd/yyyy HH:mm:ss").
    std::string GetNowStringDate() const;

    // Server time minus device time, as the online session measured it.
    void SetServerOffset(platform::TimeSpan offset) { m_serverOffset = offset; }

    // The first clock registers; a later one leaves it in place.
    void Awake() override;
    void OnDestroy() override;

private:
    platform::TimeSpan m_serverOffset;

    static inline platform::Ref<RTClock> s_instance;
};

}  // namespace game
