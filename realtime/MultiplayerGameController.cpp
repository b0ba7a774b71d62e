/*
 * Keeps the game's list of survivors in step with the session's list of match players, and packs
 * the local player and the mission into the base 64 blobs a match is created from. Session events
 * end up in SetupPlayers or RemoveRemotePlayer, which create or remove remote survivors and then
 * mark the host. Creation reports back through a callback, so ids under way are held in a pending
 * list that keeps repeated events from creating a player twice. The writers and readers of the two
 * blobs share a byte layout and have to change together.
 */
#include "realtime/MultiplayerGameController.h"

#include <algorithm>
#include <string_view>

#include "core/util/KQZ_Extensions.h"
#include "devtools/VantorDebug.h"
#include "flow/GameController.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/PlayerInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "online/PartyMembersUI.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/Base64.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "save/GameStateToGameDataConverter.h"
#include "save/ProgressRecords.h"
#include "save/SerializablePlayerData.h"
#include "save/SerializationExt.h"
#include "ui/localization/RichTextEscape.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(MultiplayerGameController);

using platform::Debug;
using platform::Format;

namespace {

// Without a toast manager the message is dropped silently, so callers need no check of their own.
void ShowPlayerToast(const char* key, const std::string& playerName) {
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance()) {
        // Another player chose the name: it must not open tags in the toast.
        const std::string replacements[] = {EscapeRichText(playerName)};
        toasts->ShowMessage(VantorLocalization::Get(key, replacements), true);
    }
}

}  // namespace

// The first controller to awake becomes the shared instance; a later one leaves it in place, and
// OnDestroy clears it only when the destroyed controller is the one registered.
void MultiplayerGameController::Awake() {
    if (!s_instance)
        s_instance = this;
}

// Without a session there is nothing to listen to, so the component switches itself off.
// m_subscribed is set only after all four subscriptions, and Unsubscribe relies on it to know that
// there is something to undo.
void MultiplayerGameController::Start() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr) {
        SetEnabled(false);
        return;
    }
    session->OnRTStateChanged.Subscribe(this, &MultiplayerGameController::OnRTStateChanged);
    session->OnPlayerJoined.Subscribe(this, &MultiplayerGameController::OnPlayerJoined);
    session->OnPlayerLeft.Subscribe(this, &MultiplayerGameController::OnPlayerLeft);
    session->OnPlayerKicked.Subscribe(this, &MultiplayerGameController::OnPlayerKicked);
    m_subscribed = true;
}

void MultiplayerGameController::OnDestroy() {
    Unsubscribe();
    if (s_instance.Get() == this)
        s_instance.Reset();
}

// Can be called repeatedly: the flag drops before the session is looked up, so a second call
// returns at once. The session may already be gone at shutdown, in which case there is no event
// left to detach from.
void MultiplayerGameController::Unsubscribe() {
    if (!m_subscribed)
        return;
    m_subscribed = false;
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        session->OnRTStateChanged.Unsubscribe(this, &MultiplayerGameController::OnRTStateChanged);
        session->OnPlayerJoined.Unsubscribe(this, &MultiplayerGameController::OnPlayerJoined);
        session->OnPlayerLeft.Unsubscribe(this, &MultiplayerGameController::OnPlayerLeft);
        session->OnPlayerKicked.Unsubscribe(this, &MultiplayerGameController::OnPlayerKicked);
    }
}

void MultiplayerGameController::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    // A missing field or an empty key is accepted and leaves the options pointer as it was; only a
    // key that names an asset which fails to load is reported as an error. GetMissionConfigBase64
    // copes with a null pointer by using default options.
    auto load = [&reader](const char* field, const MultiplayerOptionsSO*& out) {
        std::string key;
        if (!reader.Optional(field, key) || key.empty())
            return;
        out = platform::AssetDatabase::Load<MultiplayerOptionsSO>(key, &reader.Errors());
        if (out == nullptr)
            reader.Error(field, "'" + key + "' couldn't be loaded");
    };
    load("m_devMultiplayerOptions", m_devMultiplayerOptions);
    load("m_releaseMultiplayerOptions", m_releaseMultiplayerOptions);
}

