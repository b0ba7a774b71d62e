/*
 * Checks the camera's post-processing settings on a camera set up by the fixture, which steps
 * whole frames of a fixed length to drive fades. The tests write switches straight into the
 * component and read back the combined flags, tables and weights. Table tests first put a table in
 * force with a zero time, then start a timed change and count frames, so the order of calls and
 * the frame lengths are part of what is checked. Only the last test registers a quality
 * controller; in the others no quality record withholds an effect.
 */
#include "presentation/PostProcessingSettings.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "presentation/QualityController.h"

using namespace game;
using Mode = PostProcessingSettings::Mode;
using BlendState = PostProcessingSettings::BlendState;

namespace {

class PostProcessingSettingsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        // The base fixture goes first, because the objects below are created in the engine it sets
        // up.
        EngineTest::SetUp();
        m_camera = platform::GameObject::Create("Main")->AddComponent<platform::Camera>();
        m_settings = m_camera->gameObject()->AddComponent<PostProcessingSettings>();
        m_settings->m_shader = "Test/Bloom";
        m_settings->m_shaderSSAO = "Test/SSAO";
        m_settings->m_blendShader2D = "Test/Blend";
        m_settings->m_blendShader3D = "Test/Blend3D";
        m_settings->SetConfigSSAO(ConfigSSAO());
        // Lets the component start before a test body runs, so tests see it in its running state.
        Frames(1);
    }
    platform::Camera* m_camera = nullptr;
    PostProcessingSettings* m_settings = nullptr;
};

}  // namespace

TEST_F(PostProcessingSettingsTest, SwitchesCombineIntoTheFlagsTheFeaturesRead) {
    PostProcessingSettings& s = *m_settings;
    // The value with nothing assigned; the terrain skin test uses the same number to show that
    // nothing was overwritten.
    EXPECT_FLOAT_EQ(s.Intensity(), 1.65f);
    EXPECT_TRUE(s.HasBloom());
    EXPECT_TRUE(s.HasPostTransparentFX()) << "bloom alone";
    EXPECT_FALSE(s.HasColorCorrection()) << "no table yet";
    EXPECT_TRUE(s.HasSSAO());
    EXPECT_TRUE(s.HasFurFX());

    // Intensity reads 0 while the switch is off, whatever number is stored. Bloom was the only
    // reason for the transparent-stage flag, so the flag falls too, until the table set below
    // gives it a new one.
    s.m_bloom = false;
    EXPECT_FLOAT_EQ(s.Intensity(), 0.0f);
    EXPECT_FALSE(s.HasBloom()) << "even with a positive intensity";
    EXPECT_FALSE(s.HasPostTransparentFX());
    s.SetLUT("LUT/Warm", 0.0f, false);
    EXPECT_TRUE(s.HasColorCorrection());
    EXPECT_TRUE(s.HasPostTransparentFX());

    // The debug mode masks anti-aliasing without touching its switch, which is why going back to
    // Render restores it.
    s.m_mode = Mode::DebugSSAO;
    EXPECT_FALSE(s.AntiAliasing()) << "whatever the switch says";
    EXPECT_TRUE(s.DebugSSAO());
    s.m_mode = Mode::Render;
    EXPECT_TRUE(s.AntiAliasing());

    // Alpha 0 alone is enough to count as no ambient occlusion. The opaque-stage flag falls only
    // once occlusion, sharpening and anti-aliasing are all gone.
    ConfigSSAO transparent;
    transparent.m_color.a = 0.0f;
    s.SetConfigSSAO(transparent);
    EXPECT_FALSE(s.HasSSAO());
    EXPECT_TRUE(s.HasPostOpaqueFX()) << "sharpening and anti-aliasing remain";
    s.m_sharpening = 0.0f;
    s.m_antiAliasing = false;
    EXPECT_FALSE(s.HasPostOpaqueFX());

    s.m_furShells = 0;
    EXPECT_FALSE(s.HasFurFX());
    // Values above 1 are held to 1.
    s.SetBlend(3.0f);
    EXPECT_FLOAT_EQ(s.Blend(), 1.0f);
    // The table set earlier is still assigned, so only disabling the component can explain the
    // false flag.
    s.SetEnabled(false);
    EXPECT_FALSE(s.HasPostTransparentFX());
}

