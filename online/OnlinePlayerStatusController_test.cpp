// The squad's statuses: where a record places its player, and the last known
// status kept per player.
#include "online/OnlinePlayerStatusController.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/LevelInitBootstrap.h"
#include "online/PartySystem.h"
#include "platform/codec/Base64.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;

// Level and party id keep their defaults, 0 and empty, because the tests that use this look only
// at place, mission and match.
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
    // The rows break one half of the condition at a time: the mission place without an id, then
    // other places with an id. City has neither.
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

// The answer compares match ids by value. An empty id in the record settles it first, so a player
// without a match is never counted as in one, even while another match is active here.
TEST(OnlinePlayerStatusDataTest, InMatchMeansInAnotherMatchThanTheGivenOne) {
    platform::Match same;
    same.matchId = "match-1";
    platform::Match other;
    other.matchId = "match-2";
    struct Case {
        const char* what;
        const char* statusMatch;
        // Null stands for no match active here; the record's own id then decides alone.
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

// Creates no controller of its own, unlike StatusControllerEventsTest, because the test below
// first looks up a status while none exists.
class OnlinePlayerStatusControllerTest : public platform::testkit::EngineTest {};

TEST_F(OnlinePlayerStatusControllerTest, KeepsTheLastStatusOfEachPlayer) {
    OnlinePlayerStatusData found;
    EXPECT_FALSE(OnlinePlayerStatusController::GetPlayerStatus("u-1", found))
        << "no controller, no status";

    // The next line reads Instance() without running a frame, so the controller has to register
    // itself within AddComponent.
    auto* controller = GameObject::Create("Statuses")->AddComponent<OnlinePlayerStatusController>();
    ASSERT_EQ(OnlinePlayerStatusController::Instance(), controller);
    controller->SavePlayerStatus(Status("u-1", PlayerGamePlaces::City, "", ""));
    controller->SavePlayerStatus(Status("u-2", PlayerGamePlaces::WorldMap, "", ""));
    // The same id as the first save, so the record must be overwritten instead of a third one
    // added. Place, mission and match all differ from the first save, so a field left behind would
    // show below.
    controller->SavePlayerStatus(
        Status("u-1", PlayerGamePlaces::InWorldMapMission, "Mission1", "match-1"));

    EXPECT_EQ(controller->OnlinePlayersStatus().size(), 2u) << "one record per player";
    ASSERT_TRUE(OnlinePlayerStatusController::GetPlayerStatus("u-1", found));
    EXPECT_EQ(found.GamePlace(), PlayerGamePlaces::InWorldMapMission);
    EXPECT_EQ(found.CurrentMissionId(), "Mission1");
    EXPECT_EQ(found.MatchId(), "match-1");
    // Updating u-1 must leave its neighbour in the list as it was.
    ASSERT_TRUE(OnlinePlayerStatusController::GetPlayerStatus("u-2", found));
    EXPECT_EQ(found.GamePlace(), PlayerGamePlaces::WorldMap);
    EXPECT_FALSE(OnlinePlayerStatusController::GetPlayerStatus("u-3", found));

    // A second controller leaves the first one's records in place.
    const platform::Ref<GameObject> second = GameObject::Create("More Statuses");
    second->AddComponent<OnlinePlayerStatusController>();
    // The destruction takes effect with the frame. The object is held through a Ref because that
    // then tests false, where a raw pointer would dangle.
    Frames(1);
    EXPECT_FALSE(second) << "a later controller destroys its own object";
    EXPECT_EQ(OnlinePlayerStatusController::Instance(), controller);
    EXPECT_TRUE(OnlinePlayerStatusController::GetPlayerStatus("u-2", found));

    // The records are members of the controller and go with it, so lookups return to the answer
    // given at the top of this test.
    GameObject::Destroy(controller->gameObject());
    Frames(1);
    EXPECT_EQ(OnlinePlayerStatusController::Instance(), nullptr);
    EXPECT_FALSE(OnlinePlayerStatusController::GetPlayerStatus("u-2", found));
}

// Every PlayerStatusChanged call, as (player id, level, place, exit).
struct StatusChange {
    std::string playerId;
    int level;
    PlayerGamePlaces place;
    bool exit;
    // Compares member by member, which lets a test check a whole list of changes at once, their
    // number and order included.
    bool operator==(const StatusChange&) const = default;
};

// Gives each test one controller and a recorder on PlayerStatusChanged. The event is static while
// the handler captures the fixture, so a subscription that outlived the test would write into a
// dead object. The last test of this file checks that destroying the controller empties the event.
class StatusControllerEventsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_controller = GameObject::Create("Statuses")->AddComponent<OnlinePlayerStatusController>();
        OnlinePlayerStatusController::PlayerStatusChanged.Subscribe(
            this, [this](const OnlinePlayerStatusData& status, bool exit) {
                // Copies the values out: the status arrives by reference, and the controller
                // updates its records in place. The order must match the members of StatusChange.
                m_changes.push_back(
                    {status.m_playerId, status.m_playerLevel, status.m_gamePlace, exit});
            });
    }

    // The user id is the key of the record that the status goes to; the name appears only in the
    // expected error text.
    static platform::UserPresence Presence(const std::string& status) {
        platform::UserPresence presence;
        presence.userId = "u-2";
        presence.username = "bo";
        presence.status = status;
        return presence;
    }

    OnlinePlayerStatusController* m_controller = nullptr;
    std::vector<StatusChange> m_changes;
};

