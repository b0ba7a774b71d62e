/*
 * Turns an aimed point and a normalized force into a ballistic arc, used both to preview a throw
 * and to launch the thrown body. While aiming, SetTrajectoryLine snaps the target to the floor,
 * moves the marker and samples the arc into the line that Awake prepared; DisableLineRenderer
 * hides both again. Throw solves its arc with the same helpers, spawns the prefab and stores its
 * rigid body in m_lastThrowableObjectInstance, which ApplyInitialRotation and Launch then read.
 * The hit itself is described by GeneratePartialDamage, from the owner and the weapon's settings.
 */
#include "combat/ThrowableObject.h"

#include <algorithm>
#include <array>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DamageManager.h"
#include "combat/IDamageDoer.h"
#include "core/math/ProjectileMath.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace game {

// With this default curve the peak height grows in proportion to the force, until Deserialize
// reads another curve.
ThrowableObject::ThrowableObject()
    : m_heightPerDistance(platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

ThrowableObject::~ThrowableObject() = default;

void ThrowableObject::Deserialize(platform::JsonReader& reader) {
    Weapon::Deserialize(reader);
    reader.Optional("m_throwStateName", m_throwStateName);
    reader.Optional("m_reloadThrowableStateName", m_reloadThrowableStateName);
    reader.Optional("m_minDistance", m_minDistance);
    reader.Optional("m_maxDistance", m_maxDistance);
    reader.Optional("m_layerFloor", m_layerFloor);
    reader.Optional("m_targetFloor", m_targetFloor);
    reader.Optional("m_throwableObjectPrefab", m_throwableObjectPrefab);
    reader.Optional("m_originOffset", m_originOffset);
    reader.Optional("m_offsetBulletRotation", m_offsetBulletRotation);
    reader.OptionalEnum("m_defaultHitForce", m_defaultHitForce, EnumNames(HitForceTypes{}));
    reader.OptionalEnum("m_defaultFXHitIntensity", m_defaultFXHitIntensity,
                        EnumNames(FXHitIntensities{}));
    reader.OptionalEnum("m_deathHitPresetType", m_deathHitPresetType,
                        EnumNames(DeathHitPresetTypes{}));
    reader.Optional("m_maxHeight", m_maxHeight);
    platform::ReadAnimationCurve(reader, "m_heightPerDistance", m_heightPerDistance);
    reader.Optional("m_torqueForce", m_torqueForce);
    reader.Optional("m_hasTrajectoryLine", m_hasTrajectoryLine);
    reader.Optional("m_hasFloorPoint", m_hasFloorPoint);
}

void ThrowableObject::Awake() {
    Weapon::Awake();
    if (m_hasTrajectoryLine) {
        platform::LineRenderer* line =
            gameObject()->GetComponentInChildren<platform::LineRenderer>(true);
        if (line == nullptr)
            line = gameObject()->AddComponent<platform::LineRenderer>();
        // The line stays hidden until SetTrajectoryLine has given it points; enabled here, it
        // would draw whatever positions it already holds.
        line->SetEnabled(false);
        m_trajectoryLineRenderer = line;
    }
    // The check for an existing instance keeps a repeated Awake from spawning a second marker.
    // Without a marker the handle stays empty, which is why its users test it first.
    if (m_hasFloorPoint && !m_targetFloor.empty() && !m_targetFloorInstance) {
        if (platform::GameObject* prefab = Prefabs::Get(m_targetFloor)) {
            m_targetFloorInstance = Prefabs::Instantiate(prefab);
            if (m_targetFloorInstance)
                m_targetFloorInstance->SetActive(false);
        }
    }
}

// The marker is an object of its own that Awake instantiated without attaching it to the weapon,
// so it has to be destroyed explicitly or it would outlive the weapon.
void ThrowableObject::OnDestroy() {
    if (platform::GameObject* marker = m_targetFloorInstance.Get())
        platform::Object::Destroy(marker);
    m_targetFloorInstance.Reset();
    Weapon::OnDestroy();
}

void ThrowableObject::SetUpItemStats() {
    Weapon::SetUpItemStats();
    ActorStatModule* stats = GetActorStatModule();
    m_shootRatio =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::ShootRatio, true) : nullptr;
}

// A weapon without the stat, or without a stat module, falls back to 1.
float ThrowableObject::GetShootRatioTime() const {
    return m_shootRatio != nullptr ? m_shootRatio->TotalValue() : 1.0f;
}

platform::Collider* ThrowableObject::Collider() const {
    platform::Rigidbody* body = VisualRigidbody();
    return body != nullptr ? body->gameObject()->GetComponentInChildren<platform::Collider>(true)
                           : nullptr;
}

