// The admin scene's panels against a session whose server calls the test
// answers: what each button asks of the server, and what the panel lets the
// support person do next.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "devtools/admin/AdminLogin.h"
#include "devtools/admin/AdminTools.h"
#include "devtools/admin/SaveGameSummary.h"
#include "devtools/admin/SaveGameSummaryTestSupport.h"
#include "online/NakamaSessionManager.h"
#include "online/NakamaSessionNamesTestSupport.h"
#include "online/RemoteProcedureTestSupport.h"
#include "platform/codec/Base64.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "save/SerializableGameData.h"

using namespace game;
using platform::CanvasGroup;
using platform::GameObject;
using platform::LogCapture;

namespace {

using rpc_testing::RpcCall;
using rpc_testing::ServerDouble;

// A whole record in the form a load_game reply carries it: serialized, then base64. The level lets
// a test tell the edited save from the downloaded one.
std::string SaveWithLevel(int level) {
    SerializableGameData record;
    record.SerializablePlayer().SetLevel(level);
    return platform::Base64::Encode(record.Serialize(true));
}

// A save that reads up to a section whose checkpoint byte is damaged.
std::string SaveWithFailedCheckpoint() {
    SerializableGameData record;
    if (const auto damaged = summary_testing::WithFailedCheckpoint(record.Serialize(false)))
        return platform::Base64::Encode(*damaged);
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // and an empty text returned.
    ADD_FAILURE() << "no checkpoint to damage";
    return {};
}

// Builds a session and a panel around it with no real server. AddSession puts in a ServerDouble
// that records calls in m_calls, MakePanel lays out the objects, and a call stays open until the
// test answers it by name. A session added before the panel is found in the panel's first frame;
// one added later is picked up by Update.
class AdminSceneTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test programs running side by side out of each other's folder.
        m_scenes = std::filesystem::temp_directory_path() /
                   ("admin_scene_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_scenes);
        // City is the panel's default play scene, so Play finds it without the test naming one.
        ASSERT_TRUE(platform::File::WriteAtomic(m_scenes / "City.json", R"({"objects": []})"));
        platform::SceneManager::SetScenesFolder(m_scenes);
    }
    void TearDown() override {
        // The editor switch belongs to the whole application, and a test that turns it on must not
        // change the next one.
        platform::Application::SetEditor(false);
        EngineTest::TearDown();
        std::filesystem::remove_all(m_scenes);
    }

    // Ready lies above Connected, so a panel set up afterwards calls OnServerReady itself and asks
    // for the save at once. Pass Disconnected to get a panel that waits.
    NakamaSessionManager* AddSession(SessionState state = SessionState::Ready) {
        auto* session = GameObject::Create("Session")->AddComponent<NakamaSessionManager>();
        // Leaves the state under the test's control.
        session->SetAutoConnect(false);
        // No socket: one opened to the default host would be refused on the
        // network thread, and the refusal, dispatched in whichever frame it
        // lands, would end the sign-in part-way through a test.
        session->Settings().m_openSocket = false;
        session->SetState(state);
        platform::GameSession signedIn;
        // "desk" becomes the signed-in user id, which the play test expects to find as the last
        // id.
        EXPECT_TRUE(game::testing::SignedInTestSession("desk", 3600, signedIn));
        session->SetSession(signedIn);
        // Sessions made one after another write to the same list, so tests that loop over sessions
        // clear it between rounds.
        session->SetRemoteProcedureClient(std::make_unique<ServerDouble>(m_calls));
        return session;
    }

