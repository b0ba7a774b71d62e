#include "player/HumanController.h"

#include <cmath>
#include <tuple>

#include "city/CityManager.h"
#include "core/grid/GridEntity.h"
#include "core/input/InputController.h"
#include "core/math/GroundPlane.h"
#include "creatures/SoftEvasion.h"
#include "creatures/VisualTarget.h"
#include "platform/animation/Animator.h"
#include "platform/animation/IKSolvers.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/AimController.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/ToggleAimIK.h"

namespace game {

REGISTER_COMPONENT(HumanController);

namespace {

using platform::Mathf;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

// Hashed once for every controller.
struct AnimatorIds {
    int zVelocity = platform::Animator::StringToHash("ZVelocity");
    int xVelocity = platform::Animator::StringToHash("XVelocity");
    int moving = platform::Animator::StringToHash("Moving");
    int aiming = platform::Animator::StringToHash("Aiming");
    int aimTurn = platform::Animator::StringToHash("AimTurn");
    int aimTurnSelector = platform::Animator::StringToHash("AimTurnSelector");
    int speedMultiplier = platform::Animator::StringToHash("SpeedMultiplier");
    int crouching = platform::Animator::StringToHash("Crouching");
};

const AnimatorIds& Ids() {
    static const AnimatorIds ids;
    return ids;
}

constexpr float kObstacleRayLift = 1.0f;
constexpr float kObstacleRayLength = 5.0f;
constexpr int kObstacleLayerMask = 1;
constexpr float kNoObstacle = 100.0f;
constexpr float kMinTurnInterval = 0.25f;
constexpr float kStickReleased = 0.01f;
constexpr float kSoftEvasionGridCheckInterval = 2.0f;
// A shoulder roll: nearer than this (squared distance past the radii) to a
// tall obstacle, faster than the speed, the obstacle this far to a side, at
// most once per interval.
constexpr float kShoulderRollDistance = 0.25f;
constexpr float kShoulderRollSpeed = 3.5f;
constexpr float kShoulderRollSide = 0.25f;
constexpr float kShoulderRollInterval = 1.0f;

bool IsNaN(const Vector3& v) {
    return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z);
}

}  // namespace

HumanController::HumanController()
    : m_animatorMoveParameterSpeed(platform::AnimationCurve::Linear(0.0f, 4.0f, 1.0f, 1.0f)) {}

HumanController::~HumanController() = default;

void HumanController::Deserialize(platform::JsonReader& reader) {
    BaseMovementController::Deserialize(reader);
    reader.Optional("m_rotationSpeed", m_rotationSpeed);
    reader.Optional("m_rotationStationarySpeed", m_rotationStationarySpeed);
    reader.Optional("m_keepAimingTime", m_keepAimingTime);
    reader.Optional("m_skipMovementSound", m_skipMovementSound);
    m_movementAudioCue.Deserialize(reader, "m_movementAudioCue");
    reader.Optional("m_maxSlopeAngle", m_maxSlopeAngle);
    platform::ReadAnimationCurve(reader, "m_animatorMoveParameterSpeed",
                                 m_animatorMoveParameterSpeed);
    reader.Optional("m_animatorSpeedDampTime", m_animatorSpeedDampTime);
    reader.Optional("m_maxAnimatorSpeedMultiplier", m_maxAnimatorSpeedMultiplier);
    reader.Optional("m_useRotationAnimations", m_useRotationAnimations);
    if (reader.Has("m_softEvasionModule")) {
        auto module = std::make_unique<SoftEvasionModule>();
        reader.Object(
            "m_softEvasionModule", [&](platform::JsonReader& child) { module->Deserialize(child); },
            false);
        m_softEvasionModule = std::move(module);
    }
}

void HumanController::Awake() {
    // Nothing runs before Initialize switches the controller on.
    SetEnabled(false);
    m_desiredMaximumDotProduct = std::cos(m_maxSlopeAngle * Mathf::Deg2Rad);
    m_survivor = GetComponent<Survivor>();
    m_movementSpeedModule = GetComponent<HumanControllerMovementSpeed>();
    m_visualTarget = GetComponent<VisualTarget>();
}

