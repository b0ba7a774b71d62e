/*
 * Puts a building through the engine test fixture: small hierarchies of GameObjects are built,
 * bake records are handed to the component through its setters, and materials, lights, roof
 * objects and probe reads are checked afterwards. Where waking and starting should produce the
 * result, the house is made inactive first, so its data is in place before SetActive(true) and
 * Frames(1) run the lifecycle. The grid tests need no frame, because SetProbeGrid checks its data
 * at once. The last test comes in the other way, through a JSON template whose object paths are
 * resolved while it is instantiated.
 */
#include "presentation/world/BuildingLightmappedPrefab.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/world/BakedLightingData.h"
#include "presentation/world/MainLight.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Material;
using platform::SphericalHarmonicsL2;
using platform::Vector3;
using platform::Vector4;

class BuildingLightmappedPrefabTest : public platform::testkit::EngineTest {
protected:
    // A building's material: the shader declares the interface, set or not.
    static std::shared_ptr<Material> BuildingMaterial(bool withSoftFactor = true) {
        std::vector<std::string> properties = {"_Lightmap", "_LightmapScaleOffset", "_ShadowMask",
                                               "_LightMapFoldout"};
        // Left out for a material that takes the maps but has no darkening factor, so that
        // ReplaceMaterials can be seen to skip the interior settings there.
        if (withSoftFactor) {
            properties.push_back("_SoftFactor");
            properties.push_back("_ShadowDarken");
        }
        return std::make_shared<Material>(
            std::make_shared<const platform::Shader>("Lightmapped", properties));
    }

    platform::MeshRenderer* AddRenderer(GameObject* parent, const char* name,
                                        std::shared_ptr<Material> material) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* renderer = go->AddComponent<platform::MeshRenderer>();
        renderer->SetSharedMaterials({std::move(material)});
        // Set before a RendererDataMap is made from the renderer, since the record takes its scale
        // and offset from here. The four numbers all differ, so a swapped component would show.
        renderer->SetLightmapScaleOffset({0.5f, 0.25f, 0.125f, 0.75f});
        return renderer;
    }

    // 4 x 3 points over 8 x 6 from the corner: point (i, j) sits at
    // (1 + 2i, 1 + 2j) and holds 10i + j in every coefficient, occlusion
    // (i, j, 0, 1).
    static void FillGrid(BuildingLightmappedPrefab* building) {
        LightProbeGridSettings grid;
        grid.nX = 4;
        grid.nZ = 3;
        std::vector<SphericalHarmonicsL2> probes(12);
        std::vector<Vector4> occlusion(12);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                // Columns of nZ = 3 points follow each other, so point (2, 1) goes to 2 * 3 + 1 =
                // 7 and holds 21. The value is linear in position, so a correct blend at (x, z)
                // gives exactly 10 * (x - 1) / 2 + (z - 1) / 2 inside the outer points.
                probes[static_cast<size_t>(i * 3 + j)].values.fill(10.0f * i + j);
                occlusion[static_cast<size_t>(i * 3 + j)] =
                    Vector4(static_cast<float>(i), static_cast<float>(j), 0, 1);
            }
        }
        building->SetProbeGrid(grid, {0, 0, 0}, {8, 2, 6}, std::move(probes), std::move(occlusion));
    }
};