TEST_F(StatusControllerEventsTest, AReadableStatusIsKeptAndAnnouncedAnUnreadableOneOnlyLogged) {
    struct Case {
        const char* what;
        const char* text;
        bool exit;
        bool announced;
        // The record afterwards; it starts at level 50 in the world map.
        int level;
        PlayerGamePlaces place;
    };
    const Case cases[] = {
        {"a join", "BQEA", false, true, 5, PlayerGamePlaces::City},
        {"a leave keeps the status it brings", "LAIA", true, true, 44, PlayerGamePlaces::WorldMap},
        {"an empty status", "", false, false, 50, PlayerGamePlaces::WorldMap},
        {"not base64", "B*E!", false, false, 50, PlayerGamePlaces::WorldMap},
        // What was read before the payload ended stays.
        {"too short", "BQ==", false, false, 5, PlayerGamePlaces::WorldMap},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Saving under the same id resets what the previous row left in the record, so the rows do
        // not depend on their order.
        OnlinePlayerStatusData before;
        before.m_playerId = "u-2";
        before.m_playerLevel = 50;
        before.m_gamePlace = PlayerGamePlaces::WorldMap;
        m_controller->SavePlayerStatus(before);
        // Without this, a row that expects no announcement would still see the one from the row
        // before: the empty status follows a leave that was announced.
        m_changes.clear();
        // A new capture for each row, opened after the reset, so the error count covers the call
        // below alone.
        platform::LogCapture log;

        m_controller->SavePlayerStatusFromUserPresence(Presence(c.text), c.exit);

        OnlinePlayerStatusData after;
        ASSERT_TRUE(OnlinePlayerStatusController::GetPlayerStatus("u-2", after));
        // Checked for the failing rows too, because a failure does not roll the record back: the
        // short payload has already replaced level 50 by 5 when the place turns out to be missing.
        EXPECT_EQ(after.m_playerLevel, c.level);
        EXPECT_EQ(after.m_gamePlace, c.place);
        if (c.announced) {
            // Exactly one call, which already carries the updated record and passes the exit flag
            // through.
            EXPECT_EQ(m_changes, (std::vector<StatusChange>{{"u-2", c.level, c.place, c.exit}}));
            EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
        } else {
            EXPECT_TRUE(m_changes.empty());
            // The expected text stops after "Exception: "; what follows it is left open.
            EXPECT_TRUE(log.Contains(
                platform::LogType::Error,
                std::string("[ERROR] Can't deserialize Player State. Player: bo u-2 base64: ") +
                    c.text + " Exception: "));
        }
    }
    // Five rows of saves and reads for u-2 must all have landed in one record.
    EXPECT_EQ(m_controller->OnlinePlayersStatus().size(), 1u);
}

TEST_F(StatusControllerEventsTest, TheLocalStatusSaysWhereThePlayerIsAndWhichSquadItHas) {
    auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    {
        // Takes up whatever the set-up logs; the inner scope ends the capture before the checks
        // begin.
        platform::LogCapture quiet;
        player->SetupPlayer(true, 0, "Ann", "u-1", 300, 0.0f, Teams::None);
    }
    MissionConfig mission;
    mission.m_missionId = "Mission4";
    // Left without an id, for the level that places the player in a mission nobody can name.
    MissionConfig unnamed;
    struct Case {
        const char* what;
        const MissionConfig* level;  // null: no level runs
        bool party;
        PlayerGamePlaces place;
        const char* missionId;
    };
    const Case cases[] = {
        {"nowhere, alone", nullptr, false, PlayerGamePlaces::None, ""},
        {"nowhere, in a squad", nullptr, true, PlayerGamePlaces::None, ""},
        {"in a mission's level", &mission, false, PlayerGamePlaces::InWorldMapMission, "Mission4"},
        {"in a level whose mission has no id", &unnamed, true, PlayerGamePlaces::InWorldMapMission,
         ""},
    };
    auto* parties = GameObject::Create("Parties")->AddComponent<PartySystem>();
    platform::ApiGroup group;
    group.id = "squad-1";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in every row, since the squad of the row before would otherwise stay active; nullopt
        // takes it away.
        parties->SetActiveParty(c.party ? std::optional<Party>(Party(group, {})) : std::nullopt);
        LevelInitBootstrap* level = nullptr;
        if (c.level != nullptr) {
            level = GameObject::Create("Level")->AddComponent<LevelInitBootstrap>();
            level->SetupContext(c.level, nullptr, false, true);
        }
        // Cleared only after the squad and the level are in place, so that a change they cause
        // themselves is not counted with the call below.
        m_changes.clear();

        m_controller->GeneratePlayerStatus(*player);

        OnlinePlayerStatusData status;
        ASSERT_TRUE(OnlinePlayerStatusController::GetPlayerStatus("u-1", status));
        // The local record holds the full level. It is reduced to one byte, 300 to 44, only when
        // the payload is written.
        EXPECT_EQ(status.m_playerLevel, 300);
        EXPECT_EQ(status.m_gamePlace, c.place);
        EXPECT_EQ(status.m_currentMissionId, c.missionId);
        // The id alone can decide this here, because the row that has one also has the mission
        // place. The last row has the place without the id and must give false.
        EXPECT_EQ(status.InMission(), *c.missionId != '\0');
        // The third row has no squad but follows one that had, so an id left over in the reused
        // record would show here.
        EXPECT_EQ(status.m_partyId, c.party ? "squad-1" : "");
        EXPECT_TRUE(status.m_matchId.empty()) << "no session, no match";
        EXPECT_EQ(m_changes, (std::vector<StatusChange>{{"u-1", 300, c.place, false}}));
        EXPECT_TRUE(m_controller->PublicationPending());
        if (level != nullptr) {
            // The next row must not find this level still running, and the frame lets the
            // destruction take effect.
            GameObject::Destroy(level->gameObject());
            Frames(1);
        }
    }
    EXPECT_EQ(m_controller->OnlinePlayersStatus().size(), 1u) << "the own record is reused";
}

