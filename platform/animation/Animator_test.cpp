/*
 * Steps an Animator by hand with chosen time deltas and checks what each step leaves behind:
 * states, transitions, clip events, layer weights and root motion. The fixture writes a shared
 * controller and binds it to a fresh actor before each test, and tests that need other layers or
 * transitions write their own file and switch to it. Expected times follow one rule: the delta
 * times the animator's speed, the state's speed and its multiplier, divided by the clip length.
 * Calls such as Play, SetTrigger or CrossFade set up a change, and the following Update carries
 * time forward, so the order of calls and the size of each step are part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/log/Debug.h"
#include "platform/math/MathTesting.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

using namespace platform;

namespace {

// Idle loops with events at its start and middle; Swing runs at twice its
// speed times "SwingSpeed" and leaves for Idle at its end; Die holds its last
// frame; Walk carries the body forward.
constexpr const char* kHuman = R"({
  "parameters": [ { "name": "Speed", "type": "Float" },
                  { "name": "SwingSpeed", "type": "Float", "default": 1 },
                  { "name": "Attack", "type": "Trigger" },
                  { "name": "Moving", "type": "Bool" },
                  { "name": "Count", "type": "Int" } ],
  "layers": [
    { "name": "Base", "defaultState": "Idle",
      "states": [
        { "name": "Idle", "length": 1, "loop": true,
          "events": [ { "time": 0, "functionName": "Step", "intParameter": 1 },
                      { "time": 0.5, "functionName": "Step", "intParameter": 2 } ] },
        { "name": "Walk", "tag": "Move", "length": 2, "loop": true, "rootMotionSpeed": [0, 0, 2] },
        { "name": "Swing", "tag": "Attack", "length": 1, "speed": 2, "speedParameter": "SwingSpeed",
          "events": [ { "time": 0.5, "functionName": "Hit", "stringParameter": "blade",
                        "floatParameter": 1.5 } ] },
        { "name": "Die", "length": 1, "rootMotionSpeed": [0, 0, 1],
          "events": [ { "time": 0.9, "functionName": "Dead" } ] } ],
      "transitions": [
        { "from": "Any", "to": "Swing", "conditions": [ { "parameter": "Attack", "mode": "If" } ] },
        { "from": "Swing", "to": "Idle", "hasExitTime": true, "exitTime": 1 },
        { "from": "Idle", "to": "Walk", "duration": 0.5,
          "conditions": [ { "parameter": "Speed", "mode": "Greater", "threshold": 0.1 } ] } ] },
    { "name": "Upper", "weight": 0.5,
      "states": [ { "name": "Aim", "length": 1, "loop": true },
                  { "name": "Reload", "length": 1,
                    "events": [ { "time": 0.25, "functionName": "Reloaded" } ] } ] } ]
})";

// Hears the clip events of its object.
class EventLog : public Component, public IAnimationEventReceiver {
public:
    // Events are kept in the order they arrive. Tests clear the list between phases so that each
    // comparison starts from nothing.
    std::vector<AnimationEvent> events;
    void OnAnimationClipEvent(const AnimationEvent& e) override { events.push_back(e); }

    // The integer is appended only when it is not 0, so a Step event with 1 reads "Step1" and a
    // Hit event without a number reads "Hit". An event that sets 0 explicitly cannot be told apart
    // from one that sets nothing.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const AnimationEvent& e : events)
            out.push_back(e.functionName +
                          (e.intParameter != 0 ? std::to_string(e.intParameter) : ""));
        return out;
    }
};

// Each test starts with the Human controller bound, Idle on the base layer and Aim on the upper
// one, with parameters and weights at the values the controller gives.
class AnimatorTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Human.json", kHuman);
        actor = GameObject::Create("Actor");
        animator = actor->AddComponent<Animator>();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a controller that does
        // not load shows up here once and not as a string of follow-on failures.
        ASSERT_TRUE(animator->SetController("Human"));
    }
    // Moves the static controller folder off this test's root, for the sake of tests that run
    // later in the process.
    void TearDown() override {
        AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    // Counts passes of the clip and is not wrapped: 1.5 means halfway through the second pass.
    float NormTime(int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer).normalizedTime;
    }
    // Looks at the current state only. During a fade that is still the state being left; the one
    // being entered has to be asked for through GetNextAnimatorStateInfo.
    bool In(std::string_view state, int layer = 0) const {
        return animator->GetCurrentAnimatorStateInfo(layer).IsName(state);
    }

    // Set anew in SetUp for each test; the tests use these pointers without deleting what they
    // point to.
    GameObject* actor = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(AnimatorTest, ParametersAnswerByNameAndByHash) {
    EXPECT_EQ(animator->GetFloat("SwingSpeed"), 1.0f) << "the default";
    animator->SetFloat(Animator::StringToHash("Speed"), 2.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    animator->SetInteger("Count", 7);
    EXPECT_EQ(animator->GetInteger(Animator::StringToHash("Count")), 7);
    animator->SetBool("Moving", true);
    EXPECT_TRUE(animator->GetBool(Animator::StringToHash("Moving")));
    animator->ResetTrigger("Moving");
    EXPECT_FALSE(animator->GetBool("Moving")) << "flags and triggers answer each other's calls";
    animator->SetTrigger(Animator::StringToHash("Moving"));
    EXPECT_TRUE(animator->GetBool("Moving"));

    LogCapture log;
    // Two ways for a write to be refused: the name is not declared, or it is declared with another
    // type. Both only warn, and the value of Count set above must survive.
    animator->SetFloat("Sped", 1.0f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter 'Sped' does not exist"));
    animator->SetFloat("Count", 1.0f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "parameter 'Count' has another type"));
    EXPECT_EQ(animator->GetInteger("Count"), 7) << "a refused call changes nothing";

    // Rebinding brings every parameter checked here back to its starting value; neither declares a
    // default, so both read 0.
    animator->Rebind();
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_EQ(animator->GetInteger("Count"), 0);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItStartsAndWaitsWhileItCannot) {
    animator->SetTrigger("Attack");
    // The transition to Swing has no duration, so the state changes within this one step. Swing
    // starts at 0 and does not take over the 0.01 s: the next step of 0.1 s at state speed 2 puts
    // it at exactly 0.2.
    animator->Update(0.01f);
    EXPECT_TRUE(In("Swing"));
    EXPECT_FALSE(animator->GetBool("Attack"));

    animator->SetTrigger("Attack");
    animator->Update(0.1f);
    EXPECT_TRUE(In("Swing")) << "Any does not restart the state the layer is in";
    EXPECT_NEAR(NormTime(), 0.2f, 1e-5f);
    EXPECT_TRUE(animator->GetBool("Attack")) << "the trigger waits";

    // The remaining 0.4 s adds 0.8 to the 0.2 already played, which reaches the exit time of 1.
    // Only one transition is taken in this step: the layer is seen in Idle before the waiting
    // trigger fires in the next one.
    animator->Update(0.4f);  // Swing reaches its exit time
    EXPECT_TRUE(In("Idle"));
    animator->Update(0.01f);
    EXPECT_TRUE(In("Swing")) << "the waiting trigger fires from Idle";
    EXPECT_FALSE(animator->GetBool("Attack"));

    animator->Play("Idle");
    animator->SetTrigger("Attack");
    // Takes back the trigger before any step has seen it. Left set, it would open the transition
    // from Any, which is tried ahead of the one from Idle to Walk.
    animator->ResetTrigger("Attack");
    animator->SetFloat("Speed", 1.0f);
    animator->Update(0.01f);
    EXPECT_TRUE(In("Idle"));
    EXPECT_TRUE(animator->IsInTransition(0)) << "a condition on a float starts the walk";
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Walk"));
}

// Transitions from any state are tried before those from the current state
// wherever they are listed; of each kind the first open one is taken, and
// only its triggers are used up. An upper layer resting in a state nothing
// leaves still keeps its clock and answers a state played on it.
TEST_F(AnimatorTest, TransitionOrderAndALayerRestingInAStateWithNoWayOut) {
    WriteFile("controllers/Order.json", R"({
      "parameters": [ { "name": "Go", "type": "Trigger" }, { "name": "Panic", "type": "Trigger" } ],
      "layers": [
        { "name": "Base", "defaultState": "A",
          "states": [ { "name": "A", "length": 1, "loop": true }, { "name": "B", "length": 1 },
                      { "name": "C", "length": 1 } ],
          "transitions": [
            { "from": "A", "to": "B", "conditions": [ { "parameter": "Go", "mode": "If" } ] },
            { "from": "Any", "to": "C", "conditions": [ { "parameter": "Panic", "mode": "If" } ] },
            { "from": "A", "to": "C", "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
        { "name": "Arms", "weight": 1, "defaultState": "Rest",
          "states": [ { "name": "Rest", "length": 2, "loop": true }, { "name": "Swing", "length": 1 } ],
          "transitions": [ { "from": "Swing", "to": "Rest", "hasExitTime": true, "exitTime": 1 } ] } ] })");
    // goLeft tells whether Go must still be set after the step, which shows whether the transition
    // that was taken used it up.
    struct Case {
        bool go;
        bool panic;
        const char* state;
        bool goLeft;
    };
    // With Go alone, two transitions from A are open and the first listed wins, giving B. With
    // both set, the one from Any leads to C although it is listed second; it uses only Panic, so
    // Go stays set.
    const Case cases[] = {
        {true, false, "B", false},
        {false, true, "C", false},
        {true, true, "C", true},
        {false, false, "A", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.go ? "Go " : "") + (c.panic ? "Panic" : ""));
        // Setting the controller again starts the case over, even though it is the same cached
        // one. The third case leaves Go set, and the fourth relies on finding it cleared.
        ASSERT_TRUE(animator->SetController("Order"));
        if (c.go)
            animator->SetTrigger("Go");
        if (c.panic)
            animator->SetTrigger("Panic");
        animator->Update(0.01f);
        // Accepts the expected state either as the target of a running fade or as the current
        // state, so the check does not depend on whether the transition takes time.
        EXPECT_TRUE(animator->IsInTransition(0)
                        ? animator->GetNextAnimatorStateInfo(0).IsName(c.state)
                        : In(c.state));
        EXPECT_EQ(animator->GetBool("Go"), c.goLeft);
        EXPECT_FALSE(animator->GetBool("Panic"));
    }

    ASSERT_TRUE(animator->SetController("Order"));
    animator->Update(0.5f);
    EXPECT_TRUE(In("Rest", 1));
    // Half a second of a 2 s clip is a quarter of a pass.
    EXPECT_NEAR(NormTime(1), 0.25f, 1e-6f);
    animator->Play("Swing", 1);
    animator->Update(0.6f);
    EXPECT_TRUE(In("Swing", 1));
    // Swing gets to 1.2, past its exit time of 1. The 0.2 s beyond it is dropped and not handed to
    // Rest, which is why one more second of the 2 s clip gives 0.5 below and not 0.6.
    animator->Update(0.6f);
    EXPECT_TRUE(In("Rest", 1)) << "the played state leaves at its exit time";
    animator->Update(1.0f);
    EXPECT_NEAR(NormTime(1), 0.5f, 1e-6f);
}

// Each animator takes its transitions from the controller it holds: animators
// of different controllers stepped in turn keep to their own, and a
// controller read again after the cache was cleared brings its new
// transitions, wherever it lands in memory, while an animator still holding
// the old one keeps the old.
TEST_F(AnimatorTest, TransitionsFollowTheControllerEachAnimatorHolds) {
    // Writes a controller in which Go leads from A to the given target. Everything else is the
    // same from file to file, so the target alone tells which controller's transitions were used.
    const auto write = [this](const char* name, const char* target) {
        WriteFile(std::string("controllers/") + name + ".json",
                  std::string(R"({ "parameters": [ { "name": "Go", "type": "Trigger" } ],
          "layers": [ { "name": "Base", "defaultState": "A",
            "states": [ { "name": "A", "length": 1, "loop": true }, { "name": "B", "length": 1 },
                        { "name": "C", "length": 1 } ],
            "transitions": [ { "from": "A", "to": ")") +
                      target + R"(", "conditions": [ { "parameter": "Go", "mode": "If" } ] } ] },
            { "name": "Arms", "weight": 1, "defaultState": "Rest",
              "states": [ { "name": "Rest", "length": 2, "loop": true } ] } ] })");
    };
    write("ToB", "B");
    write("ToC", "C");
    // The helper returns a value, so it uses EXPECT_TRUE: GoogleTest's ASSERT macros only work in
    // functions that return void.
    const auto make = [](const char* name, const char* controller) {
        Animator* a = GameObject::Create(name)->AddComponent<Animator>();
        EXPECT_TRUE(a->SetController(controller));
        return a;
    };
    Animator* toB = make("ToB", "ToB");
    Animator* toC = make("ToC", "ToC");
    Animator* heldB = make("Held", "ToB");
    // The cache lets go of the controllers, but the animators made above still hold theirs.
    // Rewriting the file now gives two live controllers under the name ToB, one leading to B and
    // one to C.
    AnimatorController::ClearCache();
    write("ToB", "C");
    Animator* reloaded = make("Reloaded", "ToB");
    // Both controllers are alive at this point, so their addresses must differ. Equal ones would
    // mean the file was not read again.
    ASSERT_NE(reloaded->runtimeAnimatorController(), heldB->runtimeAnimatorController());

    struct Case {
        Animator* animator;
        const char* state;
    };
    const Case cases[] = {{toB, "B"}, {toC, "C"}, {heldB, "B"}, {reloaded, "C"}};
    // All animators are stepped before any is checked, so one that picked up its neighbour's
    // transitions would show. The second round repeats this once each controller has already been
    // used.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.animator->gameObject()->name());
            // No transition leads out of the states reached in the first round, so each animator
            // is put back in A before Go is set again.
            c.animator->Play("A", 0);
            c.animator->SetTrigger("Go");
            c.animator->Update(0.01f);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(c.animator->gameObject()->name());
            EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName(c.state));
            EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(1).IsName("Rest"));
        }
    }

    // Once nothing holds them, the controllers read so far go, and the file
    // read once more brings its own transitions again.
    for (Animator* a : {toB, heldB, reloaded})
        a->SetController(std::shared_ptr<const AnimatorController>());
    // With the old ToB controllers released, the next one may be given an address that was used
    // before. Transitions remembered by address alone would then lead to C, while the file written
    // next leads to B.
    AnimatorController::ClearCache();
    write("ToB", "B");
    Animator* again = make("Again", "ToB");
    again->SetTrigger("Go");
    again->Update(0.01f);
    EXPECT_TRUE(again->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, CrossFadeMovesTheCurrentStateAfterItsDuration) {
    // Duration and offset are both in seconds here, and -1 leaves the layer to be found by the
    // state's name.
    animator->CrossFadeInFixedTime("Walk", 0.5f, -1, 0.4f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(In("Idle"));
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.2f)
        << "0.4 s into a 2 s clip";

    animator->Update(0.25f);
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Base.Walk"));
    animator->Update(0.25f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(In("Walk"));
    // The new state keeps the time it played during the fade: it began at 0.2, and 0.5 s of a 2 s
    // clip adds 0.25.
    EXPECT_NEAR(NormTime(), 0.45f, 1e-5f);
    // Outside a transition there is no next state, and the answer carries a name hash of 0.
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);

    // A normalized duration counts passes of the state left: 0.5 x 2 s.
    animator->CrossFade("Idle", 0.5f);
    // Walk takes 2 s for a pass, so the fade lasts 1 s: 0.75 s leaves it running and another 0.25
    // s completes it.
    animator->Update(0.75f);
    EXPECT_TRUE(animator->IsInTransition(0));
    animator->Update(0.25f);
    EXPECT_TRUE(In("Idle"));

    // Interrupting goes on from the state the first transition was heading for.
    animator->CrossFadeInFixedTime("Walk", 1.0f);
    animator->CrossFadeInFixedTime("Die", 1.0f);
    EXPECT_TRUE(In("Walk"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Die"));

    LogCapture log;
    // Naming a layer confines the search to it. Aim exists only on layer 1, so asking for it on
    // layer 0 just warns.
    animator->CrossFadeInFixedTime("Aim", 0.1f, 0);
    EXPECT_TRUE(log.Contains(LogType::Warning, "state 'Aim' could not be found on layer 0"));
    animator->Play(Animator::StringToHash("Aim"));
    EXPECT_TRUE(In("Aim", 1)) << "layer -1 finds the layer that has the state";
}

TEST_F(AnimatorTest, NormalizedTimeAdvancesWithAnimatorSpeedStateSpeedAndMultiplier) {
    animator->Update(1.5f);
    EXPECT_FLOAT_EQ(NormTime(), 1.5f) << "not wrapped";

    animator->Play("Swing");
    animator->SetFloat("SwingSpeed", 0.5f);
    animator->SetSpeed(3.0f);
    animator->Update(0.1f);
    EXPECT_NEAR(NormTime(), 0.3f, 1e-5f) << "0.1 s x 3 x 2 x 0.5 over a 1 s clip";
    // The factors are reported apart: speed is the state's own 2 and the multiplier is the
    // parameter's 0.5. The animator's speed of 3 appears in neither.
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.speed, 2.0f);
    EXPECT_EQ(info.speedMultiplier, 0.5f);
    EXPECT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.IsTag("Attack"));
    EXPECT_FALSE(info.loop);

    animator->SetSpeed(0.0f);
    // The upper layer already rests in Aim, so this fades a state into itself. An explicit
    // cross-fade starts a transition even then, unlike a transition from Any, which does not
    // re-enter the current state.
    animator->CrossFadeInFixedTime("Aim", 0.2f, 1);
    animator->Update(5.0f);
    EXPECT_NEAR(NormTime(), 0.3f, 1e-5f) << "speed 0 freezes every layer";
    EXPECT_TRUE(animator->IsInTransition(1)) << "and its transitions";
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(1).normalizedTime, 0.0f);
    animator->SetSpeed(1.0f);
    // Nothing of the 0.2 s fade was used up while the speed was 0, so it needs its full length now
    // and ends exactly with this step.
    animator->Update(0.2f);
    EXPECT_FALSE(animator->IsInTransition(1));
}

// An upper layer resting where nothing leaves still keeps the clock a
// playing state would: by the animator's speed, the state's speed and its
// multiplier parameter, over the clip's length.
TEST_F(AnimatorTest, ARestingLayerKeepsTimeByItsStatesSpeedAndMultiplier) {
    WriteFile("controllers/Resting.json", R"({
      "parameters": [ { "name": "Pace", "type": "Float", "default": 1 } ],
      "layers": [
        { "name": "Base", "states": [ { "name": "Idle", "length": 1, "loop": true } ] },
        { "name": "Plain", "weight": 1,
          "states": [ { "name": "Hold", "length": 2, "loop": true } ] },
        { "name": "Paced", "weight": 1,
          "states": [ { "name": "March", "length": 4, "speed": 2, "speedParameter": "Pace",
                        "loop": true } ] } ] })");
    struct Case {
        float pace;
        float animatorSpeed;
        float plain;  // normalized time of "Hold" after 0.5 s
        float paced;  // and of "March"
    };
    // In the second case March gets 0.5 s x 2 x 1.5 over 4 s, which is 0.375, while Hold ignores
    // the parameter and stays at 0.25. The third doubles both layers through the animator's speed.
    // In the last, a negative pace holds March at 0 and does not run it backwards.
    const Case cases[] = {
        {1.0f, 1.0f, 0.25f, 0.25f},
        {1.5f, 1.0f, 0.25f, 0.375f},
        {1.0f, 2.0f, 0.5f, 0.5f},
        {-1.0f, 1.0f, 0.25f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pace " + std::to_string(c.pace) + ", speed " +
                     std::to_string(c.animatorSpeed));
        // Binding the controller again puts the layers' clocks back to 0, so no case adds to the
        // time of the one before.
        ASSERT_TRUE(animator->SetController("Resting"));
        animator->SetFloat("Pace", c.pace);
        animator->SetSpeed(c.animatorSpeed);
        // Two steps make up the 0.5 s, so the clock also has to add up from one step to the next.
        animator->Update(0.25f);
        animator->Update(0.25f);
        EXPECT_NEAR(NormTime(1), c.plain, 1e-6f);
        EXPECT_NEAR(NormTime(2), c.paced, 1e-6f);
    }
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimesAndAgainOnEveryLoop) {
    auto* log = actor->AddComponent<EventLog>();
    animator->Update(0.25f);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Step1"})) << "a state's first frame";
    // Time lands exactly on the event at 0.5 and then moves on to 0.75. Step2 must come once: a
    // step includes the time it ends on and leaves out the one it started from.
    animator->Update(0.25f);
    animator->Update(0.25f);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Step1", "Step2"}));
    // Ends exactly on 1.0, where the next pass begins, so the event at time 0 fires a second time
    // in this step.
    animator->Update(0.25f);
    animator->Update(1.0f);  // 1.0 -> 2.0 passes the middle and the next start
    EXPECT_EQ(log->Names(),
              (std::vector<std::string>{"Step1", "Step2", "Step1", "Step2", "Step1"}));
    EXPECT_TRUE(log->events.back().animatorStateInfo.IsName("Idle"));
    EXPECT_FLOAT_EQ(log->events.back().animatorStateInfo.normalizedTime, 2.0f);

    log->events.clear();
    // Four steps of 0.5 s take a 1 s clip to 2.0. The event at 0.9 lies within the first pass
    // only, since a state that does not loop has no second one, though its normalized time keeps
    // counting.
    animator->Play("Die");
    for (int i = 0; i < 4; ++i)
        animator->Update(0.5f);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Dead"})) << "once in a state that ends";
    EXPECT_TRUE(In("Die")) << "holding its last frame";
    EXPECT_FLOAT_EQ(NormTime(), 2.0f);

    log->events.clear();
    // The third argument is a normalized entry time. The step goes from 0.6 to 0.8, since Swing
    // runs at speed 2, and the event at 0.5 lies before both.
    animator->Play("Swing", 0, 0.6f);
    animator->Update(0.1f);
    EXPECT_TRUE(log->events.empty()) << "events before the entry time are skipped";
    // Play enters Swing afresh although the layer is already in it. The step of 0 s then covers
    // nothing but the entry point, which is enough to fire the event there.
    animator->Play("Swing", 0, 0.5f);
    animator->Update(0.0f);
    ASSERT_EQ(log->Names(), (std::vector<std::string>{"Hit"})) << "the entry time is included";
    EXPECT_EQ(log->events[0].stringParameter, "blade");
    EXPECT_EQ(log->events[0].floatParameter, 1.5f);
    EXPECT_EQ(log->events[0].animatorClipInfo.clip->name, "Swing");

    log->events.clear();
    // Weight 0 removes the layer's influence but does not stop its clock, so the event at 0.25 is
    // passed in the 0.3 s step.
    animator->SetLayerWeight(1, 0.0f);
    animator->Play("Reload", 1);
    animator->Update(0.3f);
    EXPECT_EQ(log->Names(), (std::vector<std::string>{"Reloaded"})) << "at layer weight 0 too";
}

TEST_F(AnimatorTest, HasStateLayerWeightsAndLayerIndices) {
    // Short names and full paths both work, as hash or as text. A layer that does not exist, such
    // as 2 here, simply has no states.
    EXPECT_TRUE(animator->HasState(0, Animator::StringToHash("Swing")));
    EXPECT_TRUE(animator->HasState(0, "Base.Swing"));
    EXPECT_FALSE(animator->HasState(1, "Swing"));
    EXPECT_FALSE(animator->HasState(2, "Aim"));

    EXPECT_EQ(animator->layerCount(), 2);
    EXPECT_EQ(animator->GetLayerIndex("Upper"), 1);
    EXPECT_EQ(animator->GetLayerIndex("Lower"), -1);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.5f);
    // Weights above 1 are cut to 1; those within range are kept as given.
    animator->SetLayerWeight(1, 1.7f);
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);
    animator->SetLayerWeight(1, 0.25f);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.25f);
    animator->SetLayerWeight(0, 0.0f);
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f) << "the base layer always weighs 1";

    LogCapture log;
    animator->SetLayerWeight(4, 1.0f);
    EXPECT_TRUE(log.Contains(LogType::Warning, "invalid layer index 4"));
    // Rebinding also drops weights set at run time and returns to the controller's 0.5.
    animator->Rebind();
    EXPECT_EQ(animator->GetLayerWeight(1), 0.5f);
}

TEST_F(AnimatorTest, RootMotionDeltaFollowsTheBaseLayerInWorldSpace) {
    actor->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    animator->Play("Walk");
    animator->Update(0.5f);
    // Walk moves 2 units a second along its own z axis, so half a second gives 1 unit, and the 90
    // degree turn about y points it along world x.
    EXPECT_TRUE(mathtest::Near(animator->deltaPosition(), Vector3(1, 0, 0), 1e-5f));
    EXPECT_TRUE(mathtest::Near(actor->transform()->position(), Vector3::zero(), 1e-6f))
        << "the transform stays without applyRootMotion";

    animator->SetApplyRootMotion(true);
    animator->SetSpeed(2.0f);
    animator->Update(0.5f);
    // Speed 2 doubles the distance: 0.5 s x 2 x 2 is 2 units. The total is 2 and not 3 because the
    // delta from before applyRootMotion was switched on was never added.
    EXPECT_TRUE(mathtest::Near(actor->transform()->position(), Vector3(2, 0, 0), 1e-5f));

    animator->SetSpeed(1.0f);
    animator->CrossFadeInFixedTime("Idle", 1.0f);
    // Walk alone would move 1 unit in this step. It is weighted by the fade as it stands at the
    // end of the step, one half, and Idle adds no motion.
    animator->Update(0.5f);
    EXPECT_TRUE(mathtest::Near(animator->deltaPosition(), Vector3(0.5f, 0, 0), 1e-5f))
        << "half of the walk's motion halfway into the fade";

    animator->Play("Die");
    animator->Update(0.75f);
    // Die goes from 0.75 to 1.25, but its clip ends at 1, so only 0.25 s counts at 1 unit a
    // second.
    animator->Update(0.5f);
    EXPECT_TRUE(mathtest::Near(animator->deltaPosition(), Vector3(0.25f, 0, 0), 1e-5f))
        << "only the clip time up to the end moves";
    animator->Update(0.5f);
    EXPECT_TRUE(mathtest::Near(animator->deltaPosition(), Vector3::zero(), 1e-6f));
}

TEST_F(AnimatorTest, EngineFramesAdvanceEnabledAnimatorsByScaledTime) {
    // Here the engine's own frames step the animator: 5 x 0.02 s is 0.1. At time scale 0.5 the
    // same frames add only 0.05.
    Frames(5, 0.02f);
    EXPECT_NEAR(NormTime(), 0.1f, 1e-5f);
    Time::SetTimeScale(0.5f);
    Frames(5, 0.02f);
    EXPECT_NEAR(NormTime(), 0.15f, 1e-5f);

    animator->SetEnabled(false);
    Frames(5, 0.02f);
    EXPECT_NEAR(NormTime(), 0.15f, 1e-5f) << "a disabled animator does not advance";
    // The delta given by hand is taken as it is: the full 0.05 is added although the time scale is
    // still 0.5.
    animator->Update(0.05f);
    EXPECT_NEAR(NormTime(), 0.2f, 1e-5f) << "stepping by hand still works";
    animator->SetEnabled(true);
    // The component is enabled again, so it is the inactive object alone that keeps the frames
    // from advancing it.
    actor->SetActive(false);
    Frames(5, 0.02f);
    EXPECT_NEAR(NormTime(), 0.2f, 1e-5f);
}

// No step runs between the setters and the getters, so this covers only the storing of values: one
// set per goal, with weights limited to 1.
TEST_F(AnimatorTest, IKGoalsAndLookAtAreRecorded) {
    animator->SetIKPosition(AvatarIKGoal::LeftHand, Vector3(1, 2, 3));
    animator->SetIKRotation(AvatarIKGoal::LeftHand, Quaternion::Euler(0, 45, 0));
    animator->SetIKPositionWeight(AvatarIKGoal::LeftHand, 0.75f);
    animator->SetIKRotationWeight(AvatarIKGoal::RightFoot, 2.0f);
    animator->SetLookAtPosition(Vector3(0, 1, 5));
    animator->SetLookAtWeight(0.5f);

    EXPECT_EQ(animator->GetIKPosition(AvatarIKGoal::LeftHand), Vector3(1, 2, 3));
    EXPECT_EQ(animator->GetIKRotation(AvatarIKGoal::LeftHand), Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.75f);
    EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f) << "goals are apart";
    EXPECT_EQ(animator->GetIKRotationWeight(AvatarIKGoal::RightFoot), 1.0f) << "clamped";
    EXPECT_EQ(animator->GetLookAtPosition(), Vector3(0, 1, 5));
    EXPECT_EQ(animator->GetLookAtWeight(), 0.5f);
}

TEST_F(AnimatorTest, LayerWeightFadesOverAnimatorTimeAndStopsOnASetWeight) {
    animator->FadeLayerWeight(1, 1.0f, 0.25f);  // from 0.5
    EXPECT_TRUE(animator->IsLayerWeightFading(1));
    // Half of the 0.25 s duration covers half of the way from 0.5 to 1, giving 0.75.
    animator->Update(0.125f);
    EXPECT_NEAR(animator->GetLayerWeight(1), 0.75f, 1e-5f);
    animator->SetSpeed(0.0f);
    animator->Update(0.1f);
    EXPECT_NEAR(animator->GetLayerWeight(1), 0.75f, 1e-5f) << "a hit stop holds the fade";
    animator->SetSpeed(1.0f);
    // Only 0.125 s of the fade is left, so this step overshoots it. The weight must stop exactly
    // on the target, hence the exact comparison.
    animator->Update(0.2f);
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f) << "lands on its target";
    EXPECT_FALSE(animator->IsLayerWeightFading(1));

    animator->FadeLayerWeight(1, 0.0f, 1.0f);
    animator->Update(0.5f);
    animator->FadeLayerWeight(1, 1.0f, 0.5f);  // turned back: from where it was
    // The first fade was at 0.5 when it was replaced. Half of the new 0.5 s duration covers half
    // of the way from there to 1, again 0.75.
    animator->Update(0.25f);
    EXPECT_NEAR(animator->GetLayerWeight(1), 0.75f, 1e-5f);
    animator->SetLayerWeight(1, 0.1f);
    animator->Update(0.25f);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.1f) << "a set weight stops the fade";

    animator->FadeLayerWeight(1, 3.0f, 0.0f);
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f) << "no duration: at once, clamped";
    // The base layer's weight is fixed, and a fade on it leaves it at 1, just as setting a weight
    // does.
    animator->FadeLayerWeight(0, 0.0f, 1.0f);
    animator->Update(1.0f);
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
}

TEST_F(AnimatorTest, OverrideLayersHideTheLayersBelowAndAdditiveOnesDoNot) {
    WriteFile("controllers/Layered.json", R"({ "layers": [
        { "name": "Base", "states": [ { "name": "Idle", "length": 1 } ] },
        { "name": "Upper", "weight": 0.5,
          "states": [ { "name": "Aim", "tag": "Aiming", "length": 1 } ] },
        { "name": "Flinch", "blending": "Additive", "weight": 1,
          "states": [ { "name": "Hit", "length": 1 } ] } ] })");
    ASSERT_TRUE(animator->SetController("Layered"));
    EXPECT_FALSE(animator->IsLayerAdditive(1));
    EXPECT_TRUE(animator->IsLayerAdditive(2));
    EXPECT_EQ(animator->GetLayerInfluence(2), 1.0f);
    EXPECT_EQ(animator->GetLayerInfluence(1), 0.5f) << "the additive layer hides nothing";
    // The base layer keeps what Upper leaves open, 1 - 0.5. Flinch has weight 1 and sits on top,
    // but being additive it takes nothing away, so the result is not 0.
    EXPECT_EQ(animator->GetLayerInfluence(0), 0.5f);
    animator->SetLayerWeight(1, 1.0f);
    // An override layer at full weight covers the base completely.
    EXPECT_EQ(animator->GetLayerInfluence(0), 0.0f);
    // The controller has layers 0 to 2, so index 3 has no influence and reads 0.
    EXPECT_EQ(animator->GetLayerInfluence(3), 0.0f);

    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsTag("Aiming"));
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(2).IsTag("Aiming"));

    WriteFile("controllers/AdditiveBase.json", R"({ "layers": [
        { "name": "Base", "blending": "Additive", "states": [ { "name": "Idle", "length": 1 } ] } ] })");
    LogCapture log;
    EXPECT_EQ(AnimatorController::Load("AdditiveBase"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "the base layer cannot be additive"));
}

TEST_F(AnimatorTest, StateTagsAnswerForTheCurrentStateOfEachLayer) {
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Attack"));
    animator->SetTrigger("Attack");
    animator->Update(0.01f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Attack"));
    animator->CrossFadeInFixedTime("Walk", 0.5f, 0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Attack")) << "until the fade ends";
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsTag("Move"));
    // Swing runs at speed 2 and so gets to its exit time within this same half second. The fade
    // already under way decides, and the layer ends up in Walk and not in Idle.
    animator->Update(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsTag("Move"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsTag("")) << "untagged";
}