void HumanController::Initialize(InputController* inputController, ToggleAimIK* aimIk,
                                 platform::Rigidbody* rigidbody, AimController* aimController) {
    m_initialized = true;
    m_inputController = inputController;
    m_aimController = aimController;
    if (rigidbody == nullptr)
        rigidbody = GetComponent<platform::Rigidbody>();
    SetMyRigidbody(rigidbody);
    m_desiredMaximumDotProduct = std::cos(m_maxSlopeAngle * Mathf::Deg2Rad);

    const std::string& name = gameObject()->name();
    if (rigidbody == nullptr) {
        platform::Debug::LogError("[ERROR] Can't find rigidbody in " + name);
        return;
    }
    m_myAnimator = gameObject()->GetComponentInChildren<platform::Animator>();
    if (!m_myAnimator) {
        platform::Debug::LogError("[ERROR] Can't fin animation in " + name);
        return;
    }
    m_aimIK = gameObject()->GetComponentInChildren<platform::AimIK>();
    if (!m_aimIK) {
        platform::Debug::LogError("[ERROR] Can't find aimIK in " + name);
        return;
    }

    m_movementSpeedModule = GetComponent<HumanControllerMovementSpeed>();
    if (HumanControllerMovementSpeed* speed = m_movementSpeedModule.Get())
        speed->Initialize(this);

    // The ground snap pulls the body down instead of the engine's gravity.
    if (rigidbody->useGravity()) {
        platform::Debug::LogError("[ERROR] The rigidbody of " + name +
                                  " must have its gravity off; switching it off");
        rigidbody->SetUseGravity(false);
    }
    m_targetRotation = rigidbody->rotation();
    m_animatorHelper = GetComponent<HumanAnimatorHelper>();
    if (!m_survivor)
        m_survivor = GetComponent<Survivor>();
    m_toggleAimIK = aimIk != nullptr ? aimIk : m_aimIK->GetComponent<ToggleAimIK>();
    if (ToggleAimIK* toggle = m_toggleAimIK.Get()) {
        toggle->Initialize(m_aimIK.Get());
        toggle->Toggle(false, true);
    }
    if (SoftEvasionModule* evasion = m_softEvasionModule.get()) {
        evasion->SetGridEntity(GetComponent<GridEntity>());
        evasion->FindSoftColliders();
        m_nextSoftEvasionGridCheck = platform::Time::time() + kSoftEvasionGridCheckInterval;
    }
    // A flashlight reads NearestObstacle() itself.
    SetEnabled(true);
}

HumanControllerMovementSpeed* HumanController::MovementSpeedModule() const {
    return m_movementSpeedModule.Get();
}

InputController* HumanController::MyInputController() const {
    return m_inputController.Get();
}

// --- Locks -------------------------------------------------------------------

void HumanController::LockAiming(LockAction lockAction) {
    BaseMovementController::LockAiming(lockAction);
    if (!CanApplyAim()) {
        m_keepAiming = false;
        if (ToggleAimIK* toggle = m_toggleAimIK.Get(); toggle != nullptr && !toggle->IsLocked())
            toggle->Toggle(false, true);
    }
}

void HumanController::LockApplyMovement(LockAction lockAction) {
    BaseMovementController::LockApplyMovement(lockAction);
    if (CanApplyMovement())
        return;
    if (platform::Rigidbody* body = MyRigidbody())
        body->SetVelocity({0.0f, body->velocity().y, 0.0f});
    m_myRigidbodyVelocity = Vector3::zero();
}

void HumanController::LockAnimatorMovement(LockAction lockAction) {
    BaseMovementController::LockAnimatorMovement(lockAction);
    if (CanApplyAnimatorMovement())
        return;
    if (platform::Animator* animator = m_myAnimator.Get()) {
        animator->SetFloat(Ids().speedMultiplier, 1.0f);
        animator->SetBool(Ids().moving, false);
    }
}

void HumanController::LockApplyRotation(LockAction lockAction) {
    BaseMovementController::LockApplyRotation(lockAction);
    if (lockAction != LockAction::Unlock)
        return;
    if (platform::Rigidbody* body = MyRigidbody())
        m_targetRotation = body->rotation();
    else
        m_targetRotation = transform()->rotation();
}

void HumanController::ResetAccumulatedSpeed() {
    if (HumanControllerMovementSpeed* speed = m_movementSpeedModule.Get())
        speed->ResetAccumulatedSpeed();
}

void HumanController::OverrideAimDirection(const Vector3& direction) {
    if (m_calculateAimDirection) {
        platform::Debug::LogWarning(
            "Can't override aim direction when m_calculateAimDirection is true. Call "
            "ToggleCalculateAimDirection first");
    }
    m_aimDirection = direction;
}