    static GameObject* Child(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Both components sit on one object because ConnectButton looks for the Button next to the
    // CanvasGroup.
    static GameObject* ButtonUnder(GameObject* parent, const std::string& name) {
        GameObject* go = Child(parent, name);
        go->AddComponent<CanvasGroup>();
        go->AddComponent<platform::Button>();
        return go;
    }

    // The panel as the scene lays it out: the input, five buttons, three
    // host toggles, two quarantine marks, the loading message and the
    // editor under "Editor".
    UIAdminLogin* MakePanel() {
        m_panel = GameObject::Create("Admin");
        // Kept inactive until the paths are read, since Awake resolves them and would find none if
        // it ran as soon as the component was added.
        m_panel->SetActive(false);
        m_panel->AddComponent<CanvasGroup>();
        GameObject* input = Child(m_panel, "Id");
        input->AddComponent<CanvasGroup>();
        m_input = input->AddComponent<platform::InputField>();
        for (const char* name : {"Login", "Logout", "Play", "Save", "Clean"})
            ButtonUnder(m_panel, name);
        // The order matters: the panel casts a toggle's position to HostType, so these follow
        // LocalHost, Development, Live.
        GameObject* hosts = Child(m_panel, "Hosts");
        for (const char* name : {"LocalHost", "Development", "Live"})
            Child(hosts, name)->AddComponent<platform::Toggle>();
        // The marks and the loading message start switched on, so that a test can see set-up hide
        // them.
        Child(m_panel, "Quarantined")->SetActive(true);
        Child(m_panel, "QuarantinedToo")->SetActive(true);
        Child(m_panel, "Loading")->SetActive(true);
        m_editor = Child(m_panel, "Editor")->AddComponent<SaveGameSummary>();
        auto* panel = m_panel->AddComponent<UIAdminLogin>();
        // m_playScene is left out on purpose, which keeps the default scene.
        const nlohmann::json fields = {{"m_inputField", "Id"},
                                       {"m_loginButton", "Login"},
                                       {"m_logoutButton", "Logout"},
                                       {"m_playButton", "Play"},
                                       {"m_saveButton", "Save"},
                                       {"m_quarantineButton", "Clean"},
                                       {"m_hostToggles", "Hosts"},
                                       {"m_rootCanvas", ""},
                                       {"m_loadingMessage", "Loading"},
                                       {"m_parserRoot", "Editor"},
                                       {"m_quarantine", {"Quarantined", "QuarantinedToo"}}};
        Read(*panel, fields);
        m_panel->SetActive(true);
        // One frame is enough for Start to run Setup. With a ready session the first load_game
        // call is already open when this returns.
        Frames(1);
        return panel;
    }

    // A layout that does not read without errors fails here, not later as a puzzling missing part.
    static void Read(platform::Component& component, const nlohmann::json& fields) {
        platform::ContentErrors errors;
        platform::JsonReader reader(fields, "test", "", errors);
        component.Deserialize(reader);
        EXPECT_TRUE(reader.Finish());
        EXPECT_TRUE(errors.Empty());
    }

    // The path must exist, as the result of Find is used unchecked. It may be nested, as in
    // "Hosts/Live".
    GameObject* Part(const std::string& path) const {
        return m_panel->transform()->Find(path)->gameObject();
    }
    // Tells whether a button is lit and also checks that its look agrees: alpha 1.0 when it can be
    // used, 0.65 when not. A button whose two properties drift apart fails wherever it is asked
    // about.
    bool On(const std::string& button) const {
        const auto* group = Part(button)->GetComponent<CanvasGroup>();
        EXPECT_FLOAT_EQ(group->alpha(), group->interactable() ? 1.0f : 0.65f) << button;
        return group->interactable();
    }
    // Presses through the event system, so the wiring made in Awake is tested along with the
    // handler.
    bool Click(const std::string& button) const {
        return platform::EventSystem::Click(Part(button));
    }
    // The calls of that procedure, in order.
    std::vector<RpcCall*> Calls(const std::string& id) {
        // These point into m_calls, and a new call may move its elements. Ask again after a step
        // that can reach the server instead of keeping the result.
        std::vector<RpcCall*> out;
        for (RpcCall& call : m_calls) {
            if (call.id == id)
                out.push_back(&call);
        }
        return out;
    }
    // Answers the oldest open call of that procedure. With two load_game calls open, the first
    // Answer goes to the first and the next Answer to the second.
    void Answer(const std::string& id, bool success, const nlohmann::json& reply) {
        for (RpcCall& call : m_calls) {
            if (call.id == id && call.reply) {
                // The reply is taken out and marked as used before it runs, because running it can
                // add calls and move the element that `call` refers to. Answering
                // reset_to_clean_save, for one, asks for load_game. For the same reason the loop
                // ends right after it.
                auto answer = std::move(call.reply);
                call.reply = nullptr;
                answer(success, reply.dump());
                return;
            }
        }
        ADD_FAILURE() << "no open call of " << id;
    }

    std::filesystem::path m_scenes;
    std::vector<RpcCall> m_calls;
    GameObject* m_panel = nullptr;
    platform::InputField* m_input = nullptr;
    SaveGameSummary* m_editor = nullptr;
    LogCapture m_log;
};

TEST_F(AdminSceneTest, SetUpShowsTheLastIdAndDownloadsTheSignedInSave) {
    // Set before the panel exists, because Setup writes the last id into the input once.
    UIAdminLogin::SetLastId("player-42");
    AddSession();
    UIAdminLogin* panel = MakePanel();

    ASSERT_TRUE(panel->IsSetup());
    EXPECT_EQ(panel->Parser(), static_cast<ISaveGameParser*>(m_editor));
    EXPECT_EQ(m_input->text(), "player-42");
    // Shows that writing the input went through OnIdChanged and did not just change the text.
    EXPECT_EQ(panel->TargetPlayerId(), "player-42");
    EXPECT_FALSE(Part("Loading")->activeSelf());
    EXPECT_FALSE(Part("Quarantined")->activeSelf());
    // Signed in as the device's own account: no support session yet.
    EXPECT_TRUE(On("Login"));
    EXPECT_FALSE(On("Logout"));
    // The download is still unanswered, and Play waits for it.
    EXPECT_FALSE(On("Play"));
    // The session was ready before the panel subscribed, so this one call comes from Setup and not
    // from an event.
    ASSERT_EQ(Calls("load_game").size(), 1u);
    EXPECT_EQ(Calls("load_game")[0]->payload["force_count"], 0) << "a forced download";
}

TEST_F(AdminSceneTest, TheHostTogglesShowTheHostAndPickAnother) {
    NakamaSessionManager* session = AddSession(SessionState::Disconnected);
    session->SetHostType(HostType::Live);
    MakePanel();
    const char* hosts[] = {"Hosts/LocalHost", "Hosts/Development", "Hosts/Live"};
    // Live is host type 2, so set-up must leave the third toggle on and the other two off.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Part(hosts[i])->GetComponent<platform::Toggle>()->isOn(), i == 2) << hosts[i];
    EXPECT_EQ(session->GetHostType(), HostType::Live) << "set-up's switches are no choice";
    // Raises the same event as a user's switch. Position 0 gives LocalHost.
    Part(hosts[0])->GetComponent<platform::Toggle>()->SetIsOn(true);
    EXPECT_EQ(session->GetHostType(), HostType::LocalHost);
    // Going off raises the event as well, but OnHostToggle sees the toggle off and leaves the host
    // alone.
    Part(hosts[0])->GetComponent<platform::Toggle>()->SetIsOn(false);
    EXPECT_EQ(session->GetHostType(), HostType::LocalHost) << "only a toggle switched on picks";
}

TEST_F(AdminSceneTest, SetUpWaitsForASessionManagerAndTheLoginFollowsTheTypedId) {
    UIAdminLogin* panel = MakePanel();
    // Without a manager the panel keeps trying frame after frame and must not count itself as set
    // up.
    Frames(3);
    EXPECT_FALSE(panel->IsSetup());
    AddSession(SessionState::Disconnected);
    Frames(1);
    ASSERT_TRUE(panel->IsSetup());
    // Disconnected is not above Connected, so Setup finishes without calling OnServerReady.
    EXPECT_TRUE(Calls("load_game").empty()) << "not signed in";

    const struct {
        const char* typed;
        bool login;
    } cases[] = {{"a", true}, {"abc-123", true}, {"", false}};
    // The empty text comes last so that the button has to go off again after being lit.
    for (const auto& c : cases) {
        m_input->SetText(c.typed);
        EXPECT_EQ(On("Login"), c.login) << '"' << c.typed << '"';
    }
    m_input->SetText("target-7");
    ASSERT_TRUE(Click("Login"));
    EXPECT_EQ(NakamaSessionManager::Instance()->PlayerIdForAdminSession(), "target-7");
}

TEST_F(AdminSceneTest, ASupportSessionPlaysOnlyASaveThatReadWhole) {
    // The failing rows stop at different places. A failed reply and an empty save end before the
    // parser is called; the damaged checkpoint and the text that is not base64 reach it, and it
    // answers false.
    const struct {
        const char* name;
        bool success;
        std::string base64;
        bool play;
    } cases[] = {
        {"a save", true, SaveWithLevel(7), true},
        {"a failed download", false, SaveWithLevel(7), false},
        {"no save", true, "", false},
        {"a failed checkpoint", true, SaveWithFailedCheckpoint(), false},
        {"not base64", true, "%%%", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the round before recorded, such as the upload of the first round, which is
        // never answered and would be counted below.
        m_calls.clear();
        NakamaSessionManager* session = AddSession();
        // Must come before MakePanel: Setup runs OnServerReady, which reads this flag to choose
        // between the two looks of the panel.
        session->SetAdminSession(true);
        UIAdminLogin* panel = MakePanel();
        EXPECT_FALSE(On("Login"));
        EXPECT_FALSE(m_input->interactable());
        EXPECT_FLOAT_EQ(m_input->GetComponent<CanvasGroup>()->alpha(), 0.35f);
        EXPECT_TRUE(On("Logout"));
        Answer("load_game", c.success, {{"base64", c.base64}});
        EXPECT_EQ(On("Play"), c.play);
        EXPECT_EQ(panel->SaveIsReadable(), c.play);

        // An edit lights the save button only for a save that read whole.
        m_editor->OnSetLevel(12.0f);
        // The save button is refreshed in Update, so an edit shows after a frame.
        Frames(1);
        EXPECT_EQ(On("Save"), c.play);
        // The result is not checked, since the button is off in four of the five rounds. The count
        // of uploads below is what matters.
        Click("Save");
        EXPECT_EQ(Calls("save_game").size(), c.play ? 1u : 0u);

        // The session ends: back to signing in.
        session->OnDisconnected.Invoke();
        EXPECT_FALSE(On("Logout"));
        EXPECT_FALSE(On("Play"));
        EXPECT_TRUE(m_input->interactable());
        // Both go, so that the next round's panel finds its own session and not this one.
        platform::Object::Destroy(m_panel);
        platform::Object::Destroy(session->gameObject());
        Frames(1);
    }
}

TEST_F(AdminSceneTest, AnUploadIsForcedWithTheEditorsFiguresAndKeepsChangesUntilItSucceeds) {
    NakamaSessionManager* session = AddSession();
    session->SetAdminSession(true);
    MakePanel();
    Answer("load_game", true, {{"base64", SaveWithLevel(3)}});
    // A freshly read save has no changes, so there is nothing to upload yet.
    EXPECT_FALSE(On("Save"));
    // These two are set straight on the record, while the level goes through the editor's own
    // handler.
    m_editor->SaveGame().SerializablePlayer().SetExperience(1234.9f);
    m_editor->SaveGame().SerializablePlayer().SetCraftedItemCount(17);
    m_editor->OnSetLevel(9.0f);
    Frames(1);
    ASSERT_TRUE(On("Save"));

    // The failure comes first: the second click needs no new edit, which proves that the change
    // was kept.
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success);
        ASSERT_TRUE(Click("Save"));
        ASSERT_FALSE(Calls("save_game").empty());
        // Takes the latest call, because the second round finds two uploads in the list. The
        // reference is used up before Answer runs.
        const nlohmann::json& sent = Calls("save_game").back()->payload;
        EXPECT_EQ(sent["force"], true);
        EXPECT_EQ(sent["force_download"], true);
        // 1234.9 is sent as 1234: the fraction is cut off, not rounded up to 1235.
        EXPECT_EQ(sent["progress"], 1234);
        EXPECT_EQ(sent["progress3"], 17);
        SerializableGameData uploaded;
        std::vector<uint8_t> bytes;
        // Decodes what was really sent, to see the edited level 9 in it and not the downloaded 3.
        ASSERT_TRUE(platform::Base64::Decode(sent["base64"].get<std::string>(), bytes));
        uploaded.Deserialize(bytes);
        EXPECT_EQ(uploaded.SerializablePlayer().Level(), 9);
        Answer("save_game", success, nlohmann::json::object());
        Frames(1);
        EXPECT_EQ(m_editor->AnyChanges(), !success);
        EXPECT_EQ(On("Save"), !success) << "a failed upload may be tried again";
    }
}

