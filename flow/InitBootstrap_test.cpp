#include "flow/InitBootstrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/errors/IRecyclable.h"
#include "flow/LoadingInitBootstrap.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

// Waits until told to go on, then finishes.
class GateBootstrap : public InitBootstrap {
public:
    bool open = false;
    bool safeToDisable = false;
    int starts = 0;

    void Recycle(bool recycleAllCall) { InitBootstrapRecycle(recycleAllCall); }

protected:
    platform::Routine StartInitRoutine() override {
        ++starts;
        m_isSafeToDisable = safeToDisable;
        while (!open)
            co_await platform::NextFrame();
        FinishInitBootstrap();
    }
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
};

TEST_F(InitBootstrapTest, RunsUntilItsRoutineFinishesAndReportsOnce) {
    auto* gate = platform::GameObject::Create("Gate")->AddComponent<GateBootstrap>();
    const auto outcome = Start(gate);
    Frames(3);
    EXPECT_TRUE(gate->IsRunning());
    {
        LogCapture log;
        gate->StartInit(nullptr);
        EXPECT_TRUE(log.Contains(LogType::Error, "Gate is already running"));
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

TEST_F(InitBootstrapTest, SwitchingOffWhileRunningCancelsUnlessSafeToDisable) {
    for (const bool safe : {false, true}) {
        SCOPED_TRACE(safe);
        auto* gate = platform::GameObject::Create("Gate")->AddComponent<GateBootstrap>();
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

TEST_F(InitBootstrapTest, AnInactiveObjectReportsThatItsBootstrapCannotRun) {
    platform::GameObject* go = platform::GameObject::Create("Off");
    auto* gate = go->AddComponent<GateBootstrap>();
    go->SetActive(false);
    LogCapture log;
    const auto outcome = Start(gate);
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_FALSE(outcome->success);
    EXPECT_TRUE(gate->HasFinished());
    EXPECT_EQ(gate->InitErrors().GetError(0).Code, 0);
}

TEST_F(InitBootstrapTest, RecyclingClearsTheMarksAndRecyclesWhatLiesBelow) {
    platform::GameObject* root = platform::GameObject::Create("Root");
    auto* gate = root->AddComponent<GateBootstrap>();
    auto* own = root->AddComponent<CountingRecyclable>();
    platform::GameObject* child = platform::GameObject::Create("Child");
    child->transform()->SetParent(root->transform());
    auto* below = child->AddComponent<CountingRecyclable>();
    auto* nested = child->AddComponent<GateBootstrap>();
    Start(nested);

    gate->open = true;
    Start(gate);
    ASSERT_TRUE(gate->HasFinished());
    gate->Recycle(false);
    EXPECT_FALSE(gate->HasFinished());
    EXPECT_FALSE(gate->IsRunning());
    EXPECT_EQ(own->recycles, 1);
    EXPECT_EQ(below->recycles, 1);
    EXPECT_TRUE(below->lastRecycleAll);
    EXPECT_FALSE(nested->IsRunning());

    // A sweep that recycles everything itself does not pass it on.
    gate->Recycle(true);
    EXPECT_EQ(below->recycles, 1);
}

TEST_F(InitBootstrapTest, TheLoaderRunsWhileItsSceneLoads) {
    WriteFile("scenes/Next.json", R"({"objects": [ {"name": "Here"} ]})");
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
}

}  // namespace
}  // namespace game
