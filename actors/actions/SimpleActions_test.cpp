// The six ready-made actions, each on a small actor with a real animator.
#include <gtest/gtest.h>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BreakEquipableAction.h"
#include "actors/actions/GatheringAnimationsAction.h"
#include "actors/actions/GoToActionController.h"
#include "actors/actions/PlaySimpleAnimationActionController.h"
#include "actors/actions/ThreeStatesAnimActionController.h"
#include "actors/actions/ThrowObjectAction.h"
#include "combat/ThrowableObject.h"
#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"

using namespace game;
using platform::Animator;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Vector3;

namespace {

// Seconds per simulated frame, so 20 frames make one second. An action notices its end only on a
// frame, which is why the time tolerances below are multiples of this.
constexpr float kFrame = 0.05f;

// Base layer states of every kind the actions meet; layer 5 is the upper
// body the throws play on.
constexpr const char* kController = R"({
  "parameters": [ { "name": "Exit", "type": "Trigger" }, { "name": "Stop", "type": "Trigger" },
                  { "name": "Gathering", "type": "Bool" },
                  { "name": "FinishedContextualAction", "type": "Bool" } ],
  "layers": [
    { "name": "Base", "defaultState": "Idle", "states": [
        { "name": "Idle", "length": 1, "loop": true },
        { "name": "Wave", "length": 0.8 },
        { "name": "WaveAndLeave", "length": 2 },
        { "name": "Dance", "length": 0.5, "loop": true },
        { "name": "SitStart", "tag": "Sit", "length": 0.2 },
        { "name": "SitLoop", "tag": "Sit", "length": 1, "loop": true },
        { "name": "SitExit", "tag": "Sit", "length": 0.3 },
        { "name": "Chop", "length": 1, "loop": true,
          "events": [ { "time": 0.9, "functionName": "AnimationFinishedEvent" } ] },
        { "name": "Snap", "length": 3 } ],
      "transitions": [
        { "from": "WaveAndLeave", "to": "Idle", "hasExitTime": true, "exitTime": 0.25 },
        { "from": "Dance", "to": "Idle", "conditions": [ { "parameter": "Stop", "mode": "If" } ] },
        { "from": "SitStart", "to": "SitLoop", "hasExitTime": true, "exitTime": 1 },
        { "from": "SitLoop", "to": "SitExit",
          "conditions": [ { "parameter": "Exit", "mode": "If" } ] },
        { "from": "SitExit", "to": "Idle", "hasExitTime": true, "exitTime": 1 } ] },
    { "name": "L1", "states": [ { "name": "Empty1", "length": 1, "loop": true } ] },
    { "name": "L2", "states": [ { "name": "Empty2", "length": 1, "loop": true } ] },
    { "name": "L3", "states": [ { "name": "Empty3", "length": 1, "loop": true } ] },
    { "name": "L4", "states": [ { "name": "Empty4", "length": 1, "loop": true } ] },
    { "name": "UpperBody", "states": [ { "name": "UpperIdle", "length": 1, "loop": true },
                                       { "name": "ThrowAxe", "length": 1 } ] } ] })";

// A thrown weapon of the test's own, with the one thing a throw reads.
class TestThrowable : public ThrowableObject {
public:
    float GetAttackDistance() const override { return 1.0f; }
};

