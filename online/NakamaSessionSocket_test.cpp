// The session's realtime side against survivor-devserver: the socket, the
// system room, the event buffers' drain order, the server clock offset,
// announced maintenance and the heartbeat's socket upkeep.
#include <gtest/gtest.h>

#include "online/SessionTestSupport.h"

using namespace game;
using namespace game::session_test;

namespace {

TEST_F(SocketSessionTest, BuffersDrainOncePerFrameInTheFixedOrderWhateverTheArrivalOrder) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    std::vector<std::string> order;
    session->SetNotificationProcessor(
        [&](const ApiNotificationCopy& n) { order.push_back("notification " + n.Subject()); });
    session->OnMessage.Subscribe(
        this, [&](const platform::ChannelMessage& m) { order.push_back("message " + m.content); });
    session->SetMatchStateProcessor([&](const platform::MatchData& d) {
        order.push_back("state " + std::to_string(d.opCode));
    });
    session->SetMatchPresenceProcessor(
        [&](const platform::MatchPresenceEvent& p) { order.push_back("presence " + p.matchId); });
    session->SetStatusProcessor([&](const NakamaSessionManager::PlayerStatusBufferEntry& e) {
        order.push_back("status " + std::to_string(e.m_joinedPresences->size()) + "/" +
                        std::to_string(e.m_exitPresences->size()));
    });

    // Arrivals within one frame, in the reverse of the drain order.
    platform::StatusPresenceEvent status;
    status.joins.resize(2);
    session->OnReceivedStatusPresence(status);
    platform::MatchPresenceEvent presence;
    presence.matchId = "m1";
    session->OnReceivedMatchPresence(presence);
    platform::MatchData state;
    state.opCode = 7;
    session->OnReceivedMatchState(state);
    session->OnReceivedChannelMessage(Message("2...elsewhere", R"({"text":"hi"})"));
    platform::ApiNotification notification;
    notification.subject = "first";
    session->OnReceivedNotification(notification);
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"notification first", R"(message {"text":"hi"})",
                                               "state 7", "presence m1", "status 2/0"}));

    // An entry appended while its buffer drains waits for the next frame.
    order.clear();
    session->SetMatchStateProcessor([&](const platform::MatchData& d) {
        order.push_back("state " + std::to_string(d.opCode));
        if (d.opCode == 1) {
            platform::MatchData next;
            next.opCode = 2;
            session->OnReceivedMatchState(next);
        }
    });
    platform::MatchData first;
    first.opCode = 1;
    session->OnReceivedMatchState(first);
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(order, std::vector<std::string>{"state 1"});
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"state 1", "state 2"}));
}

// The buffers take no lock: the socket's events come over from the network
// thread through the client's queue and reach them on the main thread. A
// burst that the server relays while frames run is handled once per packet,
// in the order it was sent.
TEST_F(SocketSessionTest, AMatchDataBurstFromTheServerIsHandledOnceEachInSendingOrder) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int64_t> seen;
    session->SetMatchStateProcessor([&](const platform::MatchData& d) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        seen.push_back(d.opCode);
    });
    std::optional<platform::Match> match;
    session->ActiveSocket()->CreateMatch(
        "", [&](const platform::GameServerError& e, const platform::Match& m) {
            ASSERT_TRUE(e.Ok()) << e.message;
            match = m;
        });
    ASSERT_TRUE(Pump([&] { return match.has_value(); }));

    SecondPlayer second = ConnectSecondPlayer("burst-sender-id", "sender");
    ASSERT_NE(second.socket, nullptr);
    platform::GameServerClient& other = *second.client;
    std::unique_ptr<platform::GameServerSocket>& socket = second.socket;
    bool joined = false;
    socket->JoinMatch(
        match->matchId, {},
        [&](const platform::GameServerError& e, const platform::Match&) { joined = e.Ok(); });
    ASSERT_TRUE(Pump([&] {
        other.DispatchCallbacks();
        return joined;
    }));

    constexpr int COUNT = 2000;
    const std::vector<uint8_t> bytes = {1, 2, 3};
    for (int i = 0; i < COUNT; ++i)
        ASSERT_TRUE(socket->SendMatchData(match->matchId, i, bytes));
    ASSERT_TRUE(Pump([&] {
        other.DispatchCallbacks();
        return seen.size() >= static_cast<size_t>(COUNT);
    }));
    for (int i = 0; i < 5; ++i)
        platform::Engine::RunFrame(0.02f);
    ASSERT_EQ(seen.size(), static_cast<size_t>(COUNT));
    for (int i = 0; i < COUNT; ++i)
        ASSERT_EQ(seen[static_cast<size_t>(i)], i);
    socket.reset();
}

