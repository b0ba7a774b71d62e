// The match operations of the session against survivor-devserver: the
// matchmaker's query and its result, rejoining the last match, and the
// match ended by closing the socket or by an account maintenance.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "online/SessionTestSupport.h"

namespace game::session_test {
namespace {

using platform::LogType;

// Plays a session and a second player against a running development server and checks how matches
// are found, refused, left, rejoined and ended. Answers arrive while Pump waits, and the peer's
// client has its own callbacks, which must be dispatched inside that wait. Call turns an operation
// with a callback into one that waits for its answer, and AddPeerTicket puts the peer into the
// matchmaker. Occurrences counts log entries where a plain search could not tell one from two.
class SessionMatchmakingTest : public SocketSessionTest {
protected:
    // The second player's ticket: the session's properties with this elo.
    bool AddPeerTicket(SecondPlayer& peer, double elo, std::string& ticket) {
        // The return value only says that a reply came. A refused ticket also sets done, and fails
        // the test through the expectation in the callback instead.
        bool done = false;
        // The elo goes in as a number because the session's query compares it with >= and <=; the
        // other two are compared as text, so "False" needs its capital letter.
        const std::map<std::string, std::string> text{{"t", "default"}, {"q", "False"}};
        const std::map<std::string, double> numbers{{"elo", elo}};
        // The peer accepts anyone with "*" and wants exactly two players, which leaves it to the
        // session's own query whether the two are paired.
        peer.socket->AddMatchmaker(
            "*", 2, 2, text, numbers,
            [&](const platform::GameServerError& e, const platform::MatchmakerTicket& t) {
                EXPECT_TRUE(e.Ok()) << e.message;
                ticket = t.ticket;
                done = true;
            });
        return Pump([&] {
            peer.client->DispatchCallbacks();
            return done;
        });
    }

    // Counts entries, not hits: the comparison adds 0 or 1, so an entry that holds the text twice
    // still counts once.
    int Occurrences(LogType type, const std::string& text) const {
        int n = 0;
        for (const auto& entry : m_log.Entries())
            n += entry.type == type && entry.message.find(text) != std::string::npos;
        return n;
    }

