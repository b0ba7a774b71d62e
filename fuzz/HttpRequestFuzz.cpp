#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devserver/ConnectionBytes.h"
#include "devserver/HttpApi.h"
#include "devserver/ServerCore.h"
#include "fuzz/FuzzTargets.h"

namespace survivor_fuzz {

namespace {

constexpr std::string_view kTokenMark = "@TOKEN@";
// A fixed clock keeps the session tokens of every run valid.
constexpr int64_t kNowMs = 1'700'000'000'000;

}  // namespace

int FuzzHttpRequest(const uint8_t* data, size_t size) {
    // A fresh server for every input, so an input answers the same whatever
    // ran before it.
    devserver::DevServerOptions options;
    options.database = ":memory:";
    options.moduleDir = SURVIVOR_SERVER_DIR;
    options.serverKey = "fuzz-server-key";
    options.httpKey = "fuzz-http-key";
    options.quiet = true;
    options.clock = [] { return kNowMs; };
    devserver::ServerCore core(options);
    std::string error;
    Require(core.Init(error), "the development server does not start");

    // Signed in once, so that requests can carry a session: the ids, and
    // with them the tokens, differ from run to run.
    nlohmann::json session;
    devserver::ApiError refused;
    Require(core.Authenticate(devserver::AuthKind::Device, "fuzz-device-0001", "fuzz", true,
                              nlohmann::json::object(), session, refused),
            "the development server does not sign a device in");
    const std::string token = session.value("token", "");
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (size_t at = bytes.find(kTokenMark); at != std::string::npos;
         at = bytes.find(kTokenMark, at + token.size())) {
        bytes.replace(at, kTokenMark.size(), token);
    }

    devserver::HttpApi api(core);
    const devserver::ConnectionAnswers answers =
        devserver::AnswerConnectionBytes(api, options.maxRequestSizeBytes, bytes);
    for (const devserver::HttpResponse& response : answers.responses) {
        Require(response.status >= 100 && response.status <= 599,
                "the API answers with no HTTP status");
        // Every answer of the API is JSON, its errors too.
        if (response.contentType == "application/json" && !response.body.empty())
            Require(nlohmann::json::accept(response.body),
                    "the API answers JSON that does not parse");
    }
    return 0;
}

}  // namespace survivor_fuzz
