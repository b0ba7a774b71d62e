/*
 * Keeps a list of player status records, looked up by player id, which holds the local player's
 * own state beside that of other players heard through server presences. Changes in the
 * connection, server readiness or the party rebuild the local record from the running bootstraps,
 * the session and the party system; listeners hear of it at once, while the server gets it after a
 * delay as base64 of the serialized record. Incoming presences take the reverse path, from base64
 * to a record to the same event. One instance owns the subscriptions, made in Start and removed in
 * OnDestroy.
 */
#include "online/OnlinePlayerStatusController.h"

#include <algorithm>
#include <utility>

#include "flow/CityInitBootstrap.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LevelInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "online/PartyMembersUI.h"
#include "online/PartySystem.h"
#include "platform/codec/Base64.h"
#include "platform/core/Format.h"
#include "platform/gameserver/GameServerTypes.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "world_map/WorldMapInitBootstrap.h"

namespace game {

REGISTER_COMPONENT(OnlinePlayerStatusController);

// Copies the record out, so the caller's copy doesn't follow later changes. On false, with no
// controller or no record for that id, status is left untouched.
bool OnlinePlayerStatusController::GetPlayerStatus(const std::string& playerId,
                                                   OnlinePlayerStatusData& status) {
    const OnlinePlayerStatusController* controller = Instance();
    if (controller == nullptr)
        return false;
    const auto& records = controller->m_onlinePlayersStatus;
    const auto found = std::find_if(records.begin(), records.end(), [&playerId](const auto& r) {
        return r.m_playerId == playerId;
    });
    if (found == records.end())
        return false;
    status = *found;
    return true;
}

void OnlinePlayerStatusController::GenerateMainPlayerStatus() {
    OnlinePlayerStatusController* controller = Instance();
    if (controller == nullptr)
        return;
    // Until initialization has finished without errors nothing is generated. A trigger that comes
    // earlier is dropped, not queued, so the record waits for the next one.
    const GameInitBootstrap* init = GameInitBootstrap::Instance();
    if (init == nullptr || !init->HasFinished() || init->InitErrors().HasErrors())
        return;
    if (const SurvivorPlayer* player = SurvivorPlayer::MainLocalPlayer())
        controller->GeneratePlayerStatus(*player);
}

// Finds the record by a linear search, or appends one that has only its id set. The reference
// points into the list, so don't hold it across a call that may append another record.
OnlinePlayerStatusData& OnlinePlayerStatusController::RecordOf(const std::string& playerId) {
    auto found =
        std::find_if(m_onlinePlayersStatus.begin(), m_onlinePlayersStatus.end(),
                     [&playerId](const auto& record) { return record.m_playerId == playerId; });
    if (found != m_onlinePlayersStatus.end())
        return *found;
    OnlinePlayerStatusData& record = m_onlinePlayersStatus.emplace_back();
    record.m_playerId = playerId;
    return record;
}

// Rebuilds the whole local record each time instead of patching one field, so every trigger can
// call it without saying what changed.
void OnlinePlayerStatusController::GeneratePlayerStatus(const SurvivorPlayer& player) {
    OnlinePlayerStatusData& record = RecordOf(player.PlayerId());
    record.m_playerId = player.PlayerId();
    record.m_playerLevel = player.Level();

    // Cleared first because only the level branch sets it: after going from a mission back to the
    // city, the old mission id must not remain.
    record.m_currentMissionId.clear();
    const LoadingInitBootstrap* loading = LoadingInitBootstrap::Instance();
    // The order decides the place. Loading is tested first, so a player counts as Traveling while
    // it runs, even if a city, world map or level bootstrap is already active.
    if (loading != nullptr && loading->IsRunning()) {
        record.m_gamePlace = PlayerGamePlaces::Traveling;
    } else if (CityInitBootstrap::Active() != nullptr) {
        record.m_gamePlace = PlayerGamePlaces::City;
    } else if (WorldMapInitBootstrap::Active() != nullptr) {
        record.m_gamePlace = PlayerGamePlaces::WorldMap;
    } else if (const LevelInitBootstrap* level = LevelInitBootstrap::Active()) {
        record.m_gamePlace = PlayerGamePlaces::InWorldMapMission;
        if (const MissionConfig* config = level->MissionConfig();
            config != nullptr && config->IsValid())
            record.m_currentMissionId = config->m_missionId;
    } else {
        record.m_gamePlace = PlayerGamePlaces::None;
    }

    // The match id is filled only when the session is in a match and has the match object; in any
    // other case it stays empty.
    record.m_matchId.clear();
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session != nullptr && session->GetRTState() == RTState::InMatch &&
        session->ActiveMatch() != nullptr)
        record.m_matchId = session->ActiveMatch()->matchId;

