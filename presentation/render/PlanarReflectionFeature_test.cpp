/*
 * Checks the mirror plane's height logic on the settings component alone, then the reflection pass
 * as it appears in a planned camera. The first fixture registers objects at known heights, steps
 * frames of a chosen length and reads the offset back. The second builds a pipeline whose one
 * feature is the planar reflection, plans a camera that carries the settings, and reads the plan's
 * commands and the pass's texture, camera and drawn list. Planning has to come after the settings
 * are changed, because the expectations read the result of the latest plan.
 */
#include "presentation/render/PlanarReflectionFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/util/GraphicsExt.h"
#include "platform/math/Bounds.h"
#include "platform/math/Quaternion.h"
#include "platform/object/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "presentation/QualityController.h"
#include "presentation/render/PlanarReflectionSettings.h"
#include "presentation/render/RenderPlanTesting.h"
#include "presentation/world/TerrainManager.h"

using namespace game;
using namespace game::render_test;
using platform::Matrix4x4;
using platform::RenderCommandType;
using platform::Vector3;
using platform::Vector4;

namespace {

// The settings average only the y of a reflector's position, so x and z are non-zero here merely
// to show that they play no part.
platform::GameObject* Reflector(float height) {
    platform::GameObject* go = platform::GameObject::Create("Water");
    go->transform()->SetPosition({2.0f, height, -3.0f});
    return go;
}

class PlanarReflectionSettingsTest : public platform::testkit::EngineTest {
protected:
    // The offset is set before anything is registered, since the first registration looks at it to
    // choose the starting height.
    PlanarReflectionSettings* MakeSettings(float offset) {
        auto* settings =
            platform::GameObject::Create("Main")->AddComponent<PlanarReflectionSettings>();
        settings->SetOffset(offset);
        return settings;
    }
};

TEST_F(PlanarReflectionSettingsTest, ThePlaneFadesToTheMeanHeightOfItsReflectors) {
    // The plane at `from`, reflectors at 1.0 and 1.2 (target 1.1), after one
    // frame of unscaled time dt.
    struct Case {
        float from;
        float dt;
        float after;
        bool stillBlending;
    };
    const Case cases[] = {
        {0.5f, 0.1f, 0.62f, true},     // a fifth of the way: 2 x 0.1
        {0.5f, 0.02f, 0.524f, true},   // 2 x 0.02 of 0.6
        {0.5f, 0.75f, 1.1f, false},    // the rate is capped at the whole way
        {1.095f, 0.1f, 1.1f, false},   // closer than 0.01: set at once
        {1.104f, 0.02f, 1.1f, false},  // likewise from above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " dt " << c.dt);
        PlanarReflectionSettings* settings = MakeSettings(c.from);
        settings->Register(Reflector(1.0f));
        settings->Register(Reflector(1.2f));
        EXPECT_FLOAT_EQ(settings->TargetOffset(), 1.1f);
        // With dt 0.75 the raw rate is 0.75 / 0.5 = 1.5; capped at 1 it lands on 1.1 instead of
        // overshooting to 1.4. The cases that have already jumped are left alone by this frame.
        Frames(1, c.dt);
        EXPECT_NEAR(settings->Offset(), c.after, 1e-5f);
        EXPECT_EQ(settings->IsBlending(), c.stillBlending);
        // Reflectors of earlier rounds stay in the scene, but each new component starts with an
        // empty list, so they don't enter the next mean.
        platform::Object::DestroyImmediate(settings->gameObject());
    }
}

TEST_F(PlanarReflectionSettingsTest, AnApproachSnapsOnceWithinAHundredthAndStaysThere) {
    PlanarReflectionSettings* settings = MakeSettings(0.5f);
    settings->Register(Reflector(1.0f));
    settings->Register(Reflector(1.2f));
    int frames = 0;
    // The limit of 200 frames turns an approach that never ends into a failed expectation instead
    // of a hang.
    while (settings->IsBlending() && frames < 200) {
        Frames(1, 0.1f);
        ++frames;
    }
    EXPECT_FLOAT_EQ(settings->Offset(), 1.1f);
    // 0.6 x 0.8^n falls under 0.01 after 19 frames.
    EXPECT_EQ(frames, 19);
    // After 18 frames about 0.0108 is left and after 19 about 0.0086, which triggers the snap. The
    // blend flag is then off, so further frames must not move the plane.
    Frames(3, 0.1f);
    EXPECT_FLOAT_EQ(settings->Offset(), 1.1f);
}

TEST_F(PlanarReflectionSettingsTest, RegisteringKeepsOneEntryPerObjectAndIgnoresNothing) {
    PlanarReflectionSettings* settings = MakeSettings(1.0f);
    platform::GameObject* water = Reflector(3.0f);
    settings->Register(water);
    settings->Register(water);
    settings->Register(nullptr);
    EXPECT_EQ(settings->Count(), 1);
    settings->Deregister(nullptr);
    // Removing an object that was never listed leaves the list as it was, and the height 5.0 never
    // reaches the mean.
    settings->Deregister(Reflector(5.0f));
    EXPECT_EQ(settings->Count(), 1);
    settings->Deregister(water);
    EXPECT_EQ(settings->Count(), 0);
    EXPECT_FALSE(settings->IsActive());
    // With an empty list the mean isn't computed, which also avoids a division by zero; the last
    // target of 3.0 therefore survives.
    EXPECT_FLOAT_EQ(settings->TargetOffset(), 3.0f) << "no reflector left: the aim stays";
}

// The offset of 0 is replaced by the ground's 2.0 before the target is compared, so the distance
// is 0.005 and the plane jumps. Measured from 0 it would be 2.005, and a blend would be pending
// instead.
TEST_F(PlanarReflectionSettingsTest, APlaneAtZeroStartsOnTheTerrainsGround) {
    platform::GameObject* ground = platform::GameObject::Create("Terrain");
    ground->transform()->SetPosition({0.0f, 2.0f, 0.0f});
    ground->AddComponent<TerrainManager>();
    PlanarReflectionSettings* settings = MakeSettings(0.0f);
    settings->Register(Reflector(2.005f));
    EXPECT_FLOAT_EQ(settings->Offset(), 2.005f) << "from the ground, close enough to jump";
    EXPECT_FALSE(settings->IsBlending());

    // Only the first registration looks at the ground.
    PlanarReflectionSettings* other = MakeSettings(0.25f);
    // A start of 0.25 isn't zero, so the terrain at 2.0 is ignored and the target is 0.005 away.
    // Had the ground been taken, the offset would still read 2.0 here, with a blend under way.
    other->Register(Reflector(0.255f));
    EXPECT_FLOAT_EQ(other->Offset(), 0.255f);
}

// The instance is a static slot claimed on enabling, and only when it is empty. Enabling the
// second component while the first holds the slot has no effect on it.
TEST_F(PlanarReflectionSettingsTest, TheFirstEnabledIsTheInstanceUntilDisabled) {
    PlanarReflectionSettings* first = MakeSettings(0.0f);
    PlanarReflectionSettings* second = MakeSettings(0.0f);
    EXPECT_EQ(PlanarReflectionSettings::Instance(), first);
    first->SetIsActive(false);
    // Releasing the slot doesn't promote a component that is already enabled; the second has to be
    // disabled and enabled again to claim it.
    EXPECT_EQ(PlanarReflectionSettings::Instance(), nullptr);
    second->SetEnabled(false);
    second->SetEnabled(true);
    EXPECT_EQ(PlanarReflectionSettings::Instance(), second);

    second->Register(Reflector(1.0f));
    platform::Object::DestroyImmediate(second);
    EXPECT_EQ(PlanarReflectionSettings::Instance(), nullptr);
}

class PlanarReflectionPlanTest : public RenderPlanTest {
protected:
    // The base set-up comes first because it points the asset database at the test's definitions
    // folder. The feature's definition is then written before the pipeline that lists it is
    // loaded.
    void SetUp() override {
        RenderPlanTest::SetUp();
        Define("render/features/PlanarReflection.json", R"({ "type": "PlanarReflectionFeature" })");
        UsePipeline({"PlanarReflection"});
    }
    void TearDown() override {
        // The reflection keyword and texture are global shader state, so they would otherwise
        // carry over into the next test.
        platform::Shader::ResetGlobals();
        RenderPlanTest::TearDown();
    }
    // The settings sit on the camera's own game object, and the camera is kept in m_camera for the
    // test to plan. A camera made without them gets no reflection.
    PlanarReflectionSettings* MakeMain(int width = 1920, int height = 1080) {
        m_camera = MakeCamera("Main", width, height);
        return m_camera->gameObject()->AddComponent<PlanarReflectionSettings>();
    }
    // The unchecked cast holds because the set-up lists a single feature, making index 0 the
    // reflection; another feature listed ahead of it would break this. Fetch the pass again after
    // the pipeline manager is reset, since a new one is made then.
    PlanarReflectionPass* Pass() {
        const platform::ScriptableRenderer* renderer =
            platform::RenderPipelineManager::currentRenderer();
        EXPECT_NE(renderer, nullptr);
        return static_cast<PlanarReflectionFeature*>(renderer->rendererFeatures()[0].get())->pass();
    }
    // The first pass with the name decides: one queued at any other event counts as not queued.
    static bool Queued(const platform::CameraPlan& plan) {
        for (const platform::PlannedPass& pass : plan.passes) {
            if (pass.name == "PlanarReflection")
                return pass.event == 250;
        }
        return false;
    }
    platform::Camera* m_camera = nullptr;
};

TEST_F(PlanarReflectionPlanTest, ThePassRunsOnlyWhileReflectorsAreRegisteredAndAllowed) {
    PlanarReflectionSettings* settings = MakeMain();
    EXPECT_FALSE(Queued(Plan(*m_camera)));
    EXPECT_FALSE(platform::Shader::IsKeywordEnabled(PlanarReflectionFeature::KEYWORD));

    platform::GameObject* water = Reflector(0.0f);
    settings->Register(water);
    EXPECT_TRUE(Queued(Plan(*m_camera)));
    EXPECT_TRUE(platform::Shader::IsKeywordEnabled(PlanarReflectionFeature::KEYWORD));

    // Disabling leaves the list of reflectors untouched, which is why enabling again brings the
    // pass back without a new registration.
    settings->SetIsActive(false);
    EXPECT_FALSE(Queued(Plan(*m_camera)));
    EXPECT_FALSE(platform::Shader::IsKeywordEnabled(PlanarReflectionFeature::KEYWORD));
    settings->SetIsActive(true);
    EXPECT_TRUE(Queued(Plan(*m_camera)));

    settings->Deregister(water);
    EXPECT_FALSE(Queued(Plan(*m_camera)));
    EXPECT_FALSE(platform::Shader::IsKeywordEnabled(PlanarReflectionFeature::KEYWORD));

    // A camera without settings turns the keyword off as well.
    settings->Register(water);
    // Planning the main camera first turns the keyword on, so that the next plan has something to
    // turn off.
    Plan(*m_camera);
    EXPECT_FALSE(Queued(Plan(*MakeCamera("Other"))));
    EXPECT_FALSE(platform::Shader::IsKeywordEnabled(PlanarReflectionFeature::KEYWORD));
}

TEST_F(PlanarReflectionPlanTest, TheQualityLevelCanTurnReflectionsOff) {
    PlanarReflectionSettings* settings = MakeMain();
    settings->Register(Reflector(0.0f));
    platform::GameObject* object = platform::GameObject::Create("Quality");
    // The object is inactive while the controller is added, so loading and saving is already
    // switched off by the time it is activated.
    object->SetActive(false);
    auto* controller = object->AddComponent<QualityController>();
    controller->SetLoadAndSaveQualitySettings(false);
    object->SetActive(true);
    controller->Settings(QualityEnum::Low)->m_planarReflections = false;
    QualityController::SetQualityLevel(QualityEnum::Low, 0, false);
    // The component is enabled and has a reflector, so the quality level is the one condition left
    // that can make this false.
    EXPECT_FALSE(settings->IsActive());
    EXPECT_FALSE(Queued(Plan(*m_camera)));
}

// The exact halves tell the rounding modes apart: rounding halves up would give 563 and 501 in the
// first and third cases, and cutting off the fraction would give 501 in the second. The portrait
// case is 500 / 0.5625 = 888.9, hence 889.
TEST_F(PlanarReflectionPlanTest, TheTexturesHeightIsTheWidthOverTheAspectRoundedToEven) {
    struct Case {
        int screenWidth;
        int screenHeight;
        int resolution;
        int height;
    };
    const Case cases[] = {
        {1920, 1080, 1000, 562},  // 562.5
        {2000, 1000, 1003, 502},  // 501.5
        {2000, 1000, 1001, 500},  // 500.5
        {1080, 1920, 500, 889},  {1000, 1000, 256, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screenWidth << "x" << c.screenHeight << " at " << c.resolution);
        platform::RenderPipelineManager::Reset();  // a new pass, without a texture
        UsePipeline({"PlanarReflection"});
        PlanarReflectionSettings* settings = MakeMain(c.screenWidth, c.screenHeight);
        settings->SetResolution(c.resolution);
        settings->Register(Reflector(0.0f));
        Plan(*m_camera);
        const auto& texture = Pass()->reflectionTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->width(), c.resolution);
        EXPECT_EQ(texture->height(), c.height);
        EXPECT_EQ(texture->depth(), 16);
        EXPECT_EQ(texture->wrapMode(), platform::TextureWrapMode::Repeat);
        EXPECT_EQ(texture->name(), "Reflection RT");
        platform::Object::DestroyImmediate(m_camera->gameObject());
    }
}

