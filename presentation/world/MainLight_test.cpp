#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/render/Light.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "presentation/QualityController.h"
#include "presentation/world/MainLight.h"
#include "presentation/world/TerrainSkinSO.h"

namespace game {
namespace {

using platform::Color;
using platform::LightShadows;

class MainLightTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::GameObject* sun = platform::GameObject::Create("Sun");
        light = sun->AddComponent<platform::Light>();
        main = sun->AddComponent<MainLight>();
        Frames(1);
    }
    platform::Light* light = nullptr;
    MainLight* main = nullptr;
};

TEST_F(MainLightTest, TheFirstEnabledMainLightIsTheInstanceUntilItIsDestroyed) {
    EXPECT_EQ(MainLight::Instance(), main);
    platform::GameObject::Create("Moon")->AddComponent<MainLight>();
    EXPECT_EQ(MainLight::Instance(), main);
    platform::Object::DestroyImmediate(main->gameObject());
    EXPECT_EQ(MainLight::Instance(), nullptr);
}

// The skin's values reach the light: the canopy factor only while canopy
// shadows are on, soft shadows even at strength 0, none when the skin
// switches sun shadows off; a light with its own settings ignores skins.
TEST_F(MainLightTest, TheSkinsValuesReachTheLightUnlessItHasItsOwn) {
    const Color warm(1.0f, 0.9f, 0.7f, 1.0f);
    main->SetTerrainData(2.0f, 0.0f, warm, false, true);
    EXPECT_FLOAT_EQ(light->intensity(), 2.0f);
    EXPECT_FLOAT_EQ(light->shadowStrength(), 0.0f);
    EXPECT_EQ(light->shadows(), LightShadows::Soft);
    EXPECT_EQ(light->color().g, 0.9f);

    main->SetTerrainData(2.0f, 0.8f, warm, true, true);
    EXPECT_FLOAT_EQ(light->intensity(), 6.0f) << "boosted by the canopy factor 3";
    EXPECT_FLOAT_EQ(main->LastIntensity(), 2.0f);
    EXPECT_TRUE(main->CustomShadowsWereOn());

    main->SetTerrainData(1.5f, 0.8f, warm, false, false);
    EXPECT_EQ(light->shadows(), LightShadows::None) << "the skin has no sun shadows";

    main->SetSource(ConfigurationSource::Custom);
    main->SetTerrainData(0.2f, 0.1f, Color::black(), false, true);
    EXPECT_FLOAT_EQ(light->intensity(), 1.5f);
}

// VeryLow turns the sun's shadows off and every other level turns soft ones
// on; the level asked for decides, so Ultra under a VeryLow maximum applies
// the VeryLow record with soft shadows.
TEST_F(MainLightTest, ShadowsAreOffAtVeryLowAndSoftAtEveryOtherLevelAskedFor) {
    platform::GameObject* object = platform::GameObject::Create("Quality");
    object->SetActive(false);
    auto* controller = object->AddComponent<QualityController>();
    controller->SetLoadAndSaveQualitySettings(false);
    for (QualityEnum level : QUALITY_LEVELS_BY_INDEX)
        controller->Settings(level)->m_lwrpAsset = "render/pipelines/LowQuality";
    object->SetActive(true);
    for (QualityEnum level : QUALITY_LEVELS_BY_INDEX) {
        QualityController::SetQualityLevel(level);
        EXPECT_EQ(light->shadows(),
                  level == QualityEnum::VeryLow ? LightShadows::None : LightShadows::Soft)
            << QualityName(level);
    }
    QualityController::SetMaximumQuality(QualityEnum::VeryLow);
    EXPECT_EQ(light->shadows(), LightShadows::None);
    QualityController::SetQualityLevel(QualityEnum::Ultra);
    EXPECT_EQ(light->shadows(), LightShadows::Soft);
}

// Looking inside dims the sun to 40 % over two seconds of unscaled time,
// closing the gap by the elapsed fraction each frame; a second call starts
// no second fade, and looking out again fades back to the full intensity.
TEST_F(MainLightTest, InsideFadesToFortyPercentOverTwoSecondsAndBack) {
    main->Refresh(2.0f, 0.5f, Color::white(), false);
    Frames(1, 0.5f);
    main->SetIsInside(true);
    main->SetIsInside(true);
    EXPECT_FLOAT_EQ(light->intensity(), 1.7f) << "the first step runs at once";
    const float steps[] = {1.25f, 0.9125f, 0.8f, 0.8f};
    for (float expected : steps) {
        Frames(1, 0.5f);
        EXPECT_FLOAT_EQ(light->intensity(), expected);
    }
    EXPECT_FALSE(main->IsFading());

    main->SetIsInside(false);
    Frames(1, 0.5f);
    main->SetIsInside(true);
    main->SetIsInside(false);
    Frames(6, 0.5f);
    EXPECT_FLOAT_EQ(light->intensity(), 2.0f);
    EXPECT_FALSE(main->IsFading());
}

// Game time stopped (a pause) does not stop the fade.
TEST_F(MainLightTest, TheFadeRunsOnUnscaledTime) {
    main->Refresh(1.0f, 0.5f, Color::white(), false);
    platform::Time::SetTimeScale(0.0f);
    main->SetIsInside(true);
    Frames(120, 0.02f);
    EXPECT_FLOAT_EQ(light->intensity(), 0.4f);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The sun's animator (its storm flashes) runs exactly while the skin in
// force allows storms.
TEST_F(MainLightTest, TheAnimatorRunsWhileTheSkinAllowsStorms) {
    platform::GameObject* sky = platform::GameObject::Create("Stormy Sun");
    sky->SetActive(false);
    sky->AddComponent<platform::Light>();
    auto* animator = sky->AddComponent<platform::Animator>();
    auto* stormy = sky->AddComponent<MainLight>();
    sky->SetActive(true);
    Frames(1);
    for (bool storms : {true, false, true}) {
        TerrainSkinSO::SetStormControllerOn(storms);
        stormy->Refresh(1.0f, 0.5f, Color::white(), false);
        EXPECT_EQ(animator->enabled(), storms);
    }
}

}  // namespace
}  // namespace game
