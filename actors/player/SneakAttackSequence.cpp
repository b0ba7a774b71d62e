/*
 * Runs a player's sneak attack as a walk followed by one of two animation steps, chosen by the
 * death type. CanBePlayed looks up the victim; Play locks the local player's input, computes the
 * damage once and, where the victim is managed locally, starts the victim's own sequence and binds
 * it to the matching animation step. That step's timer triggers Hit, which calls back into
 * ApplyDamage to queue the stored damage. StepEnded moves from the walk to the animation and
 * closes the sequence after it. End releases what Play took, so the two must stay in balance.
 */
#include "actors/player/SneakAttackSequence.h"

#include <algorithm>
#include <limits>

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/player/InterruptSequence.h"
#include "actors/player/PlayerInvulnerabilitySwitch.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/sequences/StepAction.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/BasicDamageTarget.h"
#include "combat/DamageManager.h"
#include "combat/IDamageDoer.h"
#include "combat/MeleeWeapon.h"
#include "core/input/InputController.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "needs/ContextualActionUser.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/FeetController.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(SneakAttackSequence);

namespace {

// Returns null without a controller, so the steps can call it during set-up and test the stored
// instance later.
template <class T>
T* MakeAction(ActionControllerPlayer* player, const std::string& templateId) {
    return player != nullptr ? player->CreateAction<T>(templateId) : nullptr;
}

// Scans the entities in turn and returns the first whose id matches. The id -1 means no victim and
// is refused up front, and empty entries or entities without a server id are skipped.
ServerEntity* FindServerEntity(int serverId) {
    if (serverId == -1)
        return nullptr;
    for (const auto& entity : ServerEntities::GetAllEntities()) {
        int id = -1;
        if (entity && entity->TryToGetServerId(id) && id == serverId)
            return entity.Get();
    }
    return nullptr;
}

// Null covers three cases alike: no equipment helper, nothing in the primary slot, or a primary
// item that is not a melee weapon.
MeleeWeapon* HandMeleeWeapon(const EquipmentHelper* equipment) {
    return equipment != nullptr ? dynamic_cast<MeleeWeapon*>(equipment->PrimaryItem()) : nullptr;
}

}  // namespace

// --- SneakAttackSequenceParam -----------------------------------------------

bool SneakAttackSequenceParam::IsEqualTo(const SequenceParam* other) const {
    // The base comparison decides first. Its verdict also stands when the other parameter is of a
    // different type, since there are then no sneak attack fields to compare.
    if (!SequenceParam::IsEqualTo(other))
        return false;
    const auto* sneak = dynamic_cast<const SneakAttackSequenceParam*>(other);
    if (sneak == nullptr)
        return true;
    // The limits apply to squared lengths, so 0.1 allows a gap of about 0.316. An offset of 0.3
    // along one axis gives 0.09 and still counts as equal, while 0.32 gives 0.1024 and does not.
    return (m_executorPosition - sneak->m_executorPosition).sqrMagnitude() < 0.1f &&
           (m_direction - sneak->m_direction).sqrMagnitude() < 0.1f &&
           m_damageTargetID == sneak->m_damageTargetID &&
           m_sneakAttackDeathType == sneak->m_sneakAttackDeathType &&
           m_weaponId == sneak->m_weaponId;
}

// Puts the fields back to their defaults, so a reused object carries no victim, weapon or source
// over from an earlier attack.
void SneakAttackSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    m_executorPosition = platform::Vector3();
    m_direction = platform::Vector3();
    m_damageTargetID = -1;
    m_sneakAttackDeathType = SneakAttackDeathType::None;
    m_weaponId = ItemIds::None;
    m_contextualActionSource.Reset();
}

// --- SneakAttackUtils --------------------------------------------------------

float SneakAttackUtils::GetSneakAttackMultiplier(const MeleeWeapon& meleeWeapon) {
    // Both the stat module and the stat may be missing. The fallback of 1 leaves the weapon's
    // damage unchanged when it is multiplied in.
    ActorStatModule* stats = meleeWeapon.GetActorStatModule();
    const ActorStat* stat = stats != nullptr
                                ? stats->GetActorStat(ActorStatTypes::SneakAttackMultiplier, false)
                                : nullptr;
    return stat != nullptr ? stat->TotalValue() : 1.0f;
}

