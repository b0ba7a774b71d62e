/*
 * Checks the creatures' behaviour-tree tasks by building small trees from JSON text, ticking them
 * by hand and comparing the returned status and the brain's state. The fixture's Make puts a task
 * at the root of a new tree, gives it a creature with an NPCBrain and fills the tree's brain
 * variable; a test then arranges the brain and ticks. Each Make replaces the creature, tree and
 * brain pointers, so arrangements must follow it. Asset folders are static settings, and the tests
 * that redirect them set them back at their end. The last test goes without Make and loads the
 * shipped zombie tree through the asset database.
 */
#include "creatures/BehaviorTasks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "actors/actions/ActionContainer.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/sequences/SequenceTypes.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/BasicDamageTarget.h"
#include "combat/MeleeWeapon.h"
#include "creatures/CreaturePlayTesting.h"
#include "creatures/HearingListener.h"
#include "creatures/NPCBrain.h"
#include "creatures/NPCMovementController.h"
#include "creatures/VisualTarget.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/behavior/BehaviorTree.h"
#include "platform/behavior/BehaviorTreeAsset.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::TaskStatus;
using platform::Vector3;

namespace {

// A creature whose tree is one task under test, bound to its brain.
class BehaviorTasksTest : public platform::testkit::EngineTest {
protected:
    // `task`: the task's node; the tree also has a shared bool "Flag".
    void Make(const std::string& task, const std::string& templateId = "") {
        // The task text is pasted in as the root, so it must be one complete JSON object. Both
        // variables are declared here so that tasks can share them and tests can set them by name.
        platform::ContentErrors errors;
        m_asset = platform::BehaviorTreeAsset::FromText(
            R"({ "variables": { "Brain": { "type": "NPCBrain" },
                                "Flag": { "type": "bool", "value": false } },
                 "root": )" +
                task + " }",
            errors);
        // A fatal assertion leaves Make but not the test that called it, so after a bad task text
        // the first failure reported is the one to read.
        ASSERT_TRUE(m_asset) << errors.ToString();
        creature =
            templateId.empty() ? GameObject::Create("Zombie") : platform::Instantiate(templateId);
        ASSERT_NE(creature, nullptr);
        tree = creature->AddComponent<platform::BehaviorTree>();
        ASSERT_TRUE(tree->SetTree(m_asset.get()));
        // Templates such as Walker bring their own NPCBrain; a second one would leave it unclear
        // which brain the tree and the test are talking to.
        if (creature->GetComponent<NPCBrain>() == nullptr)
            creature->AddComponent<NPCBrain>();
        brain = creature->GetComponent<NPCBrain>();
        // Ticked by hand here, not by the brain's think loop.
        brain->ToggleThink(false);
        tree->SetEnabled(true);
        platform::Ref<NPCBrain> ref(brain);
        // The tasks under test name no m_brain, so NPCBrainTask::OnAwake binds them to the tree's
        // variable. Without this value their Brain() would have no creature to give.
        tree->SetVariableValue(NPCBrain::BRAIN_VARIABLE, ref);
    }

    // The tree is handed a plain pointer to the asset, so the fixture keeps it alive between Make
    // and the ticks.
    std::unique_ptr<platform::BehaviorTreeAsset> m_asset;
    GameObject* creature = nullptr;
    platform::BehaviorTree* tree = nullptr;
    NPCBrain* brain = nullptr;
};