TEST_F(PlanarReflectionPlanTest, TheReflectionCameraSeesTheSceneMirroredAndClippedAtThePlane) {
    PlanarReflectionSettings* settings = MakeMain();
    m_camera->transform()->SetPositionAndRotation({3.0f, 5.0f, -4.0f},
                                                  platform::Quaternion::Euler(30.0f, 40.0f, 0.0f));
    settings->SetOffset(1.5f);
    // Must be off before the registration, or the reflector at height 0 would start an approach
    // away from 1.5. The reflector is there only to make the settings active.
    settings->m_autoOffset = false;
    settings->Register(Reflector(0.0f));
    Plan(*m_camera);
    platform::Camera* reflection = Pass()->reflectionCamera();
    ASSERT_NE(reflection, nullptr);
    EXPECT_FALSE(reflection->enabled());
    EXPECT_EQ(reflection->gameObject()->name(), "Reflection RT");

    // Mirroring a height y at the plane h gives 2h - y: 2 x 1.5 - 5 = -2. The x and z don't
    // change.
    const Vector3 at = reflection->transform()->position();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, -2.0f, 1e-4f);
    EXPECT_NEAR(at.z, -4.0f, 1e-4f);
    // The transform keeps the camera's yaw of 40 but not its pitch of 30. The true mirrored view
    // is in the world-to-camera matrix, so don't derive it from this rotation.
    const Vector3 euler = reflection->transform()->eulerAngles();
    EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 40.0f, 1e-3f);

    const Matrix4x4 view = reflection->worldToCameraMatrix();
    const Matrix4x4 projection = reflection->projectionMatrix();
    // A point seen in the mirror is where the camera would see its mirror image.
    const Vector3 above(1.0f, 4.0f, 6.0f);
    // The same reflection as for the camera: 2 x 1.5 - 4 = -1.
    const Vector3 mirrored(1.0f, -1.0f, 6.0f);
    const Vector3 a = view.MultiplyPoint(above);
    const Vector3 b = m_camera->worldToCameraMatrix().MultiplyPoint(mirrored);
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
    // Points on the plane lie on the near plane of the oblique projection.
    for (Vector3 p : {Vector3(2.0f, 1.5f, 7.0f), Vector3(-1.0f, 1.5f, 12.0f)}) {
        // After the division by w, -1 is the near plane in OpenGL's clip range. The oblique
        // projection puts the mirror plane there, so geometry below the water is cut away instead
        // of showing up in the image.
        const Vector4 clip = projection * Vector4(view.MultiplyPoint(p), 1.0f);
        EXPECT_NEAR(clip.z / clip.w, -1.0f, 1e-3f) << p.x << "," << p.z;
    }
    EXPECT_EQ(reflection->nearClipPlane(), m_camera->nearClipPlane());
    EXPECT_EQ(reflection->farClipPlane(), m_camera->farClipPlane());
}

