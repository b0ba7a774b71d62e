/*
 * Checks the movement locks and the ground snap of BaseMovementController on an actor in a test
 * engine. The lock tests take and release through the public methods and read the outcome from the
 * CanApply and override queries, while CountingMovement records the order in which the virtual
 * methods are reached. The ground tests add a rigidbody and run one physics step: FixedUpdate
 * calls SnapToGround, the step turns its force into velocity, and dividing by the step gives the
 * acceleration to compare.
 */
#include "actors/actions/BaseMovementController.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "presentation/world/GroundRaycaster.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;
using Lock = BaseMovementController::LockAction;

namespace {

// Counts the calls that reach the virtual lock operations, as a subclass that
// extends them would see them.
class CountingMovement : public BaseMovementController {
public:
    int movementCalls = 0, rotationCalls = 0, rootMotionCalls = 0, aimingCalls = 0;
    // One letter per call, in call order: m movement, r rotation, a root motion, i aiming.
    std::vector<char> order;

    void LockApplyMovement(LockAction a) override {
        ++movementCalls;
        order.push_back('m');
        BaseMovementController::LockApplyMovement(a);
    }
    void LockApplyRotation(LockAction a) override {
        ++rotationCalls;
        order.push_back('r');
        BaseMovementController::LockApplyRotation(a);
    }
    void LockAnimatorMovement(LockAction a) override {
        ++rootMotionCalls;
        order.push_back('a');
        BaseMovementController::LockAnimatorMovement(a);
    }
    void LockAiming(LockAction a) override {
        ++aimingCalls;
        order.push_back('i');
        BaseMovementController::LockAiming(a);
    }
    // Runs the snap alone in the fixed step, so the velocity the ground tests measure has no other
    // movement in it.
    void FixedUpdate() override { SnapToGround(); }
};

class BaseMovementControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        actor = GameObject::Create("Survivor");
        movement = actor->AddComponent<CountingMovement>();
    }
    GameObject* actor = nullptr;
    CountingMovement* movement = nullptr;
};

// One counted lock with its matching query. A call through a pointer to a virtual method still
// picks the override, so these calls reach CountingMovement.
struct LockCase {
    const char* name;
    void (BaseMovementController::*lock)(BaseMovementController::LockAction);
    bool (BaseMovementController::*free)() const;
};

TEST_F(BaseMovementControllerTest, CountedLocksFreeAFeatureOnlyWhenNoHolderIsLeft) {
    const LockCase cases[] = {
        {"movement", &BaseMovementController::LockApplyMovement,
         &BaseMovementController::CanApplyMovement},
        {"root motion", &BaseMovementController::LockAnimatorMovement,
         &BaseMovementController::CanApplyAnimatorMovement},
        {"rotation", &BaseMovementController::LockApplyRotation,
         &BaseMovementController::CanApplyRotation},
        {"aiming", &BaseMovementController::LockAiming, &BaseMovementController::CanApplyAim},
    };
    for (const LockCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaseMovementController& m = *movement;
        // Each lock starts at a count of 0; the calls below take it to 1, 2, 1 and then back to 0.
        EXPECT_TRUE((m.*c.free)());
        (m.*c.lock)(Lock::Lock);
        (m.*c.lock)(Lock::Lock);
        (m.*c.lock)(Lock::Unlock);
        EXPECT_FALSE((m.*c.free)()) << "one holder is left";
        (m.*c.lock)(Lock::Unlock);
        EXPECT_TRUE((m.*c.free)());
        (m.*c.lock)(Lock::Unlock);
        (m.*c.lock)(static_cast<Lock>(7));
        EXPECT_TRUE((m.*c.free)()) << "a third release stays at 0, other values do nothing";
        (m.*c.lock)(Lock::Lock);
        // Had the extra release taken the count to -1, this take would only bring it back to 0 and
        // the feature would read as free.
        EXPECT_FALSE((m.*c.free)()) << "one take after the extra release locks again";
        (m.*c.lock)(Lock::Unlock);
    }
}