TEST_F(AdminSceneTest, ACleanSaveResetsTheTargetAndDownloadsItsSaveAgain) {
    NakamaSessionManager* session = AddSession();
    session->SetAdminSession(true);
    MakePanel();
    // The input is locked to the user during a support session, but setting its text from code
    // still reaches OnIdChanged and sets the target.
    m_input->SetText("target-7");
    // Counts the set-up's own download, so the check at the end sees just what the clean save
    // added.
    const size_t downloads = Calls("load_game").size();

    for (const bool success : {false, true}) {
        SCOPED_TRACE(success);
        // Lit by hand: the session reports no quarantine, so nothing in the panel would light this
        // button in the first round.
        Part("Clean")->GetComponent<CanvasGroup>()->SetInteractable(true);
        ASSERT_TRUE(Click("Clean"));
        EXPECT_FALSE(On("Clean"));
        const nlohmann::json& sent = Calls("reset_to_clean_save").back()->payload;
        EXPECT_EQ(sent["target_id"], "target-7");
        // A failed reset goes straight to CleanSaveAnswered, which lights the button again. A
        // successful one goes on to the quarantine step first.
        Answer("reset_to_clean_save", success, nlohmann::json::object());
        EXPECT_EQ(On("Clean"), !success) << "a failed clean save may be tried again";
    }
    // The account was not quarantined: nothing to clear on the server, and
    // the clean save is downloaded.
    EXPECT_TRUE(Calls("remove_my_quarantine").empty());
    // One more, not two: the failed round must not download again.
    EXPECT_EQ(Calls("load_game").size(), downloads + 1);
    EXPECT_FALSE(Part("Quarantined")->activeSelf());
}

