/*
 * Runs small trees written as inline JSON and checks how composites, decorators, aborts, shared
 * variables and error reports behave. The fixture parses the text into an asset, puts a tree
 * component on a new actor and builds it. A test then sets the results its leaf tasks will return,
 * ticks by hand and compares the counts those tasks kept. Since the tree does not tick on its own,
 * each count can be traced to a particular Tick call.
 */
#include "platform/behavior/BehaviorTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/behavior/BehaviorTreeAsset.h"
#include "platform/behavior/TaskRegistry.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

namespace platform {
namespace {

// An action whose result the test sets; it counts its moments.
class Probe : public Action {
public:
    void OnAwake() override { ++awakes; }
    void OnStart() override { ++starts; }
    TaskStatus OnUpdate() override {
        ++updates;
        return result;
    }
    // Counts interrupted runs as well as finished ones, which is how the abort tests see that a
    // branch was ended.
    void OnEnd() override { ++ends; }
    void OnReset() override { ++resets; }

    // Read on each update, so a test can change the outcome between two ticks. A probe left alone
    // succeeds at once.
    TaskStatus result = TaskStatus::Success;
    int awakes = 0;
    int starts = 0;
    int updates = 0;
    int ends = 0;
    int resets = 0;
};

// A conditional that answers its shared flag.
class Flag : public Conditional {
public:
    // The last argument makes the field required: a Flag without m_flag is refused as a missing
    // field.
    void Deserialize(TaskReader& reader) override { reader.Shared("m_flag", m_flag, true); }
    TaskStatus OnUpdate() override {
        // Lets a test tell a condition that answered false from one that was never asked.
        ++updates;
        return m_flag.Value() ? TaskStatus::Success : TaskStatus::Failure;
    }
    SharedBool m_flag;
    int updates = 0;
};

// Writes its value into a shared variable, to show two tasks share storage.
class SetCounter : public Action {
public:
    void Deserialize(TaskReader& reader) override {
        reader.Shared("m_target", m_target, true);
        // A plain field, read straight from the JSON; without it the task adds 1.
        reader.Json().Optional("add", m_add);
    }
    TaskStatus OnUpdate() override {
        // Reads and writes through the variable's storage, so when the target is shared, the next
        // task bound to it starts from this sum.
        m_target.SetValue(m_target.Value() + m_add);
        return TaskStatus::Success;
    }
    SharedInt m_target;
    int m_add = 1;
};

// Refers to other tasks by name.
class Pointer : public Action {
public:
    // The element type limits what a name may refer to: a name that belongs to a task other than a
    // Probe is reported like one that does not exist.
    void Deserialize(TaskReader& reader) override { reader.TaskReferences("m_probes", m_probes); }
    std::vector<Probe*> m_probes;
};

// Registration lets the JSON below use these class names as a node's "type".
REGISTER_TASK(Probe);
REGISTER_TASK(Flag);
REGISTER_TASK(SetCounter);
REGISTER_TASK(Pointer);

class BehaviorTreeTest : public testkit::EngineTest {
protected:
    // Uses EXPECT rather than ASSERT, because ASSERT macros can only return from a void function.
    // Each call replaces the kept asset, so finish with one tree before building the next.
    BehaviorTree& Build(const std::string& text) {
        ContentErrors errors;
        m_asset = BehaviorTreeAsset::FromText(text, errors);
        EXPECT_TRUE(m_asset) << errors.ToString();
        GameObject* actor = GameObject::Create("Actor");
        auto* tree = actor->AddComponent<BehaviorTree>();
        EXPECT_TRUE(tree->SetTree(m_asset.get()));
        return *tree;
    }
    // The name must belong to a Probe in this tree, since the result is handed back as a
    // reference.
    static Probe& P(BehaviorTree& tree, std::string_view name) {
        auto* probe = dynamic_cast<Probe*>(tree.FindTaskByName(name));
        EXPECT_NE(probe, nullptr) << name;
        return *probe;
    }

