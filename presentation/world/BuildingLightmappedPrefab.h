// A building that carries its own baked lighting, so it can be placed, moved
// and rebuilt while the game runs: its lightmap and shadow mask, written into
// its renderers' own materials, the baked state of its lights, its roof shown
// or hidden while a survivor is inside, and a grid of light probes over its
// interior that dynamic objects inside read (CustomLightProbeReader).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/SphericalHarmonicsL2.h"
#include "presentation/world/BakedLightingData.h"
#include "presentation/world/TorchLight.h"

namespace platform {
class GameObject;
class JsonReader;
class Material;
class Texture;
class Transform;
}  // namespace platform

namespace game {

class BuildingLightmappedPrefab : public platform::Component {
public:
    // "_SoftFactor" of an interior material.
    static constexpr float SHADOW_DARKEN_FAC = 8.0f;

    // False without a roof object; else whether the roof is shown. Setting it
    // without a roof object does nothing.
    bool RoofIsVisible() const;
    void SetRoofIsVisible(bool visible);
    // The roof, and the shadow-only ceiling and the interior the other way
    // round; the sun dims while the roof is hidden.
    void ShowRoof(bool show);
    // The roof as the bake wants it: the interior always shown.
    void EnableCeilingForBaking(bool show);

    // Where dynamic objects inside take their reflections from; may be null.
    platform::Transform* ReflectionProbeOverride() const {
        return m_reflectionProbeOverrideAnchor.Get();
    }
    // What a survivor's torch does inside.
    TorchLight::State ForceLightState() const { return m_forceLightState; }

    // Gives every light its baked state again.
    void Apply();
    // Writes the bake into each baked renderer's own materials.
    void ReplaceMaterials();
    void SetMaterialData(platform::Material* material, const RendererDataMap* rendererData) const;
    static void ClearMaterialData(platform::Material* material);

    // The building's probe and occlusion at a world position, blended from
    // the four grid points around it, into element 0 of each; a position
    // outside the grid reads its edge. Nothing when either array is empty or
    // the building has no probe data.
    void ReadProbesBilinear(const platform::Vector3& worldPos,
                            std::span<platform::SphericalHarmonicsL2> probeData,
                            std::span<platform::Vector4> occData) const;
    // Grid point (i, j), clamped to the grid; zero without probe data.
    platform::SphericalHarmonicsL2 GetGridProbe(int i, int j) const;
    platform::Vector4 GetGridOcc(int i, int j) const;
    // Where point (i, j), clamped to the grid, is stored; -1 for an empty grid.
    int GetDataIndex(int i, int j) const;
    // The grid and its two arrays agree: nX by nZ points, each with a probe
    // and an occlusion, over a grid of some size. Checked when the data is set.
    bool HasProbeData() const { return m_hasProbeData; }

    // The bake's result, for content and tests. SetProbeGrid checks the data
    // once and reports a mismatch, which then counts as no probe data.
    void SetLightMaps(std::shared_ptr<platform::Texture> lightMap,
                      std::shared_ptr<platform::Texture> shadowMask);
    void SetRoofObjects(platform::GameObject* ceiling, platform::GameObject* shadowOnlyCeiling,
                        platform::GameObject* inside);
    void SetReflectionProbeOverride(platform::Transform* anchor) {
        m_reflectionProbeOverrideAnchor = anchor;
    }
    void SetForceLightState(TorchLight::State state) { m_forceLightState = state; }
    void SetRenderers(std::vector<RendererDataMap> renderers) {
        m_renderers = std::move(renderers);
    }
    const std::vector<RendererDataMap>& Renderers() const { return m_renderers; }
    void SetLights(std::vector<LightDataMap> lights) { m_lights = std::move(lights); }
    const std::vector<LightDataMap>& Lights() const { return m_lights; }
    void SetProbeGrid(const LightProbeGridSettings& grid, const platform::Vector3& gridCorner,
                      const platform::Vector3& gridSize,
                      std::vector<platform::SphericalHarmonicsL2> probeData,
                      std::vector<platform::Vector4> occlusionData);
    const LightProbeGridSettings& Grid() const { return m_grid; }

    // Objects by path below the building: "m_ceiling", "m_shadowOnlyCeiling",
    // "m_inside", "m_reflectionProbeOverrideAnchor"; "m_forceLightState"
    // ("None", "ForceOn", "ForceOff", "ForceOffQuality"); the records
    // "m_renderers" and "m_lights", each naming its object by path
    // ("m_renderer", "m_light"); the grid "m_grid", "m_bakedGrid",
    // "m_gridCorner", "m_gridSize"; "m_probeData" (27 numbers a point: red,
    // green, blue coefficients) and "m_occlusionData" (4 a point); the bake
    // settings. All optional.
    void Deserialize(platform::JsonReader& reader) override;
    // Finds the objects content named and checks the probe data.
    void Awake() override;
    void OnEnable() override;
    void Start() override;

private:
    void CheckProbeData();

    bool m_hasShadowMask = true;
    std::shared_ptr<platform::Texture> m_lightMap;
    std::shared_ptr<platform::Texture> m_shadowMask;
    platform::Ref<platform::GameObject> m_ceiling;
    platform::Ref<platform::GameObject> m_shadowOnlyCeiling;
    platform::Ref<platform::GameObject> m_inside;
    platform::Ref<platform::Transform> m_reflectionProbeOverrideAnchor;
    LightProbeGridSettings m_grid;
    LightProbeGridSettings m_bakedGrid;
    std::vector<RendererDataMap> m_renderers;
    std::vector<LightDataMap> m_lights;
    int m_uniqueMaterialCount = 0;
    std::vector<platform::SphericalHarmonicsL2> m_probeData;
    std::vector<platform::Vector4> m_occlusionData;
    platform::Vector3 m_gridCorner;
    platform::Vector3 m_gridSize;
    bool m_isMaskOn = false;
    bool m_forceCompressed = true;
    TextureSizeEnum m_lightmapMaxSize = TextureSizeEnum::_512;
    TextureSizeEnum m_shadowMaskMaxSize = TextureSizeEnum::_1024;
    float m_bakeLightmapResolution = 43.0f;
    TorchLight::State m_forceLightState = TorchLight::State::None;
    bool m_initialized = false;
    bool m_hasProbeData = false;

    // What content names by path, found when the building wakes.
    std::string m_ceilingPath;
    std::string m_shadowOnlyCeilingPath;
    std::string m_insidePath;
    std::string m_anchorPath;
    std::vector<std::string> m_rendererPaths;
    std::vector<std::string> m_lightPaths;
};

}  // namespace game