TEST_F(BaseMovementControllerTest, ToggleAllGoesThroughTheVirtualLocksInOrderAndRestoresTheCounts) {
    // Aiming has a holder before the toggles, so its count goes 1, 2, 1 while the other three go
    // 0, 1, 0.
    movement->LockAiming(Lock::Lock);
    movement->order.clear();
    movement->ToggleAll(Lock::Lock);
    movement->ToggleAll(Lock::Unlock);
    EXPECT_EQ(movement->order, (std::vector<char>{'m', 'r', 'a', 'i', 'm', 'r', 'a', 'i'}));
    EXPECT_TRUE(movement->CanApplyMovement());
    EXPECT_TRUE(movement->CanApplyRotation());
    EXPECT_TRUE(movement->CanApplyAnimatorMovement());
    EXPECT_FALSE(movement->CanApplyAim()) << "the earlier holder keeps aiming locked";
}

TEST_F(BaseMovementControllerTest, ReleasingTheLastOverrideHolderZeroesTheDirection) {
    const Vector3 dir(1.0f, 0.0f, 2.0f);
    movement->SetOverrideMovementDirection(dir);
    movement->LockOverrideDirection(Lock::Lock);
    movement->LockOverrideDirection(Lock::Lock);
    EXPECT_EQ(movement->OverrideDirection(), dir) << "taking the lock keeps the direction";
    EXPECT_TRUE(movement->IsOverridingMovementDirection());
    movement->LockOverrideDirection(Lock::Unlock);
    // One of the two holders is left, so the direction must survive; only the step to 0 clears it.
    EXPECT_EQ(movement->OverrideDirection(), dir);
    movement->LockOverrideDirection(Lock::Unlock);
    EXPECT_EQ(movement->OverrideDirection(), Vector3::zero());
    EXPECT_FALSE(movement->IsOverridingMovementDirection());

    // With the network flag on, the count again goes 0, 1, 0, but the last release must not clear
    // the direction, since the flag still uses it.
    movement->ToggleServerOverrideDirection(true);
    movement->SetOverrideMovementDirection(dir);
    movement->LockOverrideDirection(Lock::Lock);
    movement->LockOverrideDirection(Lock::Unlock);
    EXPECT_EQ(movement->OverrideDirection(), dir) << "the network override keeps it";
    EXPECT_TRUE(movement->IsOverridingMovementDirection());
}

TEST_F(BaseMovementControllerTest, RecycleFreesEveryLockAndKeepsTheDirection) {
    movement->ToggleAll(Lock::Lock);
    movement->SetOverrideMovementDirection(Vector3(0.0f, 0.0f, 1.0f));
    movement->LockOverrideDirection(Lock::Lock);
    // Both sources of the override are on, the counted lock and the network flag, so the check
    // below fails if Recycle misses either.
    movement->ToggleServerOverrideDirection(true);
    movement->Recycle(false);
    EXPECT_TRUE(movement->CanApplyMovement() && movement->CanApplyRotation() &&
                movement->CanApplyAnimatorMovement() && movement->CanApplyAim());
    EXPECT_FALSE(movement->IsOverridingMovementDirection());
    EXPECT_EQ(movement->OverrideDirection(), Vector3(0.0f, 0.0f, 1.0f));
}

// The ground snap is an acceleration: after one physics step of a body
// without gravity of its own, its velocity is the force times the step.
class GroundSnapTest : public BaseMovementControllerTest {
protected:
    void SetUp() override {
        BaseMovementControllerTest::SetUp();
        body = actor->AddComponent<platform::Rigidbody>();
        body->SetUseGravity(false);
    }
    Vector3 VelocityAfterOneStep() {
        // Clears the speed left by an earlier case, so that the division gives this case's
        // acceleration alone: with a step of 0.02, an acceleration of 16 gives a speed of 0.32,
        // and 0.32 / 0.02 is 16 again.
        body->SetVelocity(Vector3::zero());
        Frames(1, platform::Time::fixedDeltaTime());
        return body->velocity() / platform::Time::fixedDeltaTime();
    }
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-3f);
        EXPECT_NEAR(a.y, b.y, 1e-3f);
        EXPECT_NEAR(a.z, b.z, 1e-3f);
    }
    platform::Rigidbody* body = nullptr;
};

