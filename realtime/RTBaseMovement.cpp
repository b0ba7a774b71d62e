/*
 * Supplies the parts of the movement sync that do not depend on the record type, reading the
 * session, the clock and the entity's server record for the header's template. No state is kept:
 * these are looked up again at each call.
 */
#include "realtime/RTBaseMovement.h"

#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "realtime/RTClock.h"
#include "realtime/RTState.h"
#include "realtime/ServerEntity.h"

namespace game::rt_movement {

bool SessionInMatch() {
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    // Without a session this is false, so FixedUpdate skips its physics step.
    return session != nullptr && session->GetRTState() == RTState::InMatch;
}

int64_t ServerUnixMilliseconds() {
    const RTClock* clock = RTClock::Instance();
    // Both branches read the session's UtcNow, since RTClock takes its time from there too.
    return clock != nullptr ? clock->GetUnixTime()
                            : NakamaSessionManager::UtcNow().ToUnixTimeMilliseconds();
}

platform::Vector3 EulerDegrees(const platform::Quaternion& rotation) {
    const platform::Vector3 euler = rotation.eulerAngles();
    // Repeat wraps instead of clamping: -90 becomes 270 and 360 becomes 0.
    return {platform::Mathf::Repeat(euler.x, 360.0f), platform::Mathf::Repeat(euler.y, 360.0f),
            platform::Mathf::Repeat(euler.z, 360.0f)};
}

bool ServerRecordPose(const platform::Component& component, platform::Vector3& position,
                      float& heading) {
    const ServerEntity* entity = component.GetComponent<ServerEntity>();
    // Both outputs stay untouched here, so ReceiveMovement keeps the packet's own pose.
    if (entity == nullptr)
        return false;
    const MatchEntityData& record = entity->LocalEntityData();
    position = platform::Vector3(record.x, record.y, record.z);
    heading = record.th;
    return true;
}

void LogTeleport(int behind) {
    platform::Debug::LogWarning(platform::Format("Teleport. We are {0} packets behind", behind));
}

void LogNonPositiveStep(float seconds) {
    platform::Debug::LogWarning(
        platform::Format("[WARNING] timeDiffSeconds can't be negative {0}", seconds));
    platform::Debug::LogWarning(
        platform::Format("[WARNING] Latency can't be negative {0}", seconds));
}

}  // namespace game::rt_movement
