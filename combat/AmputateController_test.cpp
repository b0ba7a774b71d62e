// A body of five limbs losing them: how many and which limbs a death's
// random number cuts, the loose pieces and blood trails taken from real pools
// and given back, and the body restored for reuse.
#include "combat/AmputateController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/pools/Pool.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "core/pools/SceneObjectCreatePoolInfo.h"
#include "flow/GameController.h"
#include "platform/animation/Animator.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Vector3;

namespace {

constexpr float kStep = 0.02f;

// The attack comes from (-3, 1, 0), left of every limb in the fixture and at their height, so the
// direction away from it is purely to the right and any upward speed comes from the push's own up
// term.
AmputationOptions Options(float randomValue, bool mayAmputateNothing = false,
                          bool hideTorso = false, bool high = false) {
    return AmputationOptions(true, true, hideTorso, mayAmputateNothing, {-3, 1, 0}, true,
                             AmputableOptionTypes::Separate, high, randomValue);
}

// Builds a pool manager, pools for loose limbs and blood trails, and a body whose five limbs hang
// under the pelvis. The templates must be written before they are loaded, and both pools must
// exist before a test cuts anything.
class AmputateControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The flag is static and outlives a test, so it is set on the way in and again after the
        // engine's teardown.
        GameController::SetIsDestroyed(false);
        m_pools = platform::GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        // The bone starts kinematic, so finding it non-kinematic after a cut shows that the cut
        // released it. Both pools hold five instances by default, one for each limb of the body.
        WriteFile("templates/LooseLimb.json", R"({ "name": "LooseLimb", "components": [
            { "type": "LimbModule", "RigidbodyChain": ["Bone"] },
            { "type": "SceneObjectCreatePoolInfo", "m_defaultPoolSize": 5 } ],
          "children": [ { "name": "Bone", "components": [
              { "type": "BoxCollider", "size": [0.3, 0.1, 0.1] },
              { "type": "Rigidbody", "isKinematic": true, "useGravity": false } ] } ] })");
        WriteFile("templates/BloodTrail.json", R"({ "name": "BloodTrail", "components": [
            { "type": "ParticleSystem" }, { "type": "SceneObjectPoolInstance" },
            { "type": "SceneObjectCreatePoolInfo", "m_defaultPoolSize": 5 } ] })");
        platform::GameObject* limbPrefab = Prefabs::Get("LooseLimb");
        platform::GameObject* trailPrefab = Prefabs::Get("BloodTrail");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them.
        ASSERT_NE(limbPrefab, nullptr);
        ASSERT_NE(trailPrefab, nullptr);
        m_pools->CreatePool(*limbPrefab->GetComponent<SceneObjectCreatePoolInfo>());
        m_pools->CreatePool(*trailPrefab->GetComponent<SceneObjectCreatePoolInfo>());
        m_limbPool = m_pools->GetPool("LooseLimb");
        m_trailPool = m_pools->GetPool("BloodTrail");
        ASSERT_NE(m_limbPool, nullptr);
        ASSERT_NE(m_trailPool, nullptr);

        m_body = platform::GameObject::Create("Zombie");
        m_pelvis = platform::GameObject::Create("Pelvis")->transform();
        m_pelvis->SetParent(m_body->transform());
        // Differs from the default of one, so a restored pelvis can be told from one that was
        // merely reset. The limbs get 0.5 below for the same reason.
        m_pelvis->SetLocalScale({2, 2, 2});
        // Index i in m_limbs is parts[i]: 0 and 1 are the legs, 2 and 3 the arms, 4 the head. The
        // expected lists in the tests use these indices.
        const AmputateBodyPart parts[] = {AmputateBodyPart::LegRight, AmputateBodyPart::LegLeft,
                                          AmputateBodyPart::ArmRight, AmputateBodyPart::ArmLeft,
                                          AmputateBodyPart::Head};
        for (int i = 0; i < 5; ++i) {
            auto* bone = platform::GameObject::Create("Limb" + std::to_string(i));
            bone->transform()->SetParent(m_pelvis);
            bone->transform()->SetPosition({0.5f * static_cast<float>(i), 1, 0});
            bone->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
            m_colliders.push_back(bone->AddComponent<platform::BoxCollider>());
            auto* rb = bone->AddComponent<platform::Rigidbody>();
            rb->SetIsKinematic(true);
            auto* limb = bone->AddComponent<AmputableLimb>();
            limb->SetBodyPart(parts[i]);
            limb->SetJoint(bone->transform());
            limb->SetRigidbodyChain({rb});
            // Gives the limb a template for its flying piece, so the tests follow the push on a
            // piece rather than the one on the body.
            limb->SetLimbModulesPrefabs({limbPrefab});
            m_limbs.push_back(limb);
        }
        // Added after the limbs, because with no paths given Awake collects the limbs it finds
        // below the body. No cut effect is set, so the cuts here skip it.
        m_controller = m_body->AddComponent<AmputateController>();
        m_controller->SetPelvis(m_pelvis);
        m_controller->SetParticleTrailPrefab(trailPrefab);
        // Lets the controller's Start run with the pelvis already assigned, so its scale of 2 is
        // recorded before any cut.
        Frames(1, kStep);
    }
    void TearDown() override {
        EngineTest::TearDown();
        GameController::SetIsDestroyed(false);
        platform::AssetDatabase::Reset();
    }

    // Lists indices in ascending order, not in the order of cutting: a head cut first and a right
    // leg second still read {0, 4}.
    std::vector<int> Cut() const {
        std::vector<int> cut;
        for (int i = 0; i < static_cast<int>(m_limbs.size()); ++i) {
            if (m_limbs[static_cast<size_t>(i)]->Destroyed())
                cut.push_back(i);
        }
        return cut;
    }
    // Counts the instances that can't be recycled at the moment; empty slots are passed over.
    static int InUse(const Pool* pool) {
        int used = 0;
        for (IPoolInstance* instance : pool->Instances())
            used += instance != nullptr && !instance->CanBeRecycled() ? 1 : 0;
        return used;
    }

    PoolManager* m_pools = nullptr;
    Pool* m_limbPool = nullptr;
    Pool* m_trailPool = nullptr;
    platform::GameObject* m_body = nullptr;
    platform::Transform* m_pelvis = nullptr;
    std::vector<AmputableLimb*> m_limbs;
    // Runs parallel to m_limbs: the same index belongs to the same bone.
    std::vector<platform::Collider*> m_colliders;
    AmputateController* m_controller = nullptr;
};

