/*
 * Runs one gathering from lock to release: Start freezes movement, hides the equipment, plays the
 * looped action and sets the tick; Update turns ticks into Hit calls; End gives everything back.
 * SetOwner has to come first, since it looks up the components the other methods use, and the
 * source has to be set before each Start because End drops it. m_gatherConsumed links the methods:
 * Hit sets it on the local survivor's last blow and StartExit on an early exit, and from then on
 * neither does anything more until End clears it.
 */
#include "needs/GatherAnimStep.h"

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/BaseMovementController.h"
#include "actors/sequences/StepAction.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "needs/StepComponents.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/time/Time.h"
#include "player/SurvivorPlayer.h"
#include "realtime/InteractiveEntity.h"
#include "ui/floating/FloatingUIManager.h"

namespace game {

namespace {

// Together with the step's own pointer this identifies the lock on the weapon grip, so Start and
// End must pass the same pair.
constexpr const char* kLockerName = "GatherAnimStep";

}  // namespace

// A null owner goes to the base and leaves the references found earlier as they are. Missing
// components are logged but do not stop the set-up; the other methods test each reference before
// using it.
void GatherAnimStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_survivor = owner->GetComponent<Survivor>();
    m_baseMovementController = owner->GetComponent<BaseMovementController>();
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    m_humanController = owner->GetComponent<HumanController>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    LogIfMissing(*owner, m_survivor.Get(), "Survivor");
    LogIfMissing(*owner, m_baseMovementController.Get(), "BaseMovementController");
    LogIfMissing(*owner, m_actionControllerPlayer.Get(), "ActionControllerPlayer");
    LogIfMissing(*owner, m_humanController.Get(), "HumanController");
    LogIfMissing(*owner, m_equipmentHelper.Get(), "EquipmentHelper");
    // This needs the action player looked up above. An existing instance is kept, so a repeated
    // SetOwner does not create a second action; without an action player it stays empty and Start
    // ends the step with Error.
    if (!m_gatheringAnimationsActionInstance && m_actionControllerPlayer)
        m_gatheringAnimationsActionInstance =
            m_actionControllerPlayer->CreateAction<GatheringAnimationsAction>(
                m_gatheringAnimationsActionPrefab);
    if (ActorStatModule* stats = owner->GetComponent<ActorStatModule>())
        m_gatheringSpeed = stats->GetActorStat(ActorStatTypes::GatheringNoToolSpeed, false);
    m_toggleGrabWeaponIK = owner->GetComponent<ToggleGrabWeaponIK>();
}

// The normalised stat shortens the tick linearly. With a base of 1 s, a value of 1.0 gives 1 s and
// 1.25 gives 0.75 s; without the stat the base time is used unchanged.
float GatherAnimStep::TickTime() const {
    if (m_gatheringSpeed == nullptr)
        return m_timeForGatherTick;
    return m_timeForGatherTick * (2.0f - m_gatheringSpeed->TotalValueNormalized());
}

// Ticks needed times seconds per tick: 30 life at 10 damage and a 1 s tick gives 3 s. It reads the
// current life, so it gives the whole duration only while the source is at full health. No source,
// or damage of zero or less, gives 0 and avoids the division.
float GatherAnimStep::ProgressDuration() const {
    const GatherSourceWithHealth* source = m_gatherSourceWithHealth.Get();
    if (source == nullptr || m_damageForTick <= 0.0f)
        return 0.0f;
    return TickTime() * (source->CurrentLife() / m_damageForTick);
}

void GatherAnimStep::Start() {
    SequenceStep::Start();
    if (HumanController* movement = m_humanController.Get()) {
        movement->LockAnimatorMovement(BaseMovementController::LockAction::Lock);
        movement->ToggleAll(BaseMovementController::LockAction::Lock);
        // Remembers that this step took the movement lock, so that End releases it only then.
        m_locked = true;
    }
    if (EquipmentHelper* equipment = m_equipmentHelper.Get()) {
        equipment->ToggleEquipmentAnimatorLayer(false);
        equipment->ToggleHidePrimaryItem(true);
    }
    if (ToggleGrabWeaponIK* ik = m_toggleGrabWeaponIK.Get()) {
        // The grip's state has to be read before it is switched off, or End could not tell whether
        // to switch it on again.
        m_hasIK = ik->IsEnabled();
        ik->Toggle(false, true);
        ik->Lock(this, kLockerName);
    }
    GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get();
    ActionControllerPlayer* player = m_actionControllerPlayer.Get();
    m_gatherActionParameter.Executer = Owner();
    m_gatherActionParameter.AnimationLayer = m_playerAnimationLayers;
    m_gatherActionParameter.AnimationStateName = m_animationStateName;
    m_gatherActionParameter.AnimationSpeed = 1.0f;
    // The check comes after the locks are taken, so the step must leave through End, which
    // releases movement, equipment and grip; a bare return would keep the survivor frozen.
    if (action == nullptr || player == nullptr) {
        platform::Debug::LogError("[ERROR] " + ToString() + " has no gathering action to play");
        End(SequenceEndModes::Error);
        return;
    }
    if (!PlayStepAction(*this, player, action, m_gatherActionParameter))
        return;
    // The tick is computed once per run, so a change of the gathering speed during the gathering
    // has no effect until the next Start.
    m_timer.SetTime(TickTime());
    GatherSourceWithHealth* source = m_gatherSourceWithHealth.Get();
    // The life is restored before the ring below is created, because ProgressDuration derives the
    // ring's time from the current life.
    if (source != nullptr)
        source->ResetHealthToMax();
    const Survivor* survivor = m_survivor.Get();
    const SurvivorPlayer* record = survivor != nullptr ? survivor->Player() : nullptr;
    // Only the main local player gets a ring; for other survivors m_genericFloatingTaskUI stays
    // empty, which End allows for.
    if (source != nullptr && record != nullptr && record->IsMainLocalPlayer()) {
        if (FloatingUIManager* floating = FloatingUIManager::Instance())
            m_genericFloatingTaskUI = floating->CreateGenericTask(
                source->transform()->position() + m_floatingOffset, ProgressDuration());
    }
}