// An actor (a human by default) with its animator on a child model and its
// action player, under a scene with an action container.
class SimpleActionsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folder is set before any actor is made, because MakeActor loads "Actor" from it.
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Actor.json", kController);
        GameObject::Create("ActionContainer")->AddComponent<ActionContainer>();
    }
    void TearDown() override {
        // The folder is a static setting that outlives the fixture, so the default is put back for
        // the tests that follow.
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    // Builds the actor the checks expect: the helper sits on the root, the animator on the child
    // model. Without human it gets the plain AnimatorHelper and no EquipmentHelper, which is how
    // the tests stand in for a creature.
    void MakeActor(bool human) {
        actor = GameObject::Create("Actor");
        GameObject* model = GameObject::Create("Model");
        model->transform()->SetParent(actor->transform());
        animator = model->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Actor"));
        model->AddComponent<AnimationNotifier>();
        if (human) {
            actor->AddComponent<HumanAnimatorHelper>();
            equipment = actor->AddComponent<EquipmentHelper>();
        } else {
            actor->AddComponent<AnimatorHelper>();
        }
        player = actor->AddComponent<ActionControllerPlayer>();
    }

    // A template with just the action, to make it the way steps do.
    template <class T>
    T* MakeAction(const char* type) {
        // The type name serves as file name, template name and component type at once, so it must
        // be the registered name of T. "ThrowObjectAction" writes templates/ThrowObjectAction.json
        // and loads it back by that name. The player must exist already, so MakeActor comes first.
        WriteFile(std::string("templates/") + type + ".json",
                  std::string(R"({ "name": ")") + type + R"(", "components": [ { "type": ")" +
                      type + R"(" } ] })");
        return player->CreateAction<T>(*platform::ObjectTemplate::Load(type));
    }

    // Frames until the action stops; the seconds it took, or -1.
    float SecondsUntilStopped(const ActionController& action, float limit = 5.0f) {
        // An action that has already stopped gives 0 without running a frame.
        float t = 0.0f;
        while (action.IsRunning()) {
            // The limit keeps an action that never ends from hanging the test. The -1 lies outside
            // the tolerance of each duration expected below, so it shows up as a failure.
            if (t > limit)
                return -1.0f;
            Frames(1, kFrame);
            t += kFrame;
        }
        return t;
    }

    // Looks at the current state only; a state still being faded in is the next one and does not
    // count yet.
    bool IsCurrent(const char* state, int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }

    GameObject* actor = nullptr;
    Animator* animator = nullptr;
    // Stays null for an actor made with human false.
    EquipmentHelper* equipment = nullptr;
    ActionControllerPlayer* player = nullptr;
};

// --- Simple animation -------------------------------------------------------

TEST_F(SimpleActionsTest, SimpleAnimationEndsAtTheEarlierOfItsLengthAndLeavingTheState) {
    MakeActor(false);
    auto* action =
        MakeAction<PlaySimpleAnimationActionController>("PlaySimpleAnimationActionController");
    // Both cases run on the same action object, so the second also shows that Play resets the
    // entered flag and the timer.
    struct Case {
        const char* state;
        float seconds;
    };
    // The state's clip runs from the start of the 0.2 s cross-fade; the
    // action times the length from the frame the state is entered.
    const Case cases[] = {
        {"Wave", 0.2f + 0.8f},   // plays out its length
        {"WaveAndLeave", 0.5f},  // left at a quarter of its 2 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        PlaySimpleAnimationActionParameters parameter;
        parameter.Executer = actor;
        parameter.SetAnimatorState(c.state);
        ASSERT_FALSE(player->PlayAction(action, parameter).HasErrors());
        // The tolerance is 2.5 * 0.05 = 0.125 s. For "Wave" that accepts 0.875 to 1.125 s, so an
        // action that timed only the 0.8 s clip and left out the fade would fail.
        EXPECT_NEAR(SecondsUntilStopped(*action), c.seconds, 2.5f * kFrame);
        // Playing out and leaving early are both normal ends, not cancellations.
        EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
        // Puts the animator back in "Idle" so the next case also fades in from there.
        animator->Play("Idle");
    }
}

TEST_F(SimpleActionsTest, SimpleAnimationReplacedBeforeItIsEnteredIsCancelled) {
    MakeActor(false);
    auto* action =
        MakeAction<PlaySimpleAnimationActionController>("PlaySimpleAnimationActionController");
    PlaySimpleAnimationActionParameters parameter;
    parameter.Executer = actor;
    parameter.SetAnimatorState("Wave");
    player->PlayAction(action, parameter);
    // One frame is 0.05 s of the 0.2 s cross-fade, so "Wave" is still only the next state.
    Frames(1, kFrame);
    EXPECT_TRUE(action->IsRunning()) << "waits while the animator moves to the state";
    // Play switches without a fade, which leaves "Wave" neither current nor next; the next Update
    // sees that.
    animator->Play("Snap");
    Frames(1, kFrame);
    EXPECT_EQ(action->CurrentState(), ActionStates::Cancelled);
}