TEST_F(BuildingLightmappedPrefabTest, BakedRenderersGetTheBuildingsLightingInTheirOwnMaterials) {
    GameObject* house = GameObject::Create("House");
    // Kept inactive until the renderers and maps are set; the materials are written when the
    // building starts, and would otherwise miss them.
    house->SetActive(false);
    auto* building = house->AddComponent<BuildingLightmappedPrefab>();
    GameObject* rooms = GameObject::Create("Rooms");
    rooms->transform()->SetParent(house->transform(), false);
    // The mark sits on the parent, not on the floor itself, so the floor counts as interior only
    // if the record looks up the hierarchy. Marks and parents must be in place before the
    // RendererDataMap is made, which is when they are read.
    rooms->AddComponent<MarkAsInterior>();
    auto shared = BuildingMaterial();
    platform::MeshRenderer* wall = AddRenderer(house, "Wall", shared);
    platform::MeshRenderer* floor = AddRenderer(rooms, "Floor", BuildingMaterial());
    platform::MeshRenderer* glass = AddRenderer(house, "Glass", BuildingMaterial());
    glass->gameObject()->AddComponent<MarkAsDoNotBake>();
    platform::MeshRenderer* sign = AddRenderer(house, "Sign", BuildingMaterial(false));
    building->SetRenderers({RendererDataMap(wall), RendererDataMap(floor), RendererDataMap(glass),
                            RendererDataMap(sign)});
    ASSERT_TRUE(building->Renderers()[1].m_isInterior);
    ASSERT_FALSE(building->Renderers()[2].m_isBaked);
    auto shadowMask = std::make_shared<platform::Texture>(4, 4);
    // A mask without a lightmap: the two are switched by separate keywords, and this pass must
    // enable only the mask's.
    building->SetLightMaps(nullptr, shadowMask);

    house->SetActive(true);
    Frames(1);  // the building starts

    struct Expected {
        platform::MeshRenderer* renderer;
        float softFactor;
        float shadowDarken;
        bool darkenKeyword;
    };
    // The wall is outside and keeps the neutral factor 1; the floor is interior and gets
    // SHADOW_DARKEN_FAC.
    for (const Expected& e :
         {Expected{wall, 1.0f, 0.0f, false}, Expected{floor, 8.0f, 1.0f, true}}) {
        SCOPED_TRACE(e.renderer->gameObject()->name());
        const Material& own = e.renderer->material();
        EXPECT_EQ(own.GetTexture("_Lightmap"), nullptr);
        EXPECT_EQ(own.GetVector("_LightmapScaleOffset"), Vector4(0.5f, 0.25f, 0.125f, 0.75f));
        EXPECT_FALSE(own.IsKeywordEnabled("_LIGHTMAP_OVERRIDE")) << "a shadow mask, no lightmap";
        EXPECT_EQ(own.GetTexture("_ShadowMask"), shadowMask);
        EXPECT_TRUE(own.IsKeywordEnabled("_SHADOW_MASK_ON"));
        // Set to 1 here with only a mask, and again below with only a lightmap: either one is
        // enough.
        EXPECT_FLOAT_EQ(own.GetFloat("_LightMapFoldout"), 1.0f);
        EXPECT_FLOAT_EQ(own.GetFloat("_SoftFactor"), e.softFactor);
        EXPECT_FLOAT_EQ(own.GetFloat("_ShadowDarken"), e.shadowDarken);
        EXPECT_EQ(own.IsKeywordEnabled("_SHADOW_DARKEN"), e.darkenKeyword);
    }
    // HasProperty tells whether a value was set, not whether the shader declares the name;
    // BuildingMaterial's shader does declare "_ShadowMask".
    EXPECT_FALSE(shared->HasProperty("_ShadowMask")) << "the shared material stays clean";
    EXPECT_FALSE(glass->HasMaterialInstance()) << "a renderer not to bake keeps its materials";
    const Material& signOwn = sign->material();
    EXPECT_TRUE(signOwn.IsKeywordEnabled("_SHADOW_MASK_ON"));
    EXPECT_FALSE(signOwn.HasProperty("_SoftFactor"));
    EXPECT_FALSE(signOwn.IsKeywordEnabled("_SHADOW_DARKEN")) << "no darkening without its factor";

    // A lightmap of its own switches the override on; clearing takes it all off.
    auto lightMap = std::make_shared<platform::Texture>(8, 8);
    building->SetLightMaps(lightMap, nullptr);
    Material& own = wall->material();
    // Writes over a material that still carries the first pass. With the mask now null, its
    // keyword has to be switched off actively, or the shader would go on using a mask that is
    // gone.
    building->SetMaterialData(&own, &building->Renderers()[0]);
    EXPECT_EQ(own.GetTexture("_Lightmap"), lightMap);
    EXPECT_TRUE(own.IsKeywordEnabled("_LIGHTMAP_OVERRIDE"));
    EXPECT_FALSE(own.IsKeywordEnabled("_SHADOW_MASK_ON"));
    EXPECT_FLOAT_EQ(own.GetFloat("_LightMapFoldout"), 1.0f);
    BuildingLightmappedPrefab::ClearMaterialData(&own);
    EXPECT_EQ(own.GetTexture("_Lightmap"), nullptr);
    EXPECT_FALSE(own.IsKeywordEnabled("_LIGHTMAP_OVERRIDE"));
    // Clearing goes back to the neutral factor 1, not to 0.
    EXPECT_FLOAT_EQ(own.GetFloat("_SoftFactor"), 1.0f);

    platform::LogCapture log;
    // With no material to name, the message takes "Wall" from the renderer in the record.
    building->SetMaterialData(nullptr, &building->Renderers()[0]);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Lightmapped Prefab. Object has no material! Wall"));
}