    // The component keeps only a plain pointer to its asset, so the fixture has to own it for as
    // long as the tree is used.
    std::unique_ptr<BehaviorTreeAsset> m_asset;
};

TEST_F(BehaviorTreeTest, SequenceAndSelectorResumeTheirRunningChild) {
    BehaviorTree& tree = Build(R"({ "root": { "type": "Sequence", "children": [
        { "type": "Probe", "name": "a" },
        { "type": "Selector", "children": [
            { "type": "Probe", "name": "b" },
            { "type": "Probe", "name": "c" } ] },
        { "type": "Probe", "name": "d" } ] } })");
    Probe& a = P(tree, "a");
    Probe& b = P(tree, "b");
    Probe& c = P(tree, "c");
    Probe& d = P(tree, "d");
    // The awake call has already come from SetTree, before any tick.
    EXPECT_EQ(a.awakes, 1);

    b.result = TaskStatus::Failure;
    c.result = TaskStatus::Running;
    // On the first tick a succeeds, b fails and c stays running, which makes the selector, the
    // sequence and the root Running too.
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    // The sequence resumes at the running selector, which resumes at c.
    EXPECT_EQ(a.updates, 1);
    EXPECT_EQ(b.updates, 1);
    EXPECT_EQ(c.starts, 1);
    // One start but two updates: a resumed task is updated again without being started again.
    EXPECT_EQ(c.updates, 2);
    EXPECT_EQ(d.updates, 0);

    c.result = TaskStatus::Success;
    d.result = TaskStatus::Failure;
    // c's success completes the selector, so the sequence moves on to d within the same tick, and
    // d's failure fails the root.
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
    EXPECT_EQ(c.ends, 1);
    EXPECT_EQ(d.ends, 1);
    EXPECT_EQ(tree.RootStatus(), TaskStatus::Failure);

    // A finished tree starts over from its first child.
    d.result = TaskStatus::Success;
    // b still fails and c still succeeds, so this run passes through all four probes and ends in
    // Success.
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    EXPECT_EQ(a.starts, 2);
}

TEST_F(BehaviorTreeTest, LowerPriorityBranchInterruptsARunningOne) {
    BehaviorTree& tree = Build(R"({
      "variables": { "Seen": { "type": "bool", "value": false } },
      "root": { "type": "Selector", "children": [
        { "type": "Sequence", "abortType": "LowerPriority", "children": [
            { "type": "Flag", "name": "seen", "m_flag": { "shared": "Seen" } },
            { "type": "Probe", "name": "chase" } ] },
        { "type": "Probe", "name": "wander" } ] } })");
    Probe& chase = P(tree, "chase");
    Probe& wander = P(tree, "wander");
    chase.result = TaskStatus::Running;
    wander.result = TaskStatus::Running;

    // The first tick fails on "seen" and falls through to wander. The second asks "seen" again,
    // gets the same Failure and leaves wander running.
    tree.Tick();
    tree.Tick();
    EXPECT_EQ(wander.updates, 2);
    EXPECT_EQ(chase.updates, 0);

    ASSERT_TRUE(tree.SetVariableValue("Seen", true));
    // "seen" now answers Success where its last run gave Failure. That change ends wander and
    // starts chase in the same tick.
    tree.Tick();
    EXPECT_EQ(wander.ends, 1) << "the interrupted branch is ended";
    EXPECT_EQ(chase.starts, 1);

    // The running higher branch has no abort of its own: losing sight does
    // not stop the chase.
    tree.SetVariableValue("Seen", false);
    tree.Tick();
    // One update from the interrupting tick and one from this tick.
    EXPECT_EQ(chase.updates, 2);
    EXPECT_EQ(chase.ends, 0);
}

// Only the conditions a branch reached are asked again: one behind a failed
// condition never ran, and asking it would interrupt the running branch on
// every tick.
TEST_F(BehaviorTreeTest, LowerPriorityAbortAsksOnlyTheConditionsItsBranchReached) {
    BehaviorTree& tree = Build(R"({
      "variables": { "Seen": { "type": "bool", "value": false },
                     "Near": { "type": "bool", "value": true } },
      "root": { "type": "Selector", "children": [
        { "type": "Sequence", "abortType": "LowerPriority", "children": [
            { "type": "Flag", "name": "seen", "m_flag": { "shared": "Seen" } },
            { "type": "Flag", "name": "near", "m_flag": { "shared": "Near" } },
            { "type": "Probe", "name": "chase" } ] },
        { "type": "Probe", "name": "wander" } ] } })");
    Probe& wander = P(tree, "wander");
    auto* near = static_cast<Flag*>(tree.FindTaskByName("near"));
    ASSERT_NE(near, nullptr);
    wander.result = TaskStatus::Running;
    // "seen" fails on the first tick, so the sequence stops there and "near" has no earlier result
    // to compare with. Near is true from the start, so asking it would look like a change each
    // time.
    for (int tick = 0; tick < 4; ++tick)
        tree.Tick();
    EXPECT_EQ(wander.starts, 1) << "the wander is never interrupted";
    EXPECT_EQ(wander.updates, 4);
    EXPECT_EQ(near->updates, 0) << "the condition behind the failed one is not asked";

    ASSERT_TRUE(tree.SetVariableValue("Seen", true));
    // With "seen" true the sequence restarts, asks "near" for the first time, passes it and
    // reaches chase.
    tree.Tick();
    EXPECT_EQ(wander.ends, 1);
    EXPECT_EQ(P(tree, "chase").starts, 1);
}