// On a refused start the callback is not called: the warning in the log is the only sign, so a
// caller must not wait for an answer in that case.
void MultiplayerGameController::StartPrivateMatch(SurvivorPlayer* player,
                                                  const std::shared_ptr<MissionData>& missionData,
                                                  const std::vector<MatchEntityData>& matchEntities,
                                                  DoneCallback callback) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    const RTState state = session != nullptr ? session->GetRTState() : RTState::None;
    // The comparison depends on the order of RTState: every value up to and including
    // ConnectingSocket counts as not ready. A state added to the enum has to go on the right side
    // of ConnectingSocket.
    if (session == nullptr || state <= RTState::ConnectingSocket || player == nullptr) {
        Debug::LogWarning(
            Format("[WARNING] Invalid Real Time State {0}", KQZ_Extensions::NameOf(state)));
        return;
    }
    // The entities are handed over as a pointer to the caller's vector, not as a copy made here.
    session->CreatePrivateMatch(GetPlayerConfigBase64(*player),
                                GetMissionConfigBase64(missionData.get()), &matchEntities,
                                std::move(callback));
}

void MultiplayerGameController::StartMatchmaking(SurvivorPlayer* player) {
    Debug::LogError(
        "MATCHMAKING MATCHES DOESN'T WORK. CURRENTLY ONLY PRIVATE MATCHES WORK. SEE "
        "CreateMatchInitBootstrap");
    const LevelInitBootstrap* level = LevelInitBootstrap::Active();
    // With no active level the mission is null, which GetMissionConfigBase64 encodes as a single
    // false flag followed by the options.
    const std::shared_ptr<MissionData> mission = level != nullptr ? level->MissionData() : nullptr;
    StartMatchmaking(player, mission, ServerEntities::PrepareEntitiesForMatchCreation());
}

void MultiplayerGameController::StartMatchmaking(
    SurvivorPlayer* player, const std::shared_ptr<MissionData>& missionData,
    const std::vector<MatchEntityData>& matchEntities) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    const RTState state = session != nullptr ? session->GetRTState() : RTState::None;
    if (session == nullptr || state <= RTState::ConnectingSocket || player == nullptr) {
        Debug::LogWarning(
            Format("[WARNING] Invalid Real Time State {0}", KQZ_Extensions::NameOf(state)));
        return;
    }
    session->FindMatch(1, GetPlayerConfigBase64(*player), GetMissionConfigBase64(missionData.get()),
                       &matchEntities, nullptr);
}

// The layout is equipment, sex, skin colour, hair colour, hair, beard, with one byte for each of
// the last four. ConfigToPlayer reads the fields in the same order, and the blob has no tags or
// version here, so a field added or moved on one side alone shifts everything after it.
std::string MultiplayerGameController::GetPlayerConfigBase64(const SurvivorPlayer& player) const {
    platform::BinaryWriter writer;
    ItemListPtr equipment;
    GameStateToGameDataConverter::InventoryToData(player.Equipment(), equipment);
    SerializationExt::WriteEquipment(writer, equipment.get());
    writer.Write(player.IsMale());
    // The mask keeps the low eight bits, so indices 0 to 255 survive the trip. An index of -1 is
    // written as 255 and 256 would be written as 0.
    writer.Write(static_cast<uint8_t>(player.SkinColorIndex() & 0xFF));
    writer.Write(static_cast<uint8_t>(player.HairColorIndex() & 0xFF));
    writer.Write(static_cast<uint8_t>(player.HairIndex() & 0xFF));
    writer.Write(static_cast<uint8_t>(player.BeardIndex() & 0xFF));
    return platform::Base64::Encode(writer.Data());
}

// Besides building the text, this replaces m_selectedOptions, so the options kept here are the
// ones that went into the latest blob. The layout is a presence flag, the mission if there is one,
// then the options; Base64ToMission reads it back in that order.
std::string MultiplayerGameController::GetMissionConfigBase64(MissionData* missionData) {
    platform::BinaryWriter writer;
    writer.Write(missionData != nullptr);
    if (missionData != nullptr)
        missionData->SerializeForMatchCreation(writer);
    const MultiplayerOptionsSO* chosen =
        VantorDebug::IsDebug() ? m_devMultiplayerOptions : m_releaseMultiplayerOptions;
    m_selectedOptions = chosen != nullptr ? chosen->Options() : MultiplayerOptions{};
    // The flag marks options chosen on this device; Base64ToMission sets it to true on those that
    // arrive from elsewhere.
    m_selectedOptions.m_remoteOptions = false;
    m_selectedOptions.Serialize(writer);
    return platform::Base64::Encode(writer.Data());
}

