#include "platform/animation/AnimatedBones.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/log/Debug.h"
#include "platform/math/MathTesting.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

constexpr float kFrame = 0.125f;  // exact in binary: an eighth of a pass

class AnimatedBonesTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Legs.json", R"({ "layers": [ { "name": "Base",
            "defaultState": "Idle", "states": [ { "name": "Idle", "length": 1, "loop": true },
                                                { "name": "Walk", "length": 1, "loop": true } ] } ] })");
    }
    void TearDown() override {
        AnimatorController::SetFolder("assets/controllers");
        EngineTest::TearDown();
    }
};

}  // namespace

TEST(AnimatedBonesCurveTest, PositionsRunLinearlyBetweenKeysAndHoldBeyondThem) {
    using Key = AnimatedBones::Key;
    const std::vector<Key> lift = {{0.25f, {0, 0.2f, 0}}, {0.5f, {0, 0, 0.4f}}, {0.5f, {1, 0, 0}}};
    struct Case {
        const char* what;
        std::vector<Key> keys;
        float t;
        Vector3 expected;
    };
    const Case cases[] = {
        {"no keys", {}, 0.5f, {0, 0, 0}},
        {"before the first key", lift, 0.1f, {0, 0.2f, 0}},
        {"between two keys", lift, 0.375f, {0, 0.1f, 0.2f}},
        {"on a key", lift, 0.25f, {0, 0.2f, 0}},
        {"two keys at one time: the later one after it", lift, 0.75f, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(mathtest::Near(AnimatedBones::Evaluate(c.keys, c.t), c.expected, 1e-5f));
    }
}

TEST_F(AnimatedBonesTest, AWalkLiftsTheFootEachPassIdleHoldsItAtRestAndACrossFadeBlends) {
    WriteFile("templates/Walker.json", R"({ "name": "Walker",
        "children": [ { "name": "Foot", "position": [0.1, 0.05, 0] } ],
        "components": [ { "type": "Animator", "controller": "Legs" },
          { "type": "AnimatedBones", "states": [ { "state": "Walk", "bones": [ { "path": "Foot",
              "keys": [ { "time": 0, "position": [0.1, 0, 0] },
                        { "time": 0.25, "position": [0.1, 0.2, 0] },
                        { "time": 0.5, "position": [0.1, 0, 0] } ] } ] } ] } ] })");
    GameObject* walker = Instantiate("Walker");
    ASSERT_NE(walker, nullptr);
    auto* animator = walker->GetComponent<Animator>();
    Transform* foot = walker->transform()->Find("Foot");
    const auto height = [foot] { return foot->localPosition().y; };

    Frames(3, kFrame);
    EXPECT_FLOAT_EQ(height(), 0.05f) << "idle: the rest position";

    animator->Play("Walk");
    // Heights after each eighth of the pass: up, down, then grounded while
    // the other half of the pass runs; the second pass lifts it again.
    const float expected[] = {0.1f, 0.2f, 0.1f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.2f};
    for (float h : expected) {
        Frames(1, kFrame);
        EXPECT_NEAR(height(), h, 1e-5f);
    }
    EXPECT_TRUE(mathtest::Near(foot->localPosition(), {0.1f, 0.2f, 0}, 1e-5f));

    // Half a second back to idle: after a quarter, half way between the
    // walk's pose then (a quarter into its pass) and the rest position.
    Frames(6, kFrame);  // the walk's pass ends
    animator->CrossFadeInFixedTime("Idle", 0.5f);
    Frames(2, kFrame);
    EXPECT_NEAR(height(), 0.5f * (0.2f + 0.05f), 1e-5f);
    Frames(3, kFrame);
    EXPECT_FLOAT_EQ(height(), 0.05f);
}

TEST_F(AnimatedBonesTest, BrokenCurvesRefuseTheTemplateAndAMissingBoneIsNamed) {
    WriteFile("templates/Late.json", R"({ "name": "Late", "children": [ { "name": "Foot" } ],
        "components": [ { "type": "Animator", "controller": "Legs" },
          { "type": "AnimatedBones", "states": [ { "state": "Walk", "bones": [ { "path": "Foot",
              "keys": [ { "time": 1.5, "position": [0, 1, 0] } ] } ] } ] } ] })");
    WriteFile("templates/Toeless.json", R"({ "name": "Toeless", "children": [ { "name": "Foot" } ],
        "components": [ { "type": "Animator", "controller": "Legs" },
          { "type": "AnimatedBones", "states": [ { "state": "Walk", "bones": [
              { "path": "Toe", "keys": [ { "time": 0, "position": [0, 1, 0] } ] },
              { "path": "Foot", "keys": [ { "time": 0, "position": [0, 1, 0] } ] } ] } ] } ] })");
    LogCapture log;
    EXPECT_EQ(Instantiate("Late"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "must lie within 0..1"));

    GameObject* toeless = Instantiate("Toeless");
    ASSERT_NE(toeless, nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Toeless: no bone at 'Toe'"));
    toeless->GetComponent<Animator>()->Play("Walk");
    Frames(1, kFrame);
    EXPECT_FLOAT_EQ(toeless->transform()->Find("Foot")->localPosition().y, 1.0f)
        << "the bones that are there still move";
}
