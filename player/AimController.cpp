/*
 * Turns stick or pointer input into a smoothed aim direction, lets the damage manager choose a
 * target along it, and charges a critical shot while that target is kept. Auto-aim needs a bound
 * weapon, since range, assist angle and charge times are read from it. UpdateAutoAim stores the
 * crosshair position, the current target and the resulting direction, and the cone drawing reads
 * these, so cones reflect the latest aim pass. UpdateCriticalAim works on the same stored target
 * and raises the flag that sends the following aim pass to the target's critical zone. The PC
 * variant has its own switch-off sequence and cone angle.
 */
#include "player/AimController.h"

#include <cmath>
#include <limits>

#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/RangedWeapon.h"
#include "core/input/InputController.h"
#include "core/math/GroundPlane.h"
#include "platform/input/Input.h"
#include "platform/log/Debug.h"
#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/AutoTargetSelector.h"
#include "player/ConeVision.h"
#include "player/CrossHairUI.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/IHighlight.h"
#include "ui/entityinfo/EntityInfoController.h"
#include "ui/entityinfo/GameUiEntityInfoDrawer.h"

namespace game {

REGISTER_COMPONENT(AimController);
REGISTER_COMPONENT(AimControllerPC);

using platform::Mathf;
using platform::Vector2;
using platform::Vector3;

namespace {

// Below this the critical progress counts as zero: the charge is complete.
constexpr float SMALLEST_POSITIVE_FLOAT = std::numeric_limits<float>::denorm_min();

// Turns `from` towards `to` by the share t of the angle between them, the
// length going linearly from one to the other.
Vector3 Slerp(const Vector3& from, const Vector3& to, float t) {
    // With t = 0.25 and 90 degrees between the vectors, the result is turned by 22.5 degrees;
    // lengths 4 and 8 would give a length of 5. Clamping means a large t ends on the goal instead
    // of passing it.
    t = Mathf::Clamp01(t);
    const float fromLength = from.magnitude();
    const float toLength = to.magnitude();
    const float length = fromLength + (toLength - fromLength) * t;
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    // A zero-length vector has no direction to turn from or to, so plain interpolation takes over.
    if (a.sqrMagnitude() <= 0.0f || b.sqrMagnitude() <= 0.0f)
        return Vector3::Lerp(from, to, t);
    const float angle = Vector3::Angle(a, b) * Mathf::Deg2Rad;
    // The rotation runs on unit vectors with no length change allowed; the interpolated length is
    // applied afterwards.
    return Vector3::RotateTowards(a, b, angle * t, 0.0f).normalized() * length;
}

}  // namespace

AimController::AimController() = default;
AimController::~AimController() = default;

void AimController::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    reader.Optional("m_aimTransform", m_aimTransformPath);
    reader.Optional("m_coneVision", m_coneVisionPath);
    reader.Optional("m_spreadCone", m_spreadConePath);
    reader.Optional("m_fixConeAim", m_fixConeAim);
    reader.Optional("m_aimLerpSpeed", m_aimLerpSpeed);
    reader.Optional("m_angleToDeactivateConeInSimpleControls",
                    m_angleToDeactivateConeInSimpleControls);
    reader.Optional("m_fastSnapSimpleAim", m_fastSnapSimpleAim);
}

void AimController::Awake() {
    // An empty path yields null, and each assignment below is skipped on null, so a reference that
    // was already set survives. The lookups all run before the aim object is detached, because a
    // path is resolved relative to this transform.
    auto child = [this](const std::string& path) -> platform::Transform* {
        return path.empty() ? nullptr : transform()->Find(path);
    };
    if (platform::Transform* aim = child(m_aimTransformPath))
        m_aimTransform = aim;
    if (platform::Transform* cone = child(m_coneVisionPath))
        m_coneVision = cone->gameObject()->GetComponent<ConeVision>();
    if (platform::Transform* cone = child(m_spreadConePath))
        m_spreadCone = cone->gameObject()->GetComponent<ConeVision>();
    // The aim point lives in world space, not carried along by the body.
    if (platform::Transform* aim = m_aimTransform.Get())
        aim->SetParent(nullptr, true);
    m_inputController = GetComponent<InputController>();
    m_mainCamera = platform::Camera::main();
    m_survivor = GetComponent<Survivor>();
}