TEST_F(SimpleActionsTest, LoopingSimpleAnimationRunsUntilStoppedAndItsTriggerEndsTheLoop) {
    // A creature: no equipment, yet its stop trigger must still end the loop.
    MakeActor(false);
    auto* action =
        MakeAction<PlaySimpleAnimationActionController>("PlaySimpleAnimationActionController");
    PlaySimpleAnimationActionParameters parameter;
    parameter.Executer = actor;
    parameter.SetAnimatorState("Dance");
    parameter.IsLoop = true;
    parameter.StopTriggerParameter = "Stop";
    player->PlayAction(action, parameter);
    // 100 frames are 5 s, ten times the 0.5 s length of "Dance", so a loop that was timed like
    // other states would have ended long before.
    Frames(100, kFrame);
    EXPECT_TRUE(action->IsRunning());
    EXPECT_TRUE(IsCurrent("Dance"));
    // The transition out of "Dance" has the "Stop" trigger as its only condition, so reaching
    // "Idle" proves that Stop set it, even for a cancelled run.
    action->Stop(true);
    Frames(2, kFrame);
    EXPECT_TRUE(IsCurrent("Idle"));
}

TEST_F(SimpleActionsTest, SimpleAnimationOnTheBaseLayerLendsAndReturnsTheEquipmentLayer) {
    MakeActor(true);
    GameObject* axe = GameObject::Create("Axe");
    auto* item = axe->AddComponent<EquipableItem>();
    // MeleeOneHand has the value 6, the equipment layer expected below.
    item->GetEquipableData().m_playerAnimationLayer = PlayerAnimationLayers::MeleeOneHand;
    item->GetEquipableData().m_playerBaseAnimationLayer = PlayerAnimationLayers::MeleeTwoHanded;
    equipment->EquipPrimaryItem(item);
    // The equipment layer has to be on before the action starts, or there would be nothing to take
    // away and give back.
    equipment->ToggleEquipmentAnimatorLayer(true);
    auto* helper = actor->GetComponent<HumanAnimatorHelper>();
    ASSERT_EQ(helper->EquipLayer(), 6);

    auto* action =
        MakeAction<PlaySimpleAnimationActionController>("PlaySimpleAnimationActionController");
    PlaySimpleAnimationActionParameters parameter;
    parameter.Executer = actor;
    parameter.SetAnimatorState("Wave");
    // The parameter keeps its default layer 0, the one case in which the action touches the
    // equipment layer. Play switches it off at once, so no frame is needed before the checks.
    player->PlayAction(action, parameter);
    EXPECT_EQ(helper->EquipLayer(), 0);
    EXPECT_EQ(helper->EquipBaseLayer(), 0);
    // The layer comes back on a cancelled stop as well as on a completed one.
    action->Stop(true);
    EXPECT_EQ(helper->EquipLayer(), 6);
    EXPECT_EQ(helper->EquipBaseLayer(), 1) << "the synchronized base layer 7 is kept as layer 1";
}

TEST_F(SimpleActionsTest, SimpleAnimationChecksTheHelperAndTheState) {
    MakeActor(false);
    auto* action =
        MakeAction<PlaySimpleAnimationActionController>("PlaySimpleAnimationActionController");
    PlaySimpleAnimationActionParameters parameter;
    // No state of the controller has this name, so the check fails on HasState although helper and
    // animator are both there.
    parameter.SetAnimatorState("Moonwalk");
    parameter.Executer = actor;
    // Capturing starts before the first play so that the logged error is caught.
    LogCapture log;
    ErrorRegistry& missingState = player->PlayAction(action, parameter);
    ASSERT_EQ(missingState.ErrorCount(), 1);
    EXPECT_EQ(missingState.GetError(0).Description, "Can't find state in the animator");
    EXPECT_EQ(action->GetErrorRegistry().Context(),
              "Can't execute PlaySimpleAnimationActionController with StartState: Moonwalk");

    // An object without any components beyond its own basics reaches the other error. The same
    // action is used again, and a count of exactly one shows that the earlier error was not
    // carried over.
    GameObject* bare = GameObject::Create("Bare");
    parameter.Executer = bare;
    ErrorRegistry& noHelper = player->PlayAction(action, parameter);
    ASSERT_EQ(noHelper.ErrorCount(), 1);
    EXPECT_EQ(noHelper.GetError(0).Description,
              "The executer needs to have a AnimatorHelper attached");
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't find state in the animator"));
    // A refused action must not be left in the player's running list.
    EXPECT_EQ(player->RunningActions(), 0);
}

