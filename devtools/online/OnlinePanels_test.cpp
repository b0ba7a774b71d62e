// The online developer panels without a game server: what they show and do
// while no session manager exists, the group rows' text, the link-code
// parse, and the chat box's lines and fade.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "devtools/DeveloperButton.h"
#include "devtools/online/GroupsTest.h"
#include "devtools/online/MatchEntityExample.h"
#include "devtools/online/MatchPanelTestSupport.h"
#include "devtools/online/MultiplayerTest.h"
#include "devtools/online/NakamaDetailsTest.h"
#include "devtools/online/PrivateMatchTest.h"
#include "devtools/online/TestAccountLinkCodes.h"
#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "realtime/MultiplayerGameController.h"

namespace game {
namespace {

using panel_testing::PanelPart;
using panel_testing::WiredMatchPanel;
using platform::CanvasGroup;
using platform::GameObject;
using platform::InputField;
using platform::Text;

class OnlinePanelsTest : public platform::testkit::EngineTest {
protected:
    // Steps the engine by a fixed dt, so time-driven results can be worked out exactly. At the
    // default 0.1 s, the chat box's half-second fade takes five frames.
    static void Frames(int count, float dt = 0.1f) {
        for (int i = 0; i < count; ++i)
            platform::Engine::RunFrame(dt);
    }
};

TEST_F(OnlinePanelsTest, WithoutASessionManagerThePanelsStayEmptyAndTheirButtonsDoNothing) {
    // The capture starts before any panel exists, so a line logged while one is created, wired or
    // started also counts against the empty-log check at the end.
    platform::LogCapture log;
    auto* privateMatch = GameObject::Create("Private")->AddComponent<PrivateMatchTest>();
    WiredMatchPanel privateParts;
    privateParts.Wire(privateMatch);
    auto* inviteField = PanelPart<InputField>(privateMatch->gameObject(), "InviteField");
    auto* inviteRoot = GameObject::Create("InviteRoot");
    auto* inviteText = PanelPart<Text>(inviteRoot, "InviteText");
    // The match id field is deliberately left null, while the other invite parts are real objects
    // whose state is checked below.
    privateMatch->SetInviteParts(PanelPart<CanvasGroup>(privateMatch->gameObject(), "Invite"),
                                 inviteField, inviteRoot, inviteText, nullptr);
    auto* multiplayer = GameObject::Create("Multiplayer")->AddComponent<MultiplayerTest>();
    WiredMatchPanel multiParts;
    multiParts.Wire(multiplayer);
    auto* groups = GameObject::Create("Groups")->AddComponent<GroupsTest>();
    auto* details = GameObject::Create("Details")->AddComponent<NakamaDetailsTest>();
    auto* detailsText = PanelPart<Text>(details->gameObject(), "Text");
    details->SetDetailsText(detailsText);
    // Lets the panels start and update without a session before a button is pressed; the frames
    // after the presses would bring out any delayed effect.
    Frames(3);

    // Both fields get text so that a button that ran on without a session would leave a trace:
    // OnInviteButton would store "someone" under LAST_INVITE_ID, and sending would not leave
    // "hello" in the input.
    inviteField->SetText("someone");
    privateParts.input->SetText("hello");
    privateMatch->OnJoinMatchButton();
    privateMatch->OnInviteButton();
    privateMatch->OnSendButton();
    privateMatch->OnAcceptInviteButton();
    privateMatch->OnRejectInviteButton();
    privateMatch->OnTestButton();
    multiplayer->OnJoinMatchButton();
    multiplayer->OnCancelButton();
    multiplayer->OnLeaveMatchButton();
    groups->CreateSquad();
    groups->JoinGroup();
    Frames(3);

    EXPECT_FALSE(privateMatch->IsSetup());
    // OnInviteButton returns on the missing session before it reaches the preference write, so the
    // key must not exist even though the field was filled.
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(PrivateMatchTest::LAST_INVITE_ID));
    EXPECT_EQ(privateParts.input->text(), "hello") << "nothing was sent";
    for (const WiredMatchPanel* parts : {&privateParts, &multiParts}) {
        for (const Text* text : {parts->state, parts->players, parts->tick, parts->ping})
            EXPECT_EQ(text->text(), "");
        EXPECT_FALSE(parts->root->gameObject()->activeSelf());
    }
    // The invite root was created active. PrivateMatchTest::Start hides it without asking for a
    // session, so it must be hidden here too.
    EXPECT_FALSE(inviteRoot->activeSelf());
    EXPECT_TRUE(groups->Rows().empty());
    EXPECT_EQ(detailsText->text(), "");
    EXPECT_FALSE(details->IsServerReady());
    // The streamed message is evaluated only when the check fails. There is then at least one
    // entry, so front() is valid.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().message;
}

TEST_F(OnlinePanelsTest, AGroupRowNamesItsGroupTheUsersStateAndTheCreator) {
    struct Case {
        int state;
        bool open;
        const char* creator;
        const char* expected;
    };
    // States 0 to 3 have names and -1 reads as None. A number without a name, such as 7, is
    // printed as it is. Only the first case has a creator equal to the user id "me", so only that
    // row says Myself.
    const Case cases[] = {
        {0, true, "me", "Squad g1 State: SuperAdmin Open: True Creator Id: Myself Max Members: 4"},
        {1, false, "other", "Squad g1 State: Admin Open: False Creator Id: other Max Members: 4"},
        {2, true, "other", "Squad g1 State: Member Open: True Creator Id: other Max Members: 4"},
        {3, true, "other",
         "Squad g1 State: JoinRequest Open: True Creator Id: other Max Members: 4"},
        {-1, true, "other", "Squad g1 State: None Open: True Creator Id: other Max Members: 4"},
        {7, true, "other", "Squad g1 State: 7 Open: True Creator Id: other Max Members: 4"},
    };
    for (const Case& c : cases) {
        platform::UserGroup group;
        group.group.name = "Squad";
        group.group.id = "g1";
        group.group.open = c.open;
        group.group.creatorId = c.creator;
        group.group.maxCount = 4;
        group.state = c.state;
        EXPECT_EQ(GroupInfoRowTest::RowText(group, "me"), c.expected);
    }
    // Only the creator id is set; the rest keeps its defaults, which read as None, False and 0.
    // The expected text starts with two spaces because the name and id are empty but their
    // separators stay. Creator and user id are both empty and so equal, yet the row must not say
    // Myself.
    platform::UserGroup unnamed;
    unnamed.group.creatorId = "";
    EXPECT_EQ(GroupInfoRowTest::RowText(unnamed, ""),
              "  State: None Open: False Creator Id:  Max Members: 0")
        << "without a session no creator is taken for this user";
}

TEST_F(OnlinePanelsTest, ALinkCodeIsTakenOnlyWhenItParsesAsA32BitInteger) {
    // Spaces around the number and a leading sign are accepted; a space inside, trailing letters
    // and a hex prefix are not. 2147483647 is the largest 32-bit value, so one more must give no
    // code rather than a wrapped number.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"123456", 123456},
        {" 42 ", 42},
        {"-7", -7},
        {"+9", 9},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
    };
    // An empty optional equals only another empty one, so a parser that answered 0 for bad text
    // would fail here.
    for (const auto& [text, code] : cases)
        EXPECT_EQ(TestAccountLinkCodes::ParseLinkCode(text), code) << "'" << text << "'";
}

