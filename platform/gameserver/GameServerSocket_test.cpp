// The realtime socket against the development server over loopback, and
// against a scripted WebSocket server for the envelopes the development
// server does not send and for frames no server should send.
#include "platform/gameserver/GameServerSocket.h"

#include <gtest/gtest.h>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include "platform/gameserver/GameServerTestSupport.h"

namespace {

using namespace platform;
using gameserver_test::ScriptedServer;
using gameserver_test::ServerFixture;
using nlohmann::json;
namespace websocket = boost::beast::websocket;

class GameServerSocketTest : public ServerFixture {
protected:
    std::unique_ptr<GameServerSocket> Connected(const GameSession& session) {
        auto socket = m_client->CreateSocket();
        bool done = false;
        socket->Connect(session, true, 5.0, [&](const GameServerError& e) {
            EXPECT_TRUE(e.Ok()) << e.message;
            done = true;
        });
        EXPECT_TRUE(Pump([&] { return done; }));
        EXPECT_TRUE(socket->IsConnected());
        return socket;
    }

    // Waits for one request's answer.
    template <class T, class Call>
    std::pair<GameServerError, T> Ask(Call call) {
        std::optional<std::pair<GameServerError, T>> out;
        call([&](const GameServerError& e, const T& v) { out.emplace(e, v); });
        EXPECT_TRUE(Pump([&] { return out.has_value(); })) << "no answer";
        return out.value_or(std::pair<GameServerError, T>{});
    }
    template <class Call>
    GameServerError AskDone(Call call) {
        std::optional<GameServerError> out;
        call([&](const GameServerError& e) { out = e; });
        EXPECT_TRUE(Pump([&] { return out.has_value(); })) << "no answer";
        return out.value_or(GameServerError{});
    }
};

TEST_F(GameServerSocketTest, ConnectedSocketAnswersPingProceduresAndChat) {
    const GameSession session = SignIn("socket-player");
    auto socket = Connected(session);

    EXPECT_TRUE(AskDone([&](auto cb) { socket->Ping(cb); }).Ok());
    const auto [timeError, time] =
        Ask<RpcResult>([&](auto cb) { socket->Rpc("server_time", "", cb); });
    ASSERT_TRUE(timeError.Ok()) << timeError.message;
    EXPECT_EQ(json::parse(time.payload)["server_time"], std::to_string(gameserver_test::START_MS));
    const auto [missing, none] = Ask<RpcResult>([&](auto cb) { socket->Rpc("missing", "", cb); });
    EXPECT_EQ(missing.kind, GameServerErrorKind::Server);
    EXPECT_EQ(missing.code, 6);

    const auto [joinError, channel] = Ask<Channel>(
        [&](auto cb) { socket->JoinChat("system", ChannelType::Room, false, true, cb); });
    ASSERT_TRUE(joinError.Ok()) << joinError.message;
    EXPECT_EQ(channel.roomName, "system");
    EXPECT_EQ(channel.self.userId, session.UserId());
    EXPECT_TRUE(AskDone([&](auto cb) { socket->LeaveChat(channel.id, cb); }).Ok());

    const GameServerError again =
        AskDone([&](auto cb) { socket->Connect(session, true, 5.0, cb); });
    EXPECT_EQ(again.kind, GameServerErrorKind::AlreadyConnected);
    EXPECT_EQ(again.message, "Socket is already connected");
    EXPECT_TRUE(socket->IsConnected());

    int closed = 0;
    socket->OnClosed.Subscribe(this, [&](const GameServerError&) { ++closed; });
    EXPECT_TRUE(AskDone([&](auto cb) { socket->Close(cb); }).Ok());
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(AskDone([&](auto cb) { socket->Ping(cb); }).kind, GameServerErrorKind::Closed);
}

TEST_F(GameServerSocketTest, AForgedTokenIsRefusedAtTheHandshake) {
    GameSession forged;
    const GameSession real = SignIn("forging-player");
    std::string token = real.AuthToken();
    token.back() = token.back() == 'A' ? 'B' : 'A';
    ASSERT_TRUE(GameSession::Restore(token, "", forged));
    auto socket = m_client->CreateSocket();
    const GameServerError e = AskDone([&](auto cb) { socket->Connect(forged, true, 5.0, cb); });
    EXPECT_EQ(e.kind, GameServerErrorKind::Http);
    EXPECT_EQ(e.httpStatus, 401);
    EXPECT_EQ(e.message, "Auth token invalid");
    EXPECT_FALSE(socket->IsConnected());
    EXPECT_FALSE(socket->IsConnecting());
}

TEST_F(GameServerSocketTest, StatusAndNotificationsArriveAsEventsOnTheMainThread) {
    const GameSession watcherSession = SignIn("status-watcher");
    const GameSession playerSession = SignIn("status-player");
    auto watcher = Connected(watcherSession);
    auto player = Connected(playerSession);
    const std::thread::id mainThread = std::this_thread::get_id();

    std::vector<StatusPresenceEvent> statuses;
    std::vector<ApiNotification> notifications;
    watcher->OnStatusPresence.Subscribe(this, [&](const StatusPresenceEvent& e) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        statuses.push_back(e);
    });
    watcher->OnNotification.Subscribe(this, [&](const ApiNotification& n) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        notifications.push_back(n);
    });

    const auto [followError, status] =
        Ask<Status>([&](auto cb) { watcher->FollowUsers({playerSession.UserId()}, cb); });
    ASSERT_TRUE(followError.Ok()) << followError.message;
    EXPECT_TRUE(status.presences.empty());
    EXPECT_TRUE(AskDone([&](auto cb) { player->UpdateStatus("in city", cb); }).Ok());
    ASSERT_TRUE(Pump([&] { return statuses.size() == 1; }));
    ASSERT_EQ(statuses[0].joins.size(), 1u);
    EXPECT_EQ(statuses[0].joins[0].userId, playerSession.UserId());
    EXPECT_EQ(statuses[0].joins[0].status, "in city");
    EXPECT_TRUE(AskDone([&](auto cb) { player->UpdateStatus(std::nullopt, cb); }).Ok());
    ASSERT_TRUE(Pump([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses[1].leaves.size(), 1u);

    // A second device reporting its id is pushed to the account's sockets.
    ASSERT_TRUE(Ask<RpcResult>([&](auto cb) {
                    watcher->Rpc("send_device_id", "device-a", cb);
                }).first.Ok());
    bool sent = false;
    m_client->Rpc(watcherSession, "send_device_id", "device-b",
                  [&](const GameServerError& e, const RpcResult&) {
                      EXPECT_TRUE(e.Ok()) << e.message;
                      sent = true;
                  });
    ASSERT_TRUE(Pump([&] { return sent && notifications.size() == 1; }));
    EXPECT_EQ(notifications[0].subject, "DEVICE_ID");
    EXPECT_EQ(notifications[0].code, 1);
    EXPECT_EQ(json::parse(notifications[0].content)["device_id"], "device-b");
}

TEST_F(GameServerSocketTest, AServerThatGoesAwayFailsRequestsAndClosesTheSocket) {
    m_client.reset();
    m_config.timeoutSeconds = 0.5;
    m_client = std::make_unique<GameServerClient>(m_config);
    const GameSession session = SignIn("abandoned-player");
    auto socket = Connected(session);
    std::vector<GameServerError> closed;
    socket->OnClosed.Subscribe(this, [&](const GameServerError& e) { closed.push_back(e); });

    // A server that stops answering: the request times out, the socket stays.
    PauseServer();
    const GameServerError silent = AskDone([&](auto cb) { socket->Ping(cb); });
    EXPECT_EQ(silent.kind, GameServerErrorKind::Timeout);
    EXPECT_TRUE(closed.empty());

    // A server that goes away: the waiting request fails, the socket closes.
    std::optional<GameServerError> waiting;
    socket->Rpc("ping", "", [&](const GameServerError& e, const RpcResult&) { waiting = e; });
    DropServer();
    ASSERT_TRUE(Pump([&] { return waiting.has_value() && !closed.empty(); }));
    EXPECT_EQ(waiting->kind, GameServerErrorKind::Closed);
    EXPECT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].kind, GameServerErrorKind::Closed);
    EXPECT_FALSE(socket->IsConnected());

    GameServerError http;
    bool done = false;
    m_client->GetAccount(session, [&](const GameServerError& e, const ApiAccount&) {
        http = e;
        done = true;
    });
    ASSERT_TRUE(Pump([&] { return done; }));
    EXPECT_EQ(http.kind, GameServerErrorKind::ConnectionRefused);
    EXPECT_EQ(http.message, "Connection refused");
    const GameServerError reconnect =
        AskDone([&](auto cb) { socket->Connect(session, true, 5.0, cb); });
    EXPECT_EQ(reconnect.kind, GameServerErrorKind::ConnectionRefused);
    EXPECT_EQ(reconnect.message, "Connection refused");
}