// A usable record comes back whatever the blob holds: id, name and level 1 are set first, and a
// damaged blob is logged while the fields it could not supply keep their defaults. An empty config
// is no error and returns just that basic record.
SerializablePlayerData MultiplayerGameController::ConfigToPlayer(
    const RTPlayerData& realTimePlayer) const {
    SerializablePlayerData record;
    record.SetPlayerId(realTimePlayer.m_userId);
    record.SetPlayerName(realTimePlayer.m_displayName);
    record.SetLevel(1);
    if (realTimePlayer.m_configBase64.empty())
        return record;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!platform::Base64::Decode(realTimePlayer.m_configBase64, bytes)) {
        error = "not base64";
    } else {
        platform::BinaryReader reader(bytes);
        ItemListPtr equipment = SerializationExt::ReadEquipment(reader, 0, 0);
        // Equipment is taken as soon as it has been read whole. A blob that stops right after it
        // still gives the player the equipment, with default looks and an error in the log.
        if (reader.Ok() && equipment != nullptr)
            record.SetEquipment(*equipment);
        if (reader.Ok()) {
            // The sex was written as a bool and is read back as a byte, where 1 means male. The
            // reads must stay in this order, and they go into locals first so that the looks are
            // applied all together or not at all.
            const bool isMale = reader.ReadByte() == 1;
            const int skin = reader.ReadByte();
            const int hairColor = reader.ReadByte();
            const int hair = reader.ReadByte();
            const int beard = reader.ReadByte();
            // Each value is taken only when it was there to be read.
            if (reader.Ok()) {
                record.SetIsMale(isMale);
                record.SetSkinColorIndex(skin);
                record.SetHairColorIndex(hairColor);
                record.SetHairIndex(hair);
                record.SetBeardIndex(beard);
            }
        }
        if (!reader.Ok())
            error = "the blob ends early";
    }
    if (!error.empty())
        Debug::LogError(Format(
            "[ERROR] Can't deserialize player config. Player: {0} {1} base64: {2} Exception: {3}",
            realTimePlayer.m_displayName, realTimePlayer.m_userId, realTimePlayer.m_configBase64,
            error));
    return record;
}

// On success missionData is never null: a blob whose flag says there is no mission yields an empty
// MissionData. On failure it is null and the function returns false, while multiplayerOptions may
// hold defaults or partly read values and should not be used.
bool MultiplayerGameController::Base64ToMission(const std::string& missionConfig64,
                                                std::shared_ptr<MissionData>& missionData,
                                                MultiplayerOptions& multiplayerOptions) const {
    missionData = std::make_shared<MissionData>();
    multiplayerOptions = MultiplayerOptions{};
    multiplayerOptions.m_remoteOptions = true;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!platform::Base64::Decode(missionConfig64, bytes)) {
        error = "The text is not base 64";
    } else {
        platform::BinaryReader reader(bytes);
        if (reader.ReadBoolean())
            missionData->DeserializeForMatchCreation(reader);
        multiplayerOptions.Deserialize(reader);
        // One check at the end covers the flag, the mission and the options, because a failed read
        // leaves the reader not Ok.
        if (!reader.Ok())
            error = "The mission config ends early";
    }
    if (error.empty())
        return true;
    Debug::LogError("[ERROR] Can't deserialize mission config in base 64. Exception: " + error);
    missionData = nullptr;
    return false;
}