    Party party;
    record.m_partyId = PartySystem::GetActiveParty(party) ? party.GetId() : std::string();

    // Local listeners are told at once, without waiting for the delayed send; false means the
    // player is not leaving.
    PlayerStatusChanged.Invoke(record, false);

    // Each new change cancels the pending send and starts the wait again. Three changes, each
    // within the delay of the one before, give a single send, one full delay after the third.
    if (m_sendStatusUpdateCoroutine)
        StopCoroutine(m_sendStatusUpdateCoroutine);
    m_sendStatusUpdateCoroutine = {};
    m_sendStatusUpdateCoroutine = StartCoroutine(DelayedUpdatePlayerStatus(record.m_playerId));
}

// The id is taken by value because the routine resumes after its caller has returned. The record
// is looked up again after the wait rather than kept as a reference, since the list may have
// changed by then.
platform::Routine OnlinePlayerStatusController::DelayedUpdatePlayerStatus(std::string playerId) {
    co_await platform::WaitForSeconds(DEFAULT_SEND_STATUS_DELAY);
    // The wait is over, so the handle is dropped; a later GeneratePlayerStatus then has no old
    // routine to stop.
    m_sendStatusUpdateCoroutine = {};
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    // A send that comes due while the session isn't ready is dropped. OnServerReady generates the
    // status again, which schedules a new one.
    if (session == nullptr || !NakamaSessionManager::IsReady())
        co_return;
    // The record as it is now: changes made during the wait go out once.
    const auto found =
        std::find_if(m_onlinePlayersStatus.begin(), m_onlinePlayersStatus.end(),
                     [&playerId](const auto& record) { return record.m_playerId == playerId; });
    if (found == m_onlinePlayersStatus.end())
        co_return;
    session->UpdatePlayerStatus(false, GetStatusString(*found), nullptr);
}

std::string OnlinePlayerStatusController::GetStatusString(const OnlinePlayerStatusData& status) {
    platform::BinaryWriter writer;
    writer.Reserve(STATUS_BUFFER_SIZE);
    status.Serialize(writer);
    const std::vector<uint8_t>& bytes = writer.Data();
    // The size is compared in raw bytes, before encoding. Base64 turns every 3 bytes into 4
    // characters, so 30 bytes pass as 30 although the text is 40 long.
    if (bytes.size() > STATUS_BUFFER_SIZE)
        platform::Debug::LogError(platform::Format(
            "[ERROR] Player state doesn't fit in the buffer size. Buffer Size: {0} Data Size: {1}",
            STATUS_BUFFER_SIZE, bytes.size()));
    return platform::Base64::Encode(bytes);
}

void OnlinePlayerStatusController::SavePlayerStatusFromUserPresence(
    const platform::UserPresence& presence, bool playerExit) {
    OnlinePlayerStatusData& record = RecordOf(presence.userId);
    record.m_playerId = presence.userId;
    std::vector<uint8_t> payload;
    const char* failure = nullptr;
    if (presence.status.empty()) {
        failure = "the status is empty";
    } else if (!platform::Base64::Decode(presence.status, payload)) {
        failure = "the status is not base64";
    } else {
        platform::BinaryReader reader(payload);
        if (!record.Deserialize(reader, 0, 0))
            failure = "the status is too short or malformed";
    }
    // All three failures end here with one log line, and neither the status event nor the party
    // panel refresh follows.
    if (failure != nullptr) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Can't deserialize Player State. Player: {0} {1} base64: {2} Exception: {3}",
            presence.username, presence.userId, presence.status, failure));
        return;
    }
    PlayerStatusChanged.Invoke(record, playerExit);
    PartyMembersUI::SetDirty();
}

