// The screen effects of one camera (the main game camera, the menus'
// background camera): bloom, depth of field, the fog-of-war lens overlay,
// colour grading with a base and a second table blended over it, ambient
// occlusion, sharpening, anti-aliasing and fur. Its switches, combined with
// what the quality level allows, are what the renderer features read each
// frame; it turns the 2D grading strips into the 3D table the final
// post-processing pass samples.
//
// Grading tables are named by their asset key ("LUT/Death"); "" is none.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/assets/ScriptableObject.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/routine/Routine.h"
#include "presentation/render/ConfigSSAO.h"
#include "presentation/world/ConfigurationSource.h"

namespace platform {
class Camera;
class Material;
class RenderTexture;
class Shader;
class Texture;
}  // namespace platform

namespace game {

// The post-processing block of a terrain skin, copied into the main
// camera's settings when the skin is applied.
class PostProcessingSO : public platform::ScriptableObject {
public:
    bool Bloom() const { return m_bloom; }
    float Intensity() const { return m_intensity; }
    float Threshold() const { return m_threshold; }
    float Radius() const { return m_radius; }
    float Radius2() const { return m_radius2; }
    int Iterations() const { return m_iterations; }
    bool AntiFlicker() const { return m_antiFlicker; }
    bool ColorCorrection() const { return m_colorCorrection; }
    const std::string& Lut() const { return m_lut; }
    bool AmbientOcclusion() const { return m_ambientOcclusion; }
    const ConfigSSAO& GetConfigSSAO() const { return m_configSSAO; }
    const platform::Color& FogOfWarTint() const { return m_fogOfWarTint; }
    const platform::Color& FogOfWarTint2() const { return m_fogOfWarTint2; }
    float FogOfWarNoise() const { return m_fogOfWarNoise; }
    float FogOfWarDisp() const { return m_fogOfWarDisp; }
    float FogOfWarScanline() const { return m_fogOfWarScanline; }
    float FogOfWarScanline2() const { return m_fogOfWarScanline2; }
    float FogOfWarScanSpeed() const { return m_fogOfWarScanSpeed; }
    float FogOfWarScanDisp() const { return m_fogOfWarScanDisp; }
    float FogOfWarScanSpacing() const { return m_fogOfWarScanSpacing; }
    float FogOfWarWarp() const { return m_fogOfWarWarp; }

    // Every field optional, named as the members.
    void Deserialize(platform::JsonReader& reader) override;

    bool m_bloom = true;
    float m_intensity = 1.65f;
    float m_threshold = 0.45f;
    float m_radius = 1.225f;
    int m_iterations = 3;
    bool m_antiFlicker = true;
    float m_radius2 = 1.85f;
    bool m_colorCorrection = true;
    std::string m_lut;
    bool m_ambientOcclusion = true;  // not consulted
    ConfigSSAO m_configSSAO;
    platform::Color m_fogOfWarTint = platform::Color(0.35f, 0.5f, 1.0f, 1.0f);
    platform::Color m_fogOfWarTint2 = platform::Color(0.0f, 1.0f, 1.0f, 1.0f);
    float m_fogOfWarNoise = 0.08f;
    float m_fogOfWarDisp = 0.003f;
    float m_fogOfWarScanline = 0.1f;
    float m_fogOfWarScanline2 = 0.15f;
    float m_fogOfWarScanSpeed = 1.0f;
    float m_fogOfWarScanDisp = 0.05f;
    float m_fogOfWarScanSpacing = 250.0f;
    float m_fogOfWarWarp = 0.05f;
};

class PostProcessingSettings : public platform::Component, public IConfigSSAO {
public:
    enum class Mode { Render = 0, DebugDepth = 1, DebugSSAO = 2, DebugHDR = 3 };
    // The second table's fade.
    enum class BlendState { None = 0, BlendIn = 1, BlendOut = 2 };