TEST_F(AdminSceneTest, PlayHandsTheEditedSaveOverOnlyWhenItChanged) {
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited);
        NakamaSessionManager* session = AddSession();
        // As in the tests above, the flag has to be set before the panel is built.
        session->SetAdminSession(true);
        MakePanel();
        Answer("load_game", true, {{"base64", SaveWithLevel(4)}});
        if (edited)
            m_editor->OnSetLevel(20.0f);
        ASSERT_TRUE(Click("Play"));
        EXPECT_FALSE(m_panel->GetComponent<CanvasGroup>()->interactable());
        EXPECT_FLOAT_EQ(m_panel->GetComponent<CanvasGroup>()->alpha(), 0.05f);
        EXPECT_TRUE(Part("Loading")->activeSelf());
        // Checked before a frame runs: the edited save is handed over in the click itself, not
        // when the scene loads.
        EXPECT_EQ(session->SaveFileOverride().empty(), !edited);
        // The click just sets a due time 0.01 s ahead; the scene is loaded by a later Update.
        Frames(2);
        EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "City");
        EXPECT_TRUE(NakamaSessionManager::ForceDownload());
        // The id comes from the signed-in session; nothing was typed in this test.
        EXPECT_EQ(UIAdminLogin::LastId(), "desk");
        // A static flag, which would otherwise stay set for the next round and the tests after it.
        NakamaSessionManager::SetForceDownload(false);
        // The session is still there after the scene change, and the next round's panel could find
        // it in place of its own.
        platform::Object::Destroy(session->gameObject());
        Frames(1);
        m_calls.clear();
    }
}