// Builds the record without applying it; the caller decides when it is queued. The raw amount is
// weapon damage times the sneak multiplier, so 20 with a multiplier of 3 gives 60, and armour is
// taken off after that.
Damage SneakAttackUtils::CalculateDamage(MeleeWeapon& meleeWeapon,
                                         BasicDamageTarget& enemyDamageTarget,
                                         const platform::Vector3& executionDirection,
                                         float randomValue01,
                                         SneakAttackDeathType calculatedDeathType) {
    IDamageDoer* owner = nullptr;
    // The owner supplies the attacker id and type for the record, so without one the method stops
    // before drawing a new attack id.
    if (!meleeWeapon.GetDamageDoer(owner) || owner == nullptr) {
        platform::Debug::LogError("[ERROR] Melee weapon need a damage doer.");
        return Damage();
    }
    const int attackId = DamageManager::NewAttackId(owner->GetEntityId());
    const float raw = meleeWeapon.WeaponDamageQuantity() * GetSneakAttackMultiplier(meleeWeapon);
    const float reduced = enemyDamageTarget.GetDamageQuantityReducedByArmor(
        raw, meleeWeapon.DamageType(), meleeWeapon.GetArmorPiercingNormalizedValue());
    // InstantKill counts as a kill whatever the numbers say, and CriticalHit never does. With None
    // the health decides: 40 reduced damage against 40 health kills, 39 does not. The result
    // selects the hit force alone and leaves the damage amounts as they are.
    const bool kills = calculatedDeathType == SneakAttackDeathType::InstantKill ||
                       (calculatedDeathType == SneakAttackDeathType::None &&
                        reduced >= enemyDamageTarget.GetHealth());
    Damage damage(attackId, owner->GetEntityId(), owner->GetDamageDoerType(), meleeWeapon,
                  &enemyDamageTarget, enemyDamageTarget.GetDamageCenter(), executionDirection,
                  reduced, raw, AttackDirections::Center,
                  kills ? HitForceTypes::LightAdditive : HitForceTypes::KnockBack,
                  FXHitIntensities::Heavy, meleeWeapon.DamageType(), DeathHitPresetTypes::Generic,
                  true, 0.0f, randomValue01);
    damage.SetFXHitType(FXHitTypes::NoEffects);
    return damage;
}

// --- SneakAttackGoTo ----------------------------------------------------------

void SneakAttackGoTo::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_movementController = owner->GetComponent<HumanController>();
    m_feetController = owner->GetComponent<FeetController>();
    // A missing FeetController is reported but not fatal: Start and End test for it and simply
    // skip the forced sneak mode.
    if (!m_feetController)
        platform::Debug::LogError("[ERROR] " + owner->name() + " needs a FeetController");
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    // The action is created once and kept, so a repeated SetOwner call reuses the existing
    // instance.
    if (!m_goToActionInstance)
        m_goToActionInstance = MakeAction<GoToActionController>(m_actionControllerPlayer.Get(),
                                                                m_goToActionControllerTemplate);
}

// Must run before Start, which hands this stored parameter to the action. End recycles it, so each
// new walk needs its own call.
void SneakAttackGoTo::SetupBeforeStart(bool hasToMove, bool hasToRotate,
                                       const platform::Vector3& interactPosition,
                                       const platform::Vector3& directionToSource) {
    m_goToActionParam.Setup(Owner(), m_movementController.Get(), hasToMove, hasToRotate,
                            interactPosition, directionToSource);
}

void SneakAttackGoTo::Start() {
    SequenceStep::Start();
    if (m_feetController)
        m_feetController->ToggleForceSneakMode(true);
    if (m_actionControllerPlayer && m_goToActionInstance) {
        // A refused action is logged and the step stays open; the next Update then finds nothing
        // running and closes it.
        ErrorRegistry& errors =
            m_actionControllerPlayer->PlayAction(m_goToActionInstance.Get(), m_goToActionParam);
        if (errors.HasErrors())
            platform::Debug::LogError(errors.ToString());
    }
}

// Finishing is detected by polling the action. A missing or stopped action ends the step with
// Success, which is the mode that lets the sequence go on to the animation.
void SneakAttackGoTo::Update() {
    if (!m_goToActionInstance || !m_goToActionInstance->IsRunning())
        End(SequenceEndModes::Success);
}

