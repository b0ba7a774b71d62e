// The session's handling of what the match's server sends: the player list
// with its pending players, the host, the entity records, the settings and
// the kicks, the presences, and the routing of match states by op code.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/MatchEntityData.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

// Feeds a session hand-made system messages, presences and match states, with no server behind it,
// and checks what it reports and remembers. SetUp signs in as u-me and records join, leave and
// kick events in joined, left and kicked. System hands parsed JSON straight to the system-message
// handler, while State builds a match state whose op code still has to be routed. The vectors grow
// over a whole test, so an expectation covers everything reported since the start or the last
// clear.
class SessionMatchMessagesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        session = platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        session->SetAutoConnect(false);
        platform::GameSession signedIn;
        // The tests count on u-me being this device's own player: its id may stand in a player
        // list or a join without a report in joined.
        ASSERT_TRUE(testing::SignedInTestSession("u-me", 3600, signedIn));
        session->SetSession(signedIn);
        // The flag is false when only a presence has told of the player and true once its record
        // from the player list is there.
        session->OnPlayerJoined.Subscribe(this, [this](const std::string& id, bool complete) {
            joined.emplace_back(id, complete);
        });
        session->OnPlayerLeft.Subscribe(this,
                                        [this](const std::string& id) { left.push_back(id); });
        session->OnPlayerKicked.Subscribe(this,
                                          [this](const std::string& id) { kicked.push_back(id); });
    }
    void TearDown() override {
        // The reset comes while the fixture's vectors still exist, since the subscribed callbacks
        // write into them.
        platform::Engine::Reset();
        EngineTest::TearDown();
    }

    // Bypasses the op code: through ProcessMatchState the same JSON would have to arrive with op
    // -1.
    void System(const char* json) {
        session->ProcessRealtimeMatchMessageJson(ServerDictionary::parse(json));
    }
    // Takes the ids by value so that they can be moved into the event. Only the user ids are
    // filled in; the other presence fields keep their defaults.
    static platform::MatchPresenceEvent Presence(std::vector<std::string> joins,
                                                 std::vector<std::string> leaves) {
        platform::MatchPresenceEvent event;
        for (std::string& id : joins) {
            event.joins.emplace_back();
            event.joins.back().userId = std::move(id);
        }
        for (std::string& id : leaves) {
            event.leaves.emplace_back();
            event.leaves.back().userId = std::move(id);
        }
        return event;
    }
    // The payload is copied by its length into raw bytes, as a match state carries no text type.
    // An empty sender makes a message that names no player.
    static platform::MatchData State(int64_t opCode, const std::string& payload,
                                     const std::string& sender) {
        platform::MatchData data;
        data.opCode = opCode;
        data.data.assign(payload.begin(), payload.end());
        data.presence.userId = sender;
        return data;
    }

    NakamaSessionManager* session = nullptr;
    std::vector<std::pair<std::string, bool>> joined;
    std::vector<std::string> left;
    std::vector<std::string> kicked;
};

// The presence alone gives (u2, false) and no record. The first list adds the record and reports
// (u2, true); the same list again must add nothing. The string among the players is skipped, which
// leaves two records.
TEST_F(SessionMatchMessagesTest, APlayerSeenBeforeItsRecordIsCompletedOnceByThePlayerList) {
    session->ProcessMatchPresence(Presence({"u2"}, {}));
    EXPECT_EQ(joined, (std::vector<std::pair<std::string, bool>>{{"u2", false}}));
    EXPECT_EQ(session->GetMatchPlayer("u2"), nullptr);

    const char* players = R"({"players": [
        {"id": "u-me", "name": "Me", "base64": "AAE=", "elo": 1, "online": true},
        {"id": "u2", "name": "Two", "elo": 1, "online": true}, "not a record"]})";
    System(players);
    System(players);
    EXPECT_EQ(joined, (std::vector<std::pair<std::string, bool>>{{"u2", false}, {"u2", true}}));
    ASSERT_EQ(session->ActivePlayers().size(), 2u);
    ASSERT_NE(session->GetMatchPlayer("u2"), nullptr);
    EXPECT_EQ(session->GetMatchPlayer("u2")->m_displayName, "Two");
    EXPECT_EQ(session->ActivePlayerCount(), 2);

    // A leave disconnects the record once; a join reconnects it as complete.
    session->ProcessMatchPresence(Presence({}, {"u2"}));
    // By now u2 is already disconnected and u-unknown has no record, so this event reports nobody
    // and left keeps its single entry.
    session->ProcessMatchPresence(Presence({}, {"u2", "u-unknown"}));
    EXPECT_EQ(left, (std::vector<std::string>{"u2"}));
    EXPECT_EQ(session->ActivePlayerCount(), 1);
    // The record of u2 outlived the leave, so the join is complete at once instead of waiting for
    // another list. The join of u-me in the same event is not reported, hence three entries in
    // all: two from before and this one.
    session->ProcessMatchPresence(Presence({"u2", "u-me"}, {}));
    EXPECT_EQ(joined.back(), (std::pair<std::string, bool>{"u2", true}));
    EXPECT_EQ(joined.size(), 3u);
}

