// The squad's statuses: where a record places its player, and the last known
// status kept per player.
#include "online/OnlinePlayerStatusController.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::GameObject;

OnlinePlayerStatusData Status(const std::string& playerId, PlayerGamePlaces place,
                              const std::string& missionId, const std::string& matchId) {
    OnlinePlayerStatusData status;
    status.m_playerId = playerId;
    status.m_gamePlace = place;
    status.m_currentMissionId = missionId;
    status.m_matchId = matchId;
    return status;
}

TEST(OnlinePlayerStatusDataTest, InMissionNeedsTheMissionPlaceAndAMissionId) {
    struct Case {
        PlayerGamePlaces place;
        const char* missionId;
        bool inMission;
    };
    const Case cases[] = {
        {PlayerGamePlaces::InWorldMapMission, "Mission1", true},
        // A level whose mission configuration has no id.
        {PlayerGamePlaces::InWorldMapMission, "", false},
        {PlayerGamePlaces::WorldMap, "Mission1", false},
        {PlayerGamePlaces::Traveling, "Mission1", false},
        {PlayerGamePlaces::City, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.place));
        EXPECT_EQ(Status("u-1", c.place, c.missionId, "").InMission(), c.inMission);
    }
}

TEST(OnlinePlayerStatusDataTest, InMatchMeansInAnotherMatchThanTheGivenOne) {
    platform::Match same;
    same.matchId = "match-1";
    platform::Match other;
    other.matchId = "match-2";
    struct Case {
        const char* what;
        const char* statusMatch;
        const platform::Match* active;
        bool inMatch;
    };
    const Case cases[] = {
        {"no match id, no active match", "", nullptr, false},
        {"no match id, an active match", "", &other, false},
        {"a match, none active here", "match-1", nullptr, true},
        {"a match, another active here", "match-1", &other, true},
        {"the match active here", "match-1", &same, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Status("u-1", PlayerGamePlaces::InWorldMapMission, "Mission1", c.statusMatch)
                      .InMatch(c.active),
                  c.inMatch);
    }
}

class OnlinePlayerStatusControllerTest : public platform::testkit::EngineTest {};

TEST_F(OnlinePlayerStatusControllerTest, KeepsTheLastStatusOfEachPlayer) {
    OnlinePlayerStatusData found;
    EXPECT_FALSE(OnlinePlayerStatusController::GetPlayerStatus("u-1", found))
        << "no controller, no status";

    auto* controller = GameObject::Create("Statuses")->AddComponent<OnlinePlayerStatusController>();
    ASSERT_EQ(OnlinePlayerStatusController::Instance(), controller);
    controller->SavePlayerStatus(Status("u-1", PlayerGamePlaces::City, "", ""));
    controller->SavePlayerStatus(Status("u-2", PlayerGamePlaces::WorldMap, "", ""));
    controller->SavePlayerStatus(
        Status("u-1", PlayerGamePlaces::InWorldMapMission, "Mission1", "match-1"));

    EXPECT_EQ(controller->OnlinePlayersStatus().size(), 2u) << "one record per player";
    ASSERT_TRUE(OnlinePlayerStatusController::GetPlayerStatus("u-1", found));
    EXPECT_EQ(found.GamePlace(), PlayerGamePlaces::InWorldMapMission);
    EXPECT_EQ(found.CurrentMissionId(), "Mission1");
    EXPECT_EQ(found.MatchId(), "match-1");
    ASSERT_TRUE(OnlinePlayerStatusController::GetPlayerStatus("u-2", found));
    EXPECT_EQ(found.GamePlace(), PlayerGamePlaces::WorldMap);
    EXPECT_FALSE(OnlinePlayerStatusController::GetPlayerStatus("u-3", found));

    // A second controller leaves the first one's records in place.
    const platform::Ref<GameObject> second = GameObject::Create("More Statuses");
    second->AddComponent<OnlinePlayerStatusController>();
    Frames(1);
    EXPECT_FALSE(second) << "a later controller destroys its own object";
    EXPECT_EQ(OnlinePlayerStatusController::Instance(), controller);
    EXPECT_TRUE(OnlinePlayerStatusController::GetPlayerStatus("u-2", found));

    GameObject::Destroy(controller->gameObject());
    Frames(1);
    EXPECT_EQ(OnlinePlayerStatusController::Instance(), nullptr);
    EXPECT_FALSE(OnlinePlayerStatusController::GetPlayerStatus("u-2", found));
}

}  // namespace
}  // namespace game
