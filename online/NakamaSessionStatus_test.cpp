// The session's player status presence against survivor-devserver:
// publishing, following and unfollowing, and how buffered status events
// become OnPlayerStatusUpdated calls.
#include <gtest/gtest.h>

#include "online/OnlinePlayerStatusController.h"
#include "online/SessionTestSupport.h"
#include "platform/io/BinaryStream.h"
#include "player/SurvivorPlayer.h"

using namespace game;
using namespace game::session_test;

namespace {

// One OnPlayerStatusUpdated call, with the statuses of its two presences
// ("-" for none).
struct StatusCall {
    std::string userId;
    std::string joined;
    std::string left;
    bool operator==(const StatusCall&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StatusCall& c) {
    return out << "(" << c.userId << ", " << c.joined << ", " << c.left << ")";
}

platform::UserPresence Presence(const std::string& userId, const std::string& status) {
    platform::UserPresence presence;
    presence.userId = userId;
    presence.status = status;
    return presence;
}

class SessionStatusTest : public SocketSessionTest {
protected:
    void Record(NakamaSessionManager* session) {
        session->OnPlayerStatusUpdated.Subscribe(
            this, [this](const std::string& userId, const platform::UserPresence* joined,
                         const platform::UserPresence* left) {
                m_calls.push_back({userId, joined != nullptr ? joined->status : "-",
                                   left != nullptr ? left->status : "-"});
            });
    }

    // Runs frames, the second player's client included, until the condition holds.
    bool PumpBoth(platform::GameServerClient& other, const std::function<bool()>& done) {
        return Pump([&] {
            other.DispatchCallbacks();
            return done();
        });
    }

    std::vector<StatusCall> m_calls;
};

TEST_F(SessionStatusTest, AFollowedPlayersStatusArrivesOnFollowAndOnEveryChangeUntilUnfollowed) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    Record(session);
    SecondPlayer second = ConnectSecondPlayer("status-friend-id", "friend");
    ASSERT_NE(second.socket, nullptr);
    const std::string friendId = second.session.UserId();
    bool updated = false;
    second.socket->UpdateStatus(std::string("BQEA"),
                                [&](const platform::GameServerError& e) { updated = e.Ok(); });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return updated; }));

    // The follow reply brings the status the player has now.
    session->FollowPlayerStatus({friendId}, true);
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return !m_calls.empty(); }));
    EXPECT_EQ(m_calls, (std::vector<StatusCall>{{friendId, "BQEA", "-"}}));

    m_calls.clear();
    second.socket->UpdateStatus(std::string("LAIA"), nullptr);
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return !m_calls.empty(); }));
    // The old status leaves and the new one joins in one event: one call.
    EXPECT_EQ(m_calls, (std::vector<StatusCall>{{friendId, "LAIA", "BQEA"}}));

    // Going invisible: followers see the player leave with its last status.
    m_calls.clear();
    second.socket->UpdateStatus(std::nullopt, nullptr);
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return !m_calls.empty(); }));
    EXPECT_EQ(m_calls, (std::vector<StatusCall>{{friendId, "-", "LAIA"}}));

    m_calls.clear();
    session->FollowPlayerStatus({friendId}, false);
    // A round trip on the same socket after the unfollow orders the two.
    bool followedNobody = false;
    session->ActiveSocket()->FollowUsers(
        {}, [&](const platform::GameServerError& e, const platform::Status&) {
            followedNobody = e.Ok();
        });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return followedNobody; }));
    updated = false;
    second.socket->UpdateStatus(std::string("BQEA"),
                                [&](const platform::GameServerError& e) { updated = e.Ok(); });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return updated; }));
    for (int i = 0; i < 20; ++i) {
        second.client->DispatchCallbacks();
        platform::Engine::RunFrame(0.02f);
    }
    EXPECT_TRUE(m_calls.empty()) << "no status after the unfollow";
    second.socket.reset();
}

TEST_F(SessionStatusTest, ThePublishedStatusReachesAFollowerAndInvisibleWithdrawsIt) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    SecondPlayer second = ConnectSecondPlayer("status-watcher-id", "watcher");
    ASSERT_NE(second.socket, nullptr);
    std::vector<platform::StatusPresenceEvent> seen;
    second.socket->OnStatusPresence.Subscribe(
        this, [&](const platform::StatusPresenceEvent& e) { seen.push_back(e); });
    bool following = false;
    second.socket->FollowUsers(
        {session->CurrentSession()->UserId()},
        [&](const platform::GameServerError& e, const platform::Status&) { following = e.Ok(); });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return following; }));

    int answer = -1;
    session->UpdatePlayerStatus(false, "BQEA", [&](bool ok) { answer = ok; });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return answer >= 0 && !seen.empty(); }));
    EXPECT_EQ(answer, 1);
    ASSERT_EQ(seen.back().joins.size(), 1u);
    EXPECT_EQ(seen.back().joins[0].status, "BQEA");

    seen.clear();
    answer = -1;
    session->UpdatePlayerStatus(true, "ignored", [&](bool ok) { answer = ok; });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return answer >= 0 && !seen.empty(); }));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(seen.back().joins.empty());
    ASSERT_EQ(seen.back().leaves.size(), 1u);
    EXPECT_EQ(seen.back().leaves[0].status, "BQEA");
    second.socket->OnStatusPresence.Unsubscribe(this);
    second.socket.reset();
}

