#include "devtools/trials/AnimationTrials.h"

#include <gtest/gtest.h>

#include <cmath>

#include "creatures/NPCBrain.h"
#include "creatures/NpcInitBootstrap.h"
#include "platform/animation/IKSolvers.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/render/BlobShadowFoot.h"

using namespace game;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

namespace {

class AnimationTrialsTest : public platform::testkit::EngineTest {};

void ExpectNear(const Vector3& got, const Vector3& expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST_F(AnimationTrialsTest, TheRunEasesInAndOutAndFootstepsPlayLouderForHigherSteps) {
    GameObject* runner = GameObject::Create("Runner");
    auto* source = runner->AddComponent<platform::AudioSource>();
    GameObject* footObject = GameObject::Create("Foot");
    footObject->transform()->SetParent(runner->transform());
    auto* foot = footObject->AddComponent<BlobShadowFoot>();
    auto* run = runner->AddComponent<AnimRunTest>();
    const platform::AudioClip step(0.2f);
    run->SetFootstepSound(&step);
    run->SetPlayOnAwake(true);
    Frames(1, 0.1f);  // starts running, then eases 0.3 of the way
    EXPECT_TRUE(run->IsRunning());
    EXPECT_NEAR(run->Speed(), 0.3f, 1e-5f);
    Frames(2, 0.1f);
    EXPECT_NEAR(run->Speed(), 1.0f - 0.7f * 0.7f * 0.7f, 1e-5f);

    run->ToggleRun();
    // Stopping eases faster (0.8 of the way at 0.1 s) and snaps to 0 below 0.05.
    float expected = run->Speed();
    for (int i = 0; i < 3; ++i) {
        Frames(1, 0.1f);
        expected *= 0.2f;
        if (expected < AnimRunTest::STOPPED_SPEED)
            expected = 0.0f;
        EXPECT_NEAR(run->Speed(), expected, 1e-5f) << i;
    }
    EXPECT_EQ(run->Speed(), 0.0f);

    const struct {
        float height;
        float volume;
    } steps[] = {{0.2f, 0.4f}, {0.8f, 1.0f}, {-0.1f, 0.0f}};
    int plays = source->playCount();
    for (const auto& s : steps) {
        foot->OnFootstep(s.height);
        EXPECT_EQ(source->playCount(), ++plays) << s.height;
        EXPECT_FLOAT_EQ(source->volume(), s.volume) << s.height;
        EXPECT_EQ(source->clip(), &step);
    }
    run->SetFootstepSound(nullptr);
    foot->OnFootstep(0.5f);
    EXPECT_EQ(source->playCount(), plays) << "no clip, no sound";
}

TEST_F(AnimationTrialsTest, TheBowsAimIkBlendsWithTheLayerAndItsPoleAtItsOwnPace) {
    GameObject* archer = GameObject::Create("Archer");
    auto* aim = archer->AddComponent<platform::AimIK>();
    auto* ik = archer->AddComponent<TestIK>();
    GameObject* bone = GameObject::Create("Bone");
    bone->transform()->SetRotation(Quaternion::Euler(0, 90, 0));  // forward +x, up +y
    ik->SetBoneReference(bone->transform());
    Frames(1, 0.05f);
    EXPECT_EQ(ik->CurrentLayerWeight(), 0.0f);
    // Selector 1: the bone's own forward.
    ExpectNear(aim->Axis(), Vector3(1, 0, 0));

    ik->ToggleAim();
    EXPECT_TRUE(ik->Aiming());
    // Layer in over 0.25 s, pole in over 0.5 s, pole out over 0.1 s.
    const struct {
        int frames;
        float layer;
        float pole;
    } ramp[] = {{1, 0.2f, 0.1f}, {3, 0.8f, 0.4f}, {2, 1.0f, 0.6f}};
    for (const auto& r : ramp) {
        Frames(r.frames, 0.05f);
        EXPECT_NEAR(ik->CurrentLayerWeight(), r.layer, 1e-4f);
        EXPECT_NEAR(ik->CurrentPoleWeight(), r.pole, 1e-4f);
        EXPECT_NEAR(aim->PositionWeight(), r.layer, 1e-4f);
        EXPECT_NEAR(aim->PoleWeight(), r.pole, 1e-4f);
    }
    // Fully aimed: the solver's own axis.
    ExpectNear(aim->Axis(), Vector3(0, 0, 1));
    const float poleBlend = 1.0f - 0.6f;
    ExpectNear(aim->PoleAxis(), Vector3::Lerp(Vector3(0, -1, 0), Vector3(0, 1, 0), poleBlend));

    ik->ToggleLayer(false);
    Frames(1, 0.05f);
    EXPECT_NEAR(ik->CurrentLayerWeight(), 0.8f, 1e-4f);
    EXPECT_NEAR(ik->CurrentPoleWeight(), 0.1f, 1e-4f);

    // Off while reloading: the solver takes the complement of the layer.
    ik->SetIkOnWhileReloading(false);
    ik->SetManualSetPoleWeight(true);
    aim->SetPoleWeight(0.33f);
    Frames(1, 0.05f);
    EXPECT_NEAR(ik->CurrentLayerWeight(), 0.6f, 1e-4f);
    EXPECT_NEAR(aim->PositionWeight(), 0.4f, 1e-4f);
    EXPECT_NEAR(aim->PoleWeight(), 0.33f, 1e-4f) << "a manual pole weight is left alone";
}

TEST_F(AnimationTrialsTest, HandAndLookGoalsFollowTheirObjectsOnlyWhileActive) {
    for (const bool left : {true, false}) {
        SCOPED_TRACE(left ? "left" : "right");
        GameObject* body = GameObject::Create("Body");
        auto* animator = body->AddComponent<platform::Animator>();
        IKControlSide* control =
            left ? static_cast<IKControlSide*>(body->AddComponent<IKControlLeft>())
                 : body->AddComponent<IKControlRight>();
        const auto goal =
            left ? platform::AvatarIKGoal::LeftHand : platform::AvatarIKGoal::RightHand;
        const auto other =
            left ? platform::AvatarIKGoal::RightHand : platform::AvatarIKGoal::LeftHand;
        GameObject* hand = GameObject::Create("Hand");
        hand->transform()->SetPosition(Vector3(1, 2, 3));
        hand->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
        GameObject* look = GameObject::Create("Look");
        look->transform()->SetPosition(Vector3(0, 1, 9));
        control->SetHandObject(hand->transform());
        control->SetLookObject(look->transform());
        control->SetIkActive(true);
        Frames(1);
        EXPECT_EQ(animator->GetIKPositionWeight(goal), 1.0f);
        EXPECT_EQ(animator->GetIKRotationWeight(goal), 1.0f);
        EXPECT_EQ(animator->GetIKPositionWeight(other), 0.0f);
        ExpectNear(animator->GetIKPosition(goal), Vector3(1, 2, 3));
        EXPECT_NEAR(Quaternion::Angle(animator->GetIKRotation(goal), Quaternion::Euler(0, 45, 0)),
                    0.0f, 1e-2f);
        EXPECT_EQ(animator->GetLookAtWeight(), 1.0f);
        ExpectNear(animator->GetLookAtPosition(), Vector3(0, 1, 9));

        control->SetIkActive(false);
        Frames(1);
        EXPECT_EQ(animator->GetIKPositionWeight(goal), 0.0f);
        EXPECT_EQ(animator->GetIKRotationWeight(goal), 0.0f);
        EXPECT_EQ(animator->GetLookAtWeight(), 0.0f);
    }
}

TEST_F(AnimationTrialsTest, TheTontificadorWaitsForSetUpThenSwitchesTheAiAndLocksIt) {
    for (const bool tontificar : {true, false}) {
        SCOPED_TRACE(tontificar);
        GameObject* npc = GameObject::Create("Walker");
        auto* brain = npc->AddComponent<NPCBrain>();
        brain->ToggleAllAi(tontificar);
        auto* dummy = npc->AddComponent<TontificadorNPC>();
        dummy->SetTontificar(tontificar);
        platform::LogCapture log;
        Frames(1);
        EXPECT_EQ(brain->IsThinking(), !tontificar);
        EXPECT_TRUE(brain->AIChangesLocked());
        EXPECT_TRUE(
            log.Contains(platform::LogType::Warning, "[WARNING] Tontificador in use in: Walker"));
        brain->ToggleAllAi(tontificar);
        EXPECT_EQ(brain->IsThinking(), !tontificar) << "locked under the tontificador's key";
    }

    // Under an unfinished set-up nothing is switched yet.
    GameObject* npc = GameObject::Create("Waiting");
    auto* bootstrap = npc->AddComponent<NpcInitBootstrap>();
    bootstrap->SetAutoInitialize(false);
    auto* brain = npc->AddComponent<NPCBrain>();
    npc->AddComponent<TontificadorNPC>();
    platform::LogCapture log;
    Frames(3);
    EXPECT_FALSE(brain->AIChangesLocked());
    EXPECT_FALSE(log.Contains("Tontificador in use"));
    bootstrap->StartInit(nullptr);
    for (int i = 0; i < 100 && !bootstrap->HasFinished(); ++i)
        Frames(1);
    ASSERT_TRUE(bootstrap->HasFinished());
    Frames(1);
    EXPECT_TRUE(brain->AIChangesLocked());
    EXPECT_FALSE(brain->IsThinking());
    EXPECT_TRUE(log.Contains("[WARNING] Tontificador in use in: Waiting"));
}

}  // namespace
