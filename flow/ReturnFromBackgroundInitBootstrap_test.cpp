/*
 * Drives the return-from-background run frame by frame alongside the start-up, the loader and the
 * window manager, and reads the outcome from recorded steps, errors and logs. SetUp resets the
 * shared static state and creates the loader and the bootstrap; each test then calls StartGame
 * first, because that fills the pointers the later helpers use. A pause followed by a resume
 * starts a run inside the resume call, and RunToTheEnd advances frames of 0.02 seconds until it
 * ends. The margin of 0.3 seconds is about 15 such frames, the scale behind the frame counts in
 * the tests.
 */
#include "flow/ReturnFromBackgroundInitBootstrap.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "camera_hud/DragCamera.h"
#include "flow/GameConfig.h"
#include "flow/GameConfigMono.h"
#include "flow/GameController.h"
#include "flow/GameInitBootstrap.h"
#include "flow/GameVersion.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "flow/PlayerInitBootstrap.h"
#include "flow/SceneInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventoryPool.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTesting.h"
#include "player/Survivor.h"
#include "save/SaveGameManager.h"
#include "save/ScriptableSaveGameProvider.h"
#include "services/FeatureConfig.h"
#include "ui/GameUI.h"
#include "ui/windows/Window.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {
namespace {

using platform::Engine;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

constexpr float kFrame = 0.02f;
constexpr WindowTypes kWindow = WindowTypes::Crafting;

// A scene bootstrap that holds the start-up until it is released.
class HeldSceneBootstrap : public SceneInitBootstrap {
public:
    // Polled once a frame by the routine below, so the start-up moves on only after FinishStartUp
    // sets it.
    bool released = false;
    bool SetupContextFromLoadingData(const GenericDataContainer*) override { return true; }

protected:
    platform::Routine StartInitRoutine() override {
        while (!released)
            co_await platform::NextFrame{};
        FinishInitBootstrap();
    }
};

// The start-up's objects (a build of 1.0.0 whose configuration asks for no
// minimum), the window manager with one window, the loader and the bootstrap
// under test, all on objects that outlive the scene.
class ReturnFromBackgroundTest : public platform::testkit::UiTest {
protected:
    // The stored preferences are reset before the first-time key is written, and the definitions
    // folder is set before StartGame reads a configuration from it.
    void SetUp() override {
        UiTest::SetUp();
        platform::PlayerPrefs::ResetForTests();
        platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
        LoadingScreen::ResetOnInit();
        GameConfig::ResetActiveGameConfig();
        // With the server off, the step lists expected below go from "Margin time" straight to
        // "Game Config". TearDown turns it on again.
        FeatureConfig::SetServerEnabled(false);
        PlayerInitBootstrap::ResetStatics();
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("definitions/configs/GameConfig.json",
                  R"({ "type": "GameConfigSO", "m_minGameVersion": "" })");
        WriteFile("scenes/Empty.json", R"({"objects": []})");
        BuildWindows();

        GameObject* loaderObject = GameObject::Create("Loading");
        loader = loaderObject->AddComponent<LoadingInitBootstrap>();
        GameObject* returnObject = GameObject::Create("Return From Background");
        GameObject::DontDestroyOnLoad(returnObject);
        back = returnObject->AddComponent<ReturnFromBackgroundInitBootstrap>();
    }
    void TearDown() override {
        // A test that stops at a failed assertion may leave the engine paused, which would carry
        // over to the next one.
        Engine::SetApplicationPaused(false);
        PlayerInitBootstrap::ResetStatics();
        GameConfig::ResetActiveGameConfig();
        FeatureConfig::SetServerEnabled(true);
        LoadingScreen::ResetOnInit();
        platform::PlayerPrefs::ResetForTests();
        UiTest::TearDown();
        platform::AssetDatabase::Reset();
    }