// Works in two passes: first it creates listed players the game does not know yet, then it removes
// remote players that no longer belong. It can be called again at any time, since known and
// pending players are passed over. With exitFromMatch the first pass is empty and the second
// removes every remote player.
void MultiplayerGameController::SetupPlayers(bool exitFromMatch) {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    GameController* game = GameController::Instance();
    if (session == nullptr || game == nullptr)
        return;
    // A copy: a creation may call back at once and change the session's list.
    // Leaving makes nobody: the list outlives the match, so a second exit
    // (a lost socket falls back to no socket, then every failed reopening
    // does again) would make each listed player only to take it out again,
    // with a joining and a leaving toast.
    const std::vector<RTPlayerData> players =
        exitFromMatch ? std::vector<RTPlayerData>{} : session->ActivePlayers();
    for (const RTPlayerData& player : players) {
        // A player who is not connected or whose data is still awaited is skipped, not queued; a
        // later call has to pick that player up.
        if (!player.m_isConnected || player.m_waitingForPlayerData)
            continue;
        SurvivorPlayer* existing = nullptr;
        const LevelInitBootstrap* level = LevelInitBootstrap::Active();
        // Creation waits until the level has finished its set-up. Before that a listed player is
        // passed over, again until the next call.
        if (!game->GetPlayerById(player.m_userId, existing) && level != nullptr &&
            level->HasFinished())
            RegisterMatchPlayer(player);
    }
    // Removal can change the game's own list, so the loop walks a copy, taken after the first pass
    // so that players registered at once are in it.
    std::vector<SurvivorPlayer*> all = game->Players();
    // The index is tested before it is lowered, which suits an unsigned type: with 3 players it
    // visits 2, 1, 0, and with none the body does not run.
    for (size_t i = all.size(); i-- > 0;) {
        SurvivorPlayer* player = all[i];
        if (player == nullptr || player->IsLocalPlayer() ||
            player->PlayerId() == PlayerInitBootstrap::GHOST_PLAYER_ID)
            continue;
        if (exitFromMatch) {
            RemoveMatchPlayer(player);
            continue;
        }
        const RTPlayerData* listed = session->GetMatchPlayer(player->PlayerId());
        // During a match, an unlisted or disconnected player is removed only if it has a Survivor;
        // one that is still data alone stays. Leaving the match makes no such exception.
        if ((listed == nullptr || !listed->m_isConnected) && player->GetSurvivor() != nullptr)
            RemoveMatchPlayer(player);
    }
    RefreshHostPlayer(game->Players());
}

// Outside an online match the host marks stay as they are. Inside one, each player is set or
// cleared, so the former host loses the mark in the same pass that gives it to the new one.
void MultiplayerGameController::RefreshHostPlayer(const std::vector<SurvivorPlayer*>& allPlayers) {
    if (!NakamaSessionManager::IsOnlineMatch())
        return;
    std::string hostId;
    for (const RTPlayerData& listed : NakamaSessionManager::Instance()->ActivePlayers()) {
        if (listed.m_isHost) {
            hostId = listed.m_userId;
            break;
        }
    }
    for (SurvivorPlayer* player : allPlayers) {
        // The test for an empty id matters when nobody is listed as host: without it, a player
        // whose own id is empty would match and be marked.
        if (player != nullptr)
            player->SetIsHost(!hostId.empty() && player->PlayerId() == hostId);
    }
    // Remembers the session's host id, the same value Update compares each frame, and not the id
    // found in the list above. Storing any other value could make Update refresh every frame.
    m_markedHostUserId = NakamaSessionManager::Instance()->HostUserId();
    PartyMembersUI::SetDirty();
}

void MultiplayerGameController::Update() {
    // The session reports a host change as a state change only when this
    // device's own role changes: the host passing between two other players
    // shows only in its player list.
    if (!NakamaSessionManager::IsOnlineMatch()) {
        // Forgetting the host here makes the first frame of the next match refresh the marks, even
        // if the same user is host again.
        m_markedHostUserId.clear();
        return;
    }
    if (NakamaSessionManager::Instance()->HostUserId() == m_markedHostUserId)
        return;
    if (GameController* game = GameController::Instance())
        RefreshHostPlayer(game->Players());
}

void MultiplayerGameController::DevGetFullMatchState() {
    if (NakamaSessionManager::IsOnlineMatch())
        NakamaSessionManager::Instance()->RequestFullMatchState();
}

// The id goes on the pending list before creation starts, because the callback may run at once and
// has to find it there to erase it. Until then the game does not know the player, and only this
// list stops another SetupPlayers from creating a second one.
void MultiplayerGameController::RegisterMatchPlayer(const RTPlayerData& realTimePlayer) {
    if (std::find(m_pendingPlayerToBeCreated.begin(), m_pendingPlayerToBeCreated.end(),
                  realTimePlayer.m_userId) != m_pendingPlayerToBeCreated.end())
        return;
    m_pendingPlayerToBeCreated.push_back(realTimePlayer.m_userId);
    ShowPlayerToast(PLAYER_JOINING_MSG, realTimePlayer.m_displayName);
    const SerializablePlayerData record = ConfigToPlayer(realTimePlayer);
    // The controller may be destroyed before the creation reports back, so the callback holds a
    // Ref and checks it instead of using this. The id is copied for the same reason:
    // realTimePlayer refers to an element of a list local to SetupPlayers.
    platform::Ref<MultiplayerGameController> self = this;
    const std::string userId = realTimePlayer.m_userId;
    // The new player is registered only when its creation reports back, after
    // the set-up that started it marked the host: it is marked then.
    PlayerInitBootstrap::CreatePlayer(record, false, PlayerInitBootstrap::InitMode::OnlyData,
                                      [self, userId](bool, InitBootstrap*) {
                                          MultiplayerGameController* me = self.Get();
                                          if (me == nullptr)
                                              return;
                                          // The success flag is ignored on purpose of the pending
                                          // list: a failed creation frees the id too, so a later
                                          // SetupPlayers can try again.
                                          std::erase(me->m_pendingPlayerToBeCreated, userId);
                                          if (GameController* game = GameController::Instance())
                                              me->RefreshHostPlayer(game->Players());
                                      });
}

