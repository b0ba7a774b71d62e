#include "flow/InitBootstrap.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/GenericDataContainer.h"
#include "core/errors/IRecyclable.h"
#include "flow/GameInitBootstrap.h"
#include "flow/LoadingInitBootstrap.h"
#include "flow/LoadingScreen.h"
#include "flow/SceneInitBootstrap.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

// Opens its steps, waits until told to go on, then finishes (twice when
// asked, as a faulty routine would).
class GateBootstrap : public InitBootstrap {
public:
    bool open = false;
    bool safeToDisable = false;
    bool finishTwice = false;
    std::vector<std::string> steps;
    int starts = 0;

    void Recycle(bool recycleAllCall) { InitBootstrapRecycle(recycleAllCall); }

protected:
    platform::Routine StartInitRoutine() override {
        ++starts;
        m_isSafeToDisable = safeToDisable;
        for (const std::string& step : steps)
            BeginState(step);
        while (!open)
            co_await platform::NextFrame();
        FinishInitBootstrap();
        if (finishTwice)
            FinishInitBootstrap();
    }
};

// A bootstrap that is also a pooled, recyclable object, as lootable objects are.
class RecyclableBootstrap : public GateBootstrap, public IRecyclable {
public:
    void Recycle(bool /*recycleAll*/) override { ++recycles; }
    void InitBootstrapRecycle(bool recycleAllCall) override {
        resets.push_back(recycleAllCall);
        GateBootstrap::InitBootstrapRecycle(recycleAllCall);
    }
    int recycles = 0;
    std::vector<bool> resets;
};

class CountingRecyclable : public platform::Component, public IRecyclable {
public:
    void Recycle(bool recycleAll) override {
        ++recycles;
        lastRecycleAll = recycleAll;
    }
    int recycles = 0;
    bool lastRecycleAll = false;
};

class TestSceneBootstrap : public SceneInitBootstrap {
public:
    bool SetupContextFromLoadingData(const GenericDataContainer* /*dataContainer*/) override {
        return true;
    }

protected:
    platform::Routine StartInitRoutine() override {
        FinishInitBootstrap();
        co_return;
    }
};

struct Outcome {
    int calls = 0;
    bool success = false;
};

class InitBootstrapTest : public platform::testkit::EngineTest {
protected:
    std::shared_ptr<Outcome> Start(InitBootstrap* bootstrap) {
        auto outcome = std::make_shared<Outcome>();
        bootstrap->StartInit([outcome](bool success, InitBootstrap*) {
            ++outcome->calls;
            outcome->success = success;
        });
        return outcome;
    }

    GateBootstrap* MakeGate(const char* name = "Gate") {
        return platform::GameObject::Create(name)->AddComponent<GateBootstrap>();
    }
};

TEST_F(InitBootstrapTest, RunsUntilItsRoutineFinishesAndReportsOnce) {
    auto* gate = MakeGate();
    const auto outcome = Start(gate);
    Frames(3);
    EXPECT_TRUE(gate->IsRunning());
    {
        LogCapture log;
        gate->StartInit(nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, "GateBootstrap:Gate is already running"));
    }
    gate->open = true;
    Frames(1);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->success);
    EXPECT_TRUE(gate->HasFinished());
    EXPECT_FALSE(gate->IsRunning());
    Frames(2);
    EXPECT_EQ(outcome->calls, 1);
}

TEST_F(InitBootstrapTest, ASecondFinishIsRefusedAndReportsNothingMore) {
    auto* gate = MakeGate();
    gate->open = true;
    gate->finishTwice = true;
    LogCapture log;
    const auto outcome = Start(gate);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->success);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Can't finish Init Bootstrap GateBootstrap:Gate twice"));
}

