// The development server's limits on what one client may cost the others:
// request bodies past the size limit are refused from their header, a slow
// upload holds up no other request, a realtime socket whose client does not
// read is closed once its outgoing queue is full, its queue freed; a request
// that does not come in time closes its connection; caps on
// connections, on each user's sockets and matches, and on how deep JSON
// nests; and a request whose reading fails closes its own connection only.
#include <sys/socket.h>
#include <sys/time.h>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "devserver/DevServerTestKit.h"
#include "devserver/JsonText.h"

namespace {

using namespace devserver::testkit;

class LimitsTest : public DevServerTest {
protected:
    void Connect(beast::tcp_stream& stream) {
        stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), m_server->Port()));
    }

    // Raw bytes, then the reply; the write may fail once the server has
    // answered, which the reply shows.
    Reply Exchange(const std::string& raw) {
        asio::io_context ioc;
        beast::tcp_stream stream(ioc);
        Connect(stream);
        beast::error_code ignored;
        asio::write(stream, asio::buffer(raw), ignored);
        return ReadReply(stream);
    }

    static std::string Header(const std::string& requestLine, const std::string& authorization,
                              const std::string& framing) {
        return requestLine + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + authorization +
               "\r\n" + framing + "\r\n\r\n";
    }

    static std::string Chunk(size_t size) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "%zx\r\n", size);
        return hex + std::string(size, ' ') + "\r\n";
    }

    // A raw request, then the reply; status 0 when the connection closes
    // without one.
    Reply TryExchange(const std::string& raw) {
        asio::io_context ioc;
        beast::tcp_stream stream(ioc);
        Connect(stream);
        beast::error_code ec;
        asio::write(stream, asio::buffer(raw), ec);
        beast::flat_buffer buffer;
        http::response<http::string_body> res;
        http::read(stream, buffer, res, ec);
        Reply r;
        if (!ec) {
            r.status = res.result_int();
            r.text = res.body();
            r.body = json::parse(r.text, nullptr, false);
        }
        return r;
    }

    bool Eventually(const std::function<bool()>& done) {
        for (int i = 0; i < 1000; ++i) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }
};

TEST_F(LimitsTest, BodiesPastTheLimitAreRefusedBeforeTheyAreRead) {
    StartServer();
    const std::string token = Bearer(Token("uploading-user"));
    const uint64_t limit = devserver::DEFAULT_MAX_REQUEST_SIZE_BYTES;
    const std::string put = "PUT /v2/storage";
    // A storage write of no objects, padded to the given size.
    const auto emptyWrite = [](size_t size) {
        std::string body = R"({"objects":[]})";
        return body + std::string(size - body.size(), ' ');
    };
    struct Case {
        const char* name;
        std::string raw;
        int status;
    };
    const Case cases[] = {
        {"a body at the limit",
         Header(put, token, "Content-Length: " + std::to_string(limit)) + emptyWrite(limit), 200},
        // Only the header is ever sent: the answer cannot wait for the body.
        {"a length past the limit",
         Header(put, token, "Content-Length: " + std::to_string(limit + 1)), 413},
        {"a chunk past the limit", Header(put, token, "Transfer-Encoding: chunked") + "40001\r\n",
         413},
        {"chunks that together pass the limit",
         Header(put, token, "Transfer-Encoding: chunked") + Chunk(limit / 2) + Chunk(limit / 2) +
             Chunk(1) + "0\r\n\r\n",
         413},
        // The client writes all of it before it reads: the server drops what
        // follows its answer instead of resetting the connection under it.
        {"a whole 16 MB upload",
         Header(put, token, "Content-Length: " + std::to_string(16 << 20)) + emptyWrite(16 << 20),
         413},
    };
    for (const Case& c : cases) {
        const Reply r = Exchange(c.raw);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
        if (c.status == 413) {
            EXPECT_EQ(r.body.value("code", -1), 3) << c.name;
        }
    }
    EXPECT_EQ(Request(http::verb::get, "/healthcheck").status, 200);
}

TEST_F(LimitsTest, TheBodyLimitIsASetting) {
    StartServer(SURVIVOR_SERVER_DIR,
                [](devserver::DevServerOptions& o) { o.maxRequestSizeBytes = 1000; });
    const std::string token = Bearer(Token("small-limit-user"));
    const json padded = std::string(1000, 'x');
    EXPECT_EQ(Request(http::verb::post, "/v2/rpc/ping", padded.dump(), token).status, 413);
    EXPECT_EQ(Request(http::verb::post, "/v2/rpc/ping", "\"\"", token).status, 200);
}