TEST_F(AdminSceneTest, PlayNeedsASceneOfTheBuild) {
    AddSession();
    UIAdminLogin* panel = MakePanel();
    const struct {
        const char* scene;
        const char* error;
    } cases[] = {
        {"", "[ERROR] No play scene specified"},
        {"Nowhere", "[ERROR] The play scene Nowhere could not be found in the build settings!"},
    };
    for (const auto& c : cases) {
        panel->SetPlayScene(c.scene);
        // Calls the handler directly because Play is off, with the download unanswered. The panel
        // must stay usable, which holds as long as the scene is checked before the dimming.
        panel->OnPlayButton();
        EXPECT_TRUE(m_log.Contains(c.error)) << c.error;
        EXPECT_TRUE(m_panel->GetComponent<CanvasGroup>()->interactable());
    }
}

TEST_F(AdminSceneTest, UnmanagedNotificationsAreLogged) {
    NakamaSessionManager* session = AddSession();
    MakePanel();
    platform::ApiNotification notification;
    notification.subject = "SUPPORT_NOTE";
    notification.code = 7;
    notification.content = R"({"text":"hi"})";
    // Raises the session's event itself, so the test also shows that Setup subscribed to it. The
    // log line has the form subject[code]: content.
    session->OnNotification.Invoke(ApiNotificationCopy(notification));
    EXPECT_TRUE(m_log.Contains(
        "Got an unmanaged notification. Maybe this class will manage it?\nSUPPORT_NOTE[7]: "
        R"({"text":"hi"})"));
}

