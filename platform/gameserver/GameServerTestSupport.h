// Test support for the game-server client: a development server on a free
// port with the game's module and one test procedure, a main-thread pump, and
// a scripted raw TCP server for replies no real server sends, with its
// request reader and reply maker.
#pragma once

#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>  // before Asio: its coroutine header needs std::exchange
#include <vector>

#include <gtest/gtest.h>
#include <boost/asio.hpp>

#include "devserver/DevServer.h"
#include "platform/codec/Base64.h"
#include "platform/core/NetworkReachability.h"
#include "platform/gameserver/GameServerClient.h"

namespace gameserver_test {

constexpr const char* SERVER_KEY = "test-server-key";
constexpr const char* HTTP_KEY = "test-http-key";
constexpr int64_t START_MS = 1'700'000'000'123;

// The game's module plus "test_notify", which stores a notification for the
// caller with the payload as its item.
inline std::string ModuleDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        const fs::path path =
            fs::temp_directory_path() / ("gameserver_test_" + std::to_string(::getpid()));
        fs::create_directories(path);
        for (const auto& entry : fs::directory_iterator(SURVIVOR_SERVER_DIR)) {
            if (entry.path().extension() == ".lua")
                fs::copy_file(entry.path(), path / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        }
        std::ofstream(path / "test_notify.lua") << R"(
local nk = require("nakama")
nk.register_rpc(function(context, payload)
  nk.notification_send(context.user_id, "GIFT", { item = payload }, 7, nil, true)
  return nil
end, "test_notify")
)";
        return path.string();
    }();
    static const struct Cleanup {
        ~Cleanup() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    } cleanup;
    return dir;
}

