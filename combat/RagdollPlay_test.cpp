// A zombie killed on a floor, with real bone bodies and joints: the ragdoll
// takes the killing hit's push, and the amputation and explosion deaths take
// their limb pieces from a real pool and give them back when the body is
// cleared.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/actions/AnimatorHelper.h"
#include "combat/AmputateController.h"
#include "combat/DeathController.h"
#include "combat/LimbModule.h"
#include "combat/RagdollController.h"
#include "core/pools/Pool.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "core/pools/SceneObjectCreatePoolInfo.h"
#include "flow/GameController.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/render/ParticleSystem.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

using namespace game;
using platform::Vector3;

namespace {

constexpr float kStep = 0.02f;

IntervalRange Fixed(float v) {
    return IntervalRange(v, v, v, v);
}

class RagdollPlayTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameController::SetIsDestroyed(false);
        m_pools = platform::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        // A loose arm of two bones with its blood trail, pooled two at a time.
        WriteFile("templates/LooseArm.json", R"({ "name": "LooseArm", "components": [
            { "type": "LimbModule", "AmputateBodyPart": "ArmRight",
              "RigidbodyChain": ["Upper", "Upper/Lower"], "m_bloodTrailParticles": "Upper/Blood" },
            { "type": "SceneObjectCreatePoolInfo", "m_defaultPoolSize": 2 } ],
          "children": [ { "name": "Upper", "components": [
              { "type": "BoxCollider", "size": [0.3, 0.1, 0.1] },
              { "type": "Rigidbody", "isKinematic": true, "mass": 2 } ],
            "children": [
              { "name": "Lower", "components": [
                  { "type": "BoxCollider", "size": [0.3, 0.1, 0.1] },
                  { "type": "Rigidbody", "isKinematic": true, "mass": 1.5 } ] },
              { "name": "Blood", "components": [ { "type": "ParticleSystem" } ] } ] } ] })");
        platform::GameObject* armPrefab = Prefabs::Get("LooseArm");
        ASSERT_NE(armPrefab, nullptr);
        m_pools->CreatePool(*armPrefab->GetComponent<SceneObjectCreatePoolInfo>());
        m_armPool = m_pools->GetPool("LooseArm");
        ASSERT_NE(m_armPool, nullptr);
        Frames(1, kStep);

        auto* floor = platform::GameObject::Create("Floor");
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<platform::BoxCollider>()->SetSize({40, 1, 40});

        BuildZombie(armPrefab);
        m_preset.m_deathHitPresetType = DeathHitPresetTypes::Generic;
        m_preset.m_forceX = Fixed(0);
        m_preset.m_forceY = Fixed(0);
        m_preset.m_forceZ = Fixed(6);  // along the hit
        m_preset.m_torqueX = Fixed(0);
        m_preset.m_torqueY = Fixed(0);
        m_preset.m_torqueZ = Fixed(0);
        m_library.m_ragdollHitPresetsSo = {&m_preset};
        m_death->SetRagdollHitPresetLibrary(&m_library);
    }
    void TearDown() override {
        EngineTest::TearDown();
        GameController::SetIsDestroyed(false);
        platform::AssetDatabase::Reset();
    }

    platform::Rigidbody* Bone(const char* name, Vector3 position, Vector3 size, float mass) {
        auto* bone = platform::GameObject::Create(name);
        bone->transform()->SetParent(m_zombie->transform());
        bone->transform()->SetPosition(position);
        auto* box = bone->AddComponent<platform::BoxCollider>();
        box->SetSize(size);
        auto* body = bone->AddComponent<platform::Rigidbody>();
        body->SetMass(mass);
        body->SetIsKinematic(true);
        m_bones.push_back(body);
        m_boneColliders.push_back(box);
        return body;
    }

    // Hip and spine, and a right arm of two bones on a shoulder and an elbow.
    void BuildZombie(platform::GameObject* armPrefab) {
        m_zombie = platform::GameObject::Create("Zombie");
        auto* own = m_zombie->AddComponent<platform::Rigidbody>();
        own->SetUseGravity(false);
        own->SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
        auto* capsule = m_zombie->AddComponent<platform::CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        m_zombie->AddComponent<platform::Animator>();
        m_zombie->AddComponent<AnimatorHelper>();

        platform::Rigidbody* hip = Bone("Hip", {0, 1.0f, 0}, {0.3f, 0.2f, 0.2f}, 10);
        platform::Rigidbody* spine = Bone("Spine", {0, 1.4f, 0}, {0.3f, 0.4f, 0.2f}, 10);
        platform::Rigidbody* upper = Bone("UpperArm", {0.35f, 1.5f, 0}, {0.3f, 0.1f, 0.1f}, 2);
        platform::Rigidbody* lower = Bone("LowerArm", {0.65f, 1.5f, 0}, {0.3f, 0.1f, 0.1f}, 1.5f);
        auto* back = spine->gameObject()->AddComponent<platform::CharacterJoint>();
        back->SetAnchor({0, -0.2f, 0});
        back->SetAxis({0, 1, 0});
        back->SetConnectedBody(hip);
        auto* shoulder = upper->gameObject()->AddComponent<platform::CharacterJoint>();
        shoulder->SetAnchor({-0.15f, 0, 0});
        shoulder->SetSwing1Limit(80);
        shoulder->SetSwing2Limit(80);
        shoulder->SetTwistLimit(40);
        shoulder->SetConnectedBody(spine);
        auto* elbow = lower->gameObject()->AddComponent<platform::HingeJoint>();
        elbow->SetAnchor({-0.15f, 0, 0});
        elbow->SetAxis({0, 0, 1});
        elbow->SetUseLimits(true);
        elbow->SetLimits({-140, 20});
        elbow->SetConnectedBody(upper);
        m_joints = {back, shoulder, elbow};

        auto* arm = upper->gameObject()->AddComponent<AmputableLimb>();
        arm->SetBodyPart(AmputateBodyPart::ArmRight);
        arm->SetJoint(upper->transform());
        arm->SetRigidbodyChain({upper, lower});
        arm->SetLimbModulesPrefabs({armPrefab});
        m_arm = arm;
        m_zombie->AddComponent<AmputateController>()->SetAmputableLimbs({arm});

        m_ragdoll = m_zombie->AddComponent<RagdollController>();
        m_ragdoll->SetOriginalBody(own, capsule);
        m_ragdoll->SetBones(m_bones, m_boneColliders);
        m_ragdoll->SetCenterOfMass(hip);
        m_death = m_zombie->AddComponent<DeathController>();
        Frames(1, kStep);
    }

    // Killed by a hit from the left travelling along +x.
    void Kill(DeathType type, AmputableOptionTypes amputations) {
        m_death->SetAllowedDeaths({{type, 0.0f}});
        m_death->Die(DeathOptions(100, 100, type, {-2, 1, 0}, DeathHitPresetTypes::Generic, 0.5f,
                                  amputations, {1, 0, 0}, false));
    }

    // The limb pieces of the arm pool now in use.
    std::vector<LimbModule*> PiecesInUse() const {
        std::vector<LimbModule*> used;
        for (IPoolInstance* instance : m_armPool->Instances()) {
            if (instance != nullptr && !instance->CanBeRecycled())
                used.push_back(instance->GetSceneObject()->GetComponent<LimbModule>());
        }
        return used;
    }

    PoolManager* m_pools = nullptr;
    Pool* m_armPool = nullptr;
    platform::GameObject* m_zombie = nullptr;
    std::vector<platform::Rigidbody*> m_bones;
    std::vector<platform::Collider*> m_boneColliders;
    std::vector<platform::Joint*> m_joints;
    AmputableLimb* m_arm = nullptr;
    RagdollController* m_ragdoll = nullptr;
    DeathController* m_death = nullptr;
    RagdollHitPresetSO m_preset;
    RagdollHitPresetLibrarySO m_library;
};

