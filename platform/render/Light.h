// A light of the scene: its kind, colour and reach, its shadows, and what
// light baking made of it (baked, mixed or realtime, and the occlusion-mask
// channel of its baked shadows). Headless it lights nothing; the render
// pipeline uploads its constants for each camera.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/object/Component.h"

namespace platform {

enum class LightType { Spot, Directional, Point };
enum class LightShadows { None, Hard, Soft };
enum class LightmapBakeType { Realtime, Baked, Mixed };
enum class MixedLightingMode { IndexedShadows, Subtractive, Shadowmask };

struct LightBakingOutput {
    // The occlusion-probe index of a mixed light, -1 for none.
    int probeOcclusionLightIndex = -1;
    // The shadow-mask channel (0 to 3) of a mixed light, -1 for none.
    int occlusionMaskChannel = -1;
    LightmapBakeType lightmapBakeType = LightmapBakeType::Realtime;
    MixedLightingMode mixedLightingMode = MixedLightingMode::IndexedShadows;
    bool isBaked = false;
};

class Light : public Component {
public:
    LightType type() const { return m_type; }
    void SetType(LightType type) { m_type = type; }
    const Color& color() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    // Colour times intensity, as the shaders receive it.
    Color finalColor() const {
        return Color(m_color.r * m_intensity, m_color.g * m_intensity, m_color.b * m_intensity,
                     m_color.a);
    }
    float range() const { return m_range; }
    void SetRange(float range) { m_range = range; }
    // Full cone angles in degrees.
    float spotAngle() const { return m_spotAngle; }
    void SetSpotAngle(float degrees) { m_spotAngle = degrees; }
    float innerSpotAngle() const { return m_innerSpotAngle; }
    void SetInnerSpotAngle(float degrees) { m_innerSpotAngle = degrees; }
    LightShadows shadows() const { return m_shadows; }
    void SetShadows(LightShadows shadows) { m_shadows = shadows; }
    // How dark its shadows are, 0 (none) to 1; 1 at start.
    float shadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = strength; }
    const LightBakingOutput& bakingOutput() const { return m_bakingOutput; }
    void SetBakingOutput(const LightBakingOutput& output) { m_bakingOutput = output; }
    // The layers the light lights, one bit per layer; all by default.
    int cullingMask() const { return m_cullingMask; }
    void SetCullingMask(int mask) { m_cullingMask = mask; }

    // The enabled lights on active objects, in the order they were enabled.
    static const std::vector<Ref<Light>>& activeLights() { return ActiveList(); }

    void OnEnable() override;
    void OnDisable() override;
    // Fields, all optional: "lightType" ("Spot", "Directional", "Point"),
    // "color", "intensity", "range", "spotAngle", "innerSpotAngle",
    // "shadows" ("None", "Hard", "Soft"), "cullingMask", "occlusionMaskChannel",
    // "lightmapBakeType" ("Realtime", "Baked", "Mixed").
    void Deserialize(JsonReader& reader) override;

private:
    static std::vector<Ref<Light>>& ActiveList();

    LightType m_type = LightType::Point;
    Color m_color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    float m_intensity = 1.0f;
    float m_range = 10.0f;
    float m_spotAngle = 30.0f;
    float m_innerSpotAngle = 21.80208f;
    LightShadows m_shadows = LightShadows::None;
    float m_shadowStrength = 1.0f;
    LightBakingOutput m_bakingOutput;
    int m_cullingMask = -1;
};

}  // namespace platform