TEST_F(SocketSessionTest, ServerEventsReachTheProcessorsThroughTheSocket) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    EXPECT_TRUE(m_log.Contains("<color=green>Opened Socket</color>"));
    EXPECT_TRUE(m_log.Contains("<color=green>Joined System Chat</color>"));
    EXPECT_TRUE(m_log.Contains("<color=white>Sending device id</color>"));
    EXPECT_EQ(session->SystemChat()->roomName, "system");

    std::vector<ApiNotificationCopy> notifications;
    session->SetNotificationProcessor(
        [&](const ApiNotificationCopy& n) { notifications.push_back(n); });
    EXPECT_TRUE(CallAndWait(session, "test_notify", "payload-1").success);
    ASSERT_TRUE(Pump([&] { return !notifications.empty(); }));
    EXPECT_EQ(notifications[0].Subject(), "TEST_SUBJECT");
    EXPECT_EQ(notifications[0].Code(), 5);
    EXPECT_NE(notifications[0].Content().find("payload-1"), std::string::npos);

    // A second player's status reaches the session that follows it.
    std::vector<NakamaSessionManager::PlayerStatusBufferEntry> statuses;
    session->SetStatusProcessor(
        [&](const NakamaSessionManager::PlayerStatusBufferEntry& e) { statuses.push_back(e); });
    SecondPlayer second = ConnectSecondPlayer("other-player-id", "other");
    ASSERT_NE(second.socket, nullptr);
    platform::GameServerClient& other = *second.client;
    const platform::GameSession& otherSession = second.session;
    std::unique_ptr<platform::GameServerSocket>& socket = second.socket;
    bool following = false;
    session->ActiveSocket()->FollowUsers(
        {otherSession.UserId()},
        [&](const platform::GameServerError& e, const platform::Status&) { following = e.Ok(); });
    ASSERT_TRUE(Pump([&] { return following; }));
    socket->UpdateStatus(std::string("in the city"), nullptr);
    ASSERT_TRUE(Pump([&] {
        other.DispatchCallbacks();
        return !statuses.empty();
    }));
    ASSERT_TRUE(statuses[0].m_joinedPresences.has_value());
    ASSERT_EQ(statuses[0].m_joinedPresences->size(), 1u);
    EXPECT_EQ((*statuses[0].m_joinedPresences)[0].status, "in the city");
    socket.reset();
}