    void BuildWindows() {
        GameObject* root = GameObject::Create("GameUI");
        GameObject::DontDestroyOnLoad(root);
        // Inactive until the layers, the drag camera and the window list are set, so that the
        // components wake with them in place when the root is activated at the end.
        root->SetActive(false);
        std::vector<GameUILayer> layers;
        int order = 0;
        for (GameUILayerTypes type :
             {GameUILayerTypes::Floating, GameUILayerTypes::Gameplay,
              GameUILayerTypes::WindowLevel1, GameUILayerTypes::WindowLevel2}) {
            platform::Canvas* canvas = MakeCanvas(ToString(type), order++);
            canvas->gameObject()->AddComponent<platform::CanvasGroup>();
            canvas->transform()->SetParent(root->transform(), false);
            layers.emplace_back(type, canvas, IsWindowLevel(type));
        }
        auto* ui = root->AddComponent<GameUI>();
        ui->SetLayers(std::move(layers));
        DragCamera* drag = GameObject::Create("DragCamera")->AddComponent<DragCamera>();
        drag->transform()->SetParent(root->transform(), false);
        ui->SetDragCamera(drag);
        root->AddComponent<WindowManager>();
        GameObject* directoryObject = GameObject::Create("Directory");
        directoryObject->transform()->SetParent(root->transform(), false);
        auto* directory = directoryObject->AddComponent<WindowDirectory>();
        GameObject* windowObject = GameObject::Create("Window");
        windowObject->transform()->SetParent(directoryObject->transform(), false);
        window = windowObject->AddComponent<Window>();
        window->SetWindowType(kWindow);
        directory->SetWindows({window});
        root->SetActive(true);
    }

    static void Read(platform::Component& component, const char* json) {
        platform::ContentErrors errors;
        const nlohmann::json node = nlohmann::json::parse(json);
        platform::JsonReader reader(node, "test", "", errors);
        component.Deserialize(reader);
        ASSERT_TRUE(errors.Empty()) << errors.ToString();
    }

    // Starts the game; with `holdScene` the start-up waits for the scene's
    // bootstrap until it is released.
    void StartGame(bool holdScene) {
        // Kept inactive while version, configuration and save provider are attached, so that the
        // start-up finds all of them when it wakes.
        GameObject* initObject = GameObject::Create("Game Init");
        initObject->SetActive(false);
        initObject->AddComponent<GameVersion>()->Configure("1.0.0", 1);
        mono = initObject->AddComponent<GameConfigMono>();
        Read(*mono, R"({ "m_defaultConfig": "configs/GameConfig" })");
        init = initObject->AddComponent<GameInitBootstrap>();
        init->SetGameConfigMono(mono);
        initObject->AddComponent<SaveGameManager>()->SetLocalSaveGameProvider(&provider);
        initObject->SetActive(true);
        GameObject* survivor = GameObject::Create("Scene Survivor");
        survivor->SetTag("Player");
        survivor->AddComponent<Survivor>();
        survivor->AddComponent<PlayerInitBootstrap>();
        if (holdScene)
            held = GameObject::Create("Scene")->AddComponent<HeldSceneBootstrap>();
        GameObject::Create("Game Controller")->AddComponent<GameController>();
        // When held, the start-up is still running after these five frames, and the test ends it
        // later with FinishStartUp.
        platform::testkit::EngineTest::Frames(holdScene ? 5 : 1, kFrame);
        if (!holdScene)
            FinishStartUp();
    }
    void FinishStartUp() {
        if (held != nullptr)
            held->released = true;
        // At most 200 frames, 4 seconds of game time. A start-up can also finish with errors, so
        // these are checked separately; a later gate failure then comes from the return alone.
        ASSERT_TRUE(Engine::RunUntil([this] { return init->HasFinished(); }, 200, kFrame));
        ASSERT_FALSE(init->InitErrors().HasErrors()) << init->InitErrors().ToString();
    }
    // Changes the live configuration component after the start-up has passed: the test
    // configuration takes over, and its minimum of 2.0 is above the build's 1.0.0, so the next
    // gate fails. Needs the component that StartGame creates.
    void RaiseMinimumVersion() {
        Read(*mono, R"({ "m_useTestConfig": true,
                         "m_gameConfigTest": { "m_minGameVersion": "2.0" } })");
    }
    // The first call records the pause and would finish a run in progress; the second finds the
    // pause recorded and starts a run. No frame passes in between or after, so the run has got no
    // further than its first suspension.
    static void BackgroundAndBack() {
        Engine::SetApplicationPaused(true);
        Engine::SetApplicationPaused(false);
    }
    // Frames until the run ends; the seconds it took.
    float RunToTheEnd(int maxFrames = 300) {
        // Stops at the cap without failing (300 frames are 6 seconds), so a test that needs the
        // run to be over checks HasFinished itself.
        int frames = 0;
        while (back->IsRunning() && frames < maxFrames) {
            Engine::RunFrame(kFrame);
            ++frames;
        }
        return frames * kFrame;
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> steps;
        for (const auto& entry : back->StateEntries())
            steps.push_back(entry->Context());
        return steps;
    }
    static size_t CountLogs(const LogCapture& log, const std::string& text) {
        size_t count = 0;
        for (const auto& entry : log.Entries())
            count += entry.message.find(text) != std::string::npos;
        return count;
    }

