/*
 * Carries a held ranged weapon from the moment its item is played until the sequence ends. Play
 * requests the weapon object, which may arrive at once or later; the load callback binds it, sets
 * up aiming and starts the aiming step, and from then on step syncs go straight to the base class.
 * Update copies ammo progress back to the inventory stack, while StepEnded leads reloads and
 * post-shot actions back to aiming. End undoes the setup and clears the per-play state. Serialize
 * and the binary Deserialize mirror each other byte for byte, so they have to change together.
 */
#include "combat/PlayerRangeWeaponSequence.h"

#include <cmath>

#include "camera_hud/CameraManager.h"
#include "combat/AmmoModule.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/WeaponSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/AimController.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "save/OptionsData.h"

namespace game {

REGISTER_COMPONENT(PlayerRangeWeaponSequence);

PlayerRangeWeaponSequence::PlayerRangeWeaponSequence() = default;
PlayerRangeWeaponSequence::~PlayerRangeWeaponSequence() = default;

void PlayerRangeWeaponSequence::Deserialize(platform::JsonReader& reader) {
    Sequence::Deserialize(reader);
    // Nothing is taken from the aiming and post-shot objects; only the reloading step reads
    // settings of its own.
    reader.Object(
        "m_aimingAndShootingStep", [](platform::JsonReader& /*step*/) {}, false);
    reader.Object(
        "m_reloadingStep",
        [this](platform::JsonReader& step) { m_reloadingStep.Deserialize(step); }, false);
    reader.Object(
        "m_postShootStep", [](platform::JsonReader& /*step*/) {}, false);
}

void PlayerRangeWeaponSequence::RegisterSteps() {
    // This order fixes the step indices that go into the state block, so reordering the calls
    // would make sender and receiver disagree about which step is meant.
    RegisterStep(m_aimingAndShootingStep);
    RegisterStep(m_reloadingStep);
    RegisterStep(m_postShootStep);
}

void PlayerRangeWeaponSequence::SetOwner(platform::GameObject* owner) {
    Sequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_aimController = owner->GetComponent<AimController>();
    m_survivor = owner->GetComponent<Survivor>();
    m_humanController = owner->GetComponent<HumanController>();
    m_inputController = owner->GetComponent<InputController>();
}

RangedWeapon* PlayerRangeWeaponSequence::GetRangedWeapon() const {
    return m_rangedWeapon.Get();
}

void PlayerRangeWeaponSequence::SetRangedWeapon(RangedWeapon* weapon) {
    // Swaps the reference only. The aim setup, first reload and step start belong to
    // WeaponLoadedCallback and do not happen here.
    m_rangedWeapon = weapon;
}

bool PlayerRangeWeaponSequence::IsLocalPlayer() const {
    const Survivor* survivor = m_survivor.Get();
    return survivor != nullptr && survivor->IsLocalPlayer();
}

bool PlayerRangeWeaponSequence::UseSimpleControls() const {
    const Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    // Requiring the local player keeps a remote survivor's options from choosing the control
    // scheme.
    return IsLocalPlayer() && player != nullptr && player->OptionsData().UseSimpleControllers();
}

void PlayerRangeWeaponSequence::Play(int sequencePlayId,
                                     std::shared_ptr<ItemSequenceParam> sequenceParam,
                                     SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, sequenceParam, sequencePlayer);
    // Until the new weapon is bound the sequence has no weapon: no step runs
    // and received step changes wait.
    m_rangedWeapon.Reset();
    // Assigned before the null check so that a play without parameters also drops the previous
    // stack.
    m_slot = sequenceParam != nullptr ? sequenceParam->ItemData() : nullptr;
    if (sequenceParam == nullptr)
        return;
    // A load that completes after this play ended, or after a newer play
    // began, binds nothing.
    platform::Ref<PlayerRangeWeaponSequence> self = this;
    auto callback = [self, sequencePlayId](RangedWeapon* weapon, bool success) {
        PlayerRangeWeaponSequence* sequence = self.Get();
        if (sequence == nullptr || sequence->RunningMode() == SequenceRunningModes::None ||
            sequence->SequencePlayId() != sequencePlayId)
            return;
        // Cleared before binding, because a failed load calls End from there, and End would
        // otherwise cancel a request that has already finished.
        sequence->m_requestId = -1;
        sequence->WeaponLoadedCallback(weapon, success);
    };
    const int requestId = SurvivorUtils::InstantiateAndEquipWeapon<RangedWeapon>(
        m_slot, sequenceParam->GetItemId(), Owner(), false, callback);
    // A load that finished at once has already run its callback.
    if (RunningMode() != SequenceRunningModes::None && SequencePlayId() == sequencePlayId &&
        !m_rangedWeapon)
        m_requestId = requestId;
}