TEST_F(GroundSnapTest, WithAProberCloseGroundPushesAlongTheInvertedNormal) {
    auto* prober = actor->AddComponent<GroundRaycaster>();
    // A unit normal, as 0.64 + 0.36 = 1, so the expected push has a length of 20: 0.8 * 20 = 16
    // and 0.6 * 20 = 12, both negated.
    prober->m_currentNormal = Vector3(0.0f, 0.8f, 0.6f);
    struct Case {
        float heightAboveGround;
        Vector3 acceleration;
    };
    const Case cases[] = {
        {0.3f, Vector3(0.0f, -16.0f, -12.0f)},
        {0.5f, BaseMovementController::GRAVITY_MODIFIER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heightAboveGround);
        actor->transform()->SetPosition(Vector3(0.0f, 2.0f, 0.0f));
        // The prober holds the ground's world height: 2 - 0.3 = 1.7 is close enough to push, while
        // 2 - 0.5 = 1.5 gives plain gravity.
        prober->m_currentHeight = 2.0f - c.heightAboveGround;
        ExpectNear(VelocityAfterOneStep(), c.acceleration);
    }
}

TEST_F(GroundSnapTest, WithoutAProberAFloorRayDecides) {
    // A tilted floor, so its normal differs from plain gravity; its surface
    // crosses the vertical through the origin at about 0.08.
    GameObject* floor = GameObject::Create("Floor");
    // Layer 9 matches the mask 1 << 9 = 512; the last case asks for 1 << 10 = 1024 and must miss
    // this same floor.
    floor->SetLayer(9);
    auto* box = floor->AddComponent<platform::BoxCollider>();
    box->SetSize(Vector3(10.0f, 1.0f, 10.0f));
    floor->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    floor->transform()->SetEulerAngles(Vector3(30.0f, 0.0f, 0.0f));
    const Vector3 pushed = floor->transform()->up() * BaseMovementController::PUSH_TO_FLOOR_FORCE;
    movement->SetFloorLayerMask(1 << 9);

    struct Case {
        const char* name;
        Vector3 position;
        int floorMask;
        Vector3 acceleration;
    };
    // Over the surface at 0.08 the first three heights are about 0.22, 0.37 and 0.62, so the
    // change to plain gravity lies between the last two of them. The box reaches 5 either way
    // before the tilt, which puts z = 20 well off it.
    const Case cases[] = {
        {"floor within the ray", Vector3(0.0f, 0.3f, 0.0f), 1 << 9, pushed},
        {"floor near the ray's far end", Vector3(0.0f, 0.45f, 0.0f), 1 << 9, pushed},
        {"floor beyond the ray", Vector3(0.0f, 0.7f, 0.0f), 1 << 9,
         BaseMovementController::GRAVITY_MODIFIER},
        {"no floor below", Vector3(0.0f, 0.3f, 20.0f), 1 << 9,
         BaseMovementController::GRAVITY_MODIFIER},
        {"floor on another layer", Vector3(0.0f, 0.3f, 0.0f), 1 << 10,
         BaseMovementController::GRAVITY_MODIFIER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        movement->SetFloorLayerMask(c.floorMask);
        actor->transform()->SetPosition(c.position);
        ExpectNear(VelocityAfterOneStep(), c.acceleration);
    }
}

TEST_F(GroundSnapTest, WithoutGravityNoForceIsApplied) {
    // The body has no gravity of its own, so any velocity found here would come from the snap.
    actor->AddComponent<GroundRaycaster>();
    movement->SetApplyGravity(false);
    ExpectNear(VelocityAfterOneStep(), Vector3::zero());
}

}  // namespace
