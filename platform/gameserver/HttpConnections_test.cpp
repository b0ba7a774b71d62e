// The REST client's kept-alive connections, through the client against a
// scripted server that counts its connections and the requests it read:
// calls one after another share a connection, calls at once each have one,
// and a kept connection that the server closed, reset or broke off is
// replaced without sending twice what the server may have done.
#include "platform/gameserver/HttpConnections.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerTestSupport.h"
#include "platform/log/Debug.h"

namespace {

using namespace platform;
using gameserver_test::FakeSession;
using gameserver_test::HttpReply;
using gameserver_test::ReadRequest;
using gameserver_test::ScriptedServer;
using tcp = boost::asio::ip::tcp;

// What the server's first connection does once it answered its first
// request; every other request, on any connection, is answered with an
// account (which a group call takes as well) and the connection kept open.
enum class Then {
    Answer,           // goes on answering
    AskToClose,       // the first reply says "Connection: close", then closes
    CloseIdle,        // closes after the first reply, before the next request
    CloseUnanswered,  // reads the second request and closes without a reply
    ResetUnanswered,  // reads the second request and resets the connection
    BreakOffReply,    // sends half a reply to the second request and closes
    UnreadableReply,  // a reply to the second request the HTTP parser throws on
};

class CountingServer {
public:
    explicit CountingServer(Then then) : m_then(then) {}

    uint16_t Port() const { return m_server.Port(); }
    // Replies wait until this many requests arrived (or two seconds passed),
    // so that calls made at once are still in flight together; 0 answers at
    // once again.
    void HoldReplies(int requests) {
        m_arrived = 0;
        m_hold = requests;
    }
    int Connections() const { return m_connections; }
    bool FirstClosed() const { return m_firstClosed; }
    // How many requests the server read whose request line starts so.
    int Requests(const std::string& line) const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count_if(
            m_lines.begin(), m_lines.end(), [&](const auto& l) { return l.rfind(line, 0) == 0; }));
    }