// Borrows the session, the recorded calls and the helpers of the admin scene's fixture. MakeTools
// points m_panel at its own object, which is what makes Part, On and Click work here, so do not
// mix it with MakePanel in one test.
class ServerToolsTest : public AdminSceneTest {
protected:
    ServerToolsUI* MakeTools() {
        m_panel = GameObject::Create("Tools");
        // Inactive until the fields are read, for the same reason as in MakePanel.
        m_panel->SetActive(false);
        m_output = Child(m_panel, "Output")->AddComponent<platform::Text>();
        m_count = Child(m_panel, "Count")->AddComponent<platform::InputField>();
        m_name = Child(m_panel, "Name")->AddComponent<platform::InputField>();
        m_userId = Child(m_panel, "UserId")->AddComponent<platform::InputField>();
        ButtonUnder(m_panel, "Copy");
        ButtonUnder(m_panel, "Find");
        ButtonUnder(m_panel, "Check");
        auto* tools = m_panel->AddComponent<ServerToolsUI>();
        const nlohmann::json fields = {{"m_output", "Output"},    {"m_inputField", "Count"},
                                       {"m_displayName", "Name"}, {"m_userId", "UserId"},
                                       {"m_copyButton", "Copy"},  {"m_findButton", "Find"},
                                       {"m_checkButton", "Check"}};
        Read(*tools, fields);
        m_panel->SetActive(true);
        Frames(1);
        return tools;
    }

    platform::Text* m_output = nullptr;
    platform::InputField* m_count = nullptr;
    platform::InputField* m_name = nullptr;
    platform::InputField* m_userId = nullptr;
};

TEST_F(ServerToolsTest, TheCheckCountIsClampedAndWrittenBackOrFiveForText) {
    AddSession();
    ServerToolsUI* tools = MakeTools();
    const struct {
        const char* typed;
        int count;
        const char* shown;
    } cases[] = {
        {"0", 1, "1"},     {"-3", 1, "1"}, {"250", 100, "100"}, {" 42 ", 42, "42"},
        {"abc", 5, "abc"}, {"", 5, ""},    {"7.5", 5, "7.5"},   {"99999999999", 5, "99999999999"}};
    for (const auto& c : cases) {
        // Cleared so that the single call checked below belongs to this row.
        m_calls.clear();
        m_count->SetText(c.typed);
        tools->OnCheckSaveGames();
        ASSERT_EQ(Calls("get_random_users").size(), 1u) << c.typed;
        EXPECT_EQ(Calls("get_random_users")[0]->payload, c.count) << c.typed;
        EXPECT_EQ(m_count->text(), c.shown);
    }
}

TEST_F(ServerToolsTest, EachSaveAnswerRewritesTheTallyAndAnAccountWithoutSaveIsNoError) {
    AddSession();
    MakeTools();
    // Something to wipe: the click has to clear the old output before any answer comes.
    m_output->SetText("old");
    ASSERT_TRUE(Click("Check"));
    EXPECT_EQ(m_output->text(), "");
    // One reply with four ids opens four downloads at once, all unanswered.
    Answer("get_random_users", true, {{"ids", {"u-none", "u-good", "u-broken", "u-cut"}}});
    EXPECT_EQ(m_output->text(), "Checking 4 accounts");
    ASSERT_EQ(Calls("load_game_for_user").size(), 4u);

    // In the order of the ids, since Answer takes the oldest open call: the first row is for
    // u-none and the last for u-cut. The errors add up as 0, 1, 2 from the second row on. "Checked
    // 4 users" is the number asked for and does not grow with the answers, while the account
    // without a save leaves the output as it was.
    const struct {
        bool found;
        std::string base64;
        const char* output;
        const char* logged;
    } answers[] = {
        {false, "", "Checking 4 accounts", "<color=orange>No save game found for u-none</color>"},
        {true, SaveWithLevel(2), "Checked 4 users\nFound 0 error(s)",
         "<color=green>u-good</color>"},
        {true, SaveWithFailedCheckpoint(), "Checked 4 users\n<color=red>Found 1 error(s)</color>",
         "[ERROR]: Checkpoint failed!"},
        {true, platform::Base64::Encode("short"),
         "Checked 4 users\n<color=red>Found 2 error(s)</color>", "<color=red>u-cut</color>"},
    };
    for (const auto& a : answers) {
        Answer("load_game_for_user", a.found, {{"base64", a.base64}});
        EXPECT_EQ(m_output->text(), a.output);
        EXPECT_TRUE(m_log.Contains(a.logged)) << a.logged;
    }
}