TEST_F(BehaviorTasksTest, GateRunsItsChildOnlyWhenToggleDiffersFromNegate) {
    struct Case {
        bool toggle;
        bool negate;
        TaskStatus result;
    };
    // The gate is open when the two values differ: toggle false with negate true is open, while
    // true with true is closed and fails without reaching the child.
    const Case cases[] = {
        {false, false, TaskStatus::Failure},
        {true, false, TaskStatus::Success},
        {false, true, TaskStatus::Success},
        {true, true, TaskStatus::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.toggle) + " " + std::to_string(c.negate));
        Make(R"({ "type": "BehaviorDecoratorGate", "name": "Gate", "toggle": { "shared": "Flag" },
                  "negateCondition": )" +
             std::string(c.negate ? "true" : "false") + R"(,
                  "children": [ { "type": "BehaviorActionForceThink", "name": "Child" } ] })");
        // The gate's toggle is bound to Flag, so writing the variable opens or closes it without
        // touching the task itself.
        tree->SetVariableValue("Flag", c.toggle);
        // Compared as a difference, because setting up the brain may already have asked for a
        // think.
        const int before = brain->ThinkRequests();
        EXPECT_EQ(tree->Tick(), c.result);
        EXPECT_EQ(brain->ThinkRequests() - before, c.result == TaskStatus::Success ? 1 : 0)
            << "the child runs only through an open gate";
    }

    // A toggle task opens a named gate.
    Make(R"({ "type": "Sequence", "children": [
        { "type": "BehaviorActionToggleGate", "m_toggleGate": ["Gate"], "m_toggleOption": true },
        { "type": "BehaviorDecoratorGate", "name": "Gate", "children": [
            { "type": "BehaviorActionForceTaskResult" } ] } ] })");
    // The gate starts closed, as toggle and negateCondition both default to false. Success
    // therefore needs the first child to open it before the sequence reaches it, all within one
    // tick.
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    // The opening lasts beyond the tick: ending the run does not put the toggle back.
    EXPECT_TRUE(dynamic_cast<BehaviorDecoratorGate*>(tree->FindTaskByName("Gate"))->IsOpen());
}