// --- Frame -------------------------------------------------------------------

void HumanController::Update() {
    if (!m_initialized)
        return;
    if (!m_rigidbodyVelocityBeingOverride)
        Move();
    if (!m_rotationBeingOverride)
        Rotate();
    if (CanApplyAnimatorMovement())
        SetAnimatorMovement();
    Aim();
    if (platform::Time::time() > m_nextRaycast) {
        m_nextRaycast = platform::Time::time() + m_raycastDeltaTime;
        CastObstacleRay();
    }
}

void HumanController::FixedUpdate() {
    if (!m_initialized)
        return;
    platform::Rigidbody* body = MyRigidbody();
    if (body == nullptr)
        return;
    if (CanApplyRotation()) {
        const float fraction = Mathf::Clamp01(platform::Time::fixedDeltaTime() * m_turningSpeed);
        body->SetRotation(Quaternion::Lerp(body->rotation(), m_targetRotation, fraction));
    }
    if (CanApplyMovement())
        body->SetVelocity(m_overSlopeLimit ? m_velocityBecauseOfSlopeLimit
                                           : CalcRigidbodySpeedAndSoftEvasion());
    SnapToGround();
}

void HumanController::LateUpdate() {
    if (!m_initialized)
        return;
    if (CanApplyMovement())
        SoftEvasionShoulderRoll();
    // TODO: crouching waits on a crouch state of the human.
    const float dt = platform::Time::deltaTime();
    m_accumulatedMovingTime = Mathf::Clamp01(m_accumulatedMovingTime + (m_moving ? dt : -dt));
    m_moveIk.LateUpdateIK({false, m_accumulatedMovingTime, m_currentMoveSpeed});
}

float HumanController::MovementInputMagnitude() const {
    if (IsOverridingMovementDirection())
        return OverrideDirection().magnitude();
    const InputController* input = m_inputController.Get();
    return input != nullptr ? input->MovementAxisInput().magnitude() : 0.0f;
}

void HumanController::Move() {
    Vector3 direction;
    if (IsOverridingMovementDirection()) {
        direction = OverrideDirection();
    } else if (const InputController* input = m_inputController.Get()) {
        direction = input->GetWorldAimDirection(input->MovementAxisInput());
    }
    m_movementDirection = direction;
    m_moving = direction.sqrMagnitude() > 0.0f;

    Vector3 velocityDirection = m_lastMovementDirection;
    if (m_moving) {
        m_lastMovementDirection = direction.normalized();
        velocityDirection = m_lastMovementDirection;
        if (!m_skipMovementSound) {
            m_movementAudioCue.PlaySound(transform()->position(), DamageGroups::None,
                                         HearingIntensities::None);
        }
        if (CityManager* city = CityManager::Instance())
            city->SetNeedToCenterCommanderCameraInPlayer(true);
    }

    HumanControllerMovementSpeed* module = m_movementSpeedModule.Get();
    const float speed = module != nullptr ? module->GetMovementSpeed(m_movementDirection) : 0.0f;
    m_currentMoveSpeed = speed;
    m_myRigidbodyVelocity = velocityDirection * speed;
    const platform::Rigidbody* body = MyRigidbody();
    m_myRigidbodyVelocity.y = body != nullptr ? body->velocity().y : 0.0f;
}

void HumanController::Rotate() {
    const bool aiming = IsAiming().first;
    const Vector3 bodyForward = transform()->forward();
    if (m_moving) {
        m_turningSpeed = m_rotationSpeed;
        Vector3 facing;
        if (aiming) {
            if (m_aimDirection.sqrMagnitude() == 0.0f)
                m_aimDirection = bodyForward;
            facing = m_aimDirection;
        } else {
            const float d = Vector3::Dot(m_lastCorrectedVelocity.normalized(),
                                         m_myRigidbodyVelocity.normalized());
            facing = m_lastCorrectedVelocity;
            if (d <= 0.25f) {
                // Fully toward the wanted velocity once it points back at
                // -0.15 or below.
                const float t = Mathf::Clamp01((d - 0.25f) / -0.4f);
                facing.x = Mathf::Lerp(facing.x, m_myRigidbodyVelocity.x, t);
                facing.z = Mathf::Lerp(facing.z, m_myRigidbodyVelocity.z, t);
            }
            facing.y = 0.0f;
            if (facing.sqrMagnitude() <= 0.0001f)
                facing = m_movementDirection;
            if (facing.sqrMagnitude() <= 0.0001f)
                facing = bodyForward;
        }
        m_targetRotation = Quaternion::LookRotation(facing);
    } else if (aiming) {
        m_turningSpeed = m_rotationStationarySpeed;
    }
}

