/*
 * Runs whole loadings frame by frame against small scene files and checks what the loader leaves
 * behind. The fixture puts up a "Home" scene, the game UI with its loading screen, a start-up that
 * has already failed and the loader, then records the name of each scene that loads. A test starts
 * a loading, steps the engine until the loader is idle and compares the recorded names, captured
 * log and stored preferences. The loader keeps its fallback scene from one loading to the next, so
 * the order of loads inside a test matters. Loading counters, preferences and time scale are
 * static state, which set-up and tear-down reset.
 */
#include "flow/LoadingInitBootstrap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/GenericDataContainer.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "platform/core/Event.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "platform/ui/UiTesting.h"
#include "presentation/QualityController.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "ui/GameUI.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::SceneManager;

// Simulated seconds per frame: a limit of 400 frames is 20 seconds, and the one-second measurement
// takes about 20 frames.
constexpr float kFrame = 0.05f;
// The comma before the closing bracket makes this invalid JSON. A scene with this content still
// has its file, so LoadScene accepts the name and the failure comes only while the scene is being
// loaded.
constexpr const char* kBrokenScene = R"({"objects": [ {"name": "X"}, ]})";

// The loader with the game UI's loading screen around it. The start-up has
// run and failed, so the scene-and-player initialisation places no player:
// these loads exercise the loader itself.
class LoadingInitBootstrapTest : public platform::testkit::UiTest {
protected:
    // The order counts: "Home" is active before the loader exists, so it is the scene the first
    // loading can fall back to.
    void SetUp() override {
        UiTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        platform::PlayerPrefs::ResetForTests();
        // Marks the first run as done, so that ordinary loads skip the first-time screen and the
        // measurement. Tests of the first run delete the key again.
        platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
        LoadingScreen::ResetOnInit();
        for (const char* name : {"Empty", "Home", "City", "Splash", "FTUE Level"})
            WriteScene(name);
        WriteFile("scenes/Broken.json", kBrokenScene);
        ASSERT_TRUE(SceneManager::LoadScene("Home"));

        GameObject* uiRoot = GameObject::Create("Game UI");
        // The loading screen hangs below this object and has to outlive the change to "Empty" and
        // on to the target.
        GameObject::DontDestroyOnLoad(uiRoot);
        GameUI* ui = uiRoot->AddComponent<GameUI>();
        platform::Canvas* canvas = MakeCanvas("Loading Canvas");
        canvas->transform()->SetParent(uiRoot->transform(), false);
        GameObject* screenObject = GameObject::Create("Loading Screen");
        screenObject->transform()->SetParent(canvas->transform(), false);
        screenObject->AddComponent<platform::CanvasGroup>();
        screen = screenObject->AddComponent<LoadingScreen>();
        screenRef = screen;
        ui->SetLoadingCanvas(canvas, screenObject);

        {
            // Keeps the log output of the deliberately failed start-up to this block.
            LogCapture quiet;
            GameObject* initObject = GameObject::Create("Game Init");
            auto* init = initObject->AddComponent<GameInitBootstrap>();
            // Inactive, the start-up cannot run and fails at once.
            initObject->SetActive(false);
            init->StartInit(nullptr);
        }
        loader = GameObject::Create("Loader")->AddComponent<LoadingInitBootstrap>();
        // Connected after "Home" has loaded, so the list holds only what the test itself loads.
        // The handler captures the fixture, which is why the connection is a member that tear-down
        // releases.
        connection = SceneManager::sceneLoaded().Connect(
            [this](platform::Scene scene, platform::LoadSceneMode) {
                loaded.push_back(scene.name());
            });
    }
    void TearDown() override {
        connection = {};
        LoadingScreen::ResetOnInit();
        platform::PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
        // The first run pauses the game with a time scale of 0. A test that ends early on a failed
        // assertion would otherwise hand the pause to the next one.
        platform::Time::SetTimeScale(1.0f);
        UiTest::TearDown();
    }