// --- Switching on and off ---

void AimController::Initialize(RangedWeapon* weapon) {
    SetEnabled(true);
    SetWeaponEquipped(weapon);
    m_initialized = true;
}

// Loads both timers from the weapon, or with zero when there is none. The input controller is not
// told here; SetWeaponEquipped does both.
void AimController::BindWeapon(RangedWeapon* weapon) {
    m_weaponEquipped = weapon;
    m_initAimTime.SetTime(weapon != nullptr ? weapon->DelayToInitAimTime() : 0.0f);
    m_criticalShot.SetTime(weapon != nullptr ? weapon->CriticalAimTime() : 0.0f);
}

void AimController::DropWeapon() {
    m_weaponEquipped.Reset();
    m_initialized = false;
}

void AimController::SetWeaponEquipped(RangedWeapon* weapon) {
    BindWeapon(weapon);
    if (InputController* input = m_inputController.Get())
        input->SetWeaponEquipped(weapon);
}

// Reverses Initialize: the charge is cleared, the weapon is released here and in the input
// controller, and the component is disabled.
void AimController::ToggleOff() {
    ResetCriticalAim(-1);
    DropWeapon();
    if (InputController* input = m_inputController.Get())
        input->SetWeaponEquipped(nullptr);
    SetEnabled(false);
}

// Unlike the base version, this one leaves the input controller's weapon alone. ResetCriticalAim
// can run after the weapon is dropped because it reads only the timers and the crosshair.
void AimControllerPC::ToggleOff() {
    DropWeapon();
    SetEnabled(false);
    ResetCriticalAim(-1);
}

// Asks for the target cone alone, with the angle check that may deactivate it, and passes on the
// current charge progress.
void AimControllerPC::UpdateSpreadConesInSimpleControl(const Vector3& aimDirection) {
    const Vector3 c = GetAimCenter();
    UpdateSpreadCones(aimDirection, CurrentDamageTarget(), c, c, true, false, true,
                      GetCriticalShotProgress());
}

// --- Properties ---

RangedWeapon* AimController::RangedWeaponEquipped() const {
    return m_weaponEquipped.Get();
}
DamageTarget* AimController::CurrentDamageTarget() const {
    return m_currentDamageTarget.Get();
}

// Passing null keeps the previous entity info reference, so code that uses m_entityInfoController
// has to check the current target first, as UpdateAutoAim does.
void AimController::SetCurrentDamageTarget(DamageTarget* target) {
    m_currentDamageTarget = target;
    if (target != nullptr)
        m_entityInfoController = target->GetComponent<EntityInfoController>();
}

// Without an input controller this is false, which also stops the critical timers from advancing.
bool AimController::IsAiming() const {
    const InputController* input = m_inputController.Get();
    return input != nullptr && input->IsAiming();
}

platform::Transform* AimController::AimTarget() const {
    return m_aimTransform.Get();
}
void AimController::SetAimTarget(platform::Transform* aimTransform) {
    m_aimTransform = aimTransform;
}
ConeVision* AimController::SpreadCone() const {
    return m_spreadCone.Get();
}
ConeVision* AimController::TargetCone() const {
    return m_coneVision.Get();
}
void AimController::SetCones(ConeVision* targetCone, ConeVision* spreadCone) {
    m_coneVision = targetCone;
    m_spreadCone = spreadCone;
}
void AimController::SetCrossHairUi(CrossHairUI* crossHair) {
    m_crossHairUI = crossHair;
}
CrossHairUI* AimController::CrossHair() const {
    return m_crossHairUI.Get();
}

