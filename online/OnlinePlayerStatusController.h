// The last known status of every player the game hears of, the local
// player's own included, which the squad features read to find where the
// squad's members play. It builds and publishes the local player's status
// (one second of game time after the last change) and keeps the statuses the
// session hears of followed players.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "online/OnlinePlayerStatusData.h"
#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "realtime/RTState.h"

namespace platform {
struct UserPresence;
}

namespace game {

class Party;
class SurvivorPlayer;

class OnlinePlayerStatusController : public platform::Component {
public:
    // (the record as it is now, whether the player went offline)
    using PlayerStatusChangedHandler = platform::Event<const OnlinePlayerStatusData&, bool>;

    // Game time between a change of the local status and its publication;
    // it stands still while the time scale is 0.
    static constexpr float DEFAULT_SEND_STATUS_DELAY = 1.0f;
    // The room kept for a status payload; a larger one is logged and still sent.
    static constexpr size_t STATUS_BUFFER_SIZE = 512;

    // The registered controller, or null.
    static OnlinePlayerStatusController* Instance() { return s_instance.Get(); }

    // The last status known of `playerId`; false when none is known (or
    // there is no controller).
    static bool GetPlayerStatus(const std::string& playerId, OnlinePlayerStatusData& status);

    // Regenerates and publishes the main local player's status, when there
    // is a controller, the game's start-up finished without errors and a
    // main local player exists.
    static void GenerateMainPlayerStatus();
    // Rebuilds the player's own record (level, place, mission, match, party),
    // raises PlayerStatusChanged and publishes it after the delay; a
    // publication still pending is replaced.
    void GeneratePlayerStatus(const SurvivorPlayer& player);
    // The standard base64 of the record's payload.
    static std::string GetStatusString(const OnlinePlayerStatusData& status);

    // Keeps the status that a presence carries as its player's; a status text
    // that cannot be read is logged and raises nothing.
    void SavePlayerStatusFromUserPresence(const platform::UserPresence& presence, bool playerExit);
    // Keeps `status` as its player's last known one: the player's record is
    // updated in place, or added when it is the first.
    void SavePlayerStatus(const OnlinePlayerStatusData& status);

    const std::vector<OnlinePlayerStatusData>& OnlinePlayersStatus() const {
        return m_onlinePlayersStatus;
    }
    // A publication waits for its delay.
    bool PublicationPending() const { return static_cast<bool>(m_sendStatusUpdateCoroutine); }

    // Raised for the local record when it is rebuilt and for every status read.
    static inline PlayerStatusChangedHandler PlayerStatusChanged;

    // The first one is the instance; a later one destroys its own object.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // The record of that id, added when there is none. Valid until the next
    // record is added.
    OnlinePlayerStatusData& RecordOf(const std::string& playerId);
    // Waits the delay, then sends the record of that player as it is then.
    platform::Routine DelayedUpdatePlayerStatus(std::string playerId);
    void OnRTStateChanged(RTState state, RTState previous);
    void OnServerReady();
    // A squad gone or a new one: the status names the squad it has now.
    void OnPartyChanged(const Party* party, bool newParty);
    void OnPlayerStatusUpdated(const std::string& userId, const platform::UserPresence* joined,
                               const platform::UserPresence* left);
    void Unsubscribe();

    // At most one record per player id; records are never removed.
    std::vector<OnlinePlayerStatusData> m_onlinePlayersStatus;
    platform::Coroutine m_sendStatusUpdateCoroutine;
    bool m_subscribed = false;

    static inline platform::Ref<OnlinePlayerStatusController> s_instance;
};

}  // namespace game
