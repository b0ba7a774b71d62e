// The online developer panels against survivor-devserver, with the game's
// session on this device and a bare game-server client as the other device:
// the match panels' buttons and lines in each realtime state, a private
// match invitation each way, squads made, joined, left and removed from the
// groups panel, link codes, the account line and the sample entity.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/pools/Prefabs.h"
#include "devtools/DeveloperButton.h"
#include "devtools/online/GroupsTest.h"
#include "devtools/online/MatchEntityExample.h"
#include "devtools/online/MatchPanelTestSupport.h"
#include "devtools/online/MultiplayerTest.h"
#include "devtools/online/NakamaDetailsTest.h"
#include "devtools/online/PrivateMatchTest.h"
#include "devtools/online/TestAccountLinkCodes.h"
#include "online/SessionTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "realtime/RTPlayerData.h"

namespace game::session_test {
namespace {

using panel_testing::PanelPart;
using panel_testing::WiredMatchPanel;
using platform::CanvasGroup;
using platform::GameObject;
using platform::InputField;
using platform::Text;

// Whether a button shows it can act; fails on a half-set button.
bool CanAct(const CanvasGroup* button) {
    const bool on = button->interactable();
    // An EXPECT and not an ASSERT, so a mismatch between alpha and interactable is reported while
    // the caller still gets its answer.
    EXPECT_FLOAT_EQ(button->alpha(), on ? 1.0f : DeveloperButton::DISABLED_ALPHA);
    return on;
}

// Gives each test a running server and a connected session, and keeps the private panel's parts as
// members so that the tests can read what the panel shows. The peer helpers act as the other
// device through its bare socket, and they pump both sides, because an answer arrives only while
// frames run.
class OnlinePanelsOnServerTest : public SocketSessionTest {
protected:
    void SetUp() override {
        SocketSessionTest::SetUp();
        StartServer();
        m_session = SocketSession();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // m_session without checking it.
        ASSERT_NE(m_session, nullptr);
        m_me = m_session->CurrentSession()->UserId();
    }

    PrivateMatchTest* MakePrivatePanel() {
        auto* panel = GameObject::Create("PrivateMatchTest")->AddComponent<PrivateMatchTest>();
        m_private.Wire(panel);
        GameObject* go = panel->gameObject();
        m_inviteButton = PanelPart<CanvasGroup>(go, "Invite");
        m_inviteField = PanelPart<InputField>(go, "InviteField");
        // The invite box is an object of its own, outside the panel, and holds its text as a
        // child. The tests read its active flag to tell whether an invitation is on show.
        m_inviteRoot = GameObject::Create("InviteRoot");
        m_inviteText = PanelPart<Text>(m_inviteRoot, "InviteText");
        m_matchIdField = PanelPart<InputField>(go, "MatchId");
        panel->SetInviteParts(m_inviteButton, m_inviteField, m_inviteRoot, m_inviteText,
                              m_matchIdField);
        return panel;
    }

    // The other's procedure call with its reply read as JSON (discarded
    // when the reply is none).
    nlohmann::json PeerJson(SecondPlayer& peer, const std::string& id,
                            const nlohmann::json& payload) {
        // The last argument turns exceptions off: a reply that is not JSON becomes a discarded
        // value, for which is_object() is false, and the test can print it in its failure message.
        return nlohmann::json::parse(PeerRpc(peer, id, payload), nullptr, false);
    }