TEST_F(GameServerSocketTest, CloseWhileConnectingEndsThatAttemptOnly) {
    const GameSession session = SignIn("hasty-player");
    auto socket = m_client->CreateSocket();
    std::optional<GameServerError> first;
    bool closed = false;
    socket->Connect(session, true, 5.0, [&](const GameServerError& e) { first = e; });
    socket->Close([&](const GameServerError& e) { closed = e.Ok(); });
    EXPECT_FALSE(socket->IsConnecting());
    EXPECT_FALSE(first.has_value()) << "answers come from the dispatch";
    ASSERT_TRUE(Pump([&] { return first.has_value() && closed; }));
    EXPECT_EQ(first->kind, GameServerErrorKind::Closed);

    // The abandoned attempt's late events must not touch the next one.
    const GameServerError second =
        AskDone([&](auto cb) { socket->Connect(session, true, 5.0, cb); });
    EXPECT_TRUE(second.Ok()) << second.message;
    EXPECT_TRUE(AskDone([&](auto cb) { socket->Ping(cb); }).Ok());
    EXPECT_TRUE(socket->IsConnected());
}

TEST_F(GameServerSocketTest, DestroyingSocketsAndClientWithCallsInFlightDropsThem) {
    const GameSession session = SignIn("leaving-player");
    auto socket = Connected(session);
    auto connecting = m_client->CreateSocket();
    bool called = false;
    socket->Ping([&](const GameServerError&) { called = true; });
    connecting->Connect(session, true, 5.0, [&](const GameServerError&) { called = true; });
    m_client->Rpc(session, "ping", "",
                  [&](const GameServerError&, const RpcResult&) { called = true; });
    socket.reset();
    connecting.reset();
    m_client.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(called);
}