// --- Start-loop-exit ---------------------------------------------------------

class ThreeStatesTest : public SimpleActionsTest {
protected:
    void SetUp() override {
        SimpleActionsTest::SetUp();
        // The action looks for a HumanAnimatorHelper, so the actor has to be a human. MakeAction
        // goes through the player that MakeActor adds, hence the order.
        MakeActor(true);
        action = MakeAction<ThreeStatesAnimActionController>("ThreeStatesAnimActionController");
        parameter.Executer = actor;
        parameter.SetStartStateName("SitStart");
        parameter.SetExitParameterName("Exit");
        // "SitStart", "SitLoop" and "SitExit" share this tag, so moving between them does not
        // count as leaving; "Idle" has no tag and does.
        parameter.SetStatesTagName("Sit");
    }
    ThreeStatesAnimActionController* action = nullptr;
    ThreeStatesAnimActionParameter parameter;
};

TEST_F(ThreeStatesTest, LoopsUntilExitingAndEndsWhenTheTagIsLeft) {
    ASSERT_FALSE(player->PlayAction(action, parameter).HasErrors());
    EXPECT_TRUE(IsCurrent("SitStart")) << "the start state plays at once";
    // 20 frames are 1 s: "SitStart" takes 0.2 s and the rest is spent in "SitLoop", which has no
    // way out but the "Exit" parameter.
    Frames(20, kFrame);
    EXPECT_TRUE(IsCurrent("SitLoop"));
    EXPECT_TRUE(action->IsRunning());

    action->StartExiting();
    Frames(1, kFrame);
    EXPECT_TRUE(IsCurrent("SitExit"));
    EXPECT_FALSE(animator->GetBool("Exit")) << "the transition took the trigger";
    // The second call returns early because the action is already ending. Otherwise it would set
    // the trigger again with no transition left to take it.
    action->StartExiting();
    EXPECT_FALSE(animator->GetBool("Exit")) << "the exit is raised once";
    // The action lives on through the 0.3 s of "SitExit", which still has the tag, and completes
    // when "Idle" is reached.
    EXPECT_NEAR(SecondsUntilStopped(*action), 0.3f, 2.5f * kFrame);
    EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
    EXPECT_TRUE(IsCurrent("Idle"));
}

TEST_F(ThreeStatesTest, CancellingJumpsToIdle) {
    player->PlayAction(action, parameter);
    // 10 frames are 0.5 s, past the 0.2 s start state, so the cancel comes in the middle of the
    // loop.
    Frames(10, kFrame);
    action->Stop(true);
    // Checked without running a frame: a cancel plays "Idle" directly and skips "SitExit".
    EXPECT_TRUE(IsCurrent("Idle"));
    EXPECT_EQ(action->CurrentState(), ActionStates::Cancelled);
}

TEST_F(ThreeStatesTest, NeedsAHumanAnimatorHelper) {
    GameObject* creature = GameObject::Create("Creature");
    // The plain helper is not a HumanAnimatorHelper, so the lookup finds nothing, though the error
    // text speaks of an AnimatorHelper.
    creature->AddComponent<AnimatorHelper>();
    parameter.Executer = creature;
    LogCapture log;
    ErrorRegistry& errors = player->PlayAction(action, parameter);
    ASSERT_TRUE(errors.HasErrors());
    EXPECT_EQ(errors.GetError(0).Description,
              "The executer needs to have a AnimatorHelper attached");
    EXPECT_EQ(action->GetErrorRegistry().Context(),
              "Can't execute ThreeStatesAnimActionController with StartState: SitStart");
}

// --- Walk-to ------------------------------------------------------------------

