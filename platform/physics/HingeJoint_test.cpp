#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsTesting.h"

using namespace platform;
using physicstest::PhysicsTest;

namespace {

class HingeJointTest : public PhysicsTest {
protected:
    // A 1 m bar along +x whose left end sits on a hinge at the origin.
    static HingeJoint* Bar(Vector3 axis) {
        auto* bar = Box("Bar", {0.5f, 0, 0}, {1, 0.1f, 0.1f})->gameObject();
        bar->AddComponent<Rigidbody>();
        auto* joint = bar->AddComponent<HingeJoint>();
        joint->SetAnchor({-0.5f, 0, 0});
        joint->SetAxis(axis);
        return joint;
    }
    // Degrees the bar's far end has dropped below the horizontal.
    static float Drop(const Transform* bar) {
        const Vector3 along = bar->rotation() * Vector3::right();
        return std::asin(std::clamp(-along.y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
};

TEST_F(HingeJointTest, TurnsOnlyAboutItsAxisWithinItsSignedLimits) {
    // Gravity turns the bar about -z: negative about +z, positive about -z.
    const struct {
        Vector3 axis;
        bool useLimits;
        float expectedDrop;
    } cases[] = {
        {{0, 0, 1}, true, 25.0f},
        {{0, 0, -1}, true, 10.0f},
        {{0, 0, 1}, false, 90.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis.z);
        SCOPED_TRACE(c.useLimits);
        Engine::Reset();
        HingeJoint* joint = Bar(c.axis);
        joint->SetUseLimits(c.useLimits);
        joint->SetLimits({-25.0f, 10.0f});
        const Transform* bar = joint->transform();
        float widest = 0.0f;
        for (int i = 0; i < 200; ++i) {
            Steps(1);
            widest = std::max(widest, Drop(bar));
        }
        EXPECT_TRUE(joint->IsHolding());
        EXPECT_NEAR(widest, c.expectedDrop, 6.0f);
        if (c.useLimits) {
            // The bar rests on its limit; the angle says so with its sign.
            EXPECT_NEAR(joint->angle(), c.axis.z > 0 ? -25.0f : 10.0f, 6.0f);
            EXPECT_LT(
                Quaternion::Angle(bar->rotation(), Quaternion::AngleAxis(joint->angle(), c.axis)),
                1.0f);
        }
        // It never leaves the plane square to the axis, and its end stays put.
        EXPECT_NEAR((bar->rotation() * Vector3::right()).z, 0.0f, 0.02f);
        EXPECT_LT(bar->TransformPoint({-0.5f, 0, 0}).magnitude(), 0.05f);
    }
}

TEST_F(HingeJointTest, HoldsTwoBodiesTogetherAndLetsGoWhileOneIsKinematic) {
    auto* upper = Box("Upper", {-0.5f, 0, 0}, {1, 0.1f, 0.1f})->gameObject();
    auto* upperBody = upper->AddComponent<Rigidbody>();
    upperBody->SetConstraints(RigidbodyConstraints::FreezeAll);
    HingeJoint* joint = Bar({0, 0, 1});
    joint->SetConnectedBody(upperBody);
    Steps(60);
    ASSERT_TRUE(joint->IsHolding());
    EXPECT_LT(joint->transform()->TransformPoint({-0.5f, 0, 0}).magnitude(), 0.05f);
    upperBody->SetIsKinematic(true);
    Steps(1);
    EXPECT_FALSE(joint->IsHolding());
    EXPECT_EQ(joint->angle(), 0.0f);
}

TEST_F(HingeJointTest, LimitsAreKeptInOrderWithinAHalfTurn) {
    HingeJoint* joint = Bar({0, 0, 1});
    joint->SetLimits({-200.0f, -190.0f});
    EXPECT_EQ(joint->limits().min, -180.0f);
    EXPECT_EQ(joint->limits().max, -180.0f);
    joint->SetLimits({30.0f, 10.0f});
    EXPECT_EQ(joint->limits().max, 30.0f);
}

}  // namespace