TEST_F(SocketSessionTest, InMaintenanceTheSocketOpensWithoutSendingTheDeviceId) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    const std::string userId = session->CurrentSession()->UserId();
    // Signing in again while the socket still closes: the new sign-in's
    // socket must open all the same.
    session->Disconnect();
    SetMetadata(userId, R"({"maintenance":")" + std::to_string(START_MS + 60'000) + R"("})");
    m_log.Clear();
    session->Authenticate(true);
    ASSERT_TRUE(PumpTimed([&] {
        return session->State() == SessionState::Maintenance &&
               session->GetRTState() == RTState::SocketConnected;
    }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    EXPECT_TRUE(m_log.Contains("<color=green>Opened Socket</color>"));
    EXPECT_FALSE(m_log.Contains("Sending device id"));
}

TEST_F(SocketSessionTest, TheServerClockOffsetIsMeasuredOnceAfterSignIn) {
    m_serverMs = START_MS + 3'600'000;
    StartServer();
    NakamaSessionManager* session = SocketSession();
    EXPECT_EQ(NakamaSessionManager::ServerTimeOffsetMS(), 0) << "not before 0.15 s";
    m_unscaled += 0.2;
    // The device clock stands still, so the round trip is 0 ms.
    ASSERT_TRUE(Pump([&] { return NakamaSessionManager::ServerTimeOffsetMS() != 0; }));
    EXPECT_EQ(NakamaSessionManager::ServerTimeOffsetMS(), 3'600'000);
    EXPECT_EQ(ServerExt::ToEpoch(NakamaSessionManager::UtcNow()), START_MS + 3'600'000);
    EXPECT_EQ(session->PingMS(), 0);
}

TEST_F(SocketSessionTest, TheOffsetAddsHalfTheRoundTripAndBadServerTimesKeepTheLastOne) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    // The round trip after the sign-in goes out first, on the real channel.
    m_unscaled += 0.2;
    platform::Engine::RunFrame(0.02f);
    auto procedures = std::make_unique<ScriptedProcedures>();
    ScriptedProcedures* scripted = procedures.get();
    session->SetRemoteProcedureClient(std::move(procedures));
    constexpr int64_t T = START_MS + 777'000;
    struct Case {
        double roundTripMs;
        std::string reply;
        int64_t expectedOffsetFromT;  // the offset minus (T - device ms at the reply)
        bool keepsOffset;
        int expectedPing;
    };
    const std::string t = std::to_string(T);
    const Case cases[] = {
        {100, R"({"server_time":")" + t + R"("})", 50, false, 100},
        {101, R"({"server_time":")" + t + R"("})", 50, false, 101},
        {100.5, R"({"server_time":")" + t + R"("})", 50, false, 100},  // halves to even
        {40, R"({"server_time":"12x"})", 0, true, 40},
        {40, R"({"server_time":1700000000000})", 0, true, 40},
        {40, R"({"other":"1"})", 0, true, 40},
        {40, R"({"server_time":"9223372036854775807"})", 0, true, 40},
        {40, R"({"server_time":"-9223372036854775808"})", 0, true, 40},
    };
    for (const Case& c : cases) {
        const int64_t before = NakamaSessionManager::ServerTimeOffsetMS();
        session->GetServerTime();
        ASSERT_EQ(scripted->m_calls.back(), "server_time");
        scripted->Answer(c.roundTripMs, c.reply);
        const int64_t deviceMs = ServerExt::ToEpoch(platform::Clock::UtcNow());
        EXPECT_EQ(session->PingMS(), c.expectedPing) << c.reply;
        if (c.keepsOffset)
            EXPECT_EQ(NakamaSessionManager::ServerTimeOffsetMS(), before) << c.reply;
        else
            EXPECT_EQ(NakamaSessionManager::ServerTimeOffsetMS(),
                      T + c.expectedOffsetFromT - deviceMs)
                << c.reply;
    }
    session->Ping();
    scripted->Answer(12, "{}");
    EXPECT_EQ(scripted->m_calls.back(), "ping");
    EXPECT_EQ(session->PingMS(), 12);

    // With auto ping, the heartbeat pings every 5 s of unscaled time.
    session->Settings().m_autoPing = true;
    const size_t calls = scripted->m_calls.size();
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(scripted->m_calls.size(), calls) << "5 s have not passed since the last ping";
    m_unscaled += 5.1;
    platform::Engine::RunFrame(0.02f);
    ASSERT_EQ(scripted->m_calls.size(), calls + 1);
    EXPECT_EQ(scripted->m_calls.back(), "ping");
    scripted->Answer(1, "{}");
    session->Settings().m_autoPing = false;
}