class GoToTest : public SimpleActionsTest {
protected:
    // Sets up everything but the task itself: Move and Rotate are left for each test to choose.
    void SetUp() override {
        SimpleActionsTest::SetUp();
        MakeActor(true);
        speed = actor->AddComponent<HumanControllerMovementSpeed>();
        controller = actor->AddComponent<HumanController>();
        action = MakeAction<GoToActionController>("GoToActionController");
        parameter.Executer = actor;
        parameter.MovementController = controller;
        parameter.Time = 3.0f;
    }
    HumanControllerMovementSpeed* speed = nullptr;
    HumanController* controller = nullptr;
    GoToActionController* action = nullptr;
    GoToActionControllerParameter parameter;
};

TEST_F(GoToTest, ATargetWithinTheSquaredReachCountsAsReached) {
    struct Case {
        float distance;
        bool reached;
    };
    // Squared, the distances are 0.09 and 0.1024, so the two cases close in on the limit from both
    // sides.
    const Case cases[] = {{0.3f, true}, {0.32f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        parameter.TargetPosition = Vector3(c.distance, 5.0f, 0.0f);  // height does not count
        parameter.Move = true;
        player->PlayAction(action, parameter);
        // The direction override is taken as soon as the action plays, before any frame.
        EXPECT_TRUE(controller->IsOverridingMovementDirection());
        // Arrival is noticed on a frame, so even a target within reach needs one.
        Frames(1, kFrame);
        EXPECT_EQ(!action->IsRunning(), c.reached);
        if (!c.reached) {
            // The direction is the offset from the actor at the origin with its height dropped. It
            // is not normalized: its length is still 0.32.
            EXPECT_EQ(controller->OverrideDirection(), Vector3(c.distance, 0.0f, 0.0f));
            // A target out of reach would keep the action walking, so it is stopped by hand; the
            // release checks below then hold for both ways of ending.
            action->Stop(true);
        }
        EXPECT_FALSE(controller->IsOverridingMovementDirection()) << "the lock is released";
        EXPECT_EQ(controller->OverrideDirection(), Vector3::zero());
    }
}

TEST_F(GoToTest, TurningOnTheSpotEndsFacingTheDirection) {
    parameter.Rotate = true;
    // The actor faces forward along z, so a direction along x is a quarter turn away.
    parameter.DirectionToSource = Vector3(1.0f, 0.0f, 0.0f);
    player->PlayAction(action, parameter);
    EXPECT_EQ(action->State(), GoToActionStates::ROTATING) << "no move: it only turns";
    Frames(2, kFrame);
    EXPECT_TRUE(action->IsRunning()) << "still facing forward, 90 degrees off";
    EXPECT_TRUE(speed->HasCustomMovementSpeed());
    // A custom speed of zero keeps the actor in place while the override direction tells it where
    // to turn.
    EXPECT_EQ(speed->CustomMovementSpeed(), 0.0f);
    EXPECT_EQ(controller->OverrideDirection(), parameter.DirectionToSource);

    // The test turns the actor itself rather than waiting for the movement code. The small
    // remaining angle shows that the action accepts a near match and needs no exact one.
    actor->transform()->SetForward(Vector3(1.0f, 0.0f, 0.15f));  // about 8.5 degrees off
    Frames(1, kFrame);
    EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
    EXPECT_FALSE(speed->HasCustomMovementSpeed());
    EXPECT_FALSE(controller->IsOverridingMovementDirection());
}

TEST_F(GoToTest, NeitherMovingNorTurningEndsAtOnceWithAWarning) {
    LogCapture log;
    // Having nothing to do is not an error: the play is accepted, warns and completes within the
    // call, so no frame is run here.
    EXPECT_FALSE(player->PlayAction(action, parameter).HasErrors());
    EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] You shouldnt be calling this GoToActionController with "
                             "move and rotate false"));
    // Even this immediate end must leave no override behind.
    EXPECT_FALSE(controller->IsOverridingMovementDirection());
    EXPECT_EQ(player->RunningActions(), 0);
}