// A WebSocket server that pushes the given frames, then answers each request
// of the client: matches, tickets and acks by kind, and records what it got,
// how many connections it took and how the last one ended.
struct ScriptedSocketServer {
    explicit ScriptedSocketServer(std::vector<std::string> pushes)
        : server([this, pushes](boost::asio::ip::tcp::socket& socket) {
              ++connections;
              websocket::stream<boost::asio::ip::tcp::socket&> ws(socket);
              boost::system::error_code ec;
              ws.accept(ec);
              if (ec)
                  return;
              ws.text(true);
              for (const std::string& p : pushes)
                  ws.write(boost::asio::buffer(p), ec);
              while (!ec) {
                  boost::beast::flat_buffer buffer;
                  ws.read(buffer, ec);
                  if (ec) {
                      std::lock_guard<std::mutex> lock(mutex);
                      ended = ec;
                      return;
                  }
                  const json in = json::parse(boost::beast::buffers_to_string(buffer.data()));
                  {
                      std::lock_guard<std::mutex> lock(mutex);
                      received.push_back(in);
                  }
                  if (!in.contains("cid"))
                      continue;
                  json out = {{"cid", in["cid"]}};
                  if (in.contains("match_create") || in.contains("match_join"))
                      out["match"] = {
                          {"match_id", "m1"}, {"size", 2}, {"presences", {{{"user_id", "u2"}}}}};
                  else if (in.contains("matchmaker_add"))
                      out["matchmaker_ticket"] = {{"ticket", "t1"}};
                  else if (in.contains("channel_message_send"))
                      out["channel_message_ack"] = {{"channel_id", "c1"}, {"message_id", "x"}};
                  else if (in.contains("rpc"))
                      out = {{"cid", in["cid"]}, {"rpc", 5}};  // malformed on purpose
                  ws.write(boost::asio::buffer(out.dump()), ec);
              }
          }) {}

    std::vector<json> Received() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }
    // Success until a connection ended.
    boost::system::error_code Ended() {
        std::lock_guard<std::mutex> lock(mutex);
        return ended;
    }

    std::mutex mutex;
    std::vector<json> received;
    boost::system::error_code ended;
    std::atomic<int> connections{0};
    ScriptedServer server;
};

