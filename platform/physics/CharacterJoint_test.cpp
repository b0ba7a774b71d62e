#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/PhysicsTesting.h"

using namespace platform;
using physicstest::PhysicsTest;

namespace {

class CharacterJointTest : public PhysicsTest {
protected:
    // A 1 m bar along +x whose left end sits at the origin, and a joint there
    // that lets it swing `limit` degrees away from +x.
    static CharacterJoint* Bar(float limit, Rigidbody* connected) {
        auto* bar = Box("Bar", {0.5f, 0, 0}, {1, 0.1f, 0.1f})->gameObject();
        bar->AddComponent<Rigidbody>();
        auto* joint = bar->AddComponent<CharacterJoint>();
        joint->SetAnchor({-0.5f, 0, 0});
        joint->SetConnectedBody(connected);
        joint->SetSwing1Limit(limit);
        joint->SetSwing2Limit(limit);
        joint->SetTwistLimit(5);
        return joint;
    }
    static float DegreesFromX(const Transform* t) {
        const Vector3 along = t->rotation() * Vector3::right();
        return std::acos(std::clamp(along.x, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
};

TEST_F(CharacterJointTest, BodiesHangWithinTheSwingLimitUnderGravity) {
    for (const bool toAnchorBody : {false, true}) {
        for (const float limit : {20.0f, 50.0f}) {
            Engine::Reset();
            Rigidbody* anchorBody = nullptr;
            if (toAnchorBody) {
                // Heavy, so that the solver does not spend the limit on
                // turning a body that is held still anyway.
                anchorBody = Box("Anchor", {-0.6f, 0, 0}, {0.2f, 0.2f, 0.2f})
                                 ->gameObject()
                                 ->AddComponent<Rigidbody>();
                anchorBody->SetMass(50);
                anchorBody->SetConstraints(RigidbodyConstraints::FreezeAll);
                anchorBody->SetUseGravity(false);
            }
            CharacterJoint* joint = Bar(limit, anchorBody);
            const Transform* bar = joint->transform();
            float widest = 0.0f;
            for (int i = 0; i < 150; ++i) {
                Steps(1);
                widest = std::max(widest, DegreesFromX(bar));
            }
            EXPECT_TRUE(joint->IsHolding());
            EXPECT_GT(widest, limit * 0.7f) << "gravity swings it down to the limit";
            EXPECT_LT(widest, limit + 6.0f) << limit << " to anchor body " << toAnchorBody;
            // The left end stays at the anchor.
            const Vector3 leftEnd = bar->TransformPoint({-0.5f, 0, 0});
            EXPECT_LT(leftEnd.magnitude(), 0.05f) << limit << " to anchor body " << toAnchorBody;
        }
    }
}

TEST_F(CharacterJointTest, LetsGoWhileABodyIsKinematicAndTakesHoldAgain) {
    CharacterJoint* joint = Bar(30, nullptr);
    auto* body = joint->GetComponent<Rigidbody>();
    Steps(2);
    ASSERT_TRUE(joint->IsHolding());
    body->SetIsKinematic(true);
    EXPECT_FALSE(joint->IsHolding());
    body->SetIsKinematic(false);
    Steps(100);
    EXPECT_TRUE(joint->IsHolding());
    EXPECT_LT(joint->transform()->TransformPoint({-0.5f, 0, 0}).magnitude(), 0.05f);

    // Without the joint the bar falls away.
    joint->SetEnabled(false);
    Steps(30);
    EXPECT_LT(joint->transform()->position().y, -0.5f);
}

}  // namespace