void PlayerRangeWeaponSequence::WeaponLoadedCallback(RangedWeapon* newRangedWeapon,
                                                     bool /*success*/) {
    // The pointer alone decides the outcome; the success flag is not consulted.
    if (newRangedWeapon == nullptr) {
        const std::shared_ptr<ItemSequenceParam> params = Params();
        platform::Debug::LogError(
            platform::Format("[ERROR] Couldn't load weapon {0} sequence will stop",
                             params != nullptr ? params->GetItemId() : ItemIds::None));
        End(SequenceEndModes::Error);
        return;
    }
    m_rangedWeapon = newRangedWeapon;
    const Survivor* survivor = m_survivor.Get();
    SurvivorPlayer* player = survivor != nullptr ? survivor->Player() : nullptr;
    const bool mainLocal = player != nullptr && player->IsMainLocalPlayer();
    AimController* aim = m_aimController.Get();
    if (aim != nullptr) {
        if (mainLocal)
            aim->ToggleAutoAim360(player->OptionsData().UseSimpleControllers());
        aim->Initialize(newRangedWeapon);
    }
    if (mainLocal) {
        if (CameraManager* cameras = CameraManager::Instance())
            cameras->ToggleCamera(newRangedWeapon->CamerasType(), true);
    }
    // The first time a weapon object is equipped it comes loaded as the
    // stack left it.
    if (!newRangedWeapon->ForceReloadWhenEquipped() && !newRangedWeapon->FreeReloadDone()) {
        newRangedWeapon->SetFreeReloadDone(true);
        // Restores the stack's saved ammo progress, or uses 1.0 when there is no stack. It has to
        // precede the next Update, which writes the weapon's own progress over the stack's.
        newRangedWeapon->ReloadAmmo(m_slot != nullptr ? m_slot->AmmoProgress() : 1.0f, true);
    }
    if (platform::GameObject* owner = Owner()) {
        if (EquipmentHelper* equipment = owner->GetComponent<EquipmentHelper>())
            equipment->ToggleIks(newRangedWeapon, true);
    }
    StartStep(m_aimingAndShootingStep, false);
    if (m_pendingSyncStep) {
        // Copied and cleared before it is applied, so one stored sync is used once even if
        // applying it leads back into this sequence. It follows the start of the aiming step so
        // that the received step has the last word.
        const PendingSyncStep pending = *m_pendingSyncStep;
        m_pendingSyncStep.reset();
        Sequence::SyncStep(pending.NewStep, pending.EndModeOfCurrentRunningStep, pending.OldStep,
                           pending.OldStepEndMode);
    }
}

void PlayerRangeWeaponSequence::GoToReload() {
    StartStep(m_reloadingStep.Index(), true, SequenceEndModes::Overriden);
}

void PlayerRangeWeaponSequence::GoToPostShootState(bool comesFromReload) {
    // Overriden rather than Success matters here: StepEnded picks a follow-up only on Success, so
    // a reload cut short does not also start its own next step.
    if (SequenceStepBase* running = CurrentStep(); running != nullptr && running->IsRunning())
        running->End(SequenceEndModes::Overriden);
    // Set before StartStep so the step already knows where it came from when it starts.
    m_postShootStep.SetCameFromReload(comesFromReload);
    StartStep(m_postShootStep, false);
}

void PlayerRangeWeaponSequence::Update() {
    Sequence::Update();
    // Fetched after the base update, since a step may end the sequence there and End clears both
    // the weapon and the slot.
    const RangedWeapon* weapon = m_rangedWeapon.Get();
    const AmmoModule* ammo = weapon != nullptr ? weapon->Ammo() : nullptr;
    if (m_slot != nullptr && ammo != nullptr)
        m_slot->SetAmmoProgress(ammo->GetAmmoProgress());
}

void PlayerRangeWeaponSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // Captured before the base call, which may change the current step.
    const bool wasCurrent = step != nullptr && step == CurrentStep();
    Sequence::StepEnded(step, endMode);
    if (!wasCurrent || endMode != SequenceEndModes::Success)
        return;
    if (step == &m_reloadingStep) {
        const RangedWeapon* weapon = m_rangedWeapon.Get();
        if (weapon != nullptr && weapon->PostShootStateAfterReload())
            GoToPostShootState(true);
        else
            StartStep(m_aimingAndShootingStep, false);
    } else if (step == &m_postShootStep) {
        // Carries a late trigger hold into the aiming step, where ShootButtonPressed treats it
        // like the fire button under the normal controls. It is assigned even when false, so an
        // older request does not survive.
        m_autShotTriggerAfterPostShotState = m_postShootStep.AutoShootAfterFinish;
        StartStep(m_aimingAndShootingStep, false);
    }
}

// For AimRelease weapons under normal controls this also records the stick and button state for
// the next call, so it should run once per frame; a second call would compare the frame with
// itself and miss the shot.
bool PlayerRangeWeaponSequence::ShootButtonPressed() {
    const RangedWeapon* weapon = m_rangedWeapon.Get();
    HumanController* movement = m_humanController.Get();
    const InputController* input = m_inputController.Get();
    if (weapon == nullptr || movement == nullptr || input == nullptr)
        return false;
    const auto [aiming, aimHeld] = movement->IsAiming();
    (void)aimHeld;
    const WeaponControlTypes type = weapon->ControlType();
    // Simple controls go by the buttons alone: neither the aiming state nor the post-shot trigger
    // is consulted.
    if (UseSimpleControls()) {
        switch (type) {
            case WeaponControlTypes::ShootButtonPressed:
                return input->RangedButtonAutomatic() || input->FireButton();
            case WeaponControlTypes::AimRelease:
                return input->RangedButtonOneShot() || input->FireButton();
            case WeaponControlTypes::None:
                return false;
        }
        return false;
    }
    if (type == WeaponControlTypes::ShootButtonPressed) {
        if (!aiming)
            return false;
        // The comparison is strict: a push of 0.85 fires, exactly 0.8 does not. No earlier state
        // is checked, so holding the stick out keeps returning true.
        if (input->ShootWithAimAxis() &&
            input->AimAxisInput().magnitude() > SHOOT_THRESHOLD_BUTTON_PRESSED)
            return true;
        return input->FireButton() || m_autShotTriggerAfterPostShotState;
    }
    if (type == WeaponControlTypes::AimRelease) {
        bool releaseShot = false;
        if (input->ShootWithAimAxis()) {
            const bool far = input->AimAxisInput().magnitude() > AIMING_THRESHOLD_BUTTON_RELEASED;
            // Fires when the stick was beyond 0.4 on the previous call and is now let go. For
            // example, 0.9 stores true, then 0.1 with the axis no longer pressed fires. Easing
            // back to 0.3 while still pressed stores false without firing, so letting go from
            // there does not shoot either.
            releaseShot =
                aiming && !far && m_previousAimingAxisThreshold && !input->AimAxisIsPressed();
            m_previousAimingAxisThreshold = far;
        }
        bool buttonShot = false;
        if (aiming && (input->FireButton() || m_autShotTriggerAfterPostShotState))
            buttonShot = !m_shootButtonWasPressed;
        // Recorded even while not aiming, so a button held down before aiming starts does not fire
        // when it does; it must be released first. It has to follow the test above, which needs
        // the previous value.
        m_shootButtonWasPressed = input->FireButton();
        return releaseShot || buttonShot;
    }
    return false;
}

