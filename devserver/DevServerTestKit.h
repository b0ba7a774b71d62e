// The devserver tests' fixture: a server on a free loopback port on its own
// thread, a synchronous REST client and a synchronous realtime socket.
#pragma once

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <utility>  // before Asio: its coroutine header needs std::exchange

#include <gtest/gtest.h>
#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <nlohmann/json.hpp>

#include "devserver/DevServer.h"
#include "devserver/LoopbackServer.h"
#include "platform/codec/Base64.h"

namespace devserver::testkit {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using nlohmann::json;

constexpr const char* SERVER_KEY = "test-server-key";
constexpr const char* HTTP_KEY = "test-http-key";

struct Reply {
    int status = 0;
    json body;
    std::string text;
};

class DevServerTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_loopback.Stop();
        m_server = nullptr;
    }

    // configure, when given, changes the test's options before the start.
    void StartServer(const std::string& moduleDir = SURVIVOR_SERVER_DIR,
                     const std::function<void(devserver::DevServerOptions&)>& configure = {}) {
        devserver::DevServerOptions o = LoopbackServer::Options(SERVER_KEY, HTTP_KEY);
        o.sessionKey = "test-session-key";
        o.refreshKey = "test-refresh-key";
        o.tokenExpirySeconds = 60;
        o.refreshExpirySeconds = 600;
        o.moduleDir = moduleDir;
        o.clock = [this] { return m_nowMs.load(); };
        if (configure)
            configure(o);
        std::string error;
        ASSERT_TRUE(m_loopback.Start(o, error)) << error;
        m_server = m_loopback.Server();
    }

    Reply Request(http::verb method, const std::string& target, const std::string& body = "",
                  const std::string& authorization = "") {
        asio::io_context ioc;
        beast::tcp_stream stream(ioc);
        stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), m_server->Port()));
        http::request<http::string_body> req(method, target, 11);
        req.set(http::field::host, "127.0.0.1");
        if (!authorization.empty())
            req.set(http::field::authorization, authorization);
        req.body() = body;
        req.prepare_payload();
        http::write(stream, req);
        return ReadReply(stream);
    }

    static Reply ReadReply(beast::tcp_stream& stream) {
        beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(stream, buffer, res);
        Reply r;
        r.status = res.result_int();
        r.text = res.body();
        r.body = json::parse(r.text, nullptr, false);
        return r;
    }

    static std::string Basic(const std::string& key) {
        return "Basic " + platform::Base64::Encode(key + ":");
    }
    static std::string Bearer(const std::string& token) { return "Bearer " + token; }

    Reply SignIn(const std::string& customId, const std::string& username = "",
                 const std::string& key = SERVER_KEY) {
        std::string target = "/v2/account/authenticate/custom?create=true";
        if (!username.empty())
            target += "&username=" + username;
        return Request(http::verb::post, target, json{{"id", customId}}.dump(), Basic(key));
    }

    std::string Token(const std::string& customId) {
        const Reply r = SignIn(customId);
        EXPECT_EQ(r.status, 200) << r.text;
        return r.body.value("token", std::string());
    }

    // A signed-in player: its session token and its user id.
    struct Player {
        std::string token;
        std::string id;
    };
    Player NewPlayer(const std::string& customId) {
        Player p;
        p.token = Token(customId);
        p.id = Request(http::verb::get, "/v2/account", "", Bearer(p.token))
                   .body["user"]
                   .value("id", std::string());
        return p;
    }

    // A procedure by session, in the wrapped form: the payload as one JSON string.
    Reply Rpc(const std::string& token, const std::string& id, const std::string& payload) {
        return Request(http::verb::post, "/v2/rpc/" + id, json(payload).dump(), Bearer(token));
    }

    static json Payload(const Reply& r) {
        return json::parse(r.body.value("payload", std::string("null")), nullptr, false);
    }

    std::atomic<int64_t> m_nowMs{1'700'000'000'123};
    LoopbackServer m_loopback;
    // The running server, owned by m_loopback; null before the start.
    devserver::DevServer* m_server = nullptr;
};

// A realtime socket of one session, synchronous.
class Socket {
public:
    Socket(uint16_t port, const std::string& token) : m_ws(m_ioc) {
        m_ws.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        m_ws.handshake("127.0.0.1", "/ws?lang=en&status=true&format=json&token=" + token);
        m_ws.text(true);
    }
    void Send(const std::string& text) { m_ws.write(asio::buffer(text)); }
    // Null when nothing arrives: a missing push fails its test instead of
    // hanging it.
    json Receive(std::chrono::milliseconds wait = std::chrono::seconds(10)) {
        beast::flat_buffer buffer;
        bool done = false;
        m_ws.async_read(buffer, [&](beast::error_code ec, size_t) { done = !ec; });
        m_ioc.restart();
        m_ioc.run_for(wait);
        if (!done) {
            beast::get_lowest_layer(m_ws).socket().cancel();
            m_ioc.restart();
            m_ioc.run();
            return nullptr;
        }
        return json::parse(beast::buffers_to_string(buffer.data()), nullptr, false);
    }
    // The next envelope holding key; the ones before it are dropped. Null
    // when none comes.
    json ReceiveUntil(const std::string& key) {
        for (int i = 0; i < 100; ++i) {
            json e = Receive();
            if (e.is_null() || e.contains(key))
                return e;
        }
        return nullptr;
    }
    // A request with a cid; its reply, skipping pushes that come first.
    json Request(json envelope, const std::string& cid = "1") {
        envelope["cid"] = cid;
        Send(envelope.dump());
        for (int i = 0; i < 100; ++i) {
            json e = Receive();
            if (e.is_null() || e.value("cid", std::string()) == cid)
                return e;
        }
        return nullptr;
    }
    void Close() { m_ws.close(websocket::close_code::normal); }

private:
    asio::io_context m_ioc;
    websocket::stream<beast::tcp_stream> m_ws;
};

}  // namespace devserver::testkit