    void WriteScene(const std::string& name) {
        WriteFile("scenes/" + name + ".json",
                  R"({"objects": [ {"name": ")" + name + R"( Object"} ]})");
    }
    // True once the loader is idle within the frame limit, whether the loading succeeded or not,
    // so callers check InitErrors or StoppedOnErrors as well. One call also spans a failed loading
    // and its fallback, because the loader is not seen idle between the two.
    bool RunLoading(int maxFrames = 400) {
        return platform::Engine::RunUntil([this] { return !loader->IsRunning(); }, maxFrames,
                                          kFrame);
    }
    static GenericDataContainer MissionData(const char* missionId) {
        GenericDataContainer data;
        data.RegisterKeyValue("Missionid", std::string(missionId), false, false);
        return data;
    }
    // A null container gives an empty string, so a lost copy of the data shows up as a failed
    // comparison instead of a crash.
    static std::string MissionOf(const GenericDataContainer* data) {
        std::string missionId;
        if (data != nullptr)
            data->GetValue("Missionid", missionId);
        return missionId;
    }

    LoadingScreen* screen = nullptr;
    platform::Ref<LoadingScreen> screenRef;
    LoadingInitBootstrap* loader = nullptr;
    std::vector<std::string> loaded;
    platform::ScopedConnection connection;
};

TEST_F(LoadingInitBootstrapTest, AFullLoadPassesThroughEmptyBehindTheScreenAndStepsItsProgress) {
    const GenericDataContainer data = MissionData("m1");
    {
        LogCapture log;
        ASSERT_TRUE(loader->LoadScene("City", &data));
        // Refused while "City" is loading, and without disturbing it: the run below still ends in
        // "City".
        EXPECT_FALSE(loader->LoadScene("Home", nullptr));
        EXPECT_TRUE(
            log.Contains(LogType::Error, "Can start a loading when another one is already active"));
    }
    // Until the new scene has loaded, the fallback is still the scene the loading started from.
    EXPECT_EQ(loader->FallbackSceneName(), "Home");

    // The step the progress bar shows when a frame ends inside each step.
    std::map<std::string, int> stepAt;
    // The highest value seen has to be kept, because the fade-out sets the counter back to 0.
    int maxSteps = 0;
    bool screenShownWhileEmpty = false;
    for (int frame = 0; loader->IsRunning() && frame < 400; ++frame) {
        platform::Engine::RunFrame(kFrame);
        // emplace ignores a context it already holds, so each one keeps the step seen at the end
        // of its first frame. A later rise of the counter within the same context does not
        // overwrite it.
        if (!loader->StateEntries().empty())
            stepAt.emplace(loader->StateEntries().back()->Context(),
                           LoadingScreen::LoadingCurrentStep());
        maxSteps = std::max(maxSteps, LoadingScreen::LoadingMaxStep());
        if (SceneManager::GetActiveScene().name() == "Empty")
            screenShownWhileEmpty |= LoadingScreen::ActiveLoading() == screen &&
                                     screen->gameObject()->activeInHierarchy();
    }
    ASSERT_TRUE(loader->HasFinished());
    EXPECT_FALSE(loader->InitErrors().HasErrors()) << loader->InitErrors().ToString();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty", "City"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "City");
    EXPECT_TRUE(screenShownWhileEmpty);
    EXPECT_EQ(maxSteps, LoadingInitBootstrap::LOADING_STEPS);
    const std::map<std::string, int> expected = {
        {"Loading Background On", 0}, {"Recycle Current Scene", 1},  {"Load Empty Scene", 2},
        {"Load New Scene: City", 5},  {"Loading Background Off", 7},
    };
    for (const auto& [context, step] : expected) {
        // Needed before the lookup below: operator[] would insert 0 for a missing context, and 0
        // is just what "Loading Background On" expects.
        ASSERT_TRUE(stepAt.contains(context)) << context;
        EXPECT_EQ(stepAt[context], step) << context;
    }
    // The fade-out gives the counters back.
    platform::Engine::RunFrames(2, kFrame);
    EXPECT_EQ(LoadingScreen::LoadingMaxStep(), 0);
    // Success moves the fallback on from "Home" to the scene just loaded, together with a copy of
    // its data.
    EXPECT_EQ(loader->FallbackSceneName(), "City");
    EXPECT_EQ(MissionOf(loader->FallbackData()), "m1");
}

