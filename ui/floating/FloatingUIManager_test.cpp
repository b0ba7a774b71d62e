#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "camera_hud/CameraManager.h"
#include "core/pools/Prefabs.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiTesting.h"
#include "presentation/PostProcessingSettings.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// A floating canvas with a started manager and a main camera at the origin
// looking down +z.
class FloatingUIManagerTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        m_camera = cameraObject->AddComponent<platform::Camera>();
        m_canvas = MakeCanvas("Floating");
        m_manager = m_canvas->gameObject()->AddComponent<FloatingUIManager>();
        Frames(1);
    }

    // An element under no canvas yet, and the object it is to follow.
    FloatingUI* MakeElement(std::string_view name = "Label") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<platform::RectTransform>();
        return go->AddComponent<FloatingUI>();
    }
    static platform::Transform* MakeTarget(Vector3 position, std::string_view name = "Target") {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->transform();
    }
    static Vector2 Anchor(const FloatingUI* floating) {
        return floating->RectTransform()->anchorMin();
    }
    Vector2 ViewportOf(Vector3 world) const {
        const Vector3 v = m_camera->WorldToViewportPoint(world);
        return {v.x, v.y};
    }

    platform::Camera* m_camera = nullptr;
    platform::Canvas* m_canvas = nullptr;
    FloatingUIManager* m_manager = nullptr;
};

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(FloatingUIManagerTest, ManagerTakesTheMainCameraAndTheFirstStaysTheInstance) {
    EXPECT_EQ(FloatingUIManager::Instance(), m_manager);
    EXPECT_TRUE(FloatingUIManager::IsAvailable());
    EXPECT_EQ(m_manager->MainCamera(), m_camera);
    EXPECT_TRUE(m_manager->CanUpdatePositions());

    auto* second = GameObject::Create("Second")->AddComponent<FloatingUIManager>();
    EXPECT_EQ(FloatingUIManager::Instance(), m_manager);
    platform::Object::DestroyImmediate(second->gameObject());
    platform::Object::DestroyImmediate(m_manager->gameObject());
    EXPECT_FALSE(FloatingUIManager::IsAvailable());
}

TEST_F(FloatingUIManagerTest, OffsetsTurnWithTheFollowedObjectAndAnchorAtItsViewportPoint) {
    struct Case {
        float yaw;
        Vector3 offset;
        Vector3 dynamicOffset;
        Vector3 worldSpaceOffset;
    };
    const Case cases[] = {
        {0.0f, {0, 2, 0}, {}, {}},
        {90.0f, {0, 2, 0}, {}, {}},
        {40.0f, {1, 0, 0}, {}, {}},
        {-75.0f, {1, 0, 0}, {0, 0, 0.5f}, {0.25f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        platform::Transform* target = MakeTarget({1.0f, -0.5f, 20.0f});
        target->SetRotation(platform::Quaternion::Euler({0.0f, c.yaw, 0.0f}));
        FloatingUI* floating = MakeElement();
        m_manager->RegisterFloatingObject(floating->gameObject(), target);
        floating->SetOffset(c.offset);
        floating->SetFollowTransform(target, c.dynamicOffset);
        floating->SetWorldSpaceOffset(c.worldSpaceOffset);

        // The offsets are turned by the inverse of the object's rotation.
        const platform::Quaternion inverse = platform::Quaternion::Euler({0.0f, -c.yaw, 0.0f});
        const Vector3 expected =
            target->position() + inverse * (c.offset + c.dynamicOffset) + c.worldSpaceOffset;
        ExpectNear(Anchor(floating), ViewportOf(expected));
        EXPECT_EQ(floating->RectTransform()->anchorMax().x, Anchor(floating).x);
        EXPECT_EQ(floating->RectTransform()->anchoredPosition().x, 0.0f);
        EXPECT_EQ(floating->transform()->parent(), m_canvas->transform());

        // The object moves; the next pass follows it.
        target->SetPosition(target->position() + Vector3(-2.0f, 1.0f, 5.0f));
        Frames(1);
        const Vector3 moved =
            target->position() + inverse * (c.offset + c.dynamicOffset) + c.worldSpaceOffset;
        ExpectNear(Anchor(floating), ViewportOf(moved));
    }
}

TEST_F(FloatingUIManagerTest, FogOfWarPushMovesPointsOutwardNearTheCentreOnly) {
    struct Case {
        Vector2 in;
        Vector2 out;
    };
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}},
        {{0.75f, 0.75f}, {0.7831f, 0.7831f}},
        {{1.0f, 1.0f}, {0.99996f, 0.99996f}},
        {{0.0f, 0.0f}, {0.00004f, 0.00004f}},
        // Far outside, the push inward stops at a quarter of h times the warp.
        {{2.0f, 0.5f}, {2.0f - 0.25f * 0.1f * 3.0f / 1.414f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.x);
        ExpectNear(FloatingUI::FogOfWarPush(c.in, 0.1f), c.out);
    }
}

