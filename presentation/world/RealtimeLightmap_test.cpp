// The realtime lightmap: which baked lights it draws, when a burst of light
// changes is baked, how its material and the global shader values are
// filled, how a moving mixed light turns real-time and back, and how the
// static batches are sorted by material, layer and partition.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/util/RenderExtensionMethods.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Shader.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"
#include "presentation/render/Batchable.h"
#include "presentation/render/BatchedMesh.h"
#include "presentation/world/MixedLight.h"
#include "presentation/world/RealtimeLightmap.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using platform::Vector4;

// All waits below are counted in frames of this length: 0.25 s is 12.5 frames, so a bake due then
// is seen on the 13th.
constexpr float kFrame = 0.02f;

// Gives each test one tagged main camera and one lightmap whose orthographic camera is a child
// object. No lights are made here, so each test decides what there is to draw.
class RealtimeLightmapTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Lower corner x, z, then size along x, z. The sizes 200 and 400 differ on purpose for the
        // checks of _Tint2, where a swapped axis would give a wrong quotient.
        platform::Shader::SetGlobalVector(platform::Shader::PropertyToID("_TerrainBounds"),
                                          Vector4(-100, -100, 200, 400));
        GameObject* view = GameObject::Create("Main Camera");
        view->SetTag("MainCamera");
        mainCamera = view->AddComponent<platform::Camera>();
        view->transform()->SetPosition({0, 30, -20});
        // Pitched 60 degrees down from height 30, the middle of the view meets y = 0 at z = -20 +
        // 30 / tan 60, about -2.7, so the view starts close to the origin.
        view->transform()->SetEulerAngles({60, 0, 0});

        GameObject* object = GameObject::Create("Lightmap");
        lightmap = object->AddComponent<RealtimeLightmap>();
        GameObject* camObject = GameObject::Create("Lightmap Camera");
        camObject->transform()->SetParent(object->transform());
        camObject->transform()->SetPosition({0, 50, 0});
        camObject->transform()->SetEulerAngles({90, 0, 0});
        camera = camObject->AddComponent<platform::Camera>();
        camera->SetOrthographic(true);
        // The camera is handed over directly here; a lightmap loaded from a scene finds it by its
        // m_camera path instead.
        lightmap->SetCamera(camera);
    }

    // Makes a light that a bake may draw. Tests that call GatherLights themselves run one frame
    // after this, so that the new component has been started.
    MixedLight* Light(Vector3 position, platform::LightType type = platform::LightType::Point,
                      bool baked = true) {
        GameObject* object = GameObject::Create("Light");
        object->transform()->SetPosition(position);
        // The platform light goes on before the MixedLight, which works on the light of its own
        // object.
        object->AddComponent<platform::Light>()->SetType(type);
        auto* mixed = object->AddComponent<MixedLight>();
        mixed->SetIsBaked(baked);
        // The two masks differ, so a test can read from cullingMask whether the light currently
        // counts as drawn by the map.
        mixed->SetCullingMasks(kBakedMask, kUnbakedMask);
        return mixed;
    }

    // Runs frames until the start bake and the camera's own re-bake are done.
    void Settle() {
        // A failed ASSERT leaves this helper but not the calling test. The limit is 100 frames, 2
        // s of engine time.
        ASSERT_TRUE(platform::Engine::RunUntil([&] { return lightmap->HasBaked(); }, 100, kFrame));
        platform::Engine::RunFrames(3, kFrame);
        // Tests count bakes from here, so a bake still pending would be mistaken for one they
        // caused.
        ASSERT_FALSE(lightmap->RebakeRequired());
    }

    // Counts material draws into the colour target. Start-up may bake more than once, so callers
    // compare with a count taken earlier rather than with a fixed number.
    int Bakes() const { return lightmap->Lightmap()->materialDrawCount(); }
    // Looks in the gathered list, not in the picture: a light can be listed here while the bake
    // that draws it is still waiting.
    bool InMap(MixedLight* light) const {
        for (const auto& listed : lightmap->Lights()) {
            if (listed.Get() == light->Light())
                return true;
        }
        return false;
    }

    static constexpr int kBakedMask = 0x1;
    static constexpr int kUnbakedMask = 0x2;
    platform::Camera* mainCamera = nullptr;
    platform::Camera* camera = nullptr;
    RealtimeLightmap* lightmap = nullptr;
};

