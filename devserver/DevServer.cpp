#include "devserver/DevServer.h"

#include <atomic>
#include <csignal>
#include <deque>
#include <exception>
#include <map>
#include <optional>
#include <utility>  // before Asio: its coroutine header needs std::exchange
#include <vector>

#include <boost/asio.hpp>
#include <boost/beast.hpp>

#include "devserver/ConnectionBytes.h"
#include "devserver/HttpApi.h"
#include "devserver/Matches.h"
#include "devserver/Realtime.h"

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
// How long a connection that is being closed after a refusal goes on reading
// (and dropping) what the client still sends, and how much it reads at most;
// a connection past the server's cap lingers only briefly, since a flood of
// them is what the cap is for.
constexpr auto LINGER_TIME = std::chrono::seconds(5);
constexpr auto REFUSED_LINGER_TIME = std::chrono::seconds(1);
constexpr size_t LINGER_BYTES = 64 * 1024 * 1024;
}  // namespace

struct DevServer::Impl {
    explicit Impl(DevServerOptions options) : core(std::move(options)), api(core) {}

    // The core outlives the I/O objects: sessions destroyed with the
    // io_context still tell the realtime registry that they closed.
    ServerCore core;
    HttpApi api;
    bool shuttingDown = false;
    int stopSignal = 0;  // the signal that stopped Run, if one did
    // What waits on the realtime sockets; read by other threads. Declared
    // before the io_context, whose sessions give theirs back as they go.
    std::atomic<uint64_t> queuedBytes{0};
    // Open connections, and the realtime sockets of each user (those still
    // in their upgrade handshake included). Declared before the io_context
    // for the same reason.
    size_t connections = 0;
    std::map<std::string, size_t> socketsOfUser;
    asio::io_context ioc{1};
    std::optional<tcp::acceptor> acceptor;
    std::optional<asio::signal_set> signals;
    // The matches' tick loop runs on this thread too: one timer, armed for
    // the earliest tick that is due.
    asio::steady_timer tickTimer{ioc};
    int64_t tickArmedAt = -1;
    uint64_t tickGeneration = 0;

    void Accept();
    void ScheduleTicks();
};

namespace {

// One open connection, counted against the server's cap while it lives;
// it moves with the socket from the HTTP session to the realtime one.
class ConnectionSlot {
public:
    explicit ConnectionSlot(size_t& count) : m_count(&count) { ++*m_count; }
    ConnectionSlot(ConnectionSlot&& other) noexcept
        : m_count(std::exchange(other.m_count, nullptr)) {}
    ConnectionSlot& operator=(ConnectionSlot&&) = delete;
    ~ConnectionSlot() {
        if (m_count)
            --*m_count;
    }

private:
    size_t* m_count;
};

class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    // Counts as one of the user's sockets from here on, the handshake
    // included.
    WsSession(DevServer::Impl& server, tcp::socket socket, ConnectionSlot slot, std::string userId)
        : m_server(server),
          m_ws(std::move(socket)),
          m_slot(std::move(slot)),
          m_userId(std::move(userId)) {
        ++m_server.socketsOfUser[m_userId];
    }

    ~WsSession() {
        if (!m_sessionId.empty())
            m_server.core.Socket().Close(m_sessionId);
        Drop(0);
        auto it = m_server.socketsOfUser.find(m_userId);
        if (it != m_server.socketsOfUser.end() && --it->second == 0)
            m_server.socketsOfUser.erase(it);
    }