using State = RagdollController::RagdollState;

TEST_F(RagdollPlayTest, AKilledZombieFallsAlongTheHitAsOneJointedBodyAndFreezesWhereItLies) {
    Kill(DeathType::Ragdoll, AmputableOptionTypes::Separate);
    ASSERT_EQ(m_ragdoll->CurrentState(), State::Enabled);
    EXPECT_FALSE(m_zombie->GetComponent<platform::Animator>()->enabled());
    EXPECT_TRUE(PiecesInUse().empty()) << "a plain ragdoll death cuts nothing";

    const Vector3 hipStart = m_bones[0]->position();
    float fastestSpin = 0.0f;
    for (int i = 0; i < 100; ++i) {
        Frames(1, kStep);
        for (const platform::Rigidbody* bone : m_bones)
            fastestSpin = std::max(fastestSpin, bone->angularVelocity().magnitude());
        for (const platform::Joint* joint : m_joints)
            ASSERT_TRUE(joint->IsHolding()) << joint->gameObject()->name() << " frame " << i;
    }
    const Vector3 hip = m_bones[0]->position();
    EXPECT_GT(hip.x - hipStart.x, 0.5f) << "pushed along the hit";
    EXPECT_LT(std::fabs(hip.z - hipStart.z), 0.3f) << "and not sideways";
    EXPECT_LT(hip.y, 0.5f) << "down on the floor";
    EXPECT_LE(fastestSpin, RagdollController::MAX_RIGIDBODY_ANGULAR_VELOCITY + 0.01f);
    // The bones hang together at their joints.
    const platform::Transform* spine = m_bones[1]->transform();
    EXPECT_LT(Vector3::Distance(spine->TransformPoint({0, -0.2f, 0}),
                                m_bones[0]->transform()->TransformPoint({0, 0.2f, 0})),
              0.05f);
    const platform::Transform* upper = m_bones[2]->transform();
    EXPECT_LT(Vector3::Distance(m_bones[3]->transform()->TransformPoint({-0.15f, 0, 0}),
                                upper->TransformPoint({0.15f, 0, 0})),
              0.05f);

    // Once it lies still it freezes where it lies and costs nothing more.
    for (int i = 0; i < 750 && m_ragdoll->CurrentState() == State::Enabled; ++i)
        Frames(1, kStep);
    EXPECT_EQ(m_ragdoll->CurrentState(), State::Freezing);
    EXPECT_FALSE(m_ragdoll->enabled());
    for (const platform::Rigidbody* bone : m_bones)
        EXPECT_TRUE(bone->isKinematic()) << bone->gameObject()->name();
    EXPECT_LT(Vector3::Distance(m_bones[0]->position(), hip), 0.1f) << "frozen where it lay";
}

