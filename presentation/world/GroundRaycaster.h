// Tells a character what it stands on: the ground's height and normal, the
// water depth and the kind of surface. It casts a ground ray only once a point
// just ahead of the character has moved far enough since the last ray, and
// blends height, depth and normal towards each new hit over up to a second.
#pragma once

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "presentation/world/GroundTypeComponent.h"

namespace game {

class GroundRaycaster : public platform::Component {
public:
    static constexpr float LERP_RATE = 3.0f;
    static constexpr float SNAP_TIME = 1.0f;
    // How far ahead of the character the probe point lies, and how far
    // (squared) it must move before the next ray.
    static constexpr float PROBE_AHEAD = 0.4f;
    static constexpr float RAY_SPACING = 0.35f * 0.35f;
    static constexpr float PROBE_AHEAD_PRECISE = 0.05f;
    static constexpr float RAY_SPACING2 = 0.025f * 0.025f;

    float Depth() const { return m_currentDepth; }
    float GroundHeight() const { return m_currentHeight; }
    float GroundHeightRaw() const { return m_groundHeight; }
    platform::Vector3 GroundNormal() const { return m_currentNormal; }
    GroundType GetGroundType() const { return m_groundType; }
    bool StopForceParticles() const { return m_stopForceParticles; }
    // Unscaled time of the last ray that hit; a character standing still
    // keeps it.
    float LastRayAt() const { return m_lastRayAt; }

    // Casts the ground ray under point at once. A miss changes nothing, so
    // the next physics step tries again.
    void Raycast(platform::Vector3 point);

    // Field: "m_extraPrecision" (probe closer and more often).
    void Deserialize(platform::JsonReader& reader) override;
    void Start() override;
    void FixedUpdate() override;

    bool m_extraPrecision = false;

    // The blended results, which the readers use; their owner (or a test
    // without level geometry) may also set them, and a probe that hits
    // nothing leaves them as they are.
    float m_currentHeight = 0.0f;
    platform::Vector3 m_currentNormal = platform::Vector3::up();
    float m_currentDepth = 0.0f;
    // Of the last hit.
    GroundType m_groundType = GroundType::Default;
    bool m_stopForceParticles = false;

private:
    void Blend();

    platform::Vector3 m_lastPoint = platform::Vector3::zero();
    platform::Vector3 m_normal = platform::Vector3::up();
    float m_groundHeight = 0.0f;
    float m_depth = 0.0f;
    float m_lastRayAt = 0.0f;
    bool m_isFirst = true;
    bool m_isBlending = false;
};

}  // namespace game
