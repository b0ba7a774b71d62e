/*
 * Checks how a seed and a set of presets turn into a zombie's looks: blend shape weights, a
 * material vector for blood and colour, the model's size and an idle animation. The fixture
 * supplies a two-shape mesh, two presets and a configurator in the scene, and MakeZombie joins
 * them into a small object tree. Tests then replay the seeded draws, feed in presets that do not
 * fit or are missing, and read preset files from a temporary folder. Several also compare the
 * shared random state before and after, because setting up looks must not disturb it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/ZombieVisualAspect.h"
#include "creatures/ZombieVisualAspectConfigurator.h"
#include "creatures/ZombieVisualPresetSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

using platform::GameObject;
using platform::SkinnedMeshRenderer;
using platform::Vector2;
using platform::Vector4;

// The material vector the tests read back: x and y hold the blood texture offset, z and w the
// position on the colour ramp.
constexpr const char* VECTOR = ZombieVisualAspectConfigurator::BLOOD_UV_AND_RANDOM_SKIN;

// Each inner list becomes one blend shape config. Colours are left at the preset's default, which
// draws them at random.
VisualPreset RandomPreset(std::vector<std::vector<float>> configs, float minScale, float maxScale) {
    VisualPreset preset;
    for (auto& weights : configs)
        preset.blendShapeConfigs.push_back({std::move(weights)});
    preset.minScale = minScale;
    preset.maxScale = maxScale;
    return preset;
}

class ZombieLooksTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_mesh = std::make_shared<platform::Mesh>("ZombieBody");
        // Two shapes, to match the two weights in each config below; a different number makes the
        // configurator refuse the preset.
        m_mesh->AddBlendShape("Fat");
        m_mesh->AddBlendShape("Thin");
        // The presets differ in their number of configs, two against one, so the range of the
        // config draw depends on which preset was drawn before it.
        m_presets.SetVisualPresets({RandomPreset({{0.1f, 0.2f}, {0.3f, 0.4f}}, 0.8f, 1.2f),
                                    RandomPreset({{0.5f, 0.6f}}, 1.0f, 1.5f)});
        GameObject::Create("Configurator")->AddComponent<ZombieVisualAspectConfigurator>();
    }
    void TearDown() override {
        // The asset database is shared by all tests. Loaded presets are dropped and the usual
        // folder is put back, or a later test would read from this test's temporary one.
        platform::AssetDatabase::Reset();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    // The pointers are borrowed: the scene owns the objects.
    struct Zombie {
        ZombieVisualAspect* aspect = nullptr;
        GameObject* model = nullptr;
        SkinnedMeshRenderer* body = nullptr;
    };
    // A zombie whose body renderer sits under a model object, as the
    // templates have it: the size goes to the model.
    Zombie MakeZombie(int idleVariants) {
        Zombie zombie;
        GameObject* root = GameObject::Create("Zombie");
        zombie.model = GameObject::Create("Model");
        zombie.model->transform()->SetParent(root->transform());
        GameObject* body = GameObject::Create("Body");
        body->transform()->SetParent(zombie.model->transform());
        zombie.body = body->AddComponent<SkinnedMeshRenderer>();
        zombie.body->SetSharedMesh(m_mesh);
        zombie.aspect = root->AddComponent<ZombieVisualAspect>();
        zombie.aspect->SetVisualPreset(&m_presets);
        zombie.aspect->SetRenderer(zombie.body);
        zombie.aspect->SetNumberOfIdleAnimations(idleVariants);
        return zombie;
    }

    std::shared_ptr<platform::Mesh> m_mesh;
    ZombieVisualPresetSO m_presets;
};

TEST_F(ZombieLooksTest, TheSameSeedGivesTheSameLooksInTheDrawOrderAndLeavesTheStreamAlone) {
    // An arbitrary known state, distinct from the zombies' seed, so that a stream left at the
    // wrong place would show.
    platform::Random::InitState(7);
    const platform::Random::State before = platform::Random::state();
    Zombie first = MakeZombie(3);
    Zombie second = MakeZombie(3);
    first.aspect->SetupVisualAspect(1234);
    second.aspect->SetupVisualAspect(1234);
    // Has to come before the replay below, which seeds the shared stream itself.
    EXPECT_EQ(platform::Random::state(), before);

    // The draws of the seeded stream, in the documented order.
    platform::Random::InitState(1234);
    // The upper end of an integer range is excluded, so this gives preset 0 or 1. Every draw moves
    // the stream on, so adding, dropping or swapping one changes all the looks that follow it.
    const int preset = platform::Random::Range(0, 2);
    const VisualPreset& chosen = m_presets.VisualPresets()[preset];
    const int config =
        platform::Random::Range(0, static_cast<int>(chosen.blendShapeConfigs.size()));
    const int blood = platform::Random::Range(0, 4);
    const float u = platform::Random::value() * 0.5f;
    // Halved and shifted, a value of 0.4 becomes 0.7, which keeps v in the upper half while u
    // stays in the lower.
    const float v = platform::Random::value() * 0.5f + 0.5f;
    const float scale = platform::Random::Range(chosen.minScale, chosen.maxScale);
    // The idle animation is the first draw of a freshly seeded stream, not the seventh of the one
    // above, so it does not depend on how many draws the looks take.
    platform::Random::InitState(1234);
    const int idle = platform::Random::Range(0, 3);

    const Vector4 expected = ZombieVisualAspectConfigurator::SetBloodTextureOffsetsAndRamp(
        static_cast<ZombieBloodIndex>(blood), Vector2(u, v));
    for (const Zombie& zombie : {first, second}) {
        const std::vector<float>& weights = chosen.blendShapeConfigs[config].blendShapes;
        EXPECT_FLOAT_EQ(zombie.body->GetBlendShapeWeight(0), weights[0]);
        EXPECT_FLOAT_EQ(zombie.body->GetBlendShapeWeight(1), weights[1]);
        EXPECT_EQ(zombie.body->material().GetVector(VECTOR), expected);
        EXPECT_FLOAT_EQ(zombie.model->transform()->localScale().x, scale);
        EXPECT_FLOAT_EQ(zombie.model->transform()->localScale().z, scale);
        EXPECT_EQ(zombie.aspect->IdleAnimation(), idle);
        EXPECT_EQ(zombie.aspect->RandomSeed(), 1234);
    }
    // Each zombie paints its own material, never the shared one.
    EXPECT_NE(&first.body->material(), &second.body->material());
}

TEST_F(ZombieLooksTest, APresetThatDoesNotMatchTheMeshChangesNothing) {
    // Three weights against a mesh with two shapes.
    m_presets.SetVisualPresets({RandomPreset({{0.1f, 0.2f, 0.3f}}, 0.8f, 1.2f)});
    Zombie zombie = MakeZombie(0);
    platform::LogCapture log;

    zombie.aspect->SetupVisualAspect(5);

    EXPECT_TRUE(log.Contains(platform::LogType::Error, "with different blenshapes that the mesh"));
    // The mismatch stops the whole setup: neither weights, material nor size may be touched, so
    // the zombie is not left half dressed.
    EXPECT_FLOAT_EQ(zombie.body->GetBlendShapeWeight(0), 0.0f);
    EXPECT_EQ(zombie.body->material().GetVector(VECTOR), Vector4());
    EXPECT_FLOAT_EQ(zombie.model->transform()->localScale().x, 1.0f);
}

TEST_F(ZombieLooksTest, RandomColoursStayInTheirHalvesOfTheRamp) {
    VisualPreset preset;
    for (int seed = 0; seed < 500; ++seed) {
        // Every pass gets its own seed, and the shared stream is put back when the pass ends.
        const platform::Random::ScopedSeed seeded(seed);
        const auto [uv, blood] = ZombieVisualAspectConfigurator::GetColorUVs(preset);
        ASSERT_GE(uv.x, 0.0f);
        ASSERT_LT(uv.x, 0.5f);
        ASSERT_GE(uv.y, 0.5f);
        ASSERT_LT(uv.y, 1.0f);
        ASSERT_GE(static_cast<int>(blood), 0);
        ASSERT_LT(static_cast<int>(blood), 4);
    }
}

TEST_F(ZombieLooksTest, EachBloodPatternTakesItsQuarterOfTheAtlas) {
    struct Case {
        int blood;
        float x;
        float y;
    };
    // Index 1 moves half the atlas along x, index 2 half along y, and index 3 both. The 7 lies
    // outside the four patterns and falls back to the first quarter. The ramp position passes
    // through unchanged.
    const Case cases[] = {
        {0, 0.0f, 0.0f}, {1, 0.5f, 0.0f}, {2, 0.0f, 0.5f}, {3, 0.5f, 0.5f}, {7, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blood);
        EXPECT_EQ(ZombieVisualAspectConfigurator::SetBloodTextureOffsetsAndRamp(
                      static_cast<ZombieBloodIndex>(c.blood), Vector2(0.25f, 0.75f)),
                  Vector4(c.x, c.y, 0.25f, 0.75f));
    }
}

TEST_F(ZombieLooksTest, AnUnskinnedBodyGetsOnlyTheFixedMaterialVector) {
    // The weights of 0.9 and the scale of 2 are there to be ignored: a plain mesh renderer has no
    // blend shapes, and the model must keep its size of 1.
    VisualPreset fixed = RandomPreset({{0.9f, 0.9f}}, 2.0f, 2.0f);
    fixed.useRandomColors = false;
    fixed.bloodIndex = ZombieBloodIndex::Index3;
    fixed.colorRampUV = Vector2(0.1f, 0.6f);
    GameObject* model = GameObject::Create("Model");
    GameObject* body = GameObject::Create("Body");
    body->transform()->SetParent(model->transform());
    auto* renderer = body->AddComponent<platform::MeshRenderer>();
    const platform::Random::State before = platform::Random::state();

    ZombieVisualAspectConfigurator::Instance()->ConfigureZombieWithSpecificConfig(renderer, &fixed);

    // Index3 gives the offset (0.5, 0.5), followed by the preset's own ramp position.
    EXPECT_EQ(renderer->material().GetVector(VECTOR), Vector4(0.5f, 0.5f, 0.1f, 0.6f));
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, 1.0f);
    // Fixed colours need no draw, so the stream must not move.
    EXPECT_EQ(platform::Random::state(), before);
}

TEST_F(ZombieLooksTest, MissingPiecesAreReportedAndChangeNothing) {
    ZombieVisualAspectConfigurator* configurator = ZombieVisualAspectConfigurator::Instance();
    ZombieVisualPresetSO empty;
    Zombie zombie = MakeZombie(0);
    platform::LogCapture log;

    // A preset list with no entries, no renderer and no preset: each call logs one error, which
    // makes the three counted below.
    configurator->ConfigureZombie(zombie.body, &empty, 1);
    configurator->ConfigureZombie(nullptr, &m_presets, 1);
    configurator->ConfigureZombieWithSpecificConfig(zombie.body, nullptr);

    EXPECT_EQ(log.Count(platform::LogType::Error), 3u);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Can't configure zombie visually"));
    EXPECT_EQ(zombie.body->material().GetVector(VECTOR), Vector4());
}

TEST_F(ZombieLooksTest, TheConfiguratorIsFoundInTheSceneAndGivesUpItsPlaceWhenDestroyed) {
    ZombieVisualAspectConfigurator* first = ZombieVisualAspectConfigurator::Instance();
    ASSERT_NE(first, nullptr);
    // The newcomer does not push out the configurator made in SetUp.
    auto* second = GameObject::Create("Second")->AddComponent<ZombieVisualAspectConfigurator>();
    EXPECT_EQ(ZombieVisualAspectConfigurator::Instance(), first);

    // Destroyed at once instead of at the end of a frame, so the next line already has to find the
    // remaining one.
    platform::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(ZombieVisualAspectConfigurator::Instance(), second);
}

TEST_F(ZombieLooksTest, PresetFilesAreReadAndABrokenOneIsReportedWithItsField) {
    // The second preset leaves out configs and scales, which is allowed and gives defaults. The
    // weight written as 1 is read as a float.
    WriteFile("definitions/zombielooks/Walker.json", R"({ "type": "ZombieVisualPresetSO",
        "m_visualPresets": [
          { "blendShapeConfigs": [ { "blendShapes": [0.5, 1] } ], "minScale": 0.95,
            "maxScale": 1.05 },
          { "useRandomColors": false, "bloodIndex": "Index2", "colorRampUV": [0.2, 0.7] } ] })");
    // Holds two faults, an unknown pattern name and a maxScale that is refused, and both must
    // appear in one report.
    WriteFile("definitions/zombielooks/Broken.json", R"({ "type": "ZombieVisualPresetSO",
        "m_visualPresets": [ { "bloodIndex": "Index9", "maxScale": 0.5 } ] })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

    platform::ContentErrors errors;
    const auto* walker =
        platform::AssetDatabase::Load<ZombieVisualPresetSO>("zombielooks/Walker", &errors);
    // The same error list serves the next load, so it has to be empty here for the later report to
    // speak of the broken file alone.
    ASSERT_TRUE(errors.Empty()) << errors.ToString();
    ASSERT_NE(walker, nullptr);
    ASSERT_EQ(walker->VisualPresets().size(), 2u);
    EXPECT_EQ(walker->VisualPresets()[0].blendShapeConfigs[0].blendShapes,
              (std::vector<float>{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(walker->VisualPresets()[0].maxScale, 1.05f);
    EXPECT_FALSE(walker->VisualPresets()[1].useRandomColors);
    EXPECT_EQ(walker->VisualPresets()[1].bloodIndex, ZombieBloodIndex::Index2);
    EXPECT_EQ(walker->VisualPresets()[1].colorRampUV, Vector2(0.2f, 0.7f));

    const auto* broken =
        platform::AssetDatabase::Load<ZombieVisualPresetSO>("zombielooks/Broken", &errors);
    // A file with faults yields no asset at all, not one filled in with defaults.
    EXPECT_EQ(broken, nullptr);
    const std::string report = errors.ToString();
    EXPECT_NE(report.find("Broken.json"), std::string::npos) << report;
    EXPECT_NE(report.find("bloodIndex"), std::string::npos) << report;
    EXPECT_NE(report.find("maxScale"), std::string::npos) << report;
}

}  // namespace
}  // namespace game
