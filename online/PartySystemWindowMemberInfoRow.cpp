/*
 * Fills one squad member's row from the member, its party and an optional status, and handles
 * presses on its travel button. Of the member, only the id is kept, so a press looks up the party,
 * the member and the status again instead of relying on what the row last displayed. The click
 * subscription lives from OnEnable to OnDisable. Awake and Deserialize walk the same part list,
 * one with a resolver and the other with a reader.
 */
#include "online/PartySystemWindowMemberInfoRow.h"

#include "camera_hud/HudWrites.h"
#include "camera_hud/PlayerLocationUI.h"
#include "flow/GameController.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "online/OnlinePlayerStatusController.h"
#include "online/OnlinePlayerStatusData.h"
#include "online/PartySystem.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(PartySystemWindowMemberInfoRow);

namespace {

void ShowMemberRowError(std::string_view key) {
    // Without a toast manager the error is dropped silently.
    if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
        toasts->ShowError(key, true, true);
}

// A player of this device that the game controller knows.
bool IsLocalRegisteredPlayer(const std::string& playerId) {
    const GameController* controller = GameController::Instance();
    SurvivorPlayer* player = nullptr;
    // The order matters: `player` is only dereferenced after the lookup succeeded. Without a
    // controller nobody counts as local, and the row then offers travel.
    return controller != nullptr && controller->GetPlayerById(playerId, player) &&
           player != nullptr && player->IsLocalPlayer();
}

}  // namespace

void PartySystemWindowMemberInfoRow::Awake() {
    ForEachPart(PartResolver(*this));
}

void PartySystemWindowMemberInfoRow::OnEnable() {
    BindTravel(true);
}

void PartySystemWindowMemberInfoRow::OnDisable() {
    BindTravel(false);
}

// Drops the former subscription before making a new one, so repeated calls with true leave one
// handler and one press runs it once. It unsubscribes through m_boundTravel, the button actually
// subscribed to, even if m_travelButton gives another one by now. When that part gives null,
// nothing is bound.
void PartySystemWindowMemberInfoRow::BindTravel(bool bind) {
    if (VantorButton* bound = m_boundTravel.Get())
        bound->OnClickEvent.Unsubscribe(this, &PartySystemWindowMemberInfoRow::OnTravelClicked);
    m_boundTravel.Reset();
    if (!bind)
        return;
    if (VantorButton* button = m_travelButton.Get()) {
        button->OnClickEvent.Subscribe(this, &PartySystemWindowMemberInfoRow::OnTravelClicked);
        m_boundTravel = button;
    }
}

void PartySystemWindowMemberInfoRow::OnTravelClicked(platform::GameObject* /*source*/) {
    TravelButtonPressed();
}

void PartySystemWindowMemberInfoRow::Initialize(const PartyMember& member, const Party& party,
                                                const OnlinePlayerStatusData* status) {
    hud::SetActive(gameObject(), true);
    const platform::ApiUser& user = member.User();
    m_playerId = user.id;

    const SurvivorPlayer* mainPlayer = SurvivorPlayer::MainLocalPlayer();
    const bool isMainPlayer = mainPlayer != nullptr && mainPlayer->PlayerId() == user.id;
    if (platform::Text* name = m_playerName.Get()) {
        hud::SetText(name, user.displayName);
        hud::SetColor(name, isMainPlayer ? m_memberIsPlayerColor : m_defaultPlayerNameColor);
    }

    // Badge and party colour exclude each other, and both are set each time because the row may
    // have shown another member before.
    const bool isCreator = party.IsPlayerThePartyCreator(user.id);
    hud::SetActive(m_squadLeaderImage.Get(), isCreator);
    hud::SetActive(m_playerColor.Get(), !isCreator);
    if (!isCreator)
        hud::SetColor(m_playerColor.Get(), party.GetColor(user.id));
    // Needs both conditions: when Bea leads, her row on Ana's device gets the leader image but not
    // this text.
    hud::SetActive(m_squadLeaderText.Get(), isMainPlayer && isCreator);

    PlayerLocationUI* location = m_locationUi.Get();
    // A known status takes precedence over the online flag. A status with level 9 shows "9";
    // without one the level is "-", and user.online chooses between an unknown location and the
    // offline label.
    if (status != nullptr) {
        if (location != nullptr)
            location->SetLocation(status->GamePlace(), status->CurrentMissionId());
        hud::SetText(m_playerLevel.Get(), std::to_string(status->PlayerLevel()));
        hud::SetActive(m_offlineLabel.Get(), false);
    } else if (user.online) {
        hud::SetActive(m_offlineLabel.Get(), false);
        if (location != nullptr)
            location->SetUnknownLocation();
        hud::SetText(m_playerLevel.Get(), "-");
        platform::Debug::LogWarning("[WARNING] Player Status not found for: " + user.username +
                                    " " + user.id);
    } else {
        hud::SetActive(m_offlineLabel.Get(), true);
        if (location != nullptr)
            location->Toggle(false);
        hud::SetText(m_playerLevel.Get(), "-");
    }

    if (VantorButton* travel = m_travelButton.Get()) {
        // Local players get no travel button, whether or not they are the main one.
        if (IsLocalRegisteredPlayer(user.id)) {
            hud::SetActive(travel, false);
        } else {
            hud::SetActive(travel, true);
            bool missionLocked = false;
            std::string missionId;
            // Passing false when travel is possible also clears a disabled look left by an earlier
            // press or member. The two out values go unused here; the press computes them again to
            // choose its toast.
            travel->SoftDisable(
                !SurvivorUtils::CanTravelToPlayer(user, status, missionLocked, missionId));
        }
    }
    hud::SetActive(m_connectedImage.Get(), user.online);
}