void SneakAttackGoTo::End(SequenceEndModes endMode) {
    // Sneak mode is released for every end mode, as the counterpart to the call in Start.
    if (m_feetController)
        m_feetController->ToggleForceSneakMode(false);
    // After a success the action has already stopped by itself. Any other mode can arrive in
    // mid-walk, so the action has to be stopped before it is recycled.
    if (endMode != SequenceEndModes::Success && m_goToActionInstance &&
        m_goToActionInstance->IsRunning())
        m_goToActionInstance->Stop(true);
    if (m_goToActionInstance)
        m_goToActionInstance->Recycle(false);
    m_goToActionParam.Recycle(false);
    SequenceStep::End(endMode);
}

// --- SneakAttackAnimStep ------------------------------------------------------

void SneakAttackAnimStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    // Stays null when the step belongs to another kind of sequence; Hit and Start check for that,
    // and Hit then queues no damage.
    m_mySequence = dynamic_cast<SneakAttackSequence*>(sequence);
    if (owner == nullptr)
        return;
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_actorStateSwitcher = owner->GetComponent<ActorStateSwitcher>();
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    if (!m_playSimpleAnimationActionInstance)
        m_playSimpleAnimationActionInstance = MakeAction<PlaySimpleAnimationActionController>(
            m_actionControllerPlayer.Get(), m_playSimpleAnimationActionTemplate);
    m_thereIsActionInstance = static_cast<bool>(m_playSimpleAnimationActionInstance);
    // One interrupt parameter is kept for the life of the step and recycled before it is used in
    // Hit.
    if (!m_interruptSequenceParam)
        m_interruptSequenceParam =
            std::make_shared<InterruptSequenceParam>(SequenceTypes::Interrupt);
}

void SneakAttackAnimStep::Start() {
    SequenceStep::Start();
    // Cleared at each start, because this flag is what lets Update and End deliver one hit per
    // run.
    m_beaten = false;
    platform::GameObject* owner = Owner();
    m_playSimpleAnimationActionParameters.Recycle(false);
    m_playSimpleAnimationActionParameters.Executer = owner;
    m_playSimpleAnimationActionParameters.SetAnimatorState(m_sneakAttackAnimName);
    m_playSimpleAnimationActionParameters.IsLoop = false;
    const HumanAnimatorHelper* helper =
        m_equipmentHelper ? m_equipmentHelper->AnimatorHelper() : nullptr;
    m_playSimpleAnimationActionParameters.Layer = helper != nullptr ? helper->EquipBaseLayer() : 0;
    SneakAttackReceivedSequence* victimSequence = m_enemyReceiveSneakAttackSequence.Get();
    // The victim's execution animation is started together with the attacker's. The binding comes
    // from SetNpcReceiveAttackSequence and has to exist by now; on a device that does not manage
    // the victim this is skipped.
    if (m_isExecutionStep && victimSequence != nullptr && m_enemyServerEntity &&
        m_enemyServerEntity->IsManagedLocally())
        victimSequence->PlayStepExecutionAnim();
    m_timer.SetTime(m_totalAnimationTime);
    // The event time is the fraction times the length. The defaults of 0.6 and 1 second put the
    // hit at 0.6 seconds; a 2.5 second animation would have it at 1.5 seconds.
    m_timer.RegisterTimeEvent(TimerEvents::Timer1, m_hitSyncNormalized * m_totalAnimationTime);
    const auto* ownTarget = owner != nullptr ? owner->GetComponent<BasicDamageTarget>() : nullptr;
    m_animationSyncFx.Initialize(
        m_totalAnimationTime, ownTarget != nullptr ? ownTarget->DamageGroup() : DamageGroups::None,
        m_mySequence != nullptr && m_mySequence->IsLocalPlayer());
    // Weapon and wear stat are read again at each start because the hand item may have changed.
    // The stat pointer is cleared first so that it cannot point into the module of an earlier
    // weapon.
    m_meleeWeapon = HandMeleeWeapon(m_equipmentHelper.Get());
    m_sneakAttackDegradation = nullptr;
    if (m_meleeWeapon) {
        if (ActorStatModule* stats = m_meleeWeapon->GetActorStatModule())
            m_sneakAttackDegradation =
                stats->GetActorStat(ActorStatTypes::SneakAttackHitDegradation, false);
    }
    // Without an action there would be nothing for Update to wait on, so the step ends at once.
    // This goes through End, which can still land the hit if the walk had succeeded.
    if (!m_thereIsActionInstance || !m_actionControllerPlayer) {
        platform::Debug::LogError("[ERROR] " + Name() + " has no animation action to play");
        End(SequenceEndModes::Error);
        return;
    }
    PlayStepAction(*this, m_actionControllerPlayer.Get(), m_playSimpleAnimationActionInstance.Get(),
                   m_playSimpleAnimationActionParameters);
}

