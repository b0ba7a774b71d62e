/*
 * Runs a player's melee swings, charges and throws as sequence steps that lock the
 * HumanController's animator movement in Start and release it in End. The swing and the throw hand
 * the work to an action that ActionControllerPlayer creates from a prefab, and they finish once
 * that action stops running. The charge runs on its own timers and finishes when the local player
 * lets go of the attack button. On release it leaves ChargedAttackTime and DoChargeAttack as its
 * result, and for a throwable it also passes origin, end point and target to
 * PlayerMeleeWeaponSequence. Weapon, attack and throw data must be set before Start, because the
 * steps read them from then on.
 */
#include "combat/PlayerMeleeWeaponSequence.h"

// The steps of the melee weapon sequence: a combo or charged attack, the
// charge of a held button, and the throw of a throwable melee weapon.

#include <limits>

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimatorHelper.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/sequences/StepAction.h"
#include "camera_hud/CameraManager.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/MaterialFlash.h"
#include "combat/MeleeAttackAnimationSO.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeThrowable.h"
#include "combat/MeleeWeapon.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/input/InputController.h"
#include "core/math/GroundPlane.h"
#include "core/pools/AssetLoader.h"
#include "core/pools/Prefabs.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/animation/Animator.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/AimController.h"
#include "player/AutoTargetSelector.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

namespace {

using LockAction = BaseMovementController::LockAction;
using platform::Quaternion;
using platform::Vector3;

// Animator float that the charge step sets to stretch its animation over the charge; its End puts
// the value back to 1.
const char* const SPEED_MULTIPLIER = "SpeedMultiplier";
const char* const IDLE_STATE = "Idle";

// The facing toward `direction` on the ground plane; `fallback` when the
// direction has no horizontal part.
Quaternion LookFlat(const Vector3& direction, const Quaternion& fallback) {
    // The height difference is dropped first, so a target on higher or lower ground never tilts
    // the body.
    const Vector3 flat = Horizontal(direction);
    // The limit is on the squared length: 1e-8 stands for a length of 0.0001. A shorter vector has
    // no usable heading, so the fallback is kept.
    return flat.sqrMagnitude() > 1e-8f ? Quaternion::LookRotation(flat) : fallback;
}

bool StickHeld(const InputController* input) {
    return input != nullptr && input->IsMovementAxisInput();
}

Vector3 StickWorldDirection(const InputController* input) {
    // Without an input controller the result is the zero vector, which LookFlat turns into its
    // fallback facing.
    return input != nullptr ? input->GetWorldAimDirection(input->MovementAxisInput())
                            : Vector3::zero();
}

int AnimationLayer(const MeleeWeapon* weapon) {
    return weapon != nullptr
               ? static_cast<int>(weapon->GetEquipableData().m_playerBaseAnimationLayer)
               : 0;
}

platform::Animator* AnimatorOf(const platform::Ref<AnimatorHelper>& helper) {
    AnimatorHelper* h = helper.Get();
    return h != nullptr ? h->GetAnimator() : nullptr;
}

}  // namespace

// --- PlayerMeleeAttackStep ----------------------------------------------------

PlayerMeleeAttackStep::PlayerMeleeAttackStep()
    : m_speedModifierByDistanceToTarget(platform::AnimationCurve::Constant(0.0f, 1.0f, 1.0f)),
      m_interruptSequenceParam(std::make_shared<InterruptSequenceParam>(SequenceTypes::Interrupt)) {
}

void PlayerMeleeAttackStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_meleeAttackActionPrefab", m_meleeAttackActionPrefab);
    reader.Optional("m_rotationSpeedWhileAttacking", m_rotationSpeedWhileAttacking);
    platform::ReadAnimationCurve(reader, "m_speedModifierByDistanceToTarget",
                                 m_speedModifierByDistanceToTarget);
}

void PlayerMeleeAttackStep::StepRegistered(StepSequence* sequence, int index, bool showLogs) {
    SequenceStep::StepRegistered(sequence, index, showLogs);
    // The cast gives null when the step sits in another kind of sequence. Update then takes the
    // attack speed as 0, so the swing plays without a lunge.
    m_playerMeleeSequence = dynamic_cast<PlayerMeleeWeaponSequence*>(sequence);
}

void PlayerMeleeAttackStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    // A null owner leaves the component references from an earlier call in place.
    if (owner == nullptr)
        return;
    m_humanController = owner->GetComponent<HumanController>();
    m_humanControllerMovementSpeed = owner->GetComponent<HumanControllerMovementSpeed>();
    m_inputController = owner->GetComponent<InputController>();
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    m_actorStateSwitcher = owner->GetComponent<ActorStateSwitcher>();
    m_serverEntity = owner->GetComponent<ServerEntity>();
    // The action is created once and kept. A later call with another owner refreshes the
    // components above but goes on using the same action instance.
    if (!m_meleeActionInstance && m_actionControllerPlayer && !m_meleeAttackActionPrefab.empty())
        m_meleeActionInstance =
            m_actionControllerPlayer->CreateAction<MeleeAttackAction>(m_meleeAttackActionPrefab);
}

void PlayerMeleeAttackStep::SetMeleeAttack(const MeleeAttackSO* meleeAttack,
                                           bool /*isComboAttack*/) {
    // TODO: reset the play state of the attack voice and the additional hit
    // sound once sound cues keep one (presentation/).
    m_meleeAttackSo = meleeAttack;
}

// Start prefers the combo attack, so the charged one runs only if SetMeleeAttack was last given
// null.
void PlayerMeleeAttackStep::SetChargedMeleeAttack(const ChargedAttackSO* chargedAttack) {
    m_chargedMeleeAttackSo = chargedAttack;
}

void PlayerMeleeAttackStep::SetMeleeWeapon(MeleeWeapon* meleeWeapon) {
    m_meleeWeapon = meleeWeapon;
}

// Common gate of the three combo queries below. It returns false and leaves the outputs untouched
// unless the action is running and a combo attack with an animation is set. It looks at the combo
// attack and not at the active one, so a charged swing, which runs only with no combo attack set,
// opens no combo window.
bool PlayerMeleeAttackStep::ComboClock(const MeleeAttackAnimationSO*& animation, float& speed,
                                       float& elapsed) const {
    const MeleeAttackAction* action = m_meleeActionInstance.Get();
    if (action == nullptr || !action->IsRunning() || m_meleeAttackSo == nullptr ||
        m_meleeAttackSo->m_animationSO == nullptr)
        return false;
    animation = m_meleeAttackSo->m_animationSO;
    const MeleeWeapon* weapon = m_meleeWeapon.Get();
    // The multiplier goes to the animation's window getters along with the elapsed time, so that
    // windows and clock are compared for the weapon in hand; no weapon counts as 1.
    speed = weapon != nullptr ? weapon->GetAttackSpeedMultiplier() : 1.0f;
    elapsed = action->GetTimer().GetTime();
    return true;
}

// Both ends of the window are included. With a window from 0.3 to 0.6, a press at 0.6 still
// counts, and at that same instant ComboWindowLeftBehind is true as well.
bool PlayerMeleeAttackStep::CanDoCombo() const {
    const MeleeAttackAnimationSO* animation = nullptr;
    float speed = 1.0f, elapsed = 0.0f;
    return ComboClock(animation, speed, elapsed) &&
           animation->GetComboWindowStartTime(speed) <= elapsed &&
           elapsed <= animation->GetComboWindowEndTime(speed);
}

// There is no upper limit: once the start time is reached this stays true until the action stops
// running.
bool PlayerMeleeAttackStep::CanStartNextComboAttack() const {
    const MeleeAttackAnimationSO* animation = nullptr;
    float speed = 1.0f, elapsed = 0.0f;
    return ComboClock(animation, speed, elapsed) &&
           elapsed >= animation->GetNextComboStartTime(speed);
}

// False has two meanings: the window has not ended yet, or no combo swing is running at all.
// Callers can't read it as "the window is still open".
bool PlayerMeleeAttackStep::ComboWindowLeftBehind() const {
    const MeleeAttackAnimationSO* animation = nullptr;
    float speed = 1.0f, elapsed = 0.0f;
    return ComboClock(animation, speed, elapsed) &&
           elapsed >= animation->GetComboWindowEndTime(speed);
}