TEST_F(BehaviorTasksTest, SimpleConditionsAndResultsAnswerTheBrain) {
    // Created once and shared by all the cases, while each case gets a new creature and brain from
    // Make.
    auto* victim = GameObject::Create("Survivor")->AddComponent<BasicDamageTarget>();
    victim->Initialize(50.0f);
    VisualTarget* seen = victim->gameObject()->AddComponent<VisualTarget>();
    struct Case {
        const char* task;
        std::function<void(NPCBrain&)> arrange;
        // The expected results of successive ticks on the same tree, so a case can show what one
        // tick leaves behind for the next.
        std::vector<TaskStatus> ticks;
    };
    // The recent death needs two ticks: the first consumes the flag and succeeds, the second finds
    // it cleared and fails. The forced condition appears once with a literal true and once bound
    // to Flag, which Make declares as false.
    const Case cases[] = {
        {R"({ "type": "BehaviorConfitionHasTarget" })", [](NPCBrain&) {}, {TaskStatus::Failure}},
        {R"({ "type": "BehaviorConfitionHasTarget" })",
         [&](NPCBrain& b) { b.SetCurrentDamageTarget(victim); },
         {TaskStatus::Success}},
        {R"({ "type": "BehaviorConditionTargetDiedRecently" })",
         [](NPCBrain& b) { b.SetTargetDiedRecently(true); },
         {TaskStatus::Success, TaskStatus::Failure}},
        {R"({ "type": "BehaviorConditionForceCondition", "m_conditionToForce": true })",
         [](NPCBrain&) {},
         {TaskStatus::Success}},
        {R"({ "type": "BehaviorConditionForceCondition", "m_conditionToForce": { "shared": "Flag" } })",
         [](NPCBrain&) {},
         {TaskStatus::Failure}},
        {R"({ "type": "BehaviorActionForceTaskResult", "m_forceSuccess": false })",
         [](NPCBrain&) {},
         {TaskStatus::Failure}},
        {R"({ "type": "BehaviorActionUpdateTargetPosition" })",
         [](NPCBrain&) {},
         {TaskStatus::Failure}},
        {R"({ "type": "BehaviorActionGetEnemyTargets" })", [](NPCBrain&) {}, {TaskStatus::Failure}},
        {R"({ "type": "BehaviorConfitionHasReceivedDamage" })",
         [](NPCBrain&) {},
         {TaskStatus::Failure}},
        // Seeing nothing drops the selected target; ignoring vision keeps it.
        {R"({ "type": "BehaviorConditionView" })",
         [&](NPCBrain& b) { b.SetSelectedVisualTarget(seen); },
         {TaskStatus::Failure}},
        {R"({ "type": "BehaviorConditionView" })",
         [&](NPCBrain& b) {
             b.SetSelectedVisualTarget(seen);
             // Two ticks follow, since a single Success would not show that the target survives
             // the first one.
             b.IgnoreVision = true;
         },
         {TaskStatus::Success, TaskStatus::Success}},
        {R"({ "type": "BehaviorConditionHear" })", [](NPCBrain&) {}, {TaskStatus::Failure}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        Make(c.task);
        // Has to come after Make, which creates the brain being arranged.
        c.arrange(*brain);
        for (TaskStatus expected : c.ticks)
            EXPECT_EQ(tree->Tick(), expected);
        // Applies to the two view cases. The target must be kept exactly when vision is ignored:
        // dropped with IgnoreVision false, still selected with it true. A new case with View in
        // its text falls under this check too.
        if (std::string(c.task).find("View") != std::string::npos) {
            EXPECT_EQ(brain->SelectedVisualTarget() != nullptr, brain->IgnoreVision);
        }
    }
}

// Far from origin compares the setting with squared distances from where
// the creature left its normal path.
TEST_F(BehaviorTasksTest, FarFromOriginUsesSquaredDistances) {
    struct Case {
        bool engaged;
        float creatureX;
        float destinationX;  // < 0: no destination
        TaskStatus result;
    };
    // The default setting of 10 is a squared distance, so the limit lies near 3.162 m. The first
    // case is 5 m away, well past it, and fails purely because the creature is not engaged.
    const Case cases[] = {
        {false, 5.0f, -1.0f, TaskStatus::Failure},
        {true, 3.0f, -1.0f, TaskStatus::Failure},  // 9 < 10
        {true, 3.2f, -1.0f, TaskStatus::Success},  // 10.24
        {true, 0.0f, 3.2f, TaskStatus::Success},   // the destination counts too
        {true, 0.0f, 3.0f, TaskStatus::Failure},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.creatureX);
        Make(R"({ "type": "BehaviorConditionFarFromOrigin" })");
        // Engaging comes before the creature is moved, so the remembered place is where it was
        // created. The other way round, the distance from it would be 0 in each case.
        if (c.engaged)
            brain->TargetFound();
        // In the two cases with a destination the creature stays at 0, so the result can come from
        // the destination alone.
        if (c.destinationX >= 0.0f)
            brain->MoveToPoint(Vector3(c.destinationX, 0.0f, 0.0f), true);
        creature->transform()->SetPosition(Vector3(c.creatureX, 0.0f, 0.0f));
        EXPECT_EQ(tree->Tick(), c.result);
    }
}

