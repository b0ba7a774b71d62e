/*
 * Checks how inverse kinematics weights move over time for aiming, for the left hand gripping a
 * weapon and for the head looking at a point. The fixture joins the aim and arm solvers to their
 * toggles and starts them with no influence. Tests then switch a toggle, step frames of fixed
 * length and read the weights, targets and axes that reach the solver. Setup order counts: a
 * toggle is initialised with its solver before use, the grab needs a weapon before it can be
 * switched on, and the pole offset needs a pole target.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/IKSolvers.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "player/AimIkWeaponOptionsSO.h"
#include "player/EquipableItem.h"
#include "player/HumanLookAtIKController.h"
#include "player/ToggleAimIK.h"
#include "player/ToggleGrabWeaponIK.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogType;
using platform::Vector3;

// Eight frames make 0.25 s and sixteen make 0.5 s, which is how the frame counts in the tests are
// derived. Another length would need those counts worked out again.
constexpr float kFrame = 0.03125f;  // exact in binary: fades land on whole frames

// Keeps the aim and arm chains side by side on one "Solvers" object, so a test can check one
// toggle while the other stays idle.
class InverseKinematicsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        human = GameObject::Create("Human");
        GameObject* solvers = GameObject::Create("Solvers");
        solvers->transform()->SetParent(human->transform(), false);
        GameObject* hand = GameObject::Create("Hand");
        hand->transform()->SetParent(human->transform(), false);
        aimed = GameObject::Create("Muzzle")->transform();
        aimed->SetParent(human->transform(), false);
        pole = GameObject::Create("Pole")->transform();
        pole->SetParent(solvers->transform(), false);

        aimSolver = solvers->AddComponent<platform::AimIK>();
        armSolver = solvers->AddComponent<platform::ArmIK>();
        armSolver->SetEndBone(hand->transform());
        // Both arm weights start at zero, so any weight a test reads later came from the grab
        // toggle.
        armSolver->SetPositionWeight(0.0f);
        armSolver->SetRotationWeight(0.0f);
        grab = solvers->AddComponent<ToggleGrabWeaponIK>();
        aim = solvers->AddComponent<ToggleAimIK>();
        aim->Initialize(aimSolver);
        // Needs the solver from Initialize. The instant form puts the aim at zero without a fade
        // that would run on into the test.
        aim->Toggle(false, true);
        grab->Initialize(armSolver, nullptr);

        // The weapon is not a child of the human, so a test can move it away without moving the
        // arm or the solvers.
        weapon = GameObject::Create("Rifle")->AddComponent<EquipableItem>();
        grip = GameObject::Create("Grip")->transform();
        // As a child of the weapon, the grip moves along with it; the release test depends on
        // this.
        grip->SetParent(weapon->transform(), false);
        grip->SetLocalPosition({0.0f, 0.1f, 0.4f});
        weapon->GetEquipableData().m_leftHandGrabPoint = grip;
    }

    GameObject* human = nullptr;
    platform::Transform* aimed = nullptr;
    platform::Transform* pole = nullptr;
    platform::Transform* grip = nullptr;
    platform::AimIK* aimSolver = nullptr;
    platform::ArmIK* armSolver = nullptr;
    ToggleAimIK* aim = nullptr;
    ToggleGrabWeaponIK* grab = nullptr;
    EquipableItem* weapon = nullptr;
};

// Two fades run on their own clocks: the aim takes 0.25 s each way, while the pole waits for its
// delay, takes 0.5 s to come in and 0.1 s to go out.
TEST_F(InverseKinematicsTest, AimFadesInWithThePoleWaitingForItsDelayAndFadesOutFaster) {
    aim->SetPoleDelay(0.35f);
    aim->Toggle(true, false);
    EXPECT_TRUE(aim->IsEnabled());
    EXPECT_TRUE(aimSolver->enabled());
    EXPECT_TRUE(aim->enabled());

    // Seven frames are 0.21875 s, just short of the 0.25 s fade.
    Frames(7, kFrame);
    EXPECT_LT(aimSolver->PositionWeight(), 1.0f);
    Frames(1, kFrame);  // 0.25 s
    EXPECT_FLOAT_EQ(aimSolver->PositionWeight(), 1.0f);
    EXPECT_FLOAT_EQ(aim->GetProgress(), 1.0f);
    // Twelve frames in total are needed, since eleven give 0.34375 s, still under the 0.35 s
    // delay. The frame that ends the delay adds no pole weight yet.
    Frames(4, kFrame);  // 0.375 s: the delay has just run out
    EXPECT_FLOAT_EQ(aimSolver->PoleWeight(), 0.0f);
    // Fifteen frames are 0.46875 s of the pole's 0.5 s fade, so one frame is still to go.
    Frames(15, kFrame);
    EXPECT_LT(aimSolver->PoleWeight(), 1.0f);
    Frames(1, kFrame);  // 0.5 s after the delay
    EXPECT_FLOAT_EQ(aimSolver->PoleWeight(), 1.0f);

    aim->Toggle(false, false);
    Frames(4, kFrame);  // 0.125 s: the pole is out after 0.1 s, the aim half way
    EXPECT_FLOAT_EQ(aimSolver->PoleWeight(), 0.0f);
    EXPECT_FLOAT_EQ(aimSolver->PositionWeight(), 0.5f);
    // The component must stay on while the aim is still fading, even though the pole is already at
    // zero.
    EXPECT_TRUE(aim->enabled());
    Frames(4, kFrame);
    EXPECT_FLOAT_EQ(aimSolver->PositionWeight(), 0.0f);
    EXPECT_FALSE(aim->enabled()) << "the toggle switches itself off once faded out";
}

// An instant toggle has nothing left to fade, so the component stays off while the solver is
// switched on. The pole takes its full weight at once too, without its delay.
TEST_F(InverseKinematicsTest, InstantAimTogglesSwitchTheSolverAndSetEveryWeight) {
    aim->Toggle(true, true);
    EXPECT_TRUE(aimSolver->enabled());
    EXPECT_FALSE(aim->enabled());
    EXPECT_FLOAT_EQ(aimSolver->PositionWeight(), 1.0f);
    EXPECT_FLOAT_EQ(aimSolver->PoleWeight(), 1.0f);
    aim->Toggle(false, true);
    EXPECT_FALSE(aimSolver->enabled());
    EXPECT_FLOAT_EQ(aimSolver->PositionWeight(), 0.0f);
    EXPECT_FLOAT_EQ(aimSolver->PoleWeight(), 0.0f);
    EXPECT_FLOAT_EQ(aim->GetProgress(), 0.0f);
}

// Both toggles share the owner-lock contract; run it on each.
template <class Toggle>
void CheckOwnerLock(Toggle* toggle, const char* kind) {
    // Both owners hold the value 0, so they differ only in address and name.
    const int reload = 0, roll = 0;
    // The opposite of this state is requested later while locked, so a toggle that ignored its
    // lock would show a change whichever state it started in.
    const bool before = toggle->IsEnabled();
    toggle->Lock(&reload, "Reload");
    toggle->Lock(&reload, "Reload");  // the same owner again is fine
    {
        platform::LogCapture log;
        toggle->Lock(&roll, "Roll");
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("Can't Lock ") + kind +
                                                     " Solvers by Roll when is already locked by "
                                                     "Reload"));
        // A stranger cannot release the lock: the call is logged and the first owner keeps it.
        toggle->Unlock(&roll, "Roll");
        EXPECT_TRUE(log.Contains(LogType::Error, std::string("Can't Unlock ") + kind));
        EXPECT_TRUE(toggle->IsLocked());
        toggle->Toggle(!before, false);
        EXPECT_TRUE(log.Contains(LogType::Warning, std::string(kind) + " Solvers is locked."));
        EXPECT_EQ(toggle->IsEnabled(), before);
    }
    toggle->Unlock(&reload, "Reload");
    EXPECT_FALSE(toggle->IsLocked());
    platform::LogCapture log;
    // Releasing twice is reported as an error and not silently accepted.
    toggle->Unlock(&reload, "Reload");
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't unlock when is already unlocked"));
    // The toggle is still locked when this function returns, so a caller cannot go on to toggle
    // it.
    toggle->Lock(&roll, "Roll");
    EXPECT_TRUE(toggle->IsLocked()) << "a released toggle takes a new owner";
}

TEST_F(InverseKinematicsTest, OneOwnerAtATimeLocksEachToggleAndLockedTogglesChangeNothing) {
    // With a weapon set, a refused grab toggle can be put down to the lock and not to the missing
    // grip.
    grab->SetWeapon(weapon);
    CheckOwnerLock(aim, "ToggleAimIK");
    CheckOwnerLock(grab, "ToggleGrabWeaponIK");
    // The refused toggles must not have given either solver any weight.
    EXPECT_FLOAT_EQ(aimSolver->PositionWeight(), 0.0f);
    EXPECT_FLOAT_EQ(armSolver->PositionWeight(), 0.0f);
}

// Follows one grab and one release. Both wait 0.5 s and then change the weight by 5 per second,
// which is 0.15625 a frame.
TEST_F(InverseKinematicsTest, GrabWaitsItsDelayThenFadesAndReleasesFromTheGripsLastPose) {
    grab->SetWeapon(weapon);
    EXPECT_EQ(armSolver->Target(), grip);
    grab->Toggle(true, false);
    // The solver is on from the start of the delay, but with no weight it does not pull the hand
    // yet.
    EXPECT_TRUE(armSolver->enabled());
    Frames(15, kFrame);  // the 0.5 s delay ends in the next frame
    EXPECT_FLOAT_EQ(armSolver->PositionWeight(), 0.0f);
    // The frame that ends the delay already adds weight, so six frames give 6 x 0.15625 = 0.9375.
    // The seventh would pass 1 and is held there.
    Frames(6, kFrame);  // 5 per second
    EXPECT_FLOAT_EQ(armSolver->PositionWeight(), 0.9375f);
    EXPECT_FLOAT_EQ(armSolver->RotationWeight(), 0.9375f);
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(armSolver->PositionWeight(), 1.0f);
    EXPECT_TRUE(grab->FinishedTransition());
    EXPECT_TRUE(armSolver->enabled());

    // Putting the weapon away while the hand lets go: the hand eases out
    // from where the grip was, not after the moving weapon.
    const Vector3 held = grip->position();
    grab->Toggle(false, false);
    // The target changes as soon as the release starts, before its delay, so the weapon may move
    // straight away.
    ASSERT_EQ(armSolver->Target(), grab->FollowAnchor());
    weapon->transform()->SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_LT((grab->FollowAnchor()->position() - held).magnitude(), 1e-5f);
    // Fifteen frames of waiting and seven of fading bring the weight to zero, after which the
    // solver is switched off.
    Frames(15 + 7, kFrame);
    EXPECT_FLOAT_EQ(armSolver->PositionWeight(), 0.0f);
    EXPECT_FALSE(armSolver->enabled());
}

TEST_F(InverseKinematicsTest, GrabWithoutAGripIsRefusedAndAGripLostDuringTheDelaySwitchesOff) {
    {
        platform::LogCapture log;
        // No weapon has been set, so there is no grip to reach for; the call must leave both
        // toggle and solver off.
        grab->Toggle(true, false);
        EXPECT_TRUE(log.Contains(
            LogType::Error,
            "You must call SetWeapon before calling Toggle in ToggleGrabWeaponIK in Solvers."));
        EXPECT_FALSE(grab->IsEnabled());
        EXPECT_FALSE(armSolver->enabled());
    }
    grab->SetWeapon(weapon);
    grab->Toggle(true, false);
    // Takes the grip away while the delay is still running, after the toggle has already been
    // accepted.
    armSolver->SetTarget(nullptr);
    // Seventeen frames are 0.53125 s, enough to pass the 0.5 s delay at which the missing target
    // is noticed.
    Frames(17, kFrame);
    EXPECT_FALSE(grab->IsEnabled());
    EXPECT_FALSE(armSolver->enabled());
    // The transition also counts as finished when it is given up, so code waiting for it is not
    // left hanging.
    EXPECT_TRUE(grab->FinishedTransition());
}

// Options are chosen by weapon type, with separate lookups for ranged and throwable weapons and
// one shared default when nothing matches.
TEST_F(InverseKinematicsTest, WeaponOptionsPlaceThePoleAndFallBackToTheDefault) {
    AimIkWeaponOptionsSO fallback, pistol, grenade;
    fallback.m_poleTargetPositionOffset = {0.0f, 2.0f, 0.0f};
    pistol.m_rangedWeaponType = RangedWeaponType::Pistol;
    pistol.m_poleTargetPositionOffset = {1.0f, 1.0f, 0.0f};
    grenade.m_throwableWeaponType = ThrowableWeaponType::Grenade;
    grenade.m_poleTargetPositionOffset = {0.0f, 0.0f, 3.0f};
    aim->SetDefaultAimIkWeaponOptions(&fallback);
    aim->SetAimIkWeaponsOptions({&pistol, &grenade});

    // Without a pole target nothing changes.
    aim->SetPoleTargetOffset(RangedWeaponType::Pistol);
    EXPECT_EQ(aim->CurrentAimIkWeaponOptions(), nullptr);

    aimSolver->SetPoleTarget(pole);
    // The type holds a value of either enum as a plain number, and the flag says which enum it
    // belongs to.
    struct Case {
        bool throwable;
        int type;
        const AimIkWeaponOptionsSO* expected;
    };
    // Matches and fallbacks alternate, so each case expects different options from the one before
    // and a leftover choice cannot pass.
    const Case cases[] = {
        {false, static_cast<int>(RangedWeaponType::Pistol), &pistol},
        {false, static_cast<int>(RangedWeaponType::Shotgun), &fallback},
        {true, static_cast<int>(ThrowableWeaponType::Grenade), &grenade},
        {true, static_cast<int>(ThrowableWeaponType::Special), &fallback},
    };
    for (const Case& c : cases) {
        if (c.throwable)
            aim->SetPoleTargetOffsetForThrowable(static_cast<ThrowableWeaponType>(c.type));
        else
            aim->SetPoleTargetOffset(static_cast<RangedWeaponType>(c.type));
        EXPECT_EQ(aim->CurrentAimIkWeaponOptions(), c.expected) << c.throwable << " " << c.type;
        // The offset is taken as the pole's local position, so it is relative to the solvers
        // object and not to the world.
        EXPECT_EQ(pole->localPosition(), c.expected->PoleTargetPositionOffset());
    }
}

TEST_F(InverseKinematicsTest, AxesBlendTowardTheAimingObjectWhileThePlayerForwardModeRuns) {
    // The muzzle is turned a quarter round, so this object's forward seen
    // from it is its left.
    aimed->SetLocalRotation(platform::Quaternion::Euler({0.0f, 90.0f, 0.0f}));
    aimSolver->SetAimedTransform(aimed);
    // The turned muzzle sees this forward as (-1, 0, 0). It is worked out once, so the comparisons
    // below need both objects to keep their rotation.
    const Vector3 custom = aimed->InverseTransformDirection(aim->transform()->forward());
    aim->Toggle(true, true);
    aim->ToggleUsePlayerForwardAxis(true, true);
    Frames(1, kFrame);
    // Self-timed: the custom weight runs from 1 to 0 over 0.5 s.
    const float w = 1.0f - (0.5f - kFrame) / 0.5f;
    // With one frame gone, w is 1 - 0.46875 / 0.5 = 0.0625, so the expected axis is (-0.9375, 0,
    // 0.0625): still mostly left, just starting to turn forward.
    const Vector3 expected = custom + (Vector3::forward() - custom) * w;
    EXPECT_LT((aimSolver->Axis() - expected).magnitude(), 1e-4f);
    // Sixteen frames in total complete the 0.5 s blend, leaving nothing of the custom axis.
    Frames(15, kFrame);
    EXPECT_LT((aimSolver->Axis() - Vector3::forward()).magnitude(), 1e-4f);
    EXPECT_LT((aimSolver->PoleAxis() - Vector3::up()).magnitude(), 1e-4f);

    // Options that force the custom axes keep the solver on them.
    AimIkWeaponOptionsSO forced;
    forced.m_forceUseCustomAxis = true;
    // No options are listed for specific weapons in this test, so asking for Assault falls back to
    // these. The pole target is set first because the choice is ignored without one.
    aim->SetDefaultAimIkWeaponOptions(&forced);
    aimSolver->SetPoleTarget(pole);
    aim->SetPoleTargetOffset(RangedWeaponType::Assault);
    aim->ToggleComponent(true);
    // A single frame is enough: forced axes apply at once instead of blending back over 0.5 s.
    Frames(1, kFrame);
    EXPECT_LT((aimSolver->Axis() - custom).magnitude(), 1e-4f);
}

TEST_F(InverseKinematicsTest, LookAtEasesInIgnoresPointsBehindAndSwitchesOffOnceFaded) {
    GameObject* head = GameObject::Create("Head");
    head->transform()->SetParent(human->transform(), false);
    auto* solver = human->AddComponent<platform::LookAtIK>();
    solver->SetHead(head->transform());
    auto* look = human->AddComponent<HumanLookAtIKController>();
    look->SetLookAtIk(solver);

    look->SetLookAtPoint({0.0f, 1.5f, 4.0f});
    // This is 20 s, long enough for an eased value to settle; the solver's weight and target only
    // come close to their goals, hence the tolerances.
    Frames(640, kFrame);
    EXPECT_FLOAT_EQ(look->CurrentWeight(), 1.0f);
    EXPECT_NEAR(solver->Weight(), 1.0f, 1e-3f);
    EXPECT_LT((solver->TargetPosition() - Vector3{0.0f, 1.5f, 4.0f}).magnitude(), 0.05f);

    // Behind the survivor (horizontal dot -2): not looked at, still wanted.
    look->SetLookAtPoint({0.0f, 1.5f, -2.0f});
    Frames(640, kFrame);
    // The wish to look stays at full weight while the solver's own weight drops, so the two must
    // be read separately.
    EXPECT_FLOAT_EQ(look->TargetWeight(), 1.0f);
    EXPECT_NEAR(solver->Weight(), 0.0f, 1e-3f);

    // Brings the weight back up first, so that the gradual switch-off has something to fade.
    look->SetLookAtPoint({0.0f, 1.5f, 4.0f});
    Frames(640, kFrame);
    look->ToggleOff(false);
    // The component has to stay on after a gradual switch-off, because its own frames carry out
    // the fade.
    EXPECT_TRUE(look->enabled());
    Frames(640, kFrame);
    EXPECT_FLOAT_EQ(solver->Weight(), 0.0f);
    EXPECT_FALSE(look->enabled()) << "off once the weight has faded";

    // Starts from the switched-off state, so a rising weight shows that setting a target wakes the
    // controller again.
    look->SetLookAtTransform(head->transform());
    Frames(10, kFrame);
    EXPECT_GT(solver->Weight(), 0.0f);
    // No frames run after this call: the immediate form must clear the weight and switch off by
    // itself.
    look->ToggleOff(true);
    EXPECT_FLOAT_EQ(solver->Weight(), 0.0f);
    EXPECT_FALSE(look->enabled());
}

}  // namespace
}  // namespace game
