/*
 * Tests a spawner that adds a second local player to a running game, and an aiming rig that turns
 * a body toward its aim target. The spawner test plays a whole level and waits for the new
 * player's initialisation to finish. The rig tests build a small object from a template, step the
 * engine by hand and read the outcome from animator parameters, log lines and yaw. Frame lengths
 * matter there, because the turn waits for a stretch of simulated time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "devtools/debug/DebugAimingScript.h"
#include "devtools/debug/DummyPlayerSpawner.h"
#include "flow/GameController.h"
#include "flow/PlayerInitBootstrap.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IKSolvers.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayFixture.h"
#include "player/SurvivorPlayer.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// How far apart two yaws are, in degrees, 0 to 180.
float YawGap(float a, float b) {
    // Adding 540 before the modulo wraps the difference into -180 to 180: for 350 and 10, 880 mod
    // 360 is 160, less 180 is -20, so the gap is 20. The sum must not be negative, so a - b has to
    // be at least -540.
    return std::fabs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f);
}

// Borrows the play fixture's level, main player and survivor, which the test compares with the
// spawned ones.
class DummyPlayerSpawnerTest : public testing::SurvivorPlayTest {};

// The scene was reached through the normal start-up, which made the main
// player: the spawner still makes its own, once, where it stands.
TEST_F(DummyPlayerSpawnerTest, MakesItsOwnPlayerOnceAtItsPlaceAfterTheNormalStartUp) {
    // A second survivor waits in the level for the spawner's player.
    WriteLevelWithManagers("", R"({ "template": "Survivor Player" })");
    Play();
    if (HasFatalFailure())
        return;
    GameObject* spawnerObject = GameObject::Create("Spawner");
    // A place away from the origin, so that the position checks below can tell the spawner's own
    // place from a default one.
    spawnerObject->transform()->SetPosition({6, 0, -4});
    auto* spawner = spawnerObject->AddComponent<DummyPlayerSpawner>();
    spawner->PlayerData().SetPlayerId(std::string("dummy"));
    spawner->PlayerData().SetPlayerName(std::string("Dummy"));

    // A local player's initialisation ends once its hand item is there, or
    // after a wait.
    SurvivorPlayer* dummy = nullptr;
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            // The lookup fills dummy through its reference. The order of the tests matters: dummy
            // is used only after the lookup has succeeded, and the survivor's components only once
            // there is a survivor.
            if (!GameController::Instance()->GetPlayerById("dummy", dummy) ||
                dummy->GetSurvivor() == nullptr)
                return false;
            const auto* init = dummy->GetSurvivor()->GetComponent<PlayerInitBootstrap>();
            return init != nullptr && init->HasFinished();
        },
        800, testing::kFrame));
    EXPECT_TRUE(spawner->PlayerCreated());
    EXPECT_FALSE(spawner->enabled()) << "it acts once";
    EXPECT_NE(dummy->GetSurvivor(), survivor) << "a survivor of its own";
    // A few more frames show that the player also stays where it was placed.
    Frames(5, testing::kFrame);
    const Vector3 at = dummy->GetSurvivor()->transform()->position();
    EXPECT_NEAR(at.x, 6.0f, 0.05f);
    EXPECT_NEAR(at.z, -4.0f, 0.05f);
    EXPECT_EQ(SurvivorPlayer::MainLocalPlayer(), player) << "the main player stays";
}

TEST(DebugAimingScriptTest, TurnsAreOnlyPickedBeyondNinetyDegrees) {
    // The limits themselves pick no turn: 90 and 150 are both refused. Between them the turn is 90
    // degrees and past 150 it is 180, with the sign opposite to the angle: 120 gives -90 and
    // selector -1, -179 gives 180 and selector 2.
    const struct Case {
        float angle;
        bool turns;
        float turnAngle;
        int selector;
    } cases[] = {
        {0.0f, false, 0, 0},     {89.0f, false, 0, 0},   {90.0f, false, 0, 0},
        {120.0f, true, -90, -1}, {150.0f, false, 0, 0},  {170.0f, true, -180, -2},
        {-120.0f, true, 90, 1},  {-150.0f, false, 0, 0}, {-179.0f, true, 180, 2},
        {-90.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        float turnAngle = 0.0f;
        int selector = 0;
        EXPECT_EQ(DebugAimingScript::PickTurn(c.angle, turnAngle, selector), c.turns) << c.angle;
        // The outputs are compared only when a turn is picked, since they carry no meaning
        // otherwise.
        if (c.turns) {
            EXPECT_FLOAT_EQ(turnAngle, c.turnAngle) << c.angle;
            EXPECT_EQ(selector, c.selector) << c.angle;
        }
    }
}

// The rig alone: a body that faces +z with the survivor's animator, an aim
// solver aimed at a target, a human controller and the rig turning the body.
class AimingRigTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        // The body is kinematic and without gravity, so it does not fall, and the yaw that the
        // tests read comes from the rig's own turning.
        WriteFile("templates/Rig.json", R"({ "name": "Rig", "components": [
            { "type": "Rigidbody", "useGravity": false, "isKinematic": true },
            { "type": "Animator", "controller": "Survivor" },
            { "type": "AimIK" },
            { "type": "HumanController" },
            { "type": "DebugAimingScript", "m_rotateRoot": true } ] })");
    }
    void TearDown() override {
        // The slow motion test changes the global time scale, so it goes back to 1 even when a
        // check fails halfway.
        platform::Time::SetTimeScale(1.0f);
        SurvivorPlayTest::TearDown();
    }
    void Build() {
        platform::LogCapture quiet;  // the bare controller misses the survivor's parts
        rig = platform::Instantiate("Rig");
        // A failed assertion leaves only Build, so a caller has to ask HasFatalFailure before
        // using the pointers set below.
        ASSERT_NE(rig, nullptr);
        target = GameObject::Create("Aim Target")->transform();
        rig->GetComponent<platform::AimIK>()->SetTarget(target);
        script = rig->GetComponent<DebugAimingScript>();
        animator = rig->GetComponent<platform::Animator>();
    }
    GameObject* rig = nullptr;
    platform::Transform* target = nullptr;
    DebugAimingScript* script = nullptr;
    platform::Animator* animator = nullptr;
};

TEST_F(AimingRigTest, AnAimTargetBehindTurnsTheBodyAfterAQuarterSecondAndOneInFrontDoesNot) {
    const struct Case {
        const char* what;
        Vector3 target;
        int selector;
        float facing;  // the target rotation's yaw after the turn
    } cases[] = {
        {"back right", {4, 0, -4}, 1, 90.0f},
        {"back left", {-4, 0, -4}, -1, -90.0f},
        {"behind, a little right", {0.5f, 0, -5}, 2, 180.0f},
        {"behind, a little left", {-0.5f, 0, -5}, -2, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins from a reset engine; the pointers of the case before are replaced by
        // the new Build.
        platform::Engine::Reset();
        Build();
        if (HasFatalFailure())
            return;
        target->SetPosition(c.target);
        platform::LogCapture log;
        // Two frames of 0.1 s make 0.2 s, still under MIN_STATIONARY_TIME; the next frame brings
        // 0.3 s and triggers the turn.
        Frames(2, 0.1f);
        EXPECT_FALSE(animator->GetBool("AimTurn")) << "less than 0.25 s";
        EXPECT_FALSE(log.Contains(platform::LogType::Log, "TARGET ROTATION CHANGED"));
        Frames(1, 0.1f);
        EXPECT_TRUE(animator->GetBool("AimTurn"));
        EXPECT_EQ(animator->GetInteger("AimTurnSelector"), c.selector);
        EXPECT_TRUE(
            log.Contains(platform::LogType::Log, "<color=green>TARGET ROTATION CHANGED</color>"));
        // For the target at (4, 0, -4) the direction has a yaw of 135 degrees, so the signed angle
        // back to forward is -135 and the turn is 90, not 135. The gap is used because 180 and
        // -180 are the same facing.
        const float yaw = script->TargetRotation().eulerAngles().y;
        EXPECT_LT(YawGap(yaw, c.facing), 0.5f) << yaw;
        // The body turns there at the turning speed and then stays.
        Frames(40, 0.1f);
        const float body = rig->transform()->eulerAngles().y;
        EXPECT_LT(YawGap(body, c.facing), 1.0f) << body;
    }

    platform::Engine::Reset();
    Build();
    // This target lies about 11 degrees off the forward direction, well within the limit, so even
    // 0.5 s of waiting starts no turn.
    target->SetPosition({1, 0, 5});
    platform::LogCapture log;
    Frames(5, 0.1f);
    EXPECT_FALSE(animator->GetBool("AimTurn"));
    EXPECT_TRUE(log.Contains(platform::LogType::Log, "ROTATION DOESN'T CHANGE"));
    EXPECT_NEAR(rig->transform()->eulerAngles().y, 0.0f, 1e-3f);
}

TEST_F(AimingRigTest, FreeAimingSwapsTheControllerForTheSolverAndPTogglesSlowMotion) {
    Build();
    auto* controller = rig->GetComponent<HumanController>();
    auto* aim = rig->GetComponent<platform::AimIK>();
    // The first call switches free aiming on and the second switches it off, so each expectation
    // is checked in both directions.
    for (const bool on : {true, false}) {
        script->FreeAimingMode();
        EXPECT_EQ(script->FreeAiming(), on);
        EXPECT_EQ(controller->enabled(), !on);
        EXPECT_EQ(animator->GetBool("Aiming"), on);
        EXPECT_EQ(aim->enabled(), on);
        EXPECT_FLOAT_EQ(aim->PositionWeight(), on ? 1.0f : 0.0f);
    }
    // The first press slows time to 0.2 and the second brings it back to 1. The key is released
    // for a frame in between so that the second press counts as a new one.
    for (const float scale : {DebugAimingScript::SLOW_MOTION_SCALE, 1.0f}) {
        platform::Input::SetKey(platform::KeyCode::P, true);
        Frames(1);
        platform::Input::SetKey(platform::KeyCode::P, false);
        Frames(1);
        EXPECT_FLOAT_EQ(platform::Time::timeScale(), scale);
    }
}

}  // namespace
}  // namespace game
