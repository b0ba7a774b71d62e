/*
 * Checks the controller on a small actor with two loose bones and no gravity, so that the expected
 * velocities can be worked out by hand. The fixture builds the actor and a preset that pushes 12
 * along the hit; the tests then cover the start, hits, repeated and forced toggles, blends, rest
 * and the hand-over from DeathController. Blends and rest need simulated frames, while a hit
 * changes velocities at once. Tests that loop over one actor recycle it between rounds.
 */
#include "combat/RagdollController.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/actions/AnimatorHelper.h"
#include "combat/DeathController.h"
#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::Vector3;

namespace {

// Equal arguments leave the random draw no choice, so pushes can be compared with fixed numbers.
IntervalRange Fixed(float v) {
    return IntervalRange(v, v, v, v);
}

class RagdollControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // With gravity the bones would gain speed downwards, and an unpushed ragdoll would not
        // stay at rest.
        platform::Physics::SetGravity(Vector3::zero());
        m_actor = platform::GameObject::Create("Zombie");
        m_ownBody = m_actor->AddComponent<platform::Rigidbody>();
        m_ownCollider = m_actor->AddComponent<platform::BoxCollider>();
        std::vector<platform::Rigidbody*> bones;
        std::vector<platform::Collider*> colliders;
        // Apart, so that they do not collide.
        const float masses[] = {6.0f, 24.0f};
        for (int i = 0; i < 2; ++i) {
            auto* bone = platform::GameObject::Create(i == 0 ? "Hip" : "Spine");
            bone->transform()->SetParent(m_actor->transform());
            bone->transform()->SetPosition({0, 1, 3.0f * static_cast<float>(i)});
            auto* collider = bone->AddComponent<platform::BoxCollider>();
            collider->SetSize({0.2f, 0.2f, 0.2f});
            auto* rb = bone->AddComponent<platform::Rigidbody>();
            // Mass 6 gives the weight 6 / 12 = 0.5 and mass 24 gives 2, one on each side of 1.
            rb->SetMass(masses[i]);
            // The controller does not do this here: it turns Disabled when it is added, before it
            // has bones, and SetBones leaves the flags alone.
            rb->SetIsKinematic(true);
            bones.push_back(rb);
            colliders.push_back(collider);
        }
        m_controller = m_actor->AddComponent<RagdollController>();
        m_controller->SetOriginalBody(m_ownBody, m_ownCollider);
        m_controller->SetBones(bones, colliders);
        m_controller->SetCenterOfMass(bones[0]);
        m_bones = bones;
        // The preset pushes 12 along the hit and nothing else.
        m_preset.m_forceX = Fixed(0);
        m_preset.m_forceY = Fixed(0);
        m_preset.m_forceZ = Fixed(12);
        m_preset.m_torqueX = Fixed(0);
        m_preset.m_torqueY = Fixed(0);
        m_preset.m_torqueZ = Fixed(0);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Gravity belongs to the whole physics world, not to the fixture, so it is put back for
        // the tests that follow.
        platform::Physics::SetGravity({0.0f, -9.81f, 0.0f});
    }

    platform::GameObject* m_actor = nullptr;
    platform::Rigidbody* m_ownBody = nullptr;
    platform::BoxCollider* m_ownCollider = nullptr;
    RagdollController* m_controller = nullptr;
    std::vector<platform::Rigidbody*> m_bones;
    RagdollHitPresetSO m_preset;
};

using State = RagdollController::RagdollState;

// No frame is run: adding the component must alone have brought it to Disabled, and SetBones must
// have set the spin limit. The character's own body and the bones show opposite flags.
TEST_F(RagdollControllerTest, StartsAsTheAnimatedCharacter) {
    EXPECT_EQ(m_controller->CurrentState(), State::Disabled);
    EXPECT_FALSE(m_controller->enabled()) << "costs nothing while animated";
    for (size_t i = 0; i < m_bones.size(); ++i) {
        EXPECT_TRUE(m_bones[i]->isKinematic());
        EXPECT_EQ(m_bones[i]->maxAngularVelocity(),
                  RagdollController::MAX_RIGIDBODY_ANGULAR_VELOCITY);
    }
    EXPECT_FALSE(m_ownBody->isKinematic());
    EXPECT_TRUE(m_ownCollider->enabled());
}

