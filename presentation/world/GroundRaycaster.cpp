/*
 * Keeps a character's ground height, depth and normal up to date from occasional ground rays.
 * Raycast stores each hit as a target, and Blend moves the current values towards it on physics
 * steps. Start casts at the character's own position, so the first hit normally comes from there.
 */
#include "presentation/world/GroundRaycaster.h"

#include <algorithm>

#include "core/math/PhysicsExt.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

using platform::Vector3;

REGISTER_COMPONENT(GroundRaycaster);

void GroundRaycaster::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_extraPrecision", m_extraPrecision);
}

void GroundRaycaster::Start() {
    Raycast(transform()->position());
}

void GroundRaycaster::FixedUpdate() {
    const platform::Transform* own = transform();
    const Vector3 point =
        own->position() + own->forward() * (m_extraPrecision ? PROBE_AHEAD_PRECISE : PROBE_AHEAD);
    // Squared distances are compared, which saves a square root. After Start the probe lies 0.4
    // ahead, and 0.16 > 0.1225, so the first step casts again.
    if ((point - m_lastPoint).sqrMagnitude() > (m_extraPrecision ? RAY_SPACING2 : RAY_SPACING))
        Raycast(point);
    if (m_isBlending)
        Blend();
}

void GroundRaycaster::Raycast(Vector3 point) {
    RayHitData hit;
    if (!PhysicsExt::GroundRaycast(point, hit))
        return;
    m_normal = hit.Normal();
    m_groundHeight = hit.Height();
    m_depth = hit.Depth();
    m_groundType = hit.SurfaceType();
    m_stopForceParticles = hit.StopForceFX();
    m_lastPoint = point;
    m_lastRayAt = platform::Time::unscaledTime();
    // The first hit is taken over directly, so the values do not slide in from their defaults.
    if (m_isFirst) {
        m_isFirst = false;
        m_currentHeight = m_groundHeight;
        m_currentDepth = m_depth;
        m_currentNormal = m_normal;
    } else {
        m_isBlending = true;
    }
}

void GroundRaycaster::Blend() {
    if (platform::Time::unscaledTime() - m_lastRayAt < SNAP_TIME) {
        // A 0.02 second step gives t = 0.06, closing 6% of the gap. The clamp prevents overshoot
        // on long steps.
        const float t = std::clamp(platform::Time::fixedDeltaTime() * LERP_RATE, 0.0f, 1.0f);
        m_currentHeight += (m_groundHeight - m_currentHeight) * t;
        m_currentDepth += (m_depth - m_currentDepth) * t;
        m_currentNormal = Vector3::Lerp(m_currentNormal, m_normal, t);
    } else {
        // The lerp only nears its target, so this snap ends the blend exactly on it.
        m_currentHeight = m_groundHeight;
        m_currentDepth = m_depth;
        m_currentNormal = m_normal;
        m_isBlending = false;
    }
}

}  // namespace game