TEST_F(SocketSessionTest, AnAnnouncedMaintenanceClosesTheSocketThenReconnectsAfterTheDowntime) {
    m_tokenExpirySeconds = 3600;
    StartServer();
    NakamaSessionManager* session = SocketSession();
    const std::string room = session->SystemChat()->id;
    const int64_t start = START_MS + 120'000;
    session->OnReceivedChannelMessage(Message(
        room, R"({"type":"SERVER_MAINTENANCE","param":")" + std::to_string(start) + R"("})"));
    platform::Engine::RunFrame(0.02f);
    ASSERT_TRUE(session->UpcomingMaintenance());
    EXPECT_EQ(ServerExt::ToEpoch(platform::Clock::UtcNow() + session->ServerMaintenance()), start);

    platform::Clock::Advance(platform::TimeSpan::FromSeconds(119));
    for (int i = 0; i < 5; ++i)
        platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(session->GetRTState(), RTState::SocketConnected);
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(1));
    ASSERT_TRUE(PumpTimed([&] { return session->GetRTState() == RTState::SocketClosed; }));
    EXPECT_TRUE(m_log.Contains("<color=green>Left System Chat</color>"));
    EXPECT_TRUE(m_log.Contains("<color=green>Closed Socket</color>"));

    // Closed, and not reopened, for the estimated downtime.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(299));
    for (int i = 0; i < 20; ++i) {
        m_unscaled += 0.1;
        platform::Engine::RunFrame(0.02f);
    }
    EXPECT_EQ(session->GetRTState(), RTState::SocketClosed);
    EXPECT_EQ(session->State(), SessionState::Ready);
    const auto closes = [&] {
        return std::count_if(m_log.Entries().begin(), m_log.Entries().end(), [](const auto& e) {
            return e.message == "<color=green>Closed Socket</color>";
        });
    };
    EXPECT_EQ(closes(), 1);

    // Five minutes after the start the session signs in afresh and reopens.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(2));
    ASSERT_TRUE(PumpTimed([&] {
        return session->State() == SessionState::Ready &&
               session->GetRTState() == RTState::SocketConnected;
    }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    EXPECT_FALSE(session->UpcomingMaintenance());
    EXPECT_EQ(closes(), 1);
}

TEST_F(SocketSessionTest, MalformedSystemMessagesChangeNothingButStillReachOnMessage) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    int messages = 0;
    session->OnMessage.Subscribe(this, [&](const platform::ChannelMessage&) { ++messages; });
    const std::string room = session->SystemChat()->id;
    struct Case {
        std::string channel;
        std::string content;
    };
    const Case cases[] = {
        {room, ""},
        {room, "not json {"},
        {room, "[1,2]"},
        {room, R"("SERVER_MAINTENANCE")"},
        {room, R"({"type":5,"param":"1700000100000"})"},
        {room, R"({"type":"SERVER_MAINTENANCE"})"},
        {room, R"({"type":"SERVER_MAINTENANCE","param":1700000100000})"},
        {room, R"({"type":"SERVER_MAINTENANCE","param":"17x"})"},
        {room, R"({"type":"SERVER_MAINTENANCE","param":" 1700000100000"})"},
        {room, R"({"type":"SERVER_MAINTENANCE","param":"99999999999999999999"})"},
        {room, R"({"type":"OTHER","param":"1700000100000"})"},
        {"2...elsewhere", R"({"type":"SERVER_MAINTENANCE","param":"1700000100000"})"},
    };
    for (const Case& c : cases) {
        const int before = messages;
        session->OnReceivedChannelMessage(Message(c.channel, c.content));
        platform::Engine::RunFrame(0.02f);
        EXPECT_EQ(messages, before + 1) << c.content;
        EXPECT_FALSE(session->UpcomingMaintenance()) << c.content;
    }
    // The largest parsable start lies past the last date and is clamped to it.
    session->OnReceivedChannelMessage(
        Message(room, R"({"type":"SERVER_MAINTENANCE","param":"9223372036854775807"})"));
    platform::Engine::RunFrame(0.02f);
    EXPECT_TRUE(session->UpcomingMaintenance());
    EXPECT_GT(session->ServerMaintenance().TotalDays(), 365.0 * 1000);
    EXPECT_EQ(session->GetRTState(), RTState::SocketConnected);

    // Events without content reach the processors as they came.
    int handled = 0;
    session->SetNotificationProcessor([&](const ApiNotificationCopy&) { ++handled; });
    session->SetMatchStateProcessor([&](const platform::MatchData&) { ++handled; });
    session->OnReceivedNotification(platform::ApiNotification{});
    session->OnReceivedMatchState(platform::MatchData{});
    session->OnReceivedMatchPresence(platform::MatchPresenceEvent{});
    session->OnReceivedStatusPresence(platform::StatusPresenceEvent{});
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(handled, 2) << "entries without a processor are dropped";
}