TEST_F(BuildingLightmappedPrefabTest, LightsReturnToTheirBakedStateOnApply) {
    GameObject* house = GameObject::Create("House");
    house->SetActive(false);
    auto* building = house->AddComponent<BuildingLightmappedPrefab>();
    struct Case {
        const char* name;
        bool enabled;
        bool bakedOnly;
        bool keepsShadows;
        bool active;
    };
    // Lamp is the plain case and the one light that keeps its shadows; each other row changes one
    // recorded flag.
    const Case cases[] = {
        {"Lamp", true, false, true, true},
        {"Disabled", false, false, false, true},
        {"BakeOnly", true, true, false, true},
        {"Hidden", true, false, false, false},
    };
    std::vector<platform::Light*> lights;
    std::vector<LightDataMap> records;
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetParent(house->transform(), false);
        auto* light = go->AddComponent<platform::Light>();
        light->SetShadows(platform::LightShadows::Soft);
        light->SetCullingMask((1 << 3) | (1 << 5) | (1 << 23) | (1 << 30));
        if (c.keepsShadows)
            go->AddComponent<EnableRealtimeShadowsForLight>();
        // Making the record also changes the light: of layers 3, 5, 23 and 30 only 3 and 23 are in
        // LIGHT_LAYERS, so the other two bits are dropped.
        LightDataMap record(light);
        EXPECT_EQ(light->cullingMask(), (1 << 3) | (1 << 23)) << "narrowed as it is recorded";
        // The constructor has filled the record from the light; these overwrite it with what a
        // bake would have left, so that light and record disagree until Apply runs.
        record.m_isEnabled = c.enabled;
        record.m_isBakedMode = c.bakedOnly;
        record.m_isActive = c.active;
        record.m_isBaked = true;
        record.m_probeLightIndex = 2;
        record.m_occMaskChannel = 1;
        // All layers on again, so the narrowed mask checked below can only come from Apply. The
        // result is the whole of LIGHT_LAYERS, not the two layers the light had when it was
        // recorded.
        light->SetCullingMask(-1);
        lights.push_back(light);
        records.push_back(record);
    }
    building->SetLights(records);
    house->SetActive(true);
    Frames(1);

    for (size_t k = 0; k < lights.size(); ++k) {
        const Case& c = cases[k];
        const platform::Light* light = lights[k];
        SCOPED_TRACE(c.name);
        // A light that is for baking only stays off at run time even if recorded as enabled:
        // BakeOnly gives true && !true, which is false.
        EXPECT_EQ(light->enabled(), c.enabled && !c.bakedOnly);
        EXPECT_EQ(light->shadows(),
                  c.keepsShadows ? platform::LightShadows::Soft : platform::LightShadows::None);
        EXPECT_EQ(light->gameObject()->activeSelf(), c.active);
        EXPECT_EQ(light->cullingMask(), LightDataMap::LIGHT_LAYERS);
        const platform::LightBakingOutput& output = light->bakingOutput();
        EXPECT_EQ(output.probeOcclusionLightIndex, 2);
        EXPECT_EQ(output.occlusionMaskChannel, 1);
        EXPECT_EQ(output.mixedLightingMode, platform::MixedLightingMode::Shadowmask);
        EXPECT_TRUE(output.isBaked);
    }

    // A light baked entirely is recorded as for baking only.
    platform::Light* baked = GameObject::Create("Baked")->AddComponent<platform::Light>();
    platform::LightBakingOutput output;
    output.lightmapBakeType = platform::LightmapBakeType::Baked;
    // The bake type must be on the light before the record is made, as the constructor reads it
    // from there.
    baked->SetBakingOutput(output);
    EXPECT_TRUE(LightDataMap(baked).m_isBakedMode);
}