    void Start(http::request<http::string_body> request, TokenClaims claims) {
        m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        m_ws.read_message_max(m_server.core.Options().maxRequestSizeBytes);
        m_ws.text(true);
        m_ws.async_accept(request, [self = shared_from_this(),
                                    claims = std::move(claims)](beast::error_code ec) mutable {
            if (ec)
                return;
            std::weak_ptr<WsSession> weak = self;
            self->m_sessionId = self->m_server.core.Socket().Open(claims, [weak](std::string text) {
                if (auto s = weak.lock())
                    s->Queue(std::move(text));
            });
            self->Read();
        });
    }

private:
    void Read() {
        m_ws.async_read(m_buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                if (!self->m_sessionId.empty())
                    self->m_server.core.Socket().Close(self->m_sessionId);
                self->m_sessionId.clear();
                return;
            }
            const std::string text = beast::buffers_to_string(self->m_buffer.data());
            self->m_buffer.consume(self->m_buffer.size());
            self->m_server.core.Socket().Receive(self->m_sessionId, text);
            self->Read();
        });
    }

    // The front of a non-empty queue is being written.
    void Queue(std::string text) {
        if (m_server.shuttingDown || m_closed)
            return;
        if (m_queue.size() >= m_server.core.Options().outgoingQueueSize)
            return Overflow();
        m_server.queuedBytes += text.size();
        m_queue.push_back(std::move(text));
        if (m_queue.size() == 1)
            Write();
    }

    // The client does not read what it is sent: the connection goes, and
    // with it everything that waits for it. The socket's record is closed
    // when the pending read ends, on a later turn: the caller may be walking
    // the records now.
    void Overflow() {
        m_server.core.LogInfo("Closing a realtime connection whose client does not read (" +
                              std::to_string(m_queue.size()) + " envelopes waiting)");
        m_closed = true;
        Drop(1);  // the front's buffer stays until its write ends
        beast::get_lowest_layer(m_ws).close();
    }

    // Frees the queue but its first keep envelopes.
    void Drop(size_t keep) {
        while (m_queue.size() > keep) {
            m_server.queuedBytes -= m_queue.back().size();
            m_queue.pop_back();
        }
    }

    void Write() {
        m_ws.async_write(asio::buffer(m_queue.front()),
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             self->m_server.queuedBytes -= self->m_queue.front().size();
                             self->m_queue.pop_front();
                             if (ec) {
                                 self->m_closed = true;
                                 self->Drop(0);
                             } else if (!self->m_queue.empty()) {
                                 self->Write();
                             }
                         });
    }

    DevServer::Impl& m_server;
    websocket::stream<beast::tcp_stream> m_ws;
    ConnectionSlot m_slot;
    std::string m_userId;
    beast::flat_buffer m_buffer;
    std::deque<std::string> m_queue;
    bool m_closed = false;  // no more writes: the connection failed or is being closed
    std::string m_sessionId;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    // No slot: the connection is past the server's cap and is only refused.
    HttpSession(DevServer::Impl& server, tcp::socket socket, std::optional<ConnectionSlot> slot)
        : m_server(server),
          m_stream(std::move(socket)),
          m_requestTimer(m_stream.get_executor()),
          m_slot(std::move(slot)) {}

    void Start() {
        if (m_slot)
            return Read();
        // Answered at once, before any request is read.
        m_refused = true;
        m_stream.expires_after(REFUSED_LINGER_TIME);
        Send(HttpApi::Error(ErrorCode::Unavailable, "Too many connections"), 11, false);
    }

    void Read() {
        m_parser.emplace();
        // Checked against the header's Content-Length before any of the body
        // is read, and against each chunk's size as a chunked body arrives.
        m_parser->body_limit(m_server.core.Options().maxRequestSizeBytes);
        m_requestDeadline =
            std::chrono::steady_clock::now() + m_server.core.Options().requestTimeout;
        WatchRequestTime();
        http::async_read(
            m_stream, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

private:
    // The request's time limit, on one timer that each request moves on
    // only when it fires: a connection's every request arming the stream's
    // own timers (twice, for the read and for the write) costs more than
    // answering a small one. Past the deadline the socket closes, which ends
    // the pending read or write as the stream's time-out would.
    void WatchRequestTime() {
        if (m_requestTimerArmed || !m_requestDeadline)
            return;
        m_requestTimerArmed = true;
        m_requestTimer.expires_at(*m_requestDeadline);
        m_requestTimer.async_wait([weak = weak_from_this()](beast::error_code ec) {
            const auto self = weak.lock();
            if (!self)
                return;
            self->m_requestTimerArmed = false;
            if (ec || !self->m_requestDeadline)
                return;
            if (std::chrono::steady_clock::now() < *self->m_requestDeadline)
                return self->WatchRequestTime();
            self->m_requestDeadline.reset();
            beast::error_code ignored;
            self->m_stream.socket().close(ignored);
        });
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream || ec == beast::error::timeout ||
            ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
            return Close();
        if (ec) {
            // A request the parser refuses still gets an answer before the
            // connection closes.
            return Send(RefusedRequest(ec == http::error::body_limit), 11, false);
        }
        http::request<http::string_body> request = m_parser->release();
        if (websocket::is_upgrade(request))
            return Upgrade(std::move(request));

        HttpRequest in;
        in.method = std::string(request.method_string());
        in.target = std::string(request.target());
        in.authorization = std::string(request[http::field::authorization]);
        in.body = std::move(request.body());
        Send(m_server.api.Handle(in), request.version(), request.keep_alive());
    }

    void Upgrade(http::request<http::string_body> request) {
        std::string path;
        QueryParams query;
        TokenClaims claims;
        auto token = query.end();
        if (HttpApi::SplitTarget(std::string(request.target()), path, query) && path == "/ws")
            token = query.find("token");
        if (token == query.end() || token->second.empty() ||
            !m_server.core.VerifySession(token->second.front(), claims)) {
            return Send(HttpApi::Error(ErrorCode::Unauthenticated, "Auth token invalid"),
                        request.version(), false);
        }
        const auto sockets = m_server.socketsOfUser.find(claims.userId);
        if ((sockets == m_server.socketsOfUser.end() ? 0 : sockets->second) >=
            m_server.core.Options().maxSocketsPerUser) {
            return Send(HttpApi::Error(ErrorCode::ResourceExhausted,
                                       "Too many realtime sockets of this user"),
                        request.version(), false);
        }
        std::string userId = claims.userId;
        std::make_shared<WsSession>(m_server, m_stream.release_socket(), std::move(*m_slot),
                                    std::move(userId))
            ->Start(std::move(request), std::move(claims));
    }

    // A connection has one reply on its way at a time: the next request is
    // read once it went.
    void Send(const HttpResponse& response, unsigned version, bool keepAlive) {
        m_reply = ReplyBytes(response, version, keepAlive);
        asio::async_write(m_stream, asio::buffer(m_reply),
                          [self = shared_from_this(), keepAlive](beast::error_code ec, size_t) {
                              // A large reply's room is not kept for the
                              // connection's next, mostly small, ones.
                              if (self->m_reply.capacity() > 64 * 1024)
                                  std::string().swap(self->m_reply);
                              if (ec)
                                  return self->Close();
                              if (!keepAlive)
                                  return self->Linger();
                              self->Read();
                          });
    }

    void Close() {
        beast::error_code ec;
        m_stream.socket().shutdown(tcp::socket::shutdown_send, ec);
    }

    // After a last reply the client may still be sending, a refused body
    // most of all: what it sends is read and dropped for a while, since
    // closing on unread data resets the connection, and a reset can lose
    // the reply before the client reads it.
    void Linger() {
        Close();
        m_requestDeadline.reset();
        m_stream.expires_after(m_refused ? REFUSED_LINGER_TIME : LINGER_TIME);
        m_discard.resize(64 * 1024);
        Discard();
    }

    void Discard() {
        m_stream.async_read_some(asio::buffer(m_discard),
                                 [self = shared_from_this()](beast::error_code ec, size_t n) {
                                     self->m_discarded += n;
                                     if (!ec && self->m_discarded < LINGER_BYTES)
                                         self->Discard();
                                 });
    }

    DevServer::Impl& m_server;
    beast::tcp_stream m_stream;
    asio::steady_timer m_requestTimer;
    // When the request being read, and its reply, must be done; none while
    // the connection lingers or once it has closed for lateness.
    std::optional<std::chrono::steady_clock::time_point> m_requestDeadline;
    bool m_requestTimerArmed = false;
    std::optional<ConnectionSlot> m_slot;
    bool m_refused = false;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::string m_reply;  // the bytes of the reply being written
    std::vector<char> m_discard;
    size_t m_discarded = 0;
};

}  // namespace