void GatherAnimStep::Update() {
    if (!IsRunning())
        return;
    GatherSourceWithHealth* source = m_gatherSourceWithHealth.Get();
    if (source != nullptr && source->HasHealth()) {
        if (m_timer.Update(platform::Time::deltaTime())) {
            Hit();
            m_timer.Rewind(true);
        }
        // Returns even when the hit above took the last life, so the wait for the action to end
        // begins with the next Update.
        return;
    }
    const GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get();
    if (action == nullptr || !action->IsRunning())
        End(SequenceEndModes::Success);
}

// With 30 life and hits of 10 that count in full, the third call finishes the source. Every
// survivor's step deals damage, but experience, the entity change and the completion are left to
// the local one, so a gathering seen on several devices is not rewarded by each of them.
void GatherAnimStep::Hit() {
    GatherSourceWithHealth* source = m_gatherSourceWithHealth.Get();
    if (source == nullptr || m_gatherConsumed)
        return;
    Survivor* survivor = m_survivor.Get();
    const bool isLocal = survivor != nullptr && survivor->IsLocalPlayer();
    source->DoDamage(m_damageForTick, isLocal);
    if (source->HasHealth() || !isLocal)
        return;
    // Set before the rewards, so that a further Hit returns at the top and cannot grant them
    // twice.
    m_gatherConsumed = true;
    if (SurvivorPlayer* record = survivor->Player())
        record->AddExperience(source->Experience(), EXPERIENCE_SOURCE);
    if (GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get())
        action->FinishGatheringAnimation();
    ServerEntity* userEntity = survivor->GetComponent<ServerEntity>();
    if (userEntity != nullptr && userEntity->IsManagedLocally() && userEntity->IsLinkedWithServer())
        userEntity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
    // userEntity may be null here, when the survivor has no ServerEntity; the completion is still
    // sent.
    if (InteractiveEntity* entity = source->GetInteractiveEntity())
        entity->SetClientInteraction(InteractionStates::InteractionCompleted, userEntity);
}

void GatherAnimStep::StartExit(bool startToExit) {
    GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get();
    if (!IsRunning() || !startToExit || m_gatherConsumed || action == nullptr ||
        !action->IsRunning())
        return;
    // Marking the source consumed makes later Hit calls return early, so an early exit gives no
    // experience and no completion. The action is asked to finish instead of being stopped, which
    // leaves it time to play out.
    m_gatherConsumed = true;
    action->FinishGatheringAnimation();
}

void GatherAnimStep::End(SequenceEndModes endMode) {
    const bool success = endMode == SequenceEndModes::Success;
    if (GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get();
        action != nullptr && action->IsRunning())
        action->Stop(!success);
    if (EquipmentHelper* equipment = m_equipmentHelper.Get()) {
        equipment->ToggleEquipmentAnimatorLayer(true);
        equipment->ToggleHidePrimaryItem(false);
    }
    // Reverses Start: the lock goes first, then the grip is switched on again if it was on before.
    if (ToggleGrabWeaponIK* ik = m_toggleGrabWeaponIK.Get()) {
        ik->Unlock(this, kLockerName);
        if (m_hasIK)
            ik->Toggle(true, true);
    }
    m_hasIK = false;
    if (HumanController* movement = m_humanController.Get(); movement != nullptr && m_locked) {
        movement->LockAnimatorMovement(BaseMovementController::LockAction::Unlock);
        movement->ToggleAll(BaseMovementController::LockAction::Unlock);
    }
    m_locked = false;
    // After a success the ring is not cancelled; only the reference to it is dropped below.
    if (!success) {
        if (GenericFloatingTaskUI* ring = m_genericFloatingTaskUI.Get())
            ring->Cancel();
    }
    m_genericFloatingTaskUI.Reset();
    m_gatherSourceWithHealth.Reset();
    m_gatherConsumed = false;
    // The base is called last, when the locks are released and the fields of this run are already
    // cleared.
    SequenceStep::End(endMode);
}

}  // namespace game