TEST_F(FloatingUIManagerTest, PlacementPushesOnlyWhileTheFogOfWarEffectRuns) {
    GameObject::Create("Cameras")->AddComponent<CameraManager>();
    auto* settings = m_camera->gameObject()->AddComponent<PostProcessingSettings>();
    settings->m_fogOfWarWarp = 0.1f;
    // Grading alone decides whether the effects after the transparent
    // objects run: bloom is off and a table is set.
    settings->m_bloom = false;
    settings->SetLUT("LUT/Test", 0.0f, false);
    platform::Transform* target = MakeTarget({0.0f, 0.0f, 10.0f});
    FloatingUI* floating = MakeElement();
    floating->SetOffset({2.0f, 2.0f, 0.0f});
    m_manager->RegisterFloatingObject(floating->gameObject(), target);
    const Vector2 plain = ViewportOf(target->position() + Vector3(2.0f, 2.0f, 0.0f));
    const Vector2 pushed = FloatingUI::FogOfWarPush(plain, 0.1f);
    ASSERT_GT(std::abs(pushed.x - plain.x), 1e-3f);

    struct Case {
        bool fog;
        bool colorCorrection;
        bool enabled;
        bool expectPush;
    };
    const Case cases[] = {
        {false, true, true, false},
        {true, false, true, false},  // no post-transparent effect
        {true, true, false, false},  // settings switched off
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        settings->m_fogOfWar = c.fog;
        settings->m_colorCorrection = c.colorCorrection;
        settings->SetEnabled(c.enabled);
        Frames(1);
        ExpectNear(Anchor(floating), c.expectPush ? pushed : plain);
    }
}

TEST_F(FloatingUIManagerTest, DistanceScaleFollowsDepthOrZoomWithinTheRange) {
    struct Case {
        bool orthographic;
        float depthOrSize;
        float scale;
    };
    // tan(60 degrees) * 100 / depth, within [1, 3]; orthographic
    // (2 * 15) / 6 - (2 * size) / 6.
    const Case cases[] = {
        {false, 100.0f, 1.7320508f}, {false, 30.0f, 3.0f}, {false, 300.0f, 1.0f},
        {false, -10.0f, 1.0f},  // behind the camera
        {true, 12.0f, 1.0f},         {true, 6.0f, 3.0f},   {true, 9.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depthOrSize);
        m_camera->SetOrthographic(c.orthographic);
        m_camera->SetOrthographicSize(c.depthOrSize);
        platform::Transform* target =
            MakeTarget({3.0f, 1.0f, c.orthographic ? 10.0f : c.depthOrSize});
        FloatingUI* floating = MakeElement();
        floating->SetScaleWithCameraDistance(true);
        // Offsets do not change the depth that the scale is measured at.
        floating->SetOffset({0.0f, 0.0f, 50.0f});
        m_manager->RegisterFloatingObject(floating->gameObject(), target);
        Frames(1);
        EXPECT_NEAR(floating->transform()->localScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(floating->transform()->localScale().z, c.scale, 1e-4f);

        FloatingUI* unscaled = MakeElement();
        unscaled->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
        m_manager->RegisterFloatingObject(unscaled->gameObject(), target);
        Frames(1);
        EXPECT_EQ(unscaled->transform()->localScale().x, 0.5f);
    }
}

TEST_F(FloatingUIManagerTest, PassDropsGoneEntriesInOneWalkAndKeepsDisabledOnes) {
    platform::Transform* target = MakeTarget({0.0f, 0.0f, 10.0f});
    platform::Transform* doomedTarget = MakeTarget({0.0f, 0.0f, 10.0f}, "Doomed");
    FloatingUI* destroyedElement = MakeElement("Destroyed");
    FloatingUI* orphan = MakeElement("Orphan");
    FloatingUI* valid = MakeElement("Valid");
    FloatingUI* disabled = MakeElement("Disabled");
    m_manager->RegisterFloatingObject(destroyedElement->gameObject(), target);
    m_manager->RegisterFloatingObject(orphan->gameObject(), doomedTarget);
    m_manager->RegisterFloatingObject(valid->gameObject(), target);
    m_manager->RegisterFloatingObject(disabled->gameObject(), target);
    ASSERT_EQ(m_manager->FloatingObjects().size(), 4u);

    platform::Object::DestroyImmediate(destroyedElement->gameObject());
    platform::Object::DestroyImmediate(doomedTarget->gameObject());
    disabled->SetEnabled(false);
    target->SetPosition({4.0f, 2.0f, 10.0f});
    Frames(1);

    ASSERT_EQ(m_manager->FloatingObjects().size(), 2u);
    EXPECT_EQ(m_manager->FloatingObjects()[0].Get(), valid);
    EXPECT_EQ(m_manager->FloatingObjects()[1].Get(), disabled);
    ExpectNear(Anchor(valid), ViewportOf(target->position()));
    EXPECT_NE(Anchor(disabled).x, Anchor(valid).x) << "a disabled element is not placed";
    EXPECT_NE(orphan->gameObject(), nullptr);
    EXPECT_FALSE(orphan->gameObject()->IsPendingDestroy())
        << "the manager never destroys an element whose object went";

    disabled->SetEnabled(true);
    Frames(1);
    ExpectNear(Anchor(disabled), ViewportOf(target->position()));

    m_manager->RecycleFloatingObject(valid);
    Frames(2);
    EXPECT_EQ(m_manager->FloatingObjects().size(), 1u);
}

TEST_F(FloatingUIManagerTest, RegistrationRefusesObjectsWithoutFloatingUIAndListsAnElementOnce) {
    platform::Transform* target = MakeTarget({0.0f, 0.0f, 10.0f});
    GameObject* plain = GameObject::Create("Plain");
    {
        platform::LogCapture log;
        m_manager->RegisterFloatingObject(plain, target);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "You need to add FloatingUI component to floatingObject prefab"));
    }
    EXPECT_TRUE(m_manager->FloatingObjects().empty());
    platform::Ref<GameObject> refused = plain;
    Frames(1);
    EXPECT_FALSE(refused) << "the refused object is destroyed";

    // A pooled element handed out again registers again, as one entry.
    FloatingUI* floating = MakeElement();
    m_manager->RegisterFloatingObject(floating->gameObject(), target);
    m_manager->RegisterFloatingObject(floating->gameObject(), target);
    EXPECT_EQ(m_manager->FloatingObjects().size(), 1u);
}