// The limb count is an argument, so the cases can ask for three limbs or none although the body
// has five. In the high table 0.6 passes 0.95 and 0.7 and stops at 0.5, index 2; 0.07 in the low
// table stops at the last entry, index 4; 0.01 lies below every entry and gives the full length,
// 5.
TEST_F(AmputateControllerTest, TheChanceTableGivesTheNumberOfLimbs) {
    struct Case {
        float random;
        bool mayAmputateNothing, high;
        int limbCount, expected;
    };
    const Case cases[] = {
        {0.96f, false, false, 5, 1},  // below no entry: 0, raised to the minimum
        {0.96f, true, false, 5, 0},  {0.5f, false, false, 5, 1},  {0.25f, false, false, 5, 2},
        {0.15f, false, false, 5, 3}, {0.07f, false, false, 5, 4}, {0.01f, false, false, 5, 5},
        {0.6f, false, true, 5, 2},   {0.01f, false, false, 3, 3},  // at most the limbs
        {0.5f, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_controller->LimbsToAmputate(
                      Options(c.random, c.mayAmputateNothing, false, c.high), c.limbCount),
                  c.expected)
            << c.random << (c.high ? " high" : " low") << " over " << c.limbCount;
    }
}

// Traces the step from random value to limbs. For 0.25 the low table gives two cuts and 0.25 * 5 =
// 1.25 rounds to 1: the first pass takes limb 1, and the second starts there again, finds it gone
// and takes 2.
TEST_F(AmputateControllerTest, TheRandomNumberPicksTheLimbsAndTheSameNumberTheSameLimbs) {
    struct Case {
        float random;
        bool onlyOne;
        std::vector<int> alreadyCut, expected;
    };
    const Case cases[] = {
        {0.25f, false, {}, {1, 2}},                       // two passes from 1.25 -> 1
        {0.5f, false, {}, {2}},                           // 2.5 goes to the even neighbour
        {0.9f, true, {4}, {0, 4}},                        // start 4 is taken: wraps to 0
        {0.01f, false, {}, {0, 1, 2, 3, 4}},              // all five
        {1.0f, true, {}, {0}},                            // start 5 is the end: wraps to 0
        {0.07f, true, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}},  // nothing left to cut
    };
    for (const Case& c : cases) {
        // The second round repeats the case on the recycled body, so it checks both that the
        // choice is repeatable and that nothing of the first round is left behind.
        for (int round = 0; round < 2; ++round) {
            for (int i : c.alreadyCut) {
                LimbModule* piece = nullptr;
                // Cuts the limb directly, past the controller, to set up a body that has already
                // lost it; no trail is asked for and the piece isn't needed here.
                m_limbs[static_cast<size_t>(i)]->DoAmputation(true, nullptr, false, piece);
            }
            m_controller->AmputateRandomParts(Options(c.random), c.onlyOne);
            EXPECT_EQ(Cut(), c.expected) << c.random << " round " << round;
            m_controller->Recycle(true);
            EXPECT_TRUE(Cut().empty());
        }
    }
}

