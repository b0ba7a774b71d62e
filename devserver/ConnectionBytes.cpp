#include "devserver/ConnectionBytes.h"

#include <exception>
#include <optional>
#include <sstream>
#include <utility>  // before Asio: its coroutine header needs std::exchange

#include <boost/asio/buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

namespace devserver {

namespace http = boost::beast::http;

HttpResponse RefusedRequest(bool tooLarge) {
    HttpResponse r = HttpApi::Error(ErrorCode::InvalidArgument,
                                    tooLarge ? "Request body too large" : "Malformed request");
    if (tooLarge)
        r.status = 413;
    return r;
}

std::string ReplyBytes(const HttpResponse& response, unsigned version, bool keepAlive) {
    const int status = response.status;
    // Beast leaves the length out of these replies, which carry no body;
    // the server sends none of them, but any that came would go out as ever.
    if (status < 200 || status == 204 || status == 304 || status > 999 || version > 99) {
        http::response<http::string_body> message(static_cast<http::status>(status), version);
        message.set(http::field::server, "survivor-devserver");
        message.set(http::field::content_type, response.contentType);
        message.keep_alive(keepAlive);
        message.body() = response.body;
        message.prepare_payload();
        std::ostringstream out;
        out << message;
        return out.str();
    }
    const boost::beast::string_view reason =
        http::obsolete_reason(static_cast<http::status>(status));
    std::string out;
    out.reserve(112 + reason.size() + response.contentType.size() + response.body.size());
    out += "HTTP/";
    out += static_cast<char>('0' + version / 10);
    out += '.';
    out += static_cast<char>('0' + version % 10);
    out += ' ';
    out += std::to_string(status);
    out += ' ';
    out.append(reason.data(), reason.size());
    out += "\r\nServer: survivor-devserver\r\nContent-Type: ";
    out += response.contentType;
    out += "\r\n";
    // What keep_alive(keepAlive) adds to a header without a Connection field.
    if (version >= 11 && !keepAlive)
        out += "Connection: close\r\n";
    else if (version < 11 && keepAlive)
        out += "Connection: keep-alive\r\n";
    out += "Content-Length: ";
    out += std::to_string(response.body.size());
    out += "\r\n\r\n";
    out += response.body;
    return out;
}

ConnectionAnswers AnswerConnectionBytes(HttpApi& api, uint64_t maxRequestSizeBytes,
                                        std::string_view bytes) {
    ConnectionAnswers answers;
    while (!bytes.empty()) {
        http::request_parser<http::string_body> parser;
        parser.body_limit(maxRequestSizeBytes);
        boost::beast::error_code ec;
        while (!parser.is_done()) {
            size_t used = 0;
            try {
                used = parser.put(boost::asio::buffer(bytes.data(), bytes.size()), ec);
            } catch (const std::exception&) {
                // The parser throws on some input rather than report it (a
                // trailer field too long for its field store): the server's
                // connection closes then, without an answer.
                answers.closed = true;
                return answers;
            }
            bytes.remove_prefix(used);
            if (ec == http::error::need_more)
                ec = {};
            if (ec || parser.is_done())
                break;
            // The parser wants more than there is: the connection ends
            // inside the request, as a socket read would report it.
            if (used == 0 || bytes.empty()) {
                parser.put_eof(ec);
                break;
            }
        }
        if (ec || !parser.is_done()) {
            answers.responses.push_back(RefusedRequest(ec == http::error::body_limit));
            return answers;
        }
        http::request<http::string_body> request = parser.release();
        if (boost::beast::websocket::is_upgrade(request)) {
            answers.upgrade = true;
            return answers;
        }
        HttpRequest in;
        in.method = std::string(request.method_string());
        in.target = std::string(request.target());
        in.authorization = std::string(request[http::field::authorization]);
        in.body = std::move(request.body());
        answers.responses.push_back(api.Handle(in));
        if (!request.keep_alive())
            break;
    }
    return answers;
}

}  // namespace devserver