void DevServer::Impl::ScheduleTicks() {
    const int64_t next = core.AllMatches().NextDueMs();
    if (next < 0 || (tickArmedAt >= 0 && tickArmedAt <= next))
        return;
    tickArmedAt = next;
    const uint64_t generation = ++tickGeneration;
    tickTimer.expires_at(std::chrono::steady_clock::time_point(std::chrono::milliseconds(next)));
    tickTimer.async_wait([this, generation](beast::error_code ec) {
        // A wait replaced by an earlier one ends aborted; only the newest counts.
        if (ec || generation != tickGeneration)
            return;
        tickArmedAt = -1;
        core.AllMatches().RunDue(Matches::SteadyNowMs());
        ScheduleTicks();
    });
}

void DevServer::Impl::Accept() {
    acceptor->async_accept([this](beast::error_code ec, tcp::socket s) {
        if (ec == asio::error::operation_aborted)
            return;
        // The next accept is armed first, so that a failure in starting this
        // connection cannot stop the server from taking others.
        Accept();
        if (ec)
            return;
        // Replies are small and often several are in flight on one socket:
        // without this each burst waits on the client's delayed acknowledgement.
        beast::error_code ignored;
        s.set_option(tcp::no_delay(true), ignored);
        std::optional<ConnectionSlot> slot;
        if (connections < core.Options().maxConnections)
            slot.emplace(connections);
        std::make_shared<HttpSession>(*this, std::move(s), std::move(slot))->Start();
    });
}

