/*
 * Adds private matches and invitations to the shared behaviour of MatchPanelTest. Part paths are
 * read in Deserialize and resolved in Awake, and Start then sets the hidden state that later
 * updates build on. Each update picks one invitation into m_currentInvite, which the accept and
 * reject buttons act on. The buttons look up the session manager on every press and do nothing
 * without one. Creating and accepting go through the flow bootstraps when a
 * MultiplayerGameController exists, and straight to the session or the invitation otherwise.
 */
#include "devtools/online/PrivateMatchTest.h"

#include "devtools/DeveloperButton.h"
#include "flow/CreateMatchInitBootstrap.h"
#include "flow/GameController.h"
#include "flow/JoinMatchInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/Format.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayer.h"
#include "realtime/MultiplayerGameController.h"
#include "realtime/RTState.h"

namespace game {

REGISTER_COMPONENT(PrivateMatchTest);

namespace {

// Two empty values count as equal, and an empty and a filled one as different. Past the first
// check both sides are alike, so b is dereferenced only when it holds a value.
bool SameMatchInvite(const std::optional<MatchInvite>& a, const std::optional<MatchInvite>& b) {
    if (a.has_value() != b.has_value())
        return false;
    return !a || (a->m_matchId == b->m_matchId && a->m_senderId == b->m_senderId &&
                  a->m_sender == b->m_sender && a->m_expiryDate == b->m_expiryDate);
}

}  // namespace

std::string PrivateMatchTest::InviteText(const std::string& senderName) {
    return platform::Format("Match Invite From:\n<b>{0}</b>",
                            senderName.empty() ? std::string("???") : senderName);
}

// Sets the parts directly instead of through template paths. The root, text and field parts are
// tested for null at each use, so a panel may be wired only in part.
void PrivateMatchTest::SetInviteParts(platform::CanvasGroup* invite,
                                      platform::InputField* inviteField,
                                      platform::GameObject* inviteRoot, platform::Text* inviteText,
                                      platform::InputField* matchIdField) {
    m_inviteButton.Set(invite);
    m_inviteField.Set(inviteField);
    m_inviteRoot.Set(inviteRoot);
    m_inviteText.Set(inviteText);
    m_matchIdField.Set(matchIdField);
}

// Uses the same ForEachPart walk as Awake, with a reader here and a resolver there, so a part in
// that walk is both read and resolved.
void PrivateMatchTest::Deserialize(platform::JsonReader& reader) {
    MatchPanelTest::Deserialize(reader);
    ForEachPart(PartReader(reader));
}

void PrivateMatchTest::Awake() {
    MatchPanelTest::Awake();
    ForEachPart(PartResolver(*this));
}

void PrivateMatchTest::Start() {
    HideMessages();
    if (platform::GameObject* root = m_inviteRoot.Get())
        root->SetActive(false);
    // Must agree with the root hidden above, because CheckInvites calls SetActive only when this
    // flag changes.
    m_showInvites = false;
    if (platform::InputField* field = m_inviteField.Get())
        field->SetTextWithoutNotify(platform::PlayerPrefs::GetString(LAST_INVITE_ID));
    Setup();
}

void PrivateMatchTest::CheckState() {
    MatchPanelTest::CheckState();
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    const bool inMatch = session->GetRTState() == RTState::InMatch;
    DeveloperButton::Set(m_inviteButton.Get(), inMatch);
    if (platform::InputField* field = m_matchIdField.Get()) {
        field->gameObject()->SetActive(inMatch);
        // The active match can be null even in the InMatch state; the field then keeps its text.
        // Otherwise the id is written again on each call, without raising the field's change
        // event.
        if (inMatch && session->ActiveMatch() != nullptr)
            field->SetTextWithoutNotify(session->ActiveMatch()->matchId);
    }
}

void PrivateMatchTest::PanelUpdate(NakamaSessionManager& session) {
    CheckInvites(session);
}

void PrivateMatchTest::CheckInvites(const NakamaSessionManager& session) {
    std::optional<MatchInvite> current;
    // The first invitation that has not expired wins. Given an expired one, then A, then B, it
    // takes A, and B once A has expired.
    for (const MatchInvite& invite : session.MatchInvites()) {
        if (!invite.HasExpired()) {
            current = invite;
            break;
        }
    }
    // The box shows only while connected and outside a match, but m_currentInvite is kept in
    // either case.
    const bool show = current.has_value() && session.GetRTState() == RTState::SocketConnected;
    // While the box is hidden the text is rewritten on each call, so it is already right when the
    // box appears. The comparison needs the old m_currentInvite and must come before the move
    // below, which also leaves current unfit for use.
    if (!SameMatchInvite(current, m_currentInvite) || !m_showInvites) {
        if (platform::Text* text = m_inviteText.Get())
            text->SetText(InviteText(current ? current->m_sender : std::string()));
    }
    m_currentInvite = std::move(current);
    if (show != m_showInvites) {
        m_showInvites = show;
        if (platform::GameObject* root = m_inviteRoot.Get())
            root->SetActive(show);
    }
}

void PrivateMatchTest::OnJoinMatchButton() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    if (MultiplayerGameController::Instance() != nullptr)
        CreateMatchInitBootstrap::CreatePrivateMatch();
    else
        session->CreatePrivateMatch(m_configBase64, "", nullptr, nullptr);
}

void PrivateMatchTest::OnInviteButton() {
    NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (session == nullptr)
        return;
    // A missing field counts as an empty id. The session is still asked, but an empty id isn't
    // stored, so the last one entered survives.
    const std::string userId = m_inviteField.Get() != nullptr ? m_inviteField.Get()->text() : "";
    session->InviteToMatch(userId, nullptr);
    if (!userId.empty()) {
        platform::PlayerPrefs::SetString(LAST_INVITE_ID, userId);
        platform::PlayerPrefs::Save();
    }
}

void PrivateMatchTest::OnLeaveMatchButton() {
    if (NakamaSessionManager* session = NakamaSessionManager::Instance())
        session->LeaveMatch(nullptr);
}

void PrivateMatchTest::OnAcceptInviteButton() {
    // The optional is tested before it is dereferenced, so a press with no current invitation does
    // nothing.
    if (NakamaSessionManager::Instance() == nullptr || !m_currentInvite)
        return;
    if (MultiplayerGameController::Instance() != nullptr)
        JoinMatchInitBootstrap::JoinToPrivateMatch(*m_currentInvite);
    else
        m_currentInvite->Accept(nullptr);
}

void PrivateMatchTest::OnRejectInviteButton() {
    if (NakamaSessionManager::Instance() == nullptr || !m_currentInvite)
        return;
    // Rejecting starts no match, so it goes straight to the invitation whether or not a game
    // controller exists.
    m_currentInvite->Reject(nullptr);
}

void PrivateMatchTest::OnTestButton() {
    if (NakamaSessionManager::Instance() == nullptr)
        return;
    const GameController* game = GameController::Instance();
    const SurvivorPlayer* player = game != nullptr ? game->GetMainLocalPlayer() : nullptr;
    // Builds a local invitation that runs out a day from now, so it has not expired when the
    // bootstrap gets it. Without a game or a local player the player id is empty.
    const MatchInvite invite("", player != nullptr ? player->PlayerId() : std::string(),
                             FAKE_MATCH_ID, platform::Clock::Now().AddDays(1));
    // Goes to the bootstrap without looking for a MultiplayerGameController, unlike the accept
    // button.
    JoinMatchInitBootstrap::JoinToPrivateMatch(invite);
}

}  // namespace game