private:
    void Serve(tcp::socket& socket) {
        const bool first = ++m_connections == 1;
        boost::system::error_code ec;
        for (int n = 1;; ++n) {
            const std::string request = ReadRequest(socket);
            if (request.find("\r\n\r\n") == std::string::npos)
                return;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_lines.push_back(request.substr(0, request.find("\r\n")));
            }
            if (first && n == 2 && m_then != Then::Answer) {
                if (m_then == Then::ResetUnanswered)
                    return m_server.Reset(socket);
                if (m_then == Then::BreakOffReply)
                    boost::asio::write(
                        socket,
                        boost::asio::buffer("HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"us"),
                        ec);
                if (m_then == Then::UnreadableReply) {
                    // A trailer field past 64 KiB throws in the parser.
                    const std::string reply =
                        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: X-Pad\r\n\r\n"
                        "2\r\n{}\r\n0\r\nX-Pad: " +
                        std::string(70000, 'a') + "\r\n\r\n";
                    boost::asio::write(socket, boost::asio::buffer(reply), ec);
                }
                socket.shutdown(tcp::socket::shutdown_both, ec);
                return;
            }
            if (m_hold > 0) {
                ++m_arrived;
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                while (m_arrived < m_hold && std::chrono::steady_clock::now() < end)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            const bool close = first && (m_then == Then::AskToClose || m_then == Then::CloseIdle);
            const std::string reply = HttpReply(200, R"({"user":{"id":"user-7"}})",
                                                !(first && m_then == Then::AskToClose));
            boost::asio::write(socket, boost::asio::buffer(reply), ec);
            if (close) {
                socket.shutdown(tcp::socket::shutdown_both, ec);
                m_firstClosed = true;
                return;
            }
        }
    }

    Then m_then;
    std::atomic<int> m_connections{0};
    std::atomic<bool> m_firstClosed{false};
    std::atomic<int> m_hold{0};
    std::atomic<int> m_arrived{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    // Last: its handlers use the members above.
    ScriptedServer m_server{[this](tcp::socket& socket) { Serve(socket); }};
};

GameServerClient MakeClient(const CountingServer& server) {
    GameServerConfig config;
    config.port = server.Port();
    // No case here waits for the time-out, so it only has to outlast a
    // loaded machine: a 70 KB unreadable reply once took longer than 2 s to
    // reach the parser while the whole suite ran under the sanitizers.
    config.timeoutSeconds = 10.0;
    return GameServerClient(config);
}

// A call that only reads (GET) and one that changes the server's state
// (POST), with what each reported.
struct Calls {
    GameServerClient& client;

    GameServerError Read() {
        GameServerError error;
        bool done = false;
        client.GetAccount(FakeSession(), [&](const GameServerError& e, const ApiAccount&) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(gameserver_test::Pump(client, [&] { return done; })) << "no answer";
        return error;
    }
    GameServerError Change() {
        GameServerError error;
        bool done = false;
        client.JoinGroup(FakeSession(), "g1", [&](const GameServerError& e) {
            error = e;
            done = true;
        });
        EXPECT_TRUE(gameserver_test::Pump(client, [&] { return done; })) << "no answer";
        return error;
    }
};

constexpr const char* READ_LINE = "GET /v2/account ";
constexpr const char* CHANGE_LINE = "POST /v2/group/g1/join ";

TEST(HttpConnectionsTest, CallsOneAfterAnotherShareAConnectionAndCallsAtOnceHaveOneEach) {
    CountingServer server(Then::Answer);
    GameServerClient client = MakeClient(server);
    Calls calls{client};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(calls.Read().Ok());
        EXPECT_TRUE(calls.Change().Ok());
    }
    EXPECT_EQ(server.Connections(), 1);

    int answered = 0;
    server.HoldReplies(3);
    for (int i = 0; i < 3; ++i)
        client.JoinGroup(FakeSession(), "g1", [&](const GameServerError& e) {
            EXPECT_TRUE(e.Ok()) << e.message;
            ++answered;
        });
    ASSERT_TRUE(gameserver_test::Pump(client, [&] { return answered == 3; }));
    server.HoldReplies(0);
    EXPECT_EQ(server.Connections(), 3) << "one kept connection, two new ones";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(calls.Change().Ok());
    EXPECT_EQ(server.Connections(), 3);
    EXPECT_EQ(server.Requests(CHANGE_LINE), 9);
}

// The second call meets the kept connection in the state the server left
// it in; a third call then checks that the client goes on.
TEST(HttpConnectionsTest, AKeptConnectionTheServerEndedIsReplacedWithoutSendingAChangeTwice) {
    struct Case {
        const char* name;
        Then then;
        bool change;  // the second call is a POST, else a GET
        GameServerErrorKind kind;
        const char* message;  // of the failure, when the second call fails
        int sent;             // how often the server read the second call's request
    };
    using K = GameServerErrorKind;
    platform::LogCapture log;  // the parser's throw is a warning
    const Case cases[] = {
        {"server asked to close, GET", Then::AskToClose, false, K::None, "", 1},
        {"server asked to close, POST", Then::AskToClose, true, K::None, "", 1},
        {"server closed it idle, GET", Then::CloseIdle, false, K::None, "", 1},
        {"server closed it idle, POST", Then::CloseIdle, true, K::None, "", 1},
        // The request went out whole and may have been acted on: only a read
        // is sent again.
        {"closed unanswered, GET", Then::CloseUnanswered, false, K::None, "", 2},
        {"closed unanswered, POST", Then::CloseUnanswered, true, K::Network,
         "Connection closed by server", 1},
        {"reset unanswered, GET", Then::ResetUnanswered, false, K::None, "", 2},
        {"reset unanswered, POST", Then::ResetUnanswered, true, K::Network,
         "Connection reset by peer", 1},
        // Once the reply began, the failure is the call's, as on a new
        // connection.
        {"reply broken off, GET", Then::BreakOffReply, false, K::Malformed,
         "Truncated reply from server", 1},
        {"reply broken off, POST", Then::BreakOffReply, true, K::Malformed,
         "Truncated reply from server", 1},
        {"reply the parser throws on, GET", Then::UnreadableReply, false, K::Malformed,
         "Unreadable reply from server", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CountingServer server(c.then);
        GameServerClient client = MakeClient(server);
        Calls calls{client};
        ASSERT_TRUE(calls.Read().Ok());
        if (c.then == Then::CloseIdle) {
            ASSERT_TRUE(gameserver_test::Pump(client, [&] { return server.FirstClosed(); }));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const GameServerError second = c.change ? calls.Change() : calls.Read();
        EXPECT_EQ(second.kind, c.kind) << second.message;
        if (!second.Ok()) {
            EXPECT_EQ(second.message, c.message);
        }
        EXPECT_EQ(server.Requests(c.change ? CHANGE_LINE : READ_LINE), c.sent + (c.change ? 0 : 1));
        EXPECT_TRUE(calls.Read().Ok());
        EXPECT_EQ(server.Connections(), 2);
        EXPECT_EQ(client.PendingRequests(), 0u);
    }
}

TEST(HttpConnectionsTest, TheFirstCallAfterTheNetworkCameBackOpensANewConnection) {
    CountingServer server(Then::Answer);
    GameServerClient client = MakeClient(server);
    Calls calls{client};
    ASSERT_TRUE(calls.Read().Ok());
    {
        gameserver_test::NetworkCut cut;
        EXPECT_EQ(calls.Read().kind, GameServerErrorKind::NetworkUnreachable);
    }
    EXPECT_TRUE(calls.Read().Ok());
    EXPECT_TRUE(calls.Change().Ok());
    EXPECT_EQ(server.Connections(), 2);
}

}  // namespace