// Picks the attack, fills the action parameter, takes over rotation and velocity, and only then
// plays the action, because the action is handed the finished parameter.
void PlayerMeleeAttackStep::Start() {
    SequenceStep::Start();
    HumanController* movement = m_humanController.Get();
    if (movement != nullptr)
        movement->LockAnimatorMovement(LockAction::Lock);

    // The combo attack wins when both are set.
    m_activeMeleeAttack = m_meleeAttackSo != nullptr ? m_meleeAttackSo : m_chargedMeleeAttackSo;
    if (m_activeMeleeAttack == nullptr) {
        platform::Debug::LogError(
            "[ERROR] m_meleeAttackSo is null and m_chargedMeleeAttackSo is null, you have to "
            "setup the step before starting it");
        // End also undoes the animator lock taken at the top, so this early exit doesn't leave the
        // player locked.
        End(SequenceEndModes::Error);
        return;
    }
    const bool charged = m_activeMeleeAttack == m_chargedMeleeAttackSo;

    m_meleeAttackActionParameter.Executer = Owner();
    m_meleeAttackActionParameter.Weapon = m_meleeWeapon;
    m_meleeAttackActionParameter.MeleeAttack = m_activeMeleeAttack;
    m_meleeAttackActionParameter.IsChargedAttack = charged;
    // End sets the charge time and the time offset back to zero, so both have to be supplied again
    // before each Start that needs them.
    m_meleeAttackActionParameter.ChargedAttackTime = m_chargedAttackTime;
    m_meleeAttackActionParameter.AttackAnimationTimeOffset = m_attackTimeOffset;

    // The direction is sampled once per swing. Update later asks only whether the stick is held
    // and reads this stored vector, so moving the stick in mid-swing doesn't change it. With an
    // idle stick it is the body's forward.
    const platform::Transform* body = Owner()->transform();
    const InputController* input = m_inputController.Get();
    // Not normalised: its length is the stick's deflection, which scales the
    // lunge of the swing.
    m_newDirectionOfAttack = StickHeld(input) ? StickWorldDirection(input) : body->forward();

    if (movement != nullptr) {
        // From here on Update supplies both rotation and velocity; End switches the two overrides
        // off again.
        movement->ToggleRigidbodyRotationOverride(true);
        movement->ToggleRigidbodyVelocityOverride(true);
    }
    // Smoothing starts from the present facing. Keeping the value of the previous swing would make
    // the body jump on the first update.
    m_targetRotation = body->rotation();
    m_hasChangedDirection = false;

    PlayStepAction(*this, m_actionControllerPlayer.Get(), m_meleeActionInstance.Get(),
                   m_meleeAttackActionParameter);
}

// Handles the ways out first, a broken weapon and then a finished action, and steers the body only
// if neither applies.
void PlayerMeleeAttackStep::Update() {
    MeleeAttackAction* action = m_meleeActionInstance.Get();
    MeleeWeapon* weapon = m_meleeWeapon.Get();
    // A break is acted on only after this swing has hit something, and only where the entity is
    // managed locally; other copies carry on with the swing.
    if (action != nullptr && action->HasHitSomething() && m_serverEntity &&
        m_serverEntity->IsManagedLocally() && weapon != nullptr && weapon->IsBroken()) {
        // With a switcher the step asks for the interrupt state and doesn't call End here. Only
        // when there is no switcher does it end itself, as an error. The same parameter object is
        // reused, so the item id is written just before the request.
        if (ActorStateSwitcher* switcher = m_actorStateSwitcher.Get()) {
            m_interruptSequenceParam->SetBrokenItemId(weapon->GetUniqueItemId());
            switcher->TryToChangeState(m_interruptSequenceParam, false);
        } else {
            End(SequenceEndModes::Error);
        }
        return;
    }
    // A missing action counts as finished too, so a step that has no action ends with success on
    // its first update.
    if (action == nullptr || !action->IsRunning()) {
        End(SequenceEndModes::Success);
        return;
    }

    platform::Transform* body = Owner()->transform();
    const Quaternion current = body->rotation();
    const InputController* input = m_inputController.Get();
    const bool stickHeld = StickHeld(input);
    // The aim is the stored attack direction while the stick is held, then the last desired
    // direction after it is let go, and the body's forward if the stick hasn't been held during
    // this swing.
    Vector3 wanted;
    if (stickHeld) {
        wanted = m_newDirectionOfAttack;
        m_latestDesiredDirection = wanted;
        m_hasChangedDirection = true;
    } else {
        wanted = m_hasChangedDirection ? m_latestDesiredDirection : body->forward();
    }

    Quaternion wantedRotation = current;
    // Distance factor of the lunge. It stays 1 unless a target is picked, so a swing at nothing
    // keeps its full speed.
    float a = 1.0f;
    const std::vector<DamageTarget*>* targets = nullptr;
    DamageManager* manager = DamageManager::Instance();
    // Aim assistance: targets around the wanted direction and within the weapon's attack distance
    // take precedence over the raw stick direction.
    if (manager != nullptr && weapon != nullptr &&
        manager->GetDamageTargetsInAngle(body->position(), wanted, AIM_HELPER_ANGLE,
                                         AIM_HELPER_CLOSE_ANGLE, weapon->GetAttackDistance(),
                                         weapon->GetDamageGroup(), targets)) {
        DamageTarget* picked = nullptr;
        manager->GetTargetInClosestAngle(targets, body->position(), wanted, AIM_HELPER_MAX_DISTANCE,
                                         picked);
        if (picked != nullptr) {
            const Vector3 toTarget = Horizontal(picked->transform()->position() - body->position());
            wantedRotation = LookFlat(toTarget, current);
            m_latestDesiredQuaternion = wantedRotation;
            // Remembering the way to the target keeps the aim on it after the stick is let go,
            // rather than falling back to where the stick pointed.
            m_latestDesiredDirection = toTarget;
            // The curve is read at the horizontal distance in world units. The default curve is
            // constant 1 and changes nothing; a curve that falls towards 0 keeps the player from
            // running into a close target.
            a = m_speedModifierByDistanceToTarget.Evaluate(toTarget.magnitude());
        }
    } else if (stickHeld) {
        wantedRotation = LookFlat(m_newDirectionOfAttack, current);
        m_latestDesiredQuaternion = wantedRotation;
    } else if (m_hasChangedDirection) {
        wantedRotation = m_latestDesiredQuaternion;
    }

    const float dt = platform::Time::deltaTime();
    // Each update covers a share of the remaining turn, so the body turns quickly at first and
    // then settles. With a rotation speed of 10 and a frame of 0.02 s the share is 0.2.
    m_targetRotation =
        Quaternion::Lerp(m_targetRotation, wantedRotation, dt * m_rotationSpeedWhileAttacking);
    HumanController* movement = m_humanController.Get();
    if (movement == nullptr)
        return;
    movement->OverrideTargetRotation(m_targetRotation);

    const MeleeAttackAnimationSO* animation =
        m_activeMeleeAttack != nullptr ? m_activeMeleeAttack->m_animationSO : nullptr;
    const float curve =
        animation != nullptr ? animation->GetMovementSpeedMult(action->GetTimer().GetTime()) : 1.0f;
    // Without the sequence the speed is 0 and the body turns but doesn't advance.
    const float speed =
        m_playerMeleeSequence != nullptr ? m_playerMeleeSequence->SpeedWhileAttacking() : 0.0f;
    // No held stick means no lunge, however fast the attack animation would move.
    const float b = stickHeld ? m_newDirectionOfAttack.magnitude() : 0.0f;
    // The lunge follows the body's present facing, not the wanted one, so the path bends as the
    // body turns. With curve 0.5, speed 4, a of 1 and a half-deflected stick the velocity is 0.5 *
    // 4 * 1 * 0.5 = 1.
    movement->SetRigidbodyVelocityOverride(body->forward() * (curve * speed * a * b));
}

