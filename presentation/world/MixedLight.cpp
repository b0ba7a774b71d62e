/*
 * Keeps a light's baked or real-time state and reports changes of it to the RealtimeLightmap.
 * Setup takes a first snapshot of the light; while runtime updates are on, Update has
 * CheckLightProperties compare the light with it and call SetBaked when the state must flip.
 * m_isBaked is the state wished for, m_cacheBaked the one in force, and the culling mask follows
 * the latter.
 */
#include "presentation/world/MixedLight.h"

#include <cmath>

#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/world/RealtimeLightmap.h"

namespace game {

REGISTER_COMPONENT(MixedLight);

namespace {

platform::Vector4 ColorOf(const platform::Light& light) {
    const platform::Color& c = light.color();
    return {c.r, c.g, c.b, c.a};
}

bool Differs(float a, float b) {
    return std::abs(a - b) > CachedLight::SIGMA;
}

}  // namespace

CachedLight::CachedLight(const platform::Light& light)
    : m_enabled(light.enabled()),
      m_range(light.range()),
      m_intensity(light.intensity()),
      m_spotAngle(light.spotAngle()),
      m_type(light.type()),
      m_color(ColorOf(light)) {}

bool CachedLight::IsDifferent(const platform::Light* light) const {
    if (light == nullptr)
        return true;
    const platform::Vector4 colour = ColorOf(*light);
    const platform::Vector4 d(colour.x - m_color.x, colour.y - m_color.y, colour.z - m_color.z,
                              colour.w - m_color.w);
    // The squared distance is compared, so the threshold for colour is 0.01, not 0.0001: one
    // channel off by 0.02 gives 0.0004 and counts, one off by 0.005 gives 0.000025 and does not.
    if (d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w > SIGMA)
        return true;
    if (Differs(light->range(), m_range) || Differs(light->intensity(), m_intensity))
        return true;
    if (light->type() != m_type)
        return true;
    return light->type() == platform::LightType::Spot && Differs(light->spotAngle(), m_spotAngle);
}

platform::Light* MixedLight::Light() {
    Setup();
    return m_light.Get();
}

void MixedLight::SetRuntimeUpdate(bool update) {
    m_runtimeUpdate = update;
    SetUpdateSleeping(!update);
}

// Marked as done only once a light is found, so a call made too early can be repeated.
void MixedLight::Setup() {
    if (m_isSetup)
        return;
    platform::Light* light = GetComponent<platform::Light>();
    if (light == nullptr)
        return;
    m_isSetup = true;
    m_ignoreNextChange = true;
    m_cacheBaked = m_isBaked;
    m_light = light;
    m_transform = transform();
    m_cachedLight = CachedLight(*light);
}

// Called from both OnEnable and Start: if no lightmap exists yet at the first call, the second
// gets another chance. The flag keeps the light from registering twice.
void MixedLight::RegisterWithManager() {
    m_manager = RealtimeLightmap::Instance();
    if (RealtimeLightmap* manager = m_manager.Get(); manager != nullptr && !m_isRegistered) {
        manager->Register(this);
        m_isRegistered = true;
    }
}

void MixedLight::Start() {
    Setup();
    RegisterWithManager();
    SetUpdateSleeping(!m_runtimeUpdate);
}

void MixedLight::OnEnable() {
    RegisterWithManager();
}

void MixedLight::OnDisable() {
    if (!m_isSetup)
        return;
    RealtimeLightmap* manager = m_manager.Get();
    if (manager == nullptr)
        return;
    if (m_isRegistered) {
        manager->Deregister(this);
        m_manager.Reset();
        m_isRegistered = false;
        // The wished state is restored, so a light disabled while real-time counts as baked when
        // it comes back and registers again.
        m_cacheBaked = m_isBaked;
    } else {
        m_cacheBaked = false;
    }
}

void MixedLight::OnDestroy() {
    if (!m_isSetup)
        return;
    if (RealtimeLightmap* manager = m_manager.Get(); manager != nullptr && m_isRegistered) {
        manager->Deregister(this);
        m_manager.Reset();
    }
}

void MixedLight::Update() {
    if (!m_isSetup || !m_runtimeUpdate) {
        SetUpdateSleeping(true);
        return;
    }
    CheckLightProperties();
}

// One check moves the state by at most one step. A baked light that changed turns real-time, stays
// so while each check finds a new change, and is baked again at the first quiet one. The first
// change after Setup is swallowed through m_ignoreNextChange.
void MixedLight::CheckLightProperties() {
    platform::Light* light = m_light.Get();
    if (light == nullptr || !light->enabled())
        return;
    bool wanted = m_isBaked && light->enabled();
    bool changed = false;
    // The flag is cleared so that the next check sees only new movement. A property change made at
    // the same time is left in the snapshot comparison and found one check later.
    if (platform::Transform* own = m_transform.Get(); own != nullptr && own->hasChanged()) {
        own->SetHasChanged(false);
        changed = true;
    } else if (m_cachedLight.IsDifferent(light)) {
        m_cachedLight = CachedLight(*light);
        changed = true;
    }
    if (wanted && changed) {
        if (!m_ignoreNextChange)
            wanted = false;
        m_ignoreNextChange = false;
    } else if (!m_cacheBaked && m_isBaked) {
        wanted = true;
    }
    if (wanted != m_cacheBaked)
        SetBaked(wanted);
}

void MixedLight::SetBaked(bool state) {
    // Must be set before the manager is told, because LightStatusChanged reads it through IsBaked.
    // With a manager the mask is not touched here; it is refreshed after the bake that adds or
    // drops the light.
    m_cacheBaked = state;
    if (!m_manager) {
        platform::Debug::LogWarning("Light had to search for manager! This is expensive.");
        m_manager = RealtimeLightmap::Instance();
    }
    if (RealtimeLightmap* manager = m_manager.Get())
        manager->LightStatusChanged(this);
    else
        RefreshCullingMask();
}

void MixedLight::RefreshCullingMask() {
    if (platform::Light* light = m_light.Get())
        light->SetCullingMask(m_cacheBaked ? m_bakedCullingMask : m_unbakedCullingMask);
}

void MixedLight::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_isBaked", m_isBaked);
    reader.Optional("m_runtimeUpdate", m_runtimeUpdate);
    reader.Optional("m_bakedCullingMask", m_bakedCullingMask);
    reader.Optional("m_unbakedCullingMask", m_unbakedCullingMask);
    m_cacheBaked = m_isBaked;
}

}  // namespace game