TEST_F(RealtimeLightmapTest, OnlyBakedPointAndSpotLightsUpToFiftyAreDrawn) {
    std::vector<MixedLight*> points;
    // Ten lights to a row, so i = 50 stands alone at x 0, z 5. All lie within 10 units of the
    // origin, well inside the cull distance of 32, which leaves the cap as the reason to drop one.
    for (int i = 0; i < 51; ++i)
        points.push_back(Light({static_cast<float>(i % 10), 2, static_cast<float>(i / 10)}));
    MixedLight* sun = Light({0, 10, 0}, platform::LightType::Directional);
    MixedLight* realtime = Light({1, 2, 1}, platform::LightType::Point, false);
    platform::Engine::RunFrame(kFrame);

    lightmap->GatherLights();
    EXPECT_EQ(lightmap->Lights().size(), 50u);
    EXPECT_FALSE(InMap(points[50])) << "the 51st light";
    EXPECT_FALSE(InMap(sun)) << "a directional light is never drawn into the map";
    EXPECT_FALSE(InMap(realtime));

    // Immediate destruction matters because GatherLights runs next with no frame between. Lights
    // 45 to 50 remain, 51 - 45 = 6, so the one refused before now finds room.
    for (int i = 0; i < 45; ++i)
        platform::Object::DestroyImmediate(points[static_cast<size_t>(i)]->gameObject());
    lightmap->GatherLights();
    EXPECT_EQ(lightmap->Lights().size(), 6u) << "gone lights leave the list";
    Light({2, 2, 2}, platform::LightType::Spot);
    platform::Engine::RunFrame(kFrame);
    lightmap->GatherLights();
    EXPECT_EQ(lightmap->Lights().size(), 7u);
}

TEST_F(RealtimeLightmapTest, LightsAtTheCullDistanceOrFartherAreSwitchedOff) {
    // Exactly 32 units from the camera position set below, equal to the default cull distance.
    MixedLight* atDistance = Light({32, 5, 0});
    // Measured in three dimensions from the camera at height 50 this light is about 95 units away;
    // on the ground plane it is 31.9, just inside.
    MixedLight* inside = Light({0, -40, 31.9f});
    platform::Engine::RunFrame(kFrame);
    // Set after the frame, since an update may re-centre the camera. GatherLights is then called
    // directly and measures from exactly this point.
    camera->transform()->SetPosition({0, 50, 0});
    lightmap->GatherLights();
    EXPECT_FALSE(atDistance->Light()->enabled()) << "the comparison is strict";
    EXPECT_TRUE(atDistance->IsCulled());
    EXPECT_FALSE(InMap(atDistance));
    EXPECT_TRUE(inside->Light()->enabled()) << "height does not count";
    EXPECT_FALSE(inside->IsCulled());

    // Ten units nearer: 32 - 10 = 22, inside the cull distance again.
    camera->transform()->SetPosition({10, 50, 0});
    lightmap->GatherLights();
    EXPECT_TRUE(atDistance->Light()->enabled()) << "a culled light comes back in range";
    EXPECT_FALSE(atDistance->IsCulled());
    EXPECT_TRUE(InMap(atDistance));

    // The light is now off before culling looks at it. Going out of range and back must not turn
    // it on, so culling has to restore just the lights it switched off itself.
    atDistance->Light()->SetEnabled(false);
    camera->transform()->SetPosition({0, 50, 0});
    lightmap->GatherLights();
    camera->transform()->SetPosition({10, 50, 0});
    lightmap->GatherLights();
    EXPECT_FALSE(atDistance->Light()->enabled()) << "a light switched off by hand stays off";
}

// Lights turning baked after a bake are drawn 0.25 s after the last change
// of a burst, but at most 0.75 s after its first.
struct Burst {
    // Seconds after the start, in ascending order: the test walks them with a single cursor and
    // applies at most one per frame.
    std::vector<float> changes;
    // The earlier of last change + 0.25 and first change + 0.75. For 0, 0.2, 0.4 that is 0.65;
    // with a further change at 0.6 it would be 0.85, so the cap of 0.75 applies.
    float bakedAfter;
};

class LightBurstTest : public RealtimeLightmapTest, public ::testing::WithParamInterface<Burst> {};