void PlayerMeleeAttackStep::End(SequenceEndModes endMode) {
    SequenceStep::End(endMode);
    // Has an effect only when the step ends before its action does; an end that Update reports
    // with success finds the action already stopped. The flag passed is true for every end mode
    // except Success.
    if (MeleeAttackAction* action = m_meleeActionInstance.Get();
        action != nullptr && action->IsRunning())
        action->Stop(endMode != SequenceEndModes::Success);
    if (HumanController* movement = m_humanController.Get()) {
        // Accumulated speed is cleared only after a completed swing; another end mode leaves it as
        // it is.
        if (endMode == SequenceEndModes::Success)
            movement->ResetAccumulatedSpeed();
        movement->ToggleRigidbodyRotationOverride(false);
        movement->ToggleRigidbodyVelocityOverride(false);
        movement->LockAnimatorMovement(LockAction::Unlock);
    }
    if (HumanControllerMovementSpeed* speed = m_humanControllerMovementSpeed.Get())
        speed->CancelCustomMovementSpeed();
    // Cleared so that a following swing doesn't inherit the charge or the time offset of this one.
    m_chargedAttackTime = 0.0f;
    m_attackTimeOffset = 0.0f;
}

// --- MeleeChargingAttackStep --------------------------------------------------

MeleeChargingAttackStep::MeleeChargingAttackStep()
    : m_brakeCurve(platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f)) {}

void MeleeChargingAttackStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_offsetOriginPosition", m_offsetOriginPosition);
    reader.Optional("m_rotationSpeed", m_rotationSpeed);
    platform::ReadAnimationCurve(reader, "m_brakeCurve", m_brakeCurve);
    reader.Optional("m_brakingTime", m_brakingTime);
}

void MeleeChargingAttackStep::StepRegistered(StepSequence* sequence, int index, bool showLogs) {
    SequenceStep::StepRegistered(sequence, index, showLogs);
    m_playerMeleeSequence = dynamic_cast<PlayerMeleeWeaponSequence*>(sequence);
}

void MeleeChargingAttackStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_playerInputController = owner->GetComponent<InputController>();
    m_humanController = owner->GetComponent<HumanController>();
    m_humanControllerMovementSpeed = owner->GetComponent<HumanControllerMovementSpeed>();
    m_animatorHelper = owner->GetComponent<AnimatorHelper>();
    m_damageTarget = owner->GetComponent<DamageTarget>();
    m_survivor = owner->GetComponent<Survivor>();
}

// A MeleeThrowable on the weapon is what turns the charge into a throw. The getters below then
// read the throwable's values instead of the charged attack's. They test the reference besides the
// flag, because the flag is only a snapshot taken here.
void MeleeChargingAttackStep::SetMeleeWeapon(MeleeWeapon* meleeWeapon) {
    m_meleeWeapon = meleeWeapon;
    m_meleeThrowable =
        meleeWeapon != nullptr ? meleeWeapon->GetComponent<MeleeThrowable>() : nullptr;
    m_isThrowable = static_cast<bool>(m_meleeThrowable);
}

// With neither a throwable nor a charged attack the minimum is 0, and then even the shortest press
// passes as a charged attack in Update.
float MeleeChargingAttackStep::GetMinDamageTimeThreshold() const {
    if (m_isThrowable && m_meleeThrowable)
        return m_meleeThrowable->m_minTimeThreshold;
    return m_chargedAttack != nullptr ? m_chargedAttack->m_minDamageTimeThreshold : 0.0f;
}

// Time at which the charge is full. It sets the length of the charging timer, the moment of the
// full-charge effects and the animation speed.
float MeleeChargingAttackStep::GetMaxDamageTimeThreshold() const {
    if (m_isThrowable && m_meleeThrowable)
        return m_meleeThrowable->m_maxTimeThreshold;
    return m_chargedAttack != nullptr ? m_chargedAttack->m_maxDamageTimeThreshold : 0.0f;
}

std::string MeleeChargingAttackStep::GetChargeAnimatorStateName() const {
    if (m_isThrowable && m_meleeThrowable)
        return m_meleeThrowable->m_chargeAnimatorState;
    return m_chargedAttack != nullptr ? m_chargedAttack->m_toChargeAnimatorStateName
                                      : std::string();
}

std::string MeleeChargingAttackStep::GetParticlesOnCharge() const {
    if (m_isThrowable && m_meleeThrowable)
        return m_meleeThrowable->m_particlesOnCharged;
    return m_chargedAttack != nullptr ? m_chargedAttack->m_particlesOnCharge : std::string();
}

// The pointer refers to a cue inside the throwable or the attack; the caller doesn't own it and
// shouldn't keep it.
AudioCue* MeleeChargingAttackStep::GetSoundOnCharge() const {
    if (m_isThrowable && m_meleeThrowable)
        return &m_meleeThrowable->m_soundOnCharge;
    return m_chargedAttack != nullptr ? &m_chargedAttack->m_soundOnCharge : nullptr;
}

DamageTarget* MeleeChargingAttackStep::DamageTargetSelected() const {
    return m_closestTarget.Get();
}

bool MeleeChargingAttackStep::IsLocalPlayer() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

void MeleeChargingAttackStep::Start() {
    SequenceStep::Start();
    // The results of the previous charge are cleared first, so a charge that is ended from outside
    // before a release can't pass on an old target, time or decision.
    m_closestTarget.Reset();
    DoChargeAttack = false;
    ChargedAttackTime = 0.0f;
    if (HumanController* movement = m_humanController.Get())
        movement->LockAnimatorMovement(LockAction::Lock);
    m_brakingTimer.SetTime(m_brakingTime);
    const float maximum = GetMaxDamageTimeThreshold();
    m_chargingTimer.SetTime(maximum);
    // The event sits at the full charge time; Update waits for it to show the full-charge effects.
    m_chargingTimer.RegisterTimeEvent(TimerEvents::Timer1, maximum);
    if (platform::Animator* animator = AnimatorOf(m_animatorHelper)) {
        // A charge without a length plays at normal speed.
        animator->SetFloat(SPEED_MULTIPLIER, maximum > 0.0f ? 1.0f / maximum : 1.0f);
        animator->CrossFadeInFixedTime(GetChargeAnimatorStateName(), ANIMATION_FADE_TIME,
                                       AnimationLayer(m_meleeWeapon.Get()));
    }
    m_currentTimeToChargeStartSound = TIME_TO_EMIT_CHARGE_SOUND;
    m_hasEmittedChargeStartSound = false;
    // Only the device of the local player moves its camera, and only for a throw; End switches to
    // the weapon's own camera.
    if (m_isThrowable && IsLocalPlayer()) {
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->ToggleCamera(CamerasTypes::CombatFar, true);
    }
}