TEST_F(OnlinePanelsTest, TheInvitationBoxNamesItsSenderOrAsksWho) {
    EXPECT_EQ(PrivateMatchTest::InviteText("Bea"), "Match Invite From:\n<b>Bea</b>");
    EXPECT_EQ(PrivateMatchTest::InviteText(""), "Match Invite From:\n<b>\?\?\?</b>");
}

// A session manager that never signs in: enough for the panels to work.
class OfflineSessionPanelsTest : public OnlinePanelsTest {
protected:
    void SetUp() override {
        OnlinePanelsTest::SetUp();
        GameObject* go = GameObject::Create("Session");
        // The manager is added while its object is inactive, so auto connect is already off when
        // the object is switched on. In the other order it could begin to connect first.
        go->SetActive(false);
        m_session = go->AddComponent<NakamaSessionManager>();
        m_session->SetAutoConnect(false);
        go->SetActive(true);
        m_panel = GameObject::Create("Panel")->AddComponent<MultiplayerTest>();
        // The parts have to be in place before the frame below, in which the panel starts and
        // hides its message root.
        m_parts.Wire(m_panel);
        Frames(1);
    }

    NakamaSessionManager* m_session = nullptr;
    MultiplayerTest* m_panel = nullptr;
    WiredMatchPanel m_parts;
};