TEST_P(LightBurstTest, ABurstOfLightChangesIsBakedOnce) {
    const Burst& burst = GetParam();
    std::vector<MixedLight*> lights;
    // One real-time light per change, so the start bake draws none of them and the later light
    // count comes from the burst alone.
    for (size_t i = 0; i < burst.changes.size(); ++i)
        lights.push_back(Light({static_cast<float>(i), 2, 0}, platform::LightType::Point, false));
    Settle();
    const int before = Bakes();
    const float start = platform::Time::unscaledTime();
    size_t next = 0;
    float bakedAt = -1.0f;
    for (int frame = 0; frame < 100 && bakedAt < 0.0f; ++frame) {
        const float elapsed = platform::Time::unscaledTime() - start;
        // The small slack absorbs float error: ten added steps of 0.02 may come out just under
        // 0.2, which would delay the change by a frame.
        if (next < lights.size() && elapsed >= burst.changes[next] - 0.001f) {
            lights[next]->SetIsBaked(true);
            // These lights have no runtime check switched on, so the test calls the check itself
            // to have the new state noticed.
            lights[next]->CheckLightProperties();
            ASSERT_TRUE(lights[next]->IsBaked());
            ++next;
        }
        platform::Engine::RunFrame(kFrame);
        // If no bake comes within the 100 frames, bakedAt stays -1 and the lower bound below
        // fails.
        if (Bakes() > before)
            bakedAt = platform::Time::unscaledTime() - start;
    }
    EXPECT_GT(bakedAt, burst.bakedAfter);
    // A bake can run only on a frame, so it may come up to one frame late: 0.65 is met at 0.66 and
    // 0.75 at 0.76.
    EXPECT_LE(bakedAt, burst.bakedAfter + kFrame + 0.001f);
    EXPECT_EQ(Bakes(), before + 1);
    // Three or four, one for each change: in the longer burst the change at 0.6 still comes before
    // the bake at 0.75 and is drawn with the rest.
    EXPECT_EQ(lightmap->BlitMaterial()->GetInt("_LIGHT_COUNT"),
              static_cast<int>(burst.changes.size()));
    EXPECT_EQ(lights[0]->Light()->cullingMask(), kBakedMask)
        << "the mask follows the bake that draws the light";
}

INSTANTIATE_TEST_SUITE_P(Bursts, LightBurstTest,
                         ::testing::Values(Burst{{0.0f, 0.2f, 0.4f}, 0.65f},
                                           Burst{{0.0f, 0.2f, 0.4f, 0.6f}, 0.75f}),
                         [](const ::testing::TestParamInfo<Burst>& info) {
                             // The names follow the order of the values above. A third burst needs
                             // a name of its own, because parameter names must be unique within a
                             // suite.
                             return info.index == 0 ? std::string("ThreeChangesWithinTheWait")
                                                    : std::string("ChangesUntilTheLongestWait");
                         });