// The order matters: the timer advances first, so a release in this update is measured with the
// current frame included, and the release check returns before the start sound is handled.
void MeleeChargingAttackStep::Update() {
    const float dt = platform::Time::deltaTime();
    platform::Transform* body = Owner()->transform();
    m_chargingTimer.Update(dt);
    // The flag makes the effects fire once per charge although the button may be held long after
    // the maximum. End clears it for the next charge.
    if (m_chargingTimer.TimeEventReached(TimerEvents::Timer1) && !m_hasDoneParticleEndCharge) {
        const std::string particles = GetParticlesOnCharge();
        ParticleSystemManager* manager = ParticleSystemManager::Instance();
        platform::GameObject* effect = particles.empty() ? nullptr : Prefabs::Get(particles);
        if (manager != nullptr && effect != nullptr && m_meleeWeapon)
            manager->Emit(effect, m_meleeWeapon->GetChargeParticlesOrigin(), body->forward(), true);
        if (MaterialFlash* flash =
                m_meleeWeapon ? m_meleeWeapon->GetComponent<MaterialFlash>() : nullptr)
            flash->DoFlash();
        // Set even when no effect or flash was found, so the lookup isn't repeated in every
        // update.
        m_hasDoneParticleEndCharge = true;
        if (AudioCue* cue = GetSoundOnCharge(); cue != nullptr)
            cue->PlaySound(body->position(), DamageGroups::None, HearingIntensities::None);
    }

    m_brakingTimer.Update(dt);
    // The player slows down instead of stopping dead. With the default curve, falling from 1 to 0,
    // a reference speed of 4 gives 2 at half of the braking time and 0 at its end.
    if (HumanControllerMovementSpeed* speed = m_humanControllerMovementSpeed.Get()) {
        const float reference =
            m_playerMeleeSequence != nullptr ? m_playerMeleeSequence->SpeedWhileAttacking() : 0.0f;
        speed->SetCustomMovementSpeed(reference *
                                      m_brakeCurve.Evaluate(m_brakingTimer.GetProgress()));
    }

    const InputController* input = m_playerInputController.Get();
    HumanController* movement = m_humanController.Get();
    // An idle stick issues no new rotation here. For a local throw AimHelper runs later in the
    // same update, and its rotation towards a target replaces this one.
    if (input != nullptr && movement != nullptr &&
        input->MovementAxisInput().sqrMagnitude() > 0.0f) {
        const Quaternion current = body->rotation();
        movement->OverrideTargetRotation(Quaternion::RotateTowards(
            current, LookFlat(StickWorldDirection(input), current), m_rotationSpeed));
    }

    // Button and aim are read only for the local player. On other copies this step doesn't end
    // itself and has to be ended from outside.
    if (IsLocalPlayer()) {
        if (m_isThrowable)
            AimHelper();
        if (input != nullptr && !input->AttackButton()) {
            // The time must be copied before End, which resets the timer, and before the throw
            // distance is worked out from it.
            ChargedAttackTime = m_chargingTimer.GetTime();
            // The minimum itself counts: with a threshold of 0.5 s a release at 0.3 s gives false
            // and one at 0.5 s gives true. The step ends with success in both cases, so this flag
            // is what tells them apart.
            DoChargeAttack = ChargedAttackTime >= GetMinDamageTimeThreshold();
            if (m_isThrowable)
                CalculateThrowableBulletDisplacement();
            End(SequenceEndModes::Success);
            return;
        }
    }

    // The start sound waits for a short countdown, so a quick tap by the local player ends the
    // step before it is heard.
    m_currentTimeToChargeStartSound -= dt;
    if (m_currentTimeToChargeStartSound < 0.0f && !m_hasEmittedChargeStartSound) {
        m_hasEmittedChargeStartSound = true;
        if (m_chargedAttack != nullptr) {
            const DamageTarget* self = m_damageTarget.Get();
            m_chargedAttack->m_soundOnStartCharge.PlaySound(
                body->position(), self != nullptr ? self->DamageGroup() : DamageGroups::None,
                HearingIntensities::Low);
        }
    }
}