TEST_F(LoadingInitBootstrapTest, TheScreenFadesInExceptForTheSplashTheTutorialAndTheBenchmark) {
    struct Case {
        const char* scene;
        bool partial;
        bool fadesIn;
    };
    // The empty name belongs to the partial loading, which has no target yet when the screen
    // appears. It only labels the trace and is never passed to the loader.
    const Case cases[] = {
        {"City", false, true},
        {"FTUE Level", false, false},
        {"Splash", false, false},
        {"", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // Clears the screen state of the case before, so that the check after one frame sees only
        // what this loading did.
        LoadingScreen::ResetOnInit();
        if (c.partial)
            loader->StartPartialLoading();
        else
            ASSERT_TRUE(loader->LoadScene(c.scene, nullptr));
        platform::Engine::RunFrame(kFrame);
        EXPECT_EQ(LoadingScreen::ActiveLoading() == screen, c.fadesIn);
        // A partial loading waits without limit, so RunLoading would use up its frames unless a
        // target is given first.
        if (c.partial) {
            ASSERT_TRUE(platform::Engine::RunUntil(
                [this] { return loader->WaitingToContinuePartialLoading(); }, 200, kFrame));
            loader->ContinuePartialLoading("City", nullptr);
        }
        ASSERT_TRUE(RunLoading());
        EXPECT_FALSE(loader->InitErrors().HasErrors());
    }
}

TEST_F(LoadingInitBootstrapTest, APartialLoadWaitsInEmptyUntilItIsContinuedWithItsTarget) {
    // One capture spans the whole test and keeps earlier entries, so each refusal is recognised by
    // its own text.
    LogCapture log;
    loader->ContinuePartialLoading("City", nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] No active loading is running"));

    loader->StartPartialLoading();
    ASSERT_TRUE(loader->IsRunning());
    EXPECT_TRUE(loader->IsPartialLoading());
    loader->StartPartialLoading();
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Can't start a partial loading when another one is "
                             "already active"));
    // Too early: the loading has not reached its wait in "Empty". The call is dropped and not
    // remembered, since the loading later waits for a target all the same.
    loader->ContinuePartialLoading("City", nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "isn't ready to be continued yet"));
    EXPECT_FALSE(loader->WaitingToContinuePartialLoading());

    ASSERT_TRUE(platform::Engine::RunUntil(
        [this] { return loader->WaitingToContinuePartialLoading(); }, 200, kFrame));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Empty");
    // No time-out: it waits as long as it takes.
    platform::Engine::RunFrames(100, kFrame);
    EXPECT_TRUE(loader->WaitingToContinuePartialLoading());
    // A refused target leaves the loading waiting, so the valid call further down can still
    // continue it.
    loader->ContinuePartialLoading("Nowhere", nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Scene Nowhere not added in the build settings. It can't be loaded"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Empty");

    const GenericDataContainer data = MissionData("m2");
    loader->ContinuePartialLoading("City", &data);
    ASSERT_TRUE(RunLoading());
    EXPECT_FALSE(loader->InitErrors().HasErrors());
    // "Empty" appears once: continuing goes straight on to the target from the scene it waited in.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty", "City"}));
    EXPECT_EQ(MissionOf(loader->FallbackData()), "m2");

    // A full loading cannot be continued.
    ASSERT_TRUE(loader->LoadScene("Home", nullptr));
    loader->ContinuePartialLoading("City", nullptr);
    EXPECT_TRUE(
        log.Contains(LogType::Error,
                     "[ERROR] Can't continue a loading that hasn't started as a partial loading."));
    ASSERT_TRUE(RunLoading());
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Home");
}