    static constexpr std::string_view DEFAULT_LUT = "Assets/Data/Textures/LUT/LutNeutral.png";
    static constexpr std::string_view DEFAULT_LUT_3D =
        "Assets/Data/Textures/LUT/Lut3D.renderTexture";
    static constexpr int LUT_SIZE = 16;
    static constexpr float MAX_LUT_BLEND_SECONDS = 10.0f;
    static constexpr std::string_view DEFAULT_SHADER = "Hidden/Vantor/Bloom";
    static constexpr std::string_view DEFAULT_BLEND_SHADER_3D = "Hidden/Vantor/Blend Lut 3D";
    static constexpr std::string_view DEFAULT_BLEND_SHADER_2D = "Hidden/Vantor/Blend";
    static constexpr std::string_view DEFAULT_SHADER_SSAO = "Hidden/Vantor/SSAO";
    static constexpr std::string_view HDR_FORCED_WARNING =
        "HDR Forced On: HDR is required for our custom depth and bloom";

    PostProcessingSettings();
    ~PostProcessingSettings() override;

    // ---- values, as the renderer features read them ----
    Mode ModeType() const { return m_mode; }
    void SetModeType(Mode mode) { m_mode = mode; }
    float DepthStart() const { return m_depthStart; }
    void SetDepthStart(float value) { m_depthStart = value; }
    float DepthRange() const { return m_depthRange; }
    void SetDepthRange(float value) { m_depthRange = value; }
    float HdrStart() const { return m_hdrStart; }
    float HdrRange() const { return m_hdrRange; }
    float Cutoff() const { return m_threshold; }
    void SetCutoff(float value) { m_threshold = value; }
    float Radius() const { return m_radius; }
    void SetRadius(float value) { m_radius = value; }
    float Radius2() const { return m_radius2; }
    void SetRadius2(float value) { m_radius2 = value; }
    int Iterations() const { return m_iterations; }
    void SetIterations(int value) { m_iterations = value; }
    float Sharpening() const override { return m_sharpening; }
    void SetSharpening(float value) { m_sharpening = value; }
    int FurLayers() const { return m_furLayers; }
    void SetFurLayers(int value) { m_furLayers = value; }
    int FurShells() const { return m_furShells; }
    void SetFurShells(int value) { m_furShells = value; }
    bool FurAlpha() const { return m_furAlphaNoDepth; }
    void SetFurAlpha(bool value) { m_furAlphaNoDepth = value; }

    // The bloom intensity, 0 while bloom is off.
    float Intensity() const { return m_bloom ? m_intensity : 0.0f; }
    void SetIntensity(float value) { m_intensity = value; }
    float Blend() const { return m_blend; }
    // Kept within [0, 1].
    void SetBlend(float value);
    // Grading on and a base table set.
    bool HasColorCorrection() const { return m_colorCorrection && !m_lut.empty(); }
    bool HasBloom() const { return m_bloom && m_intensity > 0.0f; }
    void SetHasBloom(bool value) { m_bloom = value; }
    bool AntiFlicker() const { return m_antiFlicker; }
    // Off in the ambient-occlusion debug view, whatever the switch says.
    bool AntiAliasing() const override { return m_antiAliasing && m_mode != Mode::DebugSSAO; }
    void SetAntiAliasing(bool value) { m_antiAliasing = value; }
    bool HasDepthOfField() const { return m_depthOfField && m_dofIntensity > 0.0f; }
    void SetHasDepthOfField(bool value) { m_depthOfField = value; }
    bool HasFogOfWar() const { return m_fogOfWar; }
    const std::string& FogOfWar() const { return m_fogOfWarMask; }
    // (start, end, intensity, radius).
    platform::Vector4 DofVector() const {
        return {m_dofStart, m_dofEnd, m_dofIntensity, m_dofRadius};
    }
    const platform::Color& FogOfWarTint() const { return m_fogOfWarTint; }
    const platform::Color& FogOfWarTint2() const { return m_fogOfWarTint2; }
    // (noise, displacement, scan line, scan line 2).
    platform::Vector4 FogOfWarVector1() const {
        return {m_fogOfWarNoise, m_fogOfWarDisp, m_fogOfWarScanline, m_fogOfWarScanline2};
    }
    // (scan speed, scan displacement, scan spacing, warp); the floating UI
    // follows the screen warp through it.
    platform::Vector4 FogOfWarVector2() const {
        return {m_fogOfWarScanSpeed, m_fogOfWarScanDisp, m_fogOfWarScanSpacing, m_fogOfWarWarp};
    }
    bool HasSSAO() const override;
    void SetHasSSAO(bool value) { m_ambientOcclusion = value; }
    bool DebugSSAO() const override { return m_mode == Mode::DebugSSAO; }
    // Work on the opaque image (before the transparent objects).
    bool HasPostOpaqueFX() const override;
    // Work after the transparent objects: grading or bloom.
    bool HasPostTransparentFX() const;
    bool HasFurFX() const;
    void SetHasFurFX(bool value) { m_fur = value; }
    const ConfigSSAO* GetConfigSSAO() const override {
        return m_hasConfigSSAO ? &m_configSSAO : nullptr;
    }
    void SetConfigSSAO(const ConfigSSAO& config) {
        m_configSSAO = config;
        m_hasConfigSSAO = true;
    }