std::pair<bool, bool> HumanController::IsAiming() {
    const InputController* input = m_inputController.Get();
    if (input == nullptr || input->IsCrouching() || !CanApplyAim()) {
        m_totalAimingTime = 0.0f;
        return {false, false};
    }
    const bool held = input->IsAiming();
    const float now = platform::Time::unscaledTime();
    if (held || m_aimOverrideLock) {
        m_keepAiming = true;
        m_lastTimeWhenAiming = now;
        // Counted once per frame: the controller, the flashlight and the
        // weapon sequences all ask, and the keep window must not depend on
        // how many of them do.
        if (m_lastAimingFrame != platform::Time::frameCount()) {
            m_lastAimingFrame = platform::Time::frameCount();
            m_totalAimingTime += platform::Time::unscaledDeltaTime();
        }
        return {true, held};
    }
    if (m_keepAiming && m_totalAimingTime > MIN_TIME_TO_KEEP_AIM) {
        const float k = m_keepAimingTime;
        const float window =
            k / 4.0f +
            (k - k / 4.0f) * Mathf::Clamp01((m_totalAimingTime - MIN_TIME_TO_KEEP_AIM) /
                                            (MAX_TIME_TO_KEEP_AIM - MIN_TIME_TO_KEEP_AIM));
        if (now - m_lastTimeWhenAiming > window) {
            m_keepAiming = false;
            m_totalAimingTime = 0.0f;
            return {false, held};
        }
        return {true, held};
    }
    return {false, held};
}

void HumanController::Aim() {
    const auto [aiming, held] = IsAiming();
    platform::Animator* animator = m_myAnimator.Get();
    if (animator != nullptr)
        animator->SetBool(Ids().aiming, aiming);
    if (ToggleAimIK* toggle = m_toggleAimIK.Get(); toggle != nullptr && !toggle->IsLocked())
        toggle->Toggle(aiming, false);

    const InputController* input = m_inputController.Get();
    AimController* aimController = m_aimController.Get();
    if (!(held || m_hasToReachAimingDirection)) {
        m_inputWasAiming = false;
        if (aimController != nullptr)
            aimController->UpdateAimNoAuto(m_aimDirection, aiming);
        return;
    }
    if (!m_calculateAimDirection) {
        if (aimController != nullptr)
            aimController->UpdateAimNoAuto(m_aimDirection, true);
    } else if (const bool simple = UseSimpleControllers(); m_autoAim || simple) {
        if (!m_inputWasAiming)
            m_hasToReachAimingDirection = true;
        m_inputWasAiming = true;
        if (held && input != nullptr)
            m_lastKnownAimAxis = simple ? input->MovementAxisInput() : input->AimAxisInput();
        Vector3 direction;
        bool reached = true;
        if (aimController != nullptr)
            std::tie(direction, reached) = aimController->UpdateAutoAim(m_lastKnownAimAxis);
        else if (input != nullptr)
            direction = input->GetWorldAimDirection(m_lastKnownAimAxis);
        // Released, the aim keeps turning towards the last stick direction
        // until the aim object has caught up.
        if (reached)
            m_hasToReachAimingDirection = false;
        m_aimDirection = Horizontal(direction);
    } else if (input != nullptr) {
        const Vector3 d = input->GetWorldAimDirection(input->AimAxisInput()).normalized();
        const bool reached = aimController == nullptr || aimController->UpdateAimNoAuto(d, aiming);
        if (reached)
            m_hasToReachAimingDirection = false;
        m_aimDirection = Horizontal(d);
    }
    TurnInPlace(platform::Time::deltaTime());
}