TEST_F(BehaviorTreeTest, SelfAbortEndsItsOwnBranchWhenAConditionFails) {
    BehaviorTree& tree = Build(R"({
      "variables": { "HasTarget": { "type": "bool", "value": true } },
      "root": { "type": "Selector", "children": [
        { "type": "Sequence", "abortType": "Self", "children": [
            { "type": "Flag", "m_flag": { "shared": "HasTarget" } },
            { "type": "Probe", "name": "chase" } ] },
        { "type": "Probe", "name": "idle" } ] } })");
    Probe& chase = P(tree, "chase");
    chase.result = TaskStatus::Running;
    // HasTarget starts true, so these two ticks get past the condition and leave chase running
    // with two updates.
    tree.Tick();
    tree.Tick();
    EXPECT_EQ(chase.updates, 2);

    tree.SetVariableValue("HasTarget", false);
    // The changed condition ends chase and fails the sequence, and the selector goes on to idle in
    // the same tick. Idle is a probe with the default result, hence Success.
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    EXPECT_EQ(chase.ends, 1);
    // Still two: chase is ended without getting another update first.
    EXPECT_EQ(chase.updates, 2);
    EXPECT_EQ(P(tree, "idle").updates, 1);
}

TEST_F(BehaviorTreeTest, DecoratorsAndParallel) {
    struct Case {
        const char* name;
        const char* root;
        TaskStatus child;
        std::vector<TaskStatus> ticks;
        // Compared with the probe's starts, so it counts separate runs of the child, not updates
        // of one long run.
        int childRuns;
    };
    // The repeater with count 3 shows the pacing: each tick runs the child once, so two ticks
    // return Running and the third returns Success, with three starts in all. UntilFailure has no
    // count, so a child that keeps succeeding leaves it Running for as many ticks as are listed.
    const Case cases[] = {
        {"inverter",
         R"({ "type": "Inverter", "children": [ { "type": "Probe", "name": "x" } ] })",
         TaskStatus::Success,
         {TaskStatus::Failure},
         1},
        {"return success",
         R"({ "type": "ReturnSuccess", "children": [ { "type": "Probe", "name": "x" } ] })",
         TaskStatus::Failure,
         {TaskStatus::Success},
         1},
        {"repeater runs one child run a tick",
         R"({ "type": "Repeater", "count": 3, "children": [ { "type": "Probe", "name": "x" } ] })",
         TaskStatus::Success,
         {TaskStatus::Running, TaskStatus::Running, TaskStatus::Success},
         3},
        {"repeater ends on failure",
         R"({ "type": "Repeater", "repeatForever": true, "endOnFailure": true,
             "children": [ { "type": "Probe", "name": "x" } ] })",
         TaskStatus::Failure,
         {TaskStatus::Failure},
         1},
        {"until failure keeps going",
         R"({ "type": "UntilFailure", "children": [ { "type": "Probe", "name": "x" } ] })",
         TaskStatus::Success,
         {TaskStatus::Running, TaskStatus::Running},
         2},
        {"parallel waits for all",
         R"({ "type": "Parallel", "children": [ { "type": "Probe", "name": "x" }, { "type": "Probe", "name": "y" } ] })",
         TaskStatus::Success,
         {TaskStatus::Success},
         1},
    };
    // Each case builds its own tree on its own actor, so the probe counts start from zero.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BehaviorTree& tree = Build(std::string(R"({ "root": )") + c.root + "}");
        P(tree, "x").result = c.child;
        for (TaskStatus expected : c.ticks)
            EXPECT_EQ(tree.Tick(), expected);
        EXPECT_EQ(P(tree, "x").starts, c.childRuns);
    }

    BehaviorTree& tree = Build(R"({ "root": { "type": "Parallel", "children": [
        { "type": "Probe", "name": "x" }, { "type": "Probe", "name": "y" } ] } })");
    // x holds the parallel open while y, with its default Success, finishes on the first tick.
    P(tree, "x").result = TaskStatus::Running;
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    EXPECT_EQ(P(tree, "y").starts, 1) << "a finished child is not run again";
    P(tree, "y").result = TaskStatus::Failure;
    P(tree, "x").result = TaskStatus::Failure;
    // y has already finished, so the failure that decides the result comes from x.
    EXPECT_EQ(tree.Tick(), TaskStatus::Failure);
    EXPECT_EQ(P(tree, "x").ends, 1);
}

