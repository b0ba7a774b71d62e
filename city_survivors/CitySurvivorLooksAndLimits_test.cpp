// The survivors' look asset (random draws, dressing a skinned mesh), the
// skin preset component, the beds a city has and the bench time curves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/CityData.h"
#include "city_survivors/BedsConfigDataSO.h"
#include "city_survivors/CitySurvivorSO.h"
#include "city_survivors/CitySurvivorsReductionTimeCurveSO.h"
#include "city_survivors/NPCSurvivorSkinConfigsSO.h"
#include "city_survivors/QuickSurvivorSkinPreset.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemsTestSupport.h"
#include "items/inventory/Inventory.h"
#include "platform/codec/ContentError.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/time/Engine.h"

namespace game {
namespace {

using platform::Vector2;
using platform::Vector3;
using platform::Vector4;
using Looks = NPCSurvivorSkinConfigsSO;

// Supplies the looks and the mesh for the tests below. The tones all differ, so a wrong value on
// the material shows which list entry it was taken from.
class LooksTest : public testing::DefinitionsTest {
protected:
    // One preset of three skin tones, two hair tones, two clothing sets,
    // a blend-shape set of 4 weights and two scales; a second with only a
    // skin tone.
    static Looks MakeLooks() {
        Looks::VisualPreset first;
        first.m_skinTones = {Vector2(0.1f, 0.2f), Vector2(0.3f, 0.4f), Vector2(0.5f, 0.6f)};
        first.m_hairBeardTones = {Vector2(0.7f, 0.8f), Vector2(0.9f, 1.0f)};
        Looks::NPCSkinConfig plain;
        Looks::NPCSkinConfig coloured;
        // The nines are a marker: the first ramp is expected to be made of the skin and hair
        // tones, so they must never turn up in _UVYRamp1.
        coloured.colorsMask1 = Vector4(9, 9, 9, 9);
        coloured.colorsMask2 = Vector4(1, 2, 3, 4);
        coloured.colorsMask3 = Vector4(5, 6, 7, 8);
        coloured.colorsMask4 = Vector4(2, 4, 6, 8);
        first.m_skinConfigs = {plain, coloured};
        // Four weights against the six shapes of the test mesh, so the last two shapes show what
        // happens to those the set does not cover.
        first.m_blendShapeConfigs = {{{0.25f, 0.5f, 0.75f, 1.0f}}};
        first.m_scales = {0.9f, 1.15f};
        Looks::VisualPreset second;
        // The other lists stay empty, which lets the random test reach the case where a list has
        // nothing to draw from.
        second.m_skinTones = {Vector2(0.0f, 0.5f)};
        Looks looks;
        looks.SetVisualPresets({first, second});
        return looks;
    }
    // A skinned mesh of six blend shapes under a parent object.
    platform::SkinnedMeshRenderer* MakeMesh(platform::GameObject*& parent) {
        parent = platform::GameObject::Create("Body");
        auto* child = platform::GameObject::Create("Mesh");
        // The look's scale is expected on the parent, so the mesh needs one of its own.
        child->transform()->SetParent(parent->transform());
        auto* renderer = child->AddComponent<platform::SkinnedMeshRenderer>();
        auto mesh = std::make_shared<platform::Mesh>();
        for (int i = 0; i < 6; ++i)
            mesh->AddBlendShape(std::string("shape").append(std::to_string(i)));
        renderer->SetSharedMesh(mesh);
        // Seven appears in no preset, so a shape that still has it afterwards was not written.
        for (int i = 0; i < 6; ++i)
            renderer->SetBlendShapeWeight(i, 7.0f);
        return renderer;
    }
};

// Compares by component with float tolerance; the text names the case, since the callers check
// several vectors in a row.
void ExpectVector(const Vector4& actual, const Vector4& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
    EXPECT_FLOAT_EQ(actual.w, expected.w) << what;
}

// Dresses a fresh mesh for each case, so no value left by an earlier case can make a later one
// pass.
TEST_F(LooksTest, ALookGoesOntoTheMeshWithEveryIndexLimitedToItsList) {
    const Looks looks = MakeLooks();
    struct Case {
        SkinConfigData look;
        Vector4 ramp1;
        float scale;
        const char* what;
    };
    // The arguments are preset, skin config, skin tone, hair tone, blend-shape set and scale. In
    // the first case tone 7 of a list of three becomes index 2, giving 0.5 and 0.6, and hair tone
    // 1 gives 0.9 and 1.0. In the last case preset -3 becomes 0, blend-shape set 5 becomes 0 and
    // scale 9 becomes 1, which is 1.15.
    const Case cases[] = {
        {SkinConfigData(0, 1, 7, 1, 0, 1), Vector4(0.5f, 0.6f, 0.9f, 1.0f), 1.15f,
         "past the end: the last"},
        {SkinConfigData(0, 1, -1, -4, -2, -1), Vector4(0.1f, 0.2f, 0.7f, 0.8f), 0.9f,
         "negative: the first"},
        {SkinConfigData(-3, 1, 1, 0, 5, 9), Vector4(0.3f, 0.4f, 0.7f, 0.8f), 1.15f,
         "a negative preset: the first preset"},
    };
    for (const Case& c : cases) {
        platform::GameObject* parent = nullptr;
        platform::SkinnedMeshRenderer* mesh = MakeMesh(parent);
        looks.ApplySkin(*mesh, c.look);
        const platform::Material& material = mesh->material();
        ExpectVector(material.GetVector("_UVYRamp1"), c.ramp1, c.what);
        ExpectVector(material.GetVector("_UVYRamp2"), Vector4(1, 2, 3, 4), c.what);
        ExpectVector(material.GetVector("_UVYRamp3"), Vector4(5, 6, 7, 8), c.what);
        ExpectVector(material.GetVector("_UVYRamp4"), Vector4(2, 4, 6, 8), c.what);
        // The set's four weights come first, then the two shapes it does not cover, which keep
        // their 7.
        const float weights[] = {0.25f, 0.5f, 0.75f, 1.0f, 7.0f, 7.0f};
        for (int i = 0; i < 6; ++i)
            EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(i), weights[i]) << c.what << " shape " << i;
        EXPECT_FLOAT_EQ(parent->transform()->localScale().x, c.scale) << c.what;
        EXPECT_FLOAT_EQ(parent->transform()->localScale().z, c.scale) << c.what;
        EXPECT_FLOAT_EQ(mesh->transform()->localScale().x, 1.0f) << "the mesh itself keeps 1";
    }
}

// Repeats the expected draws by hand from the same seed and compares both the look and the
// generator's state afterwards. Changing the order or the number of draws in the asset breaks this
// test even if every index stays in range.
TEST_F(LooksTest, ARandomLookIsSixDrawsInOrderAndAnEmptyListDrawsNothing) {
    const Looks looks = MakeLooks();
    for (int seed = 0; seed < 40; ++seed) {
        platform::Random::InitState(seed);
        // The upper bound is exclusive, so this picks 0 or 1 of the two presets. The forty seeds
        // are there to exercise both branches below.
        const int preset = platform::Random::Range(0, 2);
        // Zeros stand for the lists that are empty: their index stays 0 and costs no draw.
        int expected[5] = {};
        if (preset == 0) {
            expected[0] = platform::Random::Range(0, 2);
            expected[1] = platform::Random::Range(0, 3);
            expected[2] = platform::Random::Range(0, 2);
            expected[3] = platform::Random::Range(0, 1);
            expected[4] = platform::Random::Range(0, 2);
        } else {
            // The second preset has a single skin tone. The result can only be 0, but the draw
            // must still happen, because it moves the generator on.
            expected[1] = platform::Random::Range(0, 1);
        }
        // Equal states prove an equal number of draws, which the indices alone could not: an extra
        // draw at the end would leave the look unchanged.
        const platform::Random::State after = platform::Random::state();
        platform::Random::InitState(seed);
        const SkinConfigData look = looks.GetRandomSkinConfigData();
        EXPECT_EQ(look, SkinConfigData(preset, expected[0], expected[1], expected[2], expected[3],
                                       expected[4]))
            << seed;
        EXPECT_EQ(platform::Random::state(), after) << "seed " << seed << " drew more or less";
    }
    // Looks without any preset give the default look and leave the generator where it was.
    platform::Random::InitState(3);
    const platform::Random::State before = platform::Random::state();
    EXPECT_EQ(Looks().GetRandomSkinConfigData(), SkinConfigData());
    EXPECT_EQ(platform::Random::state(), before);
}

// Loads one sound and one faulty definition through the asset database, so parsing and error
// reporting are covered together.
TEST_F(LooksTest, TheLookAssetReadsItsPresetsAndRejectsBadTones) {
    WriteFile("definitions/looks/Good.json", R"({"type": "NPCSurvivorSkinConfigsSO",
        "m_visualPresets": [{"m_skinConfigs": [{"colorsMask2": [1, 2, 3, 4]}],
                             "m_skinTones": [[0.1, 0.2]], "m_hairBeardTones": [[0.3, 0.4]],
                             "m_blendShapeConfigs": [{"m_blendShapes": [0.5, 1]}],
                             "m_scales": [1.05]}]})");
    // A tone is a pair, so three numbers must make the whole asset fail to load and not be cut
    // down to two.
    WriteFile("definitions/looks/Bad.json", R"({"type": "NPCSurvivorSkinConfigsSO",
        "m_visualPresets": [{"m_skinTones": [[0.1, 0.2, 0.3]]}]})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    platform::ContentErrors errors;
    const auto* good = platform::AssetDatabase::Load<Looks>("looks/Good", &errors);
    ASSERT_NE(good, nullptr) << errors.ToString();
    ASSERT_EQ(good->VisualPresets().size(), 1u);
    const Looks::VisualPreset& preset = good->VisualPresets()[0];
    ASSERT_EQ(preset.m_skinConfigs.size(), 1u);
    EXPECT_FLOAT_EQ(preset.m_skinConfigs[0].colorsMask2.w, 4.0f);
    // The file names just colorsMask2; the other masks keep their default, whose components
    // include this 0.5.
    EXPECT_FLOAT_EQ(preset.m_skinConfigs[0].colorsMask3.y, 0.5f) << "a mask not given";
    EXPECT_FLOAT_EQ(preset.m_hairBeardTones.at(0).y, 0.4f);
    // A blend-shape set keeps the length given in the file and is not padded to four.
    EXPECT_EQ(preset.m_blendShapeConfigs.at(0).m_blendShapes.size(), 2u);
    EXPECT_FLOAT_EQ(preset.m_scales.at(0), 1.05f);
    platform::ContentErrors badErrors;
    EXPECT_EQ(platform::AssetDatabase::Load<Looks>("looks/Bad", &badErrors), nullptr);
    // The message has to name the list and the index, so that the faulty entry can be found in the
    // file.
    EXPECT_NE(badErrors.ToString().find("m_skinTones[0]"), std::string::npos)
        << badErrors.ToString();
}

