// Aims the survivor's ranged weapon: each frame the movement controller asks
// it for the aim direction. It bends the stick's or the pointer's aim towards
// a nearby enemy, smooths it into a world-space aim object that the aiming
// inverse kinematics follows, tells the weapon where its next shot goes,
// highlights the chosen target, draws the aiming cones and charges the
// critical shot while the survivor keeps aiming at one target.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/timing/Timer.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace platform {
class Camera;
class Transform;
}  // namespace platform

namespace game {

class ConeVision;
class CrossHairUI;
class DamageTarget;
class EntityInfoController;
class InputController;
class RangedWeapon;
class Survivor;

class AimController : public platform::Component {
public:
    // Distance of the aim point without aim assist.
    static constexpr float AIMING_POSITION_RADIUS = 3.0f;
    static constexpr float VERTICAL_AIM_OFFSET_WHEN_NO_WEAPON = 1.4f;
    // How far the damage manager pulls an aim-assist point from a collider's
    // surface towards its damage centre.
    static constexpr float CLOSEST_POINT_OFFSET = 0.2f;
    // Distance of the aim object from the aim centre.
    static constexpr float AIM_TARGET_DISTANCE = 2.0f;
    // Full cone angle of aim assist next to the survivor.
    static constexpr float FIXED_ANGLE_CLOSEST_DISTANCES = 180.0f;
    static constexpr float MAX_SPREAD_CONE_DISTANCE = 7.0f;
    static constexpr float MIN_SPREAD_CONE_DISTANCE = 0.0f;
    static constexpr float AUTO_AIM_SPEED_WITH_TARGET = 1.5f;
    // Aim-stick magnitude at or below which the stick counts as released.
    static constexpr float MOVE_THRESH = 0.01f;
    // Degrees: the spread cone once the critical charge is full.
    static constexpr float FIXED_ANGLE_WITH_CRITICAL = 5.0f;

    AimController();
    ~AimController() override;

    // Switched on with the ranged weapon once its object has loaded.
    void Initialize(RangedWeapon* weapon);
    // Here and in the input controller; the init and critical timers take
    // the weapon's durations, both from zero.
    virtual void SetWeaponEquipped(RangedWeapon* weapon);
    // Resets the charge, drops the weapon here and in the input controller
    // and switches the component off.
    virtual void ToggleOff();
    void ToggleAutoAim360(bool toggle) { m_autoAim360 = toggle; }

    // The per-frame automatic aim: (direction, whether the aim object has
    // caught up). Zero and false without a weapon or without a target cone
    // (logged).
    std::pair<platform::Vector3, bool> UpdateAutoAim(platform::Vector2 aimingAxis);
    // Aim without assist towards aimDirection (the survivor's forward when
    // not still aiming or when it is zero); whether the aim has caught up.
    bool UpdateAimNoAuto(const platform::Vector3& aimDirection, bool stillAiming);
    // The aim point bent to the best visible candidate (target set), or
    // crossAirPosition when the queries find none.
    platform::Vector3 AimAssist(const platform::Vector3& origin,
                                const platform::Vector3& aimDirection,
                                const platform::Vector3& crossAirPosition, float distance,
                                DamageTarget*& target);
    // Moves the aim object a step towards the goal on the sphere of
    // AIM_TARGET_DISTANCE around aimCenter; faster with a target.
    std::pair<platform::Vector3, bool> SmoothFinalAimDirection(const platform::Vector3& aimCenter,
                                                               const DamageTarget* target);

    // Selecting makes the target the auto target selector's endless
    // priority target, deselecting clears it; then the target's own
    // highlight component (if any) follows.
    static void SetHighlight(DamageTarget* target, bool selected);

    // Cones for pointer aiming: the spread cone always, the target cone when
    // asked; full critical progress, no angle deactivation.
    void UpdateSpreadCones(platform::Vector2 aimingAxis, bool drawConeVisionCone);
    void UpdateSpreadConesInSimpleControl();
    void UpdateSpreadConesInSimpleControlShotgun(const platform::Vector3& aimDirection);
    void UpdateSpreadCones(const platform::Vector3& aimDirection, DamageTarget* damageTarget,
                           const platform::Vector3& aimCenter, const platform::Vector3& bodyCenter,
                           bool drawConeVisionCone, bool drawSpreadCone,
                           bool deactivateConeWhitAngle, float criticalProgress);
    void ClearCones();
    void ClearConesAndCurrentTarget();

    // The critical charge: init delay, then the charge at `speed`, for as
    // long as the survivor aims at one target with a critical zone.
    void UpdateCriticalAim(float speed);
    bool HasCriticalInitTimeEnded() const { return m_initAimTime.HasFinished(); }
    void IncreaseCriticalShots();
    void ResetCriticalAim(int lastDamageTarget);
    // 1 before the charge starts, 0 once complete; 1 when the weapon has no
    // critical aim time.
    float GetCriticalShotProgress() const;

    void SetCrossHairUi(CrossHairUI* crossHair);
    CrossHairUI* CrossHair() const;

    // The survivor's position raised by the weapon's vertical aim offset
    // (1.4 without a weapon).
    platform::Vector3 GetAimCenter() const;

