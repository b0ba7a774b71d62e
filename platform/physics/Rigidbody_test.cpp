/*
 * Runs small scenes through the physics step and checks how bodies move and which contact calls
 * their objects receive. A test builds its objects with the fixture's helpers, advances time with
 * Steps or Frames, then reads positions, velocities, ray hits or the call texts gathered by
 * ContactLog. Expected values come from closed formulas or from the shapes' geometry, with
 * tolerances for the error of stepwise integration. Tables of cases start from Engine::Reset or
 * destroy their object at the end, so that one case leaves nothing in the way of the next. Step
 * counts matter throughout: a step is 0.02 s, so 50 steps make one second.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/log/Debug.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/time/Engine.h"

using namespace platform;
using mathtest::Near;
using physicstest::ContactLog;
using physicstest::PhysicsTest;

namespace {

// The two fixtures add nothing to PhysicsTest; they only group the tests by name.
class RigidbodyTest : public PhysicsTest {};
class ContactTest : public PhysicsTest {};

// A floor whose top is at y = 0.
BoxCollider* Floor(int layer = 0) {
    auto* floor = GameObject::Create("Floor")->AddComponent<BoxCollider>();
    // The box is 1 m high, so its centre lies 0.5 below its top. A ball of radius 0.5 resting on
    // it therefore has its centre at y = 0.5, the height several tests look for.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->SetSize({40, 1, 40});
    floor->gameObject()->SetLayer(layer);
    return floor;
}

}  // namespace

TEST_F(RigidbodyTest, FallsAsVelocityTimesTimePlusHalfGravityTimesTimeSquared) {
    struct Case {
        Vector3 gravity;
        Vector3 startVelocity;
    };
    const Case cases[] = {
        {{0, -9.81f, 0}, {1, 2, 0}},
        {{0, -1, 0}, {0, 0, -3}},
        {{2, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The reset comes before the gravity and the ball are set up, so the last case's ball is
        // gone and the new settings are not undone.
        Engine::Reset();
        Physics::SetGravity(c.gravity);
        Rigidbody* body = FreeBall("Ball", {0, 100, 0}, 0.5f);
        body->SetVelocity(c.startVelocity);
        const int steps = 50;
        Steps(steps);
        // Fifty steps make t = 1 s. The first case should then be at (1, 97.095, 0): 100 + 2 -
        // 4.905 in height, with a tolerance of about 0.099.
        const float t = FixedStep() * steps;
        const Vector3 expected =
            Vector3(0, 100, 0) + c.startVelocity * t + c.gravity * (0.5f * t * t);
        // Integrating step by step runs ahead of the closed form by g·t·dt/2,
        // as the engine's integrator does.
        const float tolerance = 0.5f * c.gravity.magnitude() * t * FixedStep() + 1e-3f;
        EXPECT_TRUE(Near(body->position(), expected, tolerance)) << c.gravity.y;
        // Under constant gravity the stepwise velocity matches the formula, so only rounding is
        // allowed for here. Any noticeable drag on the ball would break this check.
        EXPECT_TRUE(Near(body->velocity(), c.startVelocity + c.gravity * t, 1e-3f)) << c.gravity.y;
    }
}

TEST_F(RigidbodyTest, ComesToRestOnAFloorAndTellsBothSides) {
    BoxCollider* floor = Floor();
    auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = FreeBall("Ball", {0, 3, 0}, 0.5f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();

    // The ball drops 2.5 m, which takes about 0.71 s or 36 steps. That leaves some 114 steps of
    // contact, enough for the more than 100 stay calls expected below.
    Steps(150);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
    EXPECT_LT(ball->velocity().magnitude(), 0.05f);
    EXPECT_EQ(ballLog->Count("CollisionEnter Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionEnter Ball"), 1);
    EXPECT_EQ(ballLog->Count("CollisionExit Floor"), 0) << "a resting contact holds";
    EXPECT_GT(ballLog->Count("CollisionStay Floor"), 100);

    // The later checks read the first recorded collision, so the test stops here if there is none.
    ASSERT_EQ(ballLog->collisions.size(), 1u);
    const Collision& hit = ballLog->collisions.front();
    EXPECT_EQ(hit.collider(), floor);
    EXPECT_EQ(hit.gameObject(), floor->gameObject());
    // The floor is a bare collider without a body, so the ball's side of the collision names no
    // rigidbody.
    EXPECT_EQ(hit.rigidbody(), nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    EXPECT_TRUE(Near(hit.GetContact(0).normal, {0, 1, 0}, 0.05f)) << "from the floor to the ball";
    // Met within one step's fall at about 7 m/s.
    EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.15f);
    // The relative velocity is the other side's minus one's own. For the ball that is 0 - (-7) =
    // +7, and for the floor -7 - 0 = -7, hence the opposite signs in the two checks.
    EXPECT_GT(hit.relativeVelocity().y, 5.0f) << "the floor rises towards the falling ball";
    // Indices run from 0 to contactCount() - 1, so the count itself is the first one out of range.
    EXPECT_THROW(hit.GetContact(hit.contactCount()), std::out_of_range);

    const Collision& felt = floorLog->collisions.front();
    EXPECT_EQ(felt.rigidbody(), ball);
    EXPECT_EQ(felt.transform(), ball->transform());
    EXPECT_TRUE(Near(felt.GetContact(0).normal, {0, -1, 0}, 0.05f));
    EXPECT_LT(felt.relativeVelocity().y, -5.0f);

    // The ball is lifted clear by hand. Neither side hears of the exit until the next step
    // compares contacts, which is why one step follows.
    ball->SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(ballLog->Count("CollisionExit Floor"), 1);
    EXPECT_EQ(floorLog->Count("CollisionExit Ball"), 1);
}

TEST_F(RigidbodyTest, AnIgnoredPairOfCollidersPassesThroughEachOther) {
    BoxCollider* floor = Floor();
    Rigidbody* ghost = FreeBall("Ghost", {0, 3, 0}, 0.5f);
    Rigidbody* ball = FreeBall("Ball", {3, 3, 0}, 0.5f);
    Collider* ghostCollider = ghost->gameObject()->GetComponent<Collider>();
    Physics::IgnoreCollision(ghostCollider, floor);
    // The pair was registered as ghost and floor and is asked for the other way round: the order
    // of the two colliders must not matter.
    EXPECT_TRUE(Physics::GetIgnoreCollision(floor, ghostCollider));
    EXPECT_FALSE(Physics::GetIgnoreCollision(floor, ball->gameObject()->GetComponent<Collider>()));
    auto* ghostLog = ghost->gameObject()->AddComponent<ContactLog>();

    // Two seconds of free fall cover about 19.6 m, so a ghost that nothing stops ends far below
    // -1, while the ball beside it has long since landed.
    Steps(100);
    EXPECT_LT(ghost->position().y, -1.0f) << "fell through the floor";
    EXPECT_EQ(ghostLog->Count("CollisionEnter Floor"), 0);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.03f) << "the floor holds everything else";

    Physics::IgnoreCollision(ghostCollider, floor, false);
    EXPECT_FALSE(Physics::GetIgnoreCollision(ghostCollider, floor));
}

// Follows one kinematic body and one without gravity from standing still, through a move, to being
// simulated and back, checking that each switch takes effect on the live body.
TEST_F(RigidbodyTest, KinematicBodiesAndBodiesWithoutGravityStayWhereTheyAreUntilMoved) {
    Rigidbody* kinematic = Box("Lift", {0, 5, 0})->gameObject()->AddComponent<Rigidbody>();
    kinematic->SetIsKinematic(true);
    Rigidbody* floating = FreeBall("Floating", {5, 5, 0}, 0.5f);
    floating->SetUseGravity(false);

    // A falling body would drop about 0.8 m in these 0.4 s, so standing still is clearly told
    // apart from falling.
    Steps(20);
    // Compared exactly, because a kinematic body is not integrated and its position must not drift
    // at all. The floating body is simulated and gets a small tolerance.
    EXPECT_EQ(kinematic->position().y, 5.0f);
    EXPECT_NEAR(floating->position().y, 5.0f, 1e-5f);

    kinematic->MovePosition({0, 7, 0});
    EXPECT_EQ(kinematic->position().y, 5.0f) << "moved at the next physics step";
    Steps(1);
    EXPECT_EQ(kinematic->position().y, 7.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, hit));
    // The lift is 1 m high, so its top is 0.5 above the new centre at 7. The ray shows that the
    // collider moved along with the transform.
    EXPECT_NEAR(hit.point.y, 7.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), kinematic);

    kinematic->SetIsKinematic(false);
    // Ten steps are 0.2 s, a fall of about 0.2 m: just enough to pass below 6.9 here, and below
    // 4.9 for the floating body further down.
    Steps(10);
    EXPECT_LT(kinematic->position().y, 6.9f) << "simulated once no longer kinematic";
    kinematic->SetIsKinematic(true);
    // The height is taken after the switch back to kinematic. The velocity gained in the fall must
    // not carry the body any further.
    const float stopped = kinematic->position().y;
    Steps(10);
    EXPECT_EQ(kinematic->position().y, stopped);
    floating->SetUseGravity(true);
    Steps(10);
    EXPECT_LT(floating->position().y, 4.9f);
}

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheEngineDoes) {
    struct Case {
        ForceMode mode;
        float immediately;  // velocity before the step
        float afterStep;
    };
    // Mass 2, a push of 10 along x, one step of 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, 0, 0.1f},
        {ForceMode::Acceleration, 0, 0.2f},
        {ForceMode::Impulse, 5, 5},
        {ForceMode::VelocityChange, 10, 10},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        Rigidbody* body = FreeBall("Ball", {0, 0, 0}, 0.5f);
        // Without gravity, and with the push along x alone, the x velocity shows nothing but the
        // effect of the mode.
        body->SetUseGravity(false);
        body->SetMass(2);
        body->AddForce({10, 0, 0}, c.mode);
        EXPECT_NEAR(body->velocity().x, c.immediately, 1e-5f) << static_cast<int>(c.mode);
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.afterStep, 1e-5f) << static_cast<int>(c.mode);
        // No new push is given before this step. A force that stayed on the body would double the
        // first result to 0.2.
        Steps(1);
        EXPECT_NEAR(body->velocity().x, c.afterStep, 1e-5f) << "forces last one step";
    }

    Rigidbody* kinematic = FreeBall("Kinematic", {5, 0, 0}, 0.5f);
    kinematic->SetIsKinematic(true);
    // On a simulated body this mode would give 10 m/s at once and carry it 0.2 m in the step, to x
    // = 5.2.
    kinematic->AddForce({10, 0, 0}, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_EQ(kinematic->position().x, 5.0f) << "forces do not move kinematic bodies";
}

TEST_F(RigidbodyTest, ExplosionsPushFromTheNearestPointWithinTheirRadius) {
    // The velocities are read straight after the blasts, with no step in between. Impulse and
    // VelocityChange act at once, so that works.
    Physics::SetGravity(Vector3::zero());
    Rigidbody* near = FreeBall("Near", {3, 0, 0}, 0.5f);
    Rigidbody* lifted = FreeBall("Lifted", {0, 0, 3}, 0.5f);
    Rigidbody* far = FreeBall("Far", {10, 0, 0}, 0.5f);

    for (Rigidbody* body : {near, lifted, far}) {
        // Only the lifted ball gets an upwards modifier. Its nearest point is (0, 0, 2.5) and the
        // apparent source (0, -1, 0), so the push of 50 splits into about 18.6 upwards and 46.4
        // along z. Its total stays 50, because the modifier turns the push without strengthening
        // it.
        const float upwards = body == lifted ? 1.0f : 0.0f;
        body->AddExplosionForce(100, Vector3::zero(), 5, upwards, ForceMode::Impulse);
    }
    // The nearest point is 2.5 away: half the force.
    EXPECT_TRUE(Near(near->velocity(), {50, 0, 0}, 1e-3f));
    // The push runs through the ball's centre, so it must not set the ball spinning.
    EXPECT_TRUE(Near(near->angularVelocity(), Vector3::zero(), 1e-4f));
    EXPECT_GT(lifted->velocity().z, 0.0f);
    EXPECT_GT(lifted->velocity().y, 0.0f) << "the upwards modifier lifts";
    EXPECT_NEAR(lifted->velocity().magnitude(), 50.0f, 1e-3f);
    EXPECT_TRUE(Near(far->velocity(), Vector3::zero(), 0)) << "beyond the radius";

    // The far ball's nearest point is 9.5 away. With a radius of zero it still gets the full 10,
    // where the radius of 5 left it untouched.
    far->AddExplosionForce(10, Vector3::zero(), 0, 0, ForceMode::VelocityChange);
    EXPECT_TRUE(Near(far->velocity(), {10, 0, 0}, 1e-3f)) << "no radius, no fall-off";
}

TEST_F(RigidbodyTest, SleepsAndWakesAndFallsWhenItsFloorGoes) {
    BoxCollider* floor = Floor();
    Rigidbody* ball = FreeBall("Ball", {0, 1, 0}, 0.5f);
    // Five seconds are enough for the ball to land and then lie still for as long as Bullet waits
    // before it lets a body sleep.
    Steps(250);
    EXPECT_TRUE(ball->IsSleeping()) << "a body at rest falls asleep";

    floor->SetEnabled(false);
    // Half a second of falling is about 1.2 m, which takes the ball from 0.5 to well below zero,
    // but only if losing the floor wakes it.
    Steps(25);
    EXPECT_FALSE(ball->IsSleeping());
    EXPECT_LT(ball->position().y, 0.0f) << "woken when its floor went";

    Rigidbody* floating = FreeBall("Floating", {10, 0, 0}, 0.5f);
    floating->SetUseGravity(false);
    floating->SetVelocity({1, 0, 0});
    // Sleep must discard the velocity set just before. The body then stays at exactly 10 through
    // five steps.
    floating->Sleep();
    EXPECT_TRUE(floating->IsSleeping());
    Steps(5);
    EXPECT_EQ(floating->position().x, 10.0f);
    floating->WakeUp();
    EXPECT_FALSE(floating->IsSleeping());
    // Waking does not bring back the velocity that Sleep cleared, so it has to be set again before
    // the body can move.
    floating->SetVelocity({1, 0, 0});
    Steps(5);
    EXPECT_GT(floating->position().x, 10.0f);
}

TEST_F(RigidbodyTest, ChildCollidersMoveWithTheirBody) {
    Floor();
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0, 5, 0});
    auto* body = crate->AddComponent<Rigidbody>();
    // With its rotation frozen the crate cannot tip over, so its height depends on the foot's
    // offset alone.
    body->SetConstraints(RigidbodyConstraints::FreezeRotation);
    BoxCollider* foot = Box("Foot", {0, 0, 0});
    foot->transform()->SetParent(crate->transform(), false);
    // The foot hangs 1 m below the crate, which has no collider of its own. The 1 m box rests with
    // its centre at 0.5, which puts the crate at 1.5 and the foot's top at 1.0, where the ray
    // meets it.
    foot->transform()->SetLocalPosition({0, -1, 0});

    Steps(150);
    EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.05f) << "resting on its child's box";
    EXPECT_TRUE(Near(crate->transform()->rotation().eulerAngles(), Vector3::zero(), 1e-3f));
    EXPECT_EQ(foot->attachedRigidbody(), body);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, foot);
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_EQ(hit.transform(), crate->transform()) << "a body's collider reports the body";
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
}

TEST_F(ContactTest, TriggerSeesABodyEnterStayAndLeave) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, {2, 2, 2});
    gate->SetIsTrigger(true);
    auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
    Rigidbody* ball = FreeBall("Ball", {0, 0, -3}, 0.25f);
    ball->SetUseGravity(false);
    ball->SetVelocity({0, 0, 5});
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();

    // At 5 m/s the ball covers 0.1 m per step, so 60 steps take it from z = -3 to z = 3, well past
    // the far side of the gate.
    Steps(60);
    // The next two checks read the first and last call, which need at least one to exist.
    ASSERT_FALSE(gateLog->calls.empty());
    EXPECT_EQ(gateLog->calls.front(), "TriggerEnter Ball");
    EXPECT_EQ(gateLog->calls.back(), "TriggerExit Ball");
    EXPECT_EQ(gateLog->Count("TriggerEnter Ball"), 1);
    EXPECT_EQ(gateLog->Count("TriggerExit Ball"), 1);
    // Inside from z = -1.25 to 1.25 at 5 m/s: about 25 steps.
    EXPECT_NEAR(gateLog->Count("TriggerStay Ball"), 25, 2);
    EXPECT_EQ(ballLog->Count("TriggerEnter Gate"), 1);
    EXPECT_EQ(ballLog->Count("TriggerExit Gate"), 1);
    EXPECT_EQ(ballLog->Count("CollisionEnter Gate"), 0);
    EXPECT_NEAR(ball->velocity().z, 5.0f, 1e-4f) << "a trigger does not stop the body";
}

TEST_F(ContactTest, TriggersNeedARigidbodyOnOneSide) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, {2, 2, 2});
    gate->SetIsTrigger(true);
    auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
    // The crate overlaps the gate from the start. It is then moved to another overlapping place,
    // so neither appearing inside nor moving inside may raise a call without a body.
    BoxCollider* crate = Box("Crate", {0.5f, 0, 0});
    Steps(3);
    crate->transform()->SetPosition({-0.5f, 0, 0});
    Steps(3);
    EXPECT_TRUE(gateLog->calls.empty()) << "two static colliders never meet";

    // The crate does not move after it gets its body: the enter call must come from an overlap
    // that was already there.
    auto* body = crate->gameObject()->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Steps(2);
    EXPECT_EQ(gateLog->Count("TriggerEnter Crate"), 1) << "a kinematic body is enough";
}

TEST_F(ContactTest, ExitIsRaisedWhenAColliderIsDisabledDeactivatedOrDestroyed) {
    // The ways a contact can end without the shapes moving apart. The first three act on the
    // ball's side, the last on the trigger's.
    enum class Ending { DisableCollider, DeactivateObject, DestroyObject, DestroyTrigger };
    for (Ending ending : {Ending::DisableCollider, Ending::DeactivateObject, Ending::DestroyObject,
                          Ending::DestroyTrigger}) {
        Engine::Reset();
        BoxCollider* gate = Box("Gate", {0, 0, 0}, {2, 2, 2});
        gate->SetIsTrigger(true);
        auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
        Rigidbody* ball = FreeBall("Ball", {0, 0, 0}, 0.25f);
        ball->SetUseGravity(false);
        auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
        Steps(1);
        // Without an enter there would be no exit to look for, so a failure here ends the test.
        ASSERT_EQ(gateLog->Count("TriggerEnter Ball"), 1);

        switch (ending) {
            case Ending::DisableCollider:
                ball->GetComponent<SphereCollider>()->SetEnabled(false);
                // No step runs between the disabling and this check: the exit call has to come
                // from within SetEnabled itself.
                EXPECT_EQ(gateLog->Count("TriggerExit Ball"), 1) << "at once";
                EXPECT_EQ(ballLog->Count("TriggerExit Gate"), 1) << "its object is still active";
                // The ball never left the gate, so enabling its collider again must count as a
                // fresh entry at the next step and bring the total to 2.
                ball->GetComponent<SphereCollider>()->SetEnabled(true);
                Steps(1);
                EXPECT_EQ(gateLog->Count("TriggerEnter Ball"), 2) << "back in";
                break;
            case Ending::DeactivateObject:
                ball->gameObject()->SetActive(false);
                EXPECT_EQ(gateLog->Count("TriggerExit Ball"), 1);
                EXPECT_EQ(ballLog->Count("TriggerExit Gate"), 0) << "its own object is off";
                break;
            case Ending::DestroyObject:
                // Destroy takes effect at the end of a frame, not at the call, so a frame is run
                // before looking. The ball's own log goes with its object, which leaves only the
                // gate's log to read.
                Object::Destroy(ball->gameObject());
                Frames(1);
                EXPECT_EQ(gateLog->Count("TriggerExit Ball"), 1);
                break;
            case Ending::DestroyTrigger:
                Object::Destroy(gate->gameObject());
                Frames(1);
                EXPECT_EQ(ballLog->Count("TriggerExit Gate"), 1);
                break;
        }
    }

    // The same rule is checked for a solid contact, where the surviving side must receive
    // CollisionExit in place of TriggerExit.
    Engine::Reset();
    BoxCollider* floor = Floor();
    // The gap below the ball is only 0.1 m, closed in about 7 steps, so it is in contact well
    // before the 20 steps are over.
    Rigidbody* ball = FreeBall("Ball", {0, 0.6f, 0}, 0.5f);
    auto* ballLog = ball->gameObject()->AddComponent<ContactLog>();
    Steps(20);
    ASSERT_EQ(ballLog->Count("CollisionEnter Floor"), 1);
    Object::Destroy(floor->gameObject());
    Frames(1);
    EXPECT_EQ(ballLog->Count("CollisionExit Floor"), 1);
}

TEST_F(ContactTest, IgnoredLayersNeitherCollideNorTouch) {
    Physics::IgnoreLayerCollision(8, 9);
    // Set as (8, 9) and read as (9, 8), since the rule holds for both orders. Layer 8 against
    // itself must stay unaffected.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    // The floor and the gate are on layer 9, the ghost and the visitor on layer 8. The solid ball
    // on layer 0 shows that the floor still holds other layers.
    Floor(9);
    Rigidbody* ghost = FreeBall("Ghost", {-2, 1, 0}, 0.5f, 8);
    Rigidbody* solid = FreeBall("Solid", {2, 1, 0}, 0.5f, 0);
    BoxCollider* gate = Box("Gate", {-6, 0, 0}, {2, 2, 2}, 9);
    gate->SetIsTrigger(true);
    auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
    Rigidbody* visitor = FreeBall("Visitor", {-6, 0, 0}, 0.25f, 8);
    // Without gravity the visitor stays at the centre of the gate for the whole test, so only the
    // layer rule decides whether it is noticed.
    visitor->SetUseGravity(false);

    Steps(60);
    EXPECT_LT(ghost->position().y, -2.0f) << "falls through the floor";
    EXPECT_NEAR(solid->position().y, 0.5f, 0.03f);
    EXPECT_TRUE(gateLog->calls.empty());

    // Once the layers meet again, the new ball must land, and the visitor that has been inside the
    // gate all along must now raise its first enter call.
    Physics::IgnoreLayerCollision(8, 9, false);
    Rigidbody* late = FreeBall("Late", {6, 1, 0}, 0.5f, 8);
    Steps(60);
    EXPECT_NEAR(late->position().y, 0.5f, 0.03f) << "the matrix applies to a live world";
    EXPECT_EQ(gateLog->Count("TriggerEnter Visitor"), 1);

    LogCapture log;
    // Layers run from 0 to 31. An index outside that range is reported as an error, and asking
    // about it afterwards answers false.
    Physics::IgnoreLayerCollision(40, 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "between 0 and 31"));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(40, 1));
}

TEST_F(RigidbodyTest, SteppingSurvivesAnEngineResetAndARenewedSubscription) {
    Rigidbody* before = FreeBall("Before", {0, 10, 0}, 0.5f);
    Steps(5);
    EXPECT_LT(before->position().y, 10.0f);

    // The reset comes after the world has already been stepping. A new body must fall all the
    // same, which shows that the steps still reach the physics world.
    Engine::Reset();
    Rigidbody* after = FreeBall("After", {0, 10, 0}, 0.5f);
    Steps(10);
    const float fallen = 10.0f - after->position().y;
    EXPECT_GT(fallen, 0.0f);

    // Whatever drops the engine's subscribers, the next use subscribes again,
    // and only once.
    Engine::physicsStep().Clear();
    // Called twice on purpose: if each call subscribed anew, the world would advance twice per
    // step and the ball would fall about 0.82 m in place of 0.22.
    Physics::SyncTransforms();
    Physics::SyncTransforms();
    after->SetPosition({0, 10, 0});
    // Moving the ball leaves its velocity as it was, so it is cleared to start from rest as in the
    // first fall. Otherwise the two distances could not be compared.
    after->SetVelocity(Vector3::zero());
    Steps(10);
    EXPECT_NEAR(10.0f - after->position().y, fallen, 1e-4f);
}

TEST_F(RigidbodyTest, AFrictionlessColliderKeepsTheVelocitySetOnItsBodyWhilePressedToTheFloor) {
    Floor();
    // A capsule pressed down at 20 m/s², its horizontal velocity set before
    // each step, as a movement controller does.
    const struct {
        float friction;
        bool slowed;
    } cases[] = {{0.0f, false}, {0.6f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.friction);
        GameObject* object = GameObject::Create("Walker");
        // The object is kept inactive until the capsule and the body are fully set up, so they
        // come into play with their final settings.
        object->SetActive(false);
        object->transform()->SetPosition({0, 0, 0});
        auto* capsule = object->AddComponent<CapsuleCollider>();
        // Half of the 1.8 m height is 0.9, so with this centre the capsule's lowest point is at
        // the object's origin, right on the floor.
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetFriction(c.friction);
        auto* body = object->AddComponent<Rigidbody>();
        // Gravity is off so that the 20 m/s² added below is the only thing pressing the capsule
        // down.
        body->SetUseGravity(false);
        body->SetConstraints(RigidbodyConstraints::FreezeRotation);
        object->SetActive(true);
        for (int i = 0; i < 30; ++i) {
            // Only the horizontal part is overwritten. The vertical velocity is passed back
            // unchanged, so that the floor's response to the pressing is kept.
            body->SetVelocity({0, body->velocity().y, 4});
            // A force lasts for one step only, so it is added again before each.
            body->AddForce({0, -20, 0}, ForceMode::Acceleration);
            Steps(1);
        }
        // The velocity was set to 4 before the last step, so this reads the loss of a single step.
        // Falling below 3.9 takes a combined friction above 0.1 / (20 * 0.02) = 0.25.
        if (c.slowed)
            EXPECT_LT(body->velocity().z, 3.9f);
        else
            EXPECT_NEAR(body->velocity().z, 4.0f, 1e-4f);
        Object::DestroyImmediate(object);
    }
}

TEST_F(RigidbodyTest, AngularSpeedStaysWithinTheCapAtEveryStep) {
    const struct {
        float cap;
        // An infinite cap leaves the 100 rad/s alone, a cap of 60 cuts it to 60, and a cap of 0
        // stops all spinning.
        float expected;
    } cases[] = {{std::numeric_limits<float>::infinity(), 100.0f}, {60.0f, 60.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cap);
        Rigidbody* body = FreeBall("Spinner", {0, 0, 0}, 0.5f);
        body->SetUseGravity(false);
        // Angular drag would slow the spin by itself and blur the comparison with the expected
        // speeds.
        body->SetAngularDrag(0.0f);
        body->SetMaxAngularVelocity(c.cap);
        body->SetAngularVelocity({0, 100, 0});
        Steps(1);
        EXPECT_NEAR(body->angularVelocity().magnitude(), c.expected, 0.01f);
        // A spin added by a torque is capped as well.
        body->AddRelativeTorque({0, 0, 500}, ForceMode::VelocityChange);
        // Uncapped, 500 about z on top of 100 about y would give about 510 rad/s, so the cap of 60
        // is far exceeded before this step and must be applied again.
        Steps(1);
        EXPECT_LE(body->angularVelocity().magnitude(), c.cap + 0.01f);
        Object::DestroyImmediate(body->gameObject());
    }
}

// The broadphase keeps a walking body's box reaching ahead of it, so that
// most steps need no new place in its tree: neither contacts nor queries
// may see the body anywhere but where its shape is.
TEST_F(ContactTest, AWalkedKinematicBodyIsMetOnlyWhereItsShapeIs) {
    BoxCollider* gate = Box("Gate", {0, 0, 0}, {1, 2, 2});
    gate->SetIsTrigger(true);
    auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
    // The walker has a layer to itself, so that the masked queries below cannot hit the gate.
    constexpr int kWalkerLayer = 9;
    // The odd start keeps the walker off the rim: with steps of 0.05 its centre goes from -0.825
    // to -0.775 around the entry at -0.8, and from 0.775 to 0.825 around the exit at 0.8. No step
    // lands where rounding would decide.
    BoxCollider* walker = Box("Walker", {-3.025f, 0, 0}, {0.6f, 1, 1}, kWalkerLayer);
    Rigidbody* body = walker->gameObject()->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Steps(1);
    constexpr float kStep = 0.05f;
    // The walker's shape overlaps the gate once its centre passes this.
    constexpr float kEnterAt = -0.5f - 0.3f;
    // And stops overlapping once it passes this.
    constexpr float kLeaveAt = 0.5f + 0.3f;
    const int mask = 1 << kWalkerLayer;
    for (int step = 1; step <= 100; ++step) {
        const float x = -3.025f + kStep * static_cast<float>(step);
        body->MovePosition({x, 0, 0});
        Steps(1);
        SCOPED_TRACE("walker at x = " + std::to_string(x));
        // The walker reaches 0.3 m to each side of its centre. A ray at 0.2 is inside, while those
        // at 0.45 pass 0.15 m clear of it. The small sphere below starts 0.5 ahead, 0.2 m beyond
        // the side.
        EXPECT_TRUE(Physics::Raycast({x + 0.2f, 5, 0}, {0, -1, 0}, 10.0f, mask))
            << "a ray through the shape hits it";
        EXPECT_FALSE(Physics::Raycast({x + 0.45f, 5, 0}, {0, -1, 0}, 10.0f, mask))
            << "a ray just ahead of the shape misses it";
        EXPECT_FALSE(Physics::Raycast({x - 0.45f, 5, 0}, {0, -1, 0}, 10.0f, mask))
            << "a ray just behind the shape misses it";
        EXPECT_TRUE(Physics::OverlapSphere({x + 0.6f, 0, 0}, 0.1f, mask).empty());
        if (std::fabs(x - kEnterAt) > 0.01f) {
            EXPECT_EQ(gateLog->Count("TriggerEnter Walker"), x > kEnterAt ? 1 : 0);
        }
        // Before the walker is out, no exit may come. The single exit is counted after the loop,
        // when the walker stands at x = 1.975.
        if (x < kLeaveAt) {
            EXPECT_EQ(gateLog->Count("TriggerExit Walker"), 0);
        }
    }
    EXPECT_EQ(gateLog->Count("TriggerEnter Walker"), 1);
    EXPECT_EQ(gateLog->Count("TriggerExit Walker"), 1);
}

// Bullet keeps a contact point for as long as it does not lie apart along
// its normal, and a shape passing through a trigger only takes the point it
// entered by deeper: enter and exit must follow the shapes, not the points
// Bullet still keeps, nor the broadphase boxes that reach ahead of a mover.
TEST_F(ContactTest, ATriggerSeesEnterAndExitAtTheStepsTheShapesMeetAndPart) {
    // The shape that moves through the gate; the cases pair it with a box or a sphere as the
    // trigger.
    enum class Walker { Box, Ball, Pill };
    struct Case {
        const char* name;
        Walker walker;
        bool ballGate;       // a sphere trigger of radius 0.5, else a 1 m wide box
        bool simulated;      // flies at its velocity, else walked by MovePosition
        float stepDistance;  // travel per step
    };
    const Case cases[] = {
        {"a walked box through a box", Walker::Box, false, false, 0.05f},
        {"a slowly walked box through a box", Walker::Box, false, false, 0.02f},
        {"a walked ball through a box", Walker::Ball, false, false, 0.05f},
        {"a walked capsule through a box", Walker::Pill, false, false, 0.05f},
        {"a walked box through a ball", Walker::Box, true, false, 0.05f},
        {"a flying ball through a box", Walker::Ball, false, true, 0.05f},
    };
    // Every walker and gate is 0.3 and 0.5 m from its centre to its side
    // along x: the shapes overlap while the centres are closer than this.
    constexpr float kReach = 0.3f + 0.5f;
    // Three metres out, so the first steps run with the shapes well apart and an enter call that
    // comes too early is noticed.
    constexpr float kStart = -3.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // The two helpers return different collider types, and a conditional expression needs a
        // common one, hence the cast to the base.
        Collider* gate = c.ballGate ? static_cast<Collider*>(Ball("Gate", {0, 0, 0}, 0.5f))
                                    : Box("Gate", {0, 0, 0}, {1, 2, 2});
        gate->SetIsTrigger(true);
        auto* gateLog = gate->gameObject()->AddComponent<ContactLog>();
        Collider* walker = nullptr;
        switch (c.walker) {
            case Walker::Box:
                walker = Box("Walker", {kStart, 0, 0}, {0.6f, 1, 1});
                break;
            case Walker::Ball:
                walker = Ball("Walker", {kStart, 0, 0}, 0.3f);
                break;
            case Walker::Pill:
                walker = Pill("Walker", {kStart, 0, 0}, 0.3f, 1.6f);
                break;
        }
        auto* body = walker->gameObject()->AddComponent<Rigidbody>();
        body->SetUseGravity(false);
        body->SetIsKinematic(!c.simulated);
        // The speed that covers the case's distance in one step: 0.05 / 0.02 = 2.5 m/s.
        if (c.simulated)
            body->SetVelocity({c.stepDistance / FixedStep(), 0, 0});
        Steps(1);
        // A simulated body is moved after the step has looked for contacts:
        // its calls tell where it was when the step began.
        const float lag = c.simulated ? c.stepDistance : 0.0f;
        // Runs until the centre is 1.3 m past the gate's, which leaves 0.5 m beyond the rim for
        // the exit to show. The position is read back from the transform each time, so walked and
        // flying bodies share the loop.
        while (walker->transform()->position().x < kReach + 0.5f) {
            if (!c.simulated)
                body->MovePosition({walker->transform()->position().x + c.stepDistance, 0, 0});
            Steps(1);
            const float x = walker->transform()->position().x - lag;
            // Starting at -3, the steps land on the rim at 0.8 but for rounding. The margin is
            // smaller than the shortest step of 0.02, so the steps on either side of the rim are
            // still checked.
            if (std::fabs(std::fabs(x) - kReach) < 0.011f)
                continue;  // touching at the rim: either answer holds
            const int inside = std::fabs(x) < kReach ? 1 : 0;
            const int past = x >= kReach ? 1 : 0;
            const int enters = gateLog->Count("TriggerEnter Walker");
            const int exits = gateLog->Count("TriggerExit Walker");
            // The expected pair of enter and exit counts is 0 and 0 before the shapes meet, 1 and
            // 0 while they overlap, and 1 and 1 once they have parted.
            const bool followed = enters == (inside | past) && exits == past;
            EXPECT_TRUE(followed) << enters << " enter and " << exits << " exit calls at x = " << x;
            // One wrong step is enough to report. Later steps would mostly repeat the same
            // failure.
            if (!followed)
                break;
        }
        EXPECT_EQ(gateLog->Count("TriggerEnter Walker"), 1);
        EXPECT_EQ(gateLog->Count("TriggerExit Walker"), 1);
    }
}

// A kinematic body follows what code does to its transform; the moment it
// turns dynamic it is simulated from where it was put last, not from where
// it was when it became kinematic.
TEST_F(RigidbodyTest, AKinematicBodyTurnedDynamicStartsWhereItWasMovedTo) {
    struct Case {
        const char* name;
        bool byMovePosition;
        bool rotated;
    };
    const Case cases[] = {
        {"moved by its transform", false, false},
        {"moved by MovePosition", true, false},
        {"moved and turned by its transform", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* body = Box("Crate", {0, 5, 0})->gameObject()->AddComponent<Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        // These steps let the world take in the body at its first place, so that a pose left over
        // from then would show up at the end.
        Steps(2);
        const Quaternion turned = Quaternion::Euler({0, 90, 0});
        // The last round moves the body to (5, 5, 10), the place checked after it turns dynamic.
        for (int i = 1; i <= 5; ++i) {
            const Vector3 to(static_cast<float>(i), 5.0f, 2.0f * static_cast<float>(i));
            if (c.byMovePosition)
                body->MovePosition(to);
            else
                body->transform()->SetPosition(to);
            if (c.rotated)
                body->transform()->SetRotation(turned);
            Steps(1);
        }
        body->SetIsKinematic(false);
        // With gravity off nothing should move the body now. Any velocity left over from the
        // kinematic moves would carry it away during these steps.
        Steps(3);
        EXPECT_TRUE(Near(body->position(), Vector3(5, 5, 10), 1e-4f));
        if (c.rotated) {
            // A quaternion and its negative are the same rotation, so the dot product may be 1 or
            // -1.
            EXPECT_NEAR(std::abs(Quaternion::Dot(body->rotation(), turned)), 1.0f, 1e-4f);
        }
        Object::DestroyImmediate(body->gameObject());
    }
}

// A ray between a body's arrival or move and the next step brings the
// colliders up to date for itself; the body is still simulated from where
// code put it, and an explosion still meets the body's colliders.
TEST_F(RigidbodyTest, ARayBetweenABodysMoveAndTheStepLeavesTheBodyWhereCodePutIt) {
    Physics::SetGravity(Vector3::zero());
    RaycastHit hit;
    {
        SCOPED_TRACE("moved, then stepped");
        Rigidbody* body = FreeBall("Ball", {0, 0, 0}, 0.5f);
        Steps(2);
        // The transform is moved without a step. The ray must already find the ball at x = 4, with
        // its top at 0.5, and the step after that must not put the body back at its old place.
        body->transform()->SetPosition({4, 0, 0});
        ASSERT_TRUE(Physics::Raycast({4, 10, 0}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
        Steps(1);
        EXPECT_TRUE(Near(body->position(), {4, 0, 0}, 1e-4f));
        Object::DestroyImmediate(body->gameObject());
    }
    {
        SCOPED_TRACE("added, then pushed before any step");
        Rigidbody* body = FreeBall("Ball", {4, 0, 0}, 0.5f);
        // No step has run since the ball was created, so this ray is the first thing to bring its
        // collider into the world.
        ASSERT_TRUE(Physics::Raycast({4, 10, 0}, {0, -1, 0}, hit));
        // The nearest point of its sphere is 1.5 from the blast: 70 % of it.
        body->AddExplosionForce(10, {2, 0, 0}, 5, 0, ForceMode::VelocityChange);
        EXPECT_TRUE(Near(body->velocity(), {7, 0, 0}, 1e-3f));
        Object::DestroyImmediate(body->gameObject());
    }
}

// MovePosition waits for the next step, wherever the body is in between.
TEST_F(RigidbodyTest, AMoveWaitsForTheNextStepThroughDisablingDestroyingAndNesting) {
    Physics::SetGravity(Vector3::zero());
    {
        SCOPED_TRACE("asked for while its object is inactive");
        Rigidbody* body = FreeBall("Ball", {0, 0, 0}, 0.5f);
        body->SetIsKinematic(true);
        Steps(1);
        body->MovePosition({3, 0, 0});
        // The requested move is neither dropped nor carried out while the object is inactive. It
        // takes effect at the first step after the object is active again.
        body->gameObject()->SetActive(false);
        Steps(1);
        EXPECT_TRUE(Near(body->position(), {0, 0, 0}, 1e-5f));
        body->gameObject()->SetActive(true);
        Steps(1);
        EXPECT_TRUE(Near(body->position(), {3, 0, 0}, 1e-5f));
        Object::DestroyImmediate(body->gameObject());
    }
    {
        SCOPED_TRACE("destroyed before the step");
        Rigidbody* body = FreeBall("Ball", {0, 0, 0}, 0.5f);
        Rigidbody* other = FreeBall("Other", {5, 0, 0}, 0.5f);
        body->MovePosition({3, 0, 0});
        other->MovePosition({6, 0, 0});
        // The body is destroyed with its move still pending. The step has to pass over it and
        // still carry out the other body's move.
        Object::DestroyImmediate(body->gameObject());
        Steps(1);
        EXPECT_TRUE(Near(other->position(), {6, 0, 0}, 1e-4f));
        Object::DestroyImmediate(other->gameObject());
    }
    {
        SCOPED_TRACE("a body below another, both moved, the lower one asked first");
        Rigidbody* parent = FreeBall("Parent", {0, 0, 0}, 0.5f);
        Rigidbody* child = FreeBall("Child", {1, 0, 0}, 0.5f);
        parent->SetIsKinematic(true);
        child->SetIsKinematic(true);
        child->transform()->SetParent(parent->transform());
        Steps(1);
        // Carried out in the order asked, the child would go to (5, 0, 0) and then be dragged
        // along by its parent to (5, 0, 10). Moving the parent first lets both end where they were
        // sent.
        child->MovePosition({5, 0, 0});
        parent->MovePosition({0, 0, 10});
        Steps(1);
        EXPECT_TRUE(Near(parent->position(), {0, 0, 10}, 1e-4f));
        EXPECT_TRUE(Near(child->position(), {5, 0, 0}, 1e-4f)) << "moved in the bodies' order";
        // The child is below the parent in the hierarchy, so destroying the parent removes both.
        Object::DestroyImmediate(parent->gameObject());
    }
}