TEST_F(RagdollControllerTest, AKillingHitMakesTheBonesDynamicAndPushesThemAlongIt) {
    struct Case {
        const char* name;
        Vector3 attacker;
        Vector3 direction;
    };
    // The zero direction pushes away from the attacker, towards the actor.
    const Case cases[] = {
        {"along the hit", {0, 0, 0}, {1, 0, 0}},
        {"from the attacker", {-3, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Puts the actor back to Disabled before each round. Recycle leaves velocities alone and
        // hits add to them, so they are cleared by hand.
        m_controller->Recycle(true);
        for (platform::Rigidbody* bone : m_bones) {
            bone->SetVelocity(Vector3::zero());
            bone->SetAngularVelocity(Vector3::zero());
        }
        // The second round begins where the first left the bone, so only the difference counts.
        const Vector3 before = m_bones[0]->position();
        m_controller->ApplyPresetForce(m_preset, c.attacker, c.direction);

        EXPECT_EQ(m_controller->CurrentState(), State::Enabled) << c.name;
        EXPECT_TRUE(m_controller->IsRagdollEnabled()) << c.name;
        EXPECT_TRUE(m_ownBody->isKinematic()) << c.name;
        EXPECT_FALSE(m_ownCollider->enabled()) << c.name;
        // Mass 6 takes half the push, mass 24 twice it.
        const float expected[] = {6.0f, 24.0f};
        for (size_t i = 0; i < m_bones.size(); ++i) {
            EXPECT_FALSE(m_bones[i]->isKinematic()) << c.name;
            const Vector3 v = m_bones[i]->velocity();
            EXPECT_NEAR(v.x, expected[i], 1e-3f) << c.name << " bone " << i;
            EXPECT_NEAR(v.y, 0.0f, 1e-3f) << c.name;
            EXPECT_NEAR(v.z, 0.0f, 1e-3f) << c.name;
        }
        // Five frames of 0.02 s at speed 6 make 0.6; the limit of 0.3 leaves room for the physics
        // steps.
        Frames(5, 0.02f);
        EXPECT_GT(m_bones[0]->position().x - before.x, 0.3f)
            << c.name << ": it moves along the hit";
    }
}

TEST_F(RagdollControllerTest, ToggleChangesNothingWhenCurrentUnlessForced) {
    m_controller->ToggleRagdoll(true, false);
    ASSERT_EQ(m_controller->CurrentState(), State::Enabled);
    // A mark on the bone: applying Enabled again would clear it, so it shows whether the unforced
    // call did anything.
    m_bones[0]->SetIsKinematic(true);
    m_controller->ToggleRagdoll(true, false);
    EXPECT_TRUE(m_bones[0]->isKinematic());
    m_controller->ToggleRagdoll(true, true);
    EXPECT_FALSE(m_bones[0]->isKinematic());

    m_controller->Recycle(true);
    EXPECT_EQ(m_controller->CurrentState(), State::Disabled);
    EXPECT_TRUE(m_bones[0]->isKinematic());
    EXPECT_FLOAT_EQ(m_bones[0]->angularDrag(), RagdollController::ORIGINAL_RIGIDBODY_ANGULAR_DRAG);
}

TEST_F(RagdollControllerTest, ABlendCarriesTheLastAnimatedMotionIntoTheRagdoll) {
    m_controller->AnimToRagdollBlend(0.1f);
    platform::Transform* hip = m_bones[0]->transform();
    // The animator moves the hip 0.02 m along z every 0.02 s frame.
    int frames = 0;
    while (m_controller->CurrentState() == State::BlendToRagoll && frames < 50) {
        hip->SetPosition(hip->position() + Vector3(0, 0, 0.02f));
        Frames(1, 0.02f);
        ++frames;
        if (frames <= 3) {
            EXPECT_TRUE(m_bones[0]->isKinematic()) << "the first frames are skipped";
        }
    }
    EXPECT_EQ(m_controller->CurrentState(), State::Enabled);
    // Five frames of 0.02 s use up the 0.1 s and one more makes the switch; the range leaves room
    // for rounding in the countdown.
    EXPECT_GE(frames, 8) << "three skipped frames, then about 0.1 s of recording";
    EXPECT_LE(frames, 10);
    EXPECT_FALSE(m_bones[0]->isKinematic());
    // 0.02 m in 0.02 s is 1 m/s, read right after the frame that made the switch.
    EXPECT_NEAR(m_bones[0]->velocity().z, 1.0f, 0.05f);
}

TEST_F(RagdollControllerTest, ARagdollAtRestFreezes) {
    // Nothing pushes the bones, so the last one, the spine, is still from the start, and the first
    // check after the skipped frames can freeze the body.
    m_controller->ToggleRagdoll(true, false);
    Frames(10, 0.02f);
    EXPECT_EQ(m_controller->CurrentState(), State::Freezing);
    EXPECT_TRUE(m_controller->IsRagdollEnabled());
    // IsRagdollEnabled speaks of the state, enabled() of the component: a frozen body is still a
    // ragdoll but gets no updates.
    EXPECT_FALSE(m_controller->enabled());
    EXPECT_TRUE(m_bones[1]->isKinematic());
}

TEST_F(RagdollControllerTest, DeathsHandTheBodyToTheRagdollAsTheirTypeAsks) {
    m_actor->AddComponent<platform::Animator>();
    m_actor->AddComponent<AnimatorHelper>();
    auto* death = m_actor->AddComponent<DeathController>();
    m_preset.m_deathHitPresetType = DeathHitPresetTypes::Generic;
    RagdollHitPresetLibrarySO library;
    library.m_ragdollHitPresetsSo = {&m_preset};
    death->SetRagdollHitPresetLibrary(&library);

    struct Case {
        DeathType type;
        DeathHitPresetTypes preset;
        State state;
        float hipSpeed;  // along the hit
    };
    // The hip's speed is 12 * 6 / 12 = 6 where the preset is found. Without a matching preset the
    // ragdoll is enabled but not pushed, and a blend leaves the bones kinematic and still, as no
    // frame runs here.
    const Case cases[] = {
        {DeathType::Ragdoll, DeathHitPresetTypes::Generic, State::Enabled, 6.0f},
        {DeathType::Ragdoll, DeathHitPresetTypes::CenterUp, State::Enabled, 0.0f},  // no preset
        {DeathType::Normal, DeathHitPresetTypes::Generic, State::BlendToRagoll, 0.0f},
        {DeathType::Execution, DeathHitPresetTypes::Generic, State::BlendToRagoll, 0.0f},
    };
    for (const Case& c : cases) {
        const DeathOptions options(100, 100, c.type, {0, 1, -2}, c.preset, 0.5f,
                                   AmputableOptionTypes::Separate, {0, 0, 1}, false);
        death->DieWithSelectedType(options, c.type);
        EXPECT_EQ(m_controller->CurrentState(), c.state) << static_cast<int>(c.type);
        EXPECT_NEAR(m_bones[0]->velocity().z, c.hipSpeed, 1e-3f) << static_cast<int>(c.type);
        death->Recycle(true);
        EXPECT_EQ(m_controller->CurrentState(), State::Disabled);
        EXPECT_TRUE(m_bones[0]->isKinematic());
        // Recycle keeps velocities; the 6 of the first case would otherwise show up in the second,
        // which expects 0.
        m_bones[0]->SetVelocity(Vector3::zero());
    }
}

TEST(RagdollHitPresetLibrary, GivesTheFirstPresetOfTheTypeOrNone) {
    RagdollHitPresetSO generic;
    generic.m_deathHitPresetType = DeathHitPresetTypes::Generic;
    // A copy with the same type, listed last: comparing addresses shows that the first one is
    // given.
    RagdollHitPresetSO generic2 = generic;
    RagdollHitPresetSO explosion;
    explosion.m_deathHitPresetType = DeathHitPresetTypes::Explosion;
    RagdollHitPresetLibrarySO library;
    library.m_ragdollHitPresetsSo = {&generic, &explosion, &generic2};
    EXPECT_EQ(library.GetRagdollHitPresetSO(DeathHitPresetTypes::Generic), &generic);
    EXPECT_EQ(library.GetRagdollHitPresetSO(DeathHitPresetTypes::Explosion), &explosion);
    EXPECT_EQ(library.GetRagdollHitPresetSO(DeathHitPresetTypes::CenterUp), nullptr);
}

}  // namespace