// Those already in the match when this device joined are told only by the
// player list: each is reported joined once, this device's own player never.
TEST_F(SessionMatchMessagesTest, PlayersThereBeforeThisDeviceJoinedAreReportedByTheList) {
    // u4 is listed as offline, so no join is reported for it.
    const char* players = R"({"players": [
        {"id": "u-me", "name": "Me", "elo": 1, "online": true},
        {"id": "u3", "name": "Three", "elo": 1, "online": true},
        {"id": "u4", "name": "Four", "elo": 1, "online": false}]})";
    System(players);
    System(players);
    EXPECT_EQ(joined, (std::vector<std::pair<std::string, bool>>{{"u3", true}}));
}

// A leave can be told by the list or by a presence. Whichever comes second finds the player
// already disconnected and must stay silent, and so must the repeated list after both.
TEST_F(SessionMatchMessagesTest, ALeaveIsReportedOnceWhicheverOfListAndPresenceTellsItFirst) {
    const char* both = R"({"players": [
        {"id": "u-me", "name": "Me", "elo": 1, "online": true},
        {"id": "u2", "name": "Two", "elo": 1, "online": true}]})";
    const char* twoOffline = R"({"players": [
        {"id": "u-me", "name": "Me", "elo": 1, "online": true},
        {"id": "u2", "name": "Two", "elo": 1, "online": false}]})";
    for (bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "list first" : "presence first");
        // Brings u2 back online for the second pass, because the first one ended with it offline
        // and a leave would then have nothing to report.
        System(both);
        left.clear();
        if (listFirst) {
            System(twoOffline);
            session->ProcessMatchPresence(Presence({}, {"u2"}));
        } else {
            session->ProcessMatchPresence(Presence({}, {"u2"}));
            System(twoOffline);
        }
        System(twoOffline);
        EXPECT_EQ(left, (std::vector<std::string>{"u2"}));
        EXPECT_EQ(session->ActivePlayerCount(), 1);
    }
}

TEST_F(SessionMatchMessagesTest, TheHostIsWhomTheServerNamesAndNoneClearsIt) {
    System(R"({"players": [{"id": "u-me", "online": true}, {"id": "u2", "online": true}]})");
    struct Case {
        const char* message;
        bool localHost;
        const char* hostId;
        const char* hostRecord;  // null: no record is the host
    };
    // The cases run in order on one session and build on each other. The number 7 is no user id,
    // so the third case still expects the u-me that the second one set; "None" then clears the
    // host.
    const Case cases[] = {
        {R"({"host": "u2"})", false, "u2", "u2"},
        {R"({"host": "u-me"})", true, "u-me", "u-me"},
        {R"({"host": 7})", true, "u-me", "u-me"},
        {R"({"host": "None"})", false, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        System(c.message);
        EXPECT_EQ(session->IsHost(), c.localHost);
        EXPECT_EQ(session->HostUserId(), c.hostId);
        // All records are compared, not just the new host's, so the old host must lose its flag:
        // after the second case u2 is false and u-me true.
        for (const RTPlayerData& player : session->ActivePlayers())
            EXPECT_EQ(player.m_isHost, c.hostRecord != nullptr && player.m_userId == c.hostRecord)
                << player.m_userId;
    }
    // A later player list keeps the host the server named before.
    System(R"({"host": "u2"})");
    // These records carry no host field, so the flag on u2 can only come from the host id the
    // session remembered.
    System(R"({"players": [{"id": "u2", "online": true}, {"id": "u3", "online": true}]})");
    EXPECT_TRUE(session->GetMatchPlayer("u2")->m_isHost);
    EXPECT_FALSE(session->GetMatchPlayer("u3")->m_isHost);
}

TEST_F(SessionMatchMessagesTest, EntitiesSettingsAndKicksReachTheirEventsAndBadShapesAreSkipped) {
    std::vector<std::string> entities;
    std::vector<int> removed;
    session->OnEntityData.Subscribe(this, [&entities](const MatchEntityData& e) {
        entities.push_back(e.localId + "#" + std::to_string(e.id));
    });
    session->OnEntityRemoved.Subscribe(this, [&removed](int id) { removed.push_back(id); });
    // The kick further down marks a player's record as disconnected, so u2 needs a record first.
    System(R"({"players": [{"id": "u2", "online": true}]})");
    LogCapture log;
    System(R"({
        "entities": [{"id": 1, "localId": "a"}, {"id": "bad"}, 3],
        "modified": [{"id": 2, "localId": "b", "health": 5}],
        "removed": [4, "5", 6],
        "tick_rate": 15,
        "missionConfig64": "AAE=",
        "kickedPlayer": "u2"})");
    // Records under "entities" and "modified" reach the same event, in that order.
    EXPECT_EQ(entities, (std::vector<std::string>{"a#1", "b#2"}));
    // One error each for {"id":"bad"} and the bare 3. The string "5" under "removed" is skipped
    // without an error, or the count would be three.
    EXPECT_EQ(log.Count(LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             R"(Skipped an entity record of the wrong shape: {"id":"bad"})"));
    EXPECT_EQ(removed, (std::vector<int>{4, 6}));
    EXPECT_EQ(session->MatchTickRate(), 15);
    EXPECT_EQ(session->MatchMissionConfig64(), "AAE=");
    EXPECT_EQ(kicked, (std::vector<std::string>{"u2"}));
    // A kick keeps the player's record and only takes it offline.
    EXPECT_FALSE(session->GetMatchPlayer("u2")->m_isConnected);

    // Each field now has the wrong type: objects where arrays belong, a text for the rate, a
    // number for the config, null for the kick. The values of the message before must survive
    // unchanged.
    System(R"({"players": {"id": "u9"}, "entities": {"id": 1}, "tick_rate": "fast",
               "missionConfig64": 5, "kickedPlayer": null})");
    EXPECT_EQ(session->ActivePlayers().size(), 1u);
    EXPECT_EQ(entities.size(), 2u);
    EXPECT_EQ(session->MatchTickRate(), 15);
    EXPECT_EQ(session->MatchMissionConfig64(), "AAE=");
    EXPECT_EQ(kicked.size(), 1u);
}