DevServer::DevServer(DevServerOptions options)
    : m_impl(std::make_unique<Impl>(std::move(options))) {}

DevServer::~DevServer() {
    // Sessions still queued in the io_context die with it; they must not
    // start writes while it goes away, nor arm the tick timer, which goes
    // first.
    m_impl->shuttingDown = true;
    m_impl->core.AllMatches().SetWake(nullptr);
}

bool DevServer::Start(std::string& error) {
    const DevServerOptions& o = m_impl->core.Options();
    // Taken over first: a signal from here on waits for Run, which then
    // stops at once, instead of ending the process unannounced.
    if (o.stopOnSignal) {
        m_impl->signals.emplace(m_impl->ioc, SIGINT, SIGTERM);
        if (o.restartOnSignal)
            m_impl->signals->add(SIGHUP);
        m_impl->signals->async_wait([this](beast::error_code ec, int signal) {
            if (ec)
                return;
            m_impl->stopSignal = signal;
            Stop();
        });
    }
    if (!m_impl->core.Init(error))
        return false;
    beast::error_code ec;
    const auto address = asio::ip::make_address(o.host, ec);
    if (ec) {
        error = "invalid host address: " + o.host;
        return false;
    }
    tcp::acceptor acceptor(m_impl->ioc);
    const tcp::endpoint endpoint(address, o.port);
    acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + o.host + ":" + std::to_string(o.port) + ": " + ec.message();
        return false;
    }
    m_impl->acceptor.emplace(std::move(acceptor));
    m_impl->Accept();
    Impl* impl = m_impl.get();
    m_impl->core.AllMatches().SetWake([impl] { impl->ScheduleTicks(); });
    m_impl->core.LogInfo("Listening on " + o.host + ":" + std::to_string(Port()));
    return true;
}

uint16_t DevServer::Port() const {
    beast::error_code ec;
    return m_impl->acceptor ? m_impl->acceptor->local_endpoint(ec).port() : 0;
}

void DevServer::Run() {
    // An exception that escapes a handler ends only what that handler was
    // doing: the handler, and with it the session it alone holds, is
    // destroyed as the exception passes, which closes that one connection.
    // Every other connection and match goes on.
    for (;;) {
        try {
            m_impl->ioc.run();
            break;
        } catch (const std::exception& e) {
            m_impl->core.LogError(std::string("A connection failed and was closed: ") + e.what());
        } catch (...) {
            m_impl->core.LogError("A connection failed and was closed");
        }
        // The tick loop's own handler may have been the one that failed.
        m_impl->ScheduleTicks();
    }
    if (m_impl->stopSignal == SIGHUP)
        m_impl->core.LogInfo("Restarting on SIGHUP");
    else if (m_impl->stopSignal != 0)
        m_impl->core.LogInfo(std::string("Stopped on ") +
                             (m_impl->stopSignal == SIGTERM ? "SIGTERM" : "SIGINT"));
}

bool DevServer::RestartRequested() const {
    return m_impl->stopSignal == SIGHUP;
}

void DevServer::Stop() {
    m_impl->ioc.stop();
}

uint64_t DevServer::QueuedBytes() const {
    return m_impl->queuedBytes.load();
}

}  // namespace devserver
