// The development server's HTTP request path for bytes that come from no
// socket: one connection's bytes read by the server's HTTP parser under its
// request size limit and answered by the API, request after request, the
// way a connection answers them. For the fuzz harness and its replay test.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/HttpApi.h"

namespace devserver {

// The answer to a request the HTTP parser refused: 413 when its body passes
// the size limit, else 400 "Malformed request". The connection then closes.
HttpResponse RefusedRequest(bool tooLarge);

// A response as a connection sends it, status line and header included,
// in reply to a request of the HTTP version given (11 for HTTP/1.1); the
// header closes the connection when keepAlive is false. The same bytes
// Beast's serializer writes for the response, without its per-reply work.
std::string ReplyBytes(const HttpResponse& response, unsigned version, bool keepAlive);

struct ConnectionAnswers {
    // One per request read, a refusal last when the parser refused one.
    std::vector<HttpResponse> responses;
    // Reading stopped at a request to upgrade to the realtime socket.
    bool upgrade = false;
    // Reading a request failed with an exception: the connection closed
    // with no answer to it.
    bool closed = false;
};

// Reads requests until the bytes end (a request cut short there is refused
// as malformed), one of them does not keep the connection alive, the parser
// refuses one or fails, or one asks for the realtime socket.
ConnectionAnswers AnswerConnectionBytes(HttpApi& api, uint64_t maxRequestSizeBytes,
                                        std::string_view bytes);

}  // namespace devserver