    // Materials of the settings' shaders, made on first request and kept;
    // null without a shader.
    platform::Material* PostProcessMaterial();
    platform::Material* MaterialSSAO() override;
    // The 3D table, rebuilt first when out of date; null without grading.
    std::shared_ptr<platform::RenderTexture> LookupTexture3D();
    // The fog-of-war mask as a texture; null without one.
    std::shared_ptr<platform::Texture> FogOfWarMask() { return TextureOf(m_fogOfWarMask); }

    // The base table: while a blend runs, the table it blends to.
    const std::string& Lut() const { return m_blendTarget.empty() ? m_lut : m_blendTarget; }
    // The base table in force, blended from while a blend runs.
    const std::string& LUT() const { return m_lut; }
    void SetLUTTable(std::string_view lut);
    // The length of the running base-table blend, capped at 10 s; 0 when none
    // was started.
    float LutBlendTime() const { return m_lutBlendTime; }
    bool IsBlendingLut() const { return IsCoroutineRunning(m_blendRoutine); }
    // The second table (also while it fades out) and its weight in [0, 1].
    const std::string& Lut2() const { return m_lut2; }
    float Lut2Weight() const { return m_blend; }
    BlendState SecondBlendState() const { return m_blendState; }

    // Replaces the base table at once (duration 0 or less) or blends to it
    // over the duration, fading the second table out meanwhile when
    // `fadeIn` is set. A missing table is ignored.
    void SetLUT(std::string_view lut, float duration, bool fadeIn);
    // Sets, fades in or fades out the second table.
    void SetLUT2(std::string_view lut, float duration, bool fadeIn);
    // Copies a terrain skin's block, unless the values are the camera's own.
    void SetTerrainData(const PostProcessingSO* settings, bool skipLUT);

    // The pipeline's shadow values as captured when a settings component
    // was last enabled.
    static float CurrentShadowDistance() { return s_shadowDistance; }
    static float CurrentDepthBias() { return s_depthBias; }
    static float CurrentNormalBias() { return s_normalBias; }