TEST(GameServerSocketScriptedTest, MatchEnvelopesAreBuiltAndReadAndBadFramesOnlyReportErrors) {
    ScriptedSocketServer fake({
        "not json",
        R"({"match_data":{"match_id":"m1","op_code":"3","data":"!!!"}})",
        R"({"notifications":{"notifications":[{"code":"x"}]}})",
        R"({"error":{"code":3,"message":"Bad input"}})",
        R"({"match_data":{"match_id":"m1","op_code":"7","data":"AQID","presence":{"user_id":"u2"}}})",
        R"({"match_presence_event":{"match_id":"m1","joins":[{"user_id":"u3","session_id":"s3"}]}})",
        R"({"matchmaker_matched":{"ticket":"t1","match_id":"m2","users":[{"presence":{"user_id":"u2"},"string_properties":{"mode":"squad"},"numeric_properties":{"level":4}}]}})",
        R"({"channel_message":{"channel_id":"c1","code":0,"content":"{\"type\":\"SERVER_MAINTENANCE\"}","room_name":"system"}})",
    });
    GameServerConfig config;
    config.port = fake.server.Port();
    GameServerClient client(config);
    auto socket = client.CreateSocket();
    std::vector<GameServerError> errors;
    std::vector<MatchData> data;
    std::vector<MatchPresenceEvent> presences;
    std::vector<MatchmakerMatched> matched;
    std::vector<ChannelMessage> messages;
    int tag = 0;
    socket->OnError.Subscribe(&tag, [&](const GameServerError& e) { errors.push_back(e); });
    socket->OnMatchData.Subscribe(&tag, [&](const MatchData& d) { data.push_back(d); });
    socket->OnMatchPresence.Subscribe(&tag,
                                      [&](const MatchPresenceEvent& p) { presences.push_back(p); });
    socket->OnMatchmakerMatched.Subscribe(
        &tag, [&](const MatchmakerMatched& m) { matched.push_back(m); });
    socket->OnChannelMessage.Subscribe(&tag,
                                       [&](const ChannelMessage& m) { messages.push_back(m); });

    GameSession session;
    ASSERT_TRUE(GameSession::Restore("h.eyJ1aWQiOiJ1MSIsImV4cCI6NDAwMDAwMDAwMH0.s", "", session));
    bool connected = false;
    socket->Connect(session, false, 5.0, [&](const GameServerError& e) {
        EXPECT_TRUE(e.Ok()) << e.message;
        connected = true;
    });
    ASSERT_TRUE(gameserver_test::Pump(client, [&] { return connected && messages.size() == 1; }));

    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].kind, GameServerErrorKind::Malformed);
    EXPECT_EQ(errors[1].kind, GameServerErrorKind::Malformed) << "bad base64";
    EXPECT_EQ(errors[2].kind, GameServerErrorKind::Malformed) << "code not a number";
    EXPECT_EQ(errors[3].kind, GameServerErrorKind::Server);
    EXPECT_EQ(errors[3].code, 3);
    EXPECT_EQ(errors[3].message, "Bad input");
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].opCode, 7);
    EXPECT_EQ(data[0].data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(data[0].presence.userId, "u2");
    ASSERT_EQ(presences.size(), 1u);
    EXPECT_EQ(presences[0].joins.at(0).sessionId, "s3");
    ASSERT_EQ(matched.size(), 1u);
    EXPECT_EQ(matched[0].matchId, "m2");
    EXPECT_EQ(matched[0].users.at(0).stringProperties.at("mode"), "squad");
    EXPECT_EQ(matched[0].users.at(0).numericProperties.at("level"), 4.0);
    EXPECT_EQ(messages[0].roomName, "system");
    EXPECT_EQ(json::parse(messages[0].content)["type"], "SERVER_MAINTENANCE");

    std::optional<std::pair<GameServerError, Match>> match;
    socket->CreateMatch("", [&](const GameServerError& e, const Match& m) { match.emplace(e, m); });
    std::optional<std::pair<GameServerError, MatchmakerTicket>> ticket;
    socket->AddMatchmaker(
        "+properties.mode:squad", 2, 4, {{"mode", "squad"}}, {{"level", 4}},
        [&](const GameServerError& e, const MatchmakerTicket& t) { ticket.emplace(e, t); });
    std::optional<GameServerError> rpc;
    socket->Rpc("x", "{}", [&](const GameServerError& e, const RpcResult&) { rpc = e; });
    const uint8_t bytes[] = {0, 255, 9};
    EXPECT_TRUE(socket->SendMatchData("m1", -3, bytes));
    std::optional<GameServerError> left;
    socket->LeaveMatch("m1", [&](const GameServerError& e) { left = e; });
    ASSERT_TRUE(gameserver_test::Pump(client, [&] { return match && ticket && rpc && left; }));
    EXPECT_TRUE(match->first.Ok()) << match->first.message;
    EXPECT_EQ(match->second.matchId, "m1");
    EXPECT_EQ(match->second.presences.at(0).userId, "u2");
    EXPECT_EQ(ticket->second.ticket, "t1");
    EXPECT_EQ(rpc->kind, GameServerErrorKind::Malformed);
    EXPECT_TRUE(left->Ok());

    const std::vector<json> sent = fake.Received();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0]["match_create"], json::object());
    EXPECT_EQ(sent[1]["matchmaker_add"], (json{{"query", "+properties.mode:squad"},
                                               {"min_count", 2},
                                               {"max_count", 4},
                                               {"string_properties", {{"mode", "squad"}}},
                                               {"numeric_properties", {{"level", 4.0}}}}));
    EXPECT_EQ(
        sent[3],
        (json{{"match_data_send",
               {{"match_id", "m1"}, {"op_code", "-3"}, {"data", "AP8J"}, {"reliable", true}}}}))
        << "match data expects no reply and carries no cid";
    EXPECT_EQ(sent[4]["match_leave"]["match_id"], "m1");
    std::set<std::string> cids;
    for (const json& j : sent) {
        if (j.contains("cid"))
            cids.insert(j["cid"].get<std::string>());
    }
    EXPECT_EQ(cids.size(), 4u) << "each request has its own cid";
}

