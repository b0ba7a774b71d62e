/*
 * Checks a loose limb's life from the pool to the ground and back, and the two chain mismatches
 * that stop it from being used. The helpers build both sides: a limb at rest as its pool keeps it,
 * and a body whose first bone is the joint. UseLimb then links the two chains by index, physics
 * frames let the limb fall, and Recycle must bring back the state the limb started in.
 */
#include "combat/LimbModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Vector3;

namespace {

class LimbModuleTest : public platform::testkit::EngineTest {
protected:
    // The bones are siblings under the parent, not nested, so moving the first one leaves the
    // others where they are.
    static std::vector<platform::Rigidbody*> Chain(const char* name, int count,
                                                   platform::GameObject* parent) {
        std::vector<platform::Rigidbody*> chain;
        for (int i = 0; i < count; ++i) {
            auto* bone = platform::GameObject::Create(name + std::to_string(i));
            if (parent != nullptr)
                bone->transform()->SetParent(parent->transform());
            // Set after parenting, as a world position: bone 2 stands at (0, 5, 2).
            bone->transform()->SetPosition({0, 5, static_cast<float>(i)});
            bone->AddComponent<platform::SphereCollider>();
            auto* rb = bone->AddComponent<platform::Rigidbody>();
            rb->SetIsKinematic(true);
            chain.push_back(rb);
        }
        return chain;
    }
    // A free limb of `count` bodies, as its pool keeps it.
    LimbModule* Limb(int count) {
        auto* go = platform::GameObject::Create("Arm");
        auto* limb = go->AddComponent<LimbModule>();
        limb->SetRigidbodyChain(Chain("ArmBone", count, go));
        // Inactive with kinematic bodies is also the state Recycle leaves, so the limb counts as
        // free from the start.
        go->SetActive(false);
        return limb;
    }
    AmputableLimb* BodyLimb(int count) {
        auto* body = platform::GameObject::Create("Zombie");
        auto* amputable = body->AddComponent<AmputableLimb>();
        auto chain = Chain("Bone", count, body);
        amputable->SetRigidbodyChain(chain);
        // front() needs a bone, so a body built with none gets no joint.
        if (!chain.empty()) {
            // Moved away from the (0, 5, 0) it was given, so a limb found here must have taken its
            // place from the joint.
            chain.front()->transform()->SetPosition({2, 1, 3});
            amputable->SetJoint(chain.front()->transform());
        }
        return amputable;
    }
};

// The body's chain of 3 is longer than the limb's 2, which is accepted: its last bone has no
// counterpart.
TEST_F(LimbModuleTest, FallsFromTheSeveredJointAndGoesBackToItsPool) {
    LimbModule* limb = Limb(2);
    ASSERT_TRUE(limb->CanBeRecycled()) << "free in its pool";
    AmputableLimb* source = BodyLimb(3);
    limb->UseLimb(*source);

    EXPECT_TRUE(limb->gameObject()->activeSelf());
    EXPECT_FALSE(limb->CanBeRecycled());
    const auto& chain = limb->RigidbodyChain();
    // Compared before a frame runs, while gravity has not yet moved the limb.
    EXPECT_EQ(chain[0]->transform()->position(), Vector3(2, 1, 3));
    for (const auto& body : chain)
        EXPECT_FALSE(body->isKinematic());
    Frames(10);
    EXPECT_LT(chain[0]->transform()->position().y, 1.0f) << "it falls";

    limb->Recycle(true);
    EXPECT_FALSE(limb->gameObject()->activeSelf());
    EXPECT_TRUE(limb->CanBeRecycled());
    for (const auto& body : chain)
        EXPECT_TRUE(body->isKinematic());
}

// A limb may have fewer bodies than the source but not more; the second message names the limb's
// own count, 3, as the minimum.
TEST_F(LimbModuleTest, AChainThatCannotBeMatchedLogsAndStaysInactive) {
    struct Case {
        int own;
        int source;
        const char* error;
    };
    const Case cases[] = {
        {0, 2, "[ERROR] Rigidbody chains can not be 0 count."},
        {3, 2,
         "[ERROR] Rigidbody chains in AmputableLimb.RigidbodyChain.Length should be 3 or "
         "greater."},
    };
    for (const Case& c : cases) {
        LimbModule* limb = Limb(c.own);
        // A new capture for each case, so the first error can't satisfy the second check.
        platform::LogCapture log;
        limb->UseLimb(*BodyLimb(c.source));
        EXPECT_TRUE(log.Contains(platform::LogType::Error, c.error)) << c.error;
        EXPECT_FALSE(limb->gameObject()->activeSelf()) << c.error;
    }
}

}  // namespace