// Runs the client's dispatch until done() holds or the time is up.
inline bool Pump(platform::GameServerClient& client, const std::function<bool()>& done,
                 double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (true) {
        client.DispatchCallbacks();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A loopback port on which nothing listens: a connection to it is refused.
inline uint16_t ClosedPort() {
    boost::asio::io_context ioc;
    boost::asio::ip::tcp::acceptor acceptor(ioc, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return acceptor.local_endpoint().port();
}

// The device has no network while the cut lives, or until Restore.
class NetworkCut {
public:
    NetworkCut() : m_previous(platform::Network::internetReachability()) {
        platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    }
    ~NetworkCut() { Restore(); }
    NetworkCut(const NetworkCut&) = delete;
    NetworkCut& operator=(const NetworkCut&) = delete;
    void Restore() { platform::Network::SetInternetReachability(m_previous); }

private:
    platform::NetworkReachability m_previous;
};

// A development server on its own thread and a client of it.
class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { StartServer(); }
    void TearDown() override { StopServer(); }

    void StartServer() {
        devserver::DevServerOptions o;
        o.port = 0;
        o.serverKey = SERVER_KEY;
        o.httpKey = HTTP_KEY;
        o.sessionKey = "test-session-key";
        o.refreshKey = "test-refresh-key";
        o.tokenExpirySeconds = 60;
        o.refreshExpirySeconds = 600;
        o.moduleDir = ModuleDir();
        o.quiet = true;
        o.clock = [this] { return m_nowMs.load(); };
        m_server = std::make_unique<devserver::DevServer>(o);
        std::string error;
        ASSERT_TRUE(m_server->Start(error)) << error;
        m_thread = std::thread([this] { m_server->Run(); });
        m_config.port = m_server->Port();
        m_config.serverKey = SERVER_KEY;
        m_config.httpKey = HTTP_KEY;
        m_client = std::make_unique<platform::GameServerClient>(m_config);
    }

    // Stops serving; the listening and open sockets stay until DropServer.
    void PauseServer() {
        if (m_server)
            m_server->Stop();
        if (m_thread.joinable())
            m_thread.join();
    }
    void DropServer() {
        PauseServer();
        m_server.reset();
    }
    void StopServer() { DropServer(); }

    bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
        return gameserver_test::Pump(*m_client, done, seconds);
    }

    platform::GameSession SignIn(const std::string& customId) {
        platform::GameSession session;
        bool done = false;
        m_client->AuthenticateCustom(
            customId, customId, true,
            [&](const platform::GameServerError& e, const platform::GameSession& s) {
                EXPECT_TRUE(e.Ok()) << e.message;
                session = s;
                done = true;
            });
        EXPECT_TRUE(Pump([&] { return done; }));
        return session;
    }

    std::atomic<int64_t> m_nowMs{START_MS};
    std::unique_ptr<devserver::DevServer> m_server;
    std::thread m_thread;
    platform::GameServerConfig m_config;
    std::unique_ptr<platform::GameServerClient> m_client;
};

// A loopback TCP server whose every connection runs the handler on a thread
// of its own. The sockets stay open until the server is destroyed, which
// wakes blocked handlers by shutting their sockets down.
class ScriptedServer {
public:
    using Handler = std::function<void(boost::asio::ip::tcp::socket&)>;

    explicit ScriptedServer(Handler handler)
        : m_handler(std::move(handler)),
          m_acceptor(m_ioc, {boost::asio::ip::make_address("127.0.0.1"), 0}) {
        m_thread = std::thread([this] { AcceptLoop(); });
    }

    ~ScriptedServer() {
        m_stopping = true;
        ::shutdown(m_acceptor.native_handle(), SHUT_RDWR);
        m_thread.join();
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto& s : m_sockets)
            ::shutdown(s->native_handle(), SHUT_RDWR);
        for (auto& t : m_handlers)
            t.join();
    }

    uint16_t Port() const { return m_acceptor.local_endpoint().port(); }

    // From a handler: ends its connection with a reset instead of a close.
    void Reset(boost::asio::ip::tcp::socket& socket) {
        std::lock_guard<std::mutex> lock(m_mutex);
        boost::system::error_code ec;
        socket.set_option(boost::asio::socket_base::linger(true, 0), ec);
        socket.close(ec);
    }

private:
    void AcceptLoop() {
        while (!m_stopping) {
            auto socket = std::make_unique<boost::asio::ip::tcp::socket>(m_ioc);
            boost::system::error_code ec;
            m_acceptor.accept(*socket, ec);
            if (ec || m_stopping)
                return;
            std::lock_guard<std::mutex> lock(m_mutex);
            boost::asio::ip::tcp::socket* s = socket.get();
            m_sockets.push_back(std::move(socket));
            m_handlers.emplace_back([this, s] { m_handler(*s); });
        }
    }

    Handler m_handler;
    boost::asio::io_context m_ioc;
    boost::asio::ip::tcp::acceptor m_acceptor;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::vector<std::unique_ptr<boost::asio::ip::tcp::socket>> m_sockets;
    std::vector<std::thread> m_handlers;
    std::thread m_thread;
};

// Reads one HTTP request (headers and a Content-Length body); less than a
// request's head when the connection ended first.
inline std::string ReadRequest(boost::asio::ip::tcp::socket& socket) {
    std::string data;
    boost::system::error_code ec;
    const size_t head =
        boost::asio::read_until(socket, boost::asio::dynamic_buffer(data), "\r\n\r\n", ec);
    if (ec)
        return data;
    size_t length = 0;
    const size_t at = data.find("Content-Length: ");
    if (at != std::string::npos && at < head)
        length = std::stoul(data.substr(at + 16));
    if (data.size() < head + length)
        boost::asio::read(socket, boost::asio::dynamic_buffer(data),
                          boost::asio::transfer_exactly(head + length - data.size()), ec);
    return data;
}

// A reply that closes the connection, or keeps it open for the next request.
inline std::string HttpReply(int status, const std::string& body, bool keepAlive = false) {
    return "HTTP/1.1 " + std::to_string(status) +
           " X\r\nContent-Length: " + std::to_string(body.size()) +
           (keepAlive ? "\r\n\r\n" : "\r\nConnection: close\r\n\r\n") + body;
}

// A session of user "user-7" that a scripted server takes as it is.
inline platform::GameSession FakeSession() {
    const auto part = [](const std::string& json) {
        std::string b = platform::Base64::Encode(json);
        while (!b.empty() && b.back() == '=')
            b.pop_back();
        return b;
    };
    platform::GameSession s;
    platform::GameSession::Restore("h." + part(R"({"uid":"user-7","exp":4000000000})") + ".s", "",
                                   s);
    return s;
}

}  // namespace gameserver_test