// Without a network the socket sends nothing: its open connection is lost,
// at the next dispatch or at the next send, without a closing handshake;
// requests fail as on a closed socket, and a new connection fails as a lost
// network does, without reaching the server, until the network is back.
TEST(GameServerSocketScriptedTest, OfflineTheSocketSendsNothingAndLosesItsConnection) {
    for (const bool noticedBySend : {false, true}) {
        SCOPED_TRACE(noticedBySend ? "noticed at a send" : "noticed at the dispatch");
        ScriptedSocketServer fake({});
        GameServerConfig config;
        config.port = fake.server.Port();
        GameServerClient client(config);
        auto socket = client.CreateSocket();
        std::vector<GameServerError> closed;
        int tag = 0;
        socket->OnClosed.Subscribe(&tag, [&](const GameServerError& e) { closed.push_back(e); });
        GameSession session;
        ASSERT_TRUE(
            GameSession::Restore("h.eyJ1aWQiOiJ1MSIsImV4cCI6NDAwMDAwMDAwMH0.s", "", session));
        const auto connect = [&] {
            std::optional<GameServerError> done;
            socket->Connect(session, false, 5.0, [&](const GameServerError& e) { done = e; });
            EXPECT_TRUE(gameserver_test::Pump(client, [&] { return done.has_value(); }));
            return done.value_or(GameServerError{});
        };
        const auto ping = [&] {
            std::optional<GameServerError> done;
            socket->Ping([&](const GameServerError& e) { done = e; });
            EXPECT_TRUE(gameserver_test::Pump(client, [&] { return done.has_value(); }));
            return done.value_or(GameServerError{});
        };
        ASSERT_TRUE(connect().Ok());
        ASSERT_TRUE(ping().Ok());

        gameserver_test::NetworkCut cut;
        const uint8_t bytes[] = {1};
        if (noticedBySend) {
            EXPECT_FALSE(socket->SendMatchData("m1", 1, bytes));
            EXPECT_FALSE(socket->IsConnected());
        }
        ASSERT_TRUE(gameserver_test::Pump(client, [&] { return !closed.empty(); }));
        EXPECT_EQ(closed[0].kind, GameServerErrorKind::Closed);
        EXPECT_EQ(closed[0].message, "Socket connection lost: Network is unreachable");
        EXPECT_FALSE(socket->IsConnected());
        EXPECT_FALSE(socket->SendMatchData("m1", 1, bytes));
        EXPECT_EQ(ping().kind, GameServerErrorKind::Closed);
        const GameServerError again = connect();
        EXPECT_EQ(again.kind, GameServerErrorKind::NetworkUnreachable);
        EXPECT_EQ(again.message, "Network is unreachable");
        EXPECT_FALSE(socket->IsConnecting());
        ASSERT_TRUE(gameserver_test::Pump(client, [&] { return !!fake.Ended(); }));
        EXPECT_NE(fake.Ended(), websocket::error::closed) << "a closing handshake was sent";
        EXPECT_EQ(fake.Received().size(), 1u) << "only the ping sent while online";
        EXPECT_EQ(fake.connections, 1);
        EXPECT_EQ(closed.size(), 1u);

        cut.Restore();
        EXPECT_TRUE(connect().Ok());
        EXPECT_EQ(fake.connections, 2);
    }
}