    // Counts every enabling, so a caller can see settings re-applied.
    int EnableCount() const { return m_enableCount; }
    bool Is3DLutUpToDate() const { return m_blendSet; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Every field optional, named as the members; the shaders by name,
    // "m_configSSAO" an object, "m_source" "TerrainSkin" or "Custom",
    // "m_mode" "Render", "DebugDepth", "DebugSSAO" or "DebugHDR".
    void Deserialize(platform::JsonReader& reader) override;

    // ---- fields ----
    ConfigurationSource m_source = ConfigurationSource::Custom;
    Mode m_mode = Mode::Render;
    float m_depthStart = 2.8f;
    float m_depthRange = 1.5f;
    float m_hdrStart = 1.0f;
    float m_hdrRange = 2.0f;
    bool m_bloom = true;
    float m_intensity = 1.65f;
    float m_threshold = 0.45f;
    float m_radius = 1.225f;
    int m_iterations = 3;
    bool m_antiFlicker = true;
    float m_radius2 = 1.85f;  // carried, not used by the passes
    bool m_depthOfField = false;
    float m_dofStart = 1.0f;
    float m_dofEnd = 5.0f;
    float m_dofRadius = 0.794f;
    float m_dofIntensity = 1.0f;
    bool m_fogOfWar = false;
    std::string m_fogOfWarMask;
    platform::Color m_fogOfWarTint = platform::Color(0.35f, 0.5f, 1.0f, 1.0f);
    platform::Color m_fogOfWarTint2 = platform::Color(0.0f, 1.0f, 1.0f, 1.0f);
    float m_fogOfWarNoise = 0.08f;
    float m_fogOfWarDisp = 0.003f;
    float m_fogOfWarScanline = 0.1f;
    float m_fogOfWarScanline2 = 0.15f;
    float m_fogOfWarScanSpeed = 1.0f;
    float m_fogOfWarScanDisp = 0.05f;
    float m_fogOfWarScanSpacing = 250.0f;
    float m_fogOfWarWarp = 0.05f;
    bool m_colorCorrection = true;
    bool m_ambientOcclusion = true;
    bool m_fur = true;
    int m_furLayers = -1;
    int m_furShells = 10;
    bool m_furAlphaNoDepth = false;
    bool m_antiAliasing = true;
    float m_sharpening = 0.125f;
    // Declared shadow values; nothing at run time reads them.
    float m_shadowDistance = 20.0f;
    float m_depthBias = 1.0f;
    float m_normalBias = 0.1f;
    float m_blendDuration = 1.0f;
    std::string m_shader;
    std::string m_blendShader3D;
    std::string m_blendShader2D;
    std::string m_shaderSSAO;

private:
    platform::Routine BlendLUTRoutine(float duration, bool fadeIn);
    void BlendLut();
    void ApplyDepthTextureRule();
    // A strip texture standing for a table key, made once per key.
    std::shared_ptr<platform::Texture> TextureOf(const std::string& key);
    static void MakeSharedLuts();

    platform::Ref<platform::Camera> m_camera;
    std::unique_ptr<platform::Material> m_material;
    std::unique_ptr<platform::Material> m_materialSSAO;
    std::unique_ptr<platform::Material> m_blendMaterial2D;
    std::unique_ptr<platform::Material> m_blendMaterial3D;
    std::shared_ptr<platform::RenderTexture> m_lutBlend3D;
    ConfigSSAO m_configSSAO;
    bool m_hasConfigSSAO = false;
    std::string m_lut;
    std::string m_lut2;
    std::string m_blendTarget;  // the base table a running blend ends on
    float m_blend = 0.25f;
    float m_lutBlendTime = 0.0f;
    BlendState m_blendState = BlendState::None;
    platform::Coroutine m_blendRoutine;
    bool m_blendSet = false;
    bool m_cameraSet = false;
    bool m_hasCalledStart = false;
    bool m_tmpLutIsEmpty = true;
    bool m_useTmpLut = false;
    float m_lastBlend = -1.0f;
    float m_lastGamma = -1.0f;
    int m_enableCount = 0;
    std::unordered_map<std::string, std::shared_ptr<platform::Texture>> m_lutTextures;

    static inline float s_shadowDistance = 0.0f;
    static inline float s_depthBias = 0.0f;
    static inline float s_normalBias = 0.0f;
};

}  // namespace game