// All aim directions and cones start from this point above the body rather than from the muzzle;
// the weapon decides the height when there is one.
Vector3 AimController::GetAimCenter() const {
    const RangedWeapon* weapon = m_weaponEquipped.Get();
    const float height =
        weapon != nullptr ? weapon->GetVerticalAimOffset() : VERTICAL_AIM_OFFSET_WHEN_NO_WEAPON;
    return transform()->position() + Vector3::up() * height;
}

// Falls back to false when the survivor or its player is missing, which selects pointer aiming in
// UpdateAutoAim.
bool AimController::UseSimpleControllers() const {
    const Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    return player != nullptr && player->OptionsData().UseSimpleControllers();
}

// --- Aiming ---

Vector3 AimController::PointerAimPoint(const Vector3& aimCenter) const {
    // Finds where the line under the pointer crosses the height of the aim centre, so that aiming
    // is not skewed by the terrain lying lower or higher than the weapon. A missing camera or a
    // ray that hits no terrain gives the zero vector.
    const platform::Camera* camera = m_mainCamera.Get();
    if (camera == nullptr)
        return Vector3::zero();
    const Vector2 pointer = platform::Input::mousePosition();
    const platform::Ray ray = camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f));
    platform::RaycastHit hit;
    if (!platform::Physics::Raycast(ray, hit, Mathf::Infinity,
                                    platform::LayerMask::GetMask("Terrain")))
        return Vector3::zero();
    const Vector3 nearPoint =
        camera->ScreenToWorldPoint(Vector3(pointer.x, pointer.y, camera->nearClipPlane()));
    const float rise = hit.point.y - nearPoint.y;
    // A line that is almost level never crosses another height in a usable way, and dividing by
    // this rise would blow up, so the terrain hit is used as it is.
    if (std::fabs(rise) <= 0.00001f)
        return hit.point;
    // With the near point at height 10, the hit at 0 and the aim centre at 1, t is (1 - 10) / -10
    // = 0.9: the result lies nine tenths of the way to the hit, at height 1.
    const float t = (aimCenter.y - nearPoint.y) / rise;
    return nearPoint + (hit.point - nearPoint) * t;
}

// Returns the smoothed direction and whether the aim point has arrived near its goal. Without a
// weapon or a target cone it returns a zero direction and false, and leaves the current target
// untouched.
std::pair<Vector3, bool> AimController::UpdateAutoAim(Vector2 aimingAxis) {
    RangedWeapon* weapon = m_weaponEquipped.Get();
    if (weapon == nullptr)
        return {Vector3::zero(), false};
    if (!m_coneVision) {
        platform::Debug::LogError("Cone Vision has not been referenced.");
        return {Vector3::zero(), false};
    }
    const Vector3 c = GetAimCenter();
    const float autoAimDistance = weapon->GetAutoAimDistance();

    Vector3 direction;
    float pointDistance = autoAimDistance;
    // With simple controls the axis gives the direction, and an axis within the threshold falls
    // back to the body's forward; the crosshair then sits at full range. Otherwise the pointer
    // gives the direction and the axis length only scales the distance: length 0.5 with range 8
    // puts the crosshair 4 away.
    if (m_survivor && UseSimpleControllers()) {
        const InputController* input = m_inputController.Get();
        if (aimingAxis.magnitude() <= MOVE_THRESH || input == nullptr)
            direction = transform()->forward();
        else
            direction = input->GetWorldAimDirection(aimingAxis).normalized();
    } else {
        const Vector3 pointer = PointerAimPoint(c);
        direction = Horizontal((pointer - c).normalized());
        pointDistance = aimingAxis.magnitude() * autoAimDistance;
    }
    m_crossAirPosition = c + direction * pointDistance;

    DamageTarget* target = nullptr;
    m_targetAimPosition = AimAssist(c, direction, m_crossAirPosition, autoAimDistance, target);

    // Runs only on a change of target. The old target must lose its highlight before
    // SetCurrentDamageTarget overwrites the reference to it.
    if (target != m_currentDamageTarget.Get()) {
        SetHighlight(m_currentDamageTarget.Get(), false);
        SetCurrentDamageTarget(target);
        SetHighlight(target, true);
    }
    if (m_currentDamageTarget)
        GameUiEntityInfoDrawer::ShowEntityInfo(m_entityInfoController.Get());

    platform::Transform* criticalZone = nullptr;
    // The flag was raised by an earlier UpdateCriticalAim. Even then the target has to supply a
    // zone, otherwise the shot follows the normal smoothed direction.
    const bool aimsAtCriticalZone = m_isCriticalShoot && target != nullptr &&
                                    target->GetCriticalZone(criticalZone) &&
                                    criticalZone != nullptr;
    // Has to come before the smoothing step, which takes its goal from m_targetAimPosition.
    if (aimsAtCriticalZone)
        m_targetAimPosition = criticalZone->position();

    auto [dir, reached] = SmoothFinalAimDirection(c, target);
    // Once the aim has arrived, the horizontal part is replaced by the exact direction from body
    // to target, removing the remaining smoothing error. The height part is kept, so the vector
    // may no longer have unit length; the weapon gets a normalized copy, while the caller gets it
    // unnormalized.
    if (m_fastSnapSimpleAim && reached && target != nullptr) {
        const Vector3 toTarget =
            (target->transform()->position() - transform()->position()).normalized();
        dir.x = toTarget.x;
        dir.z = toTarget.z;
    }
    // A critical shot is directed from the bullet's spawn point, not from the aim centre, so that
    // the path passes through the zone itself. It also skips the smoothing.
    weapon->SetNextShootDirection(
        aimsAtCriticalZone
            ? (criticalZone->position() - weapon->BulletSpawnPointPosition()).normalized()
            : dir.normalized());
    // Kept for UpdateSpreadConesInSimpleControl, which takes no direction of its own.
    autoAimDirection = dir;
    return {dir, reached};
}

