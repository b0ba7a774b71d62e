// The game server's remote procedure channel, as the session manager uses it.
// The game-server client fulfils it; tests give the session a double.
#pragma once

#include <functional>
#include <string>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/gameserver/GameSession.h"

namespace game {

class IRemoteProcedureClient {
public:
    // The call's error (Ok() on success) and the reply's payload (empty when
    // the procedure returned nothing or the call failed).
    using Reply =
        std::function<void(const platform::GameServerError& error, const std::string& payload)>;

    virtual ~IRemoteProcedureClient() = default;

    // Calls the remote procedure `id` of the session's user with a payload
    // (JSON or plain text). The reply comes on the main thread, in a later
    // frame, exactly once: a client that is destroyed with calls outstanding
    // answers each of them with failure, so no caller waits for ever.
    virtual void Rpc(const platform::GameSession& session, const std::string& id,
                     const std::string& payload, Reply reply) = 0;
};

}  // namespace game