TEST_F(PlanarReflectionPlanTest, ThePassDrawsTheLayersIntoTheReflectionAndPublishesIt) {
    PlanarReflectionSettings* settings = MakeMain();
    settings->SetSkyColor(platform::Color(0.1f, 0.2f, 0.3f, 1.0f));
    settings->Register(Reflector(0.0f));
    // The reference is to the fixture's single plan, which the second Plan call below overwrites.
    // Everything read from it, including the pointers in binds, has to be used before then.
    const platform::CameraPlan& plan = Plan(*m_camera);

    std::vector<RenderCommandType> order;
    std::vector<const platform::RenderCommand*> binds;
    for (const platform::RenderCommand& command : plan.commands) {
        // A negative index marks a command outside any pass, so it is tested before it is used as
        // a subscript.
        if (command.passIndex >= 0 && plan.passes[command.passIndex].name == "PlanarReflection") {
            order.push_back(command.type);
            if (command.type == RenderCommandType::SetRenderTarget)
                binds.push_back(&command);
        }
    }
    // After the renderer binds the camera's targets for the pass.
    const std::vector<RenderCommandType> expected = {
        RenderCommandType::SetRenderTarget,
        RenderCommandType::SetInvertCulling,
        RenderCommandType::SetViewProjectionMatrices,
        RenderCommandType::SetRenderTarget,
        RenderCommandType::ClearRenderTarget,
        RenderCommandType::Draw,
        RenderCommandType::Draw,
        RenderCommandType::SetViewProjectionMatrices,
        RenderCommandType::SetInvertCulling,
    };
    // The whole sequence is compared because the order matters: culling and matrices are set
    // before the draws and put back after them, so that later passes see the camera's own state.
    EXPECT_EQ(order, expected);
    const auto inverts = plan.Commands(RenderCommandType::SetInvertCulling);
    ASSERT_EQ(inverts.size(), 2u);
    // For this command type the opaque field carries the invert flag. A mirrored view reverses the
    // winding of triangles, so without the inversion front faces would be culled.
    EXPECT_TRUE(inverts[0]->opaque);
    EXPECT_FALSE(inverts[1]->opaque) << "culling is put back";
    const auto clears = plan.Commands(RenderCommandType::ClearRenderTarget);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0]->value, Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_TRUE(clears[0]->clearColor && clears[0]->clearDepth);
    for (const platform::RenderCommand* draw : plan.Commands(RenderCommandType::Draw)) {
        if (draw->passIndex >= 0 && plan.passes[draw->passIndex].name == "PlanarReflection") {
            EXPECT_EQ(draw->layerMask, PlanarReflectionSettings::DEFAULT_LAYER_MASK);
        }
    }
    // The first bind is the renderer's own; the second is the pass's, with colour and depth both
    // going to the reflection texture.
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[1]->destination.name(), "Reflection RT");
    EXPECT_EQ(binds[1]->depth.name(), "Reflection RT");

    PlanarReflectionPass* pass = Pass();
    EXPECT_EQ(platform::Shader::GetGlobalTexture(
                  platform::Shader::PropertyToID(PlanarReflectionPass::REFLECTION_TEX)),
              pass->reflectionTexture());
    EXPECT_FALSE(pass->reflectionTextureCreated()) << "released after the frame";
    const auto* texture = pass->reflectionTexture().get();
    // Releasing the memory keeps the texture object, so the global binding and any pointer to it
    // stay valid from frame to frame.
    Plan(*m_camera);
    EXPECT_EQ(pass->reflectionTexture().get(), texture) << "the same texture, made again";
}