// Aims without looking for a target and does not change the current one. When aiming has stopped
// or the direction is zero, the aim swings back to the body's forward.
bool AimController::UpdateAimNoAuto(const Vector3& aimDirection, bool stillAiming) {
    const Vector3 c = GetAimCenter();
    const Vector3 along =
        stillAiming && aimDirection.sqrMagnitude() > 0.0f ? aimDirection : transform()->forward();
    // Only the direction of this point matters, since the smoothing step moves it to its own fixed
    // distance from the centre.
    m_targetAimPosition = c + along * AIMING_POSITION_RADIUS;
    return SmoothFinalAimDirection(c, nullptr).second;
}

Vector3 AimController::AimAssist(const Vector3& origin, const Vector3& aimDirection,
                                 const Vector3& crossAirPosition, float distance,
                                 DamageTarget*& target) {
    target = nullptr;
    DamageManager* manager = DamageManager::Instance();
    const RangedWeapon* weapon = m_weaponEquipped.Get();
    if (manager == nullptr || weapon == nullptr)
        return crossAirPosition;

    // Targets are those the weapon or the main local player's survivor may damage. Scenario is
    // masked out last, so it stays excluded even if either of them includes it.
    DamageGroups sourceGroup = weapon->GetDamageGroup();
    if (const SurvivorPlayer* main = SurvivorPlayer::MainLocalPlayer()) {
        if (const Survivor* survivor = main->GetSurvivor())
            sourceGroup = sourceGroup | survivor->DoDamageTo();
    }
    sourceGroup = sourceGroup & ~DamageGroups::Scenario;

    bool found = false;
    const std::vector<DamageTarget*>* candidates = nullptr;
    // Around the survivor only the nearest target is a candidate.
    std::vector<DamageTarget*> nearestOnly;
    // Either the whole circle around the origin is searched, or just an angle around the aim
    // direction whose width comes from the weapon.
    if (m_autoAim360) {
        DamageTarget* nearest = nullptr;
        if (manager->GetDamageTargetsInArea(origin, distance, sourceGroup, candidates, nearest,
                                            nullptr, false, true) &&
            nearest != nullptr) {
            nearestOnly.push_back(nearest);
            // The pointer refers to a local vector, which is why that vector is declared outside
            // this branch: it has to live until the closest-angle query below.
            candidates = &nearestOnly;
            found = true;
        }
    } else {
        found = manager->GetDamageTargetsInAngle(origin, aimDirection, weapon->GetAimAssistValue(),
                                                 FIXED_ANGLE_CLOSEST_DISTANCES, distance,
                                                 sourceGroup, candidates);
    }
    if (!found || candidates == nullptr || candidates->empty())
        return crossAirPosition;

    const Vector3 point =
        manager->GetTargetInClosestAngle(candidates, origin, aimDirection, distance, target);
    // A zero vector from the manager is read as no point found, and the crosshair position is used
    // instead.
    if (point == Vector3::zero())
        return crossAirPosition;
    m_closestEnemyPointToAim = point;
    return point;
}

