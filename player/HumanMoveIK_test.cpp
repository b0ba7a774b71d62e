#include "player/HumanMoveIK.h"

#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"

using namespace game;
using platform::Quaternion;
using platform::Vector3;

namespace {

class HumanMoveIKTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Build();
    }
    void Build() {
        platform::Engine::Reset();
        ik = HumanMoveIK{};
        root = platform::GameObject::Create("Human")->transform();
        chest = platform::GameObject::Create("Chest")->transform();
        chest->SetParent(root);
        neck = platform::GameObject::Create("Neck")->transform();
        neck->SetParent(chest);
        ik.SetBones(root, chest, neck);
    }
    // Turns the root by `degrees` a frame for `frames` frames while running
    // at a steady speed; the bones start every frame from the animated pose.
    // Returns the last frame's result.
    bool Turn(float degrees, int frames, bool crouching = false) {
        bool turned = false;
        for (int i = 0; i < frames; ++i) {
            Frames(1, 1.0f / 30.0f);
            root->SetRotation(root->rotation() * Quaternion::Euler(0, degrees, 0));
            chest->SetLocalRotation(Quaternion::identity());
            neck->SetLocalRotation(Quaternion::identity());
            turned = ik.LateUpdateIK({crouching, 1.0f, 3.0f});
        }
        return turned;
    }
    float ChestAngle() const {
        return Quaternion::Angle(chest->localRotation(), Quaternion::identity());
    }

    HumanMoveIK ik;
    platform::Transform* root = nullptr;
    platform::Transform* chest = nullptr;
    platform::Transform* neck = nullptr;
};

TEST_F(HumanMoveIKTest, LeansAgainstTheTurnSaturatingAtTheLargestCountedTurn) {
    const struct {
        float degreesPerFrame;
        bool crouching;
    } cases[] = {{3.0f, false}, {9.0f, false}, {-3.0f, false}, {3.0f, true}};
    float standingAngle = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degreesPerFrame);
        SCOPED_TRACE(c.crouching);
        Build();
        EXPECT_TRUE(Turn(c.degreesPerFrame, 12, c.crouching));
        // A right turn (yaw rising) leans one way, a left turn the other.
        EXPECT_EQ(ik.Lean() < 0.0f, c.degreesPerFrame < 0.0f);
        const float angle = ChestAngle();
        if (standingAngle == 0.0f)
            standingAngle = angle;
        if (c.crouching)
            EXPECT_NEAR(angle, standingAngle * 0.65f, standingAngle * 0.05f);
        else
            EXPECT_NEAR(angle, standingAngle, 0.01f) << "3 degrees a frame or more saturate";
    }
}

TEST_F(HumanMoveIKTest, DoesNothingWhileDisabledOrWithoutWeightAndFadesOutToDisabled) {
    ik.SetWeight(0.0f);
    EXPECT_FALSE(Turn(3.0f, 5));
    EXPECT_EQ(ChestAngle(), 0.0f);
    ik.SetWeight(2.0f);
    EXPECT_EQ(ik.Weight(), 1.0f);

    ik.Toggle(false, 0.5f);
    EXPECT_FALSE(ik.Enabled()) << "fading out counts as off";
    Turn(3.0f, 5);
    EXPECT_GT(ik.FadeAmount(), 0.0f);
    Turn(3.0f, 15);
    EXPECT_FALSE(ik.Enabled());
    EXPECT_FALSE(Turn(3.0f, 1));
    EXPECT_EQ(ChestAngle(), 0.0f);

    // Fading in starts fully faded and switches on at once.
    ik.Toggle(true, 0.5f);
    EXPECT_TRUE(ik.Enabled());
    EXPECT_EQ(ik.FadeAmount(), 1.0f);
    Turn(3.0f, 20);
    EXPECT_EQ(ik.FadeAmount(), 0.0f);
    // Setting Enabled cancels a fade.
    ik.Toggle(false, 0.5f);
    ik.SetEnabled(true);
    EXPECT_TRUE(ik.Enabled());
    EXPECT_EQ(ik.FadeAmount(), 0.0f);
}

TEST_F(HumanMoveIKTest, ShoulderRollPeaksHalfWayAndEndsWithItsDuration) {
    // Standing still, straight ahead: only the roll turns the chest.
    const auto rollAt = [this](bool isLeft, int frames) {
        Build();
        ik.ShoulderRoll(isLeft);
        for (int i = 0; i < frames; ++i) {
            Frames(1, 0.75f / 10.0f);
            chest->SetLocalRotation(Quaternion::identity());
            neck->SetLocalRotation(Quaternion::identity());
            ik.LateUpdateIK({false, 0.0f, 0.0f});
        }
        return chest->localRotation();
    };
    // After 5 frames of 0.075 s the timer ran from 0.75 down to 0.45 s; the
    // fifth frame rolled at the timer's 0.45 s.
    const Quaternion left = rollAt(true, 5);
    const Quaternion right = rollAt(false, 5);
    EXPECT_GT(Quaternion::Angle(left, Quaternion::identity()), 80.0f);
    EXPECT_GT(Quaternion::Angle(left, right), 100.0f) << "the sign mirrors the roll";
    EXPECT_LT(Quaternion::Angle(rollAt(true, 11), Quaternion::identity()), 0.5f);
}

}  // namespace