platform::Rigidbody* ThrowableObject::LastThrowableObjectInstance() const {
    return m_lastThrowableObjectInstance.Get();
}

platform::LineRenderer* ThrowableObject::TrajectoryLineRenderer() const {
    return m_trajectoryLineRenderer.Get();
}

platform::GameObject* ThrowableObject::TargetFloorInstance() const {
    return m_targetFloorInstance.Get();
}

// The offset is turned about the vertical axis only, because the height difference is dropped from
// the facing. An offset of (0, 0, 1) therefore moves the start one unit horizontally towards the
// target, however high or low that target is.
platform::Vector3 ThrowableObject::GetDamageOriginWithOffset(
    const platform::Vector3& target) const {
    const IDamageDoer* owner = Owner();
    const platform::Vector3 origin =
        owner != nullptr ? owner->GetDamageOrigin() : transform()->position();
    platform::Vector3 facing = target - origin;
    facing.y = 0.0f;
    // Straight above or below the origin there is no facing: the offset
    // keeps the world's axes.
    const platform::Quaternion rotation = facing.sqrMagnitude() > 1e-8f
                                              ? platform::Quaternion::LookRotation(facing)
                                              : platform::Quaternion::identity();
    return origin + rotation * m_originOffset;
}

// The curve's result is clamped to 0..1, so no curve can lift the peak above m_maxHeight. With a
// maximum of 4, a curve value of 0.5 gives 2, and a value of 1.5 still gives 4.
float ThrowableObject::PeakHeightForForce(float forceNormalized) const {
    return m_maxHeight * platform::Mathf::Clamp01(m_heightPerDistance.Evaluate(forceNormalized));
}

// Peak height is measured from the origin, not from the world's zero. With a peak of 2, a target 1
// above the origin keeps the 2, while a target 3 above it raises the peak to 3 plus the margin.
// Gravity is passed on with its sign, as the physics engine's y component.
ProjectileData ThrowableObject::ComputeArc(const platform::Vector3& origin,
                                           const platform::Vector3& target, float peakHeight) {
    const float gravity = platform::Physics::gravity().y;
    const platform::Vector3 displacement = target - origin;
    // An arc that peaks at or below its target never comes down onto it
    // (the fall time would be the root of a negative number, or zero with
    // an endless horizontal speed): it tops out a little above the target.
    const float height =
        displacement.y >= peakHeight ? displacement.y + TARGET_ABOVE_PEAK_MARGIN : peakHeight;
    platform::Vector3 velocity;
    float peakTime = 0.0f;
    float targetTime = 0.0f;
    ProjectileMath::ComputeProjectileWithPeakHeight(displacement, height, gravity, velocity,
                                                    peakTime, targetTime);
    return ProjectileData(origin, velocity, gravity, peakTime, targetTime);
}

void ThrowableObject::Throw(const platform::Vector3& origin, const platform::Vector3& target,
                            float forceHeightNormalized) {
    m_isThrown = true;
    m_throwOrigin = origin;
    m_throwTarget = target;
    m_throwForceHeight = forceHeightNormalized;
    // SetTrajectoryLine goes through the same two helpers, so the throw follows the previewed
    // curve when the caller passes the same origin, landing point and force.
    m_lastProjectileData = ComputeArc(origin, target, PeakHeightForForce(forceHeightNormalized));

    platform::GameObject* prefab =
        m_throwableObjectPrefab.empty() ? nullptr : Prefabs::Get(m_throwableObjectPrefab);
    if (prefab == nullptr) {
        platform::Debug::LogError("[ERROR] The throwable " + name() + " has no object to throw.");
        return;
    }
    platform::GameObject* flying = Prefabs::Instantiate(prefab);
    platform::Rigidbody* body =
        flying != nullptr ? flying->GetComponent<platform::Rigidbody>() : nullptr;
    if (body == nullptr) {
        platform::Debug::LogError("[ERROR] The object thrown by " + name() + " has no rigid body.");
        if (flying != nullptr)
            platform::Object::Destroy(flying);
        return;
    }
    flying->transform()->SetPositionAndRotation(transform()->position(),
                                                platform::Quaternion::identity());
    // Must be set before the two calls below, since both take the body from this handle and return
    // silently when it is empty.
    m_lastThrowableObjectInstance = body;
    flying->transform()->SetPosition(origin);
    // Rotation comes before the launch because the launch torque is given in the body's own axes.
    ApplyInitialRotation(m_lastProjectileData);
    Launch(m_lastProjectileData);
}

