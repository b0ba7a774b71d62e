// The scene's one way to shake the camera: fires one of four impulse sources
// of the camera rig (explosions, hits, damage to the player, shots) at a
// world position with a velocity, and starts the short hit close-up.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace game {

enum class CameraImpulseType : int32_t { Explosion = 0, Hits = 1, PlayerDamage = 2, Shots = 3 };

inline constexpr std::pair<std::string_view, CameraImpulseType> kCameraImpulseTypeNames[] = {
    {"Explosion", CameraImpulseType::Explosion},
    {"Hits", CameraImpulseType::Hits},
    {"PlayerDamage", CameraImpulseType::PlayerDamage},
    {"Shots", CameraImpulseType::Shots},
};
constexpr std::span<const std::pair<std::string_view, CameraImpulseType>> EnumNames(
    CameraImpulseType) {
    return kCameraImpulseTypeNames;
}

// One impulse source of the rig: what it emitted, for the listeners that
// sample the sum of the active impulses.
// TODO: signal shapes, durations and reach of the rig's sources, and the
// listeners that feel them, once the camera rig has virtual cameras
// (CameraManager, camera_hud/); only the emissions are kept so far.
class CameraImpulseSource {
public:
    void GenerateImpulseAt(const platform::Vector3& position, const platform::Vector3& velocity) {
        m_lastPosition = position;
        m_lastVelocity = velocity;
        ++m_impulseCount;
    }
    int ImpulseCount() const { return m_impulseCount; }
    const platform::Vector3& LastPosition() const { return m_lastPosition; }
    const platform::Vector3& LastVelocity() const { return m_lastVelocity; }

private:
    platform::Vector3 m_lastPosition;
    platform::Vector3 m_lastVelocity;
    int m_impulseCount = 0;
};

// The listener of a live virtual camera: where impulses are felt.
class ImpulseListenerAtTarget : public platform::Component {
public:
    void SetTarget(platform::Transform* target);
    platform::Transform* Target() const;

private:
    platform::Ref<platform::Transform> m_target;
};

class CameraShakeController : public platform::Component {
public:
    static constexpr platform::Vector3 DEFAULT_IMPULSE_VELOCITY{0.0f, -1.0f, 0.0f};

    // The controller in use; the first one found in the scene when none is
    // set; null when the scene has none.
    static CameraShakeController* Instance();

    // The transform impulses are felt at (the survivor's camera target).
    void SetTarget(platform::Transform* playerTarget);
    // The live camera's listener; a call without one keeps the previous.
    void CameraChanged(ImpulseListenerAtTarget* impulseListener);

    // Fires the source of the type at the position with direction x
    // magnitude, or (0, -1, 0) x magnitude for a zero direction. Without a
    // bound listener it still fires, after an error.
    void DoImpulse(const platform::Vector3& position, const platform::Vector3& direction,
                   CameraImpulseType impulseType, float magnitude);
    // The hit close-up of the live camera.
    // TODO: the close-up drives the framing body of the live virtual camera,
    // which the camera rig does not have yet; until then it does nothing, as
    // with no framing body known.
    void DoCloseUp();

    const CameraImpulseSource& ImpulseSource(CameraImpulseType type) const;

    void OnDestroy() override;

private:
    std::array<CameraImpulseSource, 4> m_sources{};
    platform::Ref<platform::Transform> m_target;
    platform::Ref<ImpulseListenerAtTarget> m_currentImpulseListener;
    bool m_hasFoundListener = false;
};

}  // namespace game