// Checks for the end of the animation first, then the hit, and advances the effects and timer
// last. A hit moment passed by this call's timer update is therefore acted on in the next call.
void SneakAttackAnimStep::Update() {
    if (!m_playSimpleAnimationActionInstance || !m_playSimpleAnimationActionInstance->IsRunning()) {
        End(SequenceEndModes::Success);
        return;
    }
    if (!m_beaten && m_timer.TimeEventReached(TimerEvents::Timer1)) {
        // A critical hit does not kill: the victim recovers at the blow.
        SneakAttackReceivedSequence* victimSequence = m_enemyReceiveSneakAttackSequence.Get();
        // The victim's sequence is ended before the damage is queued. The sequence's End later
        // sees that it no longer runs and does not end it a second time.
        if (!m_isExecutionStep && victimSequence != nullptr && m_enemyServerEntity &&
            m_enemyServerEntity->IsManagedLocally() &&
            victimSequence->RunningMode() != SequenceRunningModes::None)
            victimSequence->End(SequenceEndModes::Overriden);
        Hit(true);
        // Hit can end this step when the weapon breaks, and the effects and timer must not be
        // advanced after that.
        if (!IsRunning())
            return;
    }
    const platform::GameObject* owner = Owner();
    const platform::Vector3 ownerPosition =
        owner != nullptr ? owner->transform()->position() : platform::Vector3();
    // The weapon's own point stands for its charge-particle anchor.
    const platform::Vector3 fxPosition =
        m_meleeWeapon ? m_meleeWeapon->transform()->position() : ownerPosition;
    m_animationSyncFx.Update(ownerPosition, fxPosition, platform::Time::deltaTime());
    m_timer.Update(platform::Time::deltaTime());
}

// Called from Play once the victim has accepted its sequence, ahead of this step's Start. The
// binding lasts until End clears it.
void SneakAttackAnimStep::SetNpcReceiveAttackSequence(SneakAttackReceivedSequence* sequence,
                                                      ServerEntity* serverEntity) {
    if (sequence == nullptr || sequence->RunningMode() == SequenceRunningModes::None) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Invalid enemy sneak attack sequence: {0}",
                             sequence != nullptr ? sequence->ToString() : std::string("Null")));
        return;
    }
    m_enemyReceiveSneakAttackSequence = sequence;
    m_enemyServerEntity = serverEntity;
}

// Queues the damage, then wears the weapon if asked to. When the weapon breaks, the step is
// cancelled and the actor is sent to the interrupt state with the broken item's id.
void SneakAttackAnimStep::Hit(bool canBreakTheItem) {
    if (m_mySequence != nullptr)
        m_mySequence->ApplyDamage(m_isExecutionStep);
    // Set before the code below can call End, which would otherwise see an undelivered hit and
    // strike again.
    m_beaten = true;
    if (!canBreakTheItem || !m_meleeWeapon)
        return;
    // Without a degradation stat the wear passed on is 0, but the weapon is still asked to
    // register the hit.
    const float wear =
        m_sneakAttackDegradation != nullptr ? m_sneakAttackDegradation->TotalValue() : 0.0f;
    if (!m_meleeWeapon->DegradeItemPerHit(false, wear))
        return;
    // The id is taken before End runs, since ending the step also closes the sequence and the
    // interrupt parameter needs the id afterwards.
    const ItemIds brokenItem = m_meleeWeapon->GetUniqueItemId();
    End(SequenceEndModes::Cancel);
    m_interruptSequenceParam->Recycle(false);
    m_interruptSequenceParam->SetBrokenItemId(brokenItem);
    if (m_actorStateSwitcher)
        m_actorStateSwitcher->TryToChangeState(m_interruptSequenceParam);
}

void SneakAttackAnimStep::End(SequenceEndModes endMode) {
    // Makes a repeated call do nothing, for instance when the sequence ends a step that has
    // already closed itself.
    if (!IsRunning())
        return;
    const StepSequence* sequence = m_sequence;
    // Tells whether this step directly followed a completed walk. If so, an attack cut short
    // before its hit moment still counts, and the hit is delivered here.
    const bool walkSucceeded = sequence != nullptr &&
                               sequence->OldStepIndex() == SneakAttackSequence::GO_TO_STEP &&
                               sequence->OldStepEndMode() == SequenceEndModes::Success;
    // Passing false skips the weapon wear, so Hit returns early and cannot call End again from
    // inside this method.
    if (walkSucceeded && !m_beaten)
        Hit(false);
    if (m_playSimpleAnimationActionInstance && m_playSimpleAnimationActionInstance->IsRunning())
        m_playSimpleAnimationActionInstance->Stop(true);
    // The timer and the victim references are cleared after the late hit and before the base class
    // closes the step, so the next run starts unbound.
    m_timer.Reset();
    m_enemyReceiveSneakAttackSequence.Reset();
    m_enemyServerEntity.Reset();
    SequenceStep::End(endMode);
}

void SneakAttackAnimStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_playSimpleAnimationActionPrefab", m_playSimpleAnimationActionTemplate);
    reader.Optional("m_sneakAttackAnimName", m_sneakAttackAnimName);
    // Written as a negated comparison so that a NaN is rejected too. An absent field is not
    // checked and keeps its default.
    if (reader.Optional("m_totalAnimationTime", m_totalAnimationTime) &&
        !(m_totalAnimationTime > 0.0f))
        reader.Error("m_totalAnimationTime", "must be above 0");
    if (reader.Optional("m_hitSyncNormalized", m_hitSyncNormalized) &&
        !(m_hitSyncNormalized >= 0.0f && m_hitSyncNormalized <= 1.0f))
        reader.Error("m_hitSyncNormalized", "must be within 0 and 1");
}

// --- SneakAttackSequence ------------------------------------------------------

SneakAttackSequence::SneakAttackSequence()
    : m_sneakAttackReceivedSequenceParam(
          std::make_shared<SneakAttackReceivedSequenceParam>(SequenceTypes::SneakAttackReceived)),
      m_interruptSequenceParam(std::make_shared<InterruptSequenceParam>(SequenceTypes::Interrupt)) {
}

SneakAttackSequence::~SneakAttackSequence() = default;

// The order gives the steps their indices and must match GO_TO_STEP 0, EXECUTION_STEP 1 and
// CRITICAL_HIT_STEP 2, which StartStep and the synchronisation check use.
void SneakAttackSequence::RegisterSteps() {
    RegisterStep(m_sneakAttackGoTo);
    RegisterStep(m_sneakAttackExecutionAnimStep);
    RegisterStep(m_sneakAttackCriticalHitAnim);
}

void SneakAttackSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_survivor = owner->GetComponent<Survivor>();
    m_inputController = owner->GetComponent<InputController>();
    m_myBasicDamageTarget = owner->GetComponent<BasicDamageTarget>();
    m_myActorStateSwitcher = owner->GetComponent<ActorStateSwitcher>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_contextualActionUser = owner->GetComponent<ContextualActionUser>();
    const bool complete = m_survivor && m_myBasicDamageTarget && m_inputController &&
                          m_myActorStateSwitcher && m_equipmentHelper && m_contextualActionUser;
    // A missing component is reported as a set-up error, but the ones that were found stay
    // assigned.
    if (!complete)
        platform::Debug::LogError(
            "[ERROR] " + owner->name() +
            " needs Survivor, BasicDamageTarget, InputController, ActorStateSwitcher, "
            "EquipmentHelper and ContextualActionUser for SneakAttackSequence");
}

bool SneakAttackSequence::IsLocalPlayer() const {
    return m_survivor && m_survivor->IsLocalPlayer();
}

bool SneakAttackSequence::IsVictimManagedLocally() const {
    return m_enemyServerEntity && m_enemyServerEntity->IsManagedLocally();
}

// Gathers the errors instead of stopping at the first, so one call can report a wrong weapon, an
// unknown victim and a missing death type together. A null parameter gets the base checks alone.
ErrorRegistry& SneakAttackSequence::CanBePlayed(
    const std::shared_ptr<SneakAttackSequenceParam>& param) {
    ErrorRegistry& errors = Sequence::CanBePlayed(param);
    if (!param)
        return errors;
    MeleeWeapon* weapon = HandMeleeWeapon(m_equipmentHelper.Get());
    if (weapon == nullptr) {
        errors.AddError(0, "The primary weapon in the equipment helper isn't a MeleeWeapon");
    } else if (weapon->GetUniqueItemId() != param->m_weaponId) {
        errors.AddError(
            1, platform::Format("The primary weapon in the equipment helper: {0} isn't the same "
                                "as the weapon specified in the parameters {1}. This can happen "
                                "in online if we miss a packet or they were received out of "
                                "order.",
                                ItemIdsName(weapon->GetUniqueItemId()),
                                ItemIdsName(param->m_weaponId)));
    }
    ServerEntity* victim = FindServerEntity(param->m_damageTargetID);
    if (victim == nullptr) {
        errors.AddError(2,
                        platform::Format("[ERROR] Server entity not found. Damage target ID: {0}",
                                         param->m_damageTargetID));
    } else {
        // A side effect Play relies on: the victim found here is kept and not looked up again
        // there.
        m_enemyServerEntity = victim;
        m_enemyDamageTarget = victim->GetComponent<BasicDamageTarget>();
    }
    if (param->m_sneakAttackDeathType == SneakAttackDeathType::None)
        errors.AddError(3, "[ERROR] m_sneakAttackDeathType can not be None");
    return errors;
}