TEST_F(GoToTest, ARecordWithoutAMovementControllerIsRefused) {
    // SetUp filled in the controller, so it is cleared here to make it the one thing missing.
    parameter.MovementController.Reset();
    parameter.Move = true;
    LogCapture log;
    ErrorRegistry& errors = player->PlayAction(action, parameter);
    ASSERT_TRUE(errors.HasErrors());
    EXPECT_EQ(errors.GetError(0).Code, GoToActionController::NO_MOVEMENT_CONTROLLER_ERROR.Code);
    EXPECT_EQ(action->GetErrorRegistry().Context(),
              "Error trying to play GoToActionController Action GoToActionController");
}

// --- Gathering ---------------------------------------------------------------

TEST_F(SimpleActionsTest, GatheringEndsWhenTheAnimationReportsItsEnd) {
    MakeActor(true);
    auto* action = MakeAction<GatheringAnimationsAction>("GatheringAnimationsAction");
    GatherActionParameter parameter;
    parameter.Executer = actor;
    parameter.AnimationLayer = PlayerAnimationLayers::Base;
    parameter.AnimationStateName = "Chop";
    parameter.AnimationSpeed = 2.0f;
    player->PlayAction(action, parameter);
    // The flags and the speed are set within PlayAction, so they can be read before the first
    // frame.
    EXPECT_TRUE(animator->GetBool("Gathering"));
    EXPECT_FALSE(animator->GetBool("FinishedContextualAction"));
    EXPECT_EQ(animator->speed(), 2.0f);
    // The clip's end event at 0.9 s, at double speed from the cross-fade's start.
    EXPECT_NEAR(SecondsUntilStopped(*action), 0.45f, 1.5f * kFrame);
    EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
    // A completed run clears "Gathering", leaves "FinishedContextualAction" false and puts the
    // speed back to 1.
    EXPECT_FALSE(animator->GetBool("Gathering"));
    EXPECT_FALSE(animator->GetBool("FinishedContextualAction"));
    EXPECT_EQ(animator->speed(), 1.0f);

    player->PlayAction(action, parameter);
    // The second run is cancelled before a single frame, so the clip's end event cannot have fired
    // yet. Unlike a normal end, the cancel raises "FinishedContextualAction" and goes straight to
    // "Idle".
    action->Stop(true);
    EXPECT_TRUE(animator->GetBool("FinishedContextualAction"));
    EXPECT_TRUE(IsCurrent("Idle"));
    // 30 frames are 1.5 s, well past the moment the end event would have come. A late report must
    // not turn the cancelled run into a completed one.
    Frames(30, kFrame);
    EXPECT_EQ(action->CurrentState(), ActionStates::Cancelled) << "the old end is not heard";
}

TEST_F(SimpleActionsTest, GatheringWithoutAnimatorReportsItAtTheStop) {
    MakeActor(true);
    auto* action = MakeAction<GatheringAnimationsAction>("GatheringAnimationsAction");
    GatherActionParameter parameter;
    // The executer has neither an animator nor a helper.
    parameter.Executer = GameObject::Create("NoAnimator");
    player->PlayAction(action, parameter);
    // Capturing starts only after the play, so the error found below must come from the two calls
    // that follow.
    LogCapture log;
    action->FinishGatheringAnimation();
    action->Stop(false);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Animator missing!"));
    EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
}

// --- Throw ---------------------------------------------------------------------

class ThrowTest : public SimpleActionsTest {
protected:
    void SetUp() override {
        SimpleActionsTest::SetUp();
        MakeActor(true);
        action = MakeAction<ThrowObjectAction>("ThrowObjectAction");
        GameObject* axe = GameObject::Create("ThrowingAxe");
        LogCapture quiet;  // the bare weapon misses its stats
        // The weapon stays inactive while it is put together, so its throw state is set before it
        // becomes active.
        axe->SetActive(false);
        weapon = axe->AddComponent<TestThrowable>();
        weapon->m_throwStateName = "ThrowAxe";
        axe->SetActive(true);
        parameter.Executer = actor;
        parameter.ThrowableObject = weapon;
        // The action is already running when a test begins; the tests only ask it for throws.
        player->PlayAction(action, parameter);
    }
    // Starts a throw whose callbacks write to the list: "first out" or "first failed" for the
    // release, "first reloaded" for the end. The list is captured by reference and must outlive
    // the throw, while the name is copied.
    void Throw(std::vector<std::string>& heard, const std::string& name) {
        action->ThrowObject(
            1.0f, [&heard, name](bool ok) { heard.push_back(name + (ok ? " out" : " failed")); },
            [&heard, name] { heard.push_back(name + " reloaded"); });
    }
    ThrowObjectAction* action = nullptr;
    TestThrowable* weapon = nullptr;
    ThrowObjectActionParameter parameter;
};

