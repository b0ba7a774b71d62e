// Test support: a remote procedure channel that keeps every call for the
// test to answer when it chooses, as the server's replies come in later
// frames.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "online/RemoteProcedureClient.h"

namespace game::rpc_testing {

struct RpcCall {
    std::string id;
    // Plain-text payloads (such as "send_device_id"'s) are kept as discarded
    // JSON.
    nlohmann::json payload;
    // A failed call is a server fault (HTTP 500), which leaves the session
    // as it is.
    std::function<void(bool success, const std::string& payload)> reply;
};

class ServerDouble : public IRemoteProcedureClient {
public:
    explicit ServerDouble(std::vector<RpcCall>& calls) : m_calls(calls) {}
    void Rpc(const platform::GameSession&, const std::string& id, const std::string& payload,
             Reply reply) override {
        m_calls.push_back({id, nlohmann::json::parse(payload, nullptr, false),
                           [reply = std::move(reply)](bool success, const std::string& text) {
                               platform::GameServerError error;
                               if (!success) {
                                   error.kind = platform::GameServerErrorKind::Http;
                                   error.httpStatus = 500;
                                   error.message = "Internal error";
                               }
                               reply(error, text);
                           }});
    }

private:
    std::vector<RpcCall>& m_calls;
};

}  // namespace game::rpc_testing