// The order matters: the victim and weapon must be known before the damage is computed, and the
// walk is set up before its step starts. The victim's side comes last because starting the walk
// may already have ended the sequence.
void SneakAttackSequence::Play(int sequencePlayId,
                               std::shared_ptr<SneakAttackSequenceParam> sequenceParam,
                               SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, sequenceParam, sequencePlayer);
    m_damageApplied = false;
    const bool local = IsLocalPlayer();
    // The locked flag guards the saved crouch state. If Play ran again while locked, reading it
    // anew would store the false set just below, and End would restore the wrong stance.
    if (local && !m_playerLocked && m_inputController) {
        m_isCrouching = m_inputController->IsCrouching();
        m_inputController->ToggleInputExceptPauseButton(false);
        m_inputController->SetIsCrouching(false);
        m_playerLocked = true;
        if (m_contextualActionUser)
            m_contextualActionUser->Toggle(false);
    }
    // Covers a Play without a victim already stored by CanBePlayed. If the lookup fails, the
    // damage stays empty and no hit is queued.
    if (!m_enemyServerEntity && sequenceParam)
        m_enemyServerEntity = FindServerEntity(sequenceParam->m_damageTargetID);
    if (!m_enemyDamageTarget && m_enemyServerEntity)
        m_enemyDamageTarget = m_enemyServerEntity->GetComponent<BasicDamageTarget>();
    m_meleeWeapon = HandMeleeWeapon(m_equipmentHelper.Get());
    m_sneakAttackDeathType =
        sequenceParam ? sequenceParam->m_sneakAttackDeathType : SneakAttackDeathType::None;
    // Starts from an empty record so that an earlier attack's damage cannot be reused. Armour,
    // health and the random value are taken now, so changes during the walk do not alter the hit.
    m_damage = Damage();
    if (m_meleeWeapon && m_enemyDamageTarget && sequenceParam)
        m_damage = SneakAttackUtils::CalculateDamage(
            *m_meleeWeapon, *m_enemyDamageTarget, sequenceParam->m_direction,
            platform::Random::value(), m_sneakAttackDeathType);
    // Applied for remote copies as well as the local player, and lifted again in End.
    if (m_myBasicDamageTarget)
        m_myBasicDamageTarget->SetAsInvulnerable(true, false, false);
    if (local && sequenceParam) {
        // Paired with InteractionFinished in End, which also tells the source whether the attack
        // succeeded.
        if (ContextualActionSource* source = sequenceParam->ContextualActionSource())
            source->InteractionStarted(m_contextualActionUser.Get());
        m_sneakAttackGoTo.SetupBeforeStart(true, true, sequenceParam->m_executorPosition,
                                           sequenceParam->m_direction);
        StartStep(GO_TO_STEP, true, SequenceEndModes::Overriden);
    }

    // Whichever device manages the victim drives its side, also for a remote
    // copy of the attacker.
    m_enemyRunningSequence.Reset();
    m_npcActorStateSwitcher.Reset();
    // The running mode is tested again because the step started above can end the sequence, and
    // the victim must not then be put into its received state.
    if (!IsVictimManagedLocally() || RunningMode() == SequenceRunningModes::None)
        return;
    m_npcActorStateSwitcher = m_enemyServerEntity->GetComponent<ActorStateSwitcher>();
    m_sneakAttackReceivedSequenceParam->Recycle(false);
    if (const platform::GameObject* owner = Owner())
        m_sneakAttackReceivedSequenceParam->ZombieScale = owner->transform()->localScale();
    const bool played = m_npcActorStateSwitcher && m_npcActorStateSwitcher->TryToChangeState(
                                                       m_sneakAttackReceivedSequenceParam);
    // Accepting the state change is not enough; the sequence now running must also be of the
    // expected type before it can be bound.
    auto* received =
        played
            ? dynamic_cast<SneakAttackReceivedSequence*>(m_npcActorStateSwitcher->RunningSequence())
            : nullptr;
    if (received == nullptr) {
        platform::Debug::LogError(
            "[ERROR] Failed to change npc state to SneakAttackReceivedSequence: " +
            (m_npcActorStateSwitcher && m_npcActorStateSwitcher->gameObject() != nullptr
                 ? m_npcActorStateSwitcher->gameObject()->name()
                 : std::string("None")));
        // Goes through the normal end, so input, crouching and invulnerability are restored even
        // though the attack never got under way.
        End(SequenceEndModes::Error);
        return;
    }
    m_enemyRunningSequence = received;
    // The same choice as in StepEnded: InstantKill binds the execution step, and anything else
    // binds the critical hit step.
    SneakAttackAnimStep& step = m_sneakAttackDeathType == SneakAttackDeathType::InstantKill
                                    ? m_sneakAttackExecutionAnimStep
                                    : m_sneakAttackCriticalHitAnim;
    step.SetNpcReceiveAttackSequence(received, m_enemyServerEntity.Get());
}