TEST_F(OfflineSessionPanelsTest, TheChatKeepsNineteenLinesAndFadesInOverHalfASecond) {
    EXPECT_TRUE(m_panel->IsSetup());
    EXPECT_FALSE(m_parts.root->gameObject()->activeSelf()) << "hidden when it starts";

    m_panel->OnRTMessage("hello", -2, "user-b");
    // The frame after a message writes the text and activates the box, but alpha is still 0. The
    // fade itself starts one frame later.
    Frames(1);
    EXPECT_EQ(m_parts.messages->text(), "user-b: hello\n") << "a sender without a name";
    EXPECT_TRUE(m_parts.root->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(m_parts.root->alpha(), 0.0f);
    // A frame of 0.1 s in a fade of 0.5 s adds 0.2, so the fifth frame reaches 1. The sixth value
    // shows that alpha stops there.
    const float expected[] = {0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.0f};
    for (float alpha : expected) {
        Frames(1);
        EXPECT_NEAR(m_parts.root->alpha(), alpha, 1e-4f);
    }

    for (int i = 2; i <= 20; ++i)
        m_panel->OnRTMessage("line " + std::to_string(i), -2, "user-b");
    Frames(1);
    // An assertion that stops the test, because front() and back() below need a list that is not
    // empty.
    ASSERT_EQ(m_panel->Messages().size(), 19u);
    EXPECT_EQ(m_panel->Messages().front(), "user-b: line 2") << "the oldest line went";
    EXPECT_EQ(m_panel->Messages().back(), "user-b: line 20");
    // The shown text is the kept lines in order, each closed by a newline, the last one included.
    std::string all;
    for (const std::string& line : m_panel->Messages())
        all += line + "\n";
    EXPECT_EQ(m_parts.messages->text(), all);
    EXPECT_FLOAT_EQ(m_parts.root->alpha(), 1.0f) << "a shown box does not fade again";

    // Clearing empties the text, hides the box and puts alpha back to 0, the value the fade
    // started from above.
    m_panel->OnClearButton();
    Frames(1);
    EXPECT_EQ(m_parts.messages->text(), "");
    EXPECT_FALSE(m_parts.root->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(m_parts.root->alpha(), 0.0f);
}

TEST_F(OfflineSessionPanelsTest, WithoutASocketOnlyTheStatusLinesOfNoStateShow) {
    EXPECT_EQ(m_parts.state->text(), "") << "None has no name on the panel";
    EXPECT_EQ(m_parts.players->text(), "");
    EXPECT_EQ(m_parts.tick->text(), "");
    EXPECT_EQ(m_parts.ping->text(), "") << "no ping line before the session connects";
    // A disabled button is marked twice, by the interactable flag and by its alpha, so both are
    // checked.
    for (const CanvasGroup* button : {m_parts.join, m_parts.leave, m_parts.send}) {
        EXPECT_FALSE(button->interactable());
        EXPECT_FLOAT_EQ(button->alpha(), DeveloperButton::DISABLED_ALPHA);
    }
}

TEST_F(OfflineSessionPanelsTest, AScenesPrivateMatchPanelFindsItsPartsByPath) {
    // Part paths are relative to the panel's own object: "Chat/Lines" is the child Lines of the
    // child Chat. The file's name is what Instantiate takes below. Parts the template doesn't
    // mention, such as the match id field, stay unset, and the panel must work without them.
    WriteFile("templates/PrivatePanel.json", R"({"name": "PrivatePanel", "components": [
        {"type": "PrivateMatchTest", "m_elo": 7, "m_configBase64": "QUJD", "m_tryRejoinMatch": false,
         "m_joinButton": "Join", "m_stateText": "State", "m_messageRoot": "Chat",
         "m_messageText": "Chat/Lines", "m_inviteRoot": "Invite", "m_inviteText": "Invite/Text",
         "m_inviteField": "InviteField"}],
        "children": [
          {"name": "Join", "components": [{"type": "CanvasGroup"}]},
          {"name": "State", "components": [{"type": "Text"}]},
          {"name": "Chat", "components": [{"type": "CanvasGroup"}],
           "children": [{"name": "Lines", "components": [{"type": "Text"}]}]},
          {"name": "Invite", "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
          {"name": "InviteField", "components": [{"type": "InputField"}]}]})");
    // This has to be stored before the panel starts, because Start copies it into the invite field
    // once.
    platform::PlayerPrefs::SetString(PrivateMatchTest::LAST_INVITE_ID, "user-7");
    // Capturing from before Instantiate means that an error logged while the paths are read and
    // resolved is caught by the last check.
    platform::LogCapture log;
    GameObject* go = platform::Instantiate("PrivatePanel");
    ASSERT_NE(go, nullptr);
    auto* panel = go->GetComponent<PrivateMatchTest>();
    // These values are checked before a frame runs, so they come from reading the template and not
    // from Start.
    EXPECT_EQ(panel->m_elo, 7);
    EXPECT_EQ(panel->m_configBase64, "QUJD");
    EXPECT_FALSE(panel->m_tryRejoinMatch);
    Frames(1);
    // The result of Find is used at once, so a path passed here must exist in the template.
    // Inactive children are found as well, as the hidden Chat and Invite show.
    auto find = [](GameObject* root, const char* path) {
        return root->transform()->Find(path)->gameObject();
    };
    EXPECT_FALSE(find(go, "Chat")->activeSelf());
    EXPECT_FALSE(find(go, "Invite")->activeSelf());
    EXPECT_EQ(find(go, "InviteField")->GetComponent<InputField>()->text(), "user-7");
    EXPECT_FLOAT_EQ(find(go, "Join")->GetComponent<CanvasGroup>()->alpha(),
                    DeveloperButton::DISABLED_ALPHA);
    panel->OnRTMessage("hi", -2, "user-b");
    Frames(1);
    EXPECT_EQ(find(go, "Chat/Lines")->GetComponent<Text>()->text(), "user-b: hi\n");
    EXPECT_TRUE(find(go, "Chat")->activeSelf());
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "PrivateMatchTest"));
}