TEST_F(BehaviorTreeTest, SharedVariablesAndReferences) {
    BehaviorTree& tree = Build(R"({
      "variables": { "Count": { "type": "int", "value": 5 } },
      "root": { "type": "Sequence", "children": [
        { "type": "SetCounter", "m_target": { "shared": "Count" }, "add": 2 },
        { "type": "SetCounter", "m_target": { "shared": "Count" }, "add": 10 },
        { "type": "SetCounter", "name": "local", "m_target": 100 },
        { "type": "Probe", "name": "p" },
        { "type": "Pointer", "name": "ptr", "m_probes": ["p"] } ] } })");
    tree.Tick();
    // Both shared counters work on one storage: 5 + 2 + 10 = 17. The third has a value of its own
    // and leaves Count alone.
    EXPECT_EQ(*tree.Variables().Find<int>("Count"), 17);
    auto* local = dynamic_cast<SetCounter*>(tree.FindTaskByName("local"));
    // Its own 100 plus the default step of 1.
    EXPECT_EQ(local->m_target.Value(), 101);
    EXPECT_FALSE(local->m_target.IsShared());
    auto* pointer = dynamic_cast<Pointer*>(tree.FindTaskByName("ptr"));
    ASSERT_EQ(pointer->m_probes.size(), 1u);
    // The reference is the very task in this tree, not a copy.
    EXPECT_EQ(pointer->m_probes[0], &P(tree, "p"));
    // Count is stored as an int, so the lookup for a float finds nothing and the value stays 17.
    EXPECT_FALSE(tree.SetVariableValue<float>("Count", 1.0f)) << "a wrong type is refused";
}

TEST_F(BehaviorTreeTest, BrokenTreesAreReportedWithTheirField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first case spells out the full path and message; the others check only the telling part.
    // In the case with "N", the int has no value but is still declared, so the error concerns its
    // type and not a missing variable. The "colour" field is caught because nothing reads it
    // before the reader finishes.
    const Case cases[] = {
        {R"({ "root": { "type": "Nope" } })", "root.type: unknown task type \"Nope\""},
        {R"({ "root": { "type": "Inverter", "children": [ { "type": "Probe" }, { "type": "Probe" } ] } })",
         "takes one child"},
        {R"({ "root": { "type": "Sequence", "children": [] } })", "needs at least one child"},
        {R"({ "root": { "type": "Probe", "children": [ { "type": "Probe" } ] } })",
         "takes no children"},
        {R"({ "root": { "type": "Flag", "m_flag": { "shared": "Missing" } } })",
         "no shared variable \"Missing\""},
        {R"({ "variables": { "N": { "type": "int" } }, "root": { "type": "Flag", "m_flag": { "shared": "N" } } })",
         "is not of type bool"},
        {R"({ "root": { "type": "Flag" } })", "m_flag: missing field"},
        {R"({ "root": { "type": "Pointer", "m_probes": ["ghost"] } })",
         "no task of the right type is named \"ghost\""},
        {R"({ "variables": { "V": { "type": "vec9" } }, "root": { "type": "Probe" } })",
         "unknown variable type"},
        {R"({ "root": { "type": "Probe", "colour": 3 } })", "unknown field"},
        {R"({ "root": { "type": "Sequence", "abortType": "Sometimes", "children": [ { "type": "Probe" } ] } })",
         "abortType"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ContentErrors errors;
        EXPECT_EQ(BehaviorTreeAsset::FromText(c.text, errors), nullptr);
        // Searches the whole report, since one broken tree may produce more than one error.
        EXPECT_NE(errors.ToString().find(c.expected), std::string::npos) << errors.ToString();
    }
}

TEST_F(BehaviorTreeTest, DisablingOrResettingEndsRunningTasks) {
    BehaviorTree& tree = Build(R"({ "root": { "type": "Sequence", "children": [
        { "type": "Probe", "name": "a" }, { "type": "Probe", "name": "b" } ] } })");
    // a succeeds and b stays running, so b is the only task that disabling has to end.
    P(tree, "b").result = TaskStatus::Running;
    tree.Tick();
    tree.SetEnabled(false);
    EXPECT_EQ(P(tree, "b").ends, 1);
    EXPECT_EQ(tree.Tick(), TaskStatus::Inactive) << "a disabled tree does not tick";
    tree.SetEnabled(true);
    // Starts a and b afresh, which leaves b running again for the reset below.
    tree.Tick();
    EXPECT_EQ(P(tree, "a").starts, 2) << "it starts over";

    tree.ResetTree();
    // One end from disabling and one from the reset.
    EXPECT_EQ(P(tree, "b").ends, 2);
    // Exactly one, so disabling ended the run without resetting the tasks. The probe's own
    // counters survive because its OnReset only counts.
    EXPECT_EQ(P(tree, "a").resets, 1);
    EXPECT_EQ(P(tree, "a").LastStatus(), TaskStatus::Inactive);
}

