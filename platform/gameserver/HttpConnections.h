// Internal to platform/gameserver: the REST client's requests, each sent over
// a kept-alive HTTP connection to the server that the client's calls share
// one after another. Everything here runs on the network thread, except for
// filling in a request before it starts. Includes Beast, so only this
// folder's .cpp files include it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>  // before Asio: its coroutine header needs std::exchange
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "platform/gameserver/GameServerTypes.h"

namespace platform::gameserver_detail {

// What the network thread hands over: the status and body, or why none came.
struct RawReply {
    GameServerError error;
    int status = 0;
    std::string body;
};

// One open connection to the server with what was read past the last reply.
struct HttpConnection {
    explicit HttpConnection(boost::asio::io_context& ioc) : stream(ioc) {}
    void Close();

    boost::beast::tcp_stream stream;
    boost::beast::flat_buffer buffer;
    std::chrono::steady_clock::time_point idleSince;
};

// The connections of one client to its server that no request uses now.
// A request takes the most recently used one that is still open, or opens a
// new one; any number of requests run at once, each on a connection of its
// own, and at most MAX_IDLE connections are kept between them.
class HttpConnections {
public:
    static constexpr size_t MAX_IDLE = 8;
    // Servers close connections left idle (survivor-devserver after a
    // minute, common proxies after one or two): one idle longer than this is
    // not tried again.
    static constexpr std::chrono::seconds IDLE_LIMIT{30};

    HttpConnections(boost::asio::io_context& ioc, std::string host, std::string port)
        : m_ioc(ioc), m_host(std::move(host)), m_port(std::move(port)) {}
    HttpConnections(const HttpConnections&) = delete;
    HttpConnections& operator=(const HttpConnections&) = delete;

    boost::asio::io_context& Context() { return m_ioc; }
    const std::string& Host() const { return m_host; }
    const std::string& Port() const { return m_port; }

    // Null when no kept connection is still open; those found closed by the
    // server, holding bytes nobody asked for, or idle too long are dropped.
    std::unique_ptr<HttpConnection> Take(std::chrono::steady_clock::time_point now);
    // A connection whose last reply was read whole and that the server keeps
    // open; the oldest kept one makes way past MAX_IDLE.
    void Keep(std::unique_ptr<HttpConnection> connection,
              std::chrono::steady_clock::time_point now);
    // Closes every kept connection; those in use go on with their request.
    void CloseIdle();

private:
    boost::asio::io_context& m_ioc;
    std::string m_host;
    std::string m_port;
    std::vector<std::unique_ptr<HttpConnection>> m_idle;  // most recently used last
};

// One request and its reply. A request that fails on a kept connection
// before any of the reply came is sent once more on a new connection when
// sending it again cannot do twice what the server may have done once: the
// request did not go out whole, or it only reads (GET). Otherwise the
// failure is the call's, as on a new connection.
class HttpExchange : public std::enable_shared_from_this<HttpExchange> {
public:
    using Done = std::function<void(RawReply)>;

    HttpExchange(std::shared_ptr<HttpConnections> connections, std::chrono::milliseconds timeout,
                 uint64_t maxReplyBytes, Done done)
        : m_connections(std::move(connections)),
          m_resolver(m_connections->Context()),
          m_timeout(timeout),
          m_maxReplyBytes(maxReplyBytes),
          m_done(std::move(done)) {}

    // An exchange dropped while an exception unwinds the network thread
    // (see NetworkLoop) still answers its caller. One dropped because the
    // loop shuts down does not: nobody waits for it any more.
    ~HttpExchange();

    // Filled in before Start; sent as it is, on a kept-alive connection.
    boost::beast::http::request<boost::beast::http::string_body>& Request() { return m_request; }

    // Network thread, once.
    void Start();

private:
    void Connect();
    void Write();
    void Read();
    // A failure on the way, retried or answered.
    void Lost(boost::beast::error_code ec, bool requestSent);
    void Fail(boost::beast::error_code ec);
    void Finish(GameServerError error);
    void Answer(RawReply reply);

    std::shared_ptr<HttpConnections> m_connections;
    boost::asio::ip::tcp::resolver m_resolver;
    std::unique_ptr<HttpConnection> m_connection;
    boost::beast::http::request<boost::beast::http::string_body> m_request;
    std::optional<boost::beast::http::response_parser<boost::beast::http::string_body>> m_parser;
    std::chrono::milliseconds m_timeout;
    // Set when the first connection is there: every try ends by it.
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    uint64_t m_maxReplyBytes;
    Done m_done;
    bool m_connected = false;  // on a connection, kept or made
    bool m_kept = false;       // the connection is one a request used before
    bool m_retried = false;
    bool m_answered = false;
};

}  // namespace platform::gameserver_detail