TEST_F(SocketSessionTest, TheSocketReopensWhenTheServerReturnsButNotWhileItRestarts) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    const uint16_t port = m_port;

    // While the developer tools restart the server the heartbeat does nothing,
    // and calls that find the server gone (the device id sent after the
    // socket opened may still be on its way; the ping surely is) start no
    // retries behind the restart's back.
    session->SetState(SessionState::ServerRestarting);
    StopServer();
    session->Ping();
    for (int i = 0; i < 40; ++i) {
        m_unscaled += 0.1;
        platform::Engine::RunFrame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(m_rtChanges.empty());
    EXPECT_EQ(session->GetRTState(), RTState::SocketConnected);
    EXPECT_EQ(session->ConnectionAttempt(), 0);

    // Back to normal: the lost socket falls back, opening fails while the
    // server is away, and it opens again once the server is back.
    session->SetState(SessionState::Ready);
    ASSERT_TRUE(PumpTimed([&] { return session->State() == SessionState::Waiting; }));
    ASSERT_FALSE(m_rtChanges.empty());
    EXPECT_EQ(m_rtChanges.front(),
              std::make_pair(RTState::ConnectingSocket, RTState::SocketConnected))
        << "the lost socket fell back and was reopened in the same heartbeat";
    StartServer(false, port);
    ASSERT_TRUE(PumpTimed(
        [&] {
            return session->State() == SessionState::Ready &&
                   session->GetRTState() == RTState::SocketConnected;
        },
        20.0));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    EXPECT_EQ(m_rtChanges.back(),
              std::make_pair(RTState::SocketConnected, RTState::ConnectingSocket));
}

TEST_F(SocketSessionTest, DisconnectClosesTheSocketBeforeReportingIt) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    bool disconnected = false;
    session->OnDisconnected.Subscribe(this, [&] { disconnected = true; });
    session->Disconnect();
    EXPECT_EQ(session->GetRTState(), RTState::ClosingSocket);
    ASSERT_TRUE(Pump([&] { return disconnected; }));
    EXPECT_EQ(session->GetRTState(), RTState::SocketClosed);
    EXPECT_EQ(session->SystemChat(), nullptr);
    EXPECT_EQ(session->CurrentSession(), nullptr);
    EXPECT_FALSE(session->ActiveSocket()->IsConnected());
    EXPECT_TRUE(m_log.Contains("<color=green>Closed Socket</color>"));
    EXPECT_TRUE(m_log.Contains("<color=green>Disconnected</color>"));
    for (int i = 0; i < 20; ++i) {
        m_unscaled += 0.1;
        platform::Engine::RunFrame(0.02f);
    }
    EXPECT_EQ(session->GetRTState(), RTState::SocketClosed) << "no reopening while disconnected";
    session->OnDisconnected.Unsubscribe(this);
}

}  // namespace