// Op -2 arrives as text, -1 is parsed as a system message and -6 ends the match. The others, 5 as
// well as the negative -9, go to the byte event with their payload untouched.
TEST_F(SessionMatchMessagesTest, MatchStatesAreRoutedByTheirOpCode) {
    std::vector<std::string> texts;
    std::vector<std::string> bytes;
    session->OnRTMessage.Subscribe(
        this, [&texts](const std::string& text, int64_t op, const std::string& sender) {
            texts.push_back(text + "|" + std::to_string(op) + "|" + sender);
        });
    session->OnRTBytes.Subscribe(
        this, [&bytes](const std::vector<uint8_t>& payload, int64_t op, const std::string& sender) {
            bytes.push_back(std::string(payload.begin(), payload.end()) + "|" + std::to_string(op) +
                            "|" + sender);
        });
    LogCapture log;
    session->ProcessMatchState(State(-2, "hello", "u2"));
    session->ProcessMatchState(State(5, "\x01\x02", ""));
    session->ProcessMatchState(State(-9, "[]", "u3"));
    session->ProcessMatchState(State(-1, R"({"tick_rate": 20})", ""));
    // This is valid JSON but an array, so it is refused with an error and the tick rate of 20 from
    // the line before stays.
    session->ProcessMatchState(State(-1, "[1, 2]", ""));
    // A termination outside a match only forgets the last match.
    session->ProcessMatchState(State(-6, " ", ""));
    EXPECT_EQ(texts, (std::vector<std::string>{"hello|-2|u2"}));
    // A hex escape takes in all hex digits that follow it. The bar ends \x02 here; a separator
    // such as "a" would become part of the byte.
    EXPECT_EQ(bytes, (std::vector<std::string>{"\x01\x02|5|", "[]|-9|u3"}));
    EXPECT_EQ(session->MatchTickRate(), 20);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] The system message is not a JSON object"));
    EXPECT_TRUE(log.Contains(LogType::Log, "<color=green>Match Terminated</color>"));
    EXPECT_FALSE(session->CanRejoinMatch());
    EXPECT_EQ(session->GetRTState(), RTState::None);
}

// No frame runs between the calls and the check, so each answer has to come before its call
// returns. The answers are kept as integers in call order: four failures, then a 1 because leaving
// without a match counts as done.
TEST_F(SessionMatchMessagesTest, MatchOperationsWithoutASocketFailAndLeavingStillSucceeds) {
    LogCapture log;
    std::vector<int> answers;
    auto answer = [&answers](bool ok) { answers.push_back(ok); };
    session->CreatePrivateMatch("", "", nullptr, answer);
    session->JoinMatch("match-1", answer);
    session->JoinMatch("", answer);
    session->InviteToMatch(std::string(), answer);
    session->LeaveMatch(answer);
    EXPECT_EQ(answers, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Socket not connected!"));
    EXPECT_EQ(session->GetRTState(), RTState::None);
}

}  // namespace
}  // namespace game
