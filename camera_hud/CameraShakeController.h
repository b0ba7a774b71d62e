// The scene's one way to shake the camera: fires one of four impulse sources
// of the camera rig (explosions, hits, damage to the player, shots) at a
// world position with a velocity, and starts the short hit close-up. What is
// felt is decided by the live camera's ImpulseListenerAtTarget, which the
// camera manager binds here with the camera's framing body.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "camera_hud/CameraHitCloseUp.h"
#include "camera_hud/ImpulseListenerAtTarget.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/render/CameraRig.h"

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

// Scene configuration: each impulse source is the platform::ImpulseSource on
// a child object of the controller, found by its path ("Explosions", "Hits",
// "PlayerDamage", "Shots" unless the fields say otherwise), and the close-up
// is the CameraHitCloseUp at "m_cameraHitCloseUp" (the controller's own
// object by default). What the scene lacks is added when the controller
// wakes, with the defaults of DefaultImpulseSource; a path the scene names
// but does not hold is reported first.
class CameraShakeController : public platform::Component {
public:
    static constexpr platform::Vector3 DEFAULT_IMPULSE_VELOCITY{0.0f, -1.0f, 0.0f};

    // The controller in use; the first one found in the scene when none is
    // set; null when the scene has none (searched again next frame, or once
    // a controller wakes).
    static CameraShakeController* Instance();

    // The transform impulses are felt at (the survivor's camera target);
    // passed on to the bound listener.
    platform::Transform* Target() const;
    void SetTarget(platform::Transform* playerTarget);
    // The live camera's listener and framing body. The body is stored even
    // when null; a call without a listener keeps the previous one.
    void CameraChanged(ImpulseListenerAtTarget* impulseListener,
                       platform::FramingBody* frameTransposer);

    // Fires the source of the type at the position with direction x
    // magnitude, or (0, -1, 0) x magnitude for a zero direction (the
    // direction is not normalised). Without a bound listener it still fires,
    // after an error; a value outside the four types fires nothing.
    void DoImpulse(const platform::Vector3& position, const platform::Vector3& direction,
                   CameraImpulseType impulseType, float magnitude);
    // The hit close-up of the live camera; nothing while no framing body is
    // known.
    void DoCloseUp();

    // The source fired for a type (null for a value outside the four, or
    // while the source is gone).
    platform::ImpulseSource* ImpulseSource(CameraImpulseType type) const;
    // Gives the controller a source of the scene's own instead of the one
    // at its path.
    void SetImpulseSource(CameraImpulseType type, platform::ImpulseSource* source);
    CameraHitCloseUp* HitCloseUp() const { return m_cameraHitCloseUp.Get(); }
    void SetCameraHitCloseUp(CameraHitCloseUp* closeUp) { m_cameraHitCloseUp = closeUp; }
    bool HasFoundListener() const { return m_hasFoundListener; }
    ImpulseListenerAtTarget* CurrentImpulseListener() const {
        return m_currentImpulseListener.Get();
    }
    platform::FramingBody* CurrentFrameTransposer() const { return m_currentFrameTransposer.Get(); }

    // The signal, duration and reach a missing source of the type gets:
    // shots short and close, hits and damage to the player a little longer,
    // explosions long and far-reaching; all on channel 1, the listeners'
    // default.
    static void DefaultImpulseSource(CameraImpulseType type, platform::ImpulseSource& source);

    // Fields "m_explosions", "m_hits", "m_playerDamage", "m_shots" (paths of
    // the sources' objects under the controller) and "m_cameraHitCloseUp"
    // (path of the close-up's object, "" for the controller's own), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

    void Awake() override;
    void OnDestroy() override;

private:
    struct SourceSlot {
        platform::Ref<platform::ImpulseSource> source;
        std::string path;
        bool pathFromScene = false;
    };

    // Finds or adds what the scene configuration lacks; idempotent.
    void SetUpSources();
    SourceSlot* Slot(CameraImpulseType type);
    const SourceSlot* Slot(CameraImpulseType type) const;

    static inline platform::Ref<CameraShakeController> m_instance;
    // The frame whose search found none: a fight asks once per hit, and a
    // scene without a controller is searched once per frame, not per hit.
    // A controller that wakes forgets it.
    static inline int s_missFrame = -1;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;

    SourceSlot m_shots{{}, "Shots", false};
    SourceSlot m_explosions{{}, "Explosions", false};
    SourceSlot m_hits{{}, "Hits", false};
    SourceSlot m_playerDamage{{}, "PlayerDamage", false};
    platform::Ref<CameraHitCloseUp> m_cameraHitCloseUp;
    std::string m_cameraHitCloseUpPath;
    bool m_cameraHitCloseUpPathFromScene = false;
    platform::Ref<platform::Transform> m_target;
    bool m_hasFoundListener = false;
    platform::Ref<platform::FramingBody> m_currentFrameTransposer;
    platform::Ref<ImpulseListenerAtTarget> m_currentImpulseListener;
};

}  // namespace game
