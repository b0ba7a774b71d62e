/*
 * Writes controller and template JSON under the fixture's root, reads it back through
 * AnimatorController::Load or Instantiate, and checks both the parsed result and the way bad input
 * is reported. The controller folder and the cache are reached by static calls, so they are shared
 * by whatever runs in the same process: the fixture points the folder at its own root before each
 * test and away again afterwards, and a test that rewrites a controller under the same name clears
 * the cache before loading it. Load reports failures to the caller's error list when one is passed
 * and to the log otherwise.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

// The folder outlives the fixture object because it is set through a static call. Without the
// reset in TearDown, a later test in the same process would still look for controllers under this
// test's root.
class AnimatorControllerTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnimatorController::SetFolder(Root() / "controllers");
    }
    void TearDown() override {
        AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
    // The file name without its extension is the name Load takes, so Controller("Small", ...)
    // pairs with Load("Small"). The path must stay in step with the folder chosen in SetUp.
    void Controller(std::string_view name, std::string_view json) {
        WriteFile("controllers/" + std::string(name) + ".json", json);
    }
};

// Several entries differ from what a fallback would give: the default state is the second one
// listed, so its index is 1 and not 0, and Walk's later event is written first, so file order and
// time order disagree. Changing these values weakens the checks built on them.
constexpr const char* kSmall = R"({
  "parameters": [ { "name": "Speed", "type": "Float", "default": 0.5 },
                  { "name": "Count", "type": "Int", "default": 3 },
                  { "name": "Go", "type": "Trigger" } ],
  "layers": [
    { "name": "Base", "defaultState": "Walk",
      "states": [ { "name": "Idle", "length": 1, "loop": true },
                  { "name": "Walk", "tag": "Move", "clip": "walk_fwd", "length": 2,
                    "speedParameter": "Speed", "rootMotionSpeed": [0, 0, 1.5],
                    "events": [ { "time": 1.5, "functionName": "Late" },
                                { "time": 0.5, "functionName": "Early", "intParameter": 4 } ] } ],
      "transitions": [ { "from": "Any", "to": "Idle",
                         "conditions": [ { "parameter": "Go", "mode": "If" } ] },
                       { "from": "Walk", "to": "Idle", "hasExitTime": true, "exitTime": 0.75,
                         "duration": 0.25,
                         "conditions": [ { "parameter": "Count", "mode": "Equals",
                                           "threshold": 2 } ] } ] },
    { "name": "Upper", "states": [ { "name": "Aim", "length": 1 } ] } ]
})";

}  // namespace

TEST_F(AnimatorControllerTest, ControllerReadsItsParametersLayersStatesAndTransitionsOnce) {
    Controller("Small", kSmall);
    auto c = AnimatorController::Load("Small");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(AnimatorController::Load("Small"), c) << "cached";

    ASSERT_EQ(c->parameters().size(), 3u);
    EXPECT_EQ(c->parameters()[0].defaultFloat, 0.5f);
    EXPECT_EQ(c->parameters()[1].defaultInt, 3);
    EXPECT_EQ(c->parameters()[2].type, AnimatorControllerParameterType::Trigger);
    // Lookup goes by hash and yields the position in the parameter list: Count is declared second,
    // hence 1.
    EXPECT_EQ(c->FindParameter(Animator::StringToHash("Count")), 1);

    ASSERT_EQ(c->layers().size(), 2u);
    const AnimatorControllerLayer& base = c->layers()[0];
    EXPECT_EQ(base.defaultWeight, 1.0f);
    EXPECT_EQ(base.defaultState, 1);
    EXPECT_EQ(c->layers()[1].defaultWeight, 0.0f) << "upper layers start faded out";
    EXPECT_EQ(c->layers()[1].defaultState, 0) << "the first state without a default";

    const AnimatorState& walk = base.states[1];
    EXPECT_EQ(walk.clip.name, "walk_fwd");
    EXPECT_EQ(walk.clip.length, 2.0f);
    EXPECT_EQ(walk.speed, 1.0f);
    // The parameter is held as an index, not as a name: 0 is Speed, the first one declared.
    EXPECT_EQ(walk.speedParameter, 0);
    EXPECT_FALSE(walk.loop);
    EXPECT_EQ(walk.rootMotionSpeed, Vector3(0, 0, 1.5f));
    EXPECT_EQ(walk.tagHash, Animator::StringToHash("Move"));
    // A full path is the layer name, a dot and the state name. The state can be looked up by the
    // hash of that path, as FindState shows below.
    EXPECT_EQ(walk.fullPathHash, Animator::StringToHash("Base.Walk"));
    ASSERT_EQ(walk.clip.events.size(), 2u);
    EXPECT_EQ(walk.clip.events[0].functionName, "Early") << "events sorted by time";
    EXPECT_EQ(walk.clip.events[0].intParameter, 4);
    EXPECT_EQ(c->FindState(0, Animator::StringToHash("Base.Walk")), 1);
    // The search stays within the given layer. Walk exists only on layer 0, so layer 1 answers -1.
    EXPECT_EQ(c->FindState(1, Animator::StringToHash("Walk")), -1);

    ASSERT_EQ(base.transitions.size(), 2u);
    // Any has no state index of its own; a source of -1 stands for it. Named states become
    // indices: Walk is 1 and Idle is 0.
    EXPECT_EQ(base.transitions[0].source, -1);
    EXPECT_EQ(base.transitions[1].source, 1);
    EXPECT_EQ(base.transitions[1].destination, 0);
    EXPECT_TRUE(base.transitions[1].hasExitTime);
    EXPECT_EQ(base.transitions[1].exitTime, 0.75f);
    EXPECT_EQ(base.transitions[1].duration, 0.25f);
    EXPECT_EQ(base.transitions[1].conditions[0].mode, AnimatorConditionMode::Equals);
}

TEST_F(AnimatorControllerTest, BrokenControllerIsReportedWithItsFileAndField) {
    // Pairs a faulty controller with the error it must raise: the exact path of the field, with
    // indices counted from 0, and a fragment of the message.
    struct Case {
        std::string json;
        const char* field;
        const char* message;
    };
    const std::string kStates =
        R"("states": [ { "name": "A", "length": 1 }, { "name": "B", "length": 1 } ])";
    // Each entry breaks one rule. For example, an event at time 2 in a clip of length 1 is
    // reported at layers[0].states[0].events[0].time, and a Float tested with the mode If is
    // reported at the condition's mode, not at the parameter. The last entry stops in the middle
    // of the JSON, and its message has to mention a line.
    const Case cases[] = {
        {R"({ "layers": [ { "name": "L", "states": [ { "name": "A", "length": 1, "lenght": 2 } ] } ] })",
         "layers[0].states[0].lenght", "unknown field"},
        {R"({ "layers": [ { "name": "L", "states": [ { "name": "A", "length": 0 } ] } ] })",
         "layers[0].states[0].length", "above 0"},
        {R"({ "layers": [ { "name": "L", "states": [ { "name": "A", "length": 1, "speedParameter": "S" } ] } ] })",
         "layers[0].states[0].speedParameter", "unknown parameter 'S'"},
        {R"({ "layers": [ { "name": "L", "states": [ { "name": "A", "length": 1,
               "events": [ { "time": 2, "functionName": "F" } ] } ] } ] })",
         "layers[0].states[0].events[0].time", "clip length"},
        {R"({ "layers": [ { "name": "L", "states": [ { "name": "A", "length": 1 }, { "name": "A", "length": 1 } ] } ] })",
         "layers[0].states[1].name", "duplicate state 'A'"},
        {R"({ "parameters": [ { "name": "F", "type": "Float" } ],
              "layers": [ { "name": "L", )" +
             kStates + R"(,
                "transitions": [ { "from": "A", "to": "B",
                  "conditions": [ { "parameter": "F", "mode": "If" } ] } ] } ] })",
         "layers[0].transitions[0].conditions[0].mode", "cannot test parameter 'F'"},
        {R"({ "layers": [ { "name": "L", )" + kStates + R"(,
                "transitions": [ { "from": "A", "to": "C", "hasExitTime": true } ] } ] })",
         "layers[0].transitions[0].to", "unknown state 'C'"},
        {R"({ "layers": [ { "name": "L", )" + kStates + R"(,
                "transitions": [ { "from": "A", "to": "B" } ] } ] })",
         "layers[0].transitions[0]", "needs a condition or an exit time"},
        {R"({ "parameters": [ { "name": "T", "type": "Switch" } ], "layers": [ { "name": "L", )" +
             kStates + "} ] }",
         "parameters[0].type", "unknown value 'Switch'"},
        {R"({ "layers": [ { "name": "L", "weight": 0.5, )" + kStates + "} ] }", "layers[0].weight",
         "always 1"},
        {R"({ "layers": [] })", "layers", "at least one layer"},
        {R"({ "layers": [ { "name": "L", )", "", "line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // All cases share the name Broken, so the cache is emptied to have each Load read the file
        // written just after this.
        AnimatorController::ClearCache();
        Controller("Broken", c.json);
        ContentErrors errors;
        EXPECT_EQ(AnimatorController::Load("Broken", &errors), nullptr);
        // One matching error is enough: file, field and message must agree in the same entry,
        // while further errors in the list do not fail the case.
        bool found = false;
        for (const ContentError& e : errors) {
            found = found || (e.file.ends_with("Broken.json") && e.field == c.field &&
                              e.message.find(c.message) != std::string::npos);
        }
        EXPECT_TRUE(found) << errors.ToString();
    }

    LogCapture log;
    EXPECT_EQ(AnimatorController::Load("Missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Missing.json")) << "logged when no list is given";
}

TEST_F(AnimatorControllerTest, TemplateAnimatorBindsItsControllerOrFailsNamingIt) {
    Controller("Small", kSmall);
    // The components name their controller by the same short name that Load takes. The second
    // template refers to one for which no file is written.
    WriteFile("templates/Actor.json", R"({ "name": "Actor",
        "components": [ { "type": "Animator", "controller": "Small", "applyRootMotion": true } ] })");
    WriteFile("templates/Broken.json", R"({ "name": "Broken",
        "components": [ { "type": "Animator", "controller": "Nowhere" } ] })");

    GameObject* actor = Instantiate("Actor");
    ASSERT_NE(actor, nullptr);
    auto* animator = actor->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    // Comparing addresses works because Load returns the cached object, so the animator must hold
    // that very controller and not a copy.
    EXPECT_EQ(animator->runtimeAnimatorController(), AnimatorController::Load("Small").get());
    EXPECT_TRUE(animator->applyRootMotion());
    // No Update has been called here, so the default state is entered when the controller is
    // bound.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));

    LogCapture log;
    // A missing controller makes the whole instantiation fail instead of yielding an actor without
    // one. The log must name both the file that was not found and the template field that asked
    // for it.
    EXPECT_EQ(Instantiate("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Nowhere.json"));
    EXPECT_TRUE(log.Contains(LogType::Error, "components[0].controller"));
}
