#include "core/math/ProjectileUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/math/IPierceBones.h"
#include "platform/object/Component.h"
#include "platform/physics/PhysicsTesting.h"

namespace game {
namespace {

using platform::GameObject;
using platform::RaycastHit;
using platform::Transform;
using platform::Vector3;

// Bones of the shape of an actor's (actors' ActorAnchorModule).
class Bones : public platform::Component, public IPierceBones {
public:
    const std::vector<Transform*>& ActorBones() const override { return m_all; }
    const std::vector<Transform*>& ActorBonesToPierceObjects() const override { return m_toPierce; }
    std::vector<Transform*> m_all;
    std::vector<Transform*> m_toPierce;
};

class ProjectileUtilsTest : public platform::physicstest::PhysicsTest {
protected:
    static Transform* Arrow() {
        Transform* arrow = GameObject::Create("Arrow")->transform();
        arrow->SetRotation(platform::Quaternion::Euler({0, 90, 0}));
        return arrow;
    }
    static Transform* Bone(const char* name, Transform* parent, Vector3 local) {
        Transform* bone = GameObject::Create(name)->transform();
        bone->SetParent(parent, false);
        bone->SetLocalPosition(local);
        return bone;
    }
    static RaycastHit HitOn(platform::Collider* collider) {
        RaycastHit hit;
        hit.collider = collider;
        return hit;
    }
};

TEST_F(ProjectileUtilsTest, AnObstacleIsPiercedAtItsFixedDepth) {
    auto* wall = Box("Wall", {0, 0, 5}, {4, 4, 1});
    Transform* arrow = Arrow();
    ProjectileUtils::PierceObstacle(arrow, {0, 1, 4.5f}, {0, 0, 1}, HitOn(wall), 0.3f, 0.1f);
    EXPECT_TRUE(platform::mathtest::Near(arrow->position(), Vector3(0, 1, 4.6f), 1e-5f));
    EXPECT_EQ(arrow->parent(), nullptr);
}

TEST_F(ProjectileUtilsTest, AnActorIsPiercedOnTheNearestBoneTheFirstOnTies) {
    auto* body = Box("Body", {0, 0, 0}, {1, 2, 1});
    GameObject* actor = body->gameObject();
    Transform* hips = Bone("Hips", actor->transform(), {0, -0.5f, 0});
    Transform* left = Bone("Left", hips, {-1, 1.5f, 0});
    Transform* right = Bone("Right", hips, {1, 1.5f, 0});
    Transform* head = Bone("Head", hips, {0, 3.5f, 0});
    auto* module = actor->AddComponent<Bones>();
    module->m_all = {hips, left, right, head};

    // Equally near Left and Right; Hips is farther.
    Transform* arrow = Arrow();
    const platform::Quaternion before = arrow->rotation();
    ProjectileUtils::PierceObstacle(arrow, {0, 1, -1}, {0, 0, 1}, HitOn(body), 1.0f, 0.1f);
    EXPECT_EQ(arrow->parent(), left);
    EXPECT_TRUE(platform::mathtest::Near(arrow->position(), Vector3(0, 1, 0), 1e-5f));
    EXPECT_TRUE(platform::mathtest::SameRotation(arrow->rotation(), before, 1e-3f))
        << "world placement kept";

    // The configured bones only; an empty list changes nothing.
    module->m_toPierce = {head, right};
    Transform* second = Arrow();
    ProjectileUtils::PierceObstacle(second, {0, 1, -1}, {0, 0, 1}, HitOn(body), 1.0f, 0.1f, true);
    EXPECT_EQ(second->parent(), right);
    module->m_toPierce.clear();
    Transform* third = Arrow();
    ProjectileUtils::PierceObstacle(third, {0, 1, -1}, {0, 0, 1}, HitOn(body), 1.0f, 0.1f, true);
    EXPECT_EQ(third->parent(), nullptr);
    EXPECT_EQ(third->position(), Vector3::zero());
}

}  // namespace
}  // namespace game