void HumanController::TurnInPlace(float deltaTime) {
    m_timeSinceLastAnimation += deltaTime;
    m_timeSinceLastTargetRotationChange += deltaTime;
    if (m_aimDirection.sqrMagnitude() <= 0.0f)
        return;
    platform::Animator* animator = m_myAnimator.Get();
    const Vector3 forward = transform()->forward();
    // Positive when the forward lies clockwise of the aim, seen from above.
    const float a = Vector3::SignedAngle(m_aimDirection, forward, Vector3::up());
    if (a > -90.0f && a < 90.0f) {
        if (animator != nullptr)
            animator->SetBool(Ids().aimTurn, false);
        return;
    }
    if (m_timeSinceLastTargetRotationChange < kMinTurnInterval)
        return;
    m_timeSinceLastTargetRotationChange = 0.0f;
    int selector = 0;
    float turn = 0.0f;
    if (a > 150.0f) {
        selector = -2;
        turn = -180.0f;
    } else if (a > 90.0f) {
        selector = -1;
        turn = -90.0f;
    } else if (a < -150.0f) {
        selector = 2;
        turn = 180.0f;
    } else {
        selector = 1;
        turn = 90.0f;
    }
    if (animator != nullptr)
        animator->SetInteger(Ids().aimTurnSelector, selector);
    m_targetRotation =
        Quaternion::LookRotation(Quaternion::AngleAxis(turn, Vector3::up()) * forward);
    if (m_useRotationAnimations && m_timeSinceLastAnimation >= ROTATION_ANIM_TIME_THRESHOLD) {
        m_timeSinceLastAnimation = 0.0f;
        if (animator != nullptr)
            animator->SetBool(Ids().aimTurn, true);
    }
}

bool HumanController::UseSimpleControllers() const {
    const Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    return player != nullptr && player->OptionsData().UseSimpleControllers();
}

float HumanController::AnimatorFloat(int id) const {
    const platform::Animator* animator = m_myAnimator.Get();
    return animator != nullptr ? animator->GetFloat(id) : 0.0f;
}

void HumanController::DampAnimatorFloat(int id, float target, float& velocity, float dampTime,
                                        float deltaTime) {
    platform::Animator* animator = m_myAnimator.Get();
    if (animator == nullptr)
        return;
    const float current = animator->GetFloat(id);
    animator->SetFloat(id, Mathf::SmoothDamp(current, target, velocity, dampTime, deltaTime));
}

void HumanController::SetAnimatorMovement() {
    platform::Animator* animator = m_myAnimator.Get();
    if (animator == nullptr)
        return;
    const float dt = platform::Time::deltaTime();
    const HumanControllerMovementSpeed* module = m_movementSpeedModule.Get();
    const float reference = module != nullptr ? module->AnimatorSpeedReference() : 0.0f;
    const Vector3 local = transform()->InverseTransformDirection(m_myRigidbodyVelocity);
    const float r = reference / ANIMATOR_VELOCITY_MAGIC_NUMBER;
    const bool noReference = Mathf::Abs(r) <= 0.0001f;
    const float zTarget = noReference ? 0.0f : local.z / r;
    const float xTarget = (!m_moving || noReference) ? 0.0f : local.x / r;
    const float step = m_animatorMoveParameterSpeed.Evaluate(AnimatorFloat(Ids().zVelocity)) * dt;
    DampAnimatorFloat(Ids().zVelocity, zTarget, m_zVelocityDamp, m_animatorSpeedDampTime, step);
    DampAnimatorFloat(Ids().xVelocity, xTarget, m_xVelocityDamp, m_animatorSpeedDampTime, step);

    const float h = Vector2(local.x, local.z).magnitude();
    const float speedUp = h > reference && reference > 0.0f
                              ? Mathf::Min(h / reference, m_maxAnimatorSpeedMultiplier)
                              : 1.0f;
    const float factor = module != nullptr ? module->GetAnimatorMovement() : 1.0f;
    animator->SetFloat(Ids().speedMultiplier, speedUp * factor);
    // A purely sideways input leaves "Moving" false while the body moves.
    animator->SetBool(Ids().moving, Mathf::Abs(zTarget) > 0.001f);
    const InputController* input = m_inputController.Get();
    const bool crouching = input != nullptr && input->IsCrouching();
    DampAnimatorFloat(Ids().crouching, crouching ? CROUCH_VALUE : STRAIGHT_VALUE, m_crouchingDamp,
                      TIME_TO_CROUCH, dt);
    // A crouching survivor is seen from nearer and along a lower ray.
    if (VisualTarget* target = m_visualTarget.Get())
        target->ChangeVisualSize(crouching ? VisualSizes::Small : VisualSizes::Normal);
}