TEST_F(LimitsTest, ASlowUploadHoldsUpNoOtherClient) {
    StartServer();
    const std::string token = Token("slow-user");
    const std::string body = json(std::string(10'000, 'x')).dump();
    asio::io_context ioc;
    beast::tcp_stream slow(ioc);
    Connect(slow);
    asio::write(slow, asio::buffer(Header("POST /v2/rpc/ping", Bearer(token),
                                          "Content-Length: " + std::to_string(body.size())) +
                                   body.substr(0, body.size() / 2)));

    // Answered while half of the slow body has still to be sent.
    EXPECT_EQ(Request(http::verb::get, "/healthcheck").status, 200);
    EXPECT_EQ(Rpc(token, "ping", "").status, 200);
    Socket socket(m_server->Port(), token);
    EXPECT_TRUE(socket.Request({{"ping", json::object()}}).contains("pong"));
    EXPECT_EQ(slow.socket().available(), 0u) << "nothing is answered before the body is whole";

    asio::write(slow, asio::buffer(body.substr(body.size() / 2)));
    const Reply done = ReadReply(slow);
    EXPECT_EQ(done.status, 200) << done.text;
}

TEST_F(LimitsTest, ASocketWhoseClientDoesNotReadIsClosedAndItsQueueFreed) {
    // Loopback socket buffers hold megabytes, hundreds of thousands of pongs:
    // a procedure with a large reply fills them within a few hundred calls.
    const auto dir =
        std::filesystem::temp_directory_path() / ("limits_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "bulk.lua") << R"(
local nk = require("nakama")
nk.register_rpc(function() return string.rep("x", 64 * 1024) end, "bulk")
)";
    StartServer(dir.string());
    std::filesystem::remove_all(dir);
    const std::string flooder = Token("flooding-user");
    const std::string reader = Token("reading-user");
    Socket steady(m_server->Port(), reader);
    ASSERT_TRUE(steady.Request({{"ping", json::object()}}).contains("pong"));

    // A small receive buffer, so that the server's writes stall early.
    asio::io_context ioc;
    websocket::stream<beast::tcp_stream> flood(ioc);
    tcp::socket& raw = beast::get_lowest_layer(flood).socket();
    raw.open(tcp::v4());
    raw.set_option(asio::socket_base::receive_buffer_size(4096));
    raw.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), m_server->Port()));
    flood.handshake("127.0.0.1", "/ws?format=json&token=" + flooder);
    flood.text(true);

    // Pings and calls without reading a single reply: a burst, then a ping
    // now and then until the server closes the connection. Bounded in count
    // and in time, so that a server without the bound holds at most a few
    // tens of megabytes for it.
    const std::string envelopes[] = {R"({"cid":"1","ping":{}})",
                                     R"({"cid":"2","rpc":{"id":"bulk"}})"};
    beast::error_code ec;
    for (int i = 0; i < 1000 && !ec; ++i)
        flood.write(asio::buffer(envelopes[i % 2]), ec);
    for (int i = 0; i < 3000 && !ec; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        flood.write(asio::buffer(envelopes[0]), ec);
    }
    ASSERT_TRUE(ec) << "the connection is still open";

    EXPECT_TRUE(Eventually([&] { return m_server->QueuedBytes() == 0; }))
        << m_server->QueuedBytes() << " bytes still queued";
    EXPECT_TRUE(Eventually([&] {
        const Reply account = Request(http::verb::get, "/v2/account", "", Bearer(flooder));
        return !account.body["user"].value("online", true);
    })) << "the closed socket's record is gone";

    EXPECT_TRUE(steady.Request({{"ping", json::object()}}, "2").contains("pong"));
    Socket fresh(m_server->Port(), flooder);
    EXPECT_TRUE(fresh.Request({{"ping", json::object()}}).contains("pong"));
}

