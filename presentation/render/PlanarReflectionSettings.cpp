/*
 * Tracks the reflective objects and moves the mirror plane to their mean height. Registering or
 * removing an object recomputes the target; the plane then either jumps there or is carried there
 * by Update over the following frames. One enabled component at a time holds the static instance
 * slot.
 */
#include "presentation/render/PlanarReflectionSettings.h"

#include <algorithm>

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "presentation/QualityController.h"
#include "presentation/world/TerrainManager.h"

namespace game {

REGISTER_COMPONENT(PlanarReflectionSettings);

namespace {
// Closer than this, the plane takes a new height at once; an approach ends
// there.
constexpr float SNAP_DISTANCE = 0.01f;
}  // namespace

void PlanarReflectionSettings::Register(platform::GameObject* obj) {
    if (obj == nullptr)
        return;
    if (std::find(m_reflectors.begin(), m_reflectors.end(), obj) == m_reflectors.end())
        m_reflectors.emplace_back(obj);
    // Runs once per component, and before the refresh, so that the distance to the target is
    // measured from the ground.
    if (!m_isSetup) {
        m_isSetup = true;
        // A plane left at zero lies on the terrain's ground.
        if (platform::Mathf::Abs(m_offset) <= 0.00001f)
            m_offset = TerrainManager::GroundLevel();
    }
    RefreshOffset();
}

void PlanarReflectionSettings::Deregister(platform::GameObject* obj) {
    if (obj == nullptr)
        return;
    const auto found = std::find(m_reflectors.begin(), m_reflectors.end(), obj);
    if (found != m_reflectors.end())
        m_reflectors.erase(found);
    RefreshOffset();
}

bool PlanarReflectionSettings::IsActive() const {
    return enabled() && !m_reflectors.empty() && QualityController::PlanarReflectionsEnabled();
}

// Called only when the list is changed, so a reflector that moves later doesn't shift the target
// by itself. Destroyed objects are left out of both sum and count.
void PlanarReflectionSettings::RefreshOffset() {
    if (!m_autoOffset || m_reflectors.empty())
        return;
    float sum = 0.0f;
    int existing = 0;
    for (const platform::Ref<platform::GameObject>& reflector : m_reflectors) {
        if (const platform::GameObject* go = reflector.Get()) {
            sum += go->transform()->position().y;
            ++existing;
        }
    }
    if (existing == 0)
        return;
    const float target = sum / static_cast<float>(existing);
    if (platform::Mathf::Abs(target - m_offset) >= SNAP_DISTANCE) {
        m_targetOffset = target;
        m_blend = true;
    } else {
        m_offset = target;
        m_targetOffset = target;
        m_blend = false;
    }
}

void PlanarReflectionSettings::Update() {
    if (!m_blend)
        return;
    // Each frame covers a share of what remains: 0.1 s gives 0.1 / 0.5 = 0.2, taking 0.5 to 0.62
    // on the way to 1.1. Unscaled time keeps this going while the game's time scale is zero.
    const float rate = platform::Mathf::Clamp01(platform::Time::unscaledDeltaTime() / BLEND_TIME);
    m_offset += (m_targetOffset - m_offset) * rate;
    // Shrinking steps alone would only creep towards the target; the snap ends the blend on the
    // exact height.
    if (platform::Mathf::Abs(m_targetOffset - m_offset) < SNAP_DISTANCE) {
        m_offset = m_targetOffset;
        m_blend = false;
    }
}

void PlanarReflectionSettings::OnEnable() {
    if (!s_instance)
        s_instance = this;
}

void PlanarReflectionSettings::OnDisable() {
    // Another component may hold the slot, and disabling this one must not clear it.
    if (s_instance.Get() == this)
        s_instance.Reset();
}

void PlanarReflectionSettings::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance.Reset();
    m_reflectors.clear();
}

void PlanarReflectionSettings::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_skyColor", m_skyColor);
    reader.Optional("m_layerMask", m_layerMask);
    reader.Optional("m_resolution", m_resolution);
    reader.Optional("m_offset", m_offset);
    reader.Optional("m_cullRequired", m_cullRequired);
    reader.Optional("m_glInvert", m_glInvert);
    reader.Optional("m_autoOffset", m_autoOffset);
}

}  // namespace game