TEST_F(BuildingLightmappedPrefabTest, ShowRoofSwapsTheRoofForTheInteriorAndDimsTheSun) {
    GameObject* house = GameObject::Create("House");
    auto* building = house->AddComponent<BuildingLightmappedPrefab>();
    EXPECT_FALSE(building->RoofIsVisible()) << "no roof object";
    building->SetRoofIsVisible(false);  // nothing to do
    GameObject* roof = GameObject::Create("Roof");
    GameObject* ceiling = GameObject::Create("ShadowCeiling");
    GameObject* inside = GameObject::Create("Inside");
    // The start is deliberately mixed: roof and interior are both active, the shadow-only ceiling
    // is not.
    ceiling->SetActive(false);
    building->SetRoofObjects(roof, ceiling, inside);  // the interior already shown
    // The building is never handed the sun; ShowRoof has to reach it by itself.
    auto* sun = GameObject::Create("Sun")->AddComponent<MainLight>();

    building->ShowRoof(false);
    EXPECT_FALSE(roof->activeSelf());
    EXPECT_FALSE(building->RoofIsVisible());
    EXPECT_TRUE(ceiling->activeSelf());
    EXPECT_TRUE(inside->activeSelf()) << "left as it was";
    EXPECT_TRUE(sun->IsInside());

    // The setter does the full swap of ShowRoof, sun included, rather than only switching the roof
    // object.
    building->SetRoofIsVisible(true);
    EXPECT_TRUE(roof->activeSelf());
    EXPECT_FALSE(ceiling->activeSelf());
    EXPECT_FALSE(inside->activeSelf());
    EXPECT_FALSE(sun->IsInside());

    // The interior is inactive after the step above, so finding it active below proves that this
    // call switches it on.
    building->EnableCeilingForBaking(false);
    EXPECT_FALSE(roof->activeSelf());
    EXPECT_TRUE(ceiling->activeSelf());
    EXPECT_TRUE(inside->activeSelf()) << "the bake always sees the interior";
}

TEST_F(BuildingLightmappedPrefabTest, GridPointsAreStoredByColumnAndClampedToTheEdge) {
    auto* building = GameObject::Create("House")->AddComponent<BuildingLightmappedPrefab>();
    LightProbeGridSettings grid;  // 10 x 5
    building->SetProbeGrid(grid, {}, {10, 1, 5}, std::vector<SphericalHarmonicsL2>(50),
                           std::vector<Vector4>(50));
    ASSERT_TRUE(building->HasProbeData());
    // The index is i * 5 + j after clamping i to 0..9 and j to 0..4. So (3, 4) gives 19, (-1, 7)
    // becomes (0, 4) and gives 4, and (12, -3) becomes (9, 0) and gives 45.
    const struct {
        int i, j, index;
    } cases[] = {{3, 4, 19}, {0, 0, 0}, {9, 4, 49}, {-1, 7, 4}, {12, -3, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.i << ", " << c.j);
        EXPECT_EQ(building->GetDataIndex(c.i, c.j), c.index);
    }
}