    // The other joins the match and sends its player's record, as a device
    // does.
    bool PeerJoins(SecondPlayer& peer, const std::string& matchId) {
        // Stays false when the join fails, so the pump below runs out and the helper returns
        // false; the error text has then been reported by the EXPECT in the callback.
        bool joined = false;
        peer.socket->JoinMatch(matchId, {},
                               [&](const platform::GameServerError& e, const platform::Match&) {
                                   EXPECT_TRUE(e.Ok()) << e.message;
                                   joined = e.Ok();
                               });
        if (!PumpBoth(peer, [&] { return joined; }))
            return false;
        // Sent only after the join was confirmed, as the socket has to be in the match to send to
        // it. The record travels as JSON text under op code -8, and its name "Bea" is what the
        // chat line and the invitation text are checked against later.
        RTPlayerData record;
        record.m_userId = peer.session.UserId();
        record.m_displayName = "Bea";
        record.m_elo = 1;
        record.m_isConnected = true;
        const std::string text = record.ToDict().dump();
        return peer.socket->SendMatchData(
            matchId, -8,
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    void PeerLeaves(SecondPlayer& peer, const std::string& matchId) {
        bool left = false;
        // Set on any answer, an error included: what counts here is that the leave was answered.
        peer.socket->LeaveMatch(matchId, [&](const platform::GameServerError&) { left = true; });
        EXPECT_TRUE(PumpBoth(peer, [&] { return left; }));
    }

    // Frames until the session is in that state and the panels have had a
    // frame to follow it.
    bool ReachState(RTState state) {
        // The two extra frames run even when the state was not reached, so the panels' texts in a
        // failure message are up to date.
        const bool reached = Pump([&] { return m_session->GetRTState() == state; });
        platform::Engine::RunFrame(0.02f);
        platform::Engine::RunFrame(0.02f);
        return reached;
    }

    NakamaSessionManager* m_session = nullptr;
    std::string m_me;
    WiredMatchPanel m_private;
    CanvasGroup* m_inviteButton = nullptr;
    InputField* m_inviteField = nullptr;
    GameObject* m_inviteRoot = nullptr;
    Text* m_inviteText = nullptr;
    InputField* m_matchIdField = nullptr;
};

// Runs two different panels on one session. A press on either must show on both, since both take
// their lines from the session and not from their own buttons.
TEST_F(OnlinePanelsOnServerTest, TheMatchPanelsButtonsAndLinesFollowTheRealtimeState) {
    PrivateMatchTest* privateMatch = MakePrivatePanel();
    auto* multiplayer = GameObject::Create("MultiplayerTest")->AddComponent<MultiplayerTest>();
    WiredMatchPanel multi;
    multi.Wire(multiplayer);
    auto* cancel = PanelPart<CanvasGroup>(multiplayer->gameObject(), "Cancel");
    // The cancel button belongs to the matchmaking panel alone, so it is wired apart from the
    // shared parts.
    multiplayer->SetCancelButton(cancel);

    // One step of the walk: what to press, the state it must lead to and what the buttons then
    // show. Leave and send share one flag because they open and close together.
    struct Case {
        const char* step;
        std::function<void()> act;
        RTState state;
        bool join, cancel, invite, leaveAndSend;
        const char* stateText;
    };
    // A sequence and not a set of independent cases: each step starts from the state the one
    // before left. "rejoined" in particular needs the match that "private match" made and "left"
    // went out of.
    const Case cases[] = {
        {"connected", [] {}, RTState::SocketConnected, true, false, false, false,
         "SocketConnected"},
        {"matchmaking", [&] { multiplayer->OnJoinMatchButton(); }, RTState::Matchmaking, false,
         true, false, false, "Matchmaking"},
        {"cancelled", [&] { multiplayer->OnCancelButton(); }, RTState::SocketConnected, true, false,
         false, false, "SocketConnected"},
        {"private match", [&] { privateMatch->OnJoinMatchButton(); }, RTState::InMatch, false,
         false, true, true, "InMatch (Host)"},
        {"left", [&] { privateMatch->OnLeaveMatchButton(); }, RTState::SocketConnected, true, false,
         false, false, "SocketConnected"},
        {"rejoined", [&] { multiplayer->OnJoinMatchButton(); }, RTState::InMatch, false, false,
         true, true, "InMatch (Host)"},
        {"left again", [&] { multiplayer->OnLeaveMatchButton(); }, RTState::SocketConnected, true,
         false, false, false, "SocketConnected"},
    };
    // Filled at the first step inside a match and compared at the later one. An empty value means
    // that no match has been entered yet.
    std::string firstMatch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.act();
        ASSERT_TRUE(ReachState(c.state));
        if (c.state == RTState::InMatch) {
            // The session can be in the match before it is known to be the host, so the full
            // "InMatch (Host)" text is waited for before the single checks.
            ASSERT_TRUE(Pump([&] { return m_private.state->text() == c.stateText; }))
                << m_private.state->text();
        }
        // The same expectations hold for both panels, whichever of them was pressed.
        for (const WiredMatchPanel* parts : {&m_private, &multi}) {
            EXPECT_EQ(CanAct(parts->join), c.join);
            EXPECT_EQ(CanAct(parts->leave), c.leaveAndSend);
            EXPECT_EQ(CanAct(parts->send), c.leaveAndSend);
            EXPECT_EQ(parts->state->text(), c.stateText);
            const bool inMatch = c.state == RTState::InMatch;
            // Outside a match both lines are blank and do not keep the last match's numbers.
            EXPECT_EQ(parts->players->text(), inMatch ? "Players: 1" : "");
            EXPECT_EQ(parts->tick->text(),
                      inMatch ? "Match Tick: " + std::to_string(m_session->MatchTickRate()) : "");
        }
        EXPECT_EQ(CanAct(cancel), c.cancel);
        EXPECT_EQ(CanAct(m_inviteButton), c.invite);
        EXPECT_EQ(m_matchIdField->gameObject()->activeSelf(), c.invite);
        if (c.invite) {
            EXPECT_EQ(m_matchIdField->text(), m_session->ActiveMatch()->matchId);
            if (firstMatch.empty())
                firstMatch = m_session->ActiveMatch()->matchId;
            // Trivially true at the first match; at "rejoined" it fails if the panel had made or
            // found a new one.
            EXPECT_EQ(m_session->ActiveMatch()->matchId, firstMatch)
                << "the matchmaking panel rejoins the last match before it looks for another";
        }
    }
    // Only the beginning is compared, as what follows in the line is not fixed. The last step has
    // left the match, so the host line does not depend on being in one.
    EXPECT_TRUE(m_private.ping->text().starts_with("Host: Development")) << m_private.ping->text();
}

// Goes through invitations in both directions with one peer: sent from the panel, then received
// while busy, rejected, repeated and accepted, and at last the chat in the match that was joined.
TEST_F(OnlinePanelsOnServerTest, APrivateMatchInviteGoesOutAndAnInviteFromTheOtherIsAccepted) {
    PrivateMatchTest* panel = MakePrivatePanel();
    SecondPlayer peer = ConnectSecondPlayer("panel-peer-device-01", "peer");
    ASSERT_TRUE(peer.socket);
    const std::string peerId = peer.session.UserId();
    std::vector<platform::ApiNotification> peerNotes;
    // Subscribed before the invitation goes out, so that its notification cannot slip by unseen.
    peer.socket->OnNotification.Subscribe(
        this, [&](const platform::ApiNotification& n) { peerNotes.push_back(n); });

    // This device creates the match and invites the other by its user id.
    panel->OnJoinMatchButton();
    ASSERT_TRUE(ReachState(RTState::InMatch));
    const std::string myMatch = m_session->ActiveMatch()->matchId;
    m_inviteField->SetText(peerId);
    panel->OnInviteButton();
    // The panel remembers the last invited id in the player preferences.
    EXPECT_EQ(platform::PlayerPrefs::GetString(PrivateMatchTest::LAST_INVITE_ID), peerId);
    ASSERT_TRUE(PumpBoth(peer, [&] { return !peerNotes.empty(); }));
    const auto content = nlohmann::json::parse(peerNotes.front().content, nullptr, false);
    ASSERT_TRUE(content.is_object()) << peerNotes.front().content;
    EXPECT_EQ(peerNotes.front().subject, "INVITE");
    // The peer joins by the id inside the notification and not by myMatch, so the count of two
    // below also shows that the invitation named this device's match.
    ASSERT_TRUE(PeerJoins(peer, content.value("match_id", std::string())));
    ASSERT_TRUE(PumpBoth(peer, [&] { return m_private.players->text() == "Players: 2"; }))
        << m_private.players->text();

    // The other's own match invites this device: the box waits while this
    // device is in a match, and shows once it has left.
    PeerLeaves(peer, myMatch);
    const nlohmann::json created = PeerJson(
        peer, "private_match", {{"name", "Bea"}, {"playerConfig64", ""}, {"missionConfig64", ""}});
    // A reply that is no object, or has no id, gives an empty string here, and the assertion below
    // prints the reply itself.
    const std::string peerMatch = created.is_object() ? created.value("id", "") : "";
    ASSERT_FALSE(peerMatch.empty()) << created.dump();
    // The peer stays in its own match from here on, so the invitation still leads to a live match
    // when it is accepted.
    ASSERT_TRUE(PeerJoins(peer, peerMatch));
    // The inner braces around m_me make a JSON array with one id.
    PeerRpc(peer, "invite_to_match", {{"name", "Bea"}, {"ids", {m_me}}, {"match_id", peerMatch}});
    // The panel must know the invitation before the box is checked. Without this wait the box
    // would be hidden simply because nothing had arrived yet.
    ASSERT_TRUE(PumpBoth(peer, [&] { return panel->CurrentInvite().has_value(); }));
    EXPECT_FALSE(m_inviteRoot->activeSelf()) << "hidden while in a match";
    panel->OnLeaveMatchButton();
    ASSERT_TRUE(PumpBoth(peer, [&] { return m_inviteRoot->activeSelf(); }));
    EXPECT_EQ(m_inviteText->text(), "Match Invite From:\n<b>Bea</b>");

    // Rejected, the box goes; the next invitation brings it back.
    panel->OnRejectInviteButton();
    ASSERT_TRUE(PumpBoth(peer, [&] { return !m_inviteRoot->activeSelf(); }));
    // Rejecting removes the invitation from the session and does not merely hide the box.
    EXPECT_TRUE(m_session->MatchInvites().empty());
    // The same match invites again, which shows that a rejection does not block later invitations
    // to it.
    PeerRpc(peer, "invite_to_match", {{"name", "Bea"}, {"ids", {m_me}}, {"match_id", peerMatch}});
    ASSERT_TRUE(PumpBoth(peer, [&] { return m_inviteRoot->activeSelf(); }));

    panel->OnAcceptInviteButton();
    ASSERT_TRUE(PumpBoth(peer, [&] { return m_session->GetRTState() == RTState::InMatch; }));
    // This device's record is sent by hand, as PeerJoins does for the other. Its name "Ana" is
    // what the last chat line expects.
    RTPlayerData mine;
    mine.m_userId = m_me;
    mine.m_displayName = "Ana";
    mine.m_elo = 1;
    m_session->SendRTPlayerData(mine);
    // Both are in the match: the session lists the two players.
    ASSERT_TRUE(PumpBoth(peer, [&] {
        return m_session->GetMatchPlayer(peerId) != nullptr &&
               m_session->GetMatchPlayer(m_me) != nullptr && m_session->ActivePlayerCount() == 2;
    }));
    EXPECT_EQ(m_session->ActiveMatch()->matchId, peerMatch);
    // No "(Host)" this time, since the peer made this match.
    EXPECT_EQ(m_private.state->text(), "InMatch");
    EXPECT_FALSE(m_inviteRoot->activeSelf());

    // Chat: each line under its sender's name, this device's own in cyan.
    const std::string line = "hi there";
    // Chat goes as plain text under op code -2, without a name in it; the panel puts the sender's
    // name in front.
    ASSERT_TRUE(peer.socket->SendMatchData(
        peerMatch, -2,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(line.data()), line.size())));
    ASSERT_TRUE(PumpBoth(peer, [&] { return !panel->Messages().empty(); }));
    EXPECT_EQ(panel->Messages().front(), "Bea: hi there");
    // The handler is called directly with this device's id as the sender, so the cyan form is
    // checked without a round trip through the server.
    panel->OnRTMessage("mine", -2, m_me);
    EXPECT_EQ(panel->Messages().back(), "<color=cyan>Ana: mine</color>");
}

// Two squads take part: this device's own, which it creates and finally removes, and the peer's,
// which it joins and leaves. The rows of the panel are checked after each change.
TEST_F(OnlinePanelsOnServerTest, SquadsAreCreatedJoinedLeftAndRemovedFromTheGroupsPanel) {
    // The template has to be on disk before Prefabs::Get looks it up below. Its label path names
    // the child that holds the Text.
    WriteFile("templates/GroupRow.json", R"({"name": "GroupRow", "active": false,
        "components": [{"type": "GroupInfoRowTest", "m_infoTextLabel": "Label"}],
        "children": [{"name": "Label", "components": [{"type": "Text"}]}]})");
    auto* groups = GameObject::Create("GroupsTest")->AddComponent<GroupsTest>();
    groups->SetRowTemplate(Prefabs::Get("GroupRow"));
    auto* joinField = PanelPart<InputField>(groups->gameObject(), "JoinField");
    groups->SetJoinGroupInputField(joinField);
    SecondPlayer peer = ConnectSecondPlayer("panel-peer-device-02", "peer");
    ASSERT_TRUE(peer.socket);
    const std::string peerId = peer.session.UserId();
    // Reads the labels anew on each call, so it can be used again after the rows have changed.
    auto rowTexts = [&] {
        std::vector<std::string> texts;
        for (GroupInfoRowTest* row : groups->Rows())
            texts.push_back(row->gameObject()->GetComponentInChildren<Text>()->text());
        return texts;
    };

