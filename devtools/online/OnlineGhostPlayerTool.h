// A developer's second survivor for a match played on one device: the ghost
// is a remote-style copy of the local player that replays the local
// player's own packets as the server sends them back (movement, shots,
// damage, revives, health overrides) and its entity records, so that what
// the other devices of a match see can be watched here. Acts only inside
// the editor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class JsonReader;
}

namespace game {

class InitBootstrap;
class MatchEntityData;
class Survivor;
class SurvivorPlayer;

class OnlineGhostPlayerTool : public platform::Component {
public:
    // The ghost's player id and the local id of its entity.
    static constexpr const char* GHOST_PLAYER_ID = "GhostPlayerId";
    static constexpr const char* GHOST_PLAYER_NAME = "Ghost Player";

    // Asks for a non-local player made with the main local player's
    // equipment; the ghost exists once the creation reports back.
    void CreateGhostPlayer(SurvivorPlayer* mainLocalPlayer);

    // The session's OnRTBytes, OnEntityData and OnPlayerJoined.
    void OnBytesReceived(const std::vector<uint8_t>& bytes, int64_t opCode,
                         const std::string& senderId);
    void OnEntityData(const MatchEntityData& entityData);
    void PlayerJoined(const std::string& playerId, bool isComplete);

    // The ghost once made; null before and after it was recycled.
    Survivor* GhostSurvivor() const;
    bool GhostCreated() const { return m_ghostCreated; }

    void SetEnableMovement(bool enable) { m_enableMovement = enable; }
    void SetEnableShots(bool enable) { m_enableShots = enable; }
    void SetAutoDisableOnPlayerConnect(bool enable) { m_autoDisableOnPlayerConnect = enable; }

    // Outside the editor the tool switches its object off and does nothing.
    void Awake() override;
    // Subscribes to the session. The packet definitions are the packet
    // manager's, looked up as packets arrive (the manager owns them).
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // "m_enableMovement", "m_enableShots", "m_autoDisableOnPlayerConnect"
    // (optional, false by default).
    void Deserialize(platform::JsonReader& reader) override;

private:
    void OnGhostCreated(bool success, InitBootstrap* bootstrap);
    // Recycles the ghost through its player bootstrap.
    void RecycleGhost();
    // The main local player's survivor's server id; -1 without one.
    static int MainLocalSurvivorId();

    bool m_enableMovement = false;
    bool m_enableShots = false;
    bool m_autoDisableOnPlayerConnect = false;
    platform::Ref<Survivor> m_ghostSurvivor;
    bool m_ghostCreated = false;
    bool m_subscribed = false;
};

}  // namespace game
