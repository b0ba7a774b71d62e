/*
 * Checks the conversions between world, screen and viewport space, the choice of the main camera,
 * and the reading of camera settings from templates. The conversion tests use round numbers, so
 * that expected points can be worked out by hand from the view's size at a given depth. The
 * template tests write a JSON file, instantiate it by name and inspect the resulting component or
 * the logged error.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Texture.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

// Shared setup for the camera tests. The base fixture supplies the engine as well as WriteFile and
// Instantiate.
class CameraTest : public testkit::EngineTest {
protected:
    // A 90-degree camera on a 200 x 100 rect: at depth d the view spans
    // 2d high and 4d wide.
    Camera* MakeCamera(Vector3 position = {}, Quaternion rotation = {}) {
        GameObject* go = GameObject::Create("Camera");
        go->transform()->SetPositionAndRotation(position, rotation);
        auto* camera = go->AddComponent<Camera>();
        camera->SetFieldOfView(90.0f);
        camera->SetPixelRect({0, 0, 200, 100});
        return camera;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

// Screen coordinates start at the lower left, and z carries the depth. At depth 10 the view
// reaches 20 to the side and 10 up, so (20, 10, 10) lands on the corner (200, 100). At depth 2 it
// reaches 4 and 2, which puts screen point (0, 100) at (-4, 2).
TEST_F(CameraTest, PerspectiveMapsTheViewFrustumOntoThePixelRect) {
    Camera* camera = MakeCamera();
    EXPECT_EQ(camera->aspect(), 2.0f);
    ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {100, 50, 10});
    ExpectNear(camera->WorldToScreenPoint({20, 10, 10}), {200, 100, 10});
    ExpectNear(camera->WorldToScreenPoint({-10, -5, 5}), {0, 0, 5});
    ExpectNear(camera->WorldToViewportPoint({10, 0, 10}), {0.75f, 0.5f, 10});
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {20, 10, 10});
    ExpectNear(camera->ScreenToWorldPoint({0, 100, 2}), {-4, 2, 2});
}

// The rect does not start at zero and has another aspect, so a conversion that ignores the rect's
// offset or keeps the old aspect would show up. The z from the first conversion is needed to get
// back to the same world point.
TEST_F(CameraTest, ScreenAndWorldRoundTripForATurnedAndOffsetCamera) {
    Camera* camera = MakeCamera({3, 8, -4}, Quaternion::Euler(35, -60, 0));
    camera->SetPixelRect({10, 20, 640, 360});
    const Vector3 points[] = {{0, 0, 0}, {-5, 2, 7}, {12, -3, 1}};
    for (Vector3 p : points) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(screen), p);
        EXPECT_NEAR(screen.z, Vector3::Dot(p - Vector3(3, 8, -4), camera->transform()->forward()),
                    1e-3f)
            << "z is the depth along the camera's forward";
    }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    Camera* camera = MakeCamera({0, 10, 0}, Quaternion::Euler(90, 0, 0));  // looking down
    const Vector3 target(4, 0, -2);
    const Ray ray = camera->ScreenPointToRay(camera->WorldToScreenPoint(target));
    EXPECT_NEAR(ray.origin().y, 10.0f - camera->nearClipPlane(), 1e-3f);
    // Stepping by a plain distance hits the target only because the ray's direction has unit
    // length.
    ExpectNear(ray.GetPoint(Vector3::Distance(ray.origin(), target)), target);

    // The orthographic size is half the view's height, so 5 with aspect 2 gives 10 to the side.
    // Looking down, the camera's up is world +z, which puts the upper right corner at (10, 0, 5).
    // Rays are parallel here, so even the one from a corner points straight down.
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(5.0f);
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {10, 0, 5});
    const Ray straight = camera->ViewportPointToRay({0, 0, 0});
    ExpectNear(straight.direction(), Vector3::down());
    ExpectNear(camera->WorldToViewportPoint({10, 0, 5}), {1, 1, 10});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* disabled = MakeCamera();
    disabled->gameObject()->SetTag("MainCamera");
    disabled->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* tagged = MakeCamera();
    tagged->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), tagged);
    // Enabling a camera does not send it to the back: it was made before the other tagged one and
    // so takes over again.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
    (void)untagged;
}

TEST_F(CameraTest, TemplatesSetTheProjection) {
    WriteFile("templates/Eye.json", R"({
      "name": "Eye",
      "components": [ { "type": "Camera", "fieldOfView": 40, "orthographic": true,
                        "orthographicSize": 3, "nearClipPlane": 1, "farClipPlane": 50 } ]
    })");
    GameObject* go = Instantiate("Eye");
    ASSERT_NE(go, nullptr);
    const Camera* camera = go->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->fieldOfView(), 40.0f);
    EXPECT_TRUE(camera->orthographic());
    EXPECT_EQ(camera->orthographicSize(), 3.0f);
    EXPECT_EQ(camera->nearClipPlane(), 1.0f);
    EXPECT_EQ(camera->farClipPlane(), 50.0f);
}

// The texture is described inside the template, yet every instance must create its own.
TEST_F(CameraTest, TemplatesGiveEachCameraATargetTextureOfItsOwn) {
    WriteFile("templates/Shadow.json", R"({
      "name": "Shadow",
      "components": [ { "type": "Camera", "orthographic": true,
                        "targetTexture": { "width": 512, "height": 256, "depthBufferBits": 16 } } ]
    })");
    GameObject* first = Instantiate("Shadow");
    GameObject* second = Instantiate("Shadow");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const std::shared_ptr<RenderTexture>& texture = first->GetComponent<Camera>()->targetTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 512);
    EXPECT_EQ(texture->height(), 256);
    EXPECT_EQ(texture->depth(), 16);
    EXPECT_NE(second->GetComponent<Camera>()->targetTexture(), texture)
        << "two cameras never draw into one texture";

    // A faulty texture description and the field name the logged error has to mention.
    struct Bad {
        const char* texture;
        const char* field;
    };
    const Bad bad[] = {
        {R"({ "height": 64 })", "width"},
        {R"({ "width": 0, "height": 64 })", "width"},
        {R"({ "width": 64, "height": -2 })", "height"},
        {R"({ "width": 64, "height": 64, "depthBufferBits": 8 })", "depthBufferBits"},
        {R"({ "width": 64, "height": 64, "format": "Depth" })", "format"},
    };
    for (const Bad& b : bad) {
        WriteFile("templates/Bad.json",
                  std::string(R"({ "name": "Bad", "components": [ { "type": "Camera", )") +
                      R"("targetTexture": )" + b.texture + " } ] }");
        // Every round reuses the name Bad, so the cache is emptied to have the newly written text
        // read.
        ObjectTemplate::ClearCache();
        // Created inside the loop so that an error from an earlier round cannot satisfy this one.
        LogCapture log;
        EXPECT_EQ(Instantiate("Bad"), nullptr) << b.texture;
        EXPECT_TRUE(log.Contains(LogType::Error, b.field)) << b.texture;
    }
}