// Covers the component in both situations: on an object with a skinned mesh and a fixed look, and
// on an object without a mesh and a random look.
TEST_F(LooksTest, TheSkinPresetDressesItsModelWhenItStarts) {
    WriteFile("definitions/looks/Looks.json", R"({"type": "NPCSurvivorSkinConfigsSO",
        "m_visualPresets": [{"m_skinTones": [[0.1, 0.2], [0.3, 0.4]],
                             "m_hairBeardTones": [[0.5, 0.6]], "m_scales": [1.0, 1.25]}]})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    const auto* looks = platform::AssetDatabase::Load<Looks>("looks/Looks");
    ASSERT_NE(looks, nullptr);

    platform::GameObject* body = nullptr;
    platform::SkinnedMeshRenderer* mesh = MakeMesh(body);
    // The component sits on the mesh object itself. Its looks and indices are set before the frame
    // runs, because it dresses the model when it starts.
    auto* preset = mesh->gameObject()->AddComponent<QuickSurvivorSkinPreset>();
    preset->SetSkinConfigsSo(looks);
    // Skin tone 1 gives 0.3 and 0.4, hair tone 0 gives 0.5 and 0.6, and scale 1 gives 1.25. The
    // preset has no skin configs or blend-shape sets, so index 0 into an empty list must be
    // harmless too.
    preset->SetSkinConfigData(SkinConfigData(0, 0, 1, 0, 0, 1));
    platform::GameObject* bare = platform::GameObject::Create("NoMesh");
    auto* alone = bare->AddComponent<QuickSurvivorSkinPreset>();
    alone->SetSkinConfigsSo(looks);
    alone->SetUseRandom(true);
    // One frame is enough to start both components; nothing is dressed by hand in this test.
    platform::Engine::RunFrame(1.0f / 30.0f);
    ExpectVector(mesh->material().GetVector("_UVYRamp1"), Vector4(0.3f, 0.4f, 0.5f, 0.6f),
                 "fixed look");
    EXPECT_FLOAT_EQ(body->transform()->localScale().y, 1.25f);
    EXPECT_EQ(bare->transform()->localScale(), Vector3::one()) << "no mesh: nothing changes";
}