TEST_F(RealtimeLightmapTest, ABakeFillsTheMaterialAndTheGlobalShaderValues) {
    // Three different coordinates, so that a wrong axis order in the uploaded position shows.
    MixedLight* mixed = Light({3, 4, 5}, platform::LightType::Spot);
    platform::Light* light = mixed->Light();
    light->SetColor(platform::Color(1.0f, 0.5f, 0.25f, 1.0f));
    light->SetIntensity(2.0f);
    light->SetRange(8.0f);
    light->transform()->SetEulerAngles({90, 0, 0});
    // Must exist before Settle, as the message is written during the bake.
    platform::LogCapture log;
    Settle();
    EXPECT_TRUE(log.Contains("Rebake Lightmap"));

    // An orthographic size is half the height of the view, so the square map covers 2 * s world
    // units a side, centred on c.
    const float s = camera->orthographicSize();
    const Vector3 c = camera->transform()->position();
    ASSERT_GT(s, 0.0f) << "sized to the view";
    const platform::Material& material = *lightmap->BlitMaterial();
    // The map's rectangle as a fraction of the terrain: size in x, y and lower corner in z, w.
    // With s = 50 and the camera over the origin it would be 0.5, 0.25, 0.25, 0.125.
    const Vector4 tint = material.GetVector("_Tint2");
    EXPECT_FLOAT_EQ(tint.x, 2 * s / 200);
    EXPECT_FLOAT_EQ(tint.y, 2 * s / 400);
    EXPECT_FLOAT_EQ(tint.z, (c.x - s + 100) / 200);
    EXPECT_FLOAT_EQ(tint.w, (c.z - s + 100) / 400);
    EXPECT_EQ(material.GetInt("_LIGHT_COUNT"), 1);
    EXPECT_FLOAT_EQ(material.GetFloat("_LIGHTMAP_SCALE"), s);
    // The arrays are uploaded at full length even for one light; _LIGHT_COUNT tells how many
    // entries hold a light.
    ASSERT_EQ(material.GetVectorArray("_LIGHT_COLORS").size(), 50u);
    // Colour in the first three parts, with the intensity of 2 kept apart in the fourth instead of
    // multiplied in.
    EXPECT_EQ(material.GetVectorArray("_LIGHT_COLORS")[0], Vector4(1, 0.5f, 0.25f, 2));
    // World x, z, y: the ground plane comes first and the height third, so (3, 4, 5) becomes (3,
    // 5, 4).
    EXPECT_EQ(material.GetVectorArray("_LIGHT_POSITIONS")[0], Vector4(3, 5, 4, 0));
    // The light shines along (0, -1, 0). Reversed that is (0, 1, 0), and in x, z, y order the 1
    // lands in the third part.
    const Vector4 direction = material.GetVectorArray("_LIGHT_DIRECTIONS")[0];
    EXPECT_NEAR(direction.z, 1.0f, 1e-5f) << "pointing down, reversed, in x, z, y order";
    EXPECT_EQ(material.GetVectorArray("_LIGHT_ATTEN")[0],
              RenderExtensionMethods::GetAttenuation(*light));

    using platform::Shader;
    const Vector4 params = Shader::GetGlobalVector(Shader::PropertyToID("_RT_LMAP_PARAMS"));
    // Subtracting the centre from a world position and multiplying by the first value gives -0.5
    // to 0.5 across the map. With s = 50 the factor is 0.01, so a point 25 units east of the
    // centre gives 0.25.
    EXPECT_EQ(params, Vector4(1 / (2 * s), c.x, c.z, 0));
    EXPECT_EQ(Shader::GetGlobalTexture(Shader::PropertyToID("_RT_LMAP")), lightmap->Lightmap());
    EXPECT_EQ(Shader::GetGlobalTexture(Shader::PropertyToID("_RT_LMAP_DIR")),
              lightmap->LightmapDir());
    // Each bake draws into both targets, so their counts stay equal.
    EXPECT_EQ(lightmap->Lightmap()->materialDrawCount(),
              lightmap->LightmapDir()->materialDrawCount());
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "Realtime Lightmap"));
}

TEST_F(RealtimeLightmapTest, AColourTargetOfEightBitsIsReported) {
    struct Case {
        platform::RenderTextureFormat format;
        bool reported;
    };
    for (const Case c : {Case{platform::RenderTextureFormat::ARGB32, true},
                         Case{platform::RenderTextureFormat::ARGBHalf, false},
                         Case{platform::RenderTextureFormat::ARGBFloat, false}}) {
        // The direction target may be null here, since the check concerns the colour target's
        // format.
        lightmap->SetTargets(std::make_shared<platform::RenderTexture>(
                                 platform::RenderTextureDescriptor(64, 64, c.format)),
                             nullptr);
        // A new capture each round, so an error reported for one format does not count for the
        // next.
        platform::LogCapture log;
        lightmap->CheckRTFormat();
        EXPECT_EQ(log.Contains(platform::LogType::Error,
                               "[Realtime Lightmap] Light map texture should be ARGBHalf or "
                               "ARGBFloat to prevent color burning with high intensity lights!"),
                  c.reported);
    }
}