    // This device's squad, which the other joins by its id.
    groups->CreateSquad();
    ASSERT_TRUE(PumpBoth(peer, [&] { return groups->Rows().size() == 1; }));
    // Kept as a copy, because the rows change later while this id is still needed.
    const std::string squad = groups->Rows()[0]->UserGroup().group.id;
    EXPECT_EQ(rowTexts(), std::vector<std::string>{m_me + "_squad " + squad +
                                                   " State: SuperAdmin Open: True Creator Id: "
                                                   "Myself Max Members: 2"});
    bool joined = false;
    // The peer joins through its client and not through a panel. It never leaves again, so the
    // removal at the end is of a squad that still has another member.
    peer.client->JoinGroup(peer.session, squad,
                           [&](const platform::GameServerError& e) { joined = e.Ok(); });
    ASSERT_TRUE(PumpBoth(peer, [&] { return joined; }));
    groups->Rows()[0]->CopyGroupIdToClipboard();
    EXPECT_EQ(platform::Clipboard::systemCopyBuffer(), squad);

    // The other's squad, joined from the panel by its id.
    const nlohmann::json made = PeerJson(
        peer, "create_squad",
        {{"squadName", peerId + "_squad"}, {"squadSize", 4}, {"secondsToRemoveSquadIfEmpty", 300}});
    // The id sits one level down, under "squad"; a reply of another shape gives an empty string
    // and fails below with its text.
    const std::string other = made.is_object() && made.contains("squad")
                                  ? made["squad"].value("id", std::string())
                                  : std::string();
    ASSERT_FALSE(other.empty()) << made.dump();
    joinField->SetText(other);
    groups->JoinGroup();
    ASSERT_TRUE(PumpBoth(peer, [&] { return groups->Rows().size() == 2; }));
    // In the peer's squad this device is a plain Member, and the creator shows as the peer's id
    // where the own squad said "Myself". The limit of 4 is the squadSize asked for above.
    EXPECT_EQ(rowTexts()[1], peerId + "_squad " + other + " State: Member Open: True Creator Id: " +
                                 peerId + " Max Members: 4");

