/*
 * Checks a terrain skin from content to effect: JSON fields are read into a skin, Apply pushes
 * them out, and the assertions read them back from the global shader values, the render settings,
 * the skin's statics and a real light. The statics and shader globals outlive any one skin, so a
 * test seeds or asserts the starting values it depends on. Expected numbers for fields missing
 * from the JSON are the class's own defaults, and change with them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/testing/EngineFixture.h"
#include "presentation/world/MainLight.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {
namespace {

platform::Vector4 Global(std::string_view name) {
    return platform::Shader::GetGlobalVector(platform::Shader::PropertyToID(name));
}

class TerrainSkinTest : public platform::testkit::EngineTest {
protected:
    // A skin read from its fields as content gives them; errors fail the test.
    std::unique_ptr<TerrainSkinSO> Skin(const nlohmann::json& fields) {
        platform::ContentErrors errors;
        platform::JsonReader reader(fields, "skins/Test.json", "", errors);
        auto skin = std::make_unique<TerrainSkinSO>();
        skin->Deserialize(reader);
        // EXPECT rather than ASSERT, because a failing ASSERT does a plain return, which a
        // function returning a value can't contain. A skin with errors is therefore still handed
        // back and the test runs on.
        EXPECT_TRUE(errors.Empty()) << errors.ToString();
        return skin;
    }
};

// The prevailing wind lands in the storm vector's middle two components;
// the storm's own x and w are kept.
TEST_F(TerrainSkinTest, WindBecomesTheStormVectorsDirectionComponents) {
    // Expected y is wind times the cosine of the angle and z is wind times its sine: 0.5 at 90
    // degrees gives (0, 0.5), 0.2 at 270 gives (0, -0.2). No wind gives zeros whatever the angle.
    struct Case {
        float wind, degrees, y, z;
    } cases[] = {
        {0.3f, 180.0f, -0.3f, 0.0f}, {0.5f, 90.0f, 0.0f, 0.5f}, {1.0f, 0.0f, 1.0f, 0.0f},
        {0.2f, 270.0f, 0.0f, -0.2f}, {0.0f, 45.0f, 0.0f, 0.0f},
    };
    const int storm = platform::Shader::PropertyToID("_StormData");
    for (const Case& c : cases) {
        // Seeded anew for each case, so no result carries over. Both nines must be replaced, even
        // where the expected value is 0, while 7 and 3 must survive.
        platform::Shader::SetGlobalVector(storm, platform::Vector4(7.0f, 9.0f, 9.0f, 3.0f));
        Skin({{"m_prevailingWind", c.wind}, {"m_prevailingWindDirection", c.degrees}})
            ->Apply(nullptr, false);
        const platform::Vector4 v = Global("_StormData");
        EXPECT_FLOAT_EQ(v.x, 7.0f);
        // Compared with a tolerance because the float cosine of 90 degrees is tiny but not exactly
        // zero.
        EXPECT_NEAR(v.y, c.y, 1e-6f) << c.wind << " from " << c.degrees;
        EXPECT_NEAR(v.z, c.z, 1e-6f) << c.wind << " from " << c.degrees;
        EXPECT_FLOAT_EQ(v.w, 3.0f);
    }
}

// Applying a skin publishes its terrain values and render settings, tells
// the sun, and makes its switches the game's; cleaning forgets it.
TEST_F(TerrainSkinTest, ApplyingPublishesTheSkinAndTellsTheSun) {
    platform::GameObject* sun = platform::GameObject::Create("Sun");
    auto* light = sun->AddComponent<platform::Light>();
    sun->AddComponent<MainLight>();
    // One frame lets the sun's components start before the skin is applied to them.
    Frames(1);
    // Every value given here differs from the member's default, so a field that was dropped on
    // reading or applying would fail its check below.
    auto skin = Skin({{"m_albedo1", "Snow"},
                      {"m_skyboxMaterial", "Night Sky"},
                      {"m_skyboxIntensity", 0.3f},
                      {"m_reflectionCubemap", "Moon"},
                      {"m_reflectionIntensity", 0.5f},
                      {"m_lightColor", "#8090C0"},
                      {"m_lightIntensity", 1.5f},
                      {"m_lightShadows", 0.6f},
                      {"m_mainLightShadows", false},
                      {"m_stormController", true},
                      {"m_playerTorch", true}});
    // Reading a skin must not apply it; the statics still hold their starting values here, so the
    // later ones can only come from Apply.
    EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), -1);
    EXPECT_FALSE(TerrainSkinSO::PlayerTorchOn());
    skin->Apply(nullptr, false);

    EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), skin->GetInstanceID());
    EXPECT_TRUE(TerrainSkinSO::StormControllerOn());
    EXPECT_TRUE(TerrainSkinSO::PlayerTorchOn());
    // The skin itself wants canopy shadows by default; the switch is off because Apply got null
    // and no earlier call had given this skin a component to remember.
    EXPECT_FALSE(TerrainSkinSO::CustomShadowsOn()) << "no canopy-shadow component known";
    // The JSON names none of these fields, so x, y and z are the default specularity, specular
    // power and brush tiling.
    const platform::Vector4 terrain = Global("_TerrainData");
    EXPECT_FLOAT_EQ(terrain.x, 1.4f);
    EXPECT_FLOAT_EQ(terrain.y, 20.0f);
    EXPECT_FLOAT_EQ(terrain.z, 0.25f);
    EXPECT_FLOAT_EQ(Global("_WaterData").x, 0.81f);
    // The default tint is Bytes(36, 58, 19), so green arrives as 58 / 255, about 0.227, without
    // any colour conversion.
    EXPECT_FLOAT_EQ(Global("_GrassTint1").y, 58.0f / 255.0f);
    const auto brush =
        platform::Shader::GetGlobalTexture(platform::Shader::PropertyToID("_Brush1A"));
    // ASSERT stops the test here, since the next line dereferences the pointer.
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->name(), "Snow");

    ASSERT_NE(platform::RenderSettings::skybox(), nullptr);
    EXPECT_EQ(platform::RenderSettings::skybox()->name(), "Night Sky");
    EXPECT_FLOAT_EQ(platform::RenderSettings::ambientIntensity(), 0.3f);
    ASSERT_NE(platform::RenderSettings::customReflection(), nullptr);
    EXPECT_EQ(platform::RenderSettings::customReflection()->name(), "Moon");
    EXPECT_EQ(platform::RenderSettings::defaultReflectionMode(),
              platform::DefaultReflectionMode::Custom);
    EXPECT_FLOAT_EQ(platform::RenderSettings::reflectionIntensity(), 0.5f);
    // Sky, ambient and reflection changes together cost one environment update, not one each.
    EXPECT_EQ(platform::RenderSettings::environmentUpdateCount(), 1);

    EXPECT_FLOAT_EQ(light->intensity(), 1.5f) << "not boosted without canopy shadows";
    EXPECT_FLOAT_EQ(light->shadowStrength(), 0.6f);
    // The last two hex digits of "#8090C0" are blue: 0xC0 is 192, so about 0.753.
    EXPECT_FLOAT_EQ(light->color().b, 0xC0 / 255.0f);
    // Turning the main light's shadows off sets the shadow type; the strength of 0.6 is still
    // passed on.
    EXPECT_EQ(light->shadows(), platform::LightShadows::None);

    TerrainSkinSO::CleanSkinData();
    EXPECT_EQ(TerrainSkinSO::CurrentSkinId(), -1);
    EXPECT_EQ(platform::Shader::GetGlobalTexture(platform::Shader::PropertyToID("_Brush1A")),
              nullptr);
    // The first skin is still alive and ids come from a counter, so even a skin read from no
    // fields gets a new one.
    EXPECT_NE(Skin(nlohmann::json::object())->GetInstanceID(), skin->GetInstanceID());
}

// A profile key that names nothing is an error of the skin's file.
TEST_F(TerrainSkinTest, AProfileThatIsNotThereIsAnErrorOfTheSkin) {
    platform::ContentErrors errors;
    const nlohmann::json fields = {{"m_postProcessing", "render/NoSuchProfile"}};
    platform::JsonReader reader(fields, "skins/Broken.json", "", errors);
    // Built directly because the fixture's Skin() would fail the test on the very error expected
    // here.
    TerrainSkinSO skin;
    platform::LogCapture log;
    skin.Deserialize(reader);
    // Only the field's name is looked for, which leaves the wording of the message free to change.
    EXPECT_NE(errors.ToString().find("m_postProcessing"), std::string::npos) << errors.ToString();
}

}  // namespace
}  // namespace game