// Every form of cancel while running ends the run once, with failure, and
// keeps exactly the entries given.
TEST_F(InitBootstrapTest, ACancelWhileRunningReportsFailureOnceWithItsErrors) {
    struct Case {
        const char* name;
        std::function<void(InitBootstrap&)> cancel;
        std::vector<ErrorEntry> expected;
    };
    ErrorRegistry two;
    two.AddError(3, "a");
    two.AddError(4, "b");
    const Case cases[] = {
        {"text", [](InitBootstrap& b) { b.CancelInitBootstrap("x"); }, {{0, "x"}}},
        {"code", [](InitBootstrap& b) { b.CancelInitBootstrap(7, "y"); }, {{7, "y"}}},
        {"registry", [&](InitBootstrap& b) { b.CancelInitBootstrap(two); }, {{3, "a"}, {4, "b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* gate = MakeGate();
        const auto outcome = Start(gate);
        LogCapture log;
        c.cancel(*gate);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_FALSE(outcome->success);
        EXPECT_TRUE(gate->HasFinished());
        EXPECT_FALSE(gate->IsRunning());
        ASSERT_EQ(gate->InitErrors().ErrorCount(), static_cast<int>(c.expected.size()));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(gate->InitErrors().GetError(static_cast<int>(i)).Code, c.expected[i].Code);
            EXPECT_EQ(gate->InitErrors().GetError(static_cast<int>(i)).Description,
                      c.expected[i].Description);
        }
        EXPECT_TRUE(log.Contains(
            LogType::Error, "Context: Init Bootstrap GateBootstrap:Gate finished with errors."));
        // The routine was stopped: opening the gate finishes nothing more.
        gate->open = true;
        Frames(2);
        EXPECT_EQ(outcome->calls, 1);
    }
}

TEST_F(InitBootstrapTest, ACancelBeforeTheStartIsOnlyRecordedAndTheStartDiscardsIt) {
    auto* gate = MakeGate();
    gate->CancelInitBootstrap("early");
    EXPECT_FALSE(gate->HasFinished());
    EXPECT_FALSE(gate->IsRunning());
    EXPECT_EQ(gate->InitErrors().ErrorCount(), 1);

    gate->open = true;
    const auto outcome = Start(gate);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->success);
    EXPECT_FALSE(gate->InitErrors().HasErrors());
}

TEST_F(InitBootstrapTest, ACancelAfterTheEndOnlyAddsAnErrorUntilTheNextRun) {
    auto* gate = MakeGate();
    gate->open = true;
    const auto outcome = Start(gate);
    ASSERT_EQ(outcome->calls, 1);
    LogCapture log;
    gate->CancelInitBootstrap("late");
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->success);
    EXPECT_TRUE(gate->HasFinished());
    EXPECT_EQ(gate->InitErrors().ErrorCount(), 1);
    EXPECT_EQ(log.Count(LogType::Error), 0u);

    // A finished bootstrap runs again with a fresh registry, steps and callback.
    gate->steps = {"Again"};
    const auto again = Start(gate);
    EXPECT_EQ(again->calls, 1);
    EXPECT_TRUE(again->success);
    EXPECT_EQ(outcome->calls, 1);
    ASSERT_EQ(gate->StateEntries().size(), 3u);
    EXPECT_EQ(gate->StateEntries()[1]->Context(), "Again");
}

TEST_F(InitBootstrapTest, EachStepClosesThePreviousOneAndLogsWhenAsked) {
    auto* gate = MakeGate();
    gate->SetShowLogs(true);
    gate->steps = {"Load"};
    LogCapture log;
    const auto outcome = Start(gate);
    ASSERT_EQ(gate->StateEntries().size(), 2u);
    const auto start = gate->StateEntries()[0];
    EXPECT_EQ(start->Context(), "Start");
    EXPECT_EQ(start->TotalTime(), 0.0f);
    EXPECT_TRUE(start->Finished());
    EXPECT_FALSE(gate->StateEntries()[1]->Finished());
    ASSERT_GE(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[0].message, "<b>[GateBootstrap] Start</b> - (Gate)");
    EXPECT_TRUE(log.Contains(LogType::Log,
                             "<b>[GateBootstrap] Load</b> - Previous Step <b>Start</b> Time: "));
    EXPECT_TRUE(log.Contains(LogType::Log, "s (Gate)"));

    Frames(3);
    gate->open = true;
    Frames(1);
    ASSERT_EQ(outcome->calls, 1);
    ASSERT_EQ(gate->StateEntries().size(), 3u);
    const auto& load = gate->StateEntries()[1];
    EXPECT_TRUE(load->Finished());
    EXPECT_FLOAT_EQ(load->StateTime(), 4 * 0.02f);
    EXPECT_EQ(gate->StateEntries()[2]->Context(), "Finish");
    EXPECT_FALSE(gate->StateEntries()[2]->Finished());

    // Closing a closed step keeps its measure.
    Frames(2);
    load->Finish();
    EXPECT_FLOAT_EQ(load->StateTime(), 4 * 0.02f);
}

