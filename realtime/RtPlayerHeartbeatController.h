// On a survivor: while its local player is in a match, tells the other
// players every 10 s of game time that the player is still there, and tells
// them when the app goes to the background and comes back.
#pragma once

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class Survivor;

class RtPlayerHeartbeatController : public platform::Component {
public:
    static constexpr float HEARTBEAT_SECONDS = 10.0f;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    // The survivor is the local player, with an id, and the session is in a
    // match.
    bool IsReady() const;
    void SendHeartbeat();

    // Keeps its reached state while not ready, so the first ready frame sends.
    Timer m_timer{HEARTBEAT_SECONDS};
    platform::Ref<Survivor> m_survivor;
    bool m_paused = false;
};

}  // namespace game
