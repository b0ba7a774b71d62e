/*
 * Runs one gathering turn as a sequence step driven by callbacks. Start asks for the tool, the
 * load callback locks movement and plays the animation, and the animation's events then lead to
 * Hit and AnimationFinished until End clears up. The flags m_refreshLocked, m_movementOff and
 * m_subscribed record how far the set-up got, so End can undo those parts from whichever stage it
 * is reached. SetOwner has to come before Start, because the other methods work on the references
 * it collects.
 */
#include "needs/GatherWithToolStep.h"

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "actors/actions/BaseMovementController.h"
#include "actors/sequences/StepAction.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "core/pools/AssetLoader.h"
#include "needs/StepComponents.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "realtime/InteractiveEntity.h"

namespace game {

void GatherWithToolStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    // The base class still learns of a null owner, but the references gathered from an earlier
    // owner stay as they are.
    if (owner == nullptr)
        return;
    m_baseMovementController = owner->GetComponent<BaseMovementController>();
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    m_survivor = owner->GetComponent<Survivor>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_actorStateSwitcher = owner->GetComponent<ActorStateSwitcher>();
    // A missing component does not stop the set-up; the later methods test these references before
    // they use them.
    LogIfMissing(*owner, m_baseMovementController.Get(), "BaseMovementController");
    LogIfMissing(*owner, m_actionControllerPlayer.Get(), "ActionControllerPlayer");
    LogIfMissing(*owner, m_survivor.Get(), "Survivor");
    LogIfMissing(*owner, m_equipmentHelper.Get(), "EquipmentHelper");
    LogIfMissing(*owner, m_actorStateSwitcher.Get(), "ActorStateSwitcher");
    if (AnimatorHelper* helper = owner->GetComponent<AnimatorHelper>())
        m_animationNotifier = helper->GetAnimationNotifier();
    // The action is created once and kept, so a second SetOwner call reuses the existing instance.
    if (!m_gatheringAnimationsActionInstance && m_actionControllerPlayer)
        m_gatheringAnimationsActionInstance =
            m_actionControllerPlayer->CreateAction<GatheringAnimationsAction>(
                m_gatheringAnimationsActionPrefab);
    if (ActorStatModule* stats = owner->GetComponent<ActorStatModule>()) {
        m_gatherMiningSpeed = stats->GetActorStat(ActorStatTypes::GatheringMiningSpeed, false);
        m_gatherCutSpeed = stats->GetActorStat(ActorStatTypes::GatheringCutSpeed, false);
    }
}

// False when the survivor is gone, which lets Hit dereference m_survivor without a further test
// inside its local-only branches.
bool GatherWithToolStep::IsLocalSurvivor() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

void GatherWithToolStep::Start() {
    SequenceStep::Start();
    if (Survivor* survivor = m_survivor.Get()) {
        if (SurvivorInventoryUser* user = survivor->UserInventory()) {
            // The temporary tool must not rebuild the survivor's look.
            user->ToggleLockRefresh(true);
            // Remembered so that End gives back only a lock this step has taken. It is set before
            // the checks below, so the early Error end releases the lock too.
            m_refreshLocked = true;
        }
    }
    const auto param = SequenceParam();
    const InventoryItemDataPtr itemData = param != nullptr ? param->LocalPlayerItemData : nullptr;
    const ItemIds toolId = m_toolItemSo != nullptr ? m_toolItemSo->Id() : ItemIds::None;
    // Either source is enough: with no item data but a tool definition set, the load goes ahead by
    // id. Only when both are missing does the step fail.
    if (itemData == nullptr && toolId == ItemIds::None) {
        platform::Debug::LogError("[ERROR] " + ToString() + " has no tool to gather with");
        End(SequenceEndModes::Error);
        return;
    }
    // The load may answer before it returns: the id is kept only while the
    // load is still pending.
    m_loadPending = true;
    const int requestId = SurvivorUtils::InstantiateAndEquipWeapon<ToolItem>(
        itemData, toolId, Owner(), false,
        [this](ToolItem* tool, bool success) { ToolLoadedCallback(tool, success); });
    if (m_loadPending && IsRunning())
        m_loadAssetRequestId = requestId;
}

