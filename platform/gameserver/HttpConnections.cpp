#include "platform/gameserver/HttpConnections.h"

#include <sys/socket.h>
#include <cerrno>
#include <exception>

#include "platform/gameserver/GameServerJson.h"
#include "platform/gameserver/NetworkLoop.h"

namespace platform::gameserver_detail {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using gameserver_json::MakeError;
using Clock = std::chrono::steady_clock;

// Whether a kept connection has gone since its last reply: the server closed
// or reset it, or it holds bytes no request asked for. Looks without
// waiting and without taking anything from the socket.
bool Gone(HttpConnection& connection) {
    if (connection.buffer.size() != 0)
        return true;
    char byte;
    const ssize_t n =
        ::recv(connection.stream.socket().native_handle(), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
}

// The failures of a kept connection that the server closed or reset before
// it read the request: seen as the write failing, or the reply ending before
// its first byte.
bool ConnectionLost(const beast::error_code& ec) {
    return ec == http::error::end_of_stream || ec == asio::error::eof ||
           ec == asio::error::connection_reset || ec == asio::error::connection_aborted ||
           ec == asio::error::broken_pipe || ec == asio::error::not_connected;
}

}  // namespace

void HttpConnection::Close() {
    beast::error_code ignored;
    stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream.socket().close(ignored);
}

std::unique_ptr<HttpConnection> HttpConnections::Take(Clock::time_point now) {
    while (!m_idle.empty()) {
        std::unique_ptr<HttpConnection> connection = std::move(m_idle.back());
        m_idle.pop_back();
        if (now - connection->idleSince < IDLE_LIMIT && !Gone(*connection))
            return connection;
        connection->Close();
    }
    return nullptr;
}

void HttpConnections::Keep(std::unique_ptr<HttpConnection> connection, Clock::time_point now) {
    // A deadline left set would fail the next request on it at once.
    connection->stream.expires_never();
    connection->idleSince = now;
    if (m_idle.size() >= MAX_IDLE) {
        m_idle.front()->Close();
        m_idle.erase(m_idle.begin());
    }
    m_idle.push_back(std::move(connection));
}

void HttpConnections::CloseIdle() {
    for (auto& connection : m_idle)
        connection->Close();
    m_idle.clear();
}

HttpExchange::~HttpExchange() {
    if (m_answered || std::uncaught_exceptions() == 0)
        return;
    RawReply reply;
    reply.error = MakeError(GameServerErrorKind::Malformed, "Unreadable reply from server");
    try {
        m_done(std::move(reply));
    } catch (...) {
    }
}

void HttpExchange::Start() {
    const Clock::time_point now = Clock::now();
    m_connection = m_connections->Take(now);
    if (!m_connection)
        return Connect();
    m_kept = true;
    m_connected = true;
    m_deadline = now + m_timeout;
    Write();
}

void HttpExchange::Connect() {
    m_kept = false;
    m_connected = false;
    m_connection = std::make_unique<HttpConnection>(m_connections->Context());
    m_resolver.async_resolve(
        m_connections->Host(), m_connections->Port(),
        [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
            if (ec)
                return self->Finish(MakeError(GameServerErrorKind::NameResolutionFailure,
                                              "Error: NameResolutionFailure"));
            if (!self->m_deadline)
                self->m_deadline = Clock::now() + self->m_timeout;
            self->m_connection->stream.expires_at(*self->m_deadline);
            self->m_connection->stream.async_connect(
                results, [self](beast::error_code ec2, const tcp::endpoint&) {
                    if (ec2)
                        return self->Fail(ec2);
                    self->m_connected = true;
                    self->Write();
                });
        });
}

void HttpExchange::Write() {
    m_connection->stream.expires_at(*m_deadline);
    http::async_write(m_connection->stream, m_request,
                      [self = shared_from_this()](beast::error_code ec, size_t) {
                          if (ec)
                              return self->Lost(ec, false);
                          self->Read();
                      });
}

void HttpExchange::Read() {
    m_parser.emplace();
    m_parser->body_limit(m_maxReplyBytes);
    http::async_read(m_connection->stream, m_connection->buffer, *m_parser,
                     [self = shared_from_this()](beast::error_code ec, size_t) {
                         if (ec)
                             return self->Lost(ec, true);
                         auto& parser = *self->m_parser;
                         RawReply reply;
                         reply.status = static_cast<int>(parser.get().result_int());
                         reply.body = std::move(parser.get().body());
                         if (parser.keep_alive() && !parser.need_eof())
                             self->m_connections->Keep(std::move(self->m_connection), Clock::now());
                         else
                             self->m_connection->Close();
                         self->Answer(std::move(reply));
                     });
}

void HttpExchange::Lost(beast::error_code ec, bool requestSent) {
    const bool replyBegan = m_parser && (m_parser->got_some() || m_connection->buffer.size() != 0);
    if (m_kept && !m_retried && !replyBegan && ConnectionLost(ec) &&
        (!requestSent || m_request.method() == http::verb::get)) {
        m_retried = true;
        m_connection->Close();
        m_parser.reset();
        return Connect();
    }
    Fail(ec);
}

void HttpExchange::Fail(beast::error_code ec) {
    GameServerError e;
    if (ec == beast::error::timeout && m_connected)
        e = MakeError(GameServerErrorKind::Timeout, "Request timed out");
    else if (ec == beast::error::timeout)
        e = MakeError(GameServerErrorKind::ConnectionTimedOut, "Connection timed out");
    else if (ec == http::error::end_of_stream)
        e = MakeError(GameServerErrorKind::Network, "Connection closed by server");
    else if (ec == http::error::partial_message)
        e = MakeError(GameServerErrorKind::Malformed, "Truncated reply from server");
    else if (ec == http::error::body_limit)
        e = MakeError(GameServerErrorKind::Malformed, "Reply too large");
    else if (ec.category() == http::make_error_code(http::error::bad_version).category())
        e = MakeError(GameServerErrorKind::Malformed, "Malformed reply from server");
    else
        e = ConnectionError(ec);
    Finish(std::move(e));
}

void HttpExchange::Finish(GameServerError error) {
    if (m_connection)
        m_connection->Close();
    RawReply reply;
    reply.error = std::move(error);
    Answer(std::move(reply));
}

void HttpExchange::Answer(RawReply reply) {
    m_answered = true;
    m_done(std::move(reply));
}

}  // namespace platform::gameserver_detail
