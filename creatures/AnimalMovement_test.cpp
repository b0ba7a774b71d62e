/*
 * Spawns animals from JSON templates into a small engine scene, steps it by fixed frames and
 * checks how they walk, turn, lock and look. The fixture writes the animator controller and the
 * templates before each test; a test then spawns an object, calls its movement controller and runs
 * frames until a condition holds. Time passes only inside Frames and RunUntil, so a check placed
 * straight after a setter sees what the setter did by itself. Tests that need a path call
 * BuildFloor before Spawn, so the navigation mesh is there when the agent starts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "creatures/AIMovementHelper.h"
#include "creatures/AnimalBaseMovementController.h"
#include "creatures/AnimalLookAtIkController.h"
#include "creatures/NPCMovementController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/IKSolvers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/RichAI.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

using namespace game;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
using Lock = BaseMovementController::LockAction;

namespace {

// The step in seconds for every frame run here: a limit of 500 steps is 10 seconds of game time.
constexpr float kDt = 0.02f;

// Stored as Animal.json, the name the templates' "controller" field refers to. One looping state
// is enough, because the tests read the parameters and not a pose.
constexpr const char* kController = R"({ "parameters": [
    { "name": "movementSpeed", "type": "Float" },
    { "name": "ZVelocity", "type": "Float" },
    { "name": "Moving", "type": "Bool" },
    { "name": "MovementSpeedMultiplier", "type": "Float", "default": 1 } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
    { "name": "Idle", "length": 1, "loop": true } ] } ] })";

// The agent walks the animal by itself.
constexpr const char* kAnimal = R"({ "name": "Deer", "components": [
    { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
    { "type": "Seeker" },
    { "type": "VantorRichAI", "maxSpeed": 2 },
    { "type": "AnimalBaseMovementController", "m_movementSpeed": 4 } ],
  "children": [ { "name": "Model", "components": [
    { "type": "Animator", "controller": "Animal" } ] } ] })";

// A path-walking creature whose head looks into its turns.
constexpr const char* kLooker = R"({ "name": "Looker", "components": [
    { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
    { "type": "AnimatorHelper" },
    { "type": "Seeker" },
    { "type": "VantorRichAI", "maxSpeed": 2 },
    { "type": "RichAIMovementHelper", "m_walkSpeed": 1 },
    { "type": "NPCMovementController" },
    { "type": "AnimalLookAtIkController", "m_lookTarget": "Neck/LookTarget" } ],
  "children": [
    { "name": "Model", "components": [
      { "type": "Animator", "controller": "Animal" },
      { "type": "LookAtIK", "head": "Head" } ],
      "children": [ { "name": "Head" } ] },
    { "name": "Neck", "position": [0, 1, 0.5],
      "children": [ { "name": "LookTarget", "position": [0, 0.5, 2] } ] } ] })";

// Gives each test freshly written content files and the two helpers that build the scene.
class AnimalMovementTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The folder is static state that outlives the fixture, which is why TearDown sets it
        // again before the base class cleans up.
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Animal.json", kController);
        WriteFile("templates/Deer.json", kAnimal);
        WriteFile("templates/Looker.json", kLooker);
    }
    void TearDown() override {
        platform::AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    // The box is 0.2 high and centred at y = -0.1, so its top lies at y = 0, and it reaches 10 m
    // from the origin along x and z. Destinations in the tests stay within that square.
    static void BuildFloor() {
        GameObject* floor = GameObject::Create("Floor");
        floor->transform()->SetPosition(Vector3(0.0f, -0.1f, 0.0f));
        floor->AddComponent<platform::BoxCollider>()->SetSize(Vector3(20.0f, 0.2f, 20.0f));
        auto* mesh = GameObject::Create("Navigation")->AddComponent<platform::NavigationMesh>();
        // The mesh is checked after one frame. A failed ASSERT leaves only this helper and not the
        // calling test, though the test is still marked as failed.
        Frames(1, kDt);
        ASSERT_TRUE(mesh->IsBuilt());
    }

    // Loads a template by its file name, places the object and runs one frame, so callers get
    // components that have already started. The checks are EXPECT because ASSERT can't be used in
    // a function that returns a value.
    static GameObject* Spawn(std::string_view id, const Vector3& position) {
        platform::ContentErrors errors;
        const auto tmpl = platform::ObjectTemplate::Load(id, &errors);
        GameObject* object = tmpl != nullptr ? tmpl->Instantiate(nullptr, errors) : nullptr;
        EXPECT_NE(object, nullptr) << errors.ToString();
        EXPECT_TRUE(errors.Empty()) << errors.ToString();
        if (object != nullptr)
            object->transform()->SetPosition(position);
        // The position is set before this frame, so the first update already sees the creature at
        // its place on the mesh.
        Frames(1, kDt);
        return object;
    }
};

// The animator speed a walking agent should report: 2 m/s gives 4 / 10 = 0.4, and 4 m/s gives 1.6,
// which is capped at 1.
float Expected(const platform::RichAI& agent) {
    return std::min(1.0f, agent.Velocity().sqrMagnitude() / 10.0f);
}

}  // namespace

// Follows one walk from start to stop, then a faster one that reaches the cap.
TEST_F(AnimalMovementTest, TheAgentWalksTheAnimalToItsDestinationAndDrivesTheAnimatorSpeed) {
    BuildFloor();
    GameObject* deer = Spawn("Deer", Vector3(-5.0f, 0.0f, -5.0f));
    auto* controller = deer->GetComponent<AnimalBaseMovementController>();
    auto* agent = deer->GetComponent<platform::RichAI>();
    auto* animator = deer->GetComponentInChildren<platform::Animator>();
    ASSERT_NE(controller->RichAI(), nullptr);
    ASSERT_EQ(controller->Animator(), animator);
    EXPECT_TRUE(agent->IsStopped()) << "stopped at start";
    EXPECT_EQ(controller->MovementSpeed(), 4.0f);
    EXPECT_EQ(controller->SpeedToRunAnimation(), 10.0f) << "default";

    const Vector3 destination(5.0f, 0.0f, 4.0f);
    controller->SetDestination(destination);
    EXPECT_EQ(controller->TargetPosition(), destination);
    float fastest = 0.0f;
    bool matched = true;
    // The condition doubles as a probe: at each evaluation it records the highest reported speed
    // and compares the report with the agent's velocity. The way is about 13.5 m, near 7 seconds
    // at 2 m/s, so the limit of 20 seconds leaves room for speeding up and braking.
    const bool arrived = platform::Engine::RunUntil(
        [&] {
            const float reported = animator->GetFloat("movementSpeed");
            fastest = std::max(fastest, reported);
            matched = matched && std::fabs(reported - Expected(*agent)) < 1e-4f;
            // The height is dropped, since the destination lies at y = 0 and only the ground
            // distance counts.
            const Vector3 p = deer->transform()->position();
            return agent->ReachedEndOfPath() &&
                   (Vector3(p.x, 0.0f, p.z) - destination).magnitude() < 0.3f;
        },
        1000, kDt);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(matched) << "the speed follows the squared agent velocity over 10";
    // 2 m/s: 4 / 10.
    EXPECT_NEAR(fastest, 0.4f, 0.05f);
    EXPECT_TRUE(
        platform::Engine::RunUntil([&] { return agent->Velocity() == Vector3::zero(); }, 200, kDt));
    // One more frame makes sure the controller has run with the velocity already at zero before
    // the exact comparison.
    Frames(1, kDt);
    EXPECT_EQ(animator->GetFloat("movementSpeed"), 0.0f) << "standing";

    // √10 m/s and beyond report 1.
    agent->SetMaxSpeed(std::sqrt(10.0f) + 0.5f);
    // The new top speed is about 3.66 m/s, whose square over 10 is about 1.34. Being past the cap,
    // and not just at it, lets the test wait for exactly 1.
    controller->SetDestination(Vector3(-5.0f, 0.0f, 5.0f));
    EXPECT_TRUE(platform::Engine::RunUntil(
        [&] { return animator->GetFloat("movementSpeed") == 1.0f; }, 300, kDt));
}

TEST_F(AnimalMovementTest, ADestinationNearTheAgentsOwnIsStoredButStartsNoSearch) {
    BuildFloor();
    GameObject* deer = Spawn("Deer", Vector3::zero());
    auto* controller = deer->GetComponent<AnimalBaseMovementController>();
    auto* agent = deer->GetComponent<platform::RichAI>();
    controller->SetDestination(Vector3(4.0f, 0.0f, 0.0f));
    EXPECT_TRUE(agent->PathPending());
    // The first search has to finish, or its pending flag would be taken for a search started by
    // the first case below.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !agent->PathPending(); }, 10, kDt));

    // An offset from the agent's current destination and whether it should start a search. The
    // squares decide: 0.3 gives 0.09, below 0.1, and 0.4 gives 0.16, above it.
    struct Case {
        Vector3 offset;
        bool search;
    };
    // √0.1 ≈ 0.316 m.
    const Case cases[] = {{Vector3(0.3f, 0.0f, 0.0f), false}, {Vector3(0.0f, 0.0f, 0.4f), true}};
    for (const Case& c : cases) {
        // Read anew for each case, because a case that searches moves the agent's destination.
        const Vector3 previous = agent->Destination();
        controller->SetDestination(previous + c.offset);
        EXPECT_EQ(controller->TargetPosition(), previous + c.offset);
        EXPECT_EQ(agent->PathPending(), c.search);
        EXPECT_EQ(agent->Destination(), c.search ? previous + c.offset : previous);
        // Lets a started search end before the next case. The result is ignored, since a case
        // without a search has nothing to wait for.
        platform::Engine::RunUntil([&] { return !agent->PathPending(); }, 10, kDt);
    }
}

TEST_F(AnimalMovementTest, ARotationRunsToWithinOneDegreeAndAnImmediateOneTurnsAtOnce) {
    // No floor is needed here: the template's body is kinematic and has no gravity, so it neither
    // falls nor needs a path.
    GameObject* deer = Spawn("Deer", Vector3::zero());
    auto* controller = deer->GetComponent<AnimalBaseMovementController>();
    auto* body = deer->GetComponent<platform::Rigidbody>();
    const Quaternion target = Quaternion::AngleAxis(120.0f, Vector3::up());
    controller->SetTargetRotation(target, false);
    EXPECT_TRUE(controller->IsRotating());
    Frames(1, kDt);
    EXPECT_TRUE(controller->IsRotating()) << "one step of 3 x 0.02 does not get there";
    // The body must have left its starting rotation by more than a degree, which shows that the
    // turn is under way and not merely flagged.
    EXPECT_GT(Quaternion::Angle(body->rotation(), Quaternion::identity()), 1.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !controller->IsRotating(); }, 500, kDt));
    EXPECT_LT(Quaternion::Angle(body->rotation(), target), 1.0f);

    const Quaternion back = Quaternion::AngleAxis(-30.0f, Vector3::up());
    controller->SetTargetRotation(back, true);
    // No frame runs between the call and this check, so the body itself has to be turned inside
    // the setter.
    EXPECT_LT(Quaternion::Angle(body->rotation(), back), 0.01f);
    EXPECT_FALSE(controller->IsRotating()) << "an immediate turn leaves the flag alone";
}

TEST_F(AnimalMovementTest, AnOverrideRunPushesAlongItsDirectionAndTheLockFreezesEverything) {
    GameObject* deer = Spawn("Deer", Vector3::zero());
    auto* controller = deer->GetComponent<AnimalBaseMovementController>();
    auto* body = deer->GetComponent<platform::Rigidbody>();
    auto* animator = deer->GetComponentInChildren<platform::Animator>();
    const Vector3 direction = Vector3(1.0f, 0.0f, 1.0f).normalized();
    controller->LockOverrideDirection(Lock::Lock);
    controller->SetOverrideMovementDirection(direction);
    Frames(1, kDt);
    // The 4 is the template's m_movementSpeed and not the agent's maxSpeed of 2. With the
    // direction at unit length the velocity is about (2.83, 0, 2.83).
    EXPECT_LT((body->velocity() - direction * 4.0f).magnitude(), 1e-4f);
    EXPECT_LT(Quaternion::Angle(body->rotation(), Quaternion::LookRotation(direction)), 0.01f);
    controller->LockOverrideDirection(Lock::Unlock);
    // Releasing the lock also clears the direction, so an old one can't carry over to the next
    // run.
    EXPECT_EQ(controller->OverrideDirection(), Vector3::zero());

    // While the movement lock is held the animator keeps its last value.
    animator->SetFloat("movementSpeed", 0.5f);
    controller->LockApplyMovement(Lock::Lock);
    // The lock stops the body and the agent within the call, before any frame has run.
    EXPECT_EQ(body->velocity(), Vector3::zero());
    EXPECT_TRUE(deer->GetComponent<platform::RichAI>()->IsStopped());
    // The 0.5 set above serves as a marker: a standing animal reports 0, so a single write during
    // these three frames would replace it. The frame after the unlock does exactly that.
    Frames(3, kDt);
    EXPECT_EQ(animator->GetFloat("movementSpeed"), 0.5f);
    controller->LockApplyMovement(Lock::Unlock);
    Frames(1, kDt);
    EXPECT_EQ(animator->GetFloat("movementSpeed"), 0.0f);
}

// Covers the fade in and the swing while walking, then the fade out and the rest after the stop.
TEST_F(AnimalMovementTest, TheHeadLooksIntoTheTurnWhileWalkingAndFadesOutWhenStanding) {
    BuildFloor();
    GameObject* looker = Spawn("Looker", Vector3(-4.0f, 0.0f, -4.0f));
    auto* look = looker->GetComponent<AnimalLookAtIkController>();
    auto* solver = looker->GetComponentInChildren<platform::LookAtIK>();
    auto* helper = looker->GetComponent<AIMovementHelper>();
    ASSERT_NE(look->LookTarget(), nullptr);
    EXPECT_EQ(look->LookTargetOffset(), Vector3(0.0f, 0.5f, 2.0f));
    EXPECT_EQ(look->LookIK(), solver);

    // Facing +z, the path heads off to the right: the turn angle is negative
    // (from the steering direction to the forward), and the target swings right.
    looker->GetComponent<NPCMovementController>()->SetDestination(Vector3(4.0f, 0.0f, -4.0f));
    // Waiting for a weight above 0.3 gives the smoothed angle time to grow clear of zero while the
    // creature still walks.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return helper->IsMoving() && look->LookAtWeight() > 0.3f; }, 200, kDt));
    EXPECT_FLOAT_EQ(solver->Weight(), look->LookAtWeight());
    EXPECT_LT(look->CurrentIKAngle(), -1.0f);
    // Offset z 2 m, swung by the smoothed angle to the neck's right.
    const platform::Transform* neck = look->LookTarget()->parent();
    // Measured from the neck and projected on its axes, because the whole creature turns as it
    // walks. At an angle of -30 degrees the target would sit 2 * sin(30) = 1 m to the neck's
    // right, with its height offset of 0.5 unchanged.
    const Vector3 local = look->LookTarget()->position() - neck->position();
    EXPECT_NEAR(Vector3::Dot(local, neck->right()),
                2.0f * std::sin(-look->CurrentIKAngle() * platform::Mathf::Deg2Rad), 1e-3f);
    EXPECT_NEAR(Vector3::Dot(local, neck->up()), 0.5f, 1e-3f);
    EXPECT_EQ(solver->TargetPosition(), look->LookTarget()->position());

    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !helper->IsMoving(); }, 1500, kDt));
    // Taken when the creature has stopped, so the next frame is a pure fade step: 3 * 0.02 takes
    // off 6 percent, and 0.5 would become 0.47.
    const float before = look->LookAtWeight();
    const Vector3 target = look->LookTarget()->position();
    Frames(1, kDt);
    EXPECT_NEAR(look->LookAtWeight(), before * (1.0f - 3.0f * kDt), 1e-5f) << "rate 3 per second";
    EXPECT_EQ(look->LookTarget()->position(), target) << "no longer moved";
    // Shrinking by a share of itself, the weight nears zero without reaching it, so the wait ends
    // at the threshold. Even from 1 that takes about 75 frames.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return solver->Weight() <= 0.01f; }, 500, kDt));
    const float settled = look->LookAtWeight();
    Frames(5, kDt);
    EXPECT_EQ(look->LookAtWeight(), settled) << "left alone below 0.01";
}
