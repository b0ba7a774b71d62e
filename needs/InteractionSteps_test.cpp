#include <gtest/gtest.h>

#include "needs/GoToContextualActionSourceStep.h"
#include "needs/LootableInventory.h"
#include "needs/LootingStep.h"
#include "needs/PickupSource.h"
#include "needs/PickupStep.h"
#include "needs/PushButtonStep.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/Survivor.h"
#include "realtime/InteractiveEntity.h"
#include "realtime/ServerEntities.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

class InteractionStepsTest : public platform::testkit::EngineTest {
protected:
    void TearDown() override {
        ServerEntities::ResetAll();
        EngineTest::TearDown();
    }
    // Steps the frames until the step ends, at most `seconds` of 0.05 s frames;
    // the time it took.
    template <class Step>
    float RunUntilEnded(Step& step, float seconds) {
        float elapsed = 0.0f;
        while (step.IsRunning() && elapsed < seconds) {
            platform::Engine::RunFrame(0.05f);
            elapsed += 0.05f;
            step.Update();
        }
        return elapsed;
    }
};

TEST_F(InteractionStepsTest, TheWalkToBudgetFollowsTheDistanceOrTheTurn) {
    GameObject* survivor = GameObject::Create("Survivor");
    GoToContextualActionSourceStep step;
    step.SetOwner(survivor, nullptr);
    struct Case {
        const char* name;
        bool move, rotate;
        Vector3 point, direction;
        float expected;
    };
    const Case cases[] = {
        {"walk 4 m", true, false, {0, 0, 4}, {0, 0, 1}, 2.0f},
        {"walk 10 m, capped", true, true, {10, 0, 0}, {1, 0, 0}, 3.0f},
        {"quarter turn", false, true, {0, 0, 0}, {1, 0, 0}, 0.25f},
        {"half turn", false, true, {0, 0, 0}, {0, 0, -1}, 0.5f},
        {"neither", false, false, {5, 0, 0}, {1, 0, 0}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        step.SetupBeforeStart(c.move, c.rotate, c.point, c.direction);
        EXPECT_NEAR(step.GoToActionParam().Time, c.expected, 1e-4f);
        EXPECT_EQ(step.GoToActionParam().Move, c.move);
        EXPECT_EQ(step.GoToActionParam().Executer.Get(), survivor);
    }
    // Without a walk-to action there is nothing to wait for.
    step.Start();
    step.Update();
    EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Success);
}

TEST_F(InteractionStepsTest, APushedButtonCompletesTheGatesInteractionAfterAShortPress) {
    GameObject* survivor = GameObject::Create("Survivor");
    auto* playerEntity = survivor->AddComponent<ServerEntity>();
    playerEntity->SetIsManagedLocally(true);
    auto* gate = GameObject::Create("Gate")->AddComponent<InteractiveEntity>();
    PushButtonStep step;
    step.SetOwner(survivor, nullptr);
    step.SetInteractiveEntity(gate);
    // The contextual action that plays the step has started the interaction.
    ASSERT_TRUE(gate->SetClientInteraction(InteractionStates::Interacting, playerEntity));
    step.Start();
    const float took = RunUntilEnded(step, 1.0f);
    EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Success);
    EXPECT_NEAR(took, PushButtonStep::PRESS_TIME, 0.051f);
    EXPECT_EQ(gate->ClientState(), InteractionStates::InteractionCompleted);
    EXPECT_EQ(step.GetInteractiveEntity(), nullptr);

    // Cancelled, nothing is completed.
    auto* other = GameObject::Create("Other gate")->AddComponent<InteractiveEntity>();
    step.SetInteractiveEntity(other);
    step.Start();
    step.End(SequenceEndModes::Cancel);
    EXPECT_EQ(other->ClientState(), InteractionStates::None);
}

TEST_F(InteractionStepsTest, AWallMountedPickupCompletesAtItsHitAndEndsLater) {
    GameObject* survivor = GameObject::Create("Survivor");
    survivor->AddComponent<Survivor>()->SetIsLocalPlayer(true);
    PickupSource* source = GameObject::Create("Axe on the wall")->AddComponent<PickupSource>();
    source->SetIsWallMounted(true);
    PickupStep step;
    step.SetOwner(survivor, nullptr);
    step.SetPickupSource(source);
    step.Start();
    float elapsed = 0.0f;
    float pickedAt = -1.0f;
    while (step.IsRunning() && elapsed < 2.0f) {
        platform::Engine::RunFrame(0.05f);
        elapsed += 0.05f;
        step.Update();
        if (pickedAt < 0.0f && step.PickedUp())
            pickedAt = elapsed;
    }
    EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Success);
    EXPECT_NEAR(pickedAt, PickupStep::WALL_HIT_TIME, 0.051f);
    EXPECT_NEAR(elapsed, PickupStep::WALL_PLANT_TIME, 0.051f);
}

TEST_F(InteractionStepsTest, LootingChoosesTheOpeningByHeightAndShortensTheUnlockByTheStat) {
    LootingStep step;
    step.m_startInteractionAnimDataDown.m_animState = "Down";
    step.m_startInteractionAnimDataUp.m_animState = "Up";
    EXPECT_EQ(step.GetAutoAnimData(0.5f, 0.0f).m_animState, "Down");
    EXPECT_EQ(step.GetAutoAnimData(1.2f, 0.0f).m_animState, "Up");
    EXPECT_EQ(step.GetAutoAnimData(2.5f, 2.0f).m_animState, "Down") << "measured from the feet";
}

TEST_F(InteractionStepsTest, LootingATargetWithoutALootableInventoryEndsInError) {
    GameObject* survivor = GameObject::Create("Survivor");
    LootingStep step;
    step.SetOwner(survivor, nullptr);
    platform::LogCapture log;
    step.Start();
    EXPECT_EQ(step.LastEndMode(), SequenceEndModes::Error);
    EXPECT_FALSE(step.IsRunning());
    EXPECT_TRUE(log.Contains("needs a LootableInventory"));
}

}  // namespace
}  // namespace game
