#include "devserver/DevServer.h"

#include <atomic>
#include <csignal>
#include <deque>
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
// (and dropping) what the client still sends, and how much it reads at most.
constexpr auto LINGER_TIME = std::chrono::seconds(5);
constexpr size_t LINGER_BYTES = 64 * 1024 * 1024;
}  // namespace

struct DevServer::Impl {
    explicit Impl(DevServerOptions options) : core(std::move(options)), api(core) {}

    // The core outlives the I/O objects: sessions destroyed with the
    // io_context still tell the realtime registry that they closed.
    ServerCore core;
    HttpApi api;
    bool shuttingDown = false;
    // What waits on the realtime sockets; read by other threads. Declared
    // before the io_context, whose sessions give theirs back as they go.
    std::atomic<uint64_t> queuedBytes{0};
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

class WsSession : public std::enable_shared_from_this<WsSession> {
public:
    WsSession(DevServer::Impl& server, tcp::socket socket)
        : m_server(server), m_ws(std::move(socket)) {}

    ~WsSession() {
        if (!m_sessionId.empty())
            m_server.core.Socket().Close(m_sessionId);
        Drop(0);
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
    beast::flat_buffer m_buffer;
    std::deque<std::string> m_queue;
    bool m_closed = false;  // no more writes: the connection failed or is being closed
    std::string m_sessionId;
};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(DevServer::Impl& server, tcp::socket socket)
        : m_server(server), m_stream(std::move(socket)) {}

    void Read() {
        m_parser.emplace();
        // Checked against the header's Content-Length before any of the body
        // is read, and against each chunk's size as a chunked body arrives.
        m_parser->body_limit(m_server.core.Options().maxRequestSizeBytes);
        m_stream.expires_after(std::chrono::seconds(60));
        http::async_read(
            m_stream, m_buffer, *m_parser,
            [self = shared_from_this()](beast::error_code ec, size_t) { self->OnRead(ec); });
    }

private:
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
        std::make_shared<WsSession>(m_server, m_stream.release_socket())
            ->Start(std::move(request), std::move(claims));
    }

    void Send(HttpResponse response, unsigned version, bool keepAlive) {
        auto message = std::make_shared<http::response<http::string_body>>(
            static_cast<http::status>(response.status), version);
        message->set(http::field::server, "survivor-devserver");
        message->set(http::field::content_type, response.contentType);
        message->keep_alive(keepAlive);
        message->body() = std::move(response.body);
        message->prepare_payload();
        http::async_write(m_stream, *message,
                          [self = shared_from_this(), message](beast::error_code ec, size_t) {
                              if (ec)
                                  return self->Close();
                              if (!message->keep_alive())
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
        m_stream.expires_after(LINGER_TIME);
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
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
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
        if (!ec) {
            // Replies are small and often several are in flight on one socket:
            // without this each burst waits on the client's delayed acknowledgement.
            beast::error_code ignored;
            s.set_option(tcp::no_delay(true), ignored);
            std::make_shared<HttpSession>(*this, std::move(s))->Read();
        }
        Accept();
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
    if (!m_impl->core.Init(error))
        return false;
    const DevServerOptions& o = m_impl->core.Options();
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
    if (o.stopOnSignal) {
        m_impl->signals.emplace(m_impl->ioc, SIGINT, SIGTERM);
        m_impl->signals->async_wait([this](beast::error_code ec, int) {
            if (!ec)
                Stop();
        });
    }
    m_impl->core.LogInfo("Listening on " + o.host + ":" + std::to_string(Port()));
    return true;
}

uint16_t DevServer::Port() const {
    beast::error_code ec;
    return m_impl->acceptor ? m_impl->acceptor->local_endpoint(ec).port() : 0;
}

void DevServer::Run() {
    m_impl->ioc.run();
}

void DevServer::Stop() {
    m_impl->ioc.stop();
}

uint64_t DevServer::QueuedBytes() const {
    return m_impl->queuedBytes.load();
}

}  // namespace devserver