TEST_F(PostProcessingSettingsTest, StartForcesHDRAndAsksForTheDepthTexture) {
    // Capturing has to begin before the frame in which the component starts, since the warning is
    // logged there.
    platform::LogCapture log;
    // A second camera is needed because the fixture's has already started. HDR is switched off
    // before the component is added, so its start finds it off.
    auto* camera = platform::GameObject::Create("LDR")->AddComponent<platform::Camera>();
    camera->SetAllowHDR(false);
    camera->gameObject()->AddComponent<PostProcessingSettings>();
    Frames(1);
    EXPECT_TRUE(camera->allowHDR());
    EXPECT_TRUE(log.Contains(platform::LogType::Warning,
                             "HDR Forced On: HDR is required for our custom depth and bloom"));
    auto* data = camera->GetComponent<platform::AdditionalCameraData>();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->requiresDepthOption(), platform::CameraOverrideOption::On);
}

TEST_F(PostProcessingSettingsTest, BaseTableBlendsInUnscaledTimeThenTakesTheTarget) {
    PostProcessingSettings& s = *m_settings;
    s.SetLUT("LUT/Day", 0.0f, false);
    // Asking for the table already in force starts no blend, even with a time of 2 seconds.
    s.SetLUT("LUT/Day", 2.0f, true);
    EXPECT_FALSE(s.IsBlendingLut()) << "the table in force, while no blend runs";

    s.SetLUT2("LUT/Death", 0.0f, true);
    // With scaled time stopped, progress of the blend can only come from unscaled time. The single
    // frame makes 0.25 the last frame's time, which the blend takes as its first step.
    platform::Time::SetTimeScale(0.0f);
    Frames(1, 0.25f);
    // A quarter at the start (the last frame's time), then three frames
    // reach 1; the blend waits one more frame and then ends.
    s.SetLUT("LUT/Night", 1.0f, true);
    EXPECT_TRUE(s.IsBlendingLut());
    // Lut() names the table asked for, while LUT() names the base in force until the blend ends.
    EXPECT_EQ(s.Lut(), "LUT/Night");
    EXPECT_EQ(s.LUT(), "LUT/Day");
    // Progress goes 0.25, then 0.5, 0.75 and 1 after three frames; the fourth is the waiting frame
    // and the fifth makes the target the base.
    Frames(4, 0.25f);
    EXPECT_EQ(s.LUT(), "LUT/Day") << "one more frame after the progress reached 1";
    // Scaled time stands still, so the base table's blend itself must have taken this weight from
    // 1 to 0.
    EXPECT_FLOAT_EQ(s.Lut2Weight(), 0.0f) << "the second table faded out with the blend";
    Frames(1, 0.25f);
    EXPECT_EQ(s.LUT(), "LUT/Night");
    EXPECT_FALSE(s.IsBlendingLut());
    platform::Time::SetTimeScale(1.0f);

    // A blend time of 30 seconds is held to 10.
    s.SetLUT("LUT/Day", 30.0f, false);
    EXPECT_FLOAT_EQ(s.LutBlendTime(), 10.0f);
}

