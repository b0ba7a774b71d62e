// The damage manager's cone query and its closest-to-aim choice, on targets
// with real colliders in the physics world (the area queries are tested in
// Combat_test.cpp).
#include "combat/DamageManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "combat/DamageTarget.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// A target whose damage centre is its position raised by 1 m.
class StandingTarget : public DamageTarget {
public:
    bool dead = false;
    bool ready = true;
    bool IsDead() const override { return dead; }
    bool IsReady() const override { return ready; }
    Vector3 GetDamageCenter() const override { return transform()->position() + Vector3::up(); }
    float GetHealth() const override { return 100.0f; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes, float) const override {
        return rawDamage;
    }
};

class DamageManagerAimQueryTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = GameObject::Create("SceneManagers")->AddComponent<DamageManager>();
    }

    // A 2 m tall capsule of radius 0.4 standing at (x, 0, z).
    StandingTarget* Target(float x, float z, DamageGroups group = DamageGroups::Zombie) {
        GameObject* go = GameObject::Create("Target");
        go->transform()->SetPosition(Vector3(x, 0.0f, z));
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* target = go->AddComponent<StandingTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(group);
        target->SetTargetRadius(0.4f);
        target->Initialize(100.0f);
        return target;
    }
    // A target `degrees` off +z (toward +x) at `distance` on the ground.
    StandingTarget* TargetAt(float degrees, float distance) {
        const float r = degrees * platform::Mathf::Deg2Rad;
        return Target(std::sin(r) * distance, std::cos(r) * distance);
    }

    DamageManager* manager = nullptr;
};

bool Contains(const std::vector<DamageTarget*>* list, const DamageTarget* target) {
    return list != nullptr && std::find(list->begin(), list->end(), target) != list->end();
}

TEST_F(DamageManagerAimQueryTest, ConeOpensFromTheCloseAngleToTheFarAngleOverTheReach) {
    // From the damage-centre height along +z: 160 degrees at the origin, 180
    // at 3 m; the angle is measured to the damage centre.
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    struct Case {
        const char* what;
        float degrees, distance;
        bool inside;
    };
    const Case cases[] = {
        {"straight ahead", 0.0f, 2.0f, true},
        {"ahead but beyond the reach", 0.0f, 3.2f, false},
        {"79 degrees off, close (half-opening about 81.7)", 79.0f, 0.5f, true},
        {"84 degrees off, close", 84.0f, 0.5f, false},
        {"88 degrees off, far (half-opening about 89.5)", 88.0f, 2.8f, true},
        {"behind", 180.0f, 1.0f, false},
    };
    for (const Case& c : cases) {
        StandingTarget* target = TargetAt(c.degrees, c.distance);
        const std::vector<DamageTarget*>* found = nullptr;
        const bool any = manager->GetDamageTargetsInAngle(
            origin, Vector3::forward(), 180.0f, 160.0f, 3.0f, DamageGroups::Zombie, found);
        EXPECT_EQ(any, c.inside) << c.what;
        EXPECT_EQ(Contains(found, target), c.inside) << c.what;
        platform::Object::DestroyImmediate(target->gameObject());
    }
}

TEST_F(DamageManagerAimQueryTest, ConeSkipsTargetsThatCannotBeHitAndRefusesTheGroupNone) {
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    StandingTarget* alive = Target(0.0f, 1.0f);
    Target(0.2f, 1.0f)->dead = true;
    Target(-0.2f, 1.0f)->ready = false;
    Target(0.0f, 1.5f, DamageGroups::Player);
    const std::vector<DamageTarget*>* found = nullptr;
    ASSERT_TRUE(manager->GetDamageTargetsInAngle(origin, Vector3::forward(), 180.0f, 160.0f, 3.0f,
                                                 DamageGroups::Zombie, found));
    ASSERT_EQ(found->size(), 1u);
    EXPECT_EQ(found->front(), alive);

    platform::LogCapture log;
    EXPECT_FALSE(manager->GetDamageTargetsInAngle(origin, Vector3::forward(), 180.0f, 160.0f, 3.0f,
                                                  DamageGroups::None, found));
    EXPECT_TRUE(found->empty());
    EXPECT_TRUE(log.Contains("[ERROR] Can't apply damage if the damageGroup is NONE"));
}

TEST_F(DamageManagerAimQueryTest,
       ClosestAngleTakesTheSmallestAngleAndTheNearerOneWithinFiveDegrees) {
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    // Beside the aim line (+z), so each aim point is the collider's side
    // pulled 0.2 in: (0.7, 2) is seen at about 14 degrees, (1.2, 2) at about
    // 27, (1.8, 6) at about 15 and (1.4, 6) at about 11.
    struct Case {
        const char* what;
        float xA, zA, xB, zB;
        bool aWins;
    };
    const Case cases[] = {
        {"a clearly smaller angle wins though farther", 1.2f, 2.0f, 1.8f, 6.0f, false},
        {"within five degrees the nearer wins though its angle is larger", 0.7f, 2.0f, 1.4f, 6.0f,
         true},
        {"within five degrees, listed second, the nearer still wins", 1.4f, 6.0f, 0.7f, 2.0f,
         false},
    };
    for (const Case& c : cases) {
        StandingTarget* a = Target(c.xA, c.zA);
        StandingTarget* b = Target(c.xB, c.zB);
        const std::vector<DamageTarget*> list = {a, b};
        DamageTarget* picked = nullptr;
        const Vector3 aim =
            manager->GetTargetInClosestAngle(&list, origin, Vector3::forward(), 10.0f, picked);
        EXPECT_EQ(picked, c.aWins ? a : b) << c.what;
        // The aim point sits on the picked target at its damage-centre height.
        ASSERT_NE(picked, nullptr);
        EXPECT_FLOAT_EQ(aim.y, picked->GetDamageCenter().y) << c.what;
        const Vector3 flatCenter(picked->transform()->position().x, aim.y,
                                 picked->transform()->position().z);
        EXPECT_LE((aim - flatCenter).magnitude(), 0.4f) << c.what;
        platform::Object::DestroyImmediate(a->gameObject());
        platform::Object::DestroyImmediate(b->gameObject());
    }
}

TEST_F(DamageManagerAimQueryTest, ClosestAngleIgnoresHiddenTargetsAndFallsBackAlongTheAim) {
    const Vector3 origin(0.0f, 1.0f, 0.0f);
    DamageTarget* picked = reinterpret_cast<DamageTarget*>(this);
    EXPECT_EQ(manager->GetTargetInClosestAngle(nullptr, origin, Vector3::forward(), 5.0f, picked),
              Vector3::zero());
    EXPECT_EQ(picked, nullptr);
    const std::vector<DamageTarget*> none;
    EXPECT_EQ(manager->GetTargetInClosestAngle(&none, origin, Vector3::forward(), 5.0f, picked),
              Vector3::zero());

    // A wall between the origin and the only target hides it.
    StandingTarget* hidden = Target(0.0f, 4.0f);
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0.0f, 1.0f, 2.0f));
    wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(4.0f, 4.0f, 0.2f));
    const std::vector<DamageTarget*> list = {hidden};
    const Vector3 aim =
        manager->GetTargetInClosestAngle(&list, origin, Vector3::forward(), 5.0f, picked);
    EXPECT_EQ(picked, nullptr);
    EXPECT_EQ(aim, origin + Vector3::forward() * 5.0f);
}

}  // namespace
