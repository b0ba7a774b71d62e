// The scene's sun (or moon): its colour, intensity and shadow strength come
// from the terrain skin in force or from its own settings; its shadows follow
// the quality level, and it dims while the camera looks into a building
// whose roof is hidden.
#pragma once

#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Light.h"
#include "platform/routine/Routine.h"
#include "presentation/world/ConfigurationSource.h"

namespace platform {
class Animator;
}  // namespace platform

namespace game {

enum class QualityEnum : int32_t;

class MainLight : public platform::Component {
public:
    static constexpr float FADE_TIME = 2.0f;
    static constexpr float INTERIOR_INTENSITY_MULTIPLIER = 0.4f;

    // The registered main light: the first one enabled; null once it is
    // destroyed.
    static MainLight* Instance() { return s_instance.Get(); }

    // Colour, intensity (times the canopy factor while canopy-and-cloud
    // shadows are on) and shadow strength; shadows by the quality level.
    void Refresh(float intensity, float shadowStrength, const platform::Color& color,
                 bool customShadowsOn);
    // The terrain skin's values; ignored unless the light follows the skin.
    // A skin without sun shadows switches them off after the refresh.
    void SetTerrainData(float intensity, float shadowStrength, const platform::Color& color,
                        bool customShadowsOn, bool mainLightShadows);
    // Fades to 40 % of the last refreshed intensity over two seconds of
    // unscaled time, or back; the opposite change interrupts the fade.
    void SetIsInside(bool isInside);
    bool IsInside() const { return m_isInside; }
    // No shadows at VeryLow, soft ones at every other level.
    void ApplyQualityShadows(QualityEnum level);

    ConfigurationSource Source() const { return m_source; }
    void SetSource(ConfigurationSource source) { m_source = source; }
    void SetCustom(const platform::Color& color, float intensity, float shadows) {
        m_color = color;
        m_intensity = intensity;
        m_shadows = shadows;
    }
    float LastIntensity() const { return m_lastIntensity; }
    bool CustomShadowsWereOn() const { return m_customShadowsOn; }
    // The light it drives; null when the object has none.
    platform::Light* GetLight() const;
    bool IsFading() const;

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    // Fields, all optional: "m_source" ("TerrainSkin", "Custom"), "m_color",
    // "m_intensity", "m_shadows", "m_customShadowFac".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void FindLight();
    platform::Routine Fade(bool toInside);

    ConfigurationSource m_source = ConfigurationSource::TerrainSkin;
    platform::Color m_color = platform::Color::white();
    float m_intensity = 1.0f;
    float m_shadows = 0.0f;
    platform::Ref<platform::Light> m_light;
    float m_customShadowFac = 3.0f;
    platform::Ref<platform::Animator> m_animator;
    bool m_customShadowsOn = false;
    bool m_isInside = false;
    float m_lastIntensity = 0.0f;
    float m_lastShadowStrength = 0.0f;
    platform::Coroutine m_fadeInCoroutine;
    platform::Coroutine m_fadeOutCoroutine;

    static inline platform::Ref<MainLight> s_instance;
};

}  // namespace game
