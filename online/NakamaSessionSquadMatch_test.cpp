// Two devices in one squad match on survivor-devserver: the other device
// (a bare game-server client) creates a private match and invites; the
// game's session hears the invitation live, accepts it, and from then on
// sees what its player would: who hosts, the host's part passing to it when
// the host leaves, its own end-the-match request refused while it is a
// guest and honoured once it hosts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "online/SessionTestSupport.h"
#include "realtime/RTPlayerData.h"

namespace game::session_test {
namespace {

using platform::LogType;

class SquadMatchTest : public SocketSessionTest {
protected:
    // A few frames for both sides, for what must not happen.
    void Settle(SecondPlayer& peer) {
        for (int i = 0; i < 25; ++i)
            PumpBoth(peer, [] { return true; });
        int frames = 0;
        PumpBoth(peer, [&] { return ++frames > 25; });
    }
};

TEST_F(SquadMatchTest, AnInvitedPlayerJoinsAndTakesOverAsHostWhenTheHostLeaves) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    ASSERT_NE(session, nullptr);
    const std::string me = session->CurrentSession()->UserId();

    SecondPlayer host = ConnectSecondPlayer("squad-host-device-01", "host");
    ASSERT_TRUE(host.socket);
    const std::string hostId = host.session.UserId();
    std::vector<nlohmann::json> hostSystem;
    std::vector<int64_t> hostOps;
    host.socket->OnMatchData.Subscribe(this, [&](const platform::MatchData& d) {
        hostOps.push_back(d.opCode);
        if (d.opCode == -1)
            hostSystem.push_back(nlohmann::json::parse(d.data.begin(), d.data.end()));
    });

    // The host creates its private match, joins it and invites.
    const std::string created = PeerRpc(
        host, "private_match",
        {{"name", "Host"}, {"playerConfig64", ""}, {"missionConfig64", "AAE="}, {"tick_rate", 10}});
    const std::string matchId = nlohmann::json::parse(created).value("id", "");
    ASSERT_FALSE(matchId.empty()) << created;
    bool hostJoined = false;
    host.socket->JoinMatch(matchId, {},
                           [&](const platform::GameServerError& e, const platform::Match&) {
                               EXPECT_TRUE(e.Ok()) << e.message;
                               hostJoined = true;
                           });
    ASSERT_TRUE(PumpBoth(host, [&] { return hostJoined; }));
    PeerRpc(host, "invite_to_match", {{"name", "Host"}, {"ids", {me}}, {"match_id", matchId}});

    // The invitation arrives live and names its sender and match.
    ASSERT_TRUE(PumpBoth(host, [&] { return !session->MatchInvites().empty(); }));
    const MatchInvite invite = session->MatchInvites().front();
    EXPECT_EQ(invite.m_sender, "Host");
    EXPECT_EQ(invite.m_senderId, hostId);
    EXPECT_EQ(invite.m_matchId, matchId);
    EXPECT_FALSE(invite.HasExpired());
    EXPECT_TRUE(m_log.Contains(LogType::Log, "[NOTIFICATION]: INVITE, Code: 1"));

    int accepted = -1;
    invite.Accept([&](bool ok) { accepted = ok; });
    ASSERT_TRUE(PumpBoth(host, [&] { return accepted >= 0; }));
    ASSERT_EQ(accepted, 1);
    EXPECT_EQ(session->GetRTState(), RTState::InMatch);
    EXPECT_TRUE(session->MatchInvites().empty());
    RTPlayerData record;
    record.m_userId = me;
    record.m_displayName = "Guest";
    record.m_elo = 1;
    session->SendRTPlayerData(record);

    // Both devices name the same host: the creator.
    ASSERT_TRUE(PumpBoth(host, [&] {
        return session->HostUserId() == hostId && session->GetMatchPlayer(me) != nullptr &&
               session->GetMatchPlayer(me)->m_displayName == "Guest";
    }));
    EXPECT_FALSE(session->IsHost());
    ASSERT_FALSE(hostSystem.empty());
    std::string hostSeen;
    for (const nlohmann::json& m : hostSystem)
        hostSeen = m.value("host", hostSeen);
    EXPECT_EQ(hostSeen, hostId);

    // A guest's end-the-match request is refused: the match goes on and the
    // host still hears the guest.
    session->TerminateMatch();
    session->SendRTMessage("still here");
    ASSERT_TRUE(PumpBoth(
        host, [&] { return std::find(hostOps.begin(), hostOps.end(), -2) != hostOps.end(); }));
    Settle(host);
    EXPECT_EQ(std::find(hostOps.begin(), hostOps.end(), -6), hostOps.end());
    EXPECT_EQ(session->GetRTState(), RTState::InMatch);
    EXPECT_FALSE(m_log.Contains(LogType::Log, "<color=green>Match Terminated</color>"));

    // The host leaves: the server names the guest, and the session reports
    // the change of part with the state unchanged.
    m_rtChanges.clear();
    bool hostLeft = false;
    host.socket->LeaveMatch(matchId, [&](const platform::GameServerError&) { hostLeft = true; });
    ASSERT_TRUE(PumpBoth(host, [&] { return hostLeft && session->IsHost(); }));
    EXPECT_EQ(session->HostUserId(), me);
    ASSERT_TRUE(PumpBoth(host, [&] {
        return std::find(m_rtChanges.begin(), m_rtChanges.end(),
                         std::make_pair(RTState::InMatch, RTState::InMatch)) != m_rtChanges.end();
    }));
    EXPECT_TRUE(m_log.Contains(LogType::Log, "<color=cyan>You are now the host</color>"));

    // As host, its request ends the match, and there is no way back to it.
    EXPECT_TRUE(session->CanRejoinMatch());
    session->TerminateMatch();
    ASSERT_TRUE(PumpBoth(host, [&] { return session->GetRTState() == RTState::SocketConnected; }));
    EXPECT_TRUE(m_log.Contains(LogType::Log, "<color=green>Match Terminated</color>"));
    EXPECT_FALSE(session->CanRejoinMatch());
    EXPECT_EQ(session->ActiveMatch(), nullptr);
}

}  // namespace
}  // namespace game::session_test