TEST_F(RealtimeLightmapTest, TheCameraFollowsTheViewOnceItIsFarEnoughOffCentre) {
    // Far from the view on both axes, so the start-up has to re-centre it; the height of 50 is the
    // one part expected to survive.
    camera->transform()->SetPosition({60, 50, 60});
    Settle();
    const Vector3 centred = camera->transform()->position();
    EXPECT_NEAR(centred.x, lightmap->ViewBounds().center.x, 1e-3f);
    EXPECT_NEAR(centred.z, lightmap->ViewBounds().center.z, 1e-3f);
    EXPECT_FLOAT_EQ(centred.y, 50.0f) << "its height is kept";
    const float size = camera->orthographicSize();

    // Moving the view sideways at the same height and pitch shifts its centre on the ground by the
    // same amount in x.
    mainCamera->transform()->SetPosition({size * 0.4f, 30, -20});
    platform::Engine::RunFrame(kFrame);
    EXPECT_EQ(camera->transform()->position(), centred) << "less than 45 % of the view";
    EXPECT_FALSE(lightmap->RebakeRequired());

    const int before = Bakes();
    mainCamera->transform()->SetPosition({size * 0.5f, 30, -20});
    // Two frames are 0.04 s, far less than the 0.25 s wait of a light change, so a delayed bake
    // would not show up here.
    platform::Engine::RunFrames(2, kFrame);
    // The full offset from the last centre, including the 0.4 that caused no move before.
    EXPECT_NEAR(camera->transform()->position().x, centred.x + size * 0.5f, 1e-3f);
    EXPECT_EQ(Bakes(), before + 1) << "a moved camera is baked at once";
}

TEST_F(RealtimeLightmapTest, TheFirstLightmapIsTheInstanceUntilDestroyed) {
    EXPECT_EQ(RealtimeLightmap::Instance(), lightmap);
    GameObject::Create("Second")->AddComponent<RealtimeLightmap>();
    EXPECT_EQ(RealtimeLightmap::Instance(), lightmap);
    // The second lightmap is still alive, yet it does not take over when the first one goes.
    platform::Object::DestroyImmediate(lightmap->gameObject());
    EXPECT_EQ(RealtimeLightmap::Instance(), nullptr);
}

// A scene's lightmap finds its camera by path below it; a scene with a
// broken field is refused, the field named.
TEST_F(RealtimeLightmapTest, AScenesLightmapReadsItsFields) {
    // Builds the scene text with the size pasted in as raw JSON, so one template serves both the
    // refused and the accepted scene.
    const auto scene = [](std::string_view size) {
        return std::string(R"({ "objects": [ {
            "name": "Scene Lightmap",
            "components": [ { "type": "RealtimeLightmap", "m_camera": "Top/Lightmap Camera",
                              "m_partitionSize": 50, "m_lightCullDistance": 20,
                              "m_stepScale": 2, "m_lightmapSize": )") +
               std::string(size) + R"(, "m_blitShader": "Hidden/Realtime Lightmap" } ],
            "children": [ { "name": "Top", "children": [ { "name": "Lightmap Camera",
                "components": [ { "type": "Camera", "orthographic": true } ] } ] } ]
        } ] })";
    };
    WriteFile("scenes/Broken.json", scene("0"));
    WriteFile("scenes/Lit.json", scene("64"));
    // The fixture's lightmap holds the instance and the first one keeps it, so it has to go before
    // the scene's own can become the instance.
    platform::Object::DestroyImmediate(lightmap->gameObject());
    {
        platform::LogCapture log;
        EXPECT_FALSE(platform::SceneManager::LoadScene("Broken"));
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "m_lightmapSize"));
    }
    ASSERT_TRUE(platform::SceneManager::LoadScene("Lit"));
    RealtimeLightmap* loaded = RealtimeLightmap::Instance();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->LightmapCamera(), nullptr);
    EXPECT_EQ(loaded->LightmapCamera()->gameObject()->name(), "Lightmap Camera");
    EXPECT_FLOAT_EQ(loaded->PartitionSize(), 50.0f);
    EXPECT_FLOAT_EQ(loaded->LightCullDistance(), 20.0f);
    EXPECT_FLOAT_EQ(loaded->StepScale(), 2.0f);

    // Settle reads this member, which still points at the lightmap destroyed above until it is set
    // to the loaded one.
    lightmap = loaded;
    Settle();
    EXPECT_EQ(loaded->Lightmap()->width(), 64);
    EXPECT_EQ(loaded->Lightmap()->renderFormat(), platform::RenderTextureFormat::ARGBHalf);
    EXPECT_EQ(loaded->BlitMaterial()->shader()->name(), "Hidden/Realtime Lightmap");
}