    Window* window = nullptr;
    LoadingInitBootstrap* loader = nullptr;
    ReturnFromBackgroundInitBootstrap* back = nullptr;
    GameConfigMono* mono = nullptr;
    GameInitBootstrap* init = nullptr;
    // Stays null unless StartGame held the scene; FinishStartUp tells the two cases apart by it.
    HeldSceneBootstrap* held = nullptr;
    // Handed to the save manager by address, so it lives in the fixture rather than in StartGame.
    ScriptableSaveGameProvider provider;
};

TEST_F(ReturnFromBackgroundTest, ATripToTheBackgroundClosesTheWindowsAndPassesTheGateAMarginLater) {
    StartGame(false);
    ASSERT_TRUE(WindowDirectory::OpenWindowByEnum(kWindow, WindowOpenModes::Single, {}));
    ASSERT_TRUE(window->IsOpened());

    Engine::SetApplicationPaused(true);
    EXPECT_FALSE(back->IsRunning()) << "going to the background starts nothing";
    LogCapture log;
    Engine::SetApplicationPaused(false);
    ASSERT_TRUE(back->IsRunning());
    EXPECT_TRUE(log.Contains("START RETURN FROM BACKGROUND COROUTINE"));
    // No frame has run yet: the routine closes the windows before its first suspension, within the
    // resume call.
    EXPECT_FALSE(window->IsOpened());

    const float seconds = RunToTheEnd();
    // 0.3 seconds are 15 frames; the extra 0.1 leaves 5 more for the steps around the margin.
    EXPECT_GE(seconds, ReturnFromBackgroundInitBootstrap::MARGIN_SECONDS);
    EXPECT_LE(seconds, ReturnFromBackgroundInitBootstrap::MARGIN_SECONDS + 0.1f);
    ASSERT_TRUE(back->HasFinished());
    EXPECT_FALSE(back->InitErrors().HasErrors()) << back->InitErrors().ToString();
    // There is no "Loading Running" here, since that step is begun only when a loading runs at
    // that point.
    const std::vector<std::string> expected = {"Start", "Game Init Running", "Margin time",
                                               "Game Config", "Finish"};
    EXPECT_EQ(Steps(), expected);
    EXPECT_FLOAT_EQ(back->StateEntries()[1]->TimeOutSeconds(),
                    ReturnFromBackgroundInitBootstrap::WAIT_TIME_OUT);
    EXPECT_FALSE(loader->IsRunning()) << "a passed gate parks nothing";
}

TEST_F(ReturnFromBackgroundTest, GoingBackDuringTheMarginFinishesTheRunAndTheNextReturnStartsAnew) {
    StartGame(false);
    BackgroundAndBack();
    Frames(3, kFrame);
    ASSERT_TRUE(back->IsRunning());
    ASSERT_EQ(back->StateEntries().back()->Context(), "Margin time");

    // Going back finishes the run through OnApplicationPause. With no errors recorded it counts as
    // a success and parks nothing, although the gate was not reached.
    Engine::SetApplicationPaused(true);
    ASSERT_TRUE(back->HasFinished());
    EXPECT_FALSE(back->InitErrors().HasErrors());
    // 0.4 seconds, longer than the margin, so a routine still waiting would have gone on by now.
    Frames(20, kFrame);
    EXPECT_TRUE(back->HasFinished()) << "nothing resumes while in the background";

    Engine::SetApplicationPaused(false);
    ASSERT_TRUE(back->IsRunning());
    RunToTheEnd();
    EXPECT_FALSE(back->InitErrors().HasErrors());
    EXPECT_EQ(Steps().back(), "Finish");
    // The step before the last shows that this run got to the gate, unlike the one cut short.
    EXPECT_EQ(Steps()[Steps().size() - 2], "Game Config");
}

TEST_F(ReturnFromBackgroundTest, AReturnDuringTheStartUpWaitsForItToEnd) {
    StartGame(true);
    ASSERT_TRUE(init->IsRunning());
    BackgroundAndBack();
    // 0.6 seconds are twice the margin, yet the run stands at its first wait, because the margin
    // is counted only from the end of the start-up.
    Frames(30, kFrame);
    ASSERT_TRUE(back->IsRunning());
    EXPECT_EQ(back->StateEntries().back()->Context(), "Game Init Running");

    FinishStartUp();
    RunToTheEnd();
    ASSERT_TRUE(back->HasFinished());
    EXPECT_FALSE(back->InitErrors().HasErrors()) << back->InitErrors().ToString();
    EXPECT_EQ(Steps()[2], "Margin time");
}