// The reach is the weapon's attack distance x 0.7, never below 0.7 m, and
// the target must be visible from the damage origin.
TEST_F(BehaviorTasksTest, InAttackRangeReachesAtLeastSevenTenthsOfAMetre) {
    WriteFile("definitions/attacks/Anim.json", R"({ "type": "MeleeAttackAnimationSO",
        "m_attackDurationSecs": 1, "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.4 })");
    struct Case {
        float attackDistance;
        float targetZ;
        bool armed;
        TaskStatus result;
    };
    // An attack distance of 0.5 gives 0.35 m, which the minimum raises to 0.7, hence 0.69 inside
    // and 0.71 outside. A distance of 2 gives 1.4 m, hence 1.39 and 1.41. The unarmed target at
    // 0.5 m is closer than even the minimum reach, so its Failure comes from the missing weapon.
    const Case cases[] = {
        {0.5f, 0.69f, true, TaskStatus::Success}, {0.5f, 0.71f, true, TaskStatus::Failure},
        {2.0f, 1.39f, true, TaskStatus::Success}, {2.0f, 1.41f, true, TaskStatus::Failure},
        {2.0f, 0.5f, false, TaskStatus::Failure},
    };
    for (const float distance : {0.5f, 2.0f}) {
        // Ten times the distance as a whole number makes the file names: 0.5 becomes Swipe5 and
        // Claws5, 2 becomes Swipe20 and Claws20. The case loop below repeats the formula and must
        // stay in step with it.
        const std::string id = std::to_string(static_cast<int>(distance * 10));
        WriteFile("definitions/attacks/Swipe" + id + ".json",
                  R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/Anim",
                       "m_maxAttackDistance": )" +
                      std::to_string(distance) + " }");
        WriteFile("templates/Claws" + id + ".json", R"({ "name": "Claws", "components": [
            { "type": "MeleeWeapon", "m_comboAttacks": ["attacks/Swipe)" +
                                                        id + R"("] } ] })");
    }
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.attackDistance) + " " + std::to_string(c.targetZ));
        const std::string id = std::to_string(static_cast<int>(c.attackDistance * 10));
        Make(R"({ "type": "BehaviorConditionInAttackRange" })");
        if (c.armed) {
            auto* weapon = platform::Instantiate("Claws" + id)->GetComponent<MeleeWeapon>();
            ASSERT_NE(weapon, nullptr);
            weapon->SetOwner(brain);
            brain->SetWeapon(weapon);
            // Confirms that the weapon carries the distance written to its file, so a wrong result
            // further down points at the reach rule and not at loading.
            ASSERT_NEAR(weapon->GetAttackDistance(), c.attackDistance, 1e-5f);
        }
        creature->AddComponent<BasicDamageTarget>()->Initialize(100.0f);
        GameObject* survivor = GameObject::Create("Survivor");
        survivor->transform()->SetPosition(Vector3(0.0f, 0.0f, c.targetZ));
        auto* capsule = survivor->AddComponent<platform::CapsuleCollider>();
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* target = survivor->AddComponent<BasicDamageTarget>();
        target->SetCollider(capsule);
        target->Initialize(100.0f);
        brain->SetCurrentDamageTarget(target);
        EXPECT_EQ(tree->Tick(), c.result);
        // The targets all stand on the same line from the creature. One left at 0.69 m would be in
        // the way of the next at 1.41 m, so both objects go at once rather than at the end of a
        // frame.
        platform::Object::DestroyImmediate(survivor);
        platform::Object::DestroyImmediate(creature);
    }
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

TEST_F(BehaviorTasksTest, NPCMoveFailsWithoutAGraphAndAStopSucceedsAtOnce) {
    Make(R"({ "type": "BehaviorActionNPCMove" })");
    EXPECT_EQ(tree->Tick(), TaskStatus::Failure) << "no path-finding graph";
    // This creature is just as bare as the first and there is still no graph, so Success shows
    // that stopping does not depend on one.
    Make(R"({ "type": "BehaviorActionNPCMove", "m_stopMovement": true })");
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
}

// A walker on a 16 m floor with a graph; its walking speed is `walkSpeed`.
constexpr const char* kWalkerController = R"({ "parameters": [
    { "name": "ZVelocity", "type": "Float" }, { "name": "Moving", "type": "Bool" } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
    { "name": "Idle", "length": 1, "loop": true } ] } ] })";

// Carries the whole movement set and its own NPCBrain, so Make adds none. The animator sits on a
// child object and uses the controller above, which therefore has to be written under the name
// Walker.
std::string WalkerTemplate(const std::string& name, float walkSpeed) {
    return R"({ "name": ")" + name + R"(", "components": [
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "AnimatorHelper" },
        { "type": "Seeker" },
        { "type": "VantorRichAI", "maxSpeed": 2 },
        { "type": "RichAIMovementHelper", "m_walkSpeed": )" +
           std::to_string(walkSpeed) + R"( },
        { "type": "NPCMovementController" },
        { "type": "NPCBrain" } ],
      "children": [ { "name": "Model", "components": [
        { "type": "Animator", "controller": "Walker" } ] } ] })";
}

