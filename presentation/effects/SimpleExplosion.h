// Procedural world effects: a growing, fading explosion sphere, and blood
// decals projected onto what a shot hits, stretched along the surface the
// shot grazes.
#pragma once

#include <string>
#include <vector>

#include "core/math/MinMax.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/render/Renderer.h"

namespace game {

// Grows from the minimum to the maximum radius over its duration while its
// tint fades by the intensity curve, then hides its renderers.
class SimpleExplosion : public platform::Component {
public:
    static constexpr const char* TINT = "_Tint";

    void Reset();
    void SetRenderers(std::vector<platform::Ref<platform::Renderer>> renderers) {
        m_renderers = std::move(renderers);
    }
    const MinMaxFloat& Radius() const { return m_radius; }

    // "m_duration", "m_radius" ({ "m_min", "m_max" } within 0 to 30),
    // "m_renderers" (paths below this object).
    void Deserialize(platform::JsonReader& reader) override;
    void OnEnable() override;
    void Update() override;

private:
    float m_duration = 0.5f;
    MinMaxFloat m_radius{0.0f, 30.0f, 2.0f, 8.0f};
    platform::AnimationCurve m_intensity =
        platform::AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
    std::vector<platform::Ref<platform::Renderer>> m_renderers;
    std::vector<std::string> m_rendererPaths;
    float m_startTime = 0.0f;
    std::vector<platform::Color> m_colors;
    bool m_freshStart = true;
};

// Projects decals onto the first surface a ray meets in its layers.
class DynamicDecalGenerator : public platform::Component {
public:
    static constexpr float STRETCH_FAC = 7.0f;
    static constexpr float MAX_STRETCH = 4.0f;

    static DynamicDecalGenerator* Instance() { return m_instance.Get(); }

    // The decal object made, or null when nothing was hit or there is no
    // template.
    platform::GameObject* Project(const platform::Vector3& origin,
                                  const platform::Vector3& direction, float maxDistance);
    // Five projections of length 5: forward, down, back, right and left.
    void Test();

    void SetLayerMask(int layerMask) { m_layerMask = layerMask; }
    void SetBloodSplats(std::vector<platform::Ref<platform::GameObject>> splats) {
        m_bloodSplats = std::move(splats);
    }

    // "m_layerMask", "m_bloodSplats" (template ids).
    void Deserialize(platform::JsonReader& reader) override;
    void Awake() override;
    void OnDestroy() override;

private:
    int m_layerMask = 0;
    std::vector<platform::Ref<platform::GameObject>> m_bloodSplats;
    platform::Vector3 m_debugStart;
    platform::Vector3 m_debugEnd;
    static inline platform::Ref<DynamicDecalGenerator> m_instance;
};

}  // namespace game