TEST_F(SessionStatusTest, WithoutAConnectedSocketStatusCallsLogTheNotReadyErrorAndAnswerFalse) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    bool closed = false;
    session->CloseSocket([&](bool) { closed = true; });
    ASSERT_TRUE(Pump([&] { return closed; }));
    // SocketClosed is numbered after SocketConnected, yet has nothing to send on.
    ASSERT_EQ(session->GetRTState(), RTState::SocketClosed);
    session->SetAutoConnect(false);

    m_log.Clear();
    int answer = -1;
    session->UpdatePlayerStatus(false, "BQEA", [&](bool ok) { answer = ok; });
    EXPECT_EQ(answer, 0);
    session->FollowPlayerStatus({"someone"}, true);
    EXPECT_EQ(m_log.Count(platform::LogType::Error), 2u);
    EXPECT_TRUE(
        m_log.Contains(platform::LogType::Error, "[ERROR] Server not ready! Try again later"));
}

TEST_F(SessionStatusTest, BufferedStatusEntriesRaiseOneCallPerOtherUserInFirstSeenOrder) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    Record(session);
    const std::string own = session->CurrentSession()->UserId();
    using Entry = NakamaSessionManager::PlayerStatusBufferEntry;
    using List = std::vector<platform::UserPresence>;
    struct Case {
        const char* what;
        Entry entry;
        std::vector<StatusCall> calls;
    };
    const Case cases[] = {
        {"a status change: the leave and the join of one user make one call",
         Entry{List{Presence("a", "new")}, List{Presence("a", "old")}},
         {{"a", "new", "old"}}},
        {"a join and a leave of different users make two calls",
         Entry{List{Presence("a", "here")}, List{Presence("b", "gone")}},
         {{"a", "here", "-"}, {"b", "-", "gone"}}},
        {"the own user's presences raise nothing",
         Entry{List{Presence(own, "me"), Presence("a", "x")}, List{Presence(own, "me before")}},
         {{"a", "x", "-"}}},
        {"a later join of the same user replaces the earlier one and its row stays first",
         Entry{List{Presence("a", "1"), Presence("b", "2"), Presence("a", "3")}, std::nullopt},
         {{"a", "3", "-"}, {"b", "2", "-"}}},
        {"a leave alone", Entry{std::nullopt, List{Presence("c", "last")}}, {{"c", "-", "last"}}},
        {"nothing at all", Entry{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_calls.clear();
        Entry entry = c.entry;
        session->OnReceivedStatusPresence(platform::StatusPresenceEvent{
            entry.m_joinedPresences.value_or(List{}), entry.m_exitPresences.value_or(List{})});
        EXPECT_TRUE(m_calls.empty()) << "the socket's handler only buffers";
        platform::Engine::RunFrame(0.02f);
        EXPECT_EQ(m_calls, c.calls);
    }
}

// The controller on a ready session: the local status goes out once a
// second of game time after a burst of changes, with the match it plays, and
// the statuses of followed players land in its records.
TEST_F(SessionStatusTest, TheControllerPublishesTheLocalStatusAndKeepsTheFollowedOnes) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    auto* controller =
        platform::GameObject::Create("Statuses")->AddComponent<OnlinePlayerStatusController>();
    auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Ann", session->CurrentSession()->UserId(), 7, 0.0f, Teams::None);
    platform::Engine::RunFrame(0.02f);

    SecondPlayer second = ConnectSecondPlayer("status-squad-mate", "mate");
    ASSERT_NE(second.socket, nullptr);
    std::vector<std::string> seen;
    second.socket->OnStatusPresence.Subscribe(this, [&](const platform::StatusPresenceEvent& e) {
        for (const auto& join : e.joins)
            seen.push_back(join.status);
    });
    bool following = false;
    second.socket->FollowUsers(
        {session->CurrentSession()->UserId()},
        [&](const platform::GameServerError& e, const platform::Status&) { following = e.Ok(); });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return following; }));

    int created = -1;
    session->CreatePrivateMatch("", "", nullptr, [&](bool ok) { created = ok; });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return created >= 0; }));
    ASSERT_EQ(created, 1);
    const std::string matchId = session->ActiveMatch()->matchId;

    controller->GeneratePlayerStatus(*player);
    controller->GeneratePlayerStatus(*player);
    for (int i = 0; i < 45; ++i) {
        second.client->DispatchCallbacks();
        platform::Engine::RunFrame(0.02f);
    }
    EXPECT_TRUE(seen.empty()) << "nothing before the second is over";
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return !seen.empty(); }));
    for (int i = 0; i < 60; ++i) {
        second.client->DispatchCallbacks();
        platform::Engine::RunFrame(0.02f);
    }
    ASSERT_EQ(seen.size(), 1u) << "two changes, one publication";
    std::vector<uint8_t> payload;
    ASSERT_TRUE(platform::Base64::Decode(seen[0], payload));
    platform::BinaryWriter expected;
    expected.Write(uint8_t{7});
    expected.Write(uint8_t{0});
    expected.Write(OnlinePlayerStatusData::HAS_MATCH_FLAG);
    expected.Write(std::string_view(matchId));
    EXPECT_EQ(payload, expected.Data());

    // A squad mate's status, through the session, into the records.
    bool updated = false;
    second.socket->UpdateStatus(std::string("BQEA"),
                                [&](const platform::GameServerError& e) { updated = e.Ok(); });
    ASSERT_TRUE(PumpBoth(*second.client, [&] { return updated; }));
    session->FollowPlayerStatus({second.session.UserId()}, true);
    OnlinePlayerStatusData mate;
    ASSERT_TRUE(PumpBoth(*second.client, [&] {
        return OnlinePlayerStatusController::GetPlayerStatus(second.session.UserId(), mate);
    }));
    EXPECT_EQ(mate.m_playerLevel, 5);
    EXPECT_EQ(mate.m_gamePlace, PlayerGamePlaces::City);
    second.socket->OnStatusPresence.Unsubscribe(this);
    second.socket.reset();
}

}  // namespace