TEST_F(BuildingLightmappedPrefabTest, ProbesBlendBilinearlyInTheBuildingsOwnSpace) {
    GameObject* house = GameObject::Create("House");
    // Moved and turned a quarter, so a read that skipped the change into the building's local
    // space would land on other points or off the grid.
    house->transform()->SetPosition({100, 0, 50});
    house->transform()->SetRotation(platform::Quaternion::Euler(0, 90, 0));
    auto* building = house->AddComponent<BuildingLightmappedPrefab>();
    FillGrid(building);
    ASSERT_TRUE(building->HasProbeData());
    const auto world = [house](float x, float z) {
        return house->transform()->TransformPoint({x, 0, z});
    };
    // Cells are 2 wide with the point in the middle, so the grid coordinate is x / 2 - 0.5. At (2,
    // 2) that is (0.5, 0.5), the mean of 0, 1, 10 and 11, which is 5.5. At x = 3.5 it is 1.25,
    // giving 12.5. At x = 40 it is held at column 3, giving 31.
    const struct {
        const char* where;
        float x, z;
        float probe;
        Vector4 occlusion;
    } cases[] = {
        {"the centre of point (2, 1)", 5, 3, 21, {2, 1, 0, 1}},
        {"between four points", 2, 2, 5.5f, {0.5f, 0.5f, 0, 1}},
        {"beyond the last column", 40, 3, 31, {3, 1, 0, 1}},
        {"before the first point", -9, -9, 0, {0, 0, 0, 1}},
        {"a quarter along a row", 3.5f, 1, 12.5f, {1.25f, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        std::array<SphericalHarmonicsL2, 1> probe{};
        std::array<Vector4, 1> occlusion{};
        building->ReadProbesBilinear(world(c.x, c.z), probe, occlusion);
        EXPECT_NEAR(probe[0](0, 0), c.probe, 1e-4f);
        // Together with (0, 0) this covers the first and the last of the 27 coefficients, so the
        // blend must run over the whole probe.
        EXPECT_NEAR(probe[0](2, 8), c.probe, 1e-4f);
        EXPECT_NEAR(occlusion[0].x, c.occlusion.x, 1e-5f);
        EXPECT_NEAR(occlusion[0].y, c.occlusion.y, 1e-5f);
        // Each grid point has w = 1, so this holds only if the four weights add up to one, at the
        // clamped edges too.
        EXPECT_NEAR(occlusion[0].w, 1.0f, 1e-5f);
    }

    // Nothing is written without somewhere to write both.
    std::array<SphericalHarmonicsL2, 1> probe{};
    // No grid point holds a negative value, so -1 still being there shows that nothing was
    // written.
    probe[0].values.fill(-1.0f);
    building->ReadProbesBilinear(world(5, 3), probe, {});
    EXPECT_FLOAT_EQ(probe[0](0, 0), -1.0f);
}

TEST_F(BuildingLightmappedPrefabTest, AGridThatDoesNotFitItsArraysGivesNoProbesAndSaysSo) {
    const struct {
        const char* what;
        int nX, nZ;
        size_t probes, occlusions;
        Vector3 size;
    } cases[] = {
        {"a short probe array", 4, 3, 11, 12, {8, 2, 6}},
        {"a short occlusion array", 4, 3, 12, 2, {8, 2, 6}},
        {"no points along x", 0, 3, 12, 12, {8, 2, 6}},
        {"a grid of no depth", 4, 3, 12, 12, {8, 2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* building = GameObject::Create("Barn")->AddComponent<BuildingLightmappedPrefab>();
        LightProbeGridSettings grid;
        grid.nX = c.nX;
        grid.nZ = c.nZ;
        // A fresh capture for each case, opened before SetProbeGrid because the error is reported
        // there; the count of one is then per case.
        platform::LogCapture log;
        building->SetProbeGrid(grid, {}, c.size, std::vector<SphericalHarmonicsL2>(c.probes),
                               std::vector<Vector4>(c.occlusions));
        EXPECT_FALSE(building->HasProbeData());
        EXPECT_EQ(log.Count(platform::LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Lightmapped Prefab Barn"));
        std::array<SphericalHarmonicsL2, 1> probe{};
        std::array<Vector4, 1> occlusion{};
        probe[0].values.fill(-1.0f);
        building->ReadProbesBilinear({1, 0, 1}, probe, occlusion);
        building->ReadProbesBilinear({1e9f, 0, -1e9f}, probe, occlusion);
        EXPECT_FLOAT_EQ(probe[0](0, 0), -1.0f) << "left untouched";
        // Point (3, 2) is stored at 3 * 3 + 2 = 11, one past the end of the short probe array, so
        // the getter must answer zero without indexing.
        EXPECT_EQ(building->GetGridProbe(3, 2), SphericalHarmonicsL2());
    }
}

// The 27 numbers of one probe, as content writes them.
std::string OneProbe() {
    // Starts with the first number so that commas fall only between numbers; JSON allows none at
    // the end.
    std::string numbers = "0";
    for (int k = 1; k < SphericalHarmonicsL2::SIZE; ++k)
        numbers += ", 0";
    return numbers;
}

TEST_F(BuildingLightmappedPrefabTest, ContentNamesItsPartsByPathAndIsCheckedAsItLoads) {
    // Two points need 54 probe numbers and 8 occlusion numbers. The occlusion is complete and the
    // probe data is half of what it should be, so the probes alone cause the mismatch.
    WriteFile("templates/House.json", R"({"name": "House",
      "components": [{"type": "BuildingLightmappedPrefab",
        "m_ceiling": "Roof", "m_inside": "Rooms", "m_forceLightState": "ForceOn",
        "m_renderers": [{"m_renderer": "Rooms/Floor", "m_lightmapST": [0.5, 0.5, 0, 0.5]}],
        "m_grid": {"nX": 2, "nZ": 1}, "m_gridSize": [4, 1, 2],
        "m_probeData": [)" + OneProbe() + R"(],
        "m_occlusionData": [1, 0, 0, 0, 0, 1, 0, 0]}],
      "children": [
        {"name": "Roof"},
        {"name": "Rooms", "components": [{"type": "MarkAsInterior"}],
         "children": [{"name": "Floor", "components": [{"type": "MeshRenderer"}]}]}]})");
    // Must be listening before Instantiate, since the building checks its probe data as it wakes.
    platform::LogCapture log;
    GameObject* house = platform::ObjectTemplate::Load("House")->Instantiate();
    ASSERT_NE(house, nullptr);
    auto* building = house->GetComponent<BuildingLightmappedPrefab>();
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(log.Count(platform::LogType::Error), 1u) << "27 numbers make one probe, not two";
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Lightmapped Prefab House"));
    EXPECT_FALSE(building->HasProbeData());
    EXPECT_TRUE(building->RoofIsVisible());
    EXPECT_EQ(building->ForceLightState(), TorchLight::State::ForceOn);
    ASSERT_EQ(building->Renderers().size(), 1u);
    // The path "Rooms/Floor" has been resolved to the child's renderer, which is possible only
    // once the template's children exist.
    EXPECT_NE(building->Renderers()[0].m_renderer.Get(), nullptr);
    EXPECT_EQ(building->Renderers()[0].m_lightmapST, Vector4(0.5f, 0.5f, 0, 0.5f));
    Frames(1);
    EXPECT_EQ(building->Renderers()[0].m_renderer->material().GetVector("_LightmapScaleOffset"),
              Vector4())
        << "a material without the building's interface is left alone";
    // The content names no shadow-only ceiling, so the swap also has to work with that object
    // absent.
    building->ShowRoof(false);
    EXPECT_FALSE(building->RoofIsVisible());
}

}  // namespace
}  // namespace game