void SneakAttackSequence::Update() {
    StepSequence::Update();
    // The base update can end the sequence through its steps, after which the check below must not
    // start an interrupt.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // Handles a victim that dies from something else before the hit lands. Once the own hit has
    // been queued, the death is expected and the animation plays on.
    if (IsLocalPlayer() && !m_damageApplied && m_enemyDamageTarget &&
        m_enemyDamageTarget->IsDead()) {
        End(SequenceEndModes::Cancel);
        m_interruptSequenceParam->Recycle(false);
        if (m_myActorStateSwitcher)
            m_myActorStateSwitcher->TryToChangeState(m_interruptSequenceParam);
    }
}

void SneakAttackSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // Read before the base call, which may change the current step. A late report from a step that
    // is no longer current is ignored.
    const bool current = step != nullptr && step == CurrentStep();
    StepSequence::StepEnded(step, endMode);
    if (!current)
        return;
    platform::Debug::Log(platform::Format("Sneak Attack Step Ended {0} {1} {2}", OwnerName(),
                                          step->Name(), game::ToString(endMode)));
    if (step == &m_sneakAttackGoTo) {
        // The next step is started by the local player's copy alone.
        if (endMode == SequenceEndModes::Success && IsLocalPlayer()) {
            if (m_sneakAttackDeathType == SneakAttackDeathType::CriticalHit)
                StartStep(CRITICAL_HIT_STEP, true, SequenceEndModes::Overriden);
            else if (m_sneakAttackDeathType == SneakAttackDeathType::InstantKill)
                StartStep(EXECUTION_STEP, true, SequenceEndModes::Overriden);
        }
        return;
    }
    // An animation step is the last one, so its end mode becomes that of the whole sequence.
    End(endMode);
}

// Leaves a missing or dead victim alone and then keeps the applied flag false. The execution mark
// is set before the damage is queued, so it is in place when the damage is handled.
void SneakAttackSequence::ApplyDamage(bool isExecution) {
    if (!m_enemyDamageTarget || m_enemyDamageTarget->IsDead())
        return;
    m_enemyDamageTarget->SetIsExecution(isExecution);
    m_enemyDamageTarget->AccumulateDamage(m_damage);
    m_damageApplied = true;
}

void SneakAttackSequence::End(SequenceEndModes endMode) {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // The saved flag is tested rather than the local player check, so whatever Play locked is
    // released, and nothing is switched on that Play did not switch off.
    if (m_playerLocked) {
        if (m_inputController) {
            m_inputController->ToggleInputExceptPauseButton(true);
            m_inputController->SetIsCrouching(m_isCrouching);
        }
        m_playerLocked = false;
        if (m_contextualActionUser)
            m_contextualActionUser->Toggle(true);
    }
    // The global invulnerability switch takes precedence: while it is on, the player stays
    // invulnerable after the attack.
    if (m_myBasicDamageTarget && !PlayerInvulnerableSwitchIsOn())
        m_myBasicDamageTarget->SetAsInvulnerable(false, false, false);
    if (IsLocalPlayer()) {
        const auto params = Params();
        if (ContextualActionSource* source = params ? params->ContextualActionSource() : nullptr)
            source->InteractionFinished(m_contextualActionUser.Get(),
                                        endMode == SequenceEndModes::Success);
    }
    // The reference is moved into a local and cleared before the victim's sequence ends, so a call
    // back into this object finds nothing left to end.
    SneakAttackReceivedSequence* victimSequence = m_enemyRunningSequence.Get();
    m_enemyRunningSequence.Reset();
    if (victimSequence != nullptr && victimSequence->RunningMode() != SequenceRunningModes::None)
        victimSequence->End(endMode);
    m_enemyServerEntity.Reset();
    m_npcActorStateSwitcher.Reset();
    // An animation step cut short by this end still lands its hit on the
    // victim: forget it only after the step has ended.
    StepSequence::End(endMode);
    m_enemyDamageTarget.Reset();
}