TEST_F(BehaviorTasksTest, NPCMoveCountsStandingStillAsDoneAndFollowsThePathToItsPoint) {
    platform::AnimatorController::SetFolder(Root() / "controllers");
    WriteFile("controllers/Walker.json", kWalkerController);
    WriteFile("templates/Frozen.json", WalkerTemplate("Frozen", 0.0f));
    WriteFile("templates/Walker.json", WalkerTemplate("Walker", 1.0f));
    GameObject* floor = GameObject::Create("Floor");
    // The box is 0.2 m thick and centred at -0.1, which puts its top at height 0, level with the
    // creature and the point.
    floor->transform()->SetPosition(Vector3(0.0f, -0.1f, 0.0f));
    floor->AddComponent<platform::BoxCollider>()->SetSize(Vector3(16.0f, 0.2f, 16.0f));
    auto* mesh = GameObject::Create("Navigation")->AddComponent<platform::NavigationMesh>();
    // The mesh is built during a frame, not when the component is added; the assertion below stops
    // the test if there is no graph to walk on.
    Frames(1);
    ASSERT_TRUE(mesh->IsBuilt());
    const Vector3 point(0.0f, 0.0f, 2.0f);
    // One tree tick every 0.1 s, as the brain thinks.
    auto tickEvery100ms = [&] {
        // The tick comes first and the 5 frames of 0.02 s after it, so the first tick happens at 0
        // s and the fifth at 0.4 s.
        const TaskStatus status = tree->Tick();
        Frames(5, 0.02f);
        return status;
    };

    // Its walk has no speed: it stands while its path runs, and after
    // 0.35 s of standing the move is done.
    Make(R"({ "type": "BehaviorActionNPCMove", "m_walking": true })", "Frozen");
    brain->DesiredPosition = point;
    std::vector<TaskStatus> ticks;
    // The idle timer adds the time between ticks: about 0.1, 0.2 and 0.3 s at the second to fourth
    // tick, all under MAX_IDLE_TIME, then 0.4 s at the fifth, which passes 0.35.
    for (int i = 0; i < 5; ++i)
        ticks.push_back(tickEvery100ms());
    EXPECT_EQ(ticks, (std::vector<TaskStatus>{TaskStatus::Running, TaskStatus::Running,
                                              TaskStatus::Running, TaskStatus::Running,
                                              TaskStatus::Success}));
    // The point is 2 m away, so a creature still at its start shows that the move ended through
    // standing still and not through arriving.
    EXPECT_LT(creature->transform()->position().z, 0.01f);
    // Otherwise the frozen creature would remain at the spot where the walker starts.
    platform::Object::DestroyImmediate(creature);

    // A walker reaches the point; with the snap it stands exactly on it.
    Make(R"({ "type": "BehaviorActionNPCMove", "m_walking": true, "m_snapToPosition": true })",
         "Walker");
    brain->DesiredPosition = point;
    TaskStatus status = TaskStatus::Running;
    // At 1 m/s the 2 m take around 2 s. The limit of 80 ticks is 8 s, so a walker that gets stuck
    // fails the test instead of hanging it.
    for (int i = 0; i < 80 && status == TaskStatus::Running; ++i)
        status = tickEvery100ms();
    EXPECT_EQ(status, TaskStatus::Success);
    // Success alone could also mean that the walker stood still for too long somewhere on the way;
    // the distance shows that it got there. The tolerance lies just above ARRIVED_DISTANCE.
    EXPECT_LT((creature->transform()->position() - point).magnitude(), 0.3f);
    platform::AnimatorController::SetFolder("assets/controllers");
}