void MultiplayerGameController::RemoveMatchPlayer(SurvivorPlayer* survivorPlayer) {
    if (survivorPlayer == nullptr)
        return;
    // Id and name are copied first, because both ways of removal below may end the life of the
    // player they are read from, and both are needed afterwards.
    const std::string playerId = survivorPlayer->PlayerId();
    const std::string playerName = survivorPlayer->PlayerName();
    PlayerInitBootstrap* bootstrap = nullptr;
    if (Survivor* survivor = survivorPlayer->GetSurvivor())
        bootstrap = survivor->gameObject()->GetComponent<PlayerInitBootstrap>();
    // A player whose survivor object carries a bootstrap is taken down through it; one without a
    // survivor or bootstrap is just unregistered by id.
    if (bootstrap != nullptr)
        bootstrap->InitBootstrapRecycle(false);
    else if (GameController* game = GameController::Instance())
        game->UnregisterPlayer(playerId);
    // Clearing the id here lets the same user be created again on rejoining.
    std::erase(m_pendingPlayerToBeCreated, playerId);
    ShowPlayerToast(PLAYER_LEFT_MSG, playerName);
}

// Example: a change from InMatch straight to a connected socket shows no LeavingMatch, yet the
// check on the previous state still clears the remote players. Changes between two states outside
// a match, other than to None or LeavingMatch, do nothing.
void MultiplayerGameController::OnRTStateChanged(RTState state, RTState previous) {
    // The session's state is looked at once a frame: a leave answered within
    // the frame goes from the match straight to the connected socket.
    if (state == RTState::None || state == RTState::LeavingMatch ||
        (previous == RTState::InMatch && state != RTState::InMatch))
        SetupPlayers(true);
    else if (state == RTState::InMatch)
        SetupPlayers(false);
}

// An incomplete join is ignored; SetupPlayers would skip a player still waiting for data anyway.
void MultiplayerGameController::OnPlayerJoined(const std::string&, bool complete) {
    if (complete)
        SetupPlayers(false);
}

// Only the player who left goes: the others stay in the level.
void MultiplayerGameController::OnPlayerLeft(const std::string& userId) {
    RemoveRemotePlayer(userId);
}

// Shared by leaving and kicking. A user the game has not registered yet has nothing to remove, so
// only the pending id is dropped. The local player and the ghost are left alone, and the host
// marks are renewed in either case, as the one who left may have been host.
void MultiplayerGameController::RemoveRemotePlayer(const std::string& userId) {
    GameController* game = GameController::Instance();
    SurvivorPlayer* player = nullptr;
    if (game != nullptr && game->GetPlayerById(userId, player) && player != nullptr &&
        !player->IsLocalPlayer() && player->PlayerId() != PlayerInitBootstrap::GHOST_PLAYER_ID)
        RemoveMatchPlayer(player);
    else
        std::erase(m_pendingPlayerToBeCreated, userId);
    if (game != nullptr)
        RefreshHostPlayer(game->Players());
}

// Whether the kick hits this device is decided by looking the id up in the game; without a
// GameController, or with an unknown id, it is handled as a remote player's kick.
void MultiplayerGameController::OnPlayerKicked(const std::string& userId) {
    GameController* game = GameController::Instance();
    SurvivorPlayer* player = nullptr;
    const bool local = game != nullptr && game->GetPlayerById(userId, player) &&
                       player != nullptr && player->IsLocalPlayer();
    if (!local) {
        // A remote player's kick, like a leave, takes only that player.
        RemoveRemotePlayer(userId);
        return;
    }
    if (NakamaSessionManager::IsOnlineMatch())
        NakamaSessionManager::Instance()->LeaveMatch(nullptr);
    // The remote survivors go at once, without waiting for the session to report the leave. The
    // state change that follows calls SetupPlayers(true) again, which finds no remote player left
    // and shows no second toast.
    SetupPlayers(true);
}

}  // namespace game