TEST_F(LoadingInitBootstrapTest, AFailedLoadFallsBackToTheLastSceneWithTheDataItLoadedWith) {
    const GenericDataContainer data = MissionData("m1");
    ASSERT_TRUE(loader->LoadScene("City", &data));
    ASSERT_TRUE(RunLoading());
    // Drops the names of the successful load, leaving those of the failed loading and its
    // fallback.
    loaded.clear();

    LogCapture log;
    // A name without a scene is refused before anything starts, so no fallback follows. "Broken"
    // is accepted and fails later, which is what sets the fallback off.
    EXPECT_FALSE(loader->LoadScene("Nowhere", nullptr));
    EXPECT_FALSE(loader->IsRunning());
    ASSERT_TRUE(loader->LoadScene("Broken", nullptr));
    ASSERT_TRUE(RunLoading());
    EXPECT_TRUE(log.Contains(LogType::Log, "Loading with errors"));
    // The first "Empty" comes from loading "Broken", which never reports as loaded; the second
    // "Empty" and "City" come from the fallback.
    EXPECT_EQ(loaded, (std::vector<std::string>{"Empty", "Empty", "City"}));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "City");
    EXPECT_EQ(loader->SceneToLoad(), "City");
    EXPECT_EQ(MissionOf(loader->LoadingData()), "m1");
    // The errors of the failed loading are gone, as the fallback is a run of its own.
    EXPECT_FALSE(loader->InitErrors().HasErrors());
    EXPECT_FALSE(loader->StoppedOnErrors());
}

// A fallback that fails as well would otherwise load again without end.
TEST_F(LoadingInitBootstrapTest, AFallbackThatFailsTooStopsWithAnErrorInsteadOfLoadingAgain) {
    // The first loading, from a scene made at run time: nothing to go back to.
    SceneManager::SetActiveScene(SceneManager::CreateScene("Made At Run Time"));
    // Then a fallback scene that broke after it loaded.
    for (const bool breakTheFallback : {false, true}) {
        SCOPED_TRACE(breakTheFallback);
        if (breakTheFallback) {
            // In this second pass the loader has already stopped on errors once. That ends only
            // the loading it does by itself; an explicit request is still accepted.
            ASSERT_TRUE(loader->LoadScene("City", nullptr));
            ASSERT_TRUE(RunLoading());
            ASSERT_EQ(loader->FallbackSceneName(), "City");
            // Overwritten after loading, so "City" stays the remembered fallback and fails only
            // when it is read again.
            WriteFile("scenes/City.json", kBrokenScene);
        }
        // A new capture for each pass, so the error of the first cannot satisfy the check of the
        // second.
        LogCapture log;
        ASSERT_TRUE(loader->LoadScene("Broken", nullptr));
        ASSERT_TRUE(RunLoading());
        EXPECT_TRUE(loader->StoppedOnErrors());
        EXPECT_TRUE(log.Contains(LogType::Error, "Nothing more is loaded"));
        loaded.clear();
        // Ten simulated seconds, time enough for another automatic loading to show itself.
        platform::Engine::RunFrames(200, kFrame);
        EXPECT_FALSE(loader->IsRunning());
        EXPECT_TRUE(loaded.empty());
    }
}