void SneakAttackSequence::Deserialize(platform::JsonReader& reader) {
    StepSequence::Deserialize(reader);
    std::string goTo;
    // An empty template id is ignored, which keeps the walk's default.
    if (reader.Optional("m_goToActionControllerPrefab", goTo) && !goTo.empty())
        m_sneakAttackGoTo.SetGoToActionTemplate(std::move(goTo));
    reader.Object(
        "m_sneakAttackExecutionAnimStep",
        [this](platform::JsonReader& step) { m_sneakAttackExecutionAnimStep.Deserialize(step); },
        false);
    reader.Object(
        "m_sneakAttackCriticalHitAnim",
        [this](platform::JsonReader& step) { m_sneakAttackCriticalHitAnim.Deserialize(step); },
        false);
}

// Without parameters a default object is written, so the block keeps its length and reads back as
// no victim. The fields add 29 bytes to the base data: 2 for the id, 24 for the two vectors, 1 for
// the death type and 2 for the weapon.
void SneakAttackSequence::Serialize(platform::BinaryWriter& writer) const {
    StepSequence::Serialize(writer);
    const auto params = Params();
    SneakAttackSequenceParam empty;
    const SneakAttackSequenceParam& p = params ? *params : empty;
    // Tested before narrowing because a plain cast would wrap: 40000 would become -25536. Ids from
    // -32768 to 32767 pass unchanged.
    const bool fits = p.m_damageTargetID >= std::numeric_limits<int16_t>::min() &&
                      p.m_damageTargetID <= std::numeric_limits<int16_t>::max();
    writer.Write(static_cast<int16_t>(fits ? p.m_damageTargetID : -1));
    writer.Write(p.m_direction.x);
    writer.Write(p.m_direction.y);
    writer.Write(p.m_direction.z);
    writer.Write(p.m_executorPosition.x);
    writer.Write(p.m_executorPosition.y);
    writer.Write(p.m_executorPosition.z);
    writer.Write(static_cast<uint8_t>(p.m_sneakAttackDeathType));
    writer.Write(static_cast<uint16_t>(p.m_weaponId));
}

// Reads the fields in exactly the order Serialize writes them, so both must change together. The
// result goes into a new parameter object and the running sequence is left untouched. The
// contextual action source is not part of the data and stays empty.
SequenceState SneakAttackSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = StepSequence::Deserialize(reader);
    auto p = std::make_shared<SneakAttackSequenceParam>(SequenceTypes::SneakAttack);
    p->m_damageTargetID = reader.ReadInt16();
    p->m_direction.x = reader.ReadSingle();
    p->m_direction.y = reader.ReadSingle();
    p->m_direction.z = reader.ReadSingle();
    p->m_executorPosition.x = reader.ReadSingle();
    p->m_executorPosition.y = reader.ReadSingle();
    p->m_executorPosition.z = reader.ReadSingle();
    p->m_sneakAttackDeathType = static_cast<SneakAttackDeathType>(reader.ReadByte());
    p->m_weaponId = static_cast<ItemIds>(reader.ReadUInt16());
    state.Params = std::move(p);
    return state;
}

// The walk step is answered here without asking the base class; for other step indices the base
// decision is passed through.
BaseSequence::SequenceSyncReason SneakAttackSequence::HaveToSyncSequence(
    const SequenceParam* newParams, int newStepIndex) const {
    const SequenceSyncReason reason =
        newStepIndex == GO_TO_STEP ? SequenceSyncReason::NoNeedToSync
                                   : StepSequence::HaveToSyncSequence(newParams, newStepIndex);
    platform::Debug::Log("HaveToSyncSequence " + game::ToString(SequenceType()) + " " +
                         std::to_string(newStepIndex) +
                         " sequenceSyncReason: " + std::to_string(static_cast<int>(reason)));
    return reason;
}

}  // namespace game
