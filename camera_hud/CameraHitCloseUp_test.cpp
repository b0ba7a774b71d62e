#include "camera_hud/CameraHitCloseUp.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::FramingBody;
using platform::GameObject;

namespace {

constexpr float kFrame = 0.1f;

class CameraHitCloseUpTest : public platform::testkit::EngineTest {
protected:
    static FramingBody* Body(float distance) {
        auto* body = GameObject::Create("VirtualCamera")->AddComponent<FramingBody>();
        body->cameraDistance = distance;
        return body;
    }
    static CameraHitCloseUp* CloseUp() {
        return GameObject::Create("Shake")->AddComponent<CameraHitCloseUp>();
    }
};

TEST_F(CameraHitCloseUpTest, IdleUntilAHit) {
    CameraHitCloseUp* closeUp = CloseUp();
    EXPECT_FALSE(closeUp->enabled());
    closeUp->DoHit(nullptr);
    EXPECT_FALSE(closeUp->enabled()) << "no body, no close-up";
}

TEST_F(CameraHitCloseUpTest, ARepeatedHitKeepsThePreHitDistanceAndEndsExactlyOneSecondLater) {
    CameraHitCloseUp* closeUp = CloseUp();
    FramingBody* body = Body(10.0f);
    closeUp->DoHit(body);
    EXPECT_FLOAT_EQ(body->cameraDistance, 5.0f);
    float previous = body->cameraDistance;
    for (int i = 0; i < 3; ++i) {
        Frames(1, kFrame);
        EXPECT_GT(body->cameraDistance, previous) << "on its way back, frame " << i;
        EXPECT_LT(body->cameraDistance, 10.0f);
        previous = body->cameraDistance;
    }
    closeUp->DoHit(body);
    EXPECT_FLOAT_EQ(body->cameraDistance, 5.0f) << "not half of the shrunk distance";
    Frames(9, kFrame);
    EXPECT_LT(body->cameraDistance, 10.0f);
    EXPECT_TRUE(closeUp->enabled());
    Frames(1, kFrame);
    EXPECT_EQ(body->cameraDistance, 10.0f) << "exactly the pre-hit distance";
    EXPECT_FALSE(closeUp->enabled());
}

TEST_F(CameraHitCloseUpTest, AHitOnAnotherCameraGivesTheFirstItsDistanceBackAtOnce) {
    CameraHitCloseUp* closeUp = CloseUp();
    FramingBody* a = Body(10.0f);
    FramingBody* b = Body(20.0f);
    closeUp->DoHit(a);
    Frames(2, kFrame);
    closeUp->DoHit(b);
    EXPECT_EQ(a->cameraDistance, 10.0f);
    EXPECT_FLOAT_EQ(b->cameraDistance, 10.0f);
    Frames(11, kFrame);
    EXPECT_EQ(b->cameraDistance, 20.0f);
    EXPECT_EQ(a->cameraDistance, 10.0f) << "left alone while B's close-up ran";
    EXPECT_FALSE(closeUp->enabled());
    closeUp->DoHit(a);
    EXPECT_FLOAT_EQ(a->cameraDistance, 5.0f) << "from A's pre-hit distance again";
}

TEST_F(CameraHitCloseUpTest, ACurveThatNeverReachesOneKeepsTheCameraCloser) {
    CameraHitCloseUp* closeUp = CloseUp();
    closeUp->SetRestoreCurve(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f));
    FramingBody* body = Body(10.0f);
    closeUp->DoHit(body);
    Frames(50, kFrame);
    EXPECT_TRUE(closeUp->enabled());
    EXPECT_FLOAT_EQ(body->cameraDistance, 7.5f);
}

TEST_F(CameraHitCloseUpTest, ACloseUpCutShortGivesTheDistanceBack) {
    CameraHitCloseUp* closeUp = CloseUp();
    FramingBody* body = Body(10.0f);
    closeUp->DoHit(body);
    Frames(2, kFrame);
    closeUp->gameObject()->SetActive(false);
    EXPECT_EQ(body->cameraDistance, 10.0f);
    closeUp->gameObject()->SetActive(true);
    Frames(1, kFrame);
    EXPECT_EQ(body->cameraDistance, 10.0f) << "the cut close-up does not resume";
    closeUp->DoHit(body);
    EXPECT_FLOAT_EQ(body->cameraDistance, 5.0f);
}

TEST_F(CameraHitCloseUpTest, TheModifierAndTheCurveComeFromTheTemplate) {
    WriteFile("templates/CloseUp.json", R"({ "name": "CloseUp", "components": [
        { "type": "CameraHitCloseUp", "m_distanceHitModifier": 0.25,
          "m_restoreCurve": [[0, 0], [0.5, 1]] } ] })");
    GameObject* go = platform::Instantiate("CloseUp");
    ASSERT_NE(go, nullptr);
    auto* closeUp = go->GetComponent<CameraHitCloseUp>();
    ASSERT_NE(closeUp, nullptr);
    EXPECT_FALSE(closeUp->enabled()) << "idle when the scene starts";
    FramingBody* body = Body(8.0f);
    closeUp->DoHit(body);
    EXPECT_FLOAT_EQ(body->cameraDistance, 2.0f);
    Frames(5, kFrame);
    EXPECT_EQ(body->cameraDistance, 8.0f);
    EXPECT_FALSE(closeUp->enabled());
}

}  // namespace
