// The match's lines of `survivor run --autoplay`: what this device learns of
// the other players of its match, as it learns it. Their survivors moving
// (the copy following their samples), shooting (a shot record received) and
// hitting (a damage record whose doer is their survivor); this device's own
// hits as the server hands them back to every device and its own shots as
// it sends them; and, on a device
// that does not run the creatures, each creature moving from the host's
// samples while its own brain rests; the traps the others place; and each
// idle variant a creature's animator picks, with the server minute it
// picked it in, which the devices of a match share.
#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "realtime/RTPacket.h"

namespace game {
class RTPacketManager;
class SurvivorPlayer;
}  // namespace game

namespace survivor {

class AutoplayMatchLog : public game::IRTPacketListener {
public:
    AutoplayMatchLog() = default;
    ~AutoplayMatchLog() override;
    AutoplayMatchLog(const AutoplayMatchLog&) = delete;
    AutoplayMatchLog& operator=(const AutoplayMatchLog&) = delete;

    // After every frame: listens to the scene's packet manager, follows the
    // other players' survivors and the creatures this device does not run.
    void AfterFrame();

    // A shot or a damage record of the match.
    void PacketReceivedFromServer(const game::RTPacketParameter& parameter) override;
    bool IsListening() const override { return true; }

private:
    // One other player of the match, as the log last told of it.
    struct Other {
        std::string name;
        bool seen = false;
        platform::Vector3 loggedAt;
        float movedLineAt = -100.0f;
        int shots = 0;  // since the last line of its shots
        float shotLineAt = -100.0f;
        int hits = 0;  // since the last line of its hits
        float hitLineAt = -100.0f;
    };

    void Listen();
    void FollowOthers();
    void FollowCreatures();
    // Another player's trap, told of once when it first stands in the level.
    void FollowTraps();
    // A creature entering a state tagged "IdleVariant", told of when the
    // frame lay within one server minute.
    void FollowIdleVariants();
    Other* OtherOf(const game::SurvivorPlayer& player);
    // The other player whose survivor has this server id; null for none.
    game::SurvivorPlayer* OtherBySurvivorId(int serverId) const;
    // Whether this device's own survivor has this server id.
    static bool IsOwnSurvivorId(int serverId);

    platform::Ref<game::RTPacketManager> m_packets;
    std::map<std::string, Other> m_others;  // by player id
    int m_ownHits = 0;                      // since the last line of this device's own hits
    float m_ownHitLineAt = -100.0f;
    int m_ownShots = 0;  // since the last line of this device's own shots
    float m_ownShotLineAt = -100.0f;
    int m_sentHandle = -1;  // the packet manager's sent-packet callback
    // Creatures already told of, by their object's instance; and where each
    // was when first seen.
    std::set<int> m_creaturesTold;
    std::map<int, platform::Vector3> m_creaturesFirstAt;
    float m_nextCreatureLook = 0.0f;
    // Other players' traps already told of, by their object's instance.
    std::set<int> m_trapsTold;
    float m_nextTrapLook = 0.0f;
    // Each creature's base-layer state at the last frame, by its object's
    // instance; the server minute the last frame ended in (-1 before one).
    std::map<int, int> m_creatureStates;
    int m_lastServerMinute = -1;
};

}  // namespace survivor