void ThrowableObject::ApplyInitialRotation(const ProjectileData& projectileData) {
    platform::Rigidbody* body = m_lastThrowableObjectInstance.Get();
    if (body == nullptr)
        return;
    const platform::Vector3& velocity = projectileData.LaunchVelocity();
    const platform::Quaternion look = velocity.sqrMagnitude() > 1e-8f
                                          ? platform::Quaternion::LookRotation(velocity)
                                          : platform::Quaternion::identity();
    // The offset is multiplied on the right, so it turns the model in its own axes after it faces
    // the flight direction. An offset of (90, 0, 0) tips it a quarter turn about its own x axis,
    // whichever way it is thrown.
    body->transform()->SetRotation(look * platform::Quaternion::Euler(m_offsetBulletRotation));
}

void ThrowableObject::Launch(const ProjectileData& projectileData) {
    platform::Rigidbody* body = m_lastThrowableObjectInstance.Get();
    if (body == nullptr)
        return;
    // The velocity is set directly, so the body's mass does not change the arc. The torque is an
    // impulse, so the resulting spin does depend on the body's inertia.
    body->SetVelocity(projectileData.LaunchVelocity());
    body->AddRelativeTorque(m_torqueForce, platform::ForceMode::Impulse);
}

// Without an owner the damage carries doer id 0 and type None. Each call requests an attack id and
// draws a new random number, so two calls for one hit need not give equal results.
PartialDamage ThrowableObject::GeneratePartialDamage() {
    const IDamageDoer* owner = Owner();
    const int32_t doerId = owner != nullptr ? owner->GetEntityId() : 0;
    const DamageDoerTypes doerType =
        owner != nullptr ? owner->GetDamageDoerType() : DamageDoerTypes::None;
    return PartialDamage(DamageManager::NewAttackId(doerId), doerId, doerType, GetDamageOrigin(),
                         GetDamageSourceType(), GetFXMaterial(), GetFxHitType(), GetDeathType(),
                         GetAmputableOption(), WeaponDamageQuantity(), m_defaultHitForce,
                         m_defaultFXHitIntensity, DamageType(), GetDamageGroup(),
                         m_deathHitPresetType, false, CalculateStoppingPower(),
                         platform::Random::Range(0.0f, 1.0f));
}

bool ThrowableObject::SnapTargetToFloor(const platform::Vector3& position,
                                        platform::RaycastHit& raycastHit) {
    // The ray starts m_maxHeight above the point, so floor somewhat higher than the aim is found
    // too. With a maximum of 4 and a point at height 1 it starts at 5: floor at 3 is hit, a ledge
    // at 6 is missed, and a ledge at 4 wins over the ground beneath it.
    const platform::Vector3 from = position + platform::Vector3::up() * m_maxHeight;
    const bool hit = platform::Physics::Raycast(from, platform::Vector3::down(), raycastHit,
                                                platform::Mathf::Infinity, m_layerFloor);
    if (platform::GameObject* marker = m_targetFloorInstance.Get()) {
        if (hit) {
            marker->transform()->SetPositionAndRotation(
                raycastHit.point,
                platform::Quaternion::FromToRotation(platform::Vector3::up(), raycastHit.normal));
        }
        // With no floor below, the marker is hidden instead of staying at its last spot.
        marker->SetActive(hit);
    }
    return hit;
}

void ThrowableObject::SetTrajectoryLine(const platform::Vector3& target, float forceNormalized) {
    platform::Vector3 landing = target;
    platform::RaycastHit hit;
    // This runs before the line is checked, so a weapon with a marker but no line still gets its
    // marker moved. When no floor is found the arc ends at the raw target.
    if (SnapTargetToFloor(target, hit))
        landing = hit.point;
    platform::LineRenderer* line = m_trajectoryLineRenderer.Get();
    if (line == nullptr)
        return;
    const platform::Vector3 origin = GetDamageOriginWithOffset(landing);
    const ProjectileData arc = ComputeArc(origin, landing, PeakHeightForForce(forceNormalized));
    std::array<platform::Vector3, TRAJECTORY_LINE_POINTS> points;
    const int last = TRAJECTORY_LINE_POINTS - 1;
    // Points are spaced evenly in time, from 0 at the origin to TargetTime at the landing. Five
    // points would sit at 0, 0.25, 0.5, 0.75 and 1 of the flight. The count must be at least 2, or
    // the division is by zero.
    for (int i = 0; i <= last; ++i)
        points[static_cast<size_t>(i)] = arc.GetPositionAtTime(
            static_cast<float>(i) / static_cast<float>(last) * arc.TargetTime());
    line->SetPositions(points);
    line->SetEnabled(true);
}

// Hides the preview but keeps both objects, so the next SetTrajectoryLine can show them again.
void ThrowableObject::DisableLineRenderer() {
    if (platform::LineRenderer* line = m_trajectoryLineRenderer.Get())
        line->SetEnabled(false);
    if (platform::GameObject* marker = m_targetFloorInstance.Get())
        marker->SetActive(false);
}

}  // namespace game