// The thresholds are exclusive: exactly 40 gives High and 40.01 gives Ultra. The function is
// static and needs no loader, hence no fixture.
TEST(LoadingQualityTest, TheAverageFrameRatePicksTheQualityAboveEachThreshold) {
    const std::pair<float, QualityEnum> cases[] = {
        {60.5f, QualityEnum::Ultra},   {40.01f, QualityEnum::Ultra}, {40.0f, QualityEnum::High},
        {25.01f, QualityEnum::High},   {25.0f, QualityEnum::Medium}, {15.01f, QualityEnum::Medium},
        {15.0f, QualityEnum::VeryLow}, {0.0f, QualityEnum::VeryLow},
    };
    for (const auto& [average, quality] : cases)
        EXPECT_EQ(LoadingInitBootstrap::QualityForAverageFrameRate(average), quality) << average;
}

// The first run waits, with the game paused, for the player to start on the
// first-time screen, then measures one second of frames, each counted at
// most at 60.5 frames per second.
TEST_F(LoadingInitBootstrapTest, TheFirstRunWaitsForTheFirstTimeScreenThenMeasuresTheFrameRate) {
    WriteFile("templates/First Time.json",
              R"({"name": "First Time", "components": [
                   {"type": "CanvasGroup"}, {"type": "LoadingScreen"}]})");
    loader->SetSplashScreenFirstTimePrefab("First Time");
    // Has to survive the scene changes, because the measurement sets the quality late in the
    // loading.
    GameObject* quality = GameObject::Create("Quality");
    quality->AddComponent<QualityController>();
    GameObject::DontDestroyOnLoad(quality);
    struct Case {
        std::vector<float> frames;  // repeated
        QualityEnum quality;
    };
    // Frames of 1/20 second average 20, which is above 15 but not above 25. In the second case the
    // frames count as 60.5 and 10, averaging 35.25 and so High; uncapped they would be 1000 and
    // 10, averaging 505.
    const Case cases[] = {
        {{1.0f / 20.0f}, QualityEnum::Medium},
        // Uncapped, the fast frames would lift the average above 40.
        {{0.001f, 0.1f}, QualityEnum::High},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        platform::PlayerPrefs::DeleteKey(LoadingScreen::FIRST_TIME_KEY);
        // Neither case expects Ultra, so the final check passes only if the measurement really
        // changed the level.
        QualityController::LoadCustomSettings(QualityEnum::Ultra);
        ASSERT_TRUE(loader->LoadScene("City", nullptr));
        // The preference alone would not do: the test does not delete it between the cases, so it
        // could already be 1. The paused time scale shows that this loading has reached its wait.
        ASSERT_TRUE(platform::Engine::RunUntil(
            [] {
                return platform::PlayerPrefs::GetInt(
                           LoadingInitBootstrap::SHOW_FIRST_TIME_SCREEN_KEY, 0) == 1 &&
                       platform::Time::timeScale() == 0.0f;
            },
            400, kFrame));
        // 2.5 seconds, longer than the one-second measurement, so a loader that did not wait for
        // the player would have moved on.
        platform::Engine::RunFrames(50, kFrame);
        EXPECT_TRUE(loader->IsRunning());
        EXPECT_NE(GameObject::Find("First Time"), nullptr);
        // The game UI's own screen is kept for later loadings.
        EXPECT_TRUE(static_cast<bool>(screenRef));

        // Stands for the player pressing start; the loader goes on once this preference is set.
        platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
        for (int frame = 0; loader->IsRunning() && frame < 400; ++frame)
            platform::Engine::RunFrame(c.frames[static_cast<size_t>(frame) % c.frames.size()]);
        ASSERT_TRUE(loader->HasFinished());
        EXPECT_TRUE(loader->Benchmarked());
        EXPECT_EQ(QualityController::QualityLevel(), c.quality);
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
        EXPECT_EQ(platform::PlayerPrefs::GetInt(LoadingInitBootstrap::UNLOCK_FTUE_LEVEL_KEY, 0), 1);
        EXPECT_EQ(platform::PlayerPrefs::GetInt(LoadingInitBootstrap::START_FTUE_CINEMATIC_KEY, 0),
                  1);
        EXPECT_FALSE(
            platform::PlayerPrefs::GetString(LoadingInitBootstrap::LEVEL_START_TIME_KEY, "")
                .empty());
        // Removes the screen before the next case, whose own check would otherwise find this one.
        // The frame lets the destruction take effect before the name is looked up again.
        for (GameObject* go = GameObject::Find("First Time"); go != nullptr;
             go = GameObject::Find("First Time")) {
            platform::Object::Destroy(go);
            platform::Engine::RunFrame(kFrame);
        }
    }
}