TEST_F(ReturnFromBackgroundTest, AReturnWhileAPartialLoadingWaitsForItsTargetGoesOnWithoutIt) {
    StartGame(false);
    loader->StartPartialLoading();
    ASSERT_TRUE(Engine::RunUntil([this] { return loader->WaitingToContinuePartialLoading(); }, 300,
                                 kFrame));
    // The loading counts as running, so its step is begun, but a loading that waits for its target
    // ends that wait at the first check. Waiting for it to finish would hold the run up, as
    // nothing in this test continues the loading.
    BackgroundAndBack();
    RunToTheEnd();
    ASSERT_TRUE(back->HasFinished());
    EXPECT_FALSE(back->InitErrors().HasErrors()) << back->InitErrors().ToString();
    const std::vector<std::string> expected = {
        "Start", "Game Init Running", "Loading Running", "Margin time", "Game Config", "Finish"};
    EXPECT_EQ(Steps(), expected);
    EXPECT_TRUE(loader->WaitingToContinuePartialLoading()) << "the loading is left alone";
}

TEST_F(ReturnFromBackgroundTest, ARaisedMinimumVersionStopsWithThePromptAndParksBehindALoading) {
    StartGame(false);
    RaiseMinimumVersion();
    LogCapture log;
    BackgroundAndBack();
    // Covers the first run only. Its finish sees errors and no running loading, so it starts
    // ParkBehindPartialLoading, which needs the further frames below.
    RunToTheEnd();
    ASSERT_TRUE(back->HasFinished());
    int gateErrors = 0;
    EXPECT_TRUE(back->InitErrors().HasErrors(GameInitBootstrap::INVALID_GAME_VERSION_ERROR_CODE,
                                             gateErrors));
    EXPECT_EQ(Steps().back(), "Finish");
    EXPECT_EQ(Steps()[Steps().size() - 2], "Game Config") << "the gate ended the run";

    // The scene goes behind a partial loading; once that waits, the gate
    // runs once more, fails again, and parks nothing further.
    ASSERT_TRUE(Engine::RunUntil(
        [this] { return loader->WaitingToContinuePartialLoading() && back->HasFinished(); }, 400,
        kFrame));
    // The condition above can already hold through the first run's finish, before the second run
    // starts. 40 frames are 0.8 seconds, enough for the second run's margin of 0.3 and for an
    // unwanted third run to show.
    Frames(40, kFrame);
    EXPECT_TRUE(back->HasFinished());
    EXPECT_TRUE(back->InitErrors().HasErrors(GameInitBootstrap::INVALID_GAME_VERSION_ERROR_CODE,
                                             gateErrors));
    const std::vector<std::string> steps = Steps();
    // Only the second run can have this step, as no loading ran during the first.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Loading Running"), steps.end())
        << "the second run found the loading waiting";
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Empty");
    EXPECT_TRUE(loader->IsRunning());
    EXPECT_TRUE(loader->WaitingToContinuePartialLoading());
    // One prompt for each run but a single partial loading: the second finish finds the loading
    // still running and returns before parking, which keeps a lasting failure from looping.
    EXPECT_EQ(CountLogs(log, "Opening the prompt UPDATE_GAME_TITLE"), 2u);
    EXPECT_EQ(CountLogs(log, "start partial loading"), 1u);
}

TEST_F(ReturnFromBackgroundTest, ASecondReturnWhileOneRunsLeavesItGoingAndTearsNothingDown) {
    StartGame(false);
    const std::string scene = platform::SceneManager::GetActiveScene().name();
    BackgroundAndBack();
    Frames(2, kFrame);
    ASSERT_TRUE(back->IsRunning());
    const auto firstStep = back->StateEntries().front();
    LogCapture log;
    // Called directly, because a pause in between would finish the run and the return would then
    // start another.
    back->ReturnedFromBackground();
    EXPECT_TRUE(log.Contains("Return from background already running"));
    EXPECT_TRUE(back->IsRunning());
    // Compares the entry itself and not its text, since a restarted run would also begin with
    // "Start".
    EXPECT_EQ(back->StateEntries().front(), firstStep) << "the same run";

    RunToTheEnd();
    EXPECT_FALSE(back->InitErrors().HasErrors()) << back->InitErrors().ToString();
    Frames(20, kFrame);
    EXPECT_FALSE(loader->IsRunning());
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), scene);
    // The early return comes before StartInit. Its own message is a plain log without the word
    // "is", so it cannot trip this check.
    EXPECT_FALSE(log.Contains(LogType::Error, "is already running"));
}

}  // namespace
}  // namespace game
