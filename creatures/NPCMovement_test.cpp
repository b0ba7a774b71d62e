/*
 * Runs whole creatures, built from JSON templates written for each test, through the engine and
 * checks the movement controller together with its helper, path agent, animator and body. The
 * fixture points the controller and definition folders at its own root, Spawn instantiates a
 * template and collects its components, and the tests then send requests and step frames of kDt.
 * Two helpers are covered: one that follows the agent's steps and one that replaces them with root
 * motion from a table of gaits. Many expected numbers are worked out from the template values, so
 * a change to a template has to be carried into the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "creatures/AIWithRootMotionMovementHelper.h"
#include "creatures/NPCMovementController.h"
#include "creatures/RichAIMovementHelper.h"
#include "creatures/VantorRichAI.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/StoppingPowerController.h"
#include "presentation/world/GroundRaycaster.h"

using namespace game;
using platform::Animator;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;
using Lock = BaseMovementController::LockAction;
using Row = AIWithRootMotionMovementHelper::ZombieMovementSpeedDefinition;

namespace {

// Step of every simulated frame here. Expected values such as the 10 % per frame of the ZVelocity
// test are computed from it.
constexpr float kDt = 0.02f;

// Every gait state travels forward at its own pace; the zombie walks in
// "Walk 2" from the start.
constexpr const char* kController = R"({ "parameters": [
    { "name": "ZVelocity", "type": "Float" },
    { "name": "Moving", "type": "Bool" },
    { "name": "MovementSpeedMultiplier", "type": "Float", "default": 1 },
    { "name": "WalkAnimationSelector", "type": "Int" } ],
  "layers": [ { "name": "Base", "defaultState": "Walk 2", "states": [
    { "name": "Walk 0", "length": 1, "loop": true, "rootMotionSpeed": [0, 0, 0.4] },
    { "name": "Walk 1", "length": 1, "loop": true, "rootMotionSpeed": [0, 0, 0.8] },
    { "name": "Walk 2", "length": 1, "loop": true, "rootMotionSpeed": [0, 0, 1.5] },
    { "name": "Walk 3", "length": 1, "loop": true, "rootMotionSpeed": [0, 0, 2] },
    { "name": "Run", "length": 1, "loop": true, "rootMotionSpeed": [0, 0, 3] } ] } ] })";

// helper: the movement helper's component text; stats: whether the actor has
// a stat module with a Speed stat of `speed`.
std::string CreatureTemplate(const std::string& name, const std::string& helper, bool stats,
                             float speed = 1.0f) {
    // The text is spliced from pieces that bring their own commas; the helper is put in without
    // one and gets it from the piece after it. The Animator sits on the child "Model", which is
    // why Spawn looks it up among the children.
    std::string text = R"({ "name": ")" + name + R"(", "components": [
        { "type": "Rigidbody", "isKinematic": true, "useGravity": false },
        { "type": "StoppingPowerController" },)";
    // Without this block the actor has no stat module at all, and the controller falls back to a
    // speed factor of 1.
    if (stats) {
        text += R"({ "type": "ActorStatModule", "m_actorStats": [
            { "m_actorStatSo": "stats/Speed", "m_baseValue": )" +
                std::to_string(speed) + " } ] },";
    }
    // The agent's maxSpeed of 2 is the value SetWalk(false) is later expected to bring back. The
    // helper-dependency test cuts entries out of this text up to the next "},", so the entries it
    // removes have to stay flat, without nested objects.
    text += R"(
        { "type": "AnimatorHelper" },
        { "type": "Seeker" },
        { "type": "VantorRichAI", "maxSpeed": 2 },
        )" + helper +
            R"(,
        { "type": "NPCMovementController" } ],
      "children": [ { "name": "Model", "components": [
        { "type": "Animator", "controller": "Zombie" },
        { "type": "RootMotionBypass" } ] } ] })";
    return text;
}

constexpr const char* kWalkerHelper = R"({ "type": "RichAIMovementHelper", "m_walkSpeed": 0.5 })";
// Tests address these rows by index: row 0 is barred from random selection, row 1 moves forward
// only at twice the root motion, row 2 plays its animation at 1.5, and row 3 is the fastest, with
// lateral movement and twice the root motion. The factor of 2 rests on the key exactly as it is
// spelled here.
constexpr const char* kZombieHelper = R"({ "type": "AIWithRootMotionMovementHelper",
    "m_speedDefinitions": [
      { "m_speedType": "WalkSlow", "m_allowInRandomSelection": false },
      { "m_speedType": "WalkNormal", "m_rootMotionSpeedMutliplier": 2,
        "m_allowRootMotionLateralMovement": false },
      { "m_speedType": "WalkFast", "m_animationSpeedMultiplier": 1.5 },
      { "m_speedType": "Run", "m_rootMotionSpeedMutliplier": 2 } ] })";
// Follows the path with the forward part of its gait only.
constexpr const char* kPathZombieHelper = R"({ "type": "AIWithRootMotionMovementHelper",
    "m_speedDefinitions": [ { "m_speedType": "WalkNormal",
      "m_allowRootMotionLateralMovement": false } ] })";

// Plain pointers into one spawned object, gathered by Spawn. None of them may be used after the
// object has been destroyed, and a component the template lacks stays null.
struct Creature {
    GameObject* object = nullptr;
    NPCMovementController* controller = nullptr;
    AIMovementHelper* helper = nullptr;
    platform::RichAI* agent = nullptr;
    Animator* animator = nullptr;
    platform::Rigidbody* body = nullptr;
};

// Fixture that gives each test its own folders and templates. The templates differ in helper and
// in Speed stat: none for Walker and both zombies, 0.5 for SlowWalker and 1.5 for FastWalker, one
// on each side of the neutral factor 1.
class NPCMovementTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        // The base goes first, since Root() and WriteFile are used right after it.
        EngineTest::SetUp();
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Zombie.json", kController);
        WriteFile("definitions/stats/Speed.json",
                  R"({ "type": "ActorStatSO", "m_actorStatType": "Speed" })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/Walker.json", CreatureTemplate("Walker", kWalkerHelper, false));
        WriteFile("templates/SlowWalker.json",
                  CreatureTemplate("SlowWalker", kWalkerHelper, true, 0.5f));
        WriteFile("templates/FastWalker.json",
                  CreatureTemplate("FastWalker", kWalkerHelper, true, 1.5f));
        WriteFile("templates/Zombie.json", CreatureTemplate("Zombie", kZombieHelper, false));
        WriteFile("templates/PathZombie.json",
                  CreatureTemplate("PathZombie", kPathZombieHelper, false));
    }
    void TearDown() override {
        // Both folders are static settings that would outlast this test, so they are put back for
        // whatever runs next in the process.
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    static Creature Spawn(std::string_view templateId, const Vector3& position = Vector3::zero()) {
        Creature c;
        platform::ContentErrors errors;
        const auto tmpl = platform::ObjectTemplate::Load(templateId, &errors);
        if (tmpl != nullptr)
            c.object = tmpl->Instantiate(nullptr, errors);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and an empty Creature goes back to the caller.
        EXPECT_NE(c.object, nullptr) << errors.ToString();
        if (c.object == nullptr)
            return c;
        c.object->transform()->SetPosition(position);
        // Initialised by hand after instantiation, so the stat may not be ready when the
        // controller is created. The controller's repeated lookup in FixedUpdate then has to find
        // it.
        if (auto* module = c.object->GetComponent<ActorStatModule>())
            module->Initialize(nullptr, nullptr);
        c.controller = c.object->GetComponent<NPCMovementController>();
        c.helper = c.object->GetComponent<AIMovementHelper>();
        c.agent = c.object->GetComponent<platform::RichAI>();
        c.animator = c.object->GetComponentInChildren<Animator>();
        c.body = c.object->GetComponent<platform::Rigidbody>();
        return c;
    }

    // Steps until the helper follows its path.
    static bool StartWalking(const Creature& c, const Vector3& destination) {
        c.controller->SetDestination(destination);
        // Waiting for a path already counts as moving, so both conditions are needed to know that
        // the path has arrived.
        return platform::Engine::RunUntil(
            [&] { return c.helper->IsMoving() && !c.helper->IsWaitingForPath(); }, 10, kDt);
    }
};

}  // namespace

TEST_F(NPCMovementTest, TemplatesWireTheControllerHelperAndAgentWithoutErrors) {
    for (const char* id : {"Walker", "Zombie"}) {
        SCOPED_TRACE(id);
        // The capture opens before the spawn so that errors logged while the components wake are
        // counted too.
        platform::LogCapture log;
        const Creature c = Spawn(id);
        ASSERT_NE(c.controller, nullptr);
        ASSERT_NE(c.helper, nullptr);
        // GetComponent was asked for the base type; the cast proves that the agent is the derived
        // VantorRichAI.
        ASSERT_NE(dynamic_cast<VantorRichAI*>(c.agent), nullptr);
        Frames(1, kDt);
        EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
        EXPECT_TRUE(c.helper->IsInitialized());
        EXPECT_EQ(c.controller->MovementHelper(), c.helper);
        EXPECT_FALSE(c.agent->CanSearch());
        EXPECT_FALSE(c.agent->CanMove());
        EXPECT_FALSE(c.controller->IsMoving());
    }
}

// Takes one needed component out of the template at a time. The helper has to log which one is
// missing, disable itself, and answer a later destination with a warning instead of a move.
TEST_F(NPCMovementTest, AHelperWithoutAgentOrAnimatorHelperStaysDisabledAndDropsRequests) {
    struct Case {
        const char* removed;
        const char* error;
    };
    const Case cases[] = {
        {"VantorRichAI", "You need to assign a RichAI component"},
        {"AnimatorHelper", "You need to assign a AnimatorHelper component"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.removed);
        std::string text = CreatureTemplate("Broken", kWalkerHelper, false);
        const std::string entry = std::string(R"({ "type": ")") + k.removed + "\"";
        const size_t at = text.find(entry);
        ASSERT_NE(at, std::string::npos);
        // Cuts from the opening brace of the entry through the "}," that closes it; the + 2 takes
        // both of those characters along, so the list stays valid JSON.
        text.erase(at, text.find("},", at) + 2 - at);
        // Each case writes a template under its own name, so the second one cannot be served from
        // a cached copy of the first.
        WriteFile(std::string("templates/Broken") + k.removed + ".json", text);

        platform::LogCapture log;
        GameObject* object = platform::Instantiate(std::string("Broken") + k.removed);
        auto* helper = object->GetComponent<AIMovementHelper>();
        EXPECT_TRUE(log.Contains(platform::LogType::Error, k.error));
        EXPECT_FALSE(helper->enabled());
        object->GetComponent<NPCMovementController>()->SetDestination(Vector3(3.0f, 0.0f, 0.0f));
        EXPECT_TRUE(log.Contains(platform::LogType::Warning, "not initialized"));
        EXPECT_FALSE(helper->IsMoving());
    }
}

// One creature goes through all steps in order, and each step builds on the state the one before
// it left. A request shows up as the helper waiting for a path right after SetDestination.
TEST_F(NPCMovementTest, DestinationsNearTheCreatureOrRepeatedWhileMovingRequestNoPath) {
    const Creature c = Spawn("Walker");
    Frames(1, kDt);
    enum class Before { Nothing, Stop, WaitForMove };
    struct Step {
        const char* what;
        Before before;
        Vector3 destination;
        bool nearSelf;  // destination is an offset from the creature
        bool requested;
    };
    // The first offset is about 0.28 long and still counts as near. In the third step the target
    // is 0.2 away from the current one, which counts as the same destination. A stop makes the
    // helper forget it, so the very same point is requested again.
    const Step steps[] = {
        {"closer than the margin", Before::Nothing, Vector3(0.2f, 0.0f, 0.2f), true, false},
        {"a new destination", Before::Nothing, Vector3(4.0f, 0.0f, 0.0f), false, true},
        {"the same one while moving", Before::WaitForMove, Vector3(4.0f, 0.0f, 0.2f), false, false},
        {"the same one after a stop", Before::Stop, Vector3(4.0f, 0.0f, 0.0f), false, true},
        // The stop comes while the path is still being searched.
        {"the same one after a stop while waiting", Before::Stop, Vector3(4.0f, 0.0f, 0.0f), false,
         true},
        {"near the creature after a stop", Before::Stop, Vector3(0.0f, 0.0f, 0.25f), true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.before == Before::Stop)
            c.controller->StopMovement();
        // The path has to be there first; otherwise the helper would still be waiting for the
        // earlier request and the check below could not tell it from a new one.
        if (s.before == Before::WaitForMove) {
            ASSERT_TRUE(platform::Engine::RunUntil(
                [&] { return c.helper->IsMoving() && !c.helper->IsWaitingForPath(); }, 10, kDt));
        }
        // Worked out at run time, because the creature may have moved since the steps were listed.
        const Vector3 target =
            s.nearSelf ? c.object->transform()->position() + s.destination : s.destination;
        c.controller->SetDestination(target);
        EXPECT_EQ(c.helper->IsWaitingForPath(), s.requested);
        if (s.requested) {
            EXPECT_TRUE(c.agent->PathPending());
        }
    }
}

// Compares the two locks alone and together. The root-motion lock by itself must leave the walk
// and new destinations untouched; the movement lock ends the walk at once and makes the controller
// drop the next destination.
TEST_F(NPCMovementTest, OnlyTheMovementLockStopsAndBlocksTheCreature) {
    struct Case {
        const char* what;
        bool lockMovement;
        bool lockAnimator;
    };
    const Case cases[] = {
        {"movement lock", true, false},
        {"root-motion lock", false, true},
        {"both", true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Creature c = Spawn("Walker");
        ASSERT_TRUE(StartWalking(c, Vector3(5.0f, 0.0f, 0.0f)));
        if (k.lockAnimator)
            c.controller->LockAnimatorMovement(Lock::Lock);
        EXPECT_TRUE(c.controller->IsMoving()) << "the movement lock is tested, not this one";
        if (k.lockMovement)
            c.controller->LockApplyMovement(Lock::Lock);
        EXPECT_EQ(c.controller->IsMoving(), !k.lockMovement);

        // Read after the lock, so the comparison below covers just the frames in which the body
        // has to stand still.
        const Vector3 before = c.object->transform()->position();
        c.controller->SetDestination(Vector3(0.0f, 0.0f, 6.0f));
        EXPECT_EQ(c.helper->IsWaitingForPath(), !k.lockMovement);
        Frames(5, kDt);
        if (k.lockMovement) {
            EXPECT_EQ(c.object->transform()->position(), before) << "a locked body stays put";
        }
        platform::Object::DestroyImmediate(c.object);
    }
}

// While the override-direction lock is held, a stop must not end the helper's moving state, the
// body gets its velocity from the controller, and the agent stays where it is. After the unlock a
// stop works again.
TEST_F(NPCMovementTest, ALungeIgnoresStopsAndPushesAlongItsDirectionAtStatTimesCustomSpeed) {
    struct Case {
        const char* templateId;
        float expectedFactor;  // speed stat (1 without one) x custom speed 1.5
    };
    // SlowWalker: stat 0.5 times custom speed 1.5 is 0.75, so the direction of length 2 becomes a
    // velocity of 1.5.
    const Case cases[] = {{"Walker", 1.5f}, {"SlowWalker", 0.75f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.templateId);
        const Creature c = Spawn(k.templateId);
        ASSERT_TRUE(StartWalking(c, Vector3(5.0f, 0.0f, 0.0f)));

        c.controller->LockOverrideDirection(Lock::Lock);
        c.controller->SetOverrideMovementDirection(Vector3(0.0f, 0.0f, 2.0f));
        c.controller->SetCustomMovementSpeed(1.5f);
        c.controller->StopMovement();
        EXPECT_TRUE(c.controller->IsMoving()) << "a stop during the lunge changes nothing";

        const Vector3 agentBefore = c.agent->Position();
        // Called directly, so that the velocity is read after exactly one controller step and
        // before any frame runs. The factors are exact in binary, which allows the comparison
        // without a tolerance.
        c.controller->FixedUpdate();
        EXPECT_EQ(c.body->velocity(), Vector3(0.0f, 0.0f, 2.0f * k.expectedFactor));
        Frames(3, kDt);
        EXPECT_EQ(c.agent->Position(), agentBefore) << "the path agent is not stepped";

        c.controller->LockOverrideDirection(Lock::Unlock);
        // Releasing the lock also clears the stored direction.
        EXPECT_EQ(c.controller->OverrideDirection(), Vector3::zero());
        c.controller->StopMovement();
        EXPECT_FALSE(c.controller->IsMoving()) << "after the unlock the stop takes";
        platform::Object::DestroyImmediate(c.object);
    }
}

TEST_F(NPCMovementTest, RotationRequestsUseTheirRateAndRunToTheTarget) {
    const Creature c = Spawn("Walker");
    Frames(1, kDt);
    NPCMovementController* controller = c.controller;

    // Directions shorter than 0.1 are stored but turn nothing.
    struct Direction {
        Vector3 direction;
        bool rotates;
    };
    const Direction directions[] = {
        {Vector3(0.05f, 0.0f, 0.05f), false},
        {Vector3(0.0f, 0.0f, -0.1f), true},
    };
    for (const Direction& d : directions) {
        // Ends any rotation left from the previous entry, so IsRotating reflects this direction
        // alone.
        controller->DisableOverrideRotation(false);
        controller->SetOverrideMovementDirection(d.direction);
        EXPECT_EQ(controller->OverrideDirection(), d.direction);
        EXPECT_EQ(controller->IsRotating(), d.rotates);
        if (d.rotates) {
            EXPECT_EQ(controller->CurrentRotationSpeed(), 3.0f);
            EXPECT_EQ(controller->TargetRotation(), Quaternion::LookRotation(d.direction));
        }
    }

    // -1 selects the template's default rate of 3; the other speeds are used as they are.
    const std::pair<float, float> rates[] = {{-1.0f, 3.0f}, {7.0f, 7.0f}, {0.5f, 0.5f}};
    for (const auto& [speed, rate] : rates) {
        controller->SetOverrideRotationTarget(Quaternion::Euler(0, 90, 0), speed, false);
        EXPECT_EQ(controller->CurrentRotationSpeed(), rate) << speed;
    }

    // An immediate request turns the body at once and leaves the running
    // rotation, now toward the new target, going.
    const Quaternion turned = Quaternion::Euler(0, -45, 0);
    controller->SetOverrideRotationTarget(turned, -1.0f, true);
    EXPECT_TRUE(controller->IsRotating());
    EXPECT_EQ(c.body->rotation(), turned);
    // The running rotation now interpolates from the new rotation to itself, so the body must not
    // move. Had the old 90 degree target survived, this frame would turn it away.
    Frames(1, kDt);
    EXPECT_EQ(c.body->rotation(), turned);

    const Quaternion target = Quaternion::Euler(0, 120, 0);
    controller->SetOverrideRotationTarget(target, -1.0f, false);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !controller->IsRotating(); }, 500, kDt));
    // The last step ended the rotation with a queued move, so one more frame lets the body reach
    // it.
    Frames(1, kDt);
    // The controller ends a rotation at about 0.16 degrees without snapping, hence a tolerance
    // slightly above that.
    EXPECT_LT(Quaternion::Angle(c.body->rotation(), target), 0.2f);

    // At rate 0.5 two frames close only about 2 % of the gap, so reaching the target exactly can
    // only come from the snap.
    controller->SetOverrideRotationTarget(Quaternion::identity(), 0.5f, false);
    Frames(2, kDt);
    controller->DisableOverrideRotation(true);
    EXPECT_FALSE(controller->IsRotating());
    EXPECT_EQ(c.body->rotation(), Quaternion::identity()) << "snapped to the last target";

    controller->Recycle(true);
    EXPECT_EQ(controller->CurrentRotationSpeed(), 0.0f);
    EXPECT_EQ(controller->CustomMovementSpeed(), 1.0f);
    EXPECT_EQ(controller->TargetRotation(), Quaternion::identity());
}

// An override push of known speed feeds the animator value, so no path is needed. The value
// approaches its target a tenth of the gap per frame, and a stop resets the target but leaves the
// animator's value as it was.
TEST_F(NPCMovementTest, ZVelocitySmoothsTowardTheLocalForwardSpeedAndAStopKeepsIt) {
    struct Case {
        const char* what;
        const char* helperFields;
        float target;  // of a forward speed of 2
    };
    // The curve runs from (0, 0) to (4, 1), so a forward speed of 2, half way along, is expected
    // to give 0.5.
    const Case cases[] = {
        {"plain speed", "", 2.0f},
        {"through the curve", R"(, "m_useAnimationCurveForAnimatorVelocity": true,
            "m_animatorVelocityCurve": [[0, 0], [4, 1]])",
         0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string helper =
            std::string(R"({ "type": "RichAIMovementHelper")") + k.helperFields + " }";
        WriteFile("templates/Curved.json", CreatureTemplate("Curved", helper, false));
        // Both cases write the same template name; without clearing the cache the second could get
        // the first one's helper.
        platform::ObjectTemplate::ClearCache();
        const Creature c = Spawn("Curved");
        Frames(1, kDt);
        c.controller->LockOverrideDirection(Lock::Lock);
        c.controller->SetOverrideMovementDirection(Vector3(0.0f, 0.0f, 2.0f));
        // Each frame closes 5 x 0.02 = 10 % of the gap: 1 - 0.9^n of it.
        for (int frame = 1; frame <= 10; ++frame) {
            Frames(1, kDt);
            // For target 2 this gives 0.2 after the first frame and 0.38 after the second.
            const float expected = k.target * (1.0f - std::pow(0.9f, static_cast<float>(frame)));
            EXPECT_NEAR(c.animator->GetFloat("ZVelocity"), expected, 1e-4f) << frame;
        }
        EXPECT_TRUE(c.animator->GetBool("Moving"));
        const float last = c.animator->GetFloat("ZVelocity");

        // The lock has to go first, because a stop is ignored while the override direction is
        // held. StartMoving then gives the stop a movement to end.
        c.controller->LockOverrideDirection(Lock::Unlock);
        c.helper->StartMoving();
        c.controller->StopMovement();
        EXPECT_FALSE(c.animator->GetBool("Moving"));
        EXPECT_EQ(c.animator->GetFloat("ZVelocity"), last) << "a forced stop keeps the value";
        EXPECT_EQ(c.helper->TargetAnimatorZSpeed(), 0.0f);
        platform::Object::DestroyImmediate(c.object);
    }
}

// A Speed stat below 1 shortens the agent's step, while one above 1 does not lengthen it.
TEST_F(NPCMovementTest, TheSpeedScaledStepOnlyEverSlowsTheAgent) {
    struct Case {
        const char* templateId;
        Vector3 expected;
    };
    const Vector3 body(1.0f, 0.0f, 1.0f);
    const Vector3 next(2.0f, 0.4f, 3.0f);
    // SlowWalker takes half of the horizontal step: x goes from 1 to 1.5 and z from 1 to 2. The
    // height of 0.4 is taken over whole.
    const Case cases[] = {
        {"Walker", next},
        {"SlowWalker", Vector3(1.5f, 0.4f, 2.0f)},
        {"FastWalker", next},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.templateId);
        const Creature c = Spawn(k.templateId);
        Frames(1, kDt);
        EXPECT_EQ(c.helper->ModifyNextPosition(body, next), k.expected);

        auto* walker = static_cast<RichAIMovementHelper*>(c.helper);
        walker->SetWalk(true);
        // The gait's speeds come from the template, 0.5 for walking and 2 for running, and are the
        // same for all three stats.
        EXPECT_EQ(c.agent->MaxSpeed(), 0.5f);
        walker->SetWalk(false);
        EXPECT_EQ(c.agent->MaxSpeed(), 2.0f) << "the speed the agent had at start";
        platform::Object::DestroyImmediate(c.object);
    }
}

// Feeds one frame of root motion to the helper by hand and checks the position it returns. A
// lateral gait keeps the travel's direction; a forward-only gait takes just its forward part of
// 0.4 and lays it along the agent's heading.
TEST_F(NPCMovementTest, RootMotionReplacesTheAgentStepScaledByGaitAndStoppingPower) {
    struct Case {
        const char* what;
        int row;  // 1: forward only, x2; 3: lateral, x2
        bool stopped;
        float modifier;
        Vector3 expected;
    };
    // One frame's travel of (0.3, 0, 0.4) with the agent heading to +x.
    const Case cases[] = {
        {"lateral", 3, false, 1.0f, Vector3(0.6f, 0.0f, 0.8f)},
        {"lateral, slowed to the minimum", 3, true, 1.0f, Vector3(0.09f, 0.0f, 0.12f)},
        {"lateral, speed modifier", 3, false, 0.5f, Vector3(0.3f, 0.0f, 0.4f)},
        {"forward only, along the path", 1, false, 1.0f, Vector3(0.8f, 0.0f, 0.0f)},
        {"forward only, slowed", 1, true, 1.0f, Vector3(0.12f, 0.0f, 0.0f)},
        {"forward only ignores the modifier", 1, false, 0.5f, Vector3(0.8f, 0.0f, 0.0f)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Creature c = Spawn("Zombie", Vector3(1.0f, 0.0f, 1.0f));
        Frames(1, kDt);
        auto* zombie = static_cast<AIWithRootMotionMovementHelper*>(c.helper);
        zombie->SetSelectedAnimatorSpeed(k.row);
        c.controller->SetMovementSpeedModifier(k.modifier);
        // A force of 100 drives the slowdown to its minimum. The expected values show a factor of
        // 0.15: 0.6 becomes 0.09 and 0.8 becomes 0.12.
        if (k.stopped)
            c.object->GetComponent<StoppingPowerController>()->IncreaseStoppingForce(100.0f);
        zombie->AccumulateRootMotion(Vector3(0.3f, 0.0f, 0.4f));
        // No path: the remaining distance is far beyond the arrival fade.
        const Vector3 position = c.object->transform()->position();
        // The agent's step of 0.05 supplies only the heading, not the length: row 1 moves 0.4 x 2
        // = 0.8 along +x. The travel starts from the object's position, not from the zero vector
        // passed first.
        const Vector3 result =
            zombie->ModifyNextPosition(Vector3::zero(), position + Vector3(0.05f, 0.0f, 0.0f));
        EXPECT_NEAR((result - position - k.expected).magnitude(), 0.0f, 1e-5f)
            << result.x << " " << result.z;
        // The call uses up what was gathered, so the same travel is not applied twice.
        EXPECT_EQ(zombie->AccumulatedDirection(), Vector3::zero());
        EXPECT_EQ(zombie->AccumulatedVelocity(), 0.0f);
        platform::Object::DestroyImmediate(c.object);
    }
}

// Creatures given the same seed have to pick the same gait, and picking must not disturb the
// shared random stream that the rest of the game draws from.
TEST_F(NPCMovementTest, TheSeededGaitAgreesAcrossCreaturesAndLeavesTheGameStreamAlone) {
    const Creature a = Spawn("Zombie");
    const Creature b = Spawn("Zombie");
    auto* first = static_cast<AIWithRootMotionMovementHelper*>(a.helper);
    auto* second = static_cast<AIWithRootMotionMovementHelper*>(b.helper);
    platform::Random::InitState(5);
    std::set<int> picked;
    for (int32_t seed : {1, 2, 3, 7, 42, 1001, 65535, 123456789, -17}) {
        SCOPED_TRACE(seed);
        // Saved before the choice and compared after it: the seeded draw has to leave the global
        // state as it found it.
        const platform::Random::State before = platform::Random::state();
        first->ChooseRandomMovementAnimation(seed);
        EXPECT_EQ(platform::Random::state(), before);
        second->ChooseRandomMovementAnimation(seed);
        const int row = first->CurrentMovementSpeedSelected();
        EXPECT_EQ(second->CurrentMovementSpeedSelected(), row);
        EXPECT_EQ(first->OriginalMovementSpeedIndex(), row);
        EXPECT_NE(row, 0) << "row 0 is not allowed in random selection";
        // The animator is given the gait's enum value, not the index of its row in the table.
        EXPECT_EQ(
            a.animator->GetInteger("WalkAnimationSelector"),
            static_cast<int>(first->SpeedDefinitions()[static_cast<size_t>(row)].SpeedType()));
        EXPECT_EQ(a.animator->GetFloat("MovementSpeedMultiplier"),
                  first->SpeedDefinitions()[static_cast<size_t>(row)].AnimationSpeedMultiplier());
        picked.insert(row);
    }
    // Nine seeds over the three eligible rows have to reach at least two of them; a helper that
    // ignored the seed would fail here.
    EXPECT_GT(picked.size(), 1u) << "different seeds pick different gaits";

    // The zombie brain's run back to its path and its arrival there.
    first->SetFastestSpeedAnimation();
    EXPECT_EQ(first->CurrentMovementSpeedSelected(), 3);
    first->ChooseRandomMovementAnimation(42);
    const int drawn = first->CurrentMovementSpeedSelected();
    // Switching to the fastest gait must not overwrite the remembered index, or the return to the
    // drawn gait below would have nothing to go back to.
    first->SetFastestSpeedAnimation();
    a.controller->SetOriginalMovementSpeedIndex();
    EXPECT_EQ(first->CurrentMovementSpeedSelected(), drawn);
}

// Goes through the limits of the gait table in sequence on one zombie: indices outside it, ties
// for the fastest row, a table with nothing to draw, and gaits forced with or without a matching
// row. Later sections depend on state set by earlier ones.
TEST_F(NPCMovementTest, GaitTableEdgeCases) {
    const Creature c = Spawn("Zombie");
    Frames(1, kDt);
    auto* zombie = static_cast<AIWithRootMotionMovementHelper*>(c.helper);

    {
        platform::LogCapture log;
        // The table has four rows, 0 to 3. Index 4 is reported and clamped to 3; the "max" in the
        // message is the row count.
        zombie->SetSelectedAnimatorSpeed(4);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "SetSelectedAnimatorSpeed Index out of range: 4 max: 4"));
        EXPECT_EQ(zombie->CurrentMovementSpeedSelected(), 3);
        zombie->SetSelectedAnimatorSpeed(-2);
        EXPECT_EQ(zombie->CurrentMovementSpeedSelected(), 0) << "a negative index takes row 0";
    }

    // The fastest type wins, the first of equals; nothing above the slowest: row 0.
    struct Fastest {
        std::vector<ZombieMovementSpeeds> types;
        int row;
    };
    // In the first table Sprint stands in rows 1 and 3 and row 1 wins. The second starts with row
    // 1 still selected, so its 0 proves that the row is really set and not just left alone.
    const Fastest tables[] = {
        {{ZombieMovementSpeeds::WalkSlow, ZombieMovementSpeeds::Sprint, ZombieMovementSpeeds::Run,
          ZombieMovementSpeeds::Sprint},
         1},
        {{ZombieMovementSpeeds::WalkVerySlow, ZombieMovementSpeeds::WalkVerySlow}, 0},
        {{ZombieMovementSpeeds::WalkNormal}, 0},
    };
    for (const Fastest& t : tables) {
        std::vector<Row> rows;
        for (ZombieMovementSpeeds type : t.types)
            rows.emplace_back(type, 1.0f, 1.0f, true, true);
        zombie->SetSpeedDefinitions(rows);
        zombie->SetFastestSpeedAnimation();
        EXPECT_EQ(zombie->CurrentMovementSpeedSelected(), t.row);
    }

    // No row may be drawn: row 0 after the draws.
    zombie->SetSpeedDefinitions({Row(ZombieMovementSpeeds::WalkSlow, 1, 1, true, false),
                                 Row(ZombieMovementSpeeds::Run, 1, 1, true, false)});
    // Starts from row 1, so that ending at row 0 is the work of the failed draw. The last
    // constructor argument, false in both rows, is what bars them from it.
    zombie->SetSelectedAnimatorSpeed(1);
    zombie->ChooseRandomMovementAnimation(99);
    EXPECT_EQ(zombie->CurrentMovementSpeedSelected(), 0);

    // A forced gait the table lacks keeps the row yet fixes the gait and plays it.
    zombie->SetSpeedDefinitions({Row(ZombieMovementSpeeds::WalkSlow, 1, 1, true, true),
                                 Row(ZombieMovementSpeeds::WalkNormal, 1, 1, true, true),
                                 Row(ZombieMovementSpeeds::Run, 1, 1, true, true)});
    zombie->SetSelectedAnimatorSpeed(0);
    zombie->ForceSpeed(ZombieMovementSpeeds::Sprint);
    EXPECT_EQ(zombie->CurrentMovementSpeedSelected(), 0);
    EXPECT_TRUE(zombie->UseFixedSpeed());
    EXPECT_TRUE(c.animator->GetBool("Moving"));
    // Sprint has no state of its own and plays "Run", although the selected row is still the slow
    // one.
    EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Run"));

    zombie->ForceSpeed(ZombieMovementSpeeds::WalkNormal);
    EXPECT_EQ(zombie->CurrentMovementSpeedSelected(), 1);
    EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk 2"));
    // With a fixed gait the seeded choice takes the row at the gait's value.
    zombie->ChooseRandomMovementAnimation(7);
    // WalkNormal has the value 2, so row 2 is taken, which in this table is the Run row, even
    // though the WalkNormal row is row 1.
    EXPECT_EQ(zombie->CurrentMovementSpeedSelected(), 2);
    EXPECT_EQ(zombie->OriginalMovementSpeedIndex(), 0) << "the drawn index is kept";

    struct Name {
        ZombieMovementSpeeds speed;
        const char* state;
    };
    // Six gaits share the five states of the test controller; Run and Sprint both map to "Run".
    const Name names[] = {{ZombieMovementSpeeds::WalkVerySlow, "Walk 0"},
                          {ZombieMovementSpeeds::WalkSlow, "Walk 1"},
                          {ZombieMovementSpeeds::WalkNormal, "Walk 2"},
                          {ZombieMovementSpeeds::WalkFast, "Walk 3"},
                          {ZombieMovementSpeeds::Run, "Run"},
                          {ZombieMovementSpeeds::Sprint, "Run"}};
    for (const Name& n : names)
        EXPECT_EQ(AIWithRootMotionMovementHelper::SpeedToString(n.speed), n.state);

    // Recycling releases the forced gait, selects row 0 and resets the speed modifier to 1.
    zombie->Recycle(true);
    EXPECT_FALSE(zombie->UseFixedSpeed());
    EXPECT_EQ(zombie->CurrentMovementSpeedSelected(), 0);
    EXPECT_EQ(zombie->MovementSpeedModifier(), 1.0f);
}

// A floor with a wall across the way: the creature walks around the wall's
// end and stops at the destination.
TEST_F(NPCMovementTest, ACreatureWalksAroundAWallAndStopsAtItsDestination) {
    auto box = [](const char* name, const Vector3& center, const Vector3& size) {
        GameObject* object = GameObject::Create(name);
        object->transform()->SetPosition(center);
        object->AddComponent<platform::BoxCollider>()->SetSize(size);
    };
    // The floor's top lies at height 0. The wall covers x from -3 to 3 and z from -0.2 to 0.2, so
    // the straight way from z = -3 to z = 3 is blocked.
    box("Floor", Vector3(0.0f, -0.1f, 0.0f), Vector3(16.0f, 0.2f, 16.0f));
    box("Wall", Vector3(0.0f, 1.0f, 0.0f), Vector3(6.0f, 2.0f, 0.4f));
    auto* mesh = GameObject::Create("Navigation")->AddComponent<platform::NavigationMesh>();
    // The colliders exist before this frame, in which the navigation mesh is built from them.
    Frames(1, kDt);
    ASSERT_TRUE(mesh->IsBuilt());

    // One creature for each helper: Walker follows the agent's steps, PathZombie covers the same
    // route with the forward part of its root motion.
    for (const char* id : {"Walker", "PathZombie"}) {
        SCOPED_TRACE(id);
        const Creature c = Spawn(id, Vector3(0.0f, 0.0f, -3.0f));
        Frames(1, kDt);
        const Vector3 destination(0.5f, 0.0f, 3.0f);
        c.controller->SetWalk(false);
        c.controller->SetDestination(destination);
        float widest = 0.0f;
        bool crossed = false;
        // The condition doubles as a recorder: every check notes the widest x reached and whether
        // the creature stood inside the wall's footprint. It ends only when the goal is reached
        // and the helper has stopped by itself.
        const bool arrived = platform::Engine::RunUntil(
            [&] {
                const Vector3 p = c.object->transform()->position();
                widest = std::max(widest, std::fabs(p.x));
                crossed = crossed || (std::fabs(p.z) < 0.2f && std::fabs(p.x) < 3.0f);
                return c.controller->HasReachedDestination() && !c.controller->IsMoving();
            },
            1500, kDt);
        ASSERT_TRUE(arrived);
        const Vector3 end = c.object->transform()->position();
        // The height is left out, so only the horizontal distance to the goal counts.
        EXPECT_LT((Vector3(end.x, 0.0f, end.z) - destination).magnitude(), 0.5f);
        EXPECT_GT(widest, 3.0f) << "went round the wall's end";
        EXPECT_FALSE(crossed) << "never through the wall";
        EXPECT_FALSE(c.animator->GetBool("Moving"));
        platform::Object::DestroyImmediate(c.object);
    }
}

// The floor reaches 4 in each direction and the destination lies at z = 200. The helper has to
// give up without being told to, and must not claim to have arrived.
TEST_F(NPCMovementTest, ADestinationWithNoPathEndsTheWalkInsteadOfReportingIt) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0.0f, -0.1f, 0.0f));
    floor->AddComponent<platform::BoxCollider>()->SetSize(Vector3(8.0f, 0.2f, 8.0f));
    auto* mesh = GameObject::Create("Navigation")->AddComponent<platform::NavigationMesh>();
    Frames(1, kDt);
    ASSERT_TRUE(mesh->IsBuilt());

    const Creature c = Spawn("Walker");
    Frames(1, kDt);
    c.controller->SetDestination(Vector3(0.0f, 0.0f, 200.0f));
    // True already before a path exists, because waiting for one counts as moving.
    EXPECT_TRUE(c.controller->IsMoving());
    EXPECT_TRUE(platform::Engine::RunUntil([&] { return !c.controller->IsMoving(); }, 20, kDt));
    EXPECT_FALSE(c.controller->HasReachedDestination());
    EXPECT_FALSE(c.animator->GetBool("Moving"));
}

// A walking creature tilts only its model to the terrain it walks on; the
// speed-scaled helper always samples the terrain, even beside a ground prober.
TEST_F(NPCMovementTest, AWalkingCreatureTiltsItsModelToTheTerrainSlope) {
    constexpr int kTerrainLayer = 15;
    // Layer names are global to the process; the end of the test clears this one again.
    ASSERT_TRUE(platform::LayerMask::SetLayerName(kTerrainLayer, "Terrain"));
    GameObject* slope = GameObject::Create("Slope");
    slope->SetLayer(kTerrainLayer);
    slope->transform()->SetPositionAndRotation(Vector3(0.0f, -1.0f, 0.0f),
                                               Quaternion::Euler(-20.0f, 0.0f, 0.0f));
    slope->AddComponent<platform::BoxCollider>()->SetSize(Vector3(20.0f, 1.0f, 20.0f));
    const Vector3 normal = slope->transform()->up();

    struct Case {
        const char* what;
        bool orient;
        bool prober;
    };
    const Case cases[] = {
        {"tilting", true, false},
        {"tilting beside a prober", true, true},
        {"not tilting", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::string helper =
            std::string(R"({ "type": "RichAIMovementHelper", "m_visual": "Model", )") +
            R"("m_orientToFloorSlopes": )" + (k.orient ? "true" : "false") + " }";
        WriteFile("templates/Tilted.json", CreatureTemplate("Tilted", helper, false));
        platform::ObjectTemplate::ClearCache();
        const Creature c = Spawn("Tilted");
        // The prober reports a sideways normal on purpose: if the helper used it instead of
        // sampling the terrain, the model would tip toward +x and miss the expected slope.
        if (k.prober)
            c.object->AddComponent<GroundRaycaster>()->m_currentNormal = Vector3(1.0f, 0.0f, 0.0f);
        ASSERT_TRUE(StartWalking(c, Vector3(0.0f, 0.0f, 8.0f)));
        // 60 frames are 1.2 s, time for the tilt to settle. At the agent's top speed of 2 that is
        // at most 2.4 of the 8 to go, so the creature is still walking when it is measured.
        Frames(60, kDt);
        ASSERT_TRUE(c.controller->IsMoving());
        const Vector3 modelUp = c.object->transform()->Find("Model")->up();
        // Without tilting the model has to share the actor's own up direction.
        const Vector3 expected = k.orient ? normal : c.object->transform()->up();
        EXPECT_LT((modelUp - expected).magnitude(), 0.02f);
        EXPECT_LT((c.object->transform()->up() - Vector3::up()).magnitude(), 1e-4f)
            << "the actor itself stays upright";
        platform::Object::DestroyImmediate(c.object);
    }
    platform::LayerMask::SetLayerName(kTerrainLayer, "");
}