    RangedWeapon* RangedWeaponEquipped() const;
    DamageTarget* CurrentDamageTarget() const;
    // Also fetches the target's info-panel component.
    void SetCurrentDamageTarget(DamageTarget* target);
    bool IsAiming() const;
    platform::Transform* AimTarget() const;
    void SetAimTarget(platform::Transform* aimTransform);
    bool Initialized() const { return m_initialized; }
    bool IsCriticalShoot() const { return m_isCriticalShoot; }
    void SetIsCriticalShoot(bool value) { m_isCriticalShoot = value; }
    ConeVision* SpreadCone() const;
    ConeVision* TargetCone() const;
    void SetCones(ConeVision* targetCone, ConeVision* spreadCone);
    int ConsecutiveShotCount() const { return m_consecutiveShotCount; }
    int LastDamageTarget() const { return m_lastDamageTarget; }
    const platform::Vector3& CrossAirPosition() const { return m_crossAirPosition; }
    const platform::Vector3& TargetAimPosition() const { return m_targetAimPosition; }
    const platform::Vector3& ClosestEnemyPointToAim() const { return m_closestEnemyPointToAim; }
    const platform::Vector3& AutoAimDirection() const { return autoAimDirection; }
    bool AutoAim360() const { return m_autoAim360; }
    const Timer& InitAimTimer() const { return m_initAimTime; }
    const Timer& CriticalShotTimer() const { return m_criticalShot; }

    // Detaches the aim object into world space and fetches the input
    // controller and the main camera.
    void Awake() override;
    // Optional: "m_aimTransform", "m_coneVision", "m_spreadCone" (child
    // paths), "m_fixConeAim", "m_aimLerpSpeed",
    // "m_angleToDeactivateConeInSimpleControls", "m_fastSnapSimpleAim".
    void Deserialize(platform::JsonReader& reader) override;

    // Tuning, for a template or a test.
    bool m_fixConeAim = false;
    float m_aimLerpSpeed = 5.0f;
    int m_angleToDeactivateConeInSimpleControls = 120;
    bool m_fastSnapSimpleAim = false;

protected:
    // How much faster the aim object turns while it has a target.
    virtual float AutoAimSpeedWithTarget() const { return AUTO_AIM_SPEED_WITH_TARGET; }
    // Full angle of the spread cone: from the weapon's spread down to
    // FIXED_ANGLE_WITH_CRITICAL as the critical charge completes.
    virtual float SpreadConeAngle(float spread, float criticalProgress) const;
    // The weapon and the init and critical timers' durations, nothing else.
    void BindWeapon(RangedWeapon* weapon);
    void DropWeapon();

private:
    // Pointer aiming: where the line from the camera under the pointer to
    // the terrain reaches the aim centre's height; the world origin when the
    // pointer is off the terrain.
    platform::Vector3 PointerAimPoint(const platform::Vector3& aimCenter) const;
    bool UseSimpleControllers() const;

    std::string m_aimTransformPath;
    std::string m_coneVisionPath;
    std::string m_spreadConePath;
    platform::Ref<platform::Transform> m_aimTransform;
    platform::Ref<ConeVision> m_coneVision;
    platform::Ref<ConeVision> m_spreadCone;
    Timer m_initAimTime;
    Timer m_criticalShot;
    platform::Vector3 m_crossAirPosition;
    platform::Vector3 m_targetAimPosition;
    platform::Ref<InputController> m_inputController;
    platform::Ref<RangedWeapon> m_weaponEquipped;
    int m_lastDamageTarget = -1;
    int m_consecutiveShotCount = 0;
    bool m_initialized = false;
    platform::Vector3 m_closestEnemyPointToAim;
    platform::Ref<DamageTarget> m_currentDamageTarget;
    platform::Ref<EntityInfoController> m_entityInfoController;
    platform::Ref<CrossHairUI> m_crossHairUI;
    bool m_autoAim360 = false;
    platform::Ref<platform::Camera> m_mainCamera;
    platform::Ref<Survivor> m_survivor;
    platform::Vector3 autoAimDirection;
    bool m_isCriticalShoot = false;
};

// The aim controller's twin for desktop play: the aim object turns slower
// towards a target, the spread cone never narrows with the critical charge,
// the input controller's weapon is left alone, and the simple-control cones
// follow a given direction.
class AimControllerPC : public AimController {
public:
    static constexpr float AUTO_AIM_SPEED_WITH_TARGET = 1.3f;

    void SetWeaponEquipped(RangedWeapon* weapon) override { BindWeapon(weapon); }
    // Drops the weapon, switches the component off, then resets the charge.
    void ToggleOff() override;
    void UpdateSpreadConesInSimpleControl(const platform::Vector3& aimDirection);
    using AimController::UpdateSpreadConesInSimpleControl;

    // Kept for templates that set it; the pointer ray uses the "Terrain" layer.
    int m_raycastLayerMask = ~0;

protected:
    float AutoAimSpeedWithTarget() const override { return AUTO_AIM_SPEED_WITH_TARGET; }
    float SpreadConeAngle(float spread, float criticalProgress) const override;
};

}  // namespace game