TEST_F(PostProcessingSettingsTest, ASecondBlendStartsFromWhereTheFirstGot) {
    PostProcessingSettings& s = *m_settings;
    s.SetLUT("LUT/Day", 0.0f, false);
    s.SetLUT("LUT/Night", 1.0f, false);
    Frames(1, 0.25f);
    // Replaces the target in the middle of a blend: the request changes at once, the base does
    // not.
    s.SetLUT("LUT/Dawn", 1.0f, false);
    EXPECT_EQ(s.Lut(), "LUT/Dawn");
    EXPECT_EQ(s.LUT(), "LUT/Day") << "the base never became the first target";
    // 1.5 seconds covers the one-second blend and the extra frame it waits at the end.
    Frames(6, 0.25f);
    EXPECT_EQ(s.LUT(), "LUT/Dawn");

    s.SetLUT("LUT/Night", 1.0f, false);
    s.SetEnabled(false);
    EXPECT_EQ(s.LUT(), "LUT/Night") << "switching off jumps to the target";
    EXPECT_FALSE(s.IsBlendingLut());
}

TEST_F(PostProcessingSettingsTest, SecondTableFadesInAndOutInScaledTime) {
    PostProcessingSettings& s = *m_settings;
    // Read instead of assumed, because the check is only that an empty request with no second
    // table leaves the weight alone.
    const float start = s.Lut2Weight();
    s.SetLUT2("", 2.0f, false);
    EXPECT_EQ(s.Lut2(), "");
    EXPECT_FLOAT_EQ(s.Lut2Weight(), start) << "nothing to remove, nothing changes";

    s.SetLUT2("LUT/Death", 0.0f, true);
    EXPECT_FLOAT_EQ(s.Lut2Weight(), 1.0f) << "at once, at full weight";
    // An empty name fades the second table out. No step is taken at the call itself, so two frames
    // give 1 - 2 * 0.25 = 0.5.
    s.SetLUT2("", 1.0f, true);
    EXPECT_EQ(s.SecondBlendState(), BlendState::BlendOut);
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(s.Lut2Weight(), 0.5f);
    EXPECT_EQ(s.Lut2(), "LUT/Death") << "shown while it fades out";

    // Asked for again while fading out: it fades back in from where it is.
    s.SetLUT2("LUT/Death", 1.0f, true);
    Frames(1, 0.25f);
    EXPECT_FLOAT_EQ(s.Lut2Weight(), 0.75f);
    // One frame brings 0.75 to 1; the other shows that the weight stays there and the state
    // returns to None.
    Frames(2, 0.25f);
    EXPECT_FLOAT_EQ(s.Lut2Weight(), 1.0f);
    EXPECT_EQ(s.SecondBlendState(), BlendState::None);

    s.SetLUT2("", 1.0f, true);
    // Four frames take the weight from 1 to 0, and the fifth leaves room for the fade to end and
    // the name to be cleared.
    Frames(5, 0.25f);
    EXPECT_EQ(s.Lut2(), "");
    EXPECT_FLOAT_EQ(s.Lut2Weight(), 0.0f);
    s.SetLUT2("LUT/Hurt", 1.0f, true);
    EXPECT_FLOAT_EQ(s.Lut2Weight(), 0.0f);
    EXPECT_EQ(s.SecondBlendState(), BlendState::BlendIn);
}

TEST_F(PostProcessingSettingsTest, The3DTableIsRebuiltOnlyWhenItsInputsChange) {
    PostProcessingSettings& s = *m_settings;
    s.m_colorCorrection = false;
    EXPECT_EQ(s.LookupTexture3D(), nullptr);
    s.m_colorCorrection = true;
    s.SetLUT("LUT/Warm", 0.0f, false);
    // Kept for the whole test: the draw counts below are read from this one texture, so a rebuild
    // has to draw into it again.
    const std::shared_ptr<platform::RenderTexture> lut = s.LookupTexture3D();
    ASSERT_NE(lut, nullptr);
    EXPECT_EQ(lut->name(), "Post Processing LUT 3D");
    EXPECT_EQ(lut->volumeDepth(), 16);
    EXPECT_EQ(lut->materialDrawCount(), 16) << "one draw per slice";

    // Draw counts add up over the texture's life. 0.255 passes as unchanged and stays at 16, 0.27
    // causes a second set of 16, and repeating 0.27 adds none.
    const struct {
        float blend;
        int draws;
    } cases[] = {{0.255f, 16}, {0.27f, 32}, {0.27f, 32}};
    for (const auto& c : cases) {
        s.SetBlend(c.blend);
        s.LookupTexture3D();
        EXPECT_EQ(lut->materialDrawCount(), c.draws) << c.blend;
    }
    s.SetLUT2("LUT/Death", 0.0f, false);
    s.LookupTexture3D();
    EXPECT_EQ(lut->materialDrawCount(), 48) << "a new table marks it out of date";
}