TEST_F(InitBootstrapTest, StepsLogNothingUnlessAsked) {
    auto* gate = MakeGate();
    gate->open = true;
    gate->steps = {"Load"};
    LogCapture log;
    Start(gate);
    EXPECT_TRUE(log.Entries().empty());
}

// Quarter-second frames keep the clock exact, so the limit itself is met.
TEST_F(InitBootstrapTest, AStepTimesOutOnlyOnceItsLimitHasPassed) {
    for (const float limit : {30.0f, 5.0f}) {
        SCOPED_TRACE(limit);
        auto* gate = MakeGate();
        Frames(2, 0.25f);  // not at the clock's origin
        Start(gate);
        const auto step = gate->BeginState("Wait", limit);
        Frames(static_cast<int>(limit / 0.25f), 0.25f);
        EXPECT_FALSE(step->TimeOut()) << "at exactly the limit";
        Frames(1, 0.25f);
        EXPECT_TRUE(step->TimeOut()) << "just after";
        step->Finish();
        EXPECT_TRUE(step->TimeOut()) << "finished or not";
        EXPECT_EQ(step->GetTimeOutError(), "Timeout in Init Bootstrap. Context: Wait");
        LogCapture log;  // destroyed while running: cancelled
        platform::Object::DestroyImmediate(gate->gameObject());
    }
}

TEST_F(InitBootstrapTest, SwitchingOffWhileRunningCancelsUnlessSafeToDisable) {
    for (const bool safe : {false, true}) {
        SCOPED_TRACE(safe);
        auto* gate = MakeGate();
        gate->safeToDisable = safe;
        const auto outcome = Start(gate);
        LogCapture log;
        gate->gameObject()->SetActive(false);
        Frames(2);
        gate->gameObject()->SetActive(true);
        gate->open = true;
        Frames(1);
        EXPECT_EQ(outcome->calls, 1);
        EXPECT_TRUE(gate->HasFinished());
        EXPECT_EQ(outcome->success, safe);
        EXPECT_EQ(log.Contains(LogType::Error,
                               "[ERROR] Init bootstrap in: Gate was disabled while running."),
                  !safe);
        // The engine stopped the routine with the object; it ran again.
        EXPECT_EQ(gate->starts, safe ? 2 : 1);
        platform::Object::DestroyImmediate(gate->gameObject());
    }
}

// The app's end disables every object; the runs it interrupts report nothing.
TEST_F(InitBootstrapTest, TheAppsEndInterruptsARunWithoutCancellingIt) {
    auto* gate = MakeGate();
    const auto outcome = Start(gate);
    LogCapture log;
    platform::Engine::Quit();
    gate->gameObject()->SetActive(false);
    EXPECT_EQ(outcome->calls, 0);
    EXPECT_FALSE(gate->HasFinished());
    EXPECT_FALSE(gate->InitErrors().HasErrors());
    platform::Engine::Reset();
    EXPECT_EQ(outcome->calls, 0);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(InitBootstrapTest, AnInactiveObjectReportsThatItsBootstrapCannotRun) {
    auto* gate = MakeGate("Off");
    gate->gameObject()->SetActive(false);
    LogCapture log;
    const auto outcome = Start(gate);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->success);
    EXPECT_TRUE(gate->HasFinished());
    EXPECT_EQ(gate->InitErrors().GetError(0).Code, 0);
}