std::pair<Vector3, bool> AimController::SmoothFinalAimDirection(const Vector3& c,
                                                                const DamageTarget* target) {
    // Goal and aim object are both held at the same fixed distance from the centre, so the arrival
    // test below compares directions and not ranges.
    m_targetAimPosition = c + (m_targetAimPosition - c).normalized() * AIM_TARGET_DISTANCE;
    platform::Transform* aim = m_aimTransform.Get();
    if (aim == nullptr) {
        // Without an aim object the goal is the aim.
        return {(m_targetAimPosition - c).normalized(), true};
    }
    // The share covered grows with frame time: 0.02 s at speed 10 covers 0.2 of the remaining
    // angle. A current target rescales it. Because the share is taken of what remains, the aim
    // slows as it nears the goal.
    float t = platform::Time::deltaTime() * m_aimLerpSpeed;
    if (target != nullptr)
        t *= AutoAimSpeedWithTarget();
    const Vector3 s = Slerp(aim->position(), m_targetAimPosition, t);
    // The height comes from the goal, not from the interpolation.
    const Vector3 level(s.x, m_targetAimPosition.y, s.z);
    // Interpolating world positions and swapping the height both change the distance to the
    // centre; this restores it.
    aim->SetPosition(c + (level - c).normalized() * AIM_TARGET_DISTANCE);
    const Vector3 f = (aim->position() - c).normalized();
    if (f.sqrMagnitude() > 0.0f)
        aim->SetForward(f);
    // The limit applies to the squared distance, so arrival means within roughly 0.32 units of the
    // goal.
    return {f, (aim->position() - m_targetAimPosition).sqrMagnitude() < 0.1f};
}

void AimController::SetHighlight(DamageTarget* target, bool selected) {
    // The selector is informed even when the target is null, so losing a target in UpdateAutoAim
    // also passes a null priority target on. The null check below protects only the component
    // lookup.
    if (selected)
        AutoTargetSelector::SetPriorityTarget(target, false);
    else
        AutoTargetSelector::ClearTarget(target);
    if (target == nullptr)
        return;
    if (IHighlight* highlight = target->GetComponent<IHighlight>())
        highlight->Highlight(selected);
}

// --- Cones ---

void AimController::UpdateSpreadCones(Vector2 /*aimingAxis*/, bool drawConeVisionCone) {
    const Vector3 c = GetAimCenter();
    // The direction is worked out again from the pointer, so this cone does not lag behind with
    // the smoothed aim. Progress 1 keeps the spread at full width.
    const Vector3 direction = Horizontal((PointerAimPoint(c) - c).normalized());
    UpdateSpreadCones(direction, m_currentDamageTarget.Get(), c, c, drawConeVisionCone, true, false,
                      1.0f);
}

void AimController::UpdateSpreadConesInSimpleControl() {
    const Vector3 c = GetAimCenter();
    UpdateSpreadCones(autoAimDirection, m_currentDamageTarget.Get(), c, c, true, false, false,
                      GetCriticalShotProgress());
}

void AimController::UpdateSpreadConesInSimpleControlShotgun(const Vector3& aimDirection) {
    const Vector3 c = GetAimCenter();
    UpdateSpreadCones(aimDirection, m_currentDamageTarget.Get(), c, c, true, false, true, 1.0f);
}

