/*
 * Checks that a terrain's mesh bounds reach the camera limits and the shader globals, that a
 * redraw request is used up by one draw, and that a bake target takes over the ground's texture.
 * The tests build objects while inactive, add and configure their components, then activate them,
 * so that waking sees the finished setup. Results are read back through static state: the camera
 * bounds, the global shader values and the pending request. The fixture's frame stepping drives
 * whatever happens in Start or Update.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera_hud/RTSCameraBounds.h"
#include "core/grid/GridManager.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/world/SplatMap.h"
#include "presentation/world/SplatMapCamera.h"
#include "presentation/world/TerrainSplatMapController.h"

namespace game {
namespace {

using platform::Vector3;
using platform::Vector4;

Vector4 Global(std::string_view name) {
    return platform::Shader::GetGlobalVector(platform::Shader::PropertyToID(name));
}

// Terrain() hands back an inactive object on purpose: the caller adds its SplatMap, sets the
// margins and only then activates it.
class SplatMapTest : public platform::testkit::EngineTest {
protected:
    // A terrain mesh over the box from min to max.
    platform::GameObject* Terrain(Vector3 min, Vector3 max) {
        platform::GameObject* go = platform::GameObject::Create("Terrain");
        go->SetActive(false);
        auto mesh = std::make_shared<platform::Mesh>();
        // Two opposite corners are enough, because only the mesh's bounds matter here; no
        // triangles are set.
        mesh->SetVertices({min, max});
        mesh->RecalculateBounds();
        go->AddComponent<platform::MeshFilter>()->SetMesh(mesh);
        go->AddComponent<platform::MeshRenderer>();
        return go;
    }
};

// The camera range is the terrain's rectangle grown by the margins; the
// shaders get the rectangle and the height range.
TEST_F(SplatMapTest, MarginsGrowTheCameraBoundsAroundTheTerrain) {
    // The margin's x and y widen the low and high x sides, z and w the low and high z sides. In
    // the first case x runs from 0 - 10 to 100 + 20, which gives center 55 and size 130; z runs
    // from -5 to 55, which gives 25 and 60.
    struct Case {
        Vector3 min, max;
        Vector4 margin;
        Vector3 center, size;
    } cases[] = {
        {{0, 0, 0}, {100, 8, 50}, {10, 20, 5, 5}, {55, 0, 25}, {130, 0.1f, 60}},
        {{-20, -3, 10}, {20, 5, 30}, {0, 0, 0, 0}, {0, 0, 20}, {40, 0.1f, 20}},
        {{0, 0, 0}, {10, 1, 10}, {0, 0, 10, 0}, {5, 0, 0}, {10, 0.1f, 20}},
    };
    for (const Case& c : cases) {
        platform::GameObject* go = Terrain(c.min, c.max);
        auto* splat = go->AddComponent<SplatMap>();
        splat->SetCameraMargin(c.margin);
        go->SetActive(true);
        EXPECT_FLOAT_EQ(splat->BoundsCenter().x, c.center.x);
        EXPECT_FLOAT_EQ(splat->BoundsCenter().y, 0.0f);
        EXPECT_FLOAT_EQ(splat->BoundsCenter().z, c.center.z);
        EXPECT_FLOAT_EQ(splat->BoundsSize().x, c.size.x);
        EXPECT_FLOAT_EQ(splat->BoundsSize().y, 0.1f);
        EXPECT_FLOAT_EQ(splat->BoundsSize().z, c.size.z);
        // The camera bounds are flat, so their y holds the world's z: the size's y is compared
        // with the case's size.z.
        EXPECT_FLOAT_EQ(RTSCameraBounds::BoundsCenter().x, c.center.x);
        EXPECT_FLOAT_EQ(RTSCameraBounds::BoundsSize().y, c.size.z);
        // Packed as lowest x, lowest z, width and depth, without the margins. The second case
        // gives (-20, 10, 40, 20).
        const Vector4 rect = Global("_TerrainBounds");
        EXPECT_FLOAT_EQ(rect.x, c.min.x);
        EXPECT_FLOAT_EQ(rect.y, c.min.z);
        EXPECT_FLOAT_EQ(rect.z, c.max.x - c.min.x);
        EXPECT_FLOAT_EQ(rect.w, c.max.z - c.min.z);
        // x is the height range and y the lowest point: 8 and -3 in the second case.
        const Vector4 heights = Global("_TerrainBounds2");
        EXPECT_FLOAT_EQ(heights.x, c.max.y - c.min.y);
        EXPECT_FLOAT_EQ(heights.y, c.min.y);
        // Destroyed at once, so that the next case does not run beside this terrain.
        platform::Object::DestroyImmediate(go);
    }
}

// A destroyed terrain unsets the camera bounds it set.
TEST_F(SplatMapTest, ADestroyedTerrainGivesUpItsCameraBounds) {
    platform::GameObject* go = Terrain({0, 0, 0}, {100, 8, 50});
    go->AddComponent<SplatMap>();
    go->SetActive(true);
    EXPECT_TRUE(RTSCameraBounds::BoundsSet());
    platform::Object::DestroyImmediate(go);
    EXPECT_FALSE(RTSCameraBounds::BoundsSet());
}

// A request redraws the splat texture once, on the next frame: the final
// texture is drawn through the blit material and becomes the terrain's and
// the shaders' splat map.
TEST_F(SplatMapTest, ARequestRedrawsTheSplatTextureOnceOnTheNextFrame) {
    platform::GameObject* terrain = Terrain({0, 0, 0}, {10, 1, 10});
    auto* splat = terrain->AddComponent<SplatMap>();
    terrain->SetActive(true);
    platform::GameObject* go = platform::GameObject::Create("Splat Camera");
    go->SetActive(false);
    auto* camera = go->AddComponent<platform::Camera>();
    camera->SetTargetTexture(std::make_shared<platform::RenderTexture>(8, 8));
    auto* splatCamera = go->AddComponent<SplatMapCamera>();
    auto finalTexture = std::make_shared<platform::RenderTexture>(8, 8);
    splatCamera->SetTargets(finalTexture, std::make_shared<platform::Material>("Splat Blit"));
    // Requested before the camera wakes, to show that a request left from earlier does not cause a
    // draw.
    SplatMapCamera::Refresh();
    go->SetActive(true);
    EXPECT_FALSE(SplatMapCamera::RefreshRequested()) << "a camera that wakes clears the request";
    Frames(2);
    EXPECT_EQ(finalTexture->materialDrawCount(), 0);

    // Three frames follow a single request; a count of 1 shows that the first redraw uses the
    // request up.
    SplatMapCamera::Refresh();
    Frames(3);
    EXPECT_EQ(finalTexture->materialDrawCount(), 1);
    // SetSplatMap was not called, so the reference can only come from the camera's own search.
    EXPECT_EQ(splat->Splat(), finalTexture) << "the camera found the scene's splat map";
    EXPECT_EQ(platform::Shader::GetGlobalTexture(platform::Shader::PropertyToID("_SplatMap")),
              finalTexture);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Starting copies the terrain's own texture into the bake camera's target,
// which the terrain and the bake's object then show; a bake wakes the
// camera's object.
TEST_F(SplatMapTest, TheBakeTargetTakesTheTerrainsTextureAndBothShowIt) {
    platform::GameObject* cameraObject = platform::GameObject::Create("Bake Camera");
    auto* camera = cameraObject->AddComponent<platform::Camera>();
    auto target = std::make_shared<platform::RenderTexture>(4, 4);
    camera->SetTargetTexture(target);
    auto* ground = platform::GameObject::Create("Ground")->AddComponent<platform::Renderer>();
    auto grass = std::make_shared<platform::Texture>(4, 4);
    grass->Fill(platform::Color32(10, 200, 30, 255));
    // The ground's texture must be in place before the controller starts, as it is the source of
    // the copy.
    ground->sharedMaterial().SetTexture("_MainTex", grass);
    auto* original = platform::GameObject::Create("Original")->AddComponent<platform::Renderer>();
    platform::GameObject* go = platform::GameObject::Create("Splat Controller");
    go->SetActive(false);
    auto* controller = go->AddComponent<TerrainSplatMapController>();
    controller->Set(camera, original, ground);
    go->SetActive(true);
    Frames(1);
    // 200 is the green value the grass texture was filled with, so the pixel proves that the copy
    // reached the target.
    EXPECT_EQ(target->GetPixel(1, 1).g, 200);
    EXPECT_EQ(ground->sharedMaterial().GetTexture("_MainTex"), target);
    EXPECT_EQ(original->sharedMaterial().GetTexture("_MainTex"), target);

    // Switched off first, so that an active object afterwards can only be the work of BakeTexture.
    cameraObject->SetActive(false);
    controller->BakeTexture();
    EXPECT_TRUE(cameraObject->activeSelf());
}

}  // namespace
}  // namespace game