// A building definition filled in by code, without a file. It also serves for the storage
// building, which differs in its id and in having no technology.
class TestBunkhouse : public BuildingSO {
public:
    TestBunkhouse(ItemIds id, TechnologyTypes technology) {
        m_id = id;
        m_category = ItemCategories::Building;
        m_technologyType = technology;
    }
};

// Gives each test an empty city, a database with one bunkhouse and one storage building, and a
// small beds table. The database holds the definitions under the same ids that AddBuilding puts
// into the city.
class BedsTest : public testing::DefinitionsTest {
protected:
    void SetUp() override {
        DefinitionsTest::SetUp();
        m_bunkhouse = std::make_unique<TestBunkhouse>(ItemIds::Bunkhouse1Level1,
                                                      TechnologyTypes::BunkhouseTech);
        m_storage = std::make_unique<TestBunkhouse>(ItemIds::StorageLevel1, TechnologyTypes::None);
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        // The database receives plain pointers, so the fixture's members have to keep both
        // definitions alive for the whole test.
        database->SetItems({m_bunkhouse.get(), m_storage.get()});
        database->Init();
        // Level 2 is left out and level 3 is given twice on purpose: the tests read the gap as no
        // beds and the duplicate as its first entry.
        m_beds.SetTechnologyLevelsAndBeds({{1, 2}, {3, 5}, {3, 9}});
    }
    // Names the buildings b0, b1 and so on from the current count, so each has its own id.
    void AddBuilding(ItemIds id) {
        m_city.AddBuildingData(std::make_unique<BuildingData>(
            std::string("b").append(std::to_string(m_city.m_buildingData.size())), 0, 0, id,
            nullptr));
    }
    // The city holds the records by pointer, so the returned reference stays valid when more
    // survivors are added and the vector grows.
    CitySurvivorData& AddSurvivor(bool active) {
        m_city.m_citySurvivorsData.push_back(
            std::make_unique<CitySurvivorData>(CitySurvivorData::NewUniqueID()));
        m_city.m_citySurvivorsData.back()->SetActive(active);
        return *m_city.m_citySurvivorsData.back();
    }

