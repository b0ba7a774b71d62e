// A terrain skin: the outdoor look of a scene as data (summer, winter, night,
// burnt...). Its brushes, tints, water, wind, sky, reflections and sun become
// global shader values and render settings when it is applied; the sun, the
// canopy shadows and the main camera's post-processing are told about it.
// The statics say what the skin applied last allows (storms, the torch).
#pragma once

#include <array>
#include <memory>

#include "platform/assets/ScriptableObject.h"
#include "platform/core/RunState.h"
#include "platform/math/Color.h"
#include "platform/object/Object.h"

namespace platform {
class Material;
class Texture;
}  // namespace platform

namespace game {

class CustomShadows;
class PostProcessingSO;

class TerrainSkinSO : public platform::ScriptableObject {
public:
    // Each skin gets its own id when it is made; never -1.
    TerrainSkinSO() : m_instanceId(s_nextInstanceId++) {}

    // The instance id of the skin applied last; -1 before any and after
    // CleanSkinData.
    static int CurrentSkinId() { return s_currentSkinId; }
    // The skin applied last wants canopy-and-cloud shadows and the quality
    // level and the scene allow them; true before any skin.
    static bool CustomShadowsOn() { return s_customShadowsOn; }
    // The skin applied last allows storms; false before any.
    static bool StormControllerOn() { return s_stormControllerOn; }
    static void SetStormControllerOn(bool value) { s_stormControllerOn = value; }
    // The skin applied last lights the survivor's torch; false before any.
    static bool PlayerTorchOn() { return s_playerTorchOn; }
    static void SetPlayerTorchOn(bool value) { s_playerTorchOn = value; }

    // Pushes the skin into the global shader values and the render
    // settings, and tells the main light, the canopy shadows and the main
    // camera. A given canopy-shadow component is remembered for later
    // applications without one; skipLUT leaves the camera's colour table as
    // it is.
    void Apply(CustomShadows* customShadows, bool skipLUT) const;
    // Clears the eight brush textures and forgets the applied skin; the
    // loading screen runs it before a scene change.
    static void CleanSkinData();

    int GetInstanceID() const { return m_instanceId; }
    const platform::Color& LightColor() const { return m_lightColor; }
    float LightIntensity() const { return m_lightIntensity; }
    float LightShadows() const { return m_lightShadows; }
    bool MainLightShadows() const { return m_mainLightShadows; }
    bool PlayerTorch() const { return m_playerTorch; }
    bool StormController() const { return m_stormController; }
    bool CloudsAndCanopy() const { return m_cloudsAndCanopy; }
    const std::shared_ptr<platform::Material>& SkyboxMaterial() const { return m_skyboxMaterial; }
    // The camera's post-processing while the skin is applied; null for none.
    const PostProcessingSO* PostProcessing() const { return m_postProcessing; }

    // Every field optional. Textures, the sky material and the reflection
    // cubemap are named ("m_albedo1": "Summer Grass"); "m_postProcessing" is
    // the key of a post-processing profile ("render/NightProfile"). Colours
    // as elsewhere in content.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::array<std::shared_ptr<platform::Texture>, 4> m_albedo;
    std::array<std::shared_ptr<platform::Texture>, 4> m_normal;
    std::array<float, 4> m_tiling{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color m_grassTint1 = Bytes(36, 58, 19);
    platform::Color m_grassTint2 = Bytes(58, 65, 35);
    platform::Color m_dirtMapTint = Bytes(6, 8, 10);
    platform::Color m_brushIndirect1 = Bytes(124, 202, 3);
    platform::Color m_brushIndirect2 = Bytes(130, 39, 18);
    platform::Color m_brushIndirect3 = Bytes(191, 64, 0);
    platform::Color m_brushIndirect4 = Bytes(191, 89, 7);
    float m_brushTiling = 0.25f;
    float m_specularity = 1.4f;
    float m_specPower = 20.0f;
    float m_prevailingWind = 0.3f;
    float m_prevailingWindDirection = 180.0f;
    float m_puddleAlpha = 0.81f;
    float m_puddleCubeMap = 0.125f;
    float m_puddleFrensel = 5.0f;
    std::shared_ptr<platform::Material> m_skyboxMaterial;
    float m_skyboxIntensity = 1.0f;
    std::shared_ptr<platform::Texture> m_reflectionCubemap;
    float m_reflectionIntensity = 1.0f;
    platform::Color m_ambientLight = Bytes(10, 10, 10);
    platform::Color m_lightColor = Bytes(255, 245, 196);
    float m_lightIntensity = 2.0f;
    float m_lightShadows = 0.8f;
    float m_canopyShadows = 0.975f;
    const PostProcessingSO* m_postProcessing = nullptr;
    bool m_cloudsAndCanopy = true;
    bool m_canopyOnlyInPlayMode = false;
    bool m_stormController = false;
    bool m_playerTorch = false;
    bool m_mainLightShadows = true;
    int m_instanceId;
    // The canopy shadows of the last application that named them; empty
    // once they are destroyed with their scene.
    mutable platform::Ref<CustomShadows> m_customShadows;

    static constexpr platform::Color Bytes(int r, int g, int b) {
        return platform::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                               static_cast<float>(b) / 255.0f, 1.0f);
    }

    static inline int s_nextInstanceId = 1;
    static inline int s_currentSkinId = -1;
    static inline bool s_customShadowsOn = true;
    static inline bool s_stormControllerOn = false;
    static inline bool s_playerTorchOn = false;
    // A new run starts without a skin (RunState, run by Engine::Reset).
    static inline const bool s_runStateReset = platform::RunState::Register([] {
        s_currentSkinId = -1;
        s_customShadowsOn = true;
        s_stormControllerOn = false;
        s_playerTorchOn = false;
    });
};

}  // namespace game