TEST_F(LimitsTest, AFailedRequestClosesItsOwnConnectionAndTheServerGoesOn) {
    StartServer();
    const std::string token = Token("trailer-user");
    Socket open(m_server->Port(), token);
    // A trailer field of 65,534 bytes or more makes the HTTP parser throw.
    const auto withTrailer = [&](size_t size) {
        return Header("PUT /v2/storage", Bearer(token), "Transfer-Encoding: chunked") +
               "e\r\n{\"objects\":[]}\r\n0\r\nX-Trailer: " + std::string(size, 't') + "\r\n\r\n";
    };
    struct Case {
        size_t trailer;
        int status;  // 0: closed without an answer
    };
    for (const Case& c : {Case{65'533, 200}, Case{65'534, 0}, Case{200'000, 0}}) {
        const Reply r = TryExchange(withTrailer(c.trailer));
        EXPECT_EQ(r.status, c.status) << c.trailer << ": " << r.text;
        EXPECT_EQ(Request(http::verb::get, "/healthcheck").status, 200) << c.trailer;
        EXPECT_TRUE(open.Request({{"ping", json::object()}}).contains("pong")) << c.trailer;
    }
}

// What the server sends on a connection until it closes it, waiting at
// most `wait`; closed tells whether it did.
std::string ReadUntilClosed(beast::tcp_stream& stream, std::chrono::milliseconds wait,
                            bool& closed) {
    const int fd = stream.socket().native_handle();
    const timeval timeout{static_cast<time_t>(wait.count() / 1000),
                          static_cast<suseconds_t>(wait.count() % 1000 * 1000)};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string got;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            got.append(buffer, static_cast<size_t>(n));
            continue;
        }
        closed = n == 0 || errno == ECONNRESET;
        return got;
    }
}

// Each request has its time to come in whole, counted from when the server
// waits for it: a connection that sends requests in turn stays open well
// past that time, one that stalls on a request or idles is closed.
TEST_F(LimitsTest, ARequestThatDoesNotComeInTimeClosesItsConnection) {
    constexpr auto LIMIT = std::chrono::milliseconds(300);
    StartServer(SURVIVOR_SERVER_DIR,
                [&](devserver::DevServerOptions& o) { o.requestTimeout = LIMIT; });
    const std::string token = Token("timed-user");
    const std::string ping =
        Header("POST /v2/rpc/ping", Bearer(token), "Content-Length: 2") + "\"\"";
    asio::io_context ioc;

    beast::tcp_stream busy(ioc);
    Connect(busy);
    for (int i = 0; i < 8; ++i) {
        asio::write(busy, asio::buffer(ping));
        EXPECT_EQ(ReadReply(busy).status, 200) << "request " << i;
        std::this_thread::sleep_for(LIMIT / 3);
    }

    beast::tcp_stream stalled(ioc);
    Connect(stalled);
    asio::write(stalled, asio::buffer(ping.substr(0, ping.size() / 2)));
    const auto start = std::chrono::steady_clock::now();
    bool closed = false;
    EXPECT_EQ(ReadUntilClosed(stalled, std::chrono::seconds(10), closed), "");
    EXPECT_TRUE(closed) << "a request that stalls half-way";
    EXPECT_GE(std::chrono::steady_clock::now() - start, LIMIT * 2 / 3);

    closed = false;
    EXPECT_EQ(ReadUntilClosed(busy, std::chrono::seconds(10), closed), "");
    EXPECT_TRUE(closed) << "a kept-alive connection left idle";
}

TEST_F(LimitsTest, ConnectionsPastTheCapAreAnswered503UntilOneCloses) {
    StartServer(SURVIVOR_SERVER_DIR, [](devserver::DevServerOptions& o) { o.maxConnections = 3; });
    asio::io_context ioc;
    std::vector<std::unique_ptr<beast::tcp_stream>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<beast::tcp_stream>(ioc));
        Connect(*held.back());
    }
    // Answered before it sends anything.
    beast::tcp_stream refused(ioc);
    Connect(refused);
    const Reply r = ReadReply(refused);
    EXPECT_EQ(r.status, 503) << r.text;
    EXPECT_EQ(r.body.value("code", -1), 14);
    EXPECT_EQ(TryExchange(Header("GET /healthcheck", "", "Connection: close")).status, 503)
        << "nor after it sent its request";

    held.pop_back();
    EXPECT_TRUE(Eventually([&] {
        return TryExchange(Header("GET /healthcheck", "", "Connection: close")).status == 200;
    })) << "a closed connection frees its place";
}

