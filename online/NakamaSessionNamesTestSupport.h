// Test double for the display-name calls: a signed-in session in a chosen
// state whose procedure calls are recorded and answered when the test says,
// as the server would answer them in a later frame. SignedInTestSession also
// serves the other tests that need a signed-in session without a server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/RemoteProcedureClient.h"
#include "platform/codec/Base64.h"
#include "platform/gameserver/GameSession.h"
#include "platform/object/GameObject.h"
#include "platform/time/Clock.h"

namespace game::testing {

class HeldProcedures : public IRemoteProcedureClient {
public:
    struct Call {
        std::string id;
        std::string payload;
        Reply reply;
    };

    explicit HeldProcedures(std::vector<Call>& calls) : m_calls(calls) {}
    void Rpc(const platform::GameSession&, const std::string& id, const std::string& payload,
             Reply reply) override {
        m_calls.push_back({id, payload, std::move(reply)});
    }

private:
    std::vector<Call>& m_calls;
};

// The oldest unanswered call gets the payload as the procedure's reply.
inline void AnswerNext(std::vector<HeldProcedures::Call>& calls, const std::string& payload,
                       platform::GameServerError error = {}) {
    for (HeldProcedures::Call& call : calls) {
        if (!call.reply)
            continue;
        auto reply = std::move(call.reply);
        call.reply = nullptr;
        reply(error, payload);
        return;
    }
}

// Restores into `out` a session of the user whose token expires secondsValid
// after the engine clock's now (before it when negative); false when the
// token is refused. The token is unsigned: only its claims are read.
inline bool SignedInTestSession(const std::string& userId, int64_t secondsValid,
                                platform::GameSession& out) {
    const int64_t expiry =
        platform::Clock::UtcNow().AddSeconds(static_cast<double>(secondsValid)).ToUnixTimeSeconds();
    std::string claims = platform::Base64::Encode(R"({"uid":")" + userId + R"(","exp":)" +
                                                  std::to_string(expiry) + "}");
    claims.erase(claims.find_last_not_of('=') + 1);
    for (char& c : claims)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    return platform::GameSession::Restore("h." + claims + ".s", "", out);
}

// A session manager signed in with a token that expires in an hour (against
// the engine clock), in `state`, whose procedures go to `calls`.
inline NakamaSessionManager* AddSignedInSession(std::vector<HeldProcedures::Call>& calls,
                                                SessionState state = SessionState::Ready) {
    auto* session = platform::GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
    session->SetState(state);
    platform::GameSession signedIn;
    SignedInTestSession("u1", 3600, signedIn);
    session->SetSession(signedIn);
    session->SetRemoteProcedureClient(std::make_unique<HeldProcedures>(calls));
    return session;
}

}  // namespace game::testing