// Narrows the cone from the weapon's spread at progress 1 to the fixed critical angle at 0. The
// square root makes it close slowly at first and quickly at the end: with a spread 20 degrees
// above the fixed angle, progress 0.25 still leaves 10 of them. A spread below the fixed angle is
// raised to it.
float AimController::SpreadConeAngle(float spread, float criticalProgress) const {
    return Mathf::Max(FIXED_ANGLE_WITH_CRITICAL,
                      FIXED_ANGLE_WITH_CRITICAL +
                          (spread - FIXED_ANGLE_WITH_CRITICAL) *
                              Mathf::Min(std::sqrt(Mathf::Max(criticalProgress, 0.0f)), 1.0f));
}

// The charge has no effect on the width here; only the lower limit is shared with the base
// version.
float AimControllerPC::SpreadConeAngle(float spread, float /*criticalProgress*/) const {
    return Mathf::Max(spread, FIXED_ANGLE_WITH_CRITICAL);
}

void AimController::UpdateSpreadCones(const Vector3& aimDirection, DamageTarget* damageTarget,
                                      const Vector3& aimCenter, const Vector3& bodyCenter,
                                      bool drawConeVisionCone, bool drawSpreadCone,
                                      bool deactivateConeWhitAngle, float criticalProgress) {
    const RangedWeapon* weapon = m_weaponEquipped.Get();
    const float spread = weapon != nullptr ? weapon->GetSpreadAngleValue() : 0.0f;
    // Cone edges are measured from the middle line, so a 30 degree cone reaches 15 degrees to each
    // side.
    const float half = SpreadConeAngle(spread, criticalProgress) / 2.0f;

    ConeVision* targetCone = m_coneVision.Get();
    if (damageTarget != nullptr && drawConeVisionCone && targetCone != nullptr) {
        Vector3 dc = damageTarget->GetDamageCenter();
        // Without the fix the target's centre is lowered or raised to aim height, which keeps the
        // cone level and makes its length a horizontal distance.
        if (!m_fixConeAim)
            dc.y = aimCenter.y;
        // The cone reaches a fifth beyond the target: a target 10 away gets a length of 12.
        const float length = 1.2f * (dc - aimCenter).magnitude();
        const Vector3 targetDirection = (dc - aimCenter).normalized();
        Vector3 direction = aimDirection;
        // Tilts the aim direction towards the target's height while keeping its horizontal
        // heading: the horizontal part is stretched to the cone's length and the height difference
        // becomes the vertical part.
        if (m_fixConeAim)
            direction =
                Vector3(aimDirection.x * length, dc.y - aimCenter.y, aimDirection.z * length)
                    .normalized();
        targetCone->UpdateCone(bodyCenter, direction, targetDirection, length, half, true,
                               deactivateConeWhitAngle, m_angleToDeactivateConeInSimpleControls,
                               false);
        targetCone->gameObject()->SetActive(true);
    } else if (targetCone != nullptr) {
        targetCone->gameObject()->SetActive(false);
    }

    // Visibility is only ever switched on here; when the spread cone is not requested it keeps its
    // state until ClearCones hides it.
    ConeVision* spreadCone = m_spreadCone.Get();
    if (drawSpreadCone && spreadCone != nullptr) {
        // The up axis belonging to the aim direction is perpendicular to it, so both edges open
        // sideways by the same angle even when the aim is tilted.
        const Vector3 axis = platform::Quaternion::LookRotation(aimDirection) * Vector3::up();
        const Vector3 e1 = platform::Quaternion::AngleAxis(half, axis) * aimDirection;
        const Vector3 e2 = platform::Quaternion::AngleAxis(-half, axis) * aimDirection;
        // Works out as the crosshair distance, capped at MAX_SPREAD_CONE_DISTANCE.
        const float length =
            Mathf::Min((m_crossAirPosition - aimCenter).magnitude() / MAX_SPREAD_CONE_DISTANCE,
                       1.0f) *
            MAX_SPREAD_CONE_DISTANCE;
        spreadCone->UpdateCone(bodyCenter, e1, e2, length, 0.0f, false, false, 0, true);
        spreadCone->gameObject()->SetActive(true);
    }
}