    std::unique_ptr<TestBunkhouse> m_bunkhouse;
    std::unique_ptr<TestBunkhouse> m_storage;
    BedsConfigDataSO m_beds;
    CityData m_city;
};

// Level 3 gives 5 and not the later 9. Levels 2, 4 and 0 give 0: a missing level neither falls
// back to a lower one nor takes a value in between.
TEST_F(BedsTest, BedsPerBunkhouseAreTheFirstEntryOfExactlyThatLevel) {
    const std::pair<int, int> cases[] = {{1, 2}, {2, 0}, {3, 5}, {4, 0}, {0, 0}};
    for (const auto& [level, beds] : cases)
        EXPECT_EQ(m_beds.GetBedsPerBunkHouse(level), beds) << level;
    // The remaining checks pin the defaults of a newly made asset and entry, which a definition
    // file relies on when it leaves a key out.
    EXPECT_EQ(BedsConfigDataSO().MaxCitySurvivorsInCity(), 99);
    EXPECT_EQ(BedsConfigDataSO::TechnologyLevelAndBeds().m_technologyLevel, 1);
    EXPECT_EQ(BedsConfigDataSO::TechnologyLevelAndBeds().m_bedsPerBunkHouse, 6);
}

// Beds are the number of bunkhouses times the beds at the current level. Two bunkhouses give 2 x 2
// = 4 at level 1 and 2 x 5 = 10 at level 3, and the storage building adds nothing.
TEST_F(BedsTest, TheCityHasBedsForEachBunkhouseAtItsBunkhouseLevel) {
    EXPECT_EQ(m_city.GetTotalBedsAvailable(&m_beds), 0) << "no bunkhouse";
    AddBuilding(ItemIds::Bunkhouse1Level1);
    AddBuilding(ItemIds::StorageLevel1);
    AddBuilding(ItemIds::Bunkhouse1Level1);
    EXPECT_EQ(m_city.GetTotalBedsAvailable(&m_beds), 4) << "level 1 when never raised";
    m_city.m_technologiesLevelData.emplace_back(TechnologyTypes::BunkhouseTech, 3);
    EXPECT_EQ(m_city.GetTotalBedsAvailable(&m_beds), 10);
    // The level is raised in place on the same entry, so the count must be worked out from the
    // city's present data on each call.
    m_city.m_technologiesLevelData[0].SetLevel(4);
    EXPECT_EQ(m_city.GetTotalBedsAvailable(&m_beds), 0) << "a level the asset lacks";
    EXPECT_EQ(m_city.GetTotalBedsAvailable(nullptr), 0);
}

