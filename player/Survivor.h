// The survivor actor in a scene: the player's body, controlled on this
// device when it is the local player.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "actors/sequences/SequenceTypes.h"
#include "combat/DamageGroups.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/time/Time.h"
#include "player/SurvivorLook.h"

namespace game {

class ActorStatModule;
class AudioCue;
class GenericAnimationSequence;
class GenericAnimationSequenceParam;
class SurvivorPlayer;

// TODO: the survivor's initialisation from its player record, equipment,
// camera target, animations and damage roles (Survivor.Initialize, player/),
// with CameraManager.SetupPlayer (camera_hud/); only the local-player flag is
// kept so far.
class Survivor : public platform::Component {
public:
    // Set when the survivor is initialised from its player record.
    bool IsLocalPlayer() const { return m_isLocalPlayer; }
    void SetIsLocalPlayer(bool isLocalPlayer) { m_isLocalPlayer = isLocalPlayer; }

    // The survivor's stats (its object's stat module), or null.
    ActorStatModule* GetActorStatModule() const;

    // The survivor's player record, or null; set by the record when it
    // takes the survivor. Defined in the player library.
    SurvivorPlayer* Player() const;
    void SetPlayer(SurvivorPlayer* player);

    // Plays a generic body animation: with type None, the type of the last
    // generic animation instance that knows `animName`. A request for the
    // animation already running merges into it. The playing sequence, or
    // null with `callback` told false. `audioCue` is carried for callers
    // that name one; the animation's own step plays its sound. Defined in
    // the player library.
    GenericAnimationSequence* PlayAnimation(const std::string& animName, float duration,
                                            bool showProgressBar, const std::string& sprite,
                                            SequenceTypes sequenceType, const AudioCue* audioCue,
                                            std::function<void(bool)> callback);
    GenericAnimationSequence* PlayAnimation(const std::string& animName,
                                            std::function<void(bool)> callback,
                                            float duration = 1.0f, bool showProgressBar = true) {
        return PlayAnimation(animName, duration, showProgressBar, std::string(),
                             SequenceTypes::None, nullptr, std::move(callback));
    }

    // The object the camera follows; a child of the survivor while attached.
    platform::Transform* CameraTarget() const { return m_cameraTarget.Get(); }
    void SetCameraTarget(platform::Transform* target) {
        m_cameraTarget = target;
        m_isCameraTargetConnected = target != nullptr;
        m_cameraTargetHome = target != nullptr ? target->localPosition() : platform::Vector3();
        m_reconnectDuration = 0.0f;
    }
    bool IsCameraTargetConnected() const { return m_isCameraTargetConnected; }
    // Unparents the camera target where it is, so the camera stops following.
    void DetachCameraTarget() {
        if (!m_cameraTarget || !m_isCameraTargetConnected)
            return;
        m_cameraTarget->SetParent(nullptr, true);
        m_isCameraTargetConnected = false;
        m_reconnectDuration = 0.0f;
    }
    // Parents the camera target back and moves it onto its place on the
    // survivor over `duration` seconds (at once for 0).
    void ReconnectCameraTarget(float duration) {
        if (!m_cameraTarget)
            return;
        m_cameraTarget->SetParent(transform(), true);
        m_isCameraTargetConnected = true;
        m_reconnectFrom = m_cameraTarget->localPosition();
        m_reconnectElapsed = 0.0f;
        m_reconnectDuration = duration;
        if (duration <= 0.0f)
            m_cameraTarget->SetLocalPosition(m_cameraTargetHome);
    }
    // Moves a reconnecting camera target on by the frame time.
    void Update() override {
        if (m_reconnectDuration <= 0.0f || !m_cameraTarget)
            return;
        m_reconnectElapsed += platform::Time::deltaTime();
        const float t = std::min(m_reconnectElapsed / m_reconnectDuration, 1.0f);
        m_cameraTarget->SetLocalPosition(
            platform::Vector3::Lerp(m_reconnectFrom, m_cameraTargetHome, t));
        if (t >= 1.0f)
            m_reconnectDuration = 0.0f;
    }

    // An item is waiting to be equipped (its object still loading).
    bool IsPendingItemToBeEquipped() const { return m_pendingItemToBeEquipped; }
    void SetPendingItemToBeEquipped(bool pending) { m_pendingItemToBeEquipped = pending; }

    // True asks the state switcher for the intro sequence; false stops it,
    // and logs when no intro runs. Whether the intro started or stopped.
    // Defined in the player library.
    bool ToggleIntroMode(bool toggle);

    // The groups the survivor's attacks may hit.
    DamageGroups DoDamageTo() const { return m_doDamageTo; }
    void SetDoDamageTo(DamageGroups groups) { m_doDamageTo = groups; }

    // The player's options changed: for the local player, 360-degree
    // auto-aim follows the simple-controls option. Defined in the player
    // library.
    // TODO: re-check the aim step of a running grenade throw once throws
    // exist.
    void OptionsChanged();
    // Simple controls aim at targets all around the survivor.
    bool AutoAim360() const { return m_autoAim360; }

    // Refreshes the look from the player record and rebuilds the visual
    // model with it; the callback (may be empty) gets the success, false
    // without a player record. Defined in the player library.
    void CreateVisualSurvivor(std::function<void(bool)> callback, bool firstTime);
    // The look the visual model was last built with, and how often it was
    // built.
    const SurvivorLook& Look() const { return m_look; }
    int VisualBuilds() const { return m_visualBuilds; }
    // The model's root; the survivor's own object when none is set.
    platform::Transform* VisualParent() const {
        return m_visualParent ? m_visualParent.Get() : transform();
    }
    void SetVisualParent(platform::Transform* visualParent) { m_visualParent = visualParent; }

private:
    bool m_isLocalPlayer = false;
    platform::Ref<SurvivorPlayer> m_player;
    DamageGroups m_doDamageTo = DamageGroups::None;
    platform::Ref<platform::Transform> m_cameraTarget;
    bool m_isCameraTargetConnected = false;
    platform::Vector3 m_cameraTargetHome;
    platform::Vector3 m_reconnectFrom;
    float m_reconnectElapsed = 0.0f;
    float m_reconnectDuration = 0.0f;
    bool m_pendingItemToBeEquipped = false;
    bool m_autoAim360 = false;
    SurvivorLook m_look;
    int m_visualBuilds = 0;
    platform::Ref<platform::Transform> m_visualParent;
    // Every generic animation request reuses this one record.
    std::shared_ptr<GenericAnimationSequenceParam> m_animationParam;
};

}  // namespace game