// Nobody can press start on a first-time screen that is not there: the
// first run stores "FirstTime" itself, so the device's later loadings neither
// pause the game for another measurement nor send the first run's analytics
// again.
TEST_F(LoadingInitBootstrapTest, WithoutAFirstTimeScreenTheFirstRunHappensOncePerDevice) {
    // The object is never closed, so the template exists but cannot be turned into a screen.
    WriteFile("templates/Broken First Time.json", R"({"name": "Broken First Time", )");
    struct Case {
        const char* firstTimeScreen;
        bool logsAnError;
    };
    // Having no template is a valid setting and logs nothing; a template that fails to load logs
    // one error. Both must end with the first run marked as done.
    const Case cases[] = {{"", false}, {"Broken First Time", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstTimeScreen);
        AnalyticsService::ResetForTests();
        testing::RecordingTracker tracker;
        AnalyticsService::Initialize(&tracker);
        // Also removes the first-time mark from set-up, which makes the next loading a first run.
        platform::PlayerPrefs::DeleteAll();
        loader->SetSplashScreenFirstTimePrefab(c.firstTimeScreen);
        LogCapture log;
        // Counts entries, since the point here is that something happened exactly once over three
        // loadings.
        auto count = [&log](LogType type, std::string_view text) {
            return std::count_if(
                log.Entries().begin(), log.Entries().end(), [&](const platform::LogEntry& entry) {
                    return entry.type == type && entry.message.find(text) != std::string::npos;
                });
        };

        ASSERT_TRUE(loader->LoadScene("City", nullptr));
        ASSERT_TRUE(RunLoading());
        ASSERT_TRUE(loader->HasFinished());
        EXPECT_TRUE(loader->Benchmarked());
        EXPECT_EQ(platform::PlayerPrefs::GetInt(LoadingScreen::FIRST_TIME_KEY, 0), 1);
        EXPECT_EQ(platform::Time::timeScale(), 1.0f);
        EXPECT_EQ(count(LogType::Error, "could not be created"), c.logsAnError ? 1 : 0);
        // Taken after the first run; the total must be the same after two more loadings.
        const size_t firstRunEvents = tracker.keys.size();
        EXPECT_EQ(tracker.FieldsOf("level_start").size(), 1u);
        EXPECT_EQ(tracker.FieldsOf("ftue_landmark").size(), 2u);

        bool paused = false;
        for (const char* scene : {"Home", "City"}) {
            ASSERT_TRUE(loader->LoadScene(scene, nullptr));
            // The time scale is sampled at each check of the condition and the flag is never
            // cleared, so a pause that ends before the loading does still counts.
            ASSERT_TRUE(platform::Engine::RunUntil(
                [&] {
                    paused = paused || platform::Time::timeScale() == 0.0f;
                    return !loader->IsRunning();
                },
                400, kFrame));
            ASSERT_TRUE(loader->HasFinished());
        }
        EXPECT_FALSE(paused) << "later loadings never pause the game";
        EXPECT_EQ(count(LogType::Log, "Benchmark start"), 1) << "one measurement";
        EXPECT_EQ(count(LogType::Error, "could not be created"), c.logsAnError ? 1 : 0);
        EXPECT_EQ(tracker.keys.size(), firstRunEvents) << "no first-run analytics again";
        // The service was given a pointer to the tracker, which goes out of scope at the end of
        // this pass.
        AnalyticsService::ResetForTests();
    }
}

}  // namespace
}  // namespace game