// Walks through filling the beds, a refusal, and a bed becoming free again. The result tells
// whether the state changed, so asking for the state a survivor already has also returns false.
TEST_F(BedsTest, ActivatingIsRefusedOnceTheActiveSurvivorsFillTheBeds) {
    AddBuilding(ItemIds::Bunkhouse1Level1);  // two beds
    CitySurvivorData& first = AddSurvivor(false);
    CitySurvivorData& second = AddSurvivor(false);
    CitySurvivorData& third = AddSurvivor(false);
    EXPECT_TRUE(m_city.SelectCitySurvivor(first, true, &m_beds));
    EXPECT_FALSE(m_city.SelectCitySurvivor(first, true, &m_beds)) << "already active";
    EXPECT_TRUE(m_city.SelectCitySurvivor(second, true, &m_beds));
    EXPECT_FALSE(m_city.SelectCitySurvivor(third, true, &m_beds)) << "no bed left";
    EXPECT_FALSE(third.Active());
    EXPECT_TRUE(m_city.SelectCitySurvivor(first, false, &m_beds));
    EXPECT_FALSE(first.Active());
    EXPECT_FALSE(m_city.SelectCitySurvivor(first, false, &m_beds)) << "already inactive";
    // Putting the first survivor to rest freed a bed, so the request refused above now succeeds.
    EXPECT_TRUE(m_city.SelectCitySurvivor(third, true, &m_beds));
    EXPECT_EQ(m_city.GetCitySurvivorsActiveQuantity(), 2);
}

// The empty second entry takes the defaults, level 1 with 6 beds, which is why level 1 is found
// although the file never writes it.
TEST_F(BedsTest, TheBedsAssetReadsItsLimitsAndRefusesImpossibleOnes) {
    WriteFile("definitions/city/Beds.json", R"({"type": "BedsConfigDataSO",
        "m_maxCitySurvivorsInCity": 40,
        "m_technologyLevelAndBeds": [{"m_technologyLevel": 2, "m_bedsPerBunkHouse": 8}, {}]})");
    // Both values of this entry are out of range, and the checks below expect both names in the
    // errors: reading must go on after the first bad value.
    WriteFile("definitions/city/BadBeds.json", R"({"type": "BedsConfigDataSO",
        "m_technologyLevelAndBeds": [{"m_technologyLevel": 0, "m_bedsPerBunkHouse": -1}]})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    platform::ContentErrors errors;
    const auto* beds = platform::AssetDatabase::Load<BedsConfigDataSO>("city/Beds", &errors);
    ASSERT_NE(beds, nullptr) << errors.ToString();
    EXPECT_EQ(beds->MaxCitySurvivorsInCity(), 40);
    EXPECT_EQ(beds->GetBedsPerBunkHouse(2), 8);
    EXPECT_EQ(beds->GetBedsPerBunkHouse(1), 6) << "an entry as made";
    platform::ContentErrors bad;
    EXPECT_EQ(platform::AssetDatabase::Load<BedsConfigDataSO>("city/BadBeds", &bad), nullptr);
    EXPECT_NE(bad.ToString().find("m_technologyLevel"), std::string::npos) << bad.ToString();
    EXPECT_NE(bad.ToString().find("m_bedsPerBunkHouse"), std::string::npos) << bad.ToString();
}

