/*
 * Checks the transform hierarchy through real game objects: world values under a turned and scaled
 * parent, the pose kept or dropped on re-parenting, and path lookup with cycle refusal. Expected
 * vectors are worked out by hand and compared per axis within 1e-4, as the quaternion maths
 * rounds.
 */
#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public testkit::EngineTest {};

}  // namespace

TEST_F(TransformTest, ChildWorldValuesFollowParentPositionRotationAndScale) {
    Transform* parent = GameObject::Create("P")->transform();
    Transform* child = GameObject::Create("C")->transform();
    parent->SetPosition(Vector3(10, 0, 0));
    parent->SetRotation(Quaternion::Euler(0, 90, 0));
    parent->SetLocalScale(Vector3(2, 2, 2));
    child->SetParent(parent, false);
    child->SetLocalPosition(Vector3(0, 0, 1));
    // Parent's forward (+z) is world +x after a 90 degree turn about y; scale 2.
    ExpectNear(child->position(), Vector3(12, 0, 0));
    ExpectNear(child->forward(), Vector3(1, 0, 0));
    // The way back to local space has to undo the offset, the turn and the scale of 2 together.
    ExpectNear(parent->InverseTransformPoint(child->position()), Vector3(0, 0, 1));

    // The world offset from the parent is (0, 4, 0); the turn about y leaves it alone and the
    // scale of 2 halves it.
    child->SetPosition(Vector3(10, 4, 0));
    ExpectNear(child->localPosition(), Vector3(0, 2, 0));
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseWhenAsked) {
    Transform* a = GameObject::Create("A")->transform();
    Transform* b = GameObject::Create("B")->transform();
    Transform* c = GameObject::Create("C")->transform();
    a->SetPosition(Vector3(1, 2, 3));
    a->SetRotation(Quaternion::Euler(0, 45, 0));
    c->SetPosition(Vector3(5, 0, 0));
    c->SetParent(a, true);
    ExpectNear(c->position(), Vector3(5, 0, 0));
    // B still has its identity pose, so without keeping the world pose C's world and local
    // positions must agree.
    c->SetParent(b, false);
    ExpectNear(c->position(), c->localPosition());
    c->SetParent(nullptr);
    EXPECT_EQ(c->parent(), nullptr);
    // C left A's child list when it moved to B, not on this last detach.
    EXPECT_EQ(a->childCount(), 0);
}

TEST_F(TransformTest, FindFollowsPathsAndCyclesAreRefused) {
    Transform* root = GameObject::Create("Root")->transform();
    Transform* arm = GameObject::Create("Arm")->transform();
    Transform* hand = GameObject::Create("Hand")->transform();
    arm->SetParent(root);
    hand->SetParent(arm);
    EXPECT_EQ(root->Find("Arm/Hand"), hand);
    EXPECT_EQ(root->Find("Hand"), nullptr);
    EXPECT_EQ(root->Find("Arm/Missing"), nullptr);
    // Hand is below Root, so the call returns before changing anything and Root stays a root.
    root->SetParent(hand);  // would make a cycle
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_TRUE(hand->IsChildOf(root));
    EXPECT_EQ(hand->root(), root);
}
