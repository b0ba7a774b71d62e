#include "platform/gameserver/WebGet.h"

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <memory>
#include <optional>

#include <boost/asio/ssl.hpp>
#include <boost/beast/ssl.hpp>

#include "platform/gameserver/GameServerJson.h"
#include "platform/gameserver/NetworkLoop.h"

namespace platform::gameserver_detail {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using gameserver_json::MakeError;
using WebClock = std::chrono::steady_clock;

class WebGetExchange : public std::enable_shared_from_this<WebGetExchange> {
public:
    WebGetExchange(asio::io_context& ioc, WebAddress address, std::chrono::milliseconds timeout,
                   uint64_t maxReplyBytes, std::function<void(RawReply)> done)
        : m_ioc(ioc),
          m_resolver(ioc),
          m_address(std::move(address)),
          m_deadline(WebClock::now() + timeout),
          m_maxReplyBytes(maxReplyBytes),
          m_done(std::move(done)) {}

    http::request<http::empty_body>& Request() { return m_request; }

    void Start() {
        m_resolver.async_resolve(
            m_address.host, m_address.port,
            [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type found) {
                if (ec)
                    return self->Finish(MakeError(GameServerErrorKind::NameResolutionFailure,
                                                  "Error: NameResolutionFailure"));
                self->Connect(found);
            });
    }

private:
    beast::tcp_stream& Lowest() { return m_secure ? beast::get_lowest_layer(*m_secure) : *m_plain; }

    void Connect(const tcp::resolver::results_type& found) {
        if (m_address.secure) {
            m_context.emplace(ssl::context::tls_client);
            beast::error_code ec;
            m_context->set_default_verify_paths(ec);
            if (ec)
                return Fail(ec);
            m_context->set_verify_mode(ssl::verify_peer);
            m_secure.emplace(m_ioc, *m_context);
            m_secure->set_verify_callback(ssl::host_name_verification(m_address.host));
            // The name the server picks its certificate by.
            if (!SSL_set_tlsext_host_name(m_secure->native_handle(), m_address.host.c_str()))
                return Fail(beast::error_code(static_cast<int>(::ERR_get_error()),
                                              asio::error::get_ssl_category()));
        } else {
            m_plain.emplace(m_ioc);
        }
        Lowest().expires_at(m_deadline);
        Lowest().async_connect(
            found, [self = shared_from_this()](beast::error_code ec, const tcp::endpoint&) {
                if (ec)
                    return self->Fail(ec);
                self->m_connected = true;
                self->Handshake();
            });
    }

    void Handshake() {
        if (!m_secure)
            return Write(*m_plain);
        Lowest().expires_at(m_deadline);
        m_secure->async_handshake(ssl::stream_base::client,
                                  [self = shared_from_this()](beast::error_code ec) {
                                      if (ec)
                                          return self->Fail(ec);
                                      self->Write(*self->m_secure);
                                  });
    }

    template <class Stream>
    void Write(Stream& stream) {
        Lowest().expires_at(m_deadline);
        http::async_write(stream, m_request,
                          [self = shared_from_this(), &stream](beast::error_code ec, size_t) {
                              if (ec)
                                  return self->Fail(ec);
                              self->Read(stream);
                          });
    }

    template <class Stream>
    void Read(Stream& stream) {
        m_parser.emplace();
        m_parser->body_limit(m_maxReplyBytes);
        Lowest().expires_at(m_deadline);
        http::async_read(stream, m_buffer, *m_parser,
                         [self = shared_from_this()](beast::error_code ec, size_t) {
                             if (ec)
                                 return self->Fail(ec);
                             RawReply reply;
                             reply.status = static_cast<int>(self->m_parser->get().result_int());
                             reply.body = std::move(self->m_parser->get().body());
                             self->Close();
                             self->Answer(std::move(reply));
                         });
    }

