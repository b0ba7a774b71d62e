/*
 * Works out how fast the survivor moves. A target speed is chosen from the actor stats by stance,
 * or from a custom speed, and the current speed is eased towards it. The result is then scaled by
 * the stopping force and the general modifier and capped last. Initialize has to come first: until
 * it has run there is no controller to report movement and no stat to read. Named speed modifiers
 * act on the stats themselves, so they reach the result through the next target.
 */
#include "player/HumanControllerMovementSpeed.h"

#include <span>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "core/input/InputController.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/FeetController.h"
#include "player/HumanController.h"
#include "player/StoppingPowerController.h"

namespace game {

REGISTER_COMPONENT(HumanControllerMovementSpeed);

namespace {

// Stands for no cap: the final minimum is always taken, so switching the clamp off just raises the
// limit far above normal speeds.
constexpr float kClampSpeedOff = 9999.0f;

// A missing stat counts as zero speed, so without a stat module the survivor gets a zero target
// unless a custom speed is set.
float Total(const ActorStat* stat) {
    return stat != nullptr ? stat->TotalValue() : 0.0f;
}

// Feeds only the animator's reference speed; target speeds are built from Total.
float Base(const ActorStat* stat) {
    return stat != nullptr ? stat->BaseValue() : 0.0f;
}

}  // namespace

// By default acceleration grows with speed: 5 at standstill, 7.5 at speed 1 and 10 at speed 2.
HumanControllerMovementSpeed::HumanControllerMovementSpeed()
    : m_accelerationModifierBySpeed(platform::AnimationCurve::Linear(0.0f, 5.0f, 2.0f, 10.0f)),
      m_sprintAccelerationCurve(platform::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)) {}

HumanControllerMovementSpeed::~HumanControllerMovementSpeed() = default;

void HumanControllerMovementSpeed::Deserialize(platform::JsonReader& reader) {
    platform::ReadAnimationCurve(reader, "m_accelerationModifierBySpeed",
                                 m_accelerationModifierBySpeed);
    platform::ReadAnimationCurve(reader, "m_backMovementModifierCurve",
                                 m_backMovementModifierCurve);
    platform::ReadAnimationCurve(reader, "m_sprintAccelerationCurve", m_sprintAccelerationCurve);
    reader.Optional("m_deceleration", m_deceleration);
    reader.Optional("m_walkSpeed", m_walkSpeed);
    reader.Optional("m_aimingWalkForWardSpeed", m_aimingWalkForWardSpeed);
    reader.Optional("m_aimingWalkBackwardSpeed", m_aimingWalkBackwardSpeed);
    reader.Optional("m_crouchWalkSpeed", m_crouchWalkSpeed);
    reader.Optional("m_enableSprint", m_enableSprint);
    reader.Optional("m_timeToStartSprinting", m_timeToStartSprinting);
    reader.Optional("m_sprintAccelerationTime", m_sprintAccelerationTime);
    reader.Optional("m_inputWalkThreshold", m_inputWalkThreshold);
}

// A module set before Initialize takes precedence over the one on the object. The stats are looked
// up in Initialize only, so a module set later does not replace them.
void HumanControllerMovementSpeed::SetActorStatModule(ActorStatModule* module) {
    m_actorStatModule = module;
}

void HumanControllerMovementSpeed::Initialize(HumanController* humanController) {
    m_humanController = humanController;
    m_feetController = GetComponent<FeetController>();
    if (!m_actorStatModule)
        m_actorStatModule = GetComponent<ActorStatModule>();
    if (ActorStatModule* module = m_actorStatModule.Get()) {
        m_actorStatMovementSpeed = module->GetActorStat(ActorStatTypes::Speed, true);
        m_moveSpeedWhileAiming = module->GetActorStat(ActorStatTypes::MovSpeedWhileAiming, true);
        m_moveBackwardSpeedWhileAiming =
            module->GetActorStat(ActorStatTypes::MoveBackwardSpeedWhileAiming, true);
        m_crouchSpeed = module->GetActorStat(ActorStatTypes::CrouchSpeed, true);
        m_sprintSpeed = module->GetActorStat(ActorStatTypes::SprintSpeed, true);
        m_generalSpeedModifier = module->GetActorStat(ActorStatTypes::GeneralSpeedModifier, true);
    } else {
        platform::Debug::LogError("[ERROR] Can't find actor stat module in " +
                                  gameObject()->name());
    }
    m_stoppingPowerController = GetComponent<StoppingPowerController>();
    // Movement still works without this component: GetAnimatorMovement then returns 1, which
    // neither slows the survivor nor blocks the sprint.
    if (!m_stoppingPowerController) {
        platform::Debug::LogError("[ERROR] Can't find stopping power controller in " +
                                  gameObject()->name() + ". You need this");
    }
}