TEST_F(LimitsTest, AUserPastTheSocketCapIsRefusedWith429AndOthersAreNot) {
    StartServer(SURVIVOR_SERVER_DIR,
                [](devserver::DevServerOptions& o) { o.maxSocketsPerUser = 2; });
    const std::string token = Token("many-sockets-user");
    auto first = std::make_unique<Socket>(m_server->Port(), token);
    Socket second(m_server->Port(), token);
    const auto upgrade = [&](const std::string& t) {
        return TryExchange(
            "GET /ws?format=json&token=" + t +
            " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    };
    const Reply third = upgrade(token);
    EXPECT_EQ(third.status, 429) << third.text;
    EXPECT_EQ(third.body.value("code", -1), 8);
    EXPECT_EQ(upgrade(Token("one-socket-user")).status, 101);
    EXPECT_TRUE(second.Request({{"ping", json::object()}}).contains("pong"));

    first->Close();
    first.reset();
    EXPECT_TRUE(Eventually([&] { return upgrade(token).status == 101; }))
        << "a closed socket frees its place";
}

TEST_F(LimitsTest, AUserPastTheMatchCapIsRefusedUntilOneOfTheirMatchesEnds) {
    StartServer(SURVIVOR_SERVER_DIR,
                [](devserver::DevServerOptions& o) { o.maxMatchesPerUser = 2; });
    const std::string token = Token("many-matches-user");
    Socket socket(m_server->Port(), token);
    // One relayed match over the socket, one of the module's by procedure.
    const json relayed = socket.Request({{"match_create", json::object()}});
    ASSERT_TRUE(relayed.contains("match")) << relayed.dump();
    ASSERT_EQ(Rpc(token, "private_match", "{}").status, 200);

    const Reply byProcedure = Rpc(token, "private_match", "{}");
    EXPECT_EQ(byProcedure.status, 429) << byProcedure.text;
    EXPECT_EQ(byProcedure.body.value("code", -1), 8);
    const json overSocket = socket.Request({{"match_create", json::object()}});
    EXPECT_EQ(overSocket["error"].value("code", -1), 3) << overSocket.dump();
    const json overSocketRpc =
        socket.Request({{"rpc", {{"id", "private_match"}, {"payload", "{}"}}}});
    EXPECT_EQ(overSocketRpc["error"].value("code", -1), 7) << overSocketRpc.dump();
    EXPECT_EQ(Rpc(Token("other-matches-user"), "private_match", "{}").status, 200);

    // The relayed match ends with its last player.
    socket.Request({{"match_leave", {{"match_id", relayed["match"]["match_id"]}}}});
    EXPECT_EQ(Rpc(token, "private_match", "{}").status, 200);
}

TEST_F(LimitsTest, JsonNestedPastItsLimitIsABadRequest) {
    StartServer();
    const std::string token = Token("nesting-user");
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto storageValue = [&](int depth) {
        const json object = {{"collection", "notes"},
                             {"key", "deep"},
                             {"value", "{\"a\":" + nested(depth - 1) + "}"}};
        return Request(http::verb::put, "/v2/storage", json{{"objects", {object}}}.dump(),
                       Bearer(token));
    };
    EXPECT_EQ(storageValue(devserver::MAX_JSON_DEPTH).status, 200) << "at the limit";
    struct Case {
        const char* name;
        std::function<Reply()> send;
    };
    const Case cases[] = {
        {"a storage value", [&] { return storageValue(devserver::MAX_JSON_DEPTH + 1); }},
        // Sign-in keeps its vars in the token: written out again, a value
        // this deep took the server down.
        {"sign-in vars",
         [&] {
             return Request(http::verb::post, "/v2/account/authenticate/custom",
                            R"({"id":"nesting-user","vars":{"a":)" + nested(100'000) + "}}",
                            Basic(SERVER_KEY));
         }},
        {"a procedure's payload",
         [&] { return Rpc(token, "save_game", R"({"base64":"AAAA","x":)" + nested(64) + "}"); }},
        {"a private match's entities",
         [&] {
             return Rpc(token, "private_match",
                        json{{"entities", nested(devserver::MAX_JSON_DEPTH + 1)}}.dump());
         }},
    };
    for (const Case& c : cases) {
        const Reply r = c.send();
        EXPECT_EQ(r.status, 400) << c.name << ": " << r.text;
        EXPECT_EQ(r.body.value("code", -1), 3) << c.name;
    }
    EXPECT_EQ(Request(http::verb::get, "/healthcheck").status, 200);
}

}  // namespace