// A baked light with a runtime check turns real-time while it moves (not at
// the first change after its set-up) and is baked again once still.
TEST_F(RealtimeLightmapTest, AMovingMixedLightIsRealTimeUntilItStops) {
    MixedLight* mixed = Light({2, 3, 2});
    // With the runtime check on, the component notices changes during its own frames, and no test
    // code has to call CheckLightProperties.
    mixed->SetRuntimeUpdate(true);
    Settle();
    ASSERT_TRUE(InMap(mixed));
    EXPECT_TRUE(mixed->IsBaked()) << "its creation was the first change, and ignored";

    // A change before each frame keeps the light real-time throughout; the first step already goes
    // from x 2 to x 3.
    for (int i = 1; i <= 4; ++i) {
        mixed->transform()->SetPosition({2.0f + static_cast<float>(i), 3, 2});
        platform::Engine::RunFrame(kFrame);
        EXPECT_FALSE(mixed->IsBaked()) << "frame " << i;
        EXPECT_FALSE(InMap(mixed)) << "it leaves the map at once";
        EXPECT_EQ(mixed->Light()->cullingMask(), kUnbakedMask);
    }
    platform::Engine::RunFrame(kFrame);
    EXPECT_TRUE(mixed->IsBaked()) << "the frame after it stopped";
    // Listed again at once but not yet drawn: the bake waits, and the mask changes with it.
    EXPECT_TRUE(InMap(mixed));
    // Fifty frames are 1 s, more than the longest wait of 0.75 s.
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return !lightmap->RebakeRequired(); }, 50, kFrame));
    EXPECT_EQ(mixed->Light()->cullingMask(), kBakedMask);

    mixed->Light()->SetIntensity(3.0f);
    platform::Engine::RunFrame(kFrame);
    EXPECT_FALSE(mixed->IsBaked()) << "a changed light turns real-time too";
}

TEST_F(RealtimeLightmapTest, ChangesBeforeTheFirstBakeAreIgnored) {
    MixedLight* mixed = Light({2, 3, 2}, platform::LightType::Point, false);
    platform::Engine::RunFrame(kFrame);
    // Before the first bake the light takes its new state, but the lightmap adds nothing to its
    // list. Nothing is lost, because the first bake gathers the lights afresh.
    mixed->SetIsBaked(true);
    mixed->CheckLightProperties();
    EXPECT_TRUE(mixed->IsBaked());
    EXPECT_TRUE(lightmap->Lights().empty());
    Settle();
    EXPECT_TRUE(InMap(mixed)) << "the first bake gathers it";
}

TEST(MixedLightTest, CachedLightComparesEverythingButTheEnabledFlag) {
    // This test has no fixture, so it resets the engine itself, before and after, to keep its
    // objects apart from other tests.
    platform::Engine::Reset();
    auto* light = GameObject::Create("Light")->AddComponent<platform::Light>();
    light->SetType(platform::LightType::Spot);
    // The snapshot keeps the values of this moment, so each change below is compared with them and
    // not with the previous step.
    const CachedLight cached(*light);
    EXPECT_FALSE(cached.IsDifferent(light));
    EXPECT_TRUE(cached.IsDifferent(nullptr));
    light->SetEnabled(false);
    EXPECT_FALSE(cached.IsDifferent(light));
    light->SetRange(light->range() + 0.00005f);
    EXPECT_FALSE(cached.IsDifferent(light)) << "within the tolerance";
    light->SetSpotAngle(light->spotAngle() + 1.0f);
    EXPECT_TRUE(cached.IsDifferent(light));
    light->SetType(platform::LightType::Point);
    EXPECT_TRUE(cached.IsDifferent(light));
    // A new snapshot taken as a point light, so that the cone angle is the sole value changed
    // before the next comparison.
    const CachedLight point(*light);
    light->SetSpotAngle(10.0f);
    EXPECT_FALSE(point.IsDifferent(light)) << "a point light's cone does not count";
    light->SetColor(platform::Color(1.0f, 1.0f, 0.98f, 1.0f));
    EXPECT_TRUE(point.IsDifferent(light));
    platform::Engine::Reset();
}

class StaticBatchesTest : public RealtimeLightmapTest {
protected:
    void SetUp() override {
        RealtimeLightmapTest::SetUp();
        // Parts are given these same objects, so they share a material rather than look-alikes;
        // its name ends up in the merged mesh's name.
        rock = std::make_shared<platform::Material>("Rock");
        wood = std::make_shared<platform::Material>("Wood");
    }