TEST_F(InitBootstrapTest, RecyclingResetsNestedBootstrapsOnceAndRecyclesTheRest) {
    platform::GameObject* root = platform::GameObject::Create("Root");
    auto* gate = root->AddComponent<GateBootstrap>();
    auto* own = root->AddComponent<CountingRecyclable>();
    platform::GameObject* child = platform::GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    auto* below = child->AddComponent<CountingRecyclable>();
    auto* nested = child->AddComponent<RecyclableBootstrap>();
    const auto nestedOutcome = Start(nested);

    gate->open = true;
    Start(gate);
    ASSERT_TRUE(gate->HasFinished());
    gate->Recycle(false);
    EXPECT_FALSE(gate->HasFinished());
    EXPECT_FALSE(gate->IsRunning());
    EXPECT_TRUE(gate->StateEntries().empty());
    EXPECT_EQ(own->recycles, 1);
    EXPECT_EQ(below->recycles, 1);
    EXPECT_TRUE(below->lastRecycleAll);
    EXPECT_EQ(nested->recycles, 0) << "a bootstrap is never handed Recycle";
    EXPECT_EQ(nested->resets, std::vector<bool>{true});
    EXPECT_FALSE(nested->IsRunning());
    // The nested run was dropped, not reported.
    nested->open = true;
    Frames(2);
    EXPECT_EQ(nestedOutcome->calls, 0);

    // A sweep that recycles everything itself does not pass it on.
    gate->Recycle(true);
    EXPECT_EQ(below->recycles, 1);
}

TEST_F(InitBootstrapTest, ASceneHoldsOneSceneBootstrap) {
    auto* first = platform::GameObject::Create("First")->AddComponent<TestSceneBootstrap>();
    EXPECT_EQ(SceneInitBootstrap::Instance(), first);
    {
        LogCapture log;
        platform::GameObject* secondObject = platform::GameObject::Create("Second");
        secondObject->AddComponent<TestSceneBootstrap>();
        EXPECT_TRUE(log.Contains(LogType::Error,
                                 "[ERROR] Can't exist more than a single instance of "
                                 "TestSceneBootstrap - Second in the scene. Destroying this one"));
        Frames(1);
        EXPECT_EQ(platform::GameObject::Find("Second"), nullptr);
        EXPECT_EQ(SceneInitBootstrap::Instance(), first);
    }
    // Destroying the instance frees the place.
    platform::Object::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(SceneInitBootstrap::Instance(), nullptr);
}

TEST_F(InitBootstrapTest, TheLoaderRunsWhileItsSceneLoads) {
    WriteFile("scenes/Next.json", R"({"objects": [ {"name": "Here"} ]})");
    // The loading passes through "Empty". A start-up that failed (its object
    // inactive) leaves no player to place, so the loading needs none.
    WriteFile("scenes/Empty.json", R"({"objects": []})");
    platform::GameObject* startUp = platform::GameObject::Create("Game Init");
    auto* init = startUp->AddComponent<GameInitBootstrap>();
    startUp->SetActive(false);
    {
        LogCapture quiet;
        init->StartInit(nullptr);
    }
    // Not the device's first run, which would wait for the player.
    platform::PlayerPrefs::ResetForTests();
    platform::PlayerPrefs::SetInt(LoadingScreen::FIRST_TIME_KEY, 1);
    platform::GameObject* go = platform::GameObject::Create("Loader");
    platform::GameObject::DontDestroyOnLoad(go);
    auto* loader = go->AddComponent<LoadingInitBootstrap>();
    ASSERT_EQ(LoadingInitBootstrap::Instance(), loader);

    loader->SetSceneToLoad("Next");
    const auto outcome = Start(loader);
    EXPECT_TRUE(loader->IsRunning());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return outcome->calls > 0; }, 20, 0.02f));
    EXPECT_TRUE(outcome->success);
    EXPECT_EQ(platform::SceneManager::GetActiveScene().name(), "Next");

    LogCapture log;
    loader->SetSceneToLoad("Missing");
    const auto missing = Start(loader);
    EXPECT_EQ(missing->calls, 1);
    EXPECT_FALSE(missing->success);
    platform::PlayerPrefs::ResetForTests();
}

}  // namespace
}  // namespace game