TEST_F(PlanarReflectionPlanTest, WithSeparateCullingTheReflectionDrawsWhatItsOwnViewSees) {
    // The camera 5 above the water, looking 30 degrees down: its view ends
    // at the horizon, and the mirror shows what lies above the plane.
    PlanarReflectionSettings* settings = MakeMain();
    m_camera->transform()->SetPositionAndRotation({0.0f, 5.0f, 0.0f},
                                                  platform::Quaternion::Euler(30.0f, 0.0f, 0.0f));
    settings->m_autoOffset = false;
    settings->Register(Reflector(0.0f));
    const auto box = [](const char* name, Vector3 at, int layer) {
        platform::GameObject* go = platform::GameObject::Create(name);
        go->SetLayer(layer);
        auto* renderer = go->AddComponent<platform::Renderer>();
        renderer->SetBounds(platform::Bounds(at, Vector3::one()));
        return renderer;
    };
    // The mirrored eye is at y -5, looking 30 degrees up. From there the shore box rises 6 over 20
    // and the sky box 25 over 30, both inside the view. The sunk box would be in view too, but
    // lies wholly below the plane and is clipped. The expected lists follow the order in which the
    // boxes are made.
    platform::Renderer* shore = box("Seen and mirrored", {0.0f, 1.0f, 20.0f}, 0);
    platform::Renderer* sky = box("Only in the mirror", {0.0f, 20.0f, 30.0f}, 0);
    platform::Renderer* sunk = box("Under the water", {0.0f, -3.0f, 20.0f}, 1);
    platform::Renderer* hidden = box("On a layer not reflected", {1.0f, 1.0f, 20.0f}, 5);
    const auto drawn = [this] {
        std::vector<const platform::Renderer*> out;
        for (const auto& ref : Pass()->drawnRenderers())
            out.push_back(ref.Get());
        return out;
    };
    struct Case {
        bool cullingRequired;
        std::vector<const platform::Renderer*> drawn;
    };
    const Case cases[] = {
        {false, {shore, sunk}},  // the camera's own results
        {true, {shore, sky}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cullingRequired ? "culling for the reflection" : "the camera's culling");
        settings->SetCullingRequired(c.cullingRequired);
        const platform::CameraPlan& plan = Plan(*m_camera);
        const auto& seen = plan.visibleRenderers;
        // These two conditions give the comparison its meaning: the camera does see the box on
        // layer 5, so the layer mask is what leaves it out, and it doesn't see the sky box, so
        // that one can come only from the reflection's own culling.
        ASSERT_TRUE(std::find(seen.begin(), seen.end(), hidden) != seen.end());
        ASSERT_TRUE(std::find(seen.begin(), seen.end(), sky) == seen.end());
        EXPECT_EQ(drawn(), c.drawn);
    }
}

}  // namespace
