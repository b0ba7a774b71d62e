#include "realtime/RTClock.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"

namespace game {

REGISTER_COMPONENT(RTClock);

RTClock* RTClock::Instance() {
    return s_instance.Get();
}

platform::DateTime RTClock::ServerClock() const {
    return platform::Clock::UtcNow() + m_serverOffset;
}

std::string RTClock::GetNowStringDate() const {
    return ServerClock().ToString();
}

void RTClock::Awake() {
    if (s_instance.Get() == nullptr)
        s_instance = platform::Ref<RTClock>(this);
}

void RTClock::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance = platform::Ref<RTClock>();
}

}  // namespace game