// Keeps the closest target in the aimed direction highlighted, prioritised and faced while a throw
// is being charged. The reach is the throwable's attack distance, so nothing beyond the throw is
// picked.
void MeleeChargingAttackStep::AimHelper() {
    MeleeThrowable* throwable = m_meleeThrowable.Get();
    DamageManager* manager = DamageManager::Instance();
    if (throwable == nullptr || manager == nullptr)
        return;
    platform::Transform* body = Owner()->transform();
    const float reach = throwable->GetAttackDistance();
    const Vector3 direction = StickWorldDirection(m_playerInputController.Get());
    const std::vector<DamageTarget*>* targets = nullptr;
    DamageTarget* aimed = nullptr;
    if (manager->GetDamageTargetsInAngle(body->position(), direction, AIM_HELPER_ANGLE,
                                         AIM_HELPER_CLOSE_ANGLE, reach, throwable->GetDamageGroup(),
                                         targets))
        manager->GetTargetInClosestAngle(targets, body->position(), direction, reach, aimed);
    // Highlights are touched only on a change. The old target has to lose its highlight before the
    // reference is overwritten; with no new target the reference becomes null and the highlight
    // simply goes out.
    if (aimed != m_closestTarget.Get()) {
        AimController::SetHighlight(m_closestTarget.Get(), false);
        m_closestTarget = aimed;
        AimController::SetHighlight(aimed, true);
    }
    if (DamageTarget* target = m_closestTarget.Get()) {
        AutoTargetSelector::SetPriorityTarget(target, false);
        // The facing is set straight to the target without a gradual turn, and the throw's end
        // point is later laid along the body's forward.
        if (HumanController* movement = m_humanController.Get())
            movement->OverrideTargetRotation(
                LookFlat(target->transform()->position() - body->position(), body->rotation()));
    }
}

// Turns the charge time into the end point of the throw and hands it to the sequence. It runs on
// every local release of a throwable, also on one below the minimum, where DoChargeAttack is
// false.
void MeleeChargingAttackStep::CalculateThrowableBulletDisplacement() {
    MeleeThrowable* throwable = m_meleeThrowable.Get();
    if (throwable == nullptr)
        return;
    const platform::Transform* body = Owner()->transform();
    const float reach = throwable->GetAttackDistance();
    const float minimum = GetMinDamageTimeThreshold();
    // The charge beyond the minimum is measured in minimums, not over the
    // span between the thresholds; a zero minimum counts as a full charge.
    const float f =
        minimum > 0.0f ? platform::Mathf::Clamp01((ChargedAttackTime - minimum) / minimum) : 1.0f;
    // The curve gives the share of the reach: a reach of 8 and a curve value of 0.5 put the end
    // point 4 units ahead.
    const float distance = reach * throwable->m_distanceModifierBetweenThresholds.Evaluate(f);
    EndThrow = body->position() + body->forward() * distance;
    // The origin is derived from the end point, so the end point has to be computed first.
    OriginThrow = throwable->GetDamageOriginWithOffset(EndThrow);
    if (m_playerMeleeSequence != nullptr)
        m_playerMeleeSequence->SetupThrowMeleeStep(OriginThrow, EndThrow, m_closestTarget.Get());
}

// The base End comes last here, unlike in the other two steps: movement, animator, camera and the
// effect flag are already restored when it runs.
void MeleeChargingAttackStep::End(SequenceEndModes endMode) {
    if (HumanController* movement = m_humanController.Get())
        movement->LockAnimatorMovement(LockAction::Unlock);
    if (HumanControllerMovementSpeed* speed = m_humanControllerMovementSpeed.Get())
        speed->CancelCustomMovementSpeed();
    m_chargingTimer.Reset();
    if (platform::Animator* animator = AnimatorOf(m_animatorHelper)) {
        // The multiplier would otherwise keep the charge's value for whatever plays next with this
        // parameter.
        animator->SetFloat(SPEED_MULTIPLIER, 1.0f);
        animator->CrossFadeInFixedTime(IDLE_STATE, IDLE_FADE_TIME,
                                       AnimationLayer(m_meleeWeapon.Get()));
    }
    if (m_isThrowable && IsLocalPlayer() && m_meleeWeapon) {
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->ToggleCamera(m_meleeWeapon->CamerasType(), true);
    }
    m_hasDoneParticleEndCharge = false;
    SequenceStep::End(endMode);
}

// --- MeleeThrowStep -----------------------------------------------------------

void MeleeThrowStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_meleeThrowActionPrefab", m_meleeThrowActionPrefab);
}

