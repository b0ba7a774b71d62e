// Travel to a squad member: when the player may join a member where it
// plays, and which members the world map shows in a mission.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameController.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/PartySystem.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "world_map/MissionConfig.h"
#include "world_map/MissionDirectory.h"

namespace game {
namespace {

using platform::GameObject;
constexpr PlayerGamePlaces kInMission = PlayerGamePlaces::InWorldMapMission;

// This device's player "me" has the world-map node of "Mission4" unlocked,
// not that of "Mission5"; "Mystery" is no mission the game knows.
class SquadTravelTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_unlocked.m_missionId = "Mission4";
        m_unlocked.m_worldMapNodeIndex = 3;
        m_locked.m_missionId = "Mission5";
        m_locked.m_worldMapNodeIndex = 7;
        MissionDirectory::Initialize({&m_unlocked, &m_locked});
        platform::LogCapture quiet;
        m_controller = GameObject::Create("Game Controller")->AddComponent<GameController>();
        SurvivorPlayer* me =
            m_controller->RegisterNewPlayer(true, "Me", "me", 1, 0.0f, Teams::None);
        me->UserMissionConnectionData().AddConnection(ConnectionData(1, 3), false);
        m_statuses = GameObject::Create("Statuses")->AddComponent<OnlinePlayerStatusController>();
    }
    void TearDown() override {
        MissionDirectory::Reset();
        EngineTest::TearDown();
    }

    static platform::GroupUser Member(const std::string& id, bool online) {
        platform::GroupUser member;
        member.user.id = id;
        member.user.displayName = "Player " + id;
        member.user.online = online;
        return member;
    }
    static OnlinePlayerStatusData Status(const std::string& id, PlayerGamePlaces place,
                                         const std::string& missionId, const std::string& matchId) {
        OnlinePlayerStatusData status;
        status.m_playerId = id;
        status.m_gamePlace = place;
        status.m_currentMissionId = missionId;
        status.m_matchId = matchId;
        return status;
    }

    MissionConfig m_unlocked;
    MissionConfig m_locked;
    GameController* m_controller = nullptr;
    OnlinePlayerStatusController* m_statuses = nullptr;
};

TEST_F(SquadTravelTest, AMemberCanBeJoinedOnlyOnlineInAnotherMatchOfAnUnlockedMission) {
    struct Case {
        const char* what;
        const char* userId;
        bool online;
        bool hasStatus;
        PlayerGamePlaces place;
        const char* missionId;
        const char* matchId;
        bool canTravel;
        bool locked;
        const char* travelMission;
    };
    const Case cases[] = {
        {"in an unlocked mission's match", "bo", true, true, kInMission, "Mission4", "m1", true,
         false, "Mission4"},
        {"no status known", "bo", true, false, kInMission, "Mission4", "m1", false, false, ""},
        {"offline", "bo", false, true, kInMission, "Mission4", "m1", false, false, ""},
        {"this device's own player", "me", true, true, kInMission, "Mission4", "m1", false, false,
         ""},
        {"in the city", "bo", true, true, PlayerGamePlaces::City, "", "m1", false, false, ""},
        {"in the mission but in no match", "bo", true, true, kInMission, "Mission4", "", false,
         false, ""},
        {"in a level whose mission has no id", "bo", true, true, kInMission, "", "m1", false, false,
         ""},
        // Developer builds let a mission the directory lacks through.
        {"in a mission the game does not know", "bo", true, true, kInMission, "Mystery", "m1", true,
         false, ""},
        {"in a mission whose node is still locked", "bo", true, true, kInMission, "Mission5", "m1",
         false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::GroupUser member = Member(c.userId, c.online);
        const OnlinePlayerStatusData status = Status(c.userId, c.place, c.missionId, c.matchId);
        bool locked = !c.locked;
        std::string missionId = "stale";
        EXPECT_EQ(SurvivorUtils::CanTravelToPlayer(member.user, c.hasStatus ? &status : nullptr,
                                                   locked, missionId),
                  c.canTravel);
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(missionId, c.travelMission);
    }
}

TEST_F(SquadTravelTest, TheMembersInAMissionAreThoseWhoseStatusPutsThemThere) {
    platform::ApiGroup group;
    group.id = "squad-1";
    const Party party(group,
                      {Member("me", true), Member("a", true), Member("b", false), Member("c", true),
                       Member("d", true), Member("e", true), Member("f", true)});
    m_statuses->SavePlayerStatus(Status("me", kInMission, "Mission4", "m0"));
    m_statuses->SavePlayerStatus(Status("a", kInMission, "Mission4", "m1"));
    m_statuses->SavePlayerStatus(Status("b", kInMission, "Mission4", "m1"));
    m_statuses->SavePlayerStatus(Status("c", PlayerGamePlaces::City, "", ""));
    // "d" has no known status.
    m_statuses->SavePlayerStatus(Status("e", kInMission, "Mission5", "m2"));
    m_statuses->SavePlayerStatus(Status("f", kInMission, "Mission4", ""));
    MissionConfig city;
    city.m_missionId = "City";
    MissionConfig unnamed;
    struct Case {
        const char* what;
        const MissionConfig* mission;
        bool onlyTravelable;
        std::vector<std::string> members;
    };
    const Case cases[] = {
        {"in the mission, offline and own player left out", &m_unlocked, false, {"a", "f"}},
        {"joinable there: in a match", &m_unlocked, true, {"a"}},
        {"the city counts those in the city", &city, false, {"c"}},
        {"a locked mission shows its members", &m_locked, false, {"e"}},
        {"a locked mission cannot be joined", &m_locked, true, {}},
        {"a mission without an id has nobody", &unnamed, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<platform::GroupUser> found = {Member("left over", true)};
        const int count =
            SurvivorUtils::GetPartyMembersInMission(c.mission, &party, c.onlyTravelable, found);
        std::vector<std::string> ids;
        for (const platform::GroupUser& member : found)
            ids.push_back(member.user.id);
        EXPECT_EQ(ids, c.members);
        EXPECT_EQ(count, static_cast<int>(c.members.size()));
    }
    std::vector<platform::GroupUser> none;
    EXPECT_EQ(SurvivorUtils::GetPartyMembersInMission(&m_unlocked, nullptr, false, none), 0);
    EXPECT_GE(none.capacity(), 5u) << "made with room for a squad";
}

}  // namespace
}  // namespace game