void AimController::ClearCones() {
    if (ConeVision* cone = m_coneVision.Get())
        cone->gameObject()->SetActive(false);
    if (ConeVision* cone = m_spreadCone.Get())
        cone->gameObject()->SetActive(false);
}

void AimController::ClearConesAndCurrentTarget() {
    // The highlight is removed while the reference still exists; after the reset nothing here
    // could reach the old target.
    if (DamageTarget* target = m_currentDamageTarget.Get()) {
        SetHighlight(target, false);
        SetCurrentDamageTarget(nullptr);
    }
    ClearCones();
}

// --- Critical charge ---

void AimController::UpdateCriticalAim(float speed) {
    // Meant to be called repeatedly. Losing the target resets the charge, while a target without a
    // collider merely freezes it.
    DamageTarget* target = m_currentDamageTarget.Get();
    if (target == nullptr) {
        ResetCriticalAim(-1);
        return;
    }
    if (target->Collider() == nullptr)
        return;
    // A new target costs one call: its id is recorded and the timers rewound, and charging begins
    // with the next call.
    if (target->Id() != m_lastDamageTarget) {
        ResetCriticalAim(target->Id());
        return;
    }
    platform::Transform* criticalZone = nullptr;
    // When aiming stops or the target offers no critical zone, the timers pause where they are
    // instead of rewinding.
    if (target->GetCriticalZone(criticalZone) && IsAiming()) {
        const float dt = platform::Time::deltaTime();
        // The initial delay has to run out before the charge starts, and speed affects only the
        // charge. A delay of 0.5 s and a charge of 2 s at speed 2 take about 1.5 s together.
        if (!m_initAimTime.HasFinished()) {
            m_initAimTime.Update(dt);
            return;
        }
        if (!m_criticalShot.HasFinished())
            m_criticalShot.Update(dt * speed);
    }
    // Progress is clamped to 0..1, so this holds only at exactly zero. The flag then stays up
    // until ResetCriticalAim clears it.
    if (GetCriticalShotProgress() < SMALLEST_POSITIVE_FLOAT)
        m_isCriticalShoot = true;
}

void AimController::IncreaseCriticalShots() {
    if (!m_isCriticalShoot)
        return;
    // With a limit of 3, the third critical shot ends the series and the charge has to be built up
    // again, even on the same target. Without a weapon there is no limit to compare with.
    ++m_consecutiveShotCount;
    const RangedWeapon* weapon = m_weaponEquipped.Get();
    if (weapon != nullptr && m_consecutiveShotCount >= weapon->GetMaxConsecutiveCritics())
        ResetCriticalAim(-1);
}

// The argument is the id the next charge belongs to; callers pass -1 for no target. Timers, shot
// count and flag are cleared together, so a leftover count cannot shorten the next critical
// series.
void AimController::ResetCriticalAim(int lastDamageTarget) {
    m_initAimTime.Rewind(false);
    m_criticalShot.Rewind(false);
    m_lastDamageTarget = lastDamageTarget;
    m_consecutiveShotCount = 0;
    m_isCriticalShoot = false;
    if (CrossHairUI* crossHair = m_crossHairUI.Get();
        crossHair != nullptr && crossHair->Initialized())
        crossHair->SetCrossHairPosition();
}

// Counts down: 1 means nothing charged, 0 means complete. With a total of 2 s and 0.5 s left it
// returns 0.25. No weapon, or a charge time of zero or less, gives 1, which avoids the division
// and means such a weapon never becomes critical.
float AimController::GetCriticalShotProgress() const {
    const RangedWeapon* weapon = m_weaponEquipped.Get();
    const float total = weapon != nullptr ? weapon->CriticalAimTime() : 0.0f;
    if (total <= 0.0f)
        return 1.0f;
    return Mathf::Clamp01(m_criticalShot.GetTimeLeft() / total);
}

}  // namespace game
