// The REST API of the development server: the game server's public routes
// that the client uses (sign-in, session refresh, account and its linked ids,
// procedure calls, storage, notifications, groups, leaderboard records), with
// its JSON bodies and error replies.
// Transport-free: the HTTP layer hands in a request and sends the response.
// The routes are one table in HttpApi.cpp.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/ServerCore.h"

namespace devserver {

struct HttpRequest {
    std::string method;  // "GET", "POST", "PUT", "DELETE"
    std::string target;  // path and query, still percent-encoded
    std::string authorization;
    std::string body;
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

using QueryParams = std::map<std::string, std::vector<std::string>>;

class HttpApi {
public:
    explicit HttpApi(ServerCore& core) : m_core(core) {}

    // Never throws: malformed input of any kind is an error response.
    HttpResponse Handle(const HttpRequest& request);

    // An error reply as the game server sends it ({"error", "code",
    // "message"}), with the HTTP status of its code.
    static HttpResponse Error(ErrorCode code, const std::string& message);

    static bool SplitTarget(const std::string& target, std::string& path, QueryParams& query);
    static bool PercentDecode(std::string_view text, std::string& out, bool plusIsSpace);

private:
    HttpResponse Dispatch(const HttpRequest& request);

    ServerCore& m_core;
};

}  // namespace devserver