    Batchable* Part(Vector3 position, const std::shared_ptr<platform::Material>& material,
                    int vertices = 3, int layer = 0) {
        GameObject* object = GameObject::Create("Part");
        object->SetLayer(layer);
        object->transform()->SetPosition(position);
        auto mesh = std::make_shared<platform::Mesh>();
        // The vertices all lie at zero: the batching tests look at how many there are, not at
        // their shape.
        mesh->SetVertices(std::vector<Vector3>(static_cast<size_t>(vertices)));
        object->AddComponent<platform::MeshFilter>()->SetMesh(mesh);
        object->AddComponent<platform::MeshRenderer>()->SetSharedMaterial(material);
        // Added last, when the filter and the renderer it works with are already on the object.
        return object->AddComponent<Batchable>();
    }

    // The merged mesh a part is sorted into, or null for an index of -1. Two unsorted parts would
    // thus compare equal, so callers also check for null.
    BatchedMesh* MeshOf(const Batchable* part) const {
        const int index = part->BatchIndex();
        return index >= 0 ? lightmap->BatchedMeshes()[static_cast<size_t>(index)].Get() : nullptr;
    }

    std::shared_ptr<platform::Material> rock;
    std::shared_ptr<platform::Material> wood;
};

TEST_F(StaticBatchesTest, PartitionsAreSquaresAroundTheLightmap) {
    lightmap->transform()->SetPosition({0, 7, 0});
    struct Case {
        Vector3 position;
        std::string own;
        float size;
        std::string expected;
    };
    // The offset from the lightmap is divided by the size and rounded, halves to the even number:
    // 150 gives 1.5 and so 2, 50 gives 0.5 and so 0, 250 gives 2.5 and so 2. A partition of the
    // part's own wins over this, and a size of 0 yields no name.
    for (const Case& c :
         {Case{{150, 0, 50}, "", 100, "X:2, Z:0"}, Case{{-50, 0, 250}, "", 100, "X:0, Z:2"},
          Case{{-150, 0, 49}, "", 100, "X:-2, Z:0"}, Case{{150, 0, 50}, "North", 100, "North"},
          Case{{150, 0, 50}, "", 0, ""}}) {
        Batchable* part = Part(c.position, rock);
        part->SetPartition(c.own);
        lightmap->SetPartitionSize(c.size);
        EXPECT_EQ(lightmap->ProcessPartition(part), c.expected) << c.position.x;
    }
    EXPECT_EQ(lightmap->ProcessPartition(nullptr), "");
}

TEST_F(StaticBatchesTest, PartsAreSortedByMaterialLayerPartitionAndRoom) {
    Batchable* a = Part({1, 0, 1}, rock);
    Batchable* b = Part({2, 0, 2}, rock);
    Batchable* plank = Part({1, 0, 1}, wood);
    Batchable* layered = Part({1, 0, 1}, rock, 3, 5);
    Batchable* east = Part({150, 0, 0}, rock);
    // Together with the 6 vertices of a and b it would make 50,001, so it needs a merged mesh of
    // its own despite the same material, layer and square.
    Batchable* big = Part({3, 0, 3}, rock, 49995);
    Batchable* unbaked = Part({1, 0, 1}, rock);
    unbaked->SetIsBaked(false);
    Settle();

    EXPECT_EQ(MeshOf(a), MeshOf(b));
    ASSERT_NE(MeshOf(a), nullptr);
    EXPECT_EQ(MeshOf(a)->gameObject()->name(), "Static Mesh: Rock, X:0, Z:0");
    EXPECT_EQ(MeshOf(a)->transform()->parent()->gameObject()->name(), "Static Batches");
    EXPECT_EQ(MeshOf(a)->transform()->parent()->parent(), lightmap->transform());
    EXPECT_EQ(MeshOf(plank)->gameObject()->name(), "Static Mesh: Wood, X:0, Z:0");
    EXPECT_NE(MeshOf(layered), MeshOf(a));
    EXPECT_EQ(MeshOf(layered)->gameObject()->layer(), 5);
    EXPECT_EQ(MeshOf(east)->gameObject()->name(), "Static Mesh: Rock, X:2, Z:0");
    EXPECT_NE(MeshOf(big), MeshOf(a)) << "49,995 more would pass the limit";
    EXPECT_EQ(unbaked->BatchIndex(), -1);
    // One for a and b, then one each for the plank, the layered part, the east part and the big
    // one; the unbaked part adds none.
    EXPECT_EQ(lightmap->BatchedMeshes().size(), 5u);

    EXPECT_EQ(MeshOf(a)->Mesh()->vertexCount(), 6) << "rebuilt with the first bake";
    // The merged mesh draws this part now; with its own renderer on it would be drawn twice.
    EXPECT_FALSE(a->Renderer()->enabled());
    EXPECT_TRUE(unbaked->Renderer()->enabled());
}

