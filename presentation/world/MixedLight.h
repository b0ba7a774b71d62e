// A point or spot light of the scenery that lives in the realtime lightmap
// while it is still: its culling mask then leaves it out of the real-time
// lights. While it moves or changes it turns real-time, and it is baked back
// at the first check in which it did not change.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/Light.h"

namespace platform {
class Transform;
}

namespace game {

class RealtimeLightmap;

// A light's properties at the last check.
class CachedLight {
public:
    static constexpr float SIGMA = 0.0001f;

    CachedLight() = default;
    explicit CachedLight(const platform::Light& light);

    // True for no light, or when its colour, range, intensity, type or (for
    // spot lights) cone differs from the cached one. The enabled flag is not
    // compared.
    bool IsDifferent(const platform::Light* light) const;

private:
    bool m_enabled = false;
    float m_range = 0.0f;
    float m_intensity = 0.0f;
    float m_spotAngle = 0.0f;
    platform::LightType m_type = platform::LightType::Point;
    platform::Vector4 m_color;
};

class MixedLight : public platform::Component {
public:
    // Layers 0 to 14 and 16.
    static constexpr int DEFAULT_CULLING_MASK = 0x17FFF;

    // Before set-up the wanted state, after it the state in force.
    bool IsBaked() const { return m_isSetup ? m_cacheBaked : m_isBaked; }
    // The wanted state; applied at the next check.
    void SetIsBaked(bool baked) { m_isBaked = baked; }
    // Switched off by the lightmap's distance culling.
    bool IsCulled() const { return m_isCulled; }
    void SetIsCulled(bool culled) { m_isCulled = culled; }
    // Sets the light up first; null without a light on the object.
    platform::Light* Light();

    bool RuntimeUpdate() const { return m_runtimeUpdate; }
    void SetRuntimeUpdate(bool update);
    void SetCullingMasks(int baked, int unbaked) {
        m_bakedCullingMask = baked;
        m_unbakedCullingMask = unbaked;
    }

    // Once, with a light on the object.
    void Setup();
    // Turns the light real-time while it changes and baked again when it is
    // still (only while the light component is enabled).
    void CheckLightProperties();
    void SetBaked(bool state);
    void RefreshCullingMask();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    // Fields, all optional: "m_isBaked", "m_runtimeUpdate",
    // "m_bakedCullingMask", "m_unbakedCullingMask".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void RegisterWithManager();

    bool m_isBaked = true;
    bool m_runtimeUpdate = false;
    int m_bakedCullingMask = DEFAULT_CULLING_MASK;
    int m_unbakedCullingMask = DEFAULT_CULLING_MASK;
    platform::Ref<platform::Light> m_light;
    bool m_isSetup = false;
    bool m_cacheBaked = true;
    bool m_ignoreNextChange = true;
    bool m_isRegistered = false;
    bool m_isCulled = false;
    platform::Ref<RealtimeLightmap> m_manager;
    CachedLight m_cachedLight;
    platform::Ref<platform::Transform> m_transform;
};

}  // namespace game