TEST_F(RagdollPlayTest, CutLimbsComeFromTheirPoolAndGoBackWhenTheBodyIsCleared) {
    const struct {
        DeathType type;
        AmputableOptionTypes amputations;
        bool cut;
    } cases[] = {
        {DeathType::Ragdoll_Amputations, AmputableOptionTypes::Separate, true},
        // The weapon's amputation types only steer how a limb comes off.
        {DeathType::Ragdoll_Amputations, static_cast<AmputableOptionTypes>(0), true},
        {DeathType::Explode, static_cast<AmputableOptionTypes>(0), true},
    };
    const std::vector<IPoolInstance*> pooled = m_armPool->Instances();
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        const Vector3 shoulder = m_arm->Joint()->position();
        Kill(c.type, c.amputations);
        // An explosion leaves no body to throw: only the pieces fly.
        EXPECT_EQ(m_ragdoll->CurrentState(),
                  c.type == DeathType::Explode ? State::Disabled : State::Enabled);
        const std::vector<LimbModule*> used = PiecesInUse();
        ASSERT_EQ(used.size(), c.cut ? 1u : 0u);
        EXPECT_EQ(m_arm->Joint()->localScale(), c.cut ? Vector3::zero() : Vector3::one());
        if (c.cut) {
            LimbModule* piece = used.front();
            EXPECT_TRUE(piece->gameObject()->activeSelf());
            EXPECT_EQ(piece->GetAmputateBodyPart(), AmputateBodyPart::ArmRight);
            const platform::Rigidbody* root = piece->RigidbodyChain().front().Get();
            EXPECT_LT(Vector3::Distance(root->position(), shoulder), 1e-4f) << "at the cut";
            EXPECT_FALSE(root->isKinematic());
            EXPECT_TRUE(piece->BloodTrailParticles()->isPlaying());
            // Thrown up and away from the hit first, then down.
            Frames(50, kStep);
            EXPECT_LT(root->position().y, shoulder.y - 0.1f) << "it falls";
        }

        m_death->Recycle(true);
        EXPECT_TRUE(PiecesInUse().empty()) << "every piece is free in its pool again";
        EXPECT_EQ(m_armPool->Instances(), pooled) << "the pool made no new copies";
        EXPECT_EQ(m_arm->Joint()->localScale(), Vector3::one());
        EXPECT_EQ(m_ragdoll->CurrentState(), State::Disabled);
        Frames(1, kStep);
    }
}

}  // namespace