TEST_F(AmputateControllerTest, PiecesAndTrailsComeFromTheirPoolsAndReuseRestoresTheBody) {
    // 0.15 stops at the low table's entry 0.1, index 3, so three limbs go. 0.15 * 5 = 0.75 rounds
    // to 1, which makes them 1, 2 and 3.
    m_controller->AmputateRandomParts(Options(0.15f, false, true), false);  // three limbs
    ASSERT_EQ(Cut(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(InUse(m_limbPool), 3);
    EXPECT_EQ(InUse(m_trailPool), 3);
    EXPECT_EQ(m_pelvis->localScale(), Vector3::zero()) << "torso hidden";
    // References rather than raw pointers, because they are tested after the body is destroyed,
    // when a trail still hanging on it would be gone as well.
    std::vector<platform::Ref<platform::GameObject>> trails;
    for (int i : Cut()) {
        AmputableLimb* limb = m_limbs[static_cast<size_t>(i)];
        EXPECT_EQ(limb->Joint()->localScale(), Vector3::zero());
        EXPECT_FALSE(m_colliders[static_cast<size_t>(i)]->enabled());
        LimbModule* piece = limb->LimbModuleInstance();
        ASSERT_NE(piece, nullptr);
        // The front of the chain is the one body that Push moves.
        platform::Rigidbody* body = piece->RigidbodyChain().front().Get();
        EXPECT_FALSE(body->isKinematic());
        // Pushed away from the attack position (to the left) and up.
        Frames(1, kStep);
        // Loose bounds: a body at limb 1's place, x = 0.5, is 3.5 from the attack position and
        // gets 3.5 * 1.15 = 4.025 to the right and 1.15 up. The frames add up over the loop, so
        // later pieces are checked after more steps.
        EXPECT_GT(body->velocity().x, 1.0f);
        EXPECT_GT(body->velocity().y, 0.5f);
        platform::GameObject* trail = limb->BodyBloodTrailInstance();
        ASSERT_NE(trail, nullptr);
        // The trail hangs on the pelvis, not on the joint: the joint is scaled to zero, and a
        // child of it would shrink with it.
        EXPECT_EQ(trail->transform()->parent(), m_pelvis);
        EXPECT_EQ(trail->transform()->position(), limb->Joint()->position());
        trails.emplace_back(trail);
    }

    m_controller->Recycle(true);
    EXPECT_TRUE(Cut().empty());
    EXPECT_EQ(InUse(m_limbPool), 0);
    EXPECT_EQ(InUse(m_trailPool), 0);
    EXPECT_EQ(m_pelvis->localScale(), Vector3(2, 2, 2)) << "the recorded scale, not one";
    // Goes through all five limbs, so the two that were never cut must also come out of the reset
    // with their scale unchanged.
    for (AmputableLimb* limb : m_limbs) {
        EXPECT_EQ(limb->Joint()->localScale(), Vector3(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(limb->LimbModuleInstance(), nullptr);
        EXPECT_EQ(limb->BodyBloodTrailInstance(), nullptr);
    }
    // The pooled trails went back under the pool manager, not the body.
    platform::Object::DestroyImmediate(m_body);
    for (const auto& trail : trails)
        EXPECT_TRUE(trail) << "destroyed with the body";
}

TEST_F(AmputateControllerTest, TheTorsoHidesWithNothingCutAndAnEnabledAnimatorIsReported) {
    // 0.99 reaches the first entry, 0.95, so the count is 0, and these options allow that. No pass
    // runs, yet the torso is still hidden.
    m_controller->AmputateRandomParts(Options(0.99f, true, true), false);
    EXPECT_TRUE(Cut().empty());
    EXPECT_EQ(m_pelvis->localScale(), Vector3::zero());
    m_controller->Recycle(true);
    EXPECT_EQ(m_pelvis->localScale(), Vector3(2, 2, 2));

    // Added only now, so the first half of the test runs without an animator. The body has no
    // AnimatorHelper, so the controller finds this one through its fallback search.
    m_body->AddComponent<platform::Animator>();
    platform::LogCapture log;
    m_controller->Amputate(AmputateBodyPart::Head, Options(0.5f));
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] You should disable the animator first"));
    EXPECT_EQ(Cut(), std::vector<int>{4}) << "the cut still happens";
    log.Clear();
    m_controller->Amputate(AmputateBodyPart::Head, Options(0.5f));
    // One piece in use after two calls shows that the second call ended before taking another from
    // the pool.
    EXPECT_EQ(InUse(m_limbPool), 1) << "a cut limb is not cut again";
}

// Checks which joint and bodies each limb receives, and that a limb with no part or an unknown one
// doesn't stop the others from being filled.
TEST_F(AmputateControllerTest, TheEditorToolFillsTheLimbsFromTheBoneNames) {
    // A model whose root bone carries the standard bone names, each with a body.
    auto* model = platform::GameObject::Create("Model");
    model->transform()->SetParent(m_body->transform());
    auto* root = platform::GameObject::Create("Root")->transform();
    root->SetParent(model->transform());
    model->AddComponent<platform::SkinnedMeshRenderer>()->SetRootBone(root);
    const char* names[] = {"R_UpperLeg", "R_LowerLeg", "R_Foot",     "L_UpperLeg", "L_LowerLeg",
                           "L_Foot",     "R_UpperArm", "R_LowerArm", "R_Hand",     "L_UpperArm",
                           "L_LowerArm", "L_Hand",     "Head"};
    platform::Transform* parent = root;
    for (const char* name : names) {
        auto* bone = platform::GameObject::Create(name);
        bone->transform()->SetParent(parent);
        bone->AddComponent<platform::Rigidbody>()->SetIsKinematic(true);
        // Every third bone nests deeper, so the search goes down the tree.
        parent = std::string(name).find("Upper") != std::string::npos ? bone->transform() : root;
    }
    // Limbs 0 and 1 are given up for the two skipped cases, None and a value outside the enum, so
    // the table below covers only the arms and the head.
    m_limbs[0]->SetBodyPart(AmputateBodyPart::None);
    m_limbs[1]->SetBodyPart(static_cast<AmputateBodyPart>(9));
    const platform::Transform* noneJoint = m_limbs[0]->Joint();

    platform::LogCapture log;
    m_controller->AutoConfigureLimbsEditorOnly();
    // Replaces the pelvis that the fixture assigned.
    EXPECT_EQ(m_controller->Pelvis(), root);
    EXPECT_EQ(m_limbs[0]->Joint(), noneJoint) << "None is skipped";
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Unknown AmputateBodyPart 9"));
    struct Case {
        int limb;
        std::vector<const char*> chain;
    };
    const Case cases[] = {{2, {"R_UpperArm", "R_LowerArm", "R_Hand"}},
                          {3, {"L_UpperArm", "L_LowerArm", "L_Hand"}},
                          {4, {"Head"}}};
    for (const Case& c : cases) {
        AmputableLimb* limb = m_limbs[static_cast<size_t>(c.limb)];
        ASSERT_NE(limb->Joint(), nullptr);
        EXPECT_EQ(limb->Joint()->gameObject()->name(), c.chain.front());
        // Fatal on a wrong length, since the loop below indexes the chain by the expected size.
        ASSERT_EQ(limb->RigidbodyChain().size(), c.chain.size()) << c.chain.front();
        for (size_t i = 0; i < c.chain.size(); ++i)
            EXPECT_EQ(limb->RigidbodyChain()[i]->gameObject()->name(), c.chain[i]);
    }
}

}  // namespace
