/*
 * Checks AnimatorHelper frame by frame on an Animator with four layers. The fixture puts the
 * helper on a parent object and the animator on its child, so the tests also depend on the lookup
 * through the hierarchy. Frames lets time pass and the helper's Update run, while
 * ResetAnimatorLayers and Recycle take a step of their own at once. The timing tests use frames of
 * 1/8 and 1/16 s, which are exact in binary, so the timers reach exactly 0 and EXPECT_EQ can
 * compare floats.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/RootMotionBypass.h"

using namespace platform;
using game::AnimationNotifier;
using game::AnimatorHelper;
using game::RootMotionBypass;

namespace {

// Weights of 1, 0.2 and 0 above the base layer cover the cases of a fade: lowered from the start,
// lowered once the cap falls below, and already at 0.
constexpr const char* kLayered = R"({ "layers": [
  { "name": "Base", "states": [ { "name": "Idle", "length": 1, "loop": true } ] },
  { "name": "Arms", "weight": 1, "states": [ { "name": "Hold", "length": 1, "loop": true } ] },
  { "name": "Aim", "weight": 0.2, "states": [ { "name": "Aiming", "length": 1, "loop": true } ] },
  { "name": "Grip", "weight": 0, "states": [ { "name": "Full", "length": 1, "loop": true } ] } ] })";

// An actor whose animator sits on a child model, as the humans' do.
class AnimatorHelperTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Layered.json", kLayered);
        actor = GameObject::Create("Actor");
        model = GameObject::Create("Model");
        model->transform()->SetParent(actor->transform());
        animator = model->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController("Layered"));
        helper = actor->AddComponent<AnimatorHelper>();
    }
    void TearDown() override {
        AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }

    GameObject* actor = nullptr;
    GameObject* model = nullptr;
    Animator* animator = nullptr;
    AnimatorHelper* helper = nullptr;
};

}  // namespace

TEST_F(AnimatorHelperTest, HitStopWaitsForItsDelayThenFreezesForItsTime) {
    animator->SetSpeed(0.7f);
    helper->DoHitStop(0.25f, 0.125f);
    // Frame 1 uses up the delay at the old speed, frames 2 and 3 use up the 0.25 s at speed 0,
    // frame 4 sets 1 and not the 0.7 from before, and frame 5 changes nothing.
    const float expected[] = {0.7f, 0.0f, 0.0f, 1.0f, 1.0f};
    for (float speed : expected) {
        Frames(1, 0.125f);
        EXPECT_EQ(animator->speed(), speed) << "frame " << Time::frameCount();
    }
    animator->SetSpeed(0.5f);
    Frames(1, 0.125f);
    EXPECT_EQ(animator->speed(), 0.5f) << "the hit stop is over: the helper leaves the speed alone";
}

TEST_F(AnimatorHelperTest, LayerFadeCapsTheUpperLayersWithoutRaisingAny) {
    animator->SetSpeed(0.5f);
    helper->ResetAnimatorLayers(0.5f);  // its first step sees a frame time of 0
    // The remaining time is still the full 0.5 s, so the cap is 1. The speed of 0.5 is overwritten
    // because no hit stop is running.
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f);
    EXPECT_EQ(animator->speed(), 1.0f) << "a fade holds the speed at 1";

    // Frames of 1/16 s: the cap falls by 1/8 a frame; the aim layer keeps its
    // 0.2 until the cap passes below it, then follows it down.
    for (int frame = 1; frame <= 8; ++frame) {
        Frames(1, 0.0625f);
        SCOPED_TRACE(frame);
        const float cap = 1.0f - static_cast<float>(frame) / 8.0f;
        EXPECT_EQ(animator->GetLayerWeight(1), cap);
        // At frame 6 the cap is 0.25 and the layer keeps its 0.2; at frame 7 the cap is 0.125 and
        // pulls the layer down.
        EXPECT_EQ(animator->GetLayerWeight(2), std::min(0.2f, cap));
        EXPECT_EQ(animator->GetLayerWeight(3), 0.0f);
        EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
    }
    // A weight raised after the eighth frame must hold; a fade still running would cap it to 0 in
    // the next step.
    animator->SetLayerWeight(1, 1.0f);
    Frames(1, 0.1f);
    EXPECT_EQ(animator->GetLayerWeight(1), 1.0f) << "the fade is over";
}

TEST_F(AnimatorHelperTest, RecycleEndsTheHitStopAndDropsTheLayersAtOnce) {
    helper->ResetAnimatorLayers(0.0f);  // before any frame: a frame time of 0
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f) << "a fade of no time still drops the layers";
    EXPECT_EQ(animator->GetLayerWeight(2), 0.0f);

    animator->Rebind();
    // Without a delay the very first frame freezes the animation.
    helper->DoHitStop(1.0f, 0.0f);
    Frames(1, 0.1f);
    ASSERT_EQ(animator->speed(), 0.0f);

    helper->Recycle(false);
    // Checked before another frame passes, since Recycle has to run the restoring step itself.
    EXPECT_EQ(animator->speed(), 1.0f);
    EXPECT_EQ(animator->GetLayerWeight(1), 0.0f);
    EXPECT_EQ(animator->GetLayerWeight(2), 0.0f);
    Frames(1, 0.1f);
    EXPECT_EQ(animator->speed(), 1.0f) << "the hit stop does not come back";
}

TEST_F(AnimatorHelperTest, FindsTheAnimatorItsNotifierAndItsRootMotionBypass) {
    EXPECT_EQ(helper->GetAnimator(), animator);
    EXPECT_EQ(helper->Animator(), animator);
    // A failed notifier lookup is not remembered, unlike the bypass search below.
    EXPECT_EQ(helper->GetAnimationNotifier(), nullptr);
    auto* notifier = model->AddComponent<AnimationNotifier>();
    EXPECT_EQ(helper->GetAnimationNotifier(), notifier) << "looked up until one is found";

    // This first question fixes the answer, so the bypass added next goes unseen.
    EXPECT_FALSE(helper->HasRootMotionBypass());
    model->AddComponent<RootMotionBypass>();
    EXPECT_FALSE(helper->HasRootMotionBypass()) << "searched once";

    // A fresh helper, with the animator on its own object and the bypass in place before the first
    // question, finds both.
    auto* other = GameObject::Create("Other")->AddComponent<AnimatorHelper>();
    auto* otherAnimator = other->gameObject()->AddComponent<Animator>();
    auto* bypass = other->gameObject()->AddComponent<RootMotionBypass>();
    EXPECT_TRUE(other->HasRootMotionBypass());
    EXPECT_EQ(other->GetRootMotionBypass(), bypass);
    EXPECT_EQ(other->GetAnimator(), otherAnimator);

    helper->ToggleAnimator(false);
    EXPECT_FALSE(animator->enabled());
    helper->ToggleAnimator(true);
    EXPECT_TRUE(animator->enabled());
}