void GatherWithToolStep::ToolLoadedCallback(ToolItem* tool, bool success) {
    m_loadPending = false;
    // The request has been answered, so its id is dropped first; otherwise an End with Error from
    // here would try to cancel a finished load.
    m_loadAssetRequestId = -1;
    if (!IsRunning()) {
        // A load that outlived the step equips nothing.
        if (tool != nullptr)
            SurvivorUtils::UnequipAndRecycleWeapon(Owner(), false);
        return;
    }
    if (tool == nullptr || !success) {
        End(SequenceEndModes::Error);
        return;
    }
    StarWithToolLoaded(tool);
}

// Continues the step once the tool is in hand. m_tool is set first, so that an End from any
// failure below also unequips and recycles the tool.
void GatherWithToolStep::StarWithToolLoaded(ToolItem* tool) {
    m_tool = tool;
    if (BaseMovementController* movement = m_baseMovementController.Get()) {
        movement->ToggleAll(BaseMovementController::LockAction::Lock);
        // End unlocks movement only when this is set, so a step that ends during the load leaves
        // the movement controller alone.
        m_movementOff = true;
    }
    if (EquipmentHelper* equipment = m_equipmentHelper.Get())
        equipment->ToggleEquipmentAnimatorLayer(tool, true);
    m_gatherActionParameter.Executer = Owner();
    m_gatherActionParameter.ItemID = tool->GetUniqueItemId();
    m_gatherActionParameter.AnimationLayer = tool->GetEquipableData().m_playerBaseAnimationLayer;
    m_gatherActionParameter.AnimationStateName = tool->AnimatorStateName();
    const ToolFamilyTypes family =
        m_toolItemSo != nullptr ? m_toolItemSo->ToolFamilyType() : ToolFamilyTypes::None;
    // The animation speed follows the stat that matches the tool's family; an owner without that
    // stat plays at the normal speed of 1.0.
    if (family == ToolFamilyTypes::Cut)
        m_gatherActionParameter.AnimationSpeed =
            m_gatherCutSpeed != nullptr ? m_gatherCutSpeed->TotalValueNormalized() : 1.0f;
    else if (family == ToolFamilyTypes::Mining)
        m_gatherActionParameter.AnimationSpeed =
            m_gatherMiningSpeed != nullptr ? m_gatherMiningSpeed->TotalValueNormalized() : 1.0f;
    GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get();
    ActionControllerPlayer* player = m_actionControllerPlayer.Get();
    if (action == nullptr || player == nullptr) {
        platform::Debug::LogError("[ERROR] " + ToString() + " has no gathering action to play");
        End(SequenceEndModes::Error);
        return;
    }
    // The notifier is subscribed only after the action was accepted, so a refused start leaves no
    // handlers behind.
    if (!PlayStepAction(*this, player, action, m_gatherActionParameter))
        return;
    if (AnimationNotifier* notifier = m_animationNotifier.Get(); notifier != nullptr) {
        notifier->OnHit.Subscribe(this, &GatherWithToolStep::Hit);
        notifier->OnAnimationFinished.Subscribe(this, &GatherWithToolStep::AnimationFinished);
        m_subscribed = true;
    }
}

// Applies one hit in a fixed order: effects and wear, damage to the source, then the check for a
// broken tool. Survivors that are not local still play the effects and call DoDamage, but with the
// default damage of 1.0 and without wear, experience or entity updates.
void GatherWithToolStep::Hit() {
    if (!IsRunning())
        return;
    const bool isLocal = IsLocalSurvivor();
    float damage = 1.0f;
    ToolItem* tool = m_tool.Get();
    if (tool != nullptr) {
        tool->PlayFX();
        if (isLocal) {
            tool->DegradeItemPerUse();
            damage = tool->GetGatherDamage();
        }
    }
    GatherSourceWithHealth* source = m_gatherSourceWithHealth.Get();
    // Once the exit has begun, further hit events from the closing animation leave the source
    // alone, so the experience is granted once per run.
    if (source != nullptr && !m_startedToExit) {
        source->DoDamage(damage, isLocal);
        if (!source->HasHealth() && isLocal) {
            m_startedToExit = true;
            Survivor* survivor = m_survivor.Get();
            if (SurvivorPlayer* record = survivor->Player())
                record->AddExperience(source->Experience(), EXPERIENCE_SOURCE);
            // This only asks the animation to wind down. The step keeps running until the notifier
            // reports the end, and AnimationFinished then closes it.
            if (GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get())
                action->FinishGatheringAnimation();
            ServerEntity* userEntity = survivor->GetComponent<ServerEntity>();
            // The entity change is made only for an entity that is both managed on this client and
            // linked with the server; the source's interaction is marked completed either way.
            if (userEntity != nullptr && userEntity->IsManagedLocally() &&
                userEntity->IsLinkedWithServer())
                userEntity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
            if (InteractiveEntity* entity = source->GetInteractiveEntity())
                entity->SetClientInteraction(InteractionStates::InteractionCompleted, userEntity);
        }
    }
    // A tool worn out by this hit breaks through the interruption, which
    // takes over from this sequence (the gathering above is already done).
    tool = m_tool.Get();
    if (!isLocal || tool == nullptr || !tool->IsBroken() || !IsRunning())
        return;
    ActorStateSwitcher* switcher = m_actorStateSwitcher.Get();
    if (switcher == nullptr) {
        End(SequenceEndModes::Error);
        return;
    }
    // The parameter must carry the tool and its id before the state change, since the switcher
    // receives it as it stands.
    m_interruptSequenceParam->SetOptionalItemToBreak(tool);
    m_interruptSequenceParam->SetBrokenItemId(tool->GetUniqueItemId());
    switcher->TryToChangeState(m_interruptSequenceParam);
}