TEST_F(StaticBatchesTest, AChangedPartMovesBetweenMergedMeshes) {
    Batchable* a = Part({1, 0, 1}, rock);
    Batchable* b = Part({2, 0, 2}, rock);
    Settle();
    BatchedMesh* shared = MeshOf(a);
    ASSERT_EQ(shared->Mesh()->vertexCount(), 6);

    a->SetIsBaked(false);
    EXPECT_FALSE(shared->Contains(a));
    // Four frames are 0.08 s, past the 0.05 s delay. Membership changed at once above, while the
    // vertices change with the rebuild.
    platform::Engine::RunFrames(4, kFrame);
    EXPECT_EQ(shared->Mesh()->vertexCount(), 3) << "rebuilt 0.05 s later";
    EXPECT_TRUE(a->Renderer()->enabled()) << "drawn by its own renderer again";

    a->SetIsBaked(true);
    EXPECT_EQ(MeshOf(a), shared);
    platform::Engine::RunFrames(4, kFrame);
    EXPECT_EQ(shared->Mesh()->vertexCount(), 6);
    EXPECT_FALSE(a->Renderer()->enabled());

    // The part is sorted again inside this call, so the next line can check the new mesh without
    // running a frame.
    b->SetPartition("South");
    EXPECT_EQ(MeshOf(b)->gameObject()->name(), "Static Mesh: Rock, South");
    a->SetPartition("South");
    EXPECT_EQ(MeshOf(a), MeshOf(b));
    EXPECT_FALSE(shared->Renderer()->enabled()) << "a merged mesh left empty is hidden";
    platform::Engine::RunFrames(4, kFrame);
    EXPECT_EQ(MeshOf(a)->Mesh()->vertexCount(), 6);
}

// A part that left its partition by moving and is unbaked at the same
// report goes back to its own renderer; before, neither the merged mesh
// (which no longer held it) nor its own renderer drew it.
TEST_F(StaticBatchesTest, APartUnbakedAfterLeavingItsPartitionIsDrawnByItsOwnRenderer) {
    Batchable* part = Part({1, 0, 1}, rock);
    // Keeps the merged mesh in use: after the other part leaves, these 3 vertices are what the
    // rebuild must still hold.
    Part({2, 0, 2}, rock);
    Settle();
    BatchedMesh* shared = MeshOf(part);
    ASSERT_FALSE(part->Renderer()->enabled());

    // Moving alone reports nothing, so the part is still in the mesh of X:0, Z:0 although its
    // position now gives X:2, Z:0. Removal must therefore go by the mesh that holds it, not by the
    // partition computed from its position.
    part->transform()->SetPosition({150, 0, 0});
    part->SetIsBaked(false);
    EXPECT_FALSE(shared->Contains(part));
    platform::Engine::RunFrames(4, kFrame);
    EXPECT_TRUE(part->Renderer()->enabled());
    EXPECT_EQ(shared->Mesh()->vertexCount(), 3);
}

TEST_F(StaticBatchesTest, SettingTheCurrentBakedStateReportsNothing) {
    Batchable* part = Part({1, 0, 1}, rock);
    Settle();
    BatchedMesh* shared = MeshOf(part);
    // Already baked, so the call must not schedule a rebuild; the real change below proves that
    // the flag would have shown one.
    part->SetIsBaked(true);
    EXPECT_FALSE(shared->IsBakeScheduled());
    part->SetIsBaked(false);
    EXPECT_TRUE(shared->IsBakeScheduled());
}

}  // namespace
}  // namespace game
