/*
 * Moves an object towards a target height and feeds its materials a sunk factor and a ground tint.
 * The setters only store a target and a start time; Update does the blending and clears each
 * change flag once its time has run out. With no renderers Update returns at once, so the height
 * does not change either.
 */
#include "presentation/effects/SinkableObject.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(SinkableObject);

void SinkableObject::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_groundTint", m_groundTint);
    reader.Optional("m_tintChangeTime", m_tintChangeTime);
    reader.Optional("m_heightChangeTime", m_heightChangeTime);
    reader.Optional("m_threshold", m_threshold);
    reader.Optional("m_intensity", m_intensity);
    reader.Optional("m_updateTint", m_updateTint);
}

void SinkableObject::Start() {
    m_renderers.clear();
    for (platform::Renderer* renderer :
         gameObject()->GetComponentsInChildren<platform::Renderer>(true))
        m_renderers.emplace_back(renderer);
    // The target starts equal to the ground tint, so the first Update sends the authored colour
    // without blending.
    m_targetTint = m_groundTint;
}

void SinkableObject::SetTint(const platform::Color& tint) {
    m_targetTint = tint;
    m_tintChangedAt = platform::Time::time();
    m_updateTint = true;
}

void SinkableObject::SetTargetHeight(float height) {
    m_targetHeight = height;
    m_heightChangedAt = platform::Time::time();
    m_changeHeight = true;
}

void SinkableObject::ToggleSink() {
    // Decides by the target and not the present height, so a toggle in mid-move turns the object
    // back.
    SetTargetHeight(m_targetHeight < -0.1f ? 0.0f : -0.9f);
}

void SinkableObject::Update() {
    if (m_renderers.empty())
        return;
    using platform::Mathf;
    const float now = platform::Time::time();
    platform::Vector3 position = transform()->position();
    // Closes a share of the gap each frame instead of jumping. With the defaults, y = -0.06 aims
    // at 0.5 and y = -0.11 or lower at 1.
    m_fac += (Mathf::Clamp01(m_intensity * (m_threshold - position.y)) - m_fac) *
             Mathf::Clamp01(platform::Time::deltaTime() / m_tintChangeTime);

    // Remembered before the flag is cleared, so that the final colour of a blend still reaches the
    // materials.
    const bool tintThisFrame = m_updateTint;
    if (m_updateTint) {
        const float t = Mathf::Clamp01((now - m_tintChangedAt) / m_tintChangeTime);
        // Each step blends from the current colour with a growing t, so the change speeds up and
        // lands exactly on the target at t = 1. The height below works the same way.
        m_groundTint = platform::Color::Lerp(m_groundTint, m_targetTint, t);
        // A change time of 0 means no SetTint was made, so the initial tint is sent for one frame
        // only.
        m_updateTint = t < 1.0f && m_tintChangedAt > 0.0f;
    }
    if (m_changeHeight) {
        const float t = Mathf::Clamp01((now - m_heightChangedAt) / m_heightChangeTime);
        position.y = Mathf::Lerp(position.y, m_targetHeight, t);
        transform()->SetPosition(position);
        if (t >= 1.0f)
            m_changeHeight = false;
    }
    for (const platform::Ref<platform::Renderer>& ref : m_renderers) {
        platform::Renderer* renderer = ref.Get();
        if (renderer == nullptr)
            continue;
        platform::Material& material = renderer->material();
        material.SetFloat(SCALE, m_fac);
        if (tintThisFrame)
            material.SetColor(TINT, m_groundTint);
    }
}

}  // namespace game