    // Two results are kept apart: the return value says whether the callback came at all, and
    // success what it answered. Without a callback success keeps the value it had, so check the
    // return value first.
    bool Call(const std::function<void(NakamaSessionManager::DoneCallback)>& operation,
              bool& success) {
        bool done = false;
        operation([&](bool ok) {
            success = ok;
            done = true;
        });
        return Pump([&] { return done; });
    }
};

TEST_F(SessionMatchmakingTest, FindMatchAsksForTheSameFlagWithinFiveEloAndJoinsWhatItFinds) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    ASSERT_NE(session, nullptr);
    session->Settings().m_verboseLogging = true;
    struct Case {
        int elo;
        const char* query;
    };
    // The range is five either way around an elo that is first raised to at least 0, and its lower
    // end stops at 0. So 12 gives 7 to 17 and 3 gives 0 to 8, while -4 counts as 0 and gives 0 to
    // 5, not 0 to 1.
    const Case cases[] = {
        {12, "+properties.t:default +properties.q:False +properties.elo:>=7 +properties.elo:<=17"},
        {-4, "+properties.t:default +properties.q:False +properties.elo:>=0 +properties.elo:<=5"},
        {3, "+properties.t:default +properties.q:False +properties.elo:>=0 +properties.elo:<=8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elo);
        bool ok = false;
        // The answer comes once the search has begun, not when an opponent is found, so the state
        // afterwards is still Matchmaking.
        ASSERT_TRUE(Call([&](auto done) { session->FindMatch(c.elo, "", "", nullptr, done); }, ok));
        EXPECT_TRUE(ok);
        EXPECT_EQ(session->GetRTState(), RTState::Matchmaking);
        EXPECT_TRUE(m_log.Contains(LogType::Log, std::string("Matchmaking Query: ") + c.query +
                                                     "\nMin. Players: 2, Max. Players: 2"));
    }
    // Each search withdrew the ticket of the one before.
    EXPECT_EQ(Occurrences(LogType::Log, "<color=green>Stopped Matchmaking</color>"), 2);

    SecondPlayer peer = ConnectSecondPlayer("matchmaking-peer-0001", "peer");
    ASSERT_TRUE(peer.socket);
    std::string peerMatch;
    // Subscribed before the peer has a ticket, so that no result can be missed.
    peer.socket->OnMatchmakerMatched.Subscribe(
        this, [&](const platform::MatchmakerMatched& m) { peerMatch = m.token; });
    // An elo of 9 lies outside 0 to 8: no match.
    std::string ticket;
    ASSERT_TRUE(AddPeerTicket(peer, 9, ticket));
    // A match that must not happen cannot be waited for, so the peer's callbacks are dispatched
    // twenty times before looking.
    for (int i = 0; i < 20; ++i)
        Pump([&] {
            peer.client->DispatchCallbacks();
            return true;
        });
    EXPECT_EQ(session->GetRTState(), RTState::Matchmaking);
    EXPECT_TRUE(peerMatch.empty());

    // An elo of 8 lies on the upper bound, which belongs to the range.
    ASSERT_TRUE(AddPeerTicket(peer, 8, ticket));
    // The peer only notes the result and never joins; the session has to get from the result into
    // the match by itself.
    ASSERT_TRUE(Pump([&] {
        peer.client->DispatchCallbacks();
        return session->GetRTState() == RTState::InMatch && !peerMatch.empty();
    }));
    ASSERT_NE(session->ActiveMatch(), nullptr);
    EXPECT_TRUE(session->CanRejoinMatch());
    EXPECT_TRUE(m_log.Contains(LogType::Log, "<color=green>Started Matchmaking</color>"));
}

TEST_F(SessionMatchmakingTest, AResultListingThisPlayerTwiceIsRefusedWithoutAJoin) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    ASSERT_NE(session, nullptr);
    platform::MatchmakerMatched matched;
    matched.matchId = "not-a-match.";
    matched.users.resize(2);
    matched.users[0].presence.userId = session->CurrentSession()->UserId();
    matched.users[1].presence.userId = session->CurrentSession()->UserId();
    // The result is raised by hand on the socket's own event, so the handler runs inside this call
    // and the checks need no Pump.
    session->ActiveSocket()->OnMatchmakerMatched.Invoke(matched);
    EXPECT_TRUE(m_log.Contains(LogType::Error, "[ERROR] User Id " +
                                                   session->CurrentSession()->UserId() +
                                                   " is already present in this match!"));
    EXPECT_EQ(session->GetRTState(), RTState::SocketConnected);
    EXPECT_FALSE(session->CanRejoinMatch());

    session->SetState(SessionState::Maintenance);
    // Without the duplicate the list is valid again, which leaves the maintenance as the only
    // ground for refusal.
    matched.users.pop_back();
    session->ActiveSocket()->OnMatchmakerMatched.Invoke(matched);
    EXPECT_TRUE(
        m_log.Contains(LogType::Error, "[ERROR] You cannot join a match while under maintenance"));
    EXPECT_EQ(session->GetRTState(), RTState::SocketConnected);
    // Starts as true so that a false afterwards must have come from the callback.
    bool ok = true;
    ASSERT_TRUE(Call([&](auto done) { session->FindMatch(done); }, ok));
    EXPECT_FALSE(ok);
    ASSERT_TRUE(Call([&](auto done) { session->RejoinMatch(done); }, ok));
    EXPECT_FALSE(ok);
    // One from FindMatch and one from RejoinMatch. The refused result above logged a different
    // text, with a small "under", and is not counted.
    EXPECT_EQ(Occurrences(LogType::Error, "[ERROR] Under maintenance"), 2);
}

TEST_F(SessionMatchmakingTest, RejoinReturnsToTheLastMatchAndForgetsOneThatIsGone) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    ASSERT_NE(session, nullptr);
    bool ok = false;
    ASSERT_TRUE(Call([&](auto done) { session->CreatePrivateMatch("", "", nullptr, done); }, ok));
    ASSERT_TRUE(ok);
    // Copied now, because the active match is gone after the leave and the id is needed for the
    // peer and for the comparison after the rejoin.
    const std::string matchId = session->ActiveMatch()->matchId;
    // Someone else stays, so the match outlives this player's leave.
    SecondPlayer peer = ConnectSecondPlayer("rejoin-peer-0001", "peer");
    ASSERT_TRUE(peer.socket);
    bool joined = false;
    peer.socket->JoinMatch(matchId, {},
                           [&](const platform::GameServerError& e, const platform::Match&) {
                               EXPECT_TRUE(e.Ok()) << e.message;
                               joined = true;
                           });
    ASSERT_TRUE(Pump([&] {
        peer.client->DispatchCallbacks();
        return joined;
    }));