// A connection that cannot be made fails as the kind of its cause, with the
// text the log shows for it; no attempt is left connecting.
TEST(GameServerSocketScriptedTest, ConnectionsThatCannotBeMadeFailAsTheKindOfTheirCause) {
    // Takes the connection and never answers the WebSocket upgrade.
    ScriptedServer silent([](boost::asio::ip::tcp::socket& socket) {
        char byte;
        boost::system::error_code ec;
        while (!ec)
            socket.read_some(boost::asio::buffer(&byte, 1), ec);
    });
    struct Case {
        const char* name;
        std::string host;
        uint16_t port;
        GameServerErrorKind kind;
        const char* message;
    };
    const Case cases[] = {
        {"a host name that does not resolve", "nonexistent.invalid", 7350,
         GameServerErrorKind::NameResolutionFailure, "Error: NameResolutionFailure"},
        {"a port nothing listens on", "127.0.0.1", gameserver_test::ClosedPort(),
         GameServerErrorKind::ConnectionRefused, "Connection refused"},
        {"a server that never upgrades", "127.0.0.1", silent.Port(),
         GameServerErrorKind::ConnectionTimedOut, "Connection timed out"},
    };
    GameSession session;
    ASSERT_TRUE(GameSession::Restore("h.eyJ1aWQiOiJ1MSIsImV4cCI6NDAwMDAwMDAwMH0.s", "", session));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameServerConfig config;
        config.host = c.host;
        config.port = c.port;
        GameServerClient client(config);
        auto socket = client.CreateSocket();
        std::optional<GameServerError> done;
        socket->Connect(session, true, 0.3, [&](const GameServerError& e) { done = e; });
        ASSERT_TRUE(gameserver_test::Pump(
            client, [&] { return done.has_value(); }, 30.0));
        EXPECT_EQ(done->kind, c.kind);
        EXPECT_EQ(done->message, c.message);
        EXPECT_TRUE(done->IsNetworkFailure());
        EXPECT_FALSE(socket->IsConnecting() || socket->IsConnected());
    }
}

TEST(GameServerSocketUnconnectedTest, FramesAreReadAtOnceAsOnAConnectedSocket) {
    std::function<void(const std::string&)> receive;
    auto socket = GameServerSocket::Unconnected(receive);
    EXPECT_TRUE(socket->IsConnected());
    std::optional<std::pair<GameServerError, Match>> match;
    socket->CreateMatch("", [&](const GameServerError& e, const Match& m) { match.emplace(e, m); });
    std::optional<GameServerError> ping;
    socket->Ping([&](const GameServerError& e) { ping = e; });
    std::vector<MatchData> data;
    std::vector<GameServerError> errors;
    int tag = 0;
    socket->OnMatchData.Subscribe(&tag, [&](const MatchData& d) { data.push_back(d); });
    socket->OnError.Subscribe(&tag, [&](const GameServerError& e) { errors.push_back(e); });

    receive(R"({"cid":"2","error":{"code":3,"message":"No"}})");
    receive(R"({"cid":"1","match":{"match_id":"m1"}})");
    receive(R"({"cid":"1","match":{"match_id":"again"}})");
    receive(R"({"match_data":{"match_id":"m1","op_code":"-1","data":"AQI="}})");
    receive("[1,");
    ASSERT_TRUE(ping.has_value());
    EXPECT_EQ(ping->code, 3);
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->second.matchId, "m1") << "a reply answers its request once";
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].opCode, -1);
    EXPECT_EQ(data[0].data, (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].kind, GameServerErrorKind::Malformed);
    socket.reset();
    receive(R"({"match_data":{"match_id":"m1","op_code":"1","data":""}})");
    EXPECT_EQ(data.size(), 1u) << "a frame after the socket went reaches nobody";
}

}  // namespace
