#include <charconv>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/FuzzTargets.h"
#include "online/NakamaSessionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Engine.h"
#include "realtime/MultiplayerGameController.h"
#include "save/ProgressRecords.h"
#include "save/SerializablePlayerData.h"

namespace survivor_fuzz {

void ReadMatchState(const platform::MatchData& state) {
    // The players' equipment blobs name item definitions: the game's own.
    static const bool definitions = [] {
        platform::AssetDatabase::SetDefinitionsFolder(SURVIVOR_ASSETS_DIR "/definitions");
        return true;
    }();
    (void)definitions;
    const platform::LogCapture quiet;
    platform::Engine::Reset();
    auto* session =
        platform::GameObject::Create("Session")->AddComponent<game::NakamaSessionManager>();
    session->SetAutoConnect(false);
    auto* controller = platform::GameObject::Create("Multiplayer")
                           ->AddComponent<game::MultiplayerGameController>();
    session->ProcessMatchState(state);
    // What the game reads on from the match's records: each player's blob
    // when its player is created, the creator's mission blob when joining.
    for (const game::RTPlayerData& player : session->ActivePlayers())
        controller->ConfigToPlayer(player);
    if (!session->MatchMissionConfig64().empty()) {
        std::shared_ptr<game::MissionData> mission;
        game::MultiplayerOptions options;
        controller->Base64ToMission(session->MatchMissionConfig64(), mission, options);
    }
    platform::Engine::Reset();
}

int FuzzMatchData(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t lineEnd = input.find('\n');
    if (lineEnd == std::string_view::npos)
        return 0;
    platform::MatchData state;
    const std::string_view opCode = input.substr(0, lineEnd);
    const auto [end, error] =
        std::from_chars(opCode.data(), opCode.data() + opCode.size(), state.opCode);
    if (error != std::errc() || end != opCode.data() + opCode.size())
        return 0;
    state.matchId = "fuzz-match";
    state.presence.userId = "fuzz-sender";
    state.data.assign(data + lineEnd + 1, data + size);
    ReadMatchState(state);
    return 0;
}

}  // namespace survivor_fuzz