    // Rejoining while in the match changes nothing.
    ASSERT_TRUE(Call([&](auto done) { session->RejoinMatch(done); }, ok));
    EXPECT_TRUE(ok);
    ASSERT_TRUE(Call([&](auto done) { session->LeaveMatch(done); }, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(session->GetRTState(), RTState::SocketConnected);
    // An ordinary leave keeps the match in memory; only then can RejoinMatch work without being
    // given an id.
    EXPECT_TRUE(session->CanRejoinMatch());
    ASSERT_TRUE(Call([&](auto done) { session->RejoinMatch(done); }, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(session->GetRTState(), RTState::InMatch);
    EXPECT_EQ(session->ActiveMatch()->matchId, matchId);

    // The host's part passed to the other player when this one left; once it
    // ends the match, the match is gone and so is the way back.
    ASSERT_TRUE(Call([&](auto done) { session->LeaveMatch(done); }, ok));
    bool ended = false;
    // Once set, ended stays set, whatever op codes follow.
    peer.socket->OnMatchData.Subscribe(
        this, [&](const platform::MatchData& d) { ended = ended || d.opCode == -6; });
    const std::string blank = " ";
    // The payload is a single space, the same as the session's own termination message. The
    // session is outside the match at this point and does not hear of its end.
    ASSERT_TRUE(peer.socket->SendMatchData(
        matchId, -6, {reinterpret_cast<const uint8_t*>(blank.data()), blank.size()}));
    // Waits for the -6 to come back from the server, so that the rejoin cannot get there before
    // the match has ended.
    ASSERT_TRUE(Pump([&] {
        peer.client->DispatchCallbacks();
        return ended;
    }));
    ASSERT_TRUE(Call([&](auto done) { session->RejoinMatch(done); }, ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(session->GetRTState(), RTState::SocketConnected);
    EXPECT_TRUE(m_log.Contains(LogType::Log, "[FAILED]: Match not found"));
    // Unlike a leave, a rejoin that finds no match forgets it.
    EXPECT_FALSE(session->CanRejoinMatch());
}

TEST_F(SessionMatchmakingTest, ClosingTheSocketOrAMaintenanceEndsTheMatch) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    ASSERT_NE(session, nullptr);
    bool ok = false;
    ASSERT_TRUE(Call([&](auto done) { session->CreatePrivateMatch("", "", nullptr, done); }, ok));
    ASSERT_TRUE(ok);

    // A maintenance that begins during the match ends it at the next frame.
    session->SetState(SessionState::Maintenance);
    // Only the match ends here; the socket stays connected, unlike in the second half of the test.
    ASSERT_TRUE(Pump([&] { return session->GetRTState() == RTState::SocketConnected; }));
    EXPECT_TRUE(m_log.Contains(
        LogType::Log,
        "<color=cyan>Your account is now under maintenance! Ending the current match</color>"));
    EXPECT_EQ(session->ActiveMatch(), nullptr);
    session->SetState(SessionState::Ready);

    ASSERT_TRUE(Call([&](auto done) { session->CreatePrivateMatch("", "", nullptr, done); }, ok));
    ASSERT_TRUE(ok);
    // The first match may have logged the same line already, so only the difference counts.
    const int leftBefore = Occurrences(LogType::Log, "<color=green>Left Match</color>");
    bool closed = false;
    // LeaveMatch is not called: closing the socket has to leave the match as well, and log that
    // exactly once.
    session->CloseSocket([&](bool) { closed = true; });
    ASSERT_TRUE(Pump([&] { return closed; }));
    EXPECT_EQ(session->GetRTState(), RTState::SocketClosed);
    EXPECT_EQ(session->ActiveMatch(), nullptr);
    EXPECT_EQ(Occurrences(LogType::Log, "<color=green>Left Match</color>"), leftBefore + 1);
}

TEST_F(SessionMatchmakingTest, TheBackgroundReportOfAClosingAppIsNoError) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    ASSERT_NE(session, nullptr);
    // The app goes: the session closes its socket, which reports the
    // background, and its client goes before the reply can come back.
    platform::Engine::Reset();
    // Goes through the whole log instead of looking for one text, so an error from the server's
    // start up to the shutdown fails the test and is printed.
    for (const auto& entry : m_log.Entries())
        EXPECT_NE(entry.type, LogType::Error) << entry.message;
}

}  // namespace
}  // namespace game::session_test