// The threshold itself still counts as walking, and so does a zero direction.
bool HumanControllerMovementSpeed::IsWalking(const platform::Vector3& movementDirection) const {
    return movementDirection.magnitude() <= m_inputWalkThreshold;
}

float HumanControllerMovementSpeed::GetAnimatorMovement() const {
    const StoppingPowerController* stopping = m_stoppingPowerController.Get();
    return stopping != nullptr ? stopping->CurrentStoppingForce() : 1.0f;
}

float HumanControllerMovementSpeed::OrignalMovementSpeed() const {
    return Total(m_actorStatMovementSpeed);
}

// Sets the target and the animator's reference but leaves the current speed to GetMovementSpeed.
// Aiming wins over crouching, and both win over sprinting. Every branch except the sprint one
// clears the sprint time, so an interrupted sprint has to build up again from zero.
void HumanControllerMovementSpeed::TargetFromStats(const platform::Vector3& movementDirection,
                                                   bool aiming, bool crouching, bool walking) {
    if (aiming) {
        m_currentSprintTime = 0.0f;
        float facing = 0.0f;
        if (const HumanController* controller = m_humanController.Get()) {
            // For a unit direction this runs from 1, straight ahead, to -1, straight back; a
            // shorter direction brings it nearer to 0.
            facing = platform::Vector3::Dot(movementDirection, controller->transform()->forward());
        }
        const float t = platform::Mathf::Clamp01(m_backMovementModifierCurve.Evaluate(facing));
        const float baseForward = Base(m_moveSpeedWhileAiming);
        m_animatorSpeedReference =
            baseForward + t * (Base(m_moveBackwardSpeedWhileAiming) - baseForward);
        float forward = Total(m_moveSpeedWhileAiming);
        float backward = Total(m_moveBackwardSpeedWhileAiming);
        // The walk speeds are upper limits, so a stat already slowed below them stays in force.
        // The animator's reference is not limited by them.
        if (walking) {
            forward = platform::Mathf::Min(forward, m_aimingWalkForWardSpeed);
            backward = platform::Mathf::Min(backward, m_aimingWalkBackwardSpeed);
        }
        // Blends by the curve's weight: with forward 3, backward 2 and t 0.5 the target is 2.5.
        m_targetSpeed = forward + t * (backward - forward);
        return;
    }
    if (crouching) {
        m_currentSprintTime = 0.0f;
        const float crouch = Total(m_crouchSpeed);
        m_targetSpeed = walking ? platform::Mathf::Min(crouch, m_crouchWalkSpeed) : crouch;
        m_animatorSpeedReference = Base(m_crouchSpeed);
        return;
    }
    m_animatorSpeedReference = Base(m_actorStatMovementSpeed);
    const float speed = Total(m_actorStatMovementSpeed);
    // Any stopping force below 1 ends the sprint and restarts its timer, as walking does.
    if (m_enableSprint && !walking && GetAnimatorMovement() >= 1.0f) {
        const float sprintEnd = m_timeToStartSprinting + m_sprintAccelerationTime;
        m_currentSprintTime = platform::Mathf::Clamp(
            m_currentSprintTime + platform::Time::deltaTime(), 0.0f, sprintEnd);
        // The curve is read at the whole running time over the sum, so the
        // sprint starts part-way up the curve.
        float weight = 0.0f;
        // With a start time of 1, an acceleration time of 1 and the default curve, the weight is 0
        // up to one second, about 0.5 just after it (the curve read at 1 / 2) and 1 at two
        // seconds.
        if (m_currentSprintTime > m_timeToStartSprinting && sprintEnd > 0.0f) {
            weight = platform::Mathf::Clamp01(
                m_sprintAccelerationCurve.Evaluate(m_currentSprintTime / sprintEnd));
        }
        m_targetSpeed = speed + weight * (Total(m_sprintSpeed) - speed);
        return;
    }
    m_currentSprintTime = 0.0f;
    m_targetSpeed = walking ? platform::Mathf::Min(speed, m_walkSpeed) : speed;
}

