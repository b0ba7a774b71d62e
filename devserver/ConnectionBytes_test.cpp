// One connection's bytes answered in-process, as a connection answers them.
#include "devserver/ConnectionBytes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>  // before Asio: its coroutine header needs std::exchange
#include <vector>

#include <boost/beast/http.hpp>

namespace devserver {
namespace {

// Each row is one connection's whole input. Both flags are compared for every row, so a row that
// sets neither also asserts that they stay false.
TEST(ConnectionBytesTest, RequestsAreAnsweredInOrderUntilTheConnectionEnds) {
    DevServerOptions options;
    options.quiet = true;
    // The same 64 is passed to AnswerConnectionBytes below, which takes the parser's limit from
    // its argument; the 65-byte bodies exceed it by one.
    options.maxRequestSizeBytes = 64;
    ServerCore core(options);
    std::string error;
    ASSERT_TRUE(core.Init(error)) << error;
    HttpApi api(core);

    const std::string health = "GET /healthcheck HTTP/1.1\r\nHost: x\r\n\r\n";
    // HTTP/1.1 keeps a connection open by default, so only this header ends the loop after the
    // answer.
    const std::string close = "GET /healthcheck HTTP/1.1\r\nConnection: close\r\n\r\n";
    // One two-byte chunk, the closing zero chunk, then a trailer field whose value has the given
    // length. The request carries no authorization, so a 401 shows that it was parsed in full and
    // reached the API.
    const auto withTrailer = [](size_t size) {
        return "PUT /v2/storage HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n"
               "X-Trailer: " +
               std::string(size, 't') + "\r\n\r\n";
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<int> statuses;
        bool upgrade = false;
        bool closed = false;
    };
    // In the cut-short row 9 bytes are announced and 2 arrive, so the end of input turns the
    // request into a 400. The chunk size 41 is hexadecimal for 65. A refusal, an upgrade or a
    // parser exception leaves the health request behind it unanswered, and the last two add no
    // status of their own. For the trailer one character decides: 65'533 is answered, 65'534
    // throws.
    const Case cases[] = {
        {"pipelined requests", health + health, {200, 200}},
        {"nothing after a request that closes", close + health, {200}},
        {"a request cut short",
         health + "POST /v2/rpc/x HTTP/1.1\r\nContent-Length: 9\r\n\r\n{}",
         {200, 400}},
        {"a body over the limit",
         "PUT /v2/storage HTTP/1.1\r\nContent-Length: 65\r\n\r\n" + std::string(65, 'x') + health,
         {413}},
        {"a chunk over the limit",
         "PUT /v2/storage HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n41\r\n" +
             std::string(65, 'x') + "\r\n0\r\n\r\n",
         {413}},
        {"no HTTP at all", "\x01\x02 garbage\r\n\r\n", {400}},
        {"an upgrade",
         health +
             "GET /ws HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n" +
             health,
         {200},
         true},
        {"no bytes", "", {}},
        {"a long trailer field", health + withTrailer(65'533), {200, 401}},
        // The parser throws rather than report it.
        {"a trailer field too long for the parser",
         health + withTrailer(65'534) + health,
         {200},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConnectionAnswers answers = AnswerConnectionBytes(api, 64, c.bytes);
        std::vector<int> statuses;
        for (const HttpResponse& r : answers.responses)
            statuses.push_back(r.status);
        // Comparing whole lists also catches an extra answer after the connection should have
        // ended.
        EXPECT_EQ(statuses, c.statuses);
        EXPECT_EQ(answers.upgrade, c.upgrade);
        EXPECT_EQ(answers.closed, c.closed);
    }
    EXPECT_EQ(RefusedRequest(true).status, 413);
    EXPECT_EQ(RefusedRequest(false).status, 400);
}

// The reply's bytes are what Beast's serializer writes for the response the
// server used to build: every status the API answers with (and a few it
// does not), both HTTP versions, closing or keeping the connection, bodies
// empty, JSON and raw.
TEST(ConnectionBytesTest, ReplyBytesAreWhatBeastWritesForTheResponse) {
    namespace http = boost::beast::http;
    // 204 and 101 take the branch of ReplyBytes that uses Beast's serializer, the others the
    // hand-written one. 299 has no reason phrase of its own in Beast, so it checks the fallback
    // text, and below it gets another content type.
    const int statuses[] = {200, 400, 401, 403, 404, 409, 413, 429, 500, 503, 201, 299, 204, 101};
    // The raw body holds a header terminator and a NUL. Its explicit length carries it past that
    // NUL, where a plain C string would end after 12 bytes; the 15 include the literal's own
    // closing NUL.
    const std::string bodies[] = {"", R"({"id":"ping","payload":"{}"})",
                                  std::string("raw\r\n\r\nbytes\0\xff", 15)};
    for (int status : statuses) {
        // All four pairs of version and keep-alive matter: a Connection field is written only for
        // 1.1 when closing and for 1.0 when staying open.
        for (unsigned version : {10u, 11u}) {
            for (bool keepAlive : {false, true}) {
                for (const std::string& body : bodies) {
                    HttpResponse response{status, body};
                    if (status == 299)
                        response.contentType = "text/plain; charset=utf-8";
                    http::response<http::string_body> message(static_cast<http::status>(status),
                                                              version);
                    // Beast writes fields in the order they were added, so this order, with the
                    // length added last by prepare_payload, is the one ReplyBytes has to
                    // reproduce.
                    message.set(http::field::server, "survivor-devserver");
                    message.set(http::field::content_type, response.contentType);
                    message.keep_alive(keepAlive);
                    message.body() = body;
                    SCOPED_TRACE(std::to_string(status) + " HTTP " + std::to_string(version) +
                                 (keepAlive ? " keep-alive, body " : " close, body ") +
                                 std::to_string(body.size()));
                    // Beast throws for 204 and 101 when the body is not empty; with the empty body
                    // they go on to the byte comparison.
                    bool beastRefuses = false;
                    try {
                        message.prepare_payload();
                    } catch (const std::invalid_argument&) {
                        beastRefuses = true;  // a body on a reply that must not have one
                    }
                    if (beastRefuses) {
                        // ReplyBytes calls prepare_payload for these statuses too, so the same
                        // exception has to come out of it.
                        EXPECT_THROW(ReplyBytes(response, version, keepAlive),
                                     std::invalid_argument);
                        continue;
                    }
                    std::ostringstream expected;
                    expected << message;
                    EXPECT_EQ(ReplyBytes(response, version, keepAlive), expected.str());
                }
            }
        }
    }
}

}  // namespace
}  // namespace devserver