    void Fail(beast::error_code ec) {
        GameServerError e;
        if (ec == beast::error::timeout && m_connected)
            e = MakeError(GameServerErrorKind::Timeout, "Request timed out");
        else if (ec == beast::error::timeout)
            e = MakeError(GameServerErrorKind::ConnectionTimedOut, "Connection timed out");
        else if (ec == http::error::body_limit)
            e = MakeError(GameServerErrorKind::Malformed, "Reply too large");
        else if (ec.category() == http::make_error_code(http::error::bad_version).category())
            e = MakeError(GameServerErrorKind::Malformed, "Malformed reply from server");
        else if (ec.category() == asio::error::get_ssl_category() ||
                 ec.category() == ssl::error::get_stream_category())
            // The secure connection could not be made: the server is there,
            // so this is no loss of the network.
            e = MakeError(GameServerErrorKind::Refused,
                          "Secure connection failed: " + ec.message());
        else
            e = ConnectionError(ec);
        Finish(std::move(e));
    }

    void Finish(GameServerError error) {
        Close();
        RawReply reply;
        reply.error = std::move(error);
        Answer(std::move(reply));
    }

    void Close() {
        beast::error_code ignored;
        if (m_plain || m_secure)
            Lowest().socket().close(ignored);
    }

    void Answer(RawReply reply) {
        if (m_answered)
            return;
        m_answered = true;
        m_done(std::move(reply));
    }

    asio::io_context& m_ioc;
    tcp::resolver m_resolver;
    WebAddress m_address;
    WebClock::time_point m_deadline;
    uint64_t m_maxReplyBytes;
    std::function<void(RawReply)> m_done;
    std::optional<ssl::context> m_context;
    std::optional<beast::tcp_stream> m_plain;
    std::optional<beast::ssl_stream<beast::tcp_stream>> m_secure;
    http::request<http::empty_body> m_request;
    beast::flat_buffer m_buffer;
    std::optional<http::response_parser<http::string_body>> m_parser;
    bool m_connected = false;
    bool m_answered = false;
};

}  // namespace

bool ParseWebAddress(std::string_view url, WebAddress& address, std::string& error) {
    WebAddress parsed;
    std::string_view rest;
    if (url.starts_with("https://")) {
        parsed.secure = true;
        rest = url.substr(8);
    } else if (url.starts_with("http://")) {
        rest = url.substr(7);
    } else {
        error = "Unsupported address: only http and https addresses can be fetched";
        return false;
    }
    const size_t targetAt = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, targetAt);
    if (targetAt != std::string_view::npos) {
        parsed.target = std::string(rest.substr(targetAt));
        if (parsed.target.front() == '?')
            parsed.target.insert(parsed.target.begin(), '/');
    }
    parsed.port = parsed.secure ? "443" : "80";
    if (authority.starts_with("[")) {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            error = "Malformed address: unclosed [ in the host";
            return false;
        }
        parsed.host = std::string(authority.substr(1, close - 1));
        authority.remove_prefix(close + 1);
        if (!authority.empty() && !authority.starts_with(":")) {
            error = "Malformed address: text after the host";
            return false;
        }
    } else {
        const size_t colon = authority.find(':');
        parsed.host = std::string(authority.substr(0, colon));
        authority = colon == std::string_view::npos ? std::string_view() : authority.substr(colon);
    }
    if (authority.starts_with(":")) {
        const std::string_view port = authority.substr(1);
        if (port.empty() || port.size() > 5 ||
            port.find_first_not_of("0123456789") != std::string_view::npos ||
            std::stoi(std::string(port)) > 65535) {
            error = "Malformed address: the port is not a number from 0 to 65535";
            return false;
        }
        parsed.port = std::string(port);
    }
    if (parsed.host.empty() || parsed.host.find('@') != std::string::npos) {
        error = "Malformed address: no host";
        return false;
    }
    address = std::move(parsed);
    return true;
}

void StartWebGet(asio::io_context& ioc, WebAddress address, const WebHeaders& headers,
                 std::chrono::milliseconds timeout, uint64_t maxReplyBytes,
                 std::function<void(RawReply)> done) {
    const std::string target = address.target;
    const std::string host = address.host.find(':') != std::string::npos
                                 ? "[" + address.host + "]:" + address.port
                                 : address.host + ":" + address.port;
    auto exchange = std::make_shared<WebGetExchange>(ioc, std::move(address), timeout,
                                                     maxReplyBytes, std::move(done));
    auto& request = exchange->Request();
    request.method(http::verb::get);
    request.target(target);
    request.version(11);
    request.set(http::field::host, host);
    request.keep_alive(false);
    for (const auto& [name, value] : headers)
        request.set(name, value);
    exchange->Start();
}

}  // namespace platform::gameserver_detail