TEST_F(BehaviorTreeTest, WaitCountsScaledTime) {
    BehaviorTree& tree = Build(R"({ "root": { "type": "Wait", "waitTime": 0.5 } })");
    // The first tick starts the wait. Frames are then run without ticking the tree, so the result
    // depends on engine time and not on the number of ticks.
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    // 20 frames of 0.02 s make 0.40 s, short of the 0.5 s wait.
    Engine::RunFrames(20, 0.02f);
    EXPECT_EQ(tree.Tick(), TaskStatus::Running);
    // 26 frames in all make 0.52 s. Going one frame past the exact 0.50 s keeps the check clear of
    // floating-point rounding.
    Engine::RunFrames(6, 0.02f);
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
}

TEST_F(BehaviorTreeTest, ATemplateBuildsItsTreeFromTheAssetAndABrokenOneIsSkipped) {
    WriteFile("definitions/trees/Guard.json", R"({ "type": "BehaviorTreeAsset",
        "root": { "type": "Sequence", "children": [ { "type": "Probe", "name": "look" } ] } })");
    WriteFile("definitions/trees/Broken.json", R"({ "type": "BehaviorTreeAsset",
        "root": { "type": "Sequence", "children": [ { "type": "Nope" } ] } })");
    WriteFile("templates/Guard.json", R"({ "name": "Guard", "components": [
        { "type": "BehaviorTree", "m_tree": "trees/Guard" } ] })");
    WriteFile("templates/Broken.json", R"({ "name": "Broken", "components": [
        { "type": "BehaviorTree", "m_tree": "trees/Broken" } ] })");
    // The definitions must be found under the test's own folder before a template that names them
    // is instantiated.
    AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

    GameObject* guard = Instantiate("Guard");
    ASSERT_NE(guard, nullptr);
    auto* tree = guard->GetComponent<BehaviorTree>();
    // No SetTree call here: the component gets its tree from the key in the template.
    ASSERT_TRUE(tree->IsBuilt());
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_EQ(P(*tree, "look").updates, 1);

    // Capture begins before the broken template is instantiated, because the expected error is
    // logged during that step.
    LogCapture log;
    GameObject* broken = Instantiate("Broken");
    // The object itself is still created; only its tree stays unbuilt, and ticking it does
    // nothing.
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->GetComponent<BehaviorTree>()->IsBuilt());
    EXPECT_EQ(broken->GetComponent<BehaviorTree>()->Tick(), TaskStatus::Inactive);
    EXPECT_TRUE(log.Contains(LogType::Error, "unknown task type \"Nope\""));
    // The folder is static state that outlives this test, so it is pointed away from the test's
    // own folder for those that follow.
    AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

}  // namespace
}  // namespace platform
