// Test-scene components for world feedback one mechanism at a time: camera
// shakes from keys and clicks, hit effects on clicked targets, a hinged door
// the player opens by walking in, a bullet that records what it hits and a
// spear thrown along the game's ballistic arc.
#pragma once

#include <string>
#include <vector>

#include "combat/ProjectileData.h"
#include "core/timing/Timer.h"
#include "needs/IContextualActionTarget.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace platform {
class AudioClip;
class Collider;
class Dropdown;
class Renderer;
class Rigidbody;
}  // namespace platform

namespace game {

class CameraShakeController;
class Survivor;

// Keys 1 to 3 and the left button fire the camera shake's impulses.
class ShakeTester : public platform::Component {
public:
    void Awake() override;
    void Update() override;

    void SetController(CameraShakeController* controller);
    void SetTarget(platform::Transform* target) { m_target = target; }
    void SetShootMagnitude(float magnitude) { m_shootMagnitude = magnitude; }

private:
    platform::Ref<CameraShakeController> m_cameraShakeController;
    platform::Ref<platform::Transform> m_target;
    float m_shootMagnitude = 1.0f;
};

// A door on a hinge that swings open when the player walks in and closes
// from its contextual action; its godrays fade with the opening.
class DoorTest : public platform::Component, public IContextualActionTarget {
public:
    static constexpr int PLAYER_LAYER = 10;
    static constexpr float OPEN_ANGLE = 179.9f;
    static constexpr float OPENED_ANGLE = 179.5f;
    static constexpr float CLOSED_ANGLE = 0.5f;
    // Below this the doorway is shut enough to block again.
    static constexpr float COLLIDER_ANGLE = 18.0f;
    static constexpr float SWING_RATE = 2.5f;
    static constexpr float GODRAYS_FULL_ANGLE = 70.0f;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(platform::Collider* other) override;
    void OnTriggerExit(platform::Collider* other) override;

    // Open with nobody in the doorway.
    bool IsActive() const;
    bool IsOpen() const { return m_isOpen; }
    void SetOpen(bool open) { m_isOpen = open; }
    bool InTransition() const { return m_inTransition; }

    bool CanBeInteracted(const ContextualActionUser* user) const override;
    // Closes the door.
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    bool BindWithContextualActionSource(ContextualActionTypes type) const override;
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}
    void ReadyToStartInteraction(ContextualActionSource* /*source*/,
                                 ContextualActionUser* /*user*/) override {}
    void DisableVisual() {}

    // "m_isOpen", "m_audioClip" (a clip key), optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetParts(platform::Transform* door, platform::Collider* collider,
                  const std::vector<platform::Renderer*>& godrays);
    void SetAudioClip(const platform::AudioClip* clip) { m_audioClip = clip; }

private:
    void StartTransition();
    void SetGodraysAlpha(float alpha);
    void SetColliderEnabled(bool enabled);
    void ApplyAngle();

    bool m_isOpen = false;
    platform::Ref<platform::Transform> m_door;
    platform::Ref<platform::Collider> m_collider;
    std::vector<platform::Ref<platform::Renderer>> m_godrays;
    const platform::AudioClip* m_audioClip = nullptr;  // shared asset, not owned
    bool m_inTransition = false;
    bool m_oldOpen = false;
    bool m_hasCollider = false;
    platform::Ref<platform::GameObject> m_playerInDoor;
    // The hinge's angle, kept here: read back from a rotation past 90
    // degrees the Euler angles may come out flipped.
    float m_angle = 0.0f;
    platform::Vector3 m_hingeTilt;
    bool m_godraysShown = true;
};

// A shot for drivers that move it themselves: records its first contacts.
class TestBullet : public platform::Component {
public:
    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    platform::Rigidbody* MyRigidbody() const;
    bool Collided() const { return m_collision; }
    platform::Transform* CollisionTransform() const { return m_collisionTransform.Get(); }
    const std::string& Id() const { return m_id; }

    platform::Vector3 direction;
    platform::Ref<Survivor> owner;
    float timeAlive = 0.0f;
    float distanceAlive = 0.0f;
    bool isCritical = false;

private:
    platform::Ref<platform::Rigidbody> m_rigidbody;
    bool m_collision = false;
    platform::Ref<platform::Transform> m_collisionTransform;
    std::string m_id;
};

// Clicks play the chosen hit effect on what they hit, as a weapon's hit does.
class FXHitsTestScene : public platform::Component {
public:
    void Awake() override;
    void Update() override;

    void SetDropdowns(platform::Dropdown* hitType, platform::Dropdown* material,
                      platform::Dropdown* intensity);
    int HitTypeIndex() const { return m_hitTypeIndex; }
    int MaterialIndex() const { return m_materialIndex; }
    int IntensityIndex() const { return m_intensityIndex; }

private:
    platform::Ref<platform::Dropdown> m_hitTypeDropdown;
    platform::Ref<platform::Dropdown> m_materialDropdown;
    platform::Ref<platform::Dropdown> m_intensityDropdown;
    int m_hitTypeIndex = 0;
    int m_materialIndex = 0;
    int m_intensityIndex = 0;
};

// R puts the spear back; Space throws it onto the target over an arc that
// peaks m_height above it.
class TestSpear : public platform::Component {
public:
    void Awake() override;
    void Update() override;

    void ResetSpear();
    // False, with nothing thrown, when the target lies above the peak.
    bool Throw();

    // "m_height", "m_orientationPrecision", "m_gizmoPrecision", optional.
    void Deserialize(platform::JsonReader& reader) override;
    void SetParts(platform::Transform* spear, platform::Transform* target, float height);
    bool Shooting() const { return m_shoot; }
    const ProjectileData& Projectile() const { return m_projectileData; }

private:
    platform::Ref<platform::Transform> m_spear;
    platform::Ref<platform::Transform> m_target;
    float m_height = 0.0f;
    float m_orientationPrecision = 1.0f;
    int m_gizmoPrecision = 10;
    bool m_shoot = false;
    Timer m_timer;
    ProjectileData m_projectileData;
    platform::Vector3 m_origin;
    platform::Vector3 m_awakePosSpear;
    platform::Quaternion m_awakeRotSpear = platform::Quaternion::identity();
};

}  // namespace game
