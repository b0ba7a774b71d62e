#include "platform/animation/StateMachineBehaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

// Writes down what its animator calls, under the name the controller gives
// it; as a machine's behaviour it sets "Pick" to its "pick" on entry.
class CallLog : public StateMachineBehaviour {
public:
    std::string name;
    int pick = 0;
    std::vector<std::string> calls;

    void Deserialize(JsonReader& reader) override {
        reader.Optional("name", name);
        reader.Optional("pick", pick);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& info, int layer) override {
        calls.push_back("enter " + std::to_string(layer) + (info.IsName(name) ? "" : " ?"));
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&, int) override {
        calls.push_back("update");
    }
    void OnStateMachineEnter(Animator& animator, int pathHash) override {
        calls.push_back(pathHash == Animator::StringToHash("Base.Variants") ? "machine" : "?");
        animator.SetInteger("Pick", pick);
    }
};
REGISTER_STATE_MACHINE_BEHAVIOUR(CallLog);

std::string Controller(int pick) {
    return R"({
  "parameters": [ { "name": "Go", "type": "Trigger" }, { "name": "Pick", "type": "Int" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [
      { "name": "Idle", "length": 1, "loop": true,
        "behaviours": [ { "type": "CallLog", "name": "Idle" } ] },
      { "name": "Walk", "length": 1, "loop": true,
        "behaviours": [ { "type": "CallLog", "name": "Walk" } ] },
      { "name": "A", "length": 1 }, { "name": "B", "length": 1 } ],
    "stateMachines": [ { "name": "Variants", "defaultState": "A",
      "entries": [ { "to": "B", "conditions": [ { "parameter": "Pick", "mode": "Equals",
                                                  "threshold": 1 } ] } ],
      "behaviours": [ { "type": "CallLog", "name": "Variants", "pick": )" +
           std::to_string(pick) + R"( } ] } ],
    "transitions": [
      { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Go", "mode": "If" } ] },
      { "from": "Walk", "to": "Variants", "conditions": [ { "parameter": "Go", "mode": "If" } ] } ]
  } ] })";
}

class StateMachineBehaviourTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnimatorController::SetFolder(Root() / "controllers");
    }
    void TearDown() override {
        AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
    Animator* Make(const std::string& controller) {
        auto* animator = GameObject::Create("Actor")->AddComponent<Animator>();
        EXPECT_TRUE(animator->SetController(controller));
        return animator;
    }
    static CallLog* Behaviour(const Animator& animator, size_t index) {
        return dynamic_cast<CallLog*>(animator.GetBehaviours().at(index));
    }
};

TEST_F(StateMachineBehaviourTest, AStatesBehavioursHearItsEntryThenEachLaterUpdate) {
    WriteFile("controllers/Calls.json", Controller(0));
    Animator* animator = Make("Calls");
    Animator* other = Make("Calls");
    ASSERT_EQ(animator->GetBehaviours().size(), 3u);
    CallLog* idle = Behaviour(*animator, 0);
    CallLog* walk = Behaviour(*animator, 1);
    ASSERT_NE(idle, nullptr);
    EXPECT_NE(idle, Behaviour(*other, 0)) << "each animator has its own";

    animator->Update(0.1f);
    animator->Update(0.1f);
    animator->SetTrigger("Go");
    animator->Update(0.1f);  // leaves for Walk after Idle's update
    animator->Update(0.1f);
    animator->Update(0.1f);
    EXPECT_EQ(idle->calls, (std::vector<std::string>{"enter 0", "update", "update"}));
    EXPECT_EQ(walk->calls, (std::vector<std::string>{"enter 0", "update"}));
    EXPECT_TRUE(Behaviour(*other, 0)->calls.empty());

    animator->Play("Idle");
    animator->Update(0.1f);
    EXPECT_EQ(idle->calls.back(), "enter 0") << "a replay enters again";
    animator->Rebind();
    EXPECT_NE(animator->GetBehaviour<CallLog>(), nullptr);
    EXPECT_TRUE(animator->GetBehaviour<CallLog>()->calls.empty()) << "fresh instances";
}

TEST_F(StateMachineBehaviourTest, AMachinesBehavioursHearItsEntryBeforeItsEntriesChooseAState) {
    struct Case {
        int pick;
        const char* state;
    } const cases[] = {{0, "A"}, {1, "B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        AnimatorController::ClearCache();
        WriteFile("controllers/Calls.json", Controller(c.pick));
        Animator* animator = Make("Calls");
        animator->SetTrigger("Go");
        animator->Update(0.1f);
        animator->SetTrigger("Go");
        animator->Update(0.1f);
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.state));
        EXPECT_EQ(Behaviour(*animator, 2)->calls, std::vector<std::string>{"machine"});
        EXPECT_FALSE(animator->GetBool("Go")) << "the trigger was consumed";
    }
}

TEST_F(StateMachineBehaviourTest, AnUnknownBehaviourOrFieldIsAnErrorOfTheController) {
    struct Case {
        const char* behaviour;
        const char* field;
        const char* message;
    } const cases[] = {
        {R"({ "type": "Nope" })", "layers[0].states[0].behaviours[0].type",
         "unknown behaviour 'Nope'"},
        {R"({ "type": "CallLog", "nmae": "x" })", "layers[0].states[0].behaviours[0].nmae",
         "unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.behaviour);
        AnimatorController::ClearCache();
        WriteFile("controllers/Broken.json",
                  std::string(R"({ "layers": [ { "name": "Base", "states": [
                      { "name": "Idle", "length": 1, "behaviours": [ )") +
                      c.behaviour + " ] } ] } ] }");
        ContentErrors errors;
        EXPECT_EQ(AnimatorController::Load("Broken", &errors), nullptr);
        bool found = false;
        for (const ContentError& e : errors)
            found = found || (e.field == c.field && e.message.find(c.message) != std::string::npos);
        EXPECT_TRUE(found) << errors.ToString();
    }
}

}  // namespace