void PartySystemWindowMemberInfoRow::ToggleOff() {
    hud::SetActive(gameObject(), false);
}

bool PartySystemWindowMemberInfoRow::UsedBy(std::string_view playerId) const {
    // A hidden row keeps its last id, so the id alone would still match after ToggleOff.
    // activeSelf ignores the parents, so a row counts as used even while its window is hidden.
    return gameObject()->activeSelf() && m_playerId == playerId;
}

void PartySystemWindowMemberInfoRow::DisableTravelLook() {
    if (VantorButton* travel = m_travelButton.Get())
        travel->SoftDisable(true);
}

void PartySystemWindowMemberInfoRow::TravelButtonPressed() {
    Party party;
    if (!PartySystem::GetActiveParty(party)) {
        platform::Debug::LogError(
            "[ERROR] Can't travel there because the player isn't in a Party.");
        ShowMemberRowError(CANT_TRAVEL_TO_PLAYER_ERROR);
        DisableTravelLook();
        return;
    }
    PartyMember member;
    // The member may have left since the row was filled.
    if (!party.GetMember(m_playerId, member)) {
        platform::Debug::LogError(
            "[ERROR] The user we want to travel doesn't exist anymore in the party.");
        ShowMemberRowError(CANT_TRAVEL_TO_PLAYER_ERROR);
        DisableTravelLook();
        return;
    }
    const platform::ApiUser& user = member.User();
    OnlinePlayerStatusData status;
    if (!OnlinePlayerStatusController::GetPlayerStatus(m_playerId, status)) {
        // An offline member gets the toast alone; the disabled look is set only when the member is
        // online but has no known status.
        if (!user.online) {
            ShowMemberRowError(PLAYER_OFFLINE_ERROR);
            return;
        }
        platform::Debug::LogError("[ERROR] We don't know the player status. We can't travel");
        ShowMemberRowError(CANT_TRAVEL_TO_PLAYER_ERROR);
        DisableTravelLook();
        return;
    }
    bool missionLocked = false;
    std::string missionId;
    // Repeats the check made in Initialize, since the status may have changed since then.
    if (SurvivorUtils::CanTravelToPlayer(user, &status, missionLocked, missionId)) {
        JoinMatchInitBootstrap::JoinToPrivateMatch(status.MatchId(), user.id, user.displayName);
        return;
    }
    // Being offline outranks a locked mission: if both hold, the player is told about the offline
    // member.
    if (!user.online)
        ShowMemberRowError(PLAYER_OFFLINE_ERROR);
    else if (missionLocked)
        ShowMemberRowError(TRAVEL_DESTINATION_LOCKED_ERROR);
    else
        ShowMemberRowError(CANT_TRAVEL_TO_PLAYER_ERROR);
}

void PartySystemWindowMemberInfoRow::Deserialize(platform::JsonReader& reader) {
    ForEachPart(PartReader(reader));
    reader.Optional("m_memberIsPlayerColor", m_memberIsPlayerColor);
    reader.Optional("m_defaultPlayerNameColor", m_defaultPlayerNameColor);
}

}  // namespace game