// Fills in only what is still missing, so references found for a first owner are kept on later
// calls. The survivor is looked up before its player, which is taken from it.
void MeleeThrowStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    if (!m_survivor)
        m_survivor = owner->GetComponent<Survivor>();
    if (!m_survivorPlayer && m_survivor)
        m_survivorPlayer = m_survivor->Player();
    if (!m_survivorInventoryUser)
        m_survivorInventoryUser = owner->GetComponent<SurvivorInventoryUser>();
    if (!m_actionControllerPlayer)
        m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    if (!m_humanController)
        m_humanController = owner->GetComponent<HumanController>();
    if (!m_meleeThrowActionInstance && m_actionControllerPlayer &&
        !m_meleeThrowActionPrefab.empty())
        m_meleeThrowActionInstance =
            m_actionControllerPlayer->CreateAction<MeleeThrowAction>(m_meleeThrowActionPrefab);
}

MeleeThrowable* MeleeThrowStep::GetMeleeThrowable() const {
    return m_meleeThrowable.Get();
}

// May be null, for a throw without a target to follow; End reads it when it configures the launch.
void MeleeThrowStep::SetDamageTargetToFollow(DamageTarget* target) {
    m_damageTargetToFollow = target;
}

DamageTarget* MeleeThrowStep::DamageTargetToFollow() const {
    return m_damageTargetToFollow.Get();
}

void MeleeThrowStep::SetMeleeThrowable(MeleeThrowable* meleeThrowable) {
    m_meleeThrowable = meleeThrowable;
}

// Called back by the action when the object is thrown. The check matters because End launches the
// throwable and spends a unit: a callback after the step has ended would do both again.
void MeleeThrowStep::EndCurrentStep() {
    if (IsRunning())
        End(SequenceEndModes::Success);
}

void MeleeThrowStep::Start() {
    SequenceStep::Start();
    m_meleeThrowActionParameter.Executer = Owner();
    m_meleeThrowActionParameter.MeleeThrowable = m_meleeThrowable;
    MeleeThrowAction* action = m_meleeThrowActionInstance.Get();
    // Registered before the action is played, so that a throw reported right at the start isn't
    // missed. The callback holds a plain pointer to this step, which must therefore outlive its
    // use by the action.
    if (action != nullptr)
        action->RegisterThrowObjectCallback([this] { EndCurrentStep(); });
    // The flag pairs the locks: they are taken once and given back once in End, even if Start runs
    // twice in between. Besides the animator's movement, applying movement is locked too, so the
    // player stands still for the throw.
    if (!m_movementLocked) {
        if (HumanController* movement = m_humanController.Get()) {
            movement->LockAnimatorMovement(LockAction::Lock);
            movement->LockApplyMovement(LockAction::Lock);
        }
        m_movementLocked = true;
    }
    PlayStepAction(*this, m_actionControllerPlayer.Get(), action, m_meleeThrowActionParameter);
}

void MeleeThrowStep::Update() {
    const MeleeThrowAction* action = m_meleeThrowActionInstance.Get();
    // Covers an action that finishes without reporting the throw, or a missing one. Success still
    // launches the object in End.
    if (action == nullptr || !action->IsRunning())
        End(SequenceEndModes::Success);
}

// The launch itself happens here and not in the action, which only supplies the timing.
// OriginBullet and EndBullet must hold the points of this throw before End is called.
void MeleeThrowStep::End(SequenceEndModes endMode) {
    SequenceStep::End(endMode);
    if (m_movementLocked) {
        if (HumanController* movement = m_humanController.Get()) {
            movement->LockAnimatorMovement(LockAction::Unlock);
            movement->LockApplyMovement(LockAction::Unlock);
        }
        m_movementLocked = false;
    }
    // The callback can end the step while the action is still running, so it is stopped here.
    if (MeleeThrowAction* action = m_meleeThrowActionInstance.Get();
        action != nullptr && action->IsRunning())
        action->Stop(endMode != SequenceEndModes::Success);
    MeleeThrowable* throwable = m_meleeThrowable.Get();
    // Error is the one end mode that holds the throw back; ending with another mode launches the
    // object as long as there is a throwable.
    if (endMode == SequenceEndModes::Error || throwable == nullptr)
        return;
    Survivor* survivor = m_survivor.Get();
    // Thrower and target are set before Throw, so the object already has them when it is launched.
    throwable->ConfigureForLaunch(survivor, m_damageTargetToFollow.Get());
    throwable->Throw(OriginBullet, EndBullet, 1.0f);
    // Only the device that plays the survivor spends the item; remote copies
    // throw what their stream says and leave the inventory to its owner.
    if (survivor == nullptr || !survivor->IsLocalPlayer())
        return;
    if (SurvivorInventoryUser* user = m_survivorInventoryUser.Get())
        user->SpendOneEquippedUnit();
}

}  // namespace game
