// The base of thrown weapons (grenades, throwing knives): while the survivor
// aims it previews the arc with a line and a floor marker; on the throw it
// computes the arc for the chosen peak height, creates the flying object
// from its template and launches it.
#pragma once

#include <string>

#include "combat/PartialDamage.h"
#include "combat/ProjectileData.h"
#include "combat/Weapon.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Vector3.h"
#include "platform/physics/Physics.h"

namespace platform {
class Collider;
class GameObject;
class LineRenderer;
class Rigidbody;
}  // namespace platform

namespace game {

class ThrowableObject : public Weapon {
public:
    // Points of the aim preview, the first at the origin, the last at the target.
    static constexpr int TRAJECTORY_LINE_POINTS = 11;
    // How far above a target that lies at or above the chosen peak height
    // the arc tops out instead, in metres.
    static constexpr float TARGET_ABOVE_PEAK_MARGIN = 0.1f;

    ThrowableObject();
    ~ThrowableObject() override;

    // The animator state of the throw.
    std::string m_throwStateName = "Throw";

    const std::string& ThrowStateName() const { return m_throwStateName; }
    // The animator state that brings the next throwable to hand.
    const std::string& ReloadThrowableStateName() const { return m_reloadThrowableStateName; }
    // Limits of the aimed distance, in metres.
    float MinDistance() const { return m_minDistance; }
    float MaxDistance() const { return m_maxDistance; }
    // The peak height at full force; also how high above an aimed point the
    // floor is searched from.
    float MaxHeight() const { return m_maxHeight; }
    // The collider of the body shown in the hand; null without one.
    platform::Collider* Collider() const;

    // The item's ShootRatio total, the time of one throw; 1 s while the
    // item lacks the stat (its absence is reported when the stats are set up).
    float GetShootRatioTime() const;

    // The owner's damage origin (the object's own without an owner) plus the
    // origin offset turned to face `target` on the ground plane.
    platform::Vector3 GetDamageOriginWithOffset(const platform::Vector3& target) const;

    // The peak height above the origin for a normalized force.
    float PeakHeightForForce(float forceNormalized) const;
    // The arc from origin to target rising `peakHeight` above the origin,
    // under the physics gravity. A target at or above that height has no arc
    // of such a peak: the arc then tops out TARGET_ABOVE_PEAK_MARGIN above
    // the target, so its times and speeds stay finite.
    static ProjectileData ComputeArc(const platform::Vector3& origin,
                                     const platform::Vector3& target, float peakHeight);

    // Creates the flying object at the origin and sends it along the arc to
    // `target` whose peak the normalized force sets. Without a template
    // nothing flies (an error is logged), but the throw is still recorded.
    virtual void Throw(const platform::Vector3& origin, const platform::Vector3& target,
                       float forceHeightNormalized);
    // The flying object faces along the launch velocity, turned further by
    // the bullet rotation offset.
    virtual void ApplyInitialRotation(const ProjectileData& projectileData);
    // Gives the flying body the launch velocity and the spin.
    virtual void Launch(const ProjectileData& projectileData);
    // The throw's damage description (a new attack id for the owner).
    virtual PartialDamage GeneratePartialDamage();

    // The aim preview: snaps the target to the floor (moving the marker
    // there) and draws the arc to it with the force's peak height.
    void SetTrajectoryLine(const platform::Vector3& target, float forceNormalized);
    // Hides the line and the marker.
    void DisableLineRenderer();
    // A ray straight down from `position` raised by the maximum height, of
    // unlimited length, against the floor layers. On a hit the marker moves
    // there, its up axis along the hit normal, and shows; else it hides.
    bool SnapTargetToFloor(const platform::Vector3& position, platform::RaycastHit& raycastHit);

    // The last throw as asked, whether or not anything flew.
    bool IsThrown() const { return m_isThrown; }
    const platform::Vector3& ThrowOrigin() const { return m_throwOrigin; }
    const platform::Vector3& ThrowTarget() const { return m_throwTarget; }
    float ThrowForceHeight() const { return m_throwForceHeight; }
    // The arc of the last throw.
    const ProjectileData& LastProjectileData() const { return m_lastProjectileData; }
    // The flying object of the last throw; null once it is gone.
    platform::Rigidbody* LastThrowableObjectInstance() const;
    platform::LineRenderer* TrajectoryLineRenderer() const;
    platform::GameObject* TargetFloorInstance() const;

    // The weapon's fields, then "m_throwStateName", "m_reloadThrowableStateName",
    // "m_minDistance", "m_maxDistance", "m_layerFloor" (layer bits),
    // "m_targetFloor" and "m_throwableObjectPrefab" (template ids),
    // "m_originOffset", "m_offsetBulletRotation", "m_defaultHitForce",
    // "m_defaultFXHitIntensity", "m_deathHitPresetType" (names),
    // "m_maxHeight", "m_heightPerDistance" (a curve), "m_torqueForce",
    // "m_hasTrajectoryLine", "m_hasFloorPoint".
    void Deserialize(platform::JsonReader& reader) override;
    // Finds the line (one is added when the weapon has a line but no line
    // renderer among its objects) and creates the floor marker, inactive.
    void Awake() override;
    // The marker goes with the weapon.
    void OnDestroy() override;

protected:
    // The weapon's stats, then ShootRatio (required).
    void SetUpItemStats() override;

private:
    std::string m_reloadThrowableStateName = "Reload Throwable";
    float m_minDistance = 0.2f;
    float m_maxDistance = 8.0f;
    int m_layerFloor = 0;
    std::string m_targetFloor;
    platform::Vector3 m_originOffset;
    std::string m_throwableObjectPrefab;
    platform::Vector3 m_offsetBulletRotation;
    HitForceTypes m_defaultHitForce = HitForceTypes::None;
    FXHitIntensities m_defaultFXHitIntensity = FXHitIntensities::None;
    DeathHitPresetTypes m_deathHitPresetType = DeathHitPresetTypes::None;
    float m_maxHeight = 2.0f;
    platform::AnimationCurve m_heightPerDistance;
    platform::Vector3 m_torqueForce;
    bool m_hasTrajectoryLine = false;
    bool m_hasFloorPoint = false;
    ActorStat* m_shootRatio = nullptr;  // owned by the item's stat module
    platform::Ref<platform::LineRenderer> m_trajectoryLineRenderer;
    platform::Ref<platform::GameObject> m_targetFloorInstance;
    platform::Ref<platform::Rigidbody> m_lastThrowableObjectInstance;

    bool m_isThrown = false;
    platform::Vector3 m_throwOrigin;
    platform::Vector3 m_throwTarget;
    float m_throwForceHeight = 0.0f;
    ProjectileData m_lastProjectileData;
};

}  // namespace game