void HumanController::CastObstacleRay() {
    platform::RaycastHit hit;
    const Vector3 origin = transform()->position() + Vector3::up() * kObstacleRayLift;
    m_nearestObstacle = platform::Physics::Raycast(origin, transform()->forward(), hit,
                                                   kObstacleRayLength, kObstacleLayerMask)
                            ? hit.distance
                            : kNoObstacle;
}

void HumanController::SoftEvasionShoulderRoll() {
    SoftEvasionModule* evasion = m_softEvasionModule.get();
    if (evasion == nullptr || !evasion->Enabled())
        return;
    const float now = platform::Time::time();
    if (now >= m_nextSoftEvasionGridCheck) {
        evasion->FindSoftColliders();
        m_nextSoftEvasionGridCheck = now + kSoftEvasionGridCheckInterval;
    }
    const auto& last = evasion->LastResult();
    if (last.minDist >= kShoulderRollDistance || m_currentMoveSpeed <= kShoulderRollSpeed)
        return;
    const float s = Vector3::Dot(last.minDisp.normalized(), transform()->right());
    if (now <= m_nextShoulderRoll || std::abs(s) <= kShoulderRollSide)
        return;
    if (HumanAnimatorHelper* helper = m_animatorHelper.Get())
        helper->DampEquipmentLayer(1.0f, 1.0f);
    m_moveIk.ShoulderRoll(s > 0.0f);
    m_nextShoulderRoll = now + kShoulderRollInterval;
}

Vector3 HumanController::CalcRigidbodySpeedAndSoftEvasion() {
    Vector3 evaded = m_myRigidbodyVelocity;
    if (SoftEvasionModule* evasion = m_softEvasionModule.get())
        evaded = evasion->CorrectVelocity(transform()->position(), m_myRigidbodyVelocity, evaded);
    Vector3 corrected = evaded;
    if (MovementInputMagnitude() < kStickReleased)
        corrected = m_myRigidbodyVelocity;
    m_lastCorrectedVelocity = corrected;
    if (IsNaN(corrected)) {
        platform::Debug::LogError(platform::Format("NaN value detected: {0}, {1}, {2}",
                                                   m_myRigidbodyVelocity.x, corrected.x, evaded.x));
        if (IsNaN(m_myRigidbodyVelocity))
            m_myRigidbodyVelocity = Vector3::zero();
        corrected = m_myRigidbodyVelocity;
        m_lastCorrectedVelocity = corrected;
    }
    return corrected;
}

// --- Slope limit ---------------------------------------------------------------

void HumanController::OnCollisionEnter(const platform::Collision& collision) {
    if (m_initialized)
        CheckSlopeLimit(collision);
}

void HumanController::OnCollisionStay(const platform::Collision& collision) {
    if (m_initialized)
        CheckSlopeLimit(collision);
}

void HumanController::OnCollisionExit(const platform::Collision& /*collision*/) {
    m_overSlopeLimit = false;
}

void HumanController::CheckSlopeLimit(const platform::Collision& collision) {
    const platform::GameObject* other = collision.gameObject();
    if (other == nullptr || (FloorLayerMask() & (1 << other->layer())) == 0) {
        m_overSlopeLimit = false;
        return;
    }
    const int count =
        Mathf::Min(collision.contactCount(), static_cast<int>(m_contactsPoints.size()));
    const platform::ContactPoint* steep = nullptr;
    for (int i = 0; i < count; ++i) {
        m_contactsPoints[static_cast<size_t>(i)] = collision.GetContact(i);
        const platform::ContactPoint& contact = m_contactsPoints[static_cast<size_t>(i)];
        if (Vector3::Dot(contact.normal, Vector3::up()) >= m_desiredMaximumDotProduct)
            m_overSlopeLimit = false;
        else if (steep == nullptr)
            steep = &contact;
    }
    if (steep == nullptr)
        return;
    const Vector3 n = Horizontal(steep->normal);
    const Vector3 v = Horizontal(m_myRigidbodyVelocity);
    if (Vector3::Dot(n, v) > 0.0f) {
        m_overSlopeLimit = false;
        return;
    }
    m_velocityBecauseOfSlopeLimit =
        Vector3::Project(CalcRigidbodySpeedAndSoftEvasion(), Vector3::Cross(n, Vector3::up()));
    m_overSlopeLimit = true;
}

}  // namespace game