// Each call advances the sprint time and the current speed by one frame's delta time, so call it
// once per frame; a second call would accelerate twice.
float HumanControllerMovementSpeed::GetMovementSpeed(const platform::Vector3& movementDirection) {
    HumanController* controller = m_humanController.Get();
    const bool moving = controller != nullptr && controller->Moving();
    // Only the target drops to zero here. The current speed then falls at the deceleration rate,
    // so the result can stay above zero for some frames after the stick is released.
    if (!moving) {
        m_currentSprintTime = 0.0f;
        m_targetSpeed = 0.0f;
    } else if (m_hasCustomMovementSpeed) {
        m_currentSprintTime = 0.0f;
        m_animatorSpeedReference = m_customMovementSpeed;
        m_targetSpeed = m_customMovementSpeed;
        // A custom speed takes effect at once, without easing. When it is lifted, easing continues
        // from this value.
        m_currentSpeed = m_customMovementSpeed;
    } else {
        const bool aiming = controller->IsAiming().first;
        const InputController* input = controller->MyInputController();
        const bool crouching = input != nullptr && input->IsCrouching();
        TargetFromStats(movementDirection, aiming, crouching, IsWalking(movementDirection));
    }

    if (!(moving && m_hasCustomMovementSpeed)) {
        const bool slowing = m_targetSpeed < m_currentSpeed;
        // The curve is read at the current speed, so it must be above zero at speed 0 or a
        // standing survivor would never start. With the default curve, speed 1, target 3 and a
        // frame of 0.02 s, the step is 7.5 * 0.02 = 0.15, giving 1.15.
        const float rate =
            slowing ? m_deceleration : m_accelerationModifierBySpeed.Evaluate(m_currentSpeed);
        const float step = rate * platform::Time::deltaTime();
        m_currentSpeed = platform::Mathf::MoveTowards(m_currentSpeed, m_targetSpeed, step);
    }

    // Unlike the speed stats, a missing general modifier counts as 1, since zero would stop all
    // movement.
    const float general =
        m_generalSpeedModifier != nullptr ? m_generalSpeedModifier->TotalValue() : 1.0f;
    const float speed = m_currentSpeed * GetAnimatorMovement() * general;
    // The cap limits only the returned value. The current speed keeps its own course, so lifting
    // the cap shows the full speed at once.
    return platform::Mathf::Min(speed, m_clampSpeed);
}

// The general modifier is left out because it already multiplies the final speed; including it
// would apply the multiplier twice.
HumanControllerMovementSpeed::SpeedActorStatModifier
HumanControllerMovementSpeed::CreateSpeedModifiersForAllSpeeds(float multiplier) {
    constexpr ActorStatOperators op = ActorStatOperators::BaseMultiplication;
    SpeedActorStatModifier record;
    record.modifiers = {
        MakeActorStatModifier(ActorStatTypes::Speed, op, multiplier),
        MakeActorStatModifier(ActorStatTypes::CrouchSpeed, op, multiplier),
        MakeActorStatModifier(ActorStatTypes::MovSpeedWhileAiming, op, multiplier),
        MakeActorStatModifier(ActorStatTypes::MoveBackwardSpeedWhileAiming, op, multiplier),
        MakeActorStatModifier(ActorStatTypes::SprintSpeed, op, multiplier),
    };
    return record;
}

// The modifiers are built when an identifier is first used and then kept, so the multiplier counts
// only on that first call.
void HumanControllerMovementSpeed::ApplySpeedModifier(const std::string& identifier,
                                                      float multiplier) {
    auto it = m_speedModifiers.find(identifier);
    if (it == m_speedModifiers.end())
        it = m_speedModifiers.emplace(identifier, CreateSpeedModifiersForAllSpeeds(multiplier))
                 .first;
    SpeedActorStatModifier& record = it->second;
    // Applying is not counted: repeated calls do not stack, and a single removal undoes them all.
    if (record.InUse)
        return;
    record.InUse = true;
    // Falls back to the object's own module, so modifiers can be applied before Initialize has
    // run.
    if (ActorStatModule* module =
            m_actorStatModule ? m_actorStatModule.Get() : GetComponent<ActorStatModule>()) {
        module->AddModifiers(std::span<const ActorStatModifierPtr>(record.modifiers),
                             ActorStatModifierType::Default);
    }
}

void HumanControllerMovementSpeed::RemoveSpeedModifiers(const std::string& identifier) {
    auto it = m_speedModifiers.find(identifier);
    // A record that is not in use has nothing on the stats to take off.
    if (it == m_speedModifiers.end() || !it->second.InUse)
        return;
    if (ActorStatModule* module =
            m_actorStatModule ? m_actorStatModule.Get() : GetComponent<ActorStatModule>()) {
        // Passes the very modifier objects that were added, which is why the record keeps them.
        module->RemoveModifiers(std::span<const ActorStatModifierPtr>(it->second.modifiers));
    }
    it->second.InUse = false;
}

bool HumanControllerMovementSpeed::IsSpeedModifierInUse(const std::string& identifier) const {
    auto it = m_speedModifiers.find(identifier);
    return it != m_speedModifiers.end() && it->second.InUse;
}

void HumanControllerMovementSpeed::ToggleClampSpeed(bool option, float clampSpeed) {
    m_clampSpeed = option ? clampSpeed : kClampSpeedOff;
}

// The next movement accelerates from standstill. The sprint time, the custom speed and the cap are
// left as they are.
void HumanControllerMovementSpeed::ResetAccumulatedSpeed() {
    m_currentSpeed = 0.0f;
    m_targetSpeed = 0.0f;
    m_animatorSpeedReference = 0.0f;
}

}  // namespace game