    groups->Rows()[1]->LeaveGroup();
    ASSERT_TRUE(PumpBoth(peer, [&] { return groups->Rows().size() == 1; }));
    // The count alone would not tell which row went; the id shows that the own squad stayed.
    EXPECT_EQ(groups->Rows()[0]->UserGroup().group.id, squad);
    groups->Rows()[0]->RemoveGroup();
    ASSERT_TRUE(PumpBoth(peer, [&] { return groups->Rows().empty(); }));
    // The session's own list is checked too, as empty rows could also come from the panel alone.
    EXPECT_TRUE(m_session->Groups().empty());
}

TEST_F(OnlinePanelsOnServerTest, TheAccountLineTagsWhatTheSessionKnows) {
    auto* details = GameObject::Create("Details")->AddComponent<NakamaDetailsTest>();
    auto* text = PanelPart<Text>(details->gameObject(), "Text");
    details->SetDetailsText(text);
    // One frame lets the panel start; as the data is ready by then, the first text is written
    // without waiting for an event.
    platform::Engine::RunFrame(0.02f);
    EXPECT_TRUE(details->IsServerReady()) << "the session was ready when the panel started";
    // With no display name and no tags the line is the id and its trailing space.
    EXPECT_EQ(text->text(), m_me + " ");

    struct Case {
        std::function<void()> set;
        std::string expected;
    };
    // The steps add up: the admin session set by the first is still on in the second, so its tag
    // stands behind the new name as well.
    const Case cases[] = {
        {[&] { m_session->SetAdminSession(true); },
         m_me + " <color=yellow>[Admin Session]</color>"},
        {[&] { m_session->SetUniqueDisplayName("Rook", nullptr); },
         "Rook: " + m_me + " <color=yellow>[Admin Session]</color>"},
    };
    for (const Case& c : cases) {
        c.set();
        // Neither setter writes the line; the panel's next timed refresh does, so the test waits
        // for the text and does not read it at once.
        ASSERT_TRUE(PumpTimed([&] { return text->text() == c.expected; }, 5.0)) << text->text();
    }
}

// One process plays both devices in turn: the first session makes a code, is destroyed, and a
// session under another device id enters that code. The panels live through the change, so they
// must look the session up again and hold no pointer to the old one.
TEST_F(OnlinePanelsOnServerTest, ACodeFromOneDeviceLinksTheOtherAndEnablesItsUnlinkButton) {
    auto* details = GameObject::Create("Details")->AddComponent<NakamaDetailsTest>();
    auto* detailsText = PanelPart<Text>(details->gameObject(), "Text");
    details->SetDetailsText(detailsText);
    auto* links = GameObject::Create("Links")->AddComponent<TestAccountLinkCodes>();
    auto* codeText = PanelPart<Text>(links->gameObject(), "Code");
    auto* input = PanelPart<InputField>(links->gameObject(), "Input");
    auto* unlink = PanelPart<CanvasGroup>(links->gameObject(), "Unlink");
    links->SetParts(codeText, input, unlink);
    platform::Engine::RunFrame(0.02f);
    EXPECT_FALSE(CanAct(unlink)) << "not linked";

    // The first device's panel shows its code as a number.
    links->OnGenerateLinkButton();
    ASSERT_TRUE(PumpTimed([&] { return !codeText->text().empty(); }));
    const std::optional<int> code = TestAccountLinkCodes::ParseLinkCode(codeText->text());
    ASSERT_TRUE(code.has_value()) << codeText->text();
    ASSERT_NE(*code, 0);
    // The first account's id is kept because it must come back after the link, once m_session has
    // become another session.
    const std::string keeperId = m_me;

    // The second device enters it and continues on the first one's account.
    platform::Object::Destroy(m_session->gameObject());
    platform::Engine::RunFrame(0.02f);
    // The new id has to be set after the old session is gone and before the next one signs in. The
    // assertion below makes sure that the second device really began on another account.
    NakamaSessionManager::SetUniqueId("panel-joiner-device");
    m_session = ReadySession();
    ASSERT_NE(m_session->CurrentSession()->UserId(), keeperId);
    platform::Engine::RunFrame(0.02f);
    EXPECT_FALSE(CanAct(unlink));
    // A text that is not a code is tried first; it must not stop the proper code after it from
    // linking.
    input->SetText("not a code");
    links->OnValidateLinkButton();
    input->SetText(codeText->text());
    links->OnValidateLinkButton();
    // Both conditions are needed, since being linked does not by itself mean that the session is
    // ready again.
    ASSERT_TRUE(PumpTimed(
        [&] { return m_session->IsLinked() && m_session->State() == SessionState::Ready; }));
    EXPECT_EQ(m_session->CurrentSession()->UserId(), keeperId);
    m_tokens.push_back(m_session->CurrentSession()->AuthToken());
    platform::Engine::RunFrame(0.02f);
    EXPECT_TRUE(CanAct(unlink));
    // The account line of a session that has come back ready says so too.
    ASSERT_TRUE(PumpTimed([&] {
        // The details panel has been marked ready since the first session, so its timed refresh
        // goes on and reads whichever session is current. The line shows the first account's id,
        // now with the tag.
        return detailsText->text() == keeperId + " <color=grey>[Linked]</color>";
    })) << detailsText->text();
}

// Plays two matches in a row with one entity. It has to register once in each, take its id from
// the match and follow the match's record for health and position.
TEST_F(OnlinePanelsOnServerTest, TheEntityExampleRegistersOncePerMatchAndSendsItsChanges) {
    std::vector<std::pair<int64_t, std::string>> sent;
    // Stands in the sending path: each payload is noted and then passed on to the real socket, so
    // the match goes on as usual while the test counts.
    m_session->SetMatchSender([&](int64_t op, std::span<const uint8_t> payload) {
        sent.emplace_back(op, std::string(payload.begin(), payload.end()));
        return m_session->ActiveSocket()->SendMatchData(m_session->ActiveMatch()->matchId, op,
                                                        payload);
    });
    // Adds one for each noted message with op code -3 whose payload holds the example's local id,
    // over the whole test so far.
    auto registrations = [&] {
        int count = 0;
        for (const auto& [op, payload] : sent)
            count += op == -3 && payload.find(MatchEntityExample::LOCAL_ID) != std::string::npos;
        return count;
    };
    GameObject* go = GameObject::Create("Example");
    // Placed before the component is added, so that the example starts from this position; its z
    // of 2 is checked in the match's data below.
    go->transform()->SetPosition({1.0f, 0.0f, 2.0f});
    auto* example = go->AddComponent<MatchEntityExample>();
    // Frames outside a match. Had the example registered during them, the count in the first match
    // would come out too high.
    for (int i = 0; i < 20; ++i)
        platform::Engine::RunFrame(0.02f);

    for (int match = 1; match <= 2; ++match) {
        SCOPED_TRACE(match);
        m_session->CreatePrivateMatch("", "", nullptr, nullptr);
        ASSERT_TRUE(PumpTimed([&] { return m_session->IsHost() && example->Id() >= 0; }))
            << "the match gives the example its id";
        // The predicate turns true at its 21st call, which leaves the example time to register
        // twice by mistake before the count is read.
        int frames = 0;
        PumpTimed([&] { return ++frames > 20; });
        // The notes are not cleared between matches, so the total is 1 in the first and 2 in the
        // second.
        EXPECT_EQ(registrations(), match);
        EXPECT_EQ(example->MatchId(), m_session->ActiveMatch()->matchId);
        EXPECT_EQ(example->Data().localId, MatchEntityExample::LOCAL_ID);
        EXPECT_FLOAT_EQ(example->Data().z, 2.0f);

        // The host's damage comes back as the match's record.
        const float health = example->Data().health;
        // Setting 50 first gives both matches the same start, whatever health the entity came
        // with; 20 damage then leaves 30. These values are exact as floats, so plain equality
        // works.
        example->SetHealth(50.0f, 3);
        ASSERT_TRUE(PumpTimed([&] { return example->Data().health == 50.0f; })) << health;
        example->Damage(20.0f, 3);
        ASSERT_TRUE(PumpTimed([&] { return example->Data().health == 30.0f; }))
            << example->Data().health;
        if (match == 1) {
            // The host's moves reach the match's record too.
            go->transform()->SetPosition({5.0f, 0.0f, 2.0f});
            // Only x moves, from 1 to 5; z stays 2, as the second match checks it again.
            ASSERT_TRUE(PumpTimed([&] { return example->Data().x == 5.0f; })) << example->Data().x;
            bool left = false;
            m_session->LeaveMatch([&](bool) { left = true; });
            // The leave must be answered before the loop creates the next match, and the callback
            // writes to a local that has to live until then.
            ASSERT_TRUE(PumpTimed([&] { return left; }));
        }
    }
}

}  // namespace
}  // namespace game::session_test