void OnlinePlayerStatusController::SavePlayerStatus(const OnlinePlayerStatusData& status) {
    RecordOf(status.m_playerId) = status;
}

// Coming back from InMatch to SocketConnected also regenerates, which empties the match id.
void OnlinePlayerStatusController::OnRTStateChanged(RTState state, RTState /*previous*/) {
    if (state == RTState::SocketConnected || state == RTState::InMatch)
        GenerateMainPlayerStatus();
}

void OnlinePlayerStatusController::OnServerReady() {
    GenerateMainPlayerStatus();
}

// Reacts to leaving a party (null) and to entering a new one; other changes within the same party
// don't alter the party id in the record.
void OnlinePlayerStatusController::OnPartyChanged(const Party* party, bool newParty) {
    if (party == nullptr || newParty)
        GenerateMainPlayerStatus();
}

void OnlinePlayerStatusController::OnPlayerStatusUpdated(const std::string& /*userId*/,
                                                         const platform::UserPresence* joined,
                                                         const platform::UserPresence* left) {
    // A joined presence wins over a left one. When an update carries both, the player is recorded
    // with the joined status and not reported as leaving.
    if (joined != nullptr)
        SavePlayerStatusFromUserPresence(*joined, false);
    else if (left != nullptr)
        SavePlayerStatusFromUserPresence(*left, true);
}

void OnlinePlayerStatusController::Awake() {
    // The first instance stays and a later one destroys its own game object. Start and OnDestroy
    // make the same test, so a duplicate neither subscribes nor tears down what the first one set
    // up.
    if (!s_instance) {
        s_instance = this;
        return;
    }
    if (s_instance.Get() != this)
        platform::Object::Destroy(gameObject());
}

void OnlinePlayerStatusController::Start() {
    if (s_instance.Get() != this)
        return;
    PartySystem::PartyChanged.Subscribe(this, &OnlinePlayerStatusController::OnPartyChanged);
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        session->OnRTStateChanged.Subscribe(this, &OnlinePlayerStatusController::OnRTStateChanged);
        session->OnServerReady.Subscribe(this, &OnlinePlayerStatusController::OnServerReady);
        session->OnPlayerStatusUpdated.Subscribe(
            this, &OnlinePlayerStatusController::OnPlayerStatusUpdated);
        // Covers only the three session subscriptions. If there is no session at Start it stays
        // false, and Unsubscribe has nothing to undo.
        m_subscribed = true;
    }
}

void OnlinePlayerStatusController::Unsubscribe() {
    if (!m_subscribed)
        return;
    m_subscribed = false;
    // The session may already be gone at teardown, so it is fetched again and tested instead of
    // being kept from Start.
    if (NakamaSessionManager* session = NakamaSessionManager::Instance()) {
        session->OnRTStateChanged.Unsubscribe(this,
                                              &OnlinePlayerStatusController::OnRTStateChanged);
        session->OnServerReady.Unsubscribe(this, &OnlinePlayerStatusController::OnServerReady);
        session->OnPlayerStatusUpdated.Unsubscribe(
            this, &OnlinePlayerStatusController::OnPlayerStatusUpdated);
    }
}

void OnlinePlayerStatusController::OnDestroy() {
    if (s_instance.Get() != this)
        return;
    s_instance.Reset();
    Unsubscribe();
    PartySystem::PartyChanged.Unsubscribe(this, &OnlinePlayerStatusController::OnPartyChanged);
    PlayerStatusChanged.Clear();
}

}  // namespace game