// With the line from 1.0 down to 0.4 the multiplier is 1 - 0.6 x points / 12. Three points give
// 0.85 and five give 0.75.
TEST_F(BedsTest, TheBenchCurveIsReadAtTheCitysActivePointsOverTheTotalCap) {
    CitySurvivorsReductionTimeCurveSO curve;
    curve.SetCitySurvivorAttributeType(CitySurvivorAttributeTypes::Crafting);
    curve.SetAnimationCurve(platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.4f));
    EXPECT_FLOAT_EQ(curve.GetReductionTimeMultiplier(m_city), 1.0f) << "no active survivor";
    struct Step {
        int crafting;
        bool active;
        float multiplier;
    };
    // 3 points: t = 0.25; then 6 active with 3 each: 18, capped at 12.
    const Step steps[] = {{3, true, 0.85f}, {9, false, 0.85f}, {2, true, 0.75f}};
    // Survivors pile up over the steps. The second step's nine points belong to an inactive
    // survivor and change nothing; the third brings the active total to 3 + 2 = 5.
    for (const Step& step : steps) {
        int total = 0;
        AddSurvivor(step.active)
            .AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, step.crafting, total);
        // An active survivor with points in another attribute joins at each step, to show that
        // just the curve's own attribute is summed.
        AddSurvivor(true).AddPointsToAttribute(CitySurvivorAttributeTypes::Military, 5, total);
        EXPECT_NEAR(curve.GetReductionTimeMultiplier(m_city), step.multiplier, 1e-5f);
    }
    // Starts again from an empty city, so the total is exactly 6 x 3 = 18 and lies past the cap.
    m_city.m_citySurvivorsData.clear();
    for (int i = 0; i < 6; ++i) {
        int total = 0;
        AddSurvivor(true).AddPointsToAttribute(CitySurvivorAttributeTypes::Crafting, 3, total);
    }
    EXPECT_NEAR(curve.GetReductionTimeMultiplier(m_city), 0.4f, 1e-5f) << "read at 1.0";
}

// Loads the real definitions from the folder given by the build, not files written by the test, so
// a change to those assets alone can make it fail.
TEST(ShippedSurvivorAssetsTest, EverySurvivorItemHasALookAndEveryBenchAttributeACurve) {
    platform::AssetDatabase::SetDefinitionsFolder(std::string(SURVIVOR_ASSETS_DIR) +
                                                  "/definitions");
    platform::ContentErrors errors;
    for (const char* item : {"CitySurvivorMale1", "CitySurvivorMale2", "CitySurvivorMale3",
                             "CitySurvivorFemale1", "CitySurvivorFemale2", "CitySurvivorFemale3"}) {
        const auto* survivor =
            platform::AssetDatabase::Load<CitySurvivorSO>(std::string("items/") + item, &errors);
        ASSERT_NE(survivor, nullptr) << item << errors.ToString();
        const Looks* looks = survivor->NpcSurvivorSkinConfigsSO();
        ASSERT_NE(looks, nullptr) << item;
        ASSERT_FALSE(looks->VisualPresets().empty()) << item;
        // An empty list would load without complaint and leave that part of the look at index 0
        // with nothing behind it, so each list of each preset has to have an entry.
        for (const Looks::VisualPreset& preset : looks->VisualPresets()) {
            EXPECT_FALSE(preset.m_skinConfigs.empty()) << item;
            EXPECT_FALSE(preset.m_skinTones.empty()) << item;
            EXPECT_FALSE(preset.m_hairBeardTones.empty()) << item;
            EXPECT_FALSE(preset.m_blendShapeConfigs.empty()) << item;
            EXPECT_FALSE(preset.m_scales.empty()) << item;
        }
    }
    const auto* beds =
        platform::AssetDatabase::Load<BedsConfigDataSO>("citysurvivors/BedsConfig", &errors);
    ASSERT_NE(beds, nullptr) << errors.ToString();
    EXPECT_GT(beds->GetBedsPerBunkHouse(1), 0) << "a city starts at bunkhouse level 1";

    // Points never make a task longer.
    const CityData noSurvivors;
    using Attribute = CitySurvivorAttributeTypes;
    const std::pair<const char*, Attribute> attributes[] = {
        {"Survival", Attribute::Survival},
        {"Military", Attribute::Military},
        {"Intelligence", Attribute::Intelligence},
        {"Crafting", Attribute::Crafting}};
    // The file name and the attribute type are paired by hand, so a curve saved under the wrong
    // name or with the wrong type is noticed.
    for (const auto& [attribute, type] : attributes) {
        const auto* curve = platform::AssetDatabase::Load<CitySurvivorsReductionTimeCurveSO>(
            std::string("citysurvivors/ReductionTime") + attribute, &errors);
        ASSERT_NE(curve, nullptr) << attribute << errors.ToString();
        EXPECT_EQ(curve->CitySurvivorAttributeType(), type);
        // A city without survivors must get the unchanged time, so each curve has to begin at 1.0.
        EXPECT_FLOAT_EQ(curve->GetReductionTimeMultiplier(noSurvivors), 1.0f) << attribute;
    }
    // One collector is passed to all the loads above, so an error that still let its asset load is
    // caught here.
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

}  // namespace
}  // namespace game
