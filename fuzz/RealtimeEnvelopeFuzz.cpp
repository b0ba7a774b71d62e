#include <functional>
#include <memory>
#include <string>

#include "fuzz/FuzzTargets.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/log/Debug.h"

namespace survivor_fuzz {

int FuzzRealtimeEnvelope(const uint8_t* data, size_t size) {
    const platform::LogCapture quiet;
    std::function<void(const std::string&)> receive;
    std::unique_ptr<platform::GameServerSocket> socket =
        platform::GameServerSocket::Unconnected(receive);
    // One request of each kind waits, under the ids "1", "2", ... in this
    // order, so a frame's "cid" picks the reply reader it meets.
    int answered = 0;
    const auto done = [&answered](const platform::GameServerError&) { ++answered; };
    const auto typed = [&answered](const platform::GameServerError&, const auto&) { ++answered; };
    socket->CreateMatch("fuzz", typed);
    socket->JoinMatch("fuzz-match", {{"key", "value"}}, typed);
    socket->JoinMatchByToken("fuzz-token", typed);
    socket->LeaveMatch("fuzz-match", done);
    socket->AddMatchmaker("*", 2, 4, {}, {}, typed);
    socket->RemoveMatchmaker("fuzz-ticket", done);
    socket->UpdateStatus("fuzz", done);
    socket->FollowUsers({"fuzz-user"}, typed);
    socket->UnfollowUsers({"fuzz-user"}, done);
    socket->JoinChat("fuzz-room", platform::ChannelType::Room, false, false, typed);
    socket->LeaveChat("fuzz-channel", done);
    socket->WriteChatMessage("fuzz-channel", "{}", typed);
    socket->Rpc("fuzz", "{}", typed);
    socket->Ping(done);

    // The match data a frame carries goes on as the game's session reads it.
    socket->OnMatchData.Subscribe(&answered,
                                  [](const platform::MatchData& state) { ReadMatchState(state); });
    receive(std::string(reinterpret_cast<const char*>(data), size));
    Require(answered <= 1, "one frame answered more than one request");
    return 0;
}

}  // namespace survivor_fuzz
