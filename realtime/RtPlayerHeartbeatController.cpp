/*
 * Sends a match message when the 10 s timer has run out, and another when the app's pause state
 * changes. Update and OnApplicationPause both ask IsReady first, because SendHeartbeat uses the
 * session without a null check. m_paused holds the timer still and filters repeated pause events.
 */
#include "realtime/RtPlayerHeartbeatController.h"

#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/RTPacket.h"

namespace game {

REGISTER_COMPONENT(RtPlayerHeartbeatController);

void RtPlayerHeartbeatController::Awake() {
    m_survivor = GetComponent<Survivor>();
    if (!m_survivor)
        platform::Debug::LogError(
            "[ERROR] RtPlayerHeartbeatController needs a Survivor on the same object");
}

bool RtPlayerHeartbeatController::IsReady() const {
    const Survivor* survivor = m_survivor.Get();
    if (survivor == nullptr || !survivor->IsLocalPlayer())
        return false;
    const SurvivorPlayer* player = survivor->Player();
    if (player == nullptr || player->PlayerId().empty())
        return false;
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    return session != nullptr && session->GetRTState() == RTState::InMatch;
}

// Rewinds before looking for the main player, so a missing one costs a whole period instead of a
// new try on the next frame.
void RtPlayerHeartbeatController::SendHeartbeat() {
    m_timer.Rewind(false);
    const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer();
    if (main == nullptr)
        return;
    NakamaSessionManager::Instance()->SendRTJson(main->PlayerId(),
                                                 static_cast<int64_t>(RTOpCodes::PlayerHeartbeat));
}

// The timer is advanced before IsReady is asked, so time also counts while the player is not
// ready.
void RtPlayerHeartbeatController::Update() {
    if (m_paused)
        return;
    // Scaled time: a paused game sends no heartbeats.
    if (m_timer.Update(platform::Time::deltaTime()) && IsReady())
        SendHeartbeat();
}

void RtPlayerHeartbeatController::OnApplicationPause(bool paused) {
    if (paused == m_paused)
        return;
    if (IsReady()) {
        if (paused) {
            if (const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer())
                NakamaSessionManager::Instance()->SendRTJson(
                    main->PlayerId(), static_cast<int64_t>(RTOpCodes::PlayerGoesToBackground));
        } else {
            // This also rewinds the timer, so the next regular heartbeat comes a full period after
            // the return.
            SendHeartbeat();
        }
    }
    // Stored even when nothing was sent, since Update depends on it.
    m_paused = paused;
}

}  // namespace game