TEST_F(ServerToolsTest, FindShowsTheUserIdToCopyOrWhereItWasNotFound) {
    NakamaSessionManager* session = AddSession();
    session->SetHostType(HostType::Development);
    ServerToolsUI* tools = MakeTools();
    // Both start off: there is no name to look for and no id to copy.
    EXPECT_FALSE(On("Find"));
    EXPECT_FALSE(On("Copy"));
    // Three spaces count as no name, just like an empty text.
    for (const char* blank : {"", "   "}) {
        m_name->SetText(blank);
        EXPECT_FALSE(On("Find")) << '"' << blank << '"';
    }
    m_name->SetText("Rook");
    ASSERT_TRUE(On("Find"));

    ASSERT_TRUE(Click("Find"));
    EXPECT_EQ(Calls("find_user_by_display_name").size(), 1u);
    Answer("find_user_by_display_name", true, {{"user_id", "u-rook"}});
    EXPECT_EQ(m_userId->text(), "u-rook");
    ASSERT_TRUE(Click("Copy"));
    EXPECT_EQ(platform::Clipboard::systemCopyBuffer(), "u-rook");

    ASSERT_TRUE(Click("Find"));
    // The old id goes at the click, before the answer, so it cannot be copied as the result of the
    // new search.
    EXPECT_EQ(m_userId->text(), "");
    EXPECT_FALSE(On("Copy"));
    // The call succeeds but its reply has no user_id, which is how a name without an account
    // shows.
    Answer("find_user_by_display_name", true, nlohmann::json::object());
    EXPECT_EQ(m_output->text(),
              "<color=red>Not found in the <b>Development</b> environment</color>");
    // Called directly because the button is off. The one copy counted is the earlier "u-rook".
    tools->OnCopyButton();
    EXPECT_EQ(platform::Clipboard::Copies().size(), 1u) << "an empty id is not copied";
}

TEST_F(AdminSceneTest, TheEditorOnlyButtonsOnlyLogOnADevice) {
    AdminToolsUI* tools = GameObject::Create("Tools")->AddComponent<AdminToolsUI>();
    // No editor is switched on yet, so each of the two handlers has to log the error once.
    tools->OnUploadButton();
    tools->OnExitButton();
    int errors = 0;
    for (const platform::LogEntry& entry : m_log.Entries())
        errors += entry.message == AdminToolsUI::EDITOR_ONLY_ERROR;
    EXPECT_EQ(errors, 2);
    // TearDown switches this off again.
    platform::Application::SetEditor(true);
    EXPECT_TRUE(AdminToolsUI::CheckIsEditor());
}

TEST_F(AdminSceneTest, TheSaveAndUploadButtonFollowsTheEditorsChanges) {
    GameObject* root = GameObject::Create("Screen");
    m_editor = Child(root, "Editor")->AddComponent<SaveGameSummary>();
    GameObject* button = Child(root, "Save");
    // Inactive until its parser path has been read, like the panels above.
    button->SetActive(false);
    auto* group = button->AddComponent<CanvasGroup>();
    auto* save = button->AddComponent<SaveAndUploadButton>();
    Read(*save, {{"m_parserRoot", "Editor"}});
    button->SetActive(true);
    Frames(1);
    // The button is given time to follow: a frame runs after each change before its state is read.
    // It goes on first and then off, so both directions are seen.
    for (const bool changed : {true, false}) {
        m_editor->SetAnyChanges(changed);
        Frames(1);
        EXPECT_EQ(group->interactable(), changed);
        EXPECT_FLOAT_EQ(group->alpha(), changed ? 1.0f : 0.65f);
    }

    // Without a parser it switches itself off.
    auto* lost = Child(root, "Other")->AddComponent<SaveAndUploadButton>();
    Frames(1);
    EXPECT_FALSE(lost->enabled());
}

}  // namespace