TEST_F(FloatingUIManagerTest, WithoutCameraElementsWaitAndArePlacedOnceOneIsSet) {
    m_manager->SetMainCamera(nullptr);
    platform::Transform* target = MakeTarget({2.0f, 1.0f, 10.0f});
    FloatingUI* floating = MakeElement();
    floating->RectTransform()->SetAnchorMin({0.5f, 0.5f});
    m_manager->RegisterFloatingObject(floating->gameObject(), target);
    m_manager->UpdateFloatingObject(floating, 0.0f, true);
    Frames(1);
    EXPECT_EQ(m_manager->FloatingObjects().size(), 1u);
    ExpectNear(Anchor(floating), {0.5f, 0.5f});

    m_manager->SetMainCamera(m_camera);
    Frames(1);
    ExpectNear(Anchor(floating), ViewportOf(target->position()));
}

TEST_F(FloatingUIManagerTest, InstantiationFailuresGiveNothingAndSayWhy) {
    WriteFile("templates/Label.json", R"({"name": "Label", "components": [
        {"type": "RectTransform"}, {"type": "FloatingUI"}]})");
    WriteFile("templates/NoFloat.json", R"({"name": "NoFloat", "components": [
        {"type": "RectTransform"}]})");
    platform::Transform* target = MakeTarget({0.0f, 0.0f, 10.0f});
    platform::LogCapture log;

    EXPECT_EQ(m_manager->RegisterAndInstantiateFloatingObject<FloatingUI>(nullptr, target, false),
              nullptr);
    EXPECT_EQ(m_manager->RegisterAndInstantiateFloatingObject<FloatingUI>(Prefabs::Get("Label"),
                                                                          target, true),
              nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Doesn't exist pool for Label. You should create a pool "
                             "before calling this method."));
    EXPECT_EQ(m_manager->RegisterAndInstantiateFloatingObject<platform::RectTransform>(
                  Prefabs::Get("NoFloat"), target, false),
              nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "You need to add FloatingUI component"));
    EXPECT_TRUE(m_manager->FloatingObjects().empty());

    FloatingUI* copy = m_manager->RegisterAndInstantiateFloatingObject<FloatingUI>(
        Prefabs::Get("Label"), target, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->TransformToFollow(), target);
    EXPECT_EQ(m_manager->FloatingObjects().size(), 1u);
}

TEST_F(FloatingUIManagerTest, SpeechBubbleMovesToTheIntroCanvasAndBackKeepingItsPlace) {
    FloatingUI* bubble = MakeElement("Bubble");
    m_manager->RegisterFloatingObject(bubble->gameObject(), MakeTarget({0.0f, 0.0f, 10.0f}));
    bubble->transform()->SetPosition({7.0f, 3.0f, 0.0f});

    m_manager->UseIntroFloatingParent(bubble, true);
    EXPECT_EQ(bubble->transform()->parent(), m_canvas->transform()) << "no intro canvas";

    platform::Canvas* intro = MakeCanvas("Intro");
    intro->transform()->SetPosition({1.0f, 1.0f, 0.0f});
    m_manager->SetIntroFloatingUiCanvas(intro);
    m_manager->UseIntroFloatingParent(bubble, true);
    EXPECT_EQ(bubble->transform()->parent(), intro->transform());
    EXPECT_NEAR(bubble->transform()->position().x, 7.0f, 1e-5f);

    m_manager->UseIntroFloatingParent(bubble, false);
    EXPECT_EQ(bubble->transform()->parent(), m_manager->transform());
    EXPECT_NEAR(bubble->transform()->position().y, 3.0f, 1e-5f);
}

}  // namespace
}  // namespace game