TEST_F(ThrowTest, TheObjectLeavesAtItsShareOfTheAnimationAndTheEndIsReported) {
    std::vector<std::string> heard;
    Throw(heard, "first");
    Frames(1, kFrame);
    // Accepts both a throw state still being faded in and one already current, on the upper body
    // layer.
    EXPECT_TRUE(animator->IsInTransition(5) || IsCurrent("ThrowAxe", 5));
    Frames(3, kFrame);
    EXPECT_TRUE(heard.empty()) << "0.15 s of 1 s";
    // Nothing had left after four frames and the object is out after six, so the release falls in
    // between.
    Frames(2, kFrame);
    EXPECT_EQ(heard, std::vector<std::string>{"first out"});
    // These bring the total to 26 frames or 1.3 s, past the end of the 1 s throw state, so the
    // second callback is due.
    Frames(20, kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"first out", "first reloaded"}));
    EXPECT_TRUE(action->IsRunning()) << "the throw step stops it";
}

TEST_F(ThrowTest, AThrowStartedAgainFailsTheFirstAndStartsOver) {
    std::vector<std::string> heard;
    Throw(heard, "first");
    // Two frames are too few for the object to leave, so the first throw is still pending when the
    // second begins.
    Frames(2, kFrame);
    Throw(heard, "second");
    // The failure is reported inside the second call, before any frame. The first throw is never
    // reported again after that.
    EXPECT_EQ(heard, std::vector<std::string>{"first failed"});
    Frames(5, kFrame);
    EXPECT_EQ(heard, (std::vector<std::string>{"first failed", "second out"}));

    // Thrown once the object had left the hand: the new throw leaves again.
    Throw(heard, "third");
    // Six frames are enough for a full release, as in the test above, so the third throw starts
    // from the beginning instead of continuing the second.
    Frames(6, kFrame);
    // Only the last entry is checked; what the second throw reports when it is replaced is left
    // open.
    EXPECT_EQ(heard.back(), "third out");
}

TEST_F(ThrowTest, StoppingForgetsTheThrow) {
    std::vector<std::string> heard;
    Throw(heard, "first");
    action->Stop(true);
    // 30 frames are 1.5 s, enough for both the release and the end of the animation. Neither
    // callback may come, and the stop itself reports no failure either, unlike a throw that is
    // replaced.
    Frames(30, kFrame);
    EXPECT_TRUE(heard.empty());
}

// --- Break ---------------------------------------------------------------------

TEST_F(SimpleActionsTest, BreakingLastsOneSecondEveryTime) {
    MakeActor(true);
    auto* action = MakeAction<BreakEquipableAction>("BreakEquipableAction");
    EquipableActionParameter parameter;
    parameter.Executer = actor;
    parameter.AnimationLayer = PlayerAnimationLayers::Base;
    parameter.AnimationStateName = "Snap";
    // "Snap" lasts 3 s, or 2 s at this speed, so an end after 1 s cannot come from the clip.
    parameter.AnimationSpeed = 1.5f;
    // The second round reuses the same action: time left over from the first would make it end too
    // early.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_FALSE(player->PlayAction(action, parameter).HasErrors());
        EXPECT_EQ(animator->speed(), 1.5f);
        EXPECT_NEAR(SecondsUntilStopped(*action), 1.0f, 1.5f * kFrame);
        EXPECT_EQ(action->CurrentState(), ActionStates::Completed);
        // The action ends in the middle of the clip and does not send the animator back to "Idle".
        EXPECT_TRUE(IsCurrent("Snap"));
        EXPECT_EQ(animator->speed(), 1.5f) << "the speed is left as set";
    }
}

}  // namespace