// The attack task runs while the enemy melee attack it started plays; a
// target without a server id is logged and attacked all the same.
TEST_F(BehaviorTasksTest, MeleeAttackRunsWhileTheAttackSequencePlays) {
    // The helper is shared and cannot reach the fixture's WriteFile, so it is passed in as a
    // function.
    game::testing::WriteBitingZombie(
        [this](const std::string& path, const std::string& text) { WriteFile(path, text); });
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    GameObject* managers = GameObject::Create("Managers");
    managers->AddComponent<ActionContainer>();

    // Started before the first tick, because the error expected below is logged during it.
    platform::LogCapture log;
    Make(R"({ "type": "BehaviorActionMeleeAttack" })", "Biter");
    creature->GetComponent<ServerEntity>()->SetIsManagedLocally(true);
    creature->AddComponent<BasicDamageTarget>()->Initialize(100.0f);
    MeleeWeapon* claws = brain->GetWeapon();
    ASSERT_NE(claws, nullptr) << "the weapon template is instantiated for the brain";
    EXPECT_EQ(claws->transform()->parent(), creature->transform());
    EXPECT_FALSE(claws->gameObject()->activeSelf());
    IDamageDoer* owner = nullptr;
    // GetDamageDoer fills owner through its argument, and the left side of && runs first, so the
    // comparison sees the filled value.
    EXPECT_TRUE(claws->GetDamageDoer(owner) && owner == brain);

    GameObject* survivor = GameObject::Create("Survivor");
    survivor->transform()->SetPosition(Vector3(0.0f, 0.0f, 1.0f));
    // Deliberately left without a server id for the first tick; the id follows further down, on
    // the same entity.
    auto* entity = survivor->AddComponent<ServerEntity>();
    auto* target = survivor->AddComponent<BasicDamageTarget>();
    target->SetDamageGroup(DamageGroups::Player);
    target->Initialize(100.0f);
    brain->SetCurrentDamageTarget(target);

    // No server id yet: logged, requested, and refused by the attack itself.
    EXPECT_EQ(tree->Tick(), TaskStatus::Success);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] NPCBrain Zombie can't attack to: Survivor because its "
                             "server id is null. (isn't initialized)"));
    // Calling the attack directly shows why the tick above succeeded at once: no sequence was
    // started, so the task had nothing to wait for.
    EXPECT_EQ(brain->Attack(target), SequenceTypes::None);

    entity->RegisterInClient("survivor");
    entity->SetServerId(300);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    EXPECT_EQ(brain->ActorStateSwitcher()->GetCurrentStateType(), SequenceTypes::MeleeWeapon);
    // Ten frames of 0.05 s make 0.5 s, in which the attack must still be playing. The 20 frames
    // after the next tick bring the total to 1.5 s, by which time it must have ended. Changing the
    // bite's duration in the helper can upset either check.
    Frames(10, 0.05f);
    EXPECT_EQ(tree->Tick(), TaskStatus::Running);
    Frames(20, 0.05f);
    EXPECT_EQ(tree->Tick(), TaskStatus::Success) << "the attack ended";
    // Entity registration and the definitions folder are both static, so leaving them as they are
    // would carry over into later tests.
    ServerEntities::ResetAll();
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

TEST_F(BehaviorTasksTest, TheShippedZombieTreeLoads) {
    // Capturing begins before the asset is loaded, so errors from parsing the tree count in the
    // final check as well as those from running it.
    platform::LogCapture log;
    // Points at the real asset directory instead of files written by the test, so an edit to the
    // shipped tree can make this test fail.
    platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                  "/definitions");
    const auto* asset = platform::AssetDatabase::Load<platform::BehaviorTreeAsset>("trees/Zombie");
    ASSERT_NE(asset, nullptr);
    GameObject* zombie = GameObject::Create("Zombie");
    zombie->AddComponent<VisualTarget>();
    zombie->AddComponent<HearingListener>();
    auto* tree = zombie->AddComponent<platform::BehaviorTree>();
    ASSERT_TRUE(tree->SetTree(asset));
    auto* brain = zombie->AddComponent<NPCBrain>();
    // Goes through the brain rather than ticking the tree directly, so the brain's own link to the
    // tree is exercised too.
    brain->Think();
    // Tasks are looked up by name, so renaming this gate in the asset needs a matching change
    // here.
    EXPECT_NE(tree->FindTaskByName("ReturnGate"), nullptr);
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

}  // namespace