TEST_F(PostProcessingSettingsTest, TerrainSkinsOverwriteOnlySkinDrivenSettings) {
    PostProcessingSO skin;
    skin.m_intensity = 3.0f;
    skin.m_iterations = 5;
    skin.m_lut = "LUT/Snow";
    skin.m_fogOfWarWarp = 0.2f;
    PostProcessingSettings& s = *m_settings;
    // The source is not yet the terrain skin, so the skin is ignored.
    s.SetTerrainData(&skin, false);
    EXPECT_FLOAT_EQ(s.Intensity(), 1.65f) << "the camera's own values";

    s.m_source = ConfigurationSource::TerrainSkin;
    s.SetTerrainData(nullptr, false);
    EXPECT_FLOAT_EQ(s.Intensity(), 1.65f);
    // With true the skin's numbers are taken but its table is not; the later call with false
    // brings the table in as well.
    s.SetTerrainData(&skin, true);
    EXPECT_FLOAT_EQ(s.Intensity(), 3.0f);
    EXPECT_EQ(s.Iterations(), 5);
    EXPECT_FLOAT_EQ(s.FogOfWarVector2().w, 0.2f);
    EXPECT_FALSE(s.HasSSAO()) << "a skin switches ambient occlusion off";
    EXPECT_EQ(s.LUT(), "");
    s.SetTerrainData(&skin, false);
    EXPECT_EQ(s.LUT(), "LUT/Snow");
}

TEST_F(PostProcessingSettingsTest, TheQualityLevelWithholdsTheEffectsItDoesNotAllow) {
    PostProcessingSettings& s = *m_settings;
    s.SetLUT("LUT/Warm", 0.0f, false);
    // All four must hold beforehand, or the false results below would not show that the quality
    // level caused them.
    ASSERT_TRUE(s.HasPostTransparentFX() && s.HasSSAO() && s.HasPostOpaqueFX() && s.HasFurFX());
    platform::GameObject* object = platform::GameObject::Create("Quality");
    // Kept inactive while the records are filled in, so the controller registers itself only when
    // it is activated below.
    object->SetActive(false);
    auto* controller = object->AddComponent<QualityController>();
    // Keeps stored preferences out of the test: nothing is loaded on Awake and nothing is saved
    // when a level is applied.
    controller->SetLoadAndSaveQualitySettings(false);
    for (QualityEnum level : QUALITY_LEVELS_BY_INDEX)
        controller->Settings(level)->m_lwrpAsset = "render/pipelines/LowQuality";
    CustomQuality* low = controller->Settings(QualityEnum::Low);
    low->m_postProcessing = low->m_SSAO = low->m_fur = false;
    object->SetActive(true);
    QualityController::SetQualityLevel(QualityEnum::Low, 0, false);
    EXPECT_FALSE(s.HasPostTransparentFX());
    EXPECT_FALSE(s.HasSSAO());
    EXPECT_FALSE(s.HasFurFX());
    EXPECT_TRUE(s.HasPostOpaqueFX()) << "sharpening and anti-aliasing are still allowed";
    // This edits the controller's record, while the flags read a copy made when a level is
    // applied. The level therefore has to be applied again. Both the phone and the tablet switches
    // are cleared, since the measured screen decides which pair is read.
    low->m_sharpening = low->m_antiAliasing = false;
    low->m_sharpeningTablet = low->m_antiAliasingTablet = false;
    QualityController::SetQualityLevel(QualityEnum::Low, 0, false);
    EXPECT_FALSE(s.HasPostOpaqueFX());
}