TEST_F(OfflineSessionPanelsTest, WithAGameOnTheDeviceThePrivateMatchButtonsGoThroughItsBootstraps) {
    // The controller's mere presence makes OnJoinMatchButton choose the bootstrap instead of the
    // session.
    GameObject::Create("Multiplayer")->AddComponent<MultiplayerGameController>();
    auto* panel = GameObject::Create("Private")->AddComponent<PrivateMatchTest>();
    Frames(1);
    platform::LogCapture log;
    panel->OnJoinMatchButton();
    // No bootstrap object exists in this scene, so its error line is the proof that the button
    // reached it.
    EXPECT_TRUE(log.Contains("[ERROR] There is no CreateMatchInitBootstrap to create a match."));
    panel->OnTestButton();
    EXPECT_TRUE(log.Contains("[ERROR] There is no JoinMatchInitBootstrap to join a match."))
        << "the local invitation has not expired";
    EXPECT_EQ(m_session->GetRTState(), RTState::None) << "the session was not asked directly";
}

TEST_F(OfflineSessionPanelsTest, OffTheHostTheEntityExampleFollowsItsRecord) {
    GameObject* go = GameObject::Create("Example");
    // The object is destroyed later in the test, when the raw pointer would dangle. The Ref turns
    // false instead.
    const platform::Ref<GameObject> alive = go;
    auto* example = go->AddComponent<MatchEntityExample>();
    Frames(1);
    // The records below reach the example through this local id, so the test stops if it is not
    // set.
    ASSERT_EQ(example->Data().localId, MatchEntityExample::LOCAL_ID);
    MatchEntityData record;
    record.id = 4;
    record.localId = MatchEntityExample::LOCAL_ID;
    record.x = 10.0f;
    record.th = 300.0f;
    m_session->OnEntityData.Invoke(record);
    EXPECT_EQ(example->Id(), 4) << "the record named by the local id gives the server id";

    struct Step {
        float x, yaw;
    };
    // 0.05 s a frame: half of the way, and 25 degrees the shorter way round.
    const Step steps[] = {{5.0f, 335.0f}, {7.5f, 310.0f}, {8.75f, 300.0f}};
    for (const Step& step : steps) {
        Frames(1, 0.05f);
        EXPECT_NEAR(go->transform()->position().x, step.x, 1e-3f);
        EXPECT_NEAR(go->transform()->eulerAngles().y, step.yaw, 1e-2f);
    }

    // With no local id and with id 5, the record matches neither of the example's names. Its data
    // must keep x at 10, the last accepted target, which is not the object's position of 8.75.
    record.localId.clear();
    record.x = 20.0f;
    record.id = 5;
    m_session->OnEntityData.Invoke(record);
    EXPECT_EQ(example->Data().x, 10.0f) << "another entity's record";
    // Removal goes by the server id taken from the first record. The Ref is checked after one more
    // frame, so the destruction may be completed within it.
    m_session->OnEntityRemoved.Invoke(4);
    Frames(1);
    EXPECT_FALSE(alive) << "the match removed it";
}

}  // namespace
}  // namespace game