void PlayerRangeWeaponSequence::End(SequenceEndModes endMode) {
    // Makes a repeated End harmless to the weapon, which is notified once per play.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    if (endMode != SequenceEndModes::Success && m_requestId != -1) {
        if (AssetLoader* loader = AssetLoader::Instance())
            loader->CancelLoadAsset(m_requestId);
    }
    if (RangedWeapon* weapon = m_rangedWeapon.Get()) {
        const auto* definition = dynamic_cast<const RangeWeaponSO*>(weapon->InventoryItemSo());
        if (definition != nullptr) {
            if (platform::GameObject* owner = Owner()) {
                if (HumanAnimatorHelper* helper = owner->GetComponent<HumanAnimatorHelper>())
                    helper->ToggleUpperBodyForRangeWeapons(false, definition->SubType());
            }
        }
        // Has to happen while the weapon is still bound; the reference is dropped further down.
        weapon->NotifyStopBeingUsed();
    }
    if (AimController* aim = m_aimController.Get()) {
        aim->ToggleAutoAim360(false);
        aim->ToggleOff();
    }
    // The steps end with the sequence; they still read the weapon.
    Sequence::End(endMode);
    m_rangedWeapon.Reset();
    m_requestId = -1;
    // Trigger memory must not reach the next play: a leftover stick flag could fire the new weapon
    // as soon as its user aims with the stick at rest.
    m_autShotTriggerAfterPostShotState = false;
    m_shootButtonWasPressed = false;
    m_previousAimingAxisThreshold = false;
    m_slot.reset();
}

void PlayerRangeWeaponSequence::Serialize(platform::BinaryWriter& writer) const {
    Sequence::Serialize(writer);
    const std::shared_ptr<ItemSequenceParam> params = Params();
    // Written even without parameters, as None, so the fields after it keep their offsets.
    writer.Write(static_cast<int32_t>(params != nullptr ? params->GetItemId() : ItemIds::None));
    // Deserialize tests the same condition, so the two extra bytes are read exactly when they were
    // written.
    if (m_stepIndex < 0 || m_stepIndex != m_reloadingStep.Index())
        return;
    // Tenths of a second, half to even (the default rounding mode), kept to
    // one byte by wrapping.
    const long tenths = std::lrint(m_reloadingStep.WeaponReloadTime() * 10.0f);
    // A reload time of 2.5 s is sent as 25 and 0.25 s as 2. At 26 s the value 260 wraps to 4,
    // which the receiver reads as 0.4 s.
    writer.Write(static_cast<uint8_t>(static_cast<unsigned long>(tenths) & 0xFFu));
    writer.Write(static_cast<uint8_t>(static_cast<unsigned>(m_reloadingStep.ReloadCyclesCount())));
}

SequenceState PlayerRangeWeaponSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = Sequence::Deserialize(reader);
    state.Params = ItemSequenceParam::ReadItemId(reader, SequenceType());
    if (state.StepIndex < 0 || state.StepIndex != m_reloadingStep.Index())
        return state;
    const uint8_t tenths = reader.ReadByte();
    const uint8_t cycles = reader.ReadByte();
    if (!reader.Ok())
        return state;  // a cut block changes nothing; the caller sees the failed reader
    // Although the method is const, reading a reloading block changes the mutable reloading step
    // straight away, before the caller acts on the returned state. A byte of 25 becomes 2.5 s.
    m_reloadingStep.SetReloadPropertiesForRemotePlayer(static_cast<float>(tenths) / 10.0f,
                                                       static_cast<int>(cycles));
    return state;
}

BaseSequence::SequenceSyncReason PlayerRangeWeaponSequence::HaveToSyncSequence(
    const SequenceParam* newParams, int newStepIndex) const {
    const SequenceSyncReason reason = Sequence::HaveToSyncSequence(newParams, newStepIndex);
    // Just this one reason is waived; whatever else the base class reports passes through, even
    // when the new step is aiming.
    if (reason == SequenceSyncReason::DifferentStepIndex &&
        newStepIndex == m_aimingAndShootingStep.Index())
        return SequenceSyncReason::NoNeedToSync;
    return reason;
}

void PlayerRangeWeaponSequence::SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep,
                                         int oldStep, SequenceEndModes oldStepEndMode) {
    if (m_rangedWeapon) {
        Sequence::SyncStep(newStep, endModeOfCurrentRunningStep, oldStep, oldStepEndMode);
        return;
    }
    // Each call overwrites the last: if steps 1 and then 2 arrive during the load, only 2 is
    // applied once WeaponLoadedCallback has bound the weapon.
    m_pendingSyncStep =
        PendingSyncStep{newStep, endModeOfCurrentRunningStep, oldStep, oldStepEndMode};
}

}  // namespace game