void GatherWithToolStep::AnimationFinished() {
    if (IsRunning())
        End(SequenceEndModes::Success);
}

// Lets the player leave early. It acts once per run and only while the gathering action plays; a
// source left with health makes the later Success count as Error in End.
void GatherWithToolStep::StartExit(bool startToExit) {
    GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get();
    if (!IsRunning() || !startToExit || m_startedToExit || action == nullptr ||
        !action->IsRunning())
        return;
    m_startedToExit = true;
    action->FinishGatheringAnimation();
}

// Can be called repeatedly: the flag makes a second call do nothing, and it is cleared even when
// the notifier no longer exists.
void GatherWithToolStep::Unsubscribe() {
    if (!m_subscribed)
        return;
    if (AnimationNotifier* notifier = m_animationNotifier.Get()) {
        notifier->OnHit.Unsubscribe(this, &GatherWithToolStep::Hit);
        notifier->OnAnimationFinished.Unsubscribe(this, &GatherWithToolStep::AnimationFinished);
    }
    m_subscribed = false;
}

void GatherWithToolStep::End(SequenceEndModes endMode) {
    // The player has to start again when the animation ended first.
    const GatherSourceWithHealth* source = m_gatherSourceWithHealth.Get();
    // For example, if the animation finishes while the source still has health, AnimationFinished
    // passes Success, this turns it into Error, and the action below is stopped with true. This
    // must run before the source reference is reset.
    if (endMode == SequenceEndModes::Success && (source == nullptr || source->HasHealth()))
        endMode = SequenceEndModes::Error;
    const bool success = endMode == SequenceEndModes::Success;
    // Handlers go first, so that stopping the action cannot bring a hit or finish event back into
    // a step that is ending.
    Unsubscribe();
    if (GatheringAnimationsAction* action = m_gatheringAnimationsActionInstance.Get();
        action != nullptr && action->IsRunning())
        action->Stop(!success);
    if (EquipmentHelper* equipment = m_equipmentHelper.Get())
        equipment->ToggleEquipmentAnimatorLayer(true);
    if (BaseMovementController* movement = m_baseMovementController.Get();
        movement != nullptr && m_movementOff)
        movement->ToggleAll(BaseMovementController::LockAction::Unlock);
    m_movementOff = false;
    // An id other than -1 means that the load is still open, so an aborted step cancels it.
    if (!success && m_loadAssetRequestId != -1) {
        if (AssetLoader* loader = AssetLoader::Instance())
            loader->CancelLoadAsset(m_loadAssetRequestId);
    }
    // m_tool is empty if the load never completed, and then there is nothing to unequip.
    if (m_tool) {
        SurvivorUtils::UnequipAndRecycleWeapon(Owner(), false);
        m_tool.Reset();
    }
    if (m_refreshLocked) {
        if (Survivor* survivor = m_survivor.Get()) {
            if (SurvivorInventoryUser* user = survivor->UserInventory())
                user->ToggleLockRefresh(false);
        }
    }
    m_refreshLocked = false;
    // The per-run state goes back to its initial values before the base class hears of the end, so
    // a restarted step begins without it. The source is dropped as well and has to be set again
    // through SetGatherSource.
    m_gatherSourceWithHealth.Reset();
    m_loadAssetRequestId = -1;
    m_loadPending = false;
    m_startedToExit = false;
    SequenceStep::End(endMode);
}

}  // namespace game