TEST_F(StatusControllerEventsTest, ThePublicationWaitsOneSecondOfGameTimeAndOnlyOneIsPending) {
    auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    {
        platform::LogCapture quiet;
        player->SetupPlayer(true, 0, "Ann", "u-1", 3, 0.0f, Teams::None);
    }
    m_controller->GeneratePlayerStatus(*player);
    // With a time scale of 0 the hundred frames add no game time, so a wait measured in real time
    // or in frames could end here and fail the check.
    platform::Time::SetTimeScale(0.0f);
    Frames(100);
    EXPECT_TRUE(m_controller->PublicationPending()) << "game time stands still";
    platform::Time::SetTimeScale(1.0f);
    // A second change half-way restarts the wait.
    for (int i = 0; i < 25; ++i)
        platform::Engine::RunFrame(0.02f);
    // The 25 frames of 0.02 s make 0.5 s, half of the delay. This call replaces the pending
    // publication and starts a full second again.
    m_controller->GeneratePlayerStatus(*player);
    // Now 0.8 s after the second change but 1.3 s after the first, so a wait that had not been
    // restarted would be over.
    for (int i = 0; i < 40; ++i)
        platform::Engine::RunFrame(0.02f);
    EXPECT_TRUE(m_controller->PublicationPending());
    // Brings the wait to 55 frames, or 1.1 s. The extra 0.1 s keeps the check clear of rounding in
    // the summed frame times.
    for (int i = 0; i < 15; ++i)
        platform::Engine::RunFrame(0.02f);
    EXPECT_FALSE(m_controller->PublicationPending())
        << "without a ready session the publication is dropped";
}

TEST(OnlinePlayerStatusTextTest, AStatusOverTheBufferSizeIsLoggedAndStillSentWhole) {
    // Both lengths need a two-byte length prefix, so the payloads are 505 and 605 bytes, one on
    // each side of the 512 limit. Exactly 512 is not tried.
    for (const size_t matchIdLength : {size_t{500}, size_t{600}}) {
        SCOPED_TRACE(matchIdLength);
        OnlinePlayerStatusData status;
        status.m_playerLevel = 2;
        status.m_gamePlace = PlayerGamePlaces::InWorldMapMission;
        status.m_matchId = std::string(matchIdLength, 'x');
        platform::LogCapture log;
        const std::string text = OnlinePlayerStatusController::GetStatusString(status);
        std::vector<uint8_t> payload;
        // Decoding the text shows that the oversized payload went out whole and was not cut at the
        // limit.
        ASSERT_TRUE(platform::Base64::Decode(text, payload));
        // Level, place, flags, two bytes of length, the id.
        ASSERT_EQ(payload.size(), 5 + matchIdLength);
        const bool over = payload.size() > OnlinePlayerStatusController::STATUS_BUFFER_SIZE;
        EXPECT_EQ(log.Contains(platform::LogType::Error,
                               "[ERROR] Player state doesn't fit in the buffer size. Buffer Size: "
                               "512 Data Size: " +
                                   std::to_string(payload.size())),
                  over);
        // Counting as well makes sure that the smaller status logs no other error and the larger
        // one logs just once.
        EXPECT_EQ(log.Count(platform::LogType::Error), over ? 1u : 0u);
    }
}

// The handler subscribed in SetUp is still there when the controller is destroyed, so the event
// has something to lose. Being static, it would otherwise carry its handlers on to the next
// controller.
TEST_F(StatusControllerEventsTest, TheControllerGoingAwayEmptiesTheStatusEvent) {
    GameObject::Destroy(m_controller->gameObject());
    Frames(1);
    EXPECT_TRUE(OnlinePlayerStatusController::PlayerStatusChanged.Empty());
}

}  // namespace
}  // namespace game
