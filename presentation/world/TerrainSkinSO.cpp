/*
 * Turns a terrain skin definition into the look of the running scene. Deserialize fills the skin
 * from JSON; Apply then pushes its values into global shader properties, the render settings, the
 * canopy and cloud shadows, the main light and the main camera's post-processing. Static members
 * record which skin was applied last and which effects it switched on, so one skin's Apply
 * replaces another's state. CleanSkinData drops the global textures and that record.
 */
#include "presentation/world/TerrainSkinSO.h"

#include <cmath>
#include <string>

#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "presentation/PostProcessingSettings.h"
#include "presentation/QualityController.h"
#include "presentation/render/CustomShadows.h"
#include "presentation/world/MainLight.h"
#include "presentation/world/NamedTexture.h"

namespace game {

REGISTER_ASSET(TerrainSkinSO);

namespace {

// Entry i belongs to m_albedo[i] and m_normal[i] and carries the number i + 1. Apply and
// CleanSkinData share these tables, so each texture slot that is set can also be cleared.
constexpr const char* kSkinAlbedoNames[] = {"_Brush1A", "_Brush2A", "_Brush3A", "_Brush4A"};
constexpr const char* kSkinNormalNames[] = {"_Brush1N", "_Brush2N", "_Brush3N", "_Brush4N"};

// Copies the components unchanged, with no colour space conversion.
platform::Vector4 SkinColorVector(const platform::Color& c) {
    return platform::Vector4(c.r, c.g, c.b, c.a);
}

void SetSkinColor(std::string_view name, const platform::Color& color) {
    platform::Shader::SetGlobalVector(platform::Shader::PropertyToID(name), SkinColorVector(color));
}

}  // namespace

// Can be repeated at will, as each step overwrites what the previous skin left. A null
// customShadows means the object remembered from an earlier call on this skin; skipLUT is handed
// on to the post-processing.
void TerrainSkinSO::Apply(CustomShadows* customShadows, bool skipLUT) const {
    using platform::Shader;
    // The terrain compares this id with its own skin's to notice that another skin was applied in
    // between.
    s_currentSkinId = m_instanceId;

    // Empty slots are written too, so a texture of the previous skin does not linger.
    for (int i = 0; i < 4; ++i) {
        Shader::SetGlobalTexture(Shader::PropertyToID(kSkinAlbedoNames[i]), m_albedo[i]);
        Shader::SetGlobalTexture(Shader::PropertyToID(kSkinNormalNames[i]), m_normal[i]);
    }
    Shader::SetGlobalVector(Shader::PropertyToID("_BrushTiling"),
                            platform::Vector4(m_tiling[0], m_tiling[1], m_tiling[2], m_tiling[3]));
    SetSkinColor("_GrassTint1", m_grassTint1);
    SetSkinColor("_GrassTint2", m_grassTint2);
    SetSkinColor("_DirtTint", m_dirtMapTint);
    SetSkinColor("_BrushIndirect1", m_brushIndirect1);
    SetSkinColor("_BrushIndirect2", m_brushIndirect2);
    SetSkinColor("_BrushIndirect3", m_brushIndirect3);
    SetSkinColor("_BrushIndirect4", m_brushIndirect4);
    SetSkinColor("_TerrainAmbientLight", m_ambientLight);
    Shader::SetGlobalVector(Shader::PropertyToID("_TerrainData"),
                            platform::Vector4(m_specularity, m_specPower, m_brushTiling, 0.0f));
    Shader::SetGlobalVector(
        Shader::PropertyToID("_WaterData"),
        platform::Vector4(m_puddleAlpha, m_puddleCubeMap, m_puddleFrensel, 0.0f));

    // A skin without a skybox keeps the one in place, though its intensity below still applies.
    // The comparison is by pointer and avoids setting the same material again.
    if (m_skyboxMaterial != nullptr && m_skyboxMaterial != platform::RenderSettings::skybox())
        platform::RenderSettings::SetSkybox(m_skyboxMaterial);
    platform::RenderSettings::SetAmbientIntensity(m_skyboxIntensity);
    // Custom mode is switched on together with a new cubemap; a skin without one leaves both the
    // cubemap and the mode as they are.
    if (m_reflectionCubemap != nullptr &&
        m_reflectionCubemap != platform::RenderSettings::customReflection()) {
        platform::RenderSettings::SetCustomReflection(m_reflectionCubemap);
        platform::RenderSettings::SetDefaultReflectionMode(platform::DefaultReflectionMode::Custom);
    }
    platform::RenderSettings::SetReflectionIntensity(m_reflectionIntensity);
    // Comes after the sky, ambient and reflection settings so that it works from the new values.
    platform::RenderSettings::UpdateEnvironment();

    const int stormData = Shader::PropertyToID("_StormData");
    // The vector is read first because only y and z are the skin's; x and w must survive. The
    // direction is in degrees: a wind of 2 at 90 gives y of about 0 and z = 2.
    platform::Vector4 storm = Shader::GetGlobalVector(stormData);
    const float direction = m_prevailingWindDirection * platform::Mathf::Deg2Rad;
    storm.y = m_prevailingWind * std::cos(direction);
    storm.z = m_prevailingWind * std::sin(direction);
    Shader::SetGlobalVector(stormData, storm);

    if (customShadows != nullptr)
        m_customShadows = customShadows;
    // Clouds need the skin's consent, the quality setting and a shadow object. If the object is
    // missing, the flag is cleared below, so the statics and the main light are not told of clouds
    // that nothing draws.
    bool clouds = m_cloudsAndCanopy && QualityController::CanopyAndCloudsEnabled();
    if (CustomShadows* remembered = m_customShadows.Get()) {
        remembered->SetStrength(m_canopyShadows);
        remembered->SetActive(clouds);
    } else {
        clouds = false;
    }

    s_customShadowsOn = clouds;
    s_stormControllerOn = m_stormController;
    s_playerTorchOn = m_playerTorch;

    if (MainLight* light = MainLight::Instance())
        light->SetTerrainData(m_lightIntensity, m_lightShadows, m_lightColor, clouds,
                              m_mainLightShadows);
    // Without a main camera, or without the settings component on it, the post-processing step is
    // skipped and the rest of the skin still holds.
    if (platform::Camera* camera = platform::Camera::main()) {
        if (auto* settings = camera->GetComponent<PostProcessingSettings>())
            settings->SetTerrainData(m_postProcessing, skipLUT);
    }
}

// Clears just the eight brush textures and the id; colours, render settings, shadows and the
// effect flags keep the last skin's values.
void TerrainSkinSO::CleanSkinData() {
    using platform::Shader;
    for (int i = 0; i < 4; ++i) {
        Shader::SetGlobalTexture(Shader::PropertyToID(kSkinAlbedoNames[i]), nullptr);
        Shader::SetGlobalTexture(Shader::PropertyToID(kSkinNormalNames[i]), nullptr);
    }
    // -1 stands for no skin applied.
    s_currentSkinId = -1;
}

// Every field is optional. Bad values are reported through the reader under the field's name.
void TerrainSkinSO::Deserialize(platform::JsonReader& reader) {
    for (int i = 0; i < 4; ++i) {
        // Names in the file count from 1: index 0 reads m_albedo1, m_normal1 and m_tiling1.
        const std::string n = std::to_string(i + 1);
        ReadNamedTexture(reader, "m_albedo" + n, m_albedo[i]);
        ReadNamedTexture(reader, "m_normal" + n, m_normal[i]);
        reader.Optional("m_tiling" + n, m_tiling[i]);
    }
    reader.Optional("m_grassTint1", m_grassTint1);
    reader.Optional("m_grassTint2", m_grassTint2);
    reader.Optional("m_dirtMapTint", m_dirtMapTint);
    reader.Optional("m_brushIndirect1", m_brushIndirect1);
    reader.Optional("m_brushIndirect2", m_brushIndirect2);
    reader.Optional("m_brushIndirect3", m_brushIndirect3);
    reader.Optional("m_brushIndirect4", m_brushIndirect4);
    reader.Optional("m_brushTiling", m_brushTiling);
    reader.Optional("m_specularity", m_specularity);
    reader.Optional("m_specPower", m_specPower);
    reader.Optional("m_prevailingWind", m_prevailingWind);
    reader.Optional("m_prevailingWindDirection", m_prevailingWindDirection);
    reader.Optional("m_puddleAlpha", m_puddleAlpha);
    reader.Optional("m_puddleCubeMap", m_puddleCubeMap);
    reader.Optional("m_puddleFrensel", m_puddleFrensel);
    std::string sky;
    // An empty name counts as no skybox. Each skin creates its own material, so two skins naming
    // the same sky hold different pointers, and Apply treats them as different.
    if (reader.Optional("m_skyboxMaterial", sky) && !sky.empty())
        m_skyboxMaterial = std::make_shared<platform::Material>(sky);
    reader.Optional("m_skyboxIntensity", m_skyboxIntensity);
    ReadNamedTexture(reader, "m_reflectionCubemap", m_reflectionCubemap);
    reader.Optional("m_reflectionIntensity", m_reflectionIntensity);
    reader.Optional("m_ambientLight", m_ambientLight);
    reader.Optional("m_lightColor", m_lightColor);
    reader.Optional("m_lightIntensity", m_lightIntensity);
    reader.Optional("m_lightShadows", m_lightShadows);
    reader.Optional("m_canopyShadows", m_canopyShadows);
    std::string profile;
    // The load gets this reader's error list, so problems inside the profile surface with the
    // skin's own; the error below adds which field asked for it. An empty name leaves the skin
    // without a profile.
    if (reader.Optional("m_postProcessing", profile) && !profile.empty()) {
        m_postProcessing =
            platform::AssetDatabase::Load<PostProcessingSO>(profile, &reader.Errors());
        if (m_postProcessing == nullptr)
            reader.Error("m_postProcessing", "'" + profile + "' is not a post-processing profile");
    }
    reader.Optional("m_cloudsAndCanopy", m_cloudsAndCanopy);
    reader.Optional("m_canopyOnlyInPlayMode", m_canopyOnlyInPlayMode);
    reader.Optional("m_stormController", m_stormController);
    reader.Optional("m_playerTorch", m_playerTorch);
    reader.Optional("m_mainLightShadows", m_mainLightShadows);
}

}  // namespace game
