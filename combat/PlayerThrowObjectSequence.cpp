/*
 * Runs the throwing of an object as a loop of two steps: aim, throw, and aim again. Play loads the
 * throwable asynchronously, and the aim step starts only once that object is bound; step changes
 * received earlier wait until then. When the aim step ends with a throw, StepEnded copies its
 * origin, target and force into the throw step, which plays an action and launches the object from
 * that action's callback. The local player drives the steps by input, while remote copies follow
 * SyncStep, with the trajectory arriving through Serialize and Deserialize. The hand object's body
 * is hidden at the throw and shown again after the reload, so one instance serves many throws.
 */
#include "combat/PlayerThrowObjectSequence.h"

#include <cmath>
#include <vector>

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/sequences/StepAction.h"
#include "camera_hud/CameraManager.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/FlagNames.h"
#include "combat/ThrowableObject.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "player/SurvivorInventoryUser.h"
#include "player/SurvivorPlayer.h"
#include "player/SurvivorUtils.h"
#include "player/ToggleAimIK.h"

namespace game {

REGISTER_COMPONENT(ThrowObjectSequence);

namespace {

using platform::Vector3;

// The body shown in the hand is every renderer of the throwable's object but
// its trajectory line, which the aim step shows and hides on its own.
void ShowVisualBody(ThrowableObject* throwable, bool show) {
    if (throwable == nullptr)
        return;
    for (platform::Renderer* renderer :
         throwable->gameObject()->GetComponentsInChildren<platform::Renderer>(true)) {
        if (dynamic_cast<platform::LineRenderer*>(renderer) == nullptr)
            renderer->SetEnabled(show);
    }
}

// Null if the owner, its Survivor or the player record is missing. The record can be set later
// than the wiring, so the aim step asks again when it has none.
SurvivorPlayer* PlayerOf(platform::GameObject* owner) {
    Survivor* survivor = owner != nullptr ? owner->GetComponent<Survivor>() : nullptr;
    return survivor != nullptr ? survivor->Player() : nullptr;
}

// One NaN or infinite axis is enough to reject the vector. Deserialize uses this before it accepts
// a received trajectory.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// --- ThrowableAimStep -------------------------------------------------------

void ThrowableAimStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_targetOffset", m_targetOffset);
    ReadFlagNames(reader, "m_targetsDamageGroups", m_targetsDamageGroups);
    reader.Optional("m_ignoreDeadZone", m_ignoreDeadZone);
    // Despite its name this is not a length in the world: GetAimProgress adds it to a progress
    // between 0 and 1, so 0.1 raises every throw by a tenth of the range.
    reader.Optional("m_minThrowDist", m_minThrowDist);
}

// The steps learn their sequence here, not in SetOwner. Until then IsLocalPlayer is false and
// there is no throwable to fetch.
void ThrowableAimStep::StepRegistered(StepSequence* sequence, int index, bool showLogs) {
    SequenceStep::StepRegistered(sequence, index, showLogs);
    if (auto* throwSequence = dynamic_cast<ThrowObjectSequence*>(sequence))
        m_throwObjectSequence = throwSequence;
}

void ThrowableAimStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_survivorInventoryUser = owner->GetComponent<SurvivorInventoryUser>();
    m_survivorPlayer = PlayerOf(owner);
    m_input = owner->GetComponent<InputController>();
    m_humanController = owner->GetComponent<HumanController>();
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
}

bool ThrowableAimStep::IsLocalPlayer() const {
    return m_throwObjectSequence != nullptr && m_throwObjectSequence->IsLocalPlayer();
}

bool ThrowableAimStep::UseSimpleControls() const {
    // The record is found late on a survivor whose player is set after the
    // sequence's wiring.
    SurvivorPlayer* player = m_survivorPlayer ? m_survivorPlayer.Get() : PlayerOf(Owner());
    return player != nullptr && player->OptionsData().UseSimpleControllers();
}

// Needs the throwable to be bound already, which WeaponLoadedCallback sees to before it starts the
// step. ThrowOut is cleared so that a throw from the previous round cannot trigger another one
// when this run ends.
void ThrowableAimStep::Start() {
    SequenceStep::Start();
    if (!m_survivorPlayer)
        m_survivorPlayer = PlayerOf(Owner());
    m_aimingStarted = false;
    ThrowOut = false;
    m_throwableObject =
        m_throwObjectSequence != nullptr ? m_throwObjectSequence->BoundThrowable() : nullptr;
    // With simple controls Update sets the aim direction itself, so the controller's own
    // calculation is switched off to keep it from overwriting that. End switches it on again.
    if (IsLocalPlayer() && UseSimpleControls()) {
        if (HumanController* movement = m_humanController.Get())
            movement->ToggleCalculateAimDirection(false);
    }
}

void ThrowableAimStep::End(SequenceEndModes endMode) {
    m_aimingStarted = false;
    // The trajectory line belongs to the throwable, which outlives the step, so it has to be
    // hidden here or it would stay visible during the throw.
    if (ThrowableObject* throwable = m_throwableObject.Get())
        throwable->DisableLineRenderer();
    if (IsLocalPlayer() && UseSimpleControls()) {
        if (HumanController* movement = m_humanController.Get())
            movement->ToggleCalculateAimDirection(true);
    }
    SequenceStep::End(endMode);
}

// Turns the stick into a throw force from 0 to 1. Not aiming gives 0, and simple controls give
// full force because no deflection is used there.
float ThrowableAimStep::GetAimProgress() const {
    const InputController* input = m_input.Get();
    if (input == nullptr || !input->IsAiming())
        return 0.0f;
    if (UseSimpleControls())
        return 1.0f;
    const platform::Vector2 stick = input->AimAxisInput();
    // The squared deflection, not its length: small pushes stay short.
    const float s = stick.x * stick.x + stick.y * stick.y;
    float p = 0.0f;
    if (!input->UseJoystickDeadZone() || m_ignoreDeadZone) {
        // A stick at (0.6, 0) gives s = 0.36 and a progress of (0.36 - 0.1) / 0.9, about 0.29. A
        // full push gives 1.
        p = platform::Mathf::Clamp01((s - 0.1f) / 0.9f);
    } else {
        const float d = input->JoystickDeadZone();
        // The dead zone is also set against the squared value: with d = 0.2, the same s = 0.36
        // gives 0.16 / 0.8 = 0.2. A dead zone of exactly 1 would divide by zero, so it gives 0.
        p = d == 1.0f ? 0.0f : platform::Mathf::Clamp01((s - d) / (1.0f - d));
    }
    // The minimum is added after the scaling, so even a stick inside its dead zone throws that far
    // while aiming, and the clamp keeps a full push at 1.
    return platform::Mathf::Clamp01(p + m_minThrowDist);
}

// Two inputs decide the frame: whether the stick is touched and whether it counts as aiming.
// Touched without aiming cancels, neither one releases the throw if an aim was under way, and
// aiming updates the target and the line.
void ThrowableAimStep::Update() {
    // Remote copies only replay the steps their stream names.
    if (!IsLocalPlayer())
        return;
    const InputController* input = m_input.Get();
    ThrowableObject* throwable = m_throwableObject.Get();
    platform::GameObject* owner = Owner();
    if (input == nullptr || throwable == nullptr || owner == nullptr)
        return;
    const bool pressed = input->AimAxisIsPressed();
    const bool aiming = input->IsAiming();

    // Dropping back inside the threshold takes two frames: the first clears m_aimingStarted, the
    // next hides the line. Letting go after that throws nothing.
    if (pressed && !aiming) {
        // The stick is touched but held inside its threshold: no throw.
        if (m_aimingStarted)
            m_aimingStarted = false;
        else
            throwable->DisableLineRenderer();
        return;
    }
    if (!pressed && !aiming) {
        if (m_aimingStarted) {
            // The target and force are those of the last aiming frame. Only the origin is computed
            // at release, since it depends on the final target.
            m_originPosition = throwable->GetDamageOriginWithOffset(m_targetPosition);
            // Must be set before End, because StepEnded reads it to tell a throw from any other
            // successful end.
            ThrowOut = true;
            End(SequenceEndModes::Success);
        } else {
            throwable->DisableLineRenderer();
        }
        return;
    }

    m_aimingStarted = true;
    m_forceNormalized = GetAimProgress();
    const float minDistance = throwable->MinDistance();
    const float maxDistance = throwable->MaxDistance();
    // Force maps linearly onto the weapon's range: between 2 and 10, a force of 0.25 gives 2 +
    // 0.25 * 8 = 4.
    const float distance =
        minDistance + platform::Mathf::Clamp01(m_forceNormalized) * (maxDistance - minDistance);
    const Vector3 survivorPosition = owner->transform()->position();
    HumanController* movement = m_humanController.Get();
    Vector3 aimed;
    // Simple controls aim at the nearest target within the maximum range, whatever the force. If
    // there is none, the throw goes along the last walking direction, at full distance because the
    // force is 1 here.
    if (UseSimpleControls()) {
        DamageManager* manager = DamageManager::Instance();
        const std::vector<DamageTarget*>* targets = nullptr;
        DamageTarget* nearest = nullptr;
        if (manager != nullptr &&
            manager->GetDamageTargetsInArea(survivorPosition, maxDistance, m_targetsDamageGroups,
                                            targets, nearest, owner) &&
            nearest != nullptr) {
            const Vector3 targetPosition = nearest->transform()->position();
            aimed = targetPosition + m_targetOffset;
            // The facing direction leaves out m_targetOffset, which shifts only the point the
            // object is thrown at.
            if (movement != nullptr)
                movement->OverrideAimDirection(targetPosition - survivorPosition);
        } else {
            const Vector3 walk =
                movement != nullptr ? movement->LastMovementDirection() : Vector3::zero();
            // Without a walking direction nothing is added to the survivor's position and offset,
            // and the check avoids normalizing a zero vector.
            const Vector3 direction = walk.sqrMagnitude() > 0.0f ? walk.normalized() : Vector3();
            aimed = survivorPosition + m_targetOffset + direction * distance;
            if (movement != nullptr)
                movement->OverrideAimDirection(aimed - survivorPosition);
        }
    } else {
        Vector3 direction = input->GetWorldAimDirection();
        // A nearly zero direction is replaced rather than normalized, since dividing by so small a
        // length would give an unreliable result.
        direction = direction.magnitude() < 0.00001f ? Vector3() : direction.normalized();
        aimed = survivorPosition + m_targetOffset + direction * distance;
    }
    // Kept in members because the frame that releases the throw no longer computes an aim.
    m_targetPosition = aimed;
    throwable->SetTrajectoryLine(m_targetPosition, m_forceNormalized);
}

// --- ThrowOutStep -----------------------------------------------------------

ThrowOutStep::ThrowOutStep() = default;

void ThrowOutStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_objectActionPrefab", m_objectActionPrefab);
    m_throwSound.Deserialize(reader, "m_throwSound");
}

void ThrowOutStep::StepRegistered(StepSequence* sequence, int index, bool showLogs) {
    SequenceStep::StepRegistered(sequence, index, showLogs);
    if (auto* throwSequence = dynamic_cast<ThrowObjectSequence*>(sequence))
        m_throwObjectSequence = throwSequence;
}

void ThrowOutStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    m_survivorPlayer = PlayerOf(owner);
    m_survivorInventoryUser = owner->GetComponent<SurvivorInventoryUser>();
    m_humanController = owner->GetComponent<HumanController>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
}

bool ThrowOutStep::IsLocalPlayer() const {
    return m_throwObjectSequence != nullptr && m_throwObjectSequence->IsLocalPlayer();
}

// Has to run before the step starts throwing, as GrenadeThrowOut uses these values as they stand.
// Locally they come from the aim step, on a remote copy from the received state.
void ThrowOutStep::ConfigureStep(const Vector3& originPosition, const Vector3& targetPosition,
                                 float forceNormalized) {
    m_originPosition = originPosition;
    m_targetPosition = targetPosition;
    m_forceNormalized = forceNormalized;
}

// Stops the action the way a failed end does. RemoveQuantity hands this over as the callback of
// spending a unit.
void ThrowOutStep::Cancel() {
    if (ThrowObjectAction* action = m_objectActionInstance.Get(); action != nullptr)
        action->Stop(true);
}

// Resets the two marks that End uses to see what is still owed: m_throwOut for the launch,
// Reloaded for the object being back in the hand.
void ThrowOutStep::Start() {
    SequenceStep::Start();
    m_throwOut = false;
    Reloaded = false;
    m_throwableObject =
        m_throwObjectSequence != nullptr ? m_throwObjectSequence->BoundThrowable() : nullptr;

    ActionControllerPlayer* player = m_actionControllerPlayer.Get();
    // The action is created once and kept for later throws. It is made again only if the instance
    // has gone.
    if (!m_objectActionInstance && player != nullptr && !m_objectActionPrefab.empty())
        m_objectActionInstance = player->CreateAction<ThrowObjectAction>(m_objectActionPrefab);
    ThrowObjectAction* action = m_objectActionInstance.Get();
    if (action == nullptr || player == nullptr) {
        platform::Debug::LogError("[ERROR] Can not be created the action instance.");
    } else {
        m_objectActionParameter.Executer = Owner();
        m_objectActionParameter.ThrowableObject = m_throwableObject;
        if (!PlayStepAction(*this, player, action, m_objectActionParameter))
            return;
        // The first callback launches the object at the action's throw point and the second
        // finishes the step after the reload. Without a throwable the ratio falls back to 1.
        const ThrowableObject* throwable = m_throwableObject.Get();
        // The action outlives neither the step nor this sequence: both stop
        // it before they go.
        action->ThrowObject(
            throwable != nullptr ? throwable->GetShootRatioTime() : 1.0f,
            [this](bool success) { GrenadeThrowOut(success); }, [this] { ReloadedAndEnd(); });
    }
    // Reset follows SetTime so that a timer finished by the previous throw counts down again for
    // this one.
    m_delayedSoundTime.SetTime(DELAYED_SOUND_TIME);
    m_delayedSoundTime.Reset();
}

// Plays the throw sound once per throw: the first test returns as soon as the timer has finished,
// so only the frame on which it finishes reaches PlaySound.
void ThrowOutStep::Update() {
    if (m_delayedSoundTime.HasFinished())
        return;
    m_delayedSoundTime.Update(platform::Time::deltaTime());
    if (m_delayedSoundTime.HasFinished()) {
        platform::GameObject* owner = Owner();
        // No side and no override: the cue's own hearing intensity applies.
        m_throwSound.PlaySound(owner != nullptr ? owner->transform()->position() : Vector3(),
                               DamageGroups::None, HearingIntensities::None);
    }
}

// Called by the action at its throw point, or by End if the step succeeded before that point. The
// object is launched first and only then hidden in the hand.
void ThrowOutStep::GrenadeThrowOut(bool success) {
    if (!success)
        return;
    ThrowableObject* throwable = m_throwableObject.Get();
    if (throwable != nullptr) {
        throwable->Throw(m_originPosition, m_targetPosition, m_forceNormalized);
        ShowVisualBody(throwable, false);
    }
    // Set before the unit is spent, because spending can lead to Cancel. An End reached from there
    // then finds the throw done and does not launch a second time.
    m_throwOut = true;
    // Only the owning device spends a unit; a remote copy shows the throw without touching the
    // inventory.
    if (IsLocalPlayer())
        RemoveQuantity();
}

void ThrowOutStep::ReloadedAndEnd() {
    ShowVisualBody(m_throwableObject.Get(), true);
    // Set before End because StepEnded returns to the aim step only if it finds this true. The
    // IsRunning test covers a callback that comes after the step has already ended.
    Reloaded = true;
    if (IsRunning())
        End(SequenceEndModes::Success);
}

// The base End comes first, since it passes the result to the sequence, whose OldStepEndMode is
// read below. After a success, whatever the action had not reached yet is made up here.
void ThrowOutStep::End(SequenceEndModes endMode) {
    SequenceStep::End(endMode);
    // The argument is true only for an end without success, the same value Cancel uses to break
    // the action off.
    if (ThrowObjectAction* action = m_objectActionInstance.Get();
        action != nullptr && action->IsRunning())
        action->Stop(endMode != SequenceEndModes::Success);
    const bool succeeded = m_throwObjectSequence != nullptr &&
                           m_throwObjectSequence->OldStepEndMode() == SequenceEndModes::Success;
    if (!succeeded)
        return;
    // Happens when the step is ended with success from outside, for example by a received step
    // change that overtakes the local animation. The throw is still launched, so it is not lost on
    // this copy.
    if (!m_throwOut)
        GrenadeThrowOut(true);
    // Likewise for the reload: the body becomes visible again even though ReloadedAndEnd was never
    // called.
    if (!Reloaded) {
        ShowVisualBody(m_throwableObject.Get(), true);
        Reloaded = true;
    }
}

void ThrowOutStep::RemoveQuantity() {
    if (SurvivorInventoryUser* user = m_survivorInventoryUser.Get())
        user->SpendOneEquippedUnit([this] { Cancel(); });
}

// --- ThrowObjectSequence ----------------------------------------------------

ThrowObjectSequence::ThrowObjectSequence() = default;
ThrowObjectSequence::~ThrowObjectSequence() = default;

void ThrowObjectSequence::Deserialize(platform::JsonReader& reader) {
    Sequence::Deserialize(reader);
    reader.Object(
        "m_throwableAimStep",
        [this](platform::JsonReader& step) { m_throwableAimStep.Deserialize(step); }, false);
    reader.Object(
        "m_throwOutStep", [this](platform::JsonReader& step) { m_throwOutStep.Deserialize(step); },
        false);
}

// Steps are exchanged between devices by index, and Serialize compares against the throw step's
// index, so the order must be the same on both ends.
void ThrowObjectSequence::RegisterSteps() {
    RegisterStep(m_throwableAimStep);
    RegisterStep(m_throwOutStep);
}

void ThrowObjectSequence::SetOwner(platform::GameObject* owner) {
    Sequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    // References that are already set are kept, so a second SetOwner looks up only what is
    // missing. The survivor and the local flag are renewed each time.
    if (!m_humanController)
        m_humanController = owner->GetComponent<HumanController>();
    if (!m_toggleAimIK)
        m_toggleAimIK = owner->GetComponent<ToggleAimIK>();
    if (!m_equipmentHelper)
        m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_survivor = owner->GetComponent<Survivor>();
    m_isLocalPlayer = m_survivor && m_survivor->IsLocalPlayer();
}

ThrowableObject* ThrowObjectSequence::BoundThrowable() const {
    return m_throwableObject.Get();
}

// Starts the asynchronous load and returns without starting a step. The inventory refresh stays
// locked until WeaponLoadedCallback releases it, or End does if no object was bound.
void ThrowObjectSequence::Play(int sequencePlayId, std::shared_ptr<ItemSequenceParam> sequenceParam,
                               SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, sequenceParam, sequencePlayer);
    // The survivor may have become the local player's since the wiring.
    m_isLocalPlayer = m_survivor && m_survivor->IsLocalPlayer();
    m_weaponLoaded = false;
    m_wasAiming = false;
    m_throwableObject.Reset();
    if (ToggleAimIK* aimIk = m_toggleAimIK.Get())
        aimIk->ToggleUsePlayerForwardAxis(true, false);
    SurvivorInventoryUser* user =
        Owner() != nullptr ? Owner()->GetComponent<SurvivorInventoryUser>() : nullptr;
    if (user != nullptr)
        user->ToggleLockRefresh(true);
    if (sequenceParam == nullptr)
        return;
    // A load that completes after this play ended, or after a newer play
    // began, binds nothing.
    platform::Ref<ThrowObjectSequence> self = this;
    // Captures the play id by value: if play 7 has begun when the load of play 6 arrives, the ids
    // differ and the late object is ignored.
    auto callback = [self, sequencePlayId](ThrowableObject* throwable, bool success) {
        ThrowObjectSequence* sequence = self.Get();
        if (sequence == nullptr || sequence->RunningMode() == SequenceRunningModes::None ||
            sequence->SequencePlayId() != sequencePlayId)
            return;
        // Cleared before the callback runs, because a failed load calls End, which would otherwise
        // cancel a request that is already complete.
        sequence->m_requestId = -1;
        sequence->WeaponLoadedCallback(throwable, success);
    };
    const int requestId = SurvivorUtils::InstantiateAndEquipWeapon<ThrowableObject>(
        sequenceParam->ItemData(), sequenceParam->GetItemId(), Owner(), false, callback);
    // A load that finished at once has already run its callback.
    if (RunningMode() != SequenceRunningModes::None && SequencePlayId() == sequencePlayId &&
        !m_weaponLoaded)
        m_requestId = requestId;
}

// Binds the loaded object and starts aiming. On failure it only ends the sequence, and End
// releases the refresh lock because m_weaponLoaded is still false.
void ThrowObjectSequence::WeaponLoadedCallback(ThrowableObject* throwable, bool success) {
    if (!success) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Failed to load weapon in sequence: {0}", ToString()));
        End(SequenceEndModes::Error);
        return;
    }
    if (Owner() != nullptr) {
        if (auto* user = Owner()->GetComponent<SurvivorInventoryUser>())
            user->ToggleLockRefresh(false);
    }
    // Must be bound before StartStep below, since the aim step fetches the throwable in its Start
    // and otherwise would have none for the whole run.
    m_throwableObject = throwable;
    m_weaponLoaded = throwable != nullptr;
    if (throwable != nullptr) {
        // The template may leave its definition to the stack it shows.
        const InventoryItemSO* definition = throwable->InventoryItemSo();
        if (definition == nullptr && throwable->ItemData() != nullptr)
            definition = throwable->ItemData()->ItemAndQuantity().InventoryItem();
        m_throwableWeaponSO = dynamic_cast<const ThrowableWeaponSO*>(definition);
        m_hasThrowableWeaponSO = m_throwableWeaponSO != nullptr;
        // Only the local player's camera changes; a remote copy must not switch the view on this
        // device.
        if (m_isLocalPlayer) {
            if (CameraManager* cameras = CameraManager::Instance())
                cameras->ToggleCamera(throwable->CamerasType(), true);
        }
    }
    if (HumanController* movement = m_humanController.Get())
        movement->ToggleAutoAim(false);
    StartStep(m_throwableAimStep, true);
    // A step change that arrived during the load is replayed after the aim step has started, so it
    // acts on a running sequence. It is copied and cleared first, then sent straight to the base
    // class so it is not held back again.
    if (m_pendingSyncStep) {
        const PendingSyncStep pending = *m_pendingSyncStep;
        m_pendingSyncStep.reset();
        Sequence::SyncStep(pending.NewStep, pending.EndModeOfCurrentRunningStep, pending.OldStep,
                           pending.OldStepEndMode);
    }
}

// Handles a change of the control option in the middle of an aim: the direction calculation,
// switched only in the aim step's Start and End, is set to match at once. Outside a running aim
// step nothing needs correcting.
void ThrowObjectSequence::CheckAimStepStatusWithSimpleControls(Survivor* survivor) {
    if (survivor == nullptr || !survivor->IsLocalPlayer() || !m_throwableAimStep.IsRunning())
        return;
    SurvivorPlayer* player = survivor->Player();
    HumanController* movement = m_humanController.Get();
    if (player == nullptr || movement == nullptr)
        return;
    movement->ToggleCalculateAimDirection(!player->OptionsData().UseSimpleControllers());
}

// Without a bound object the steps have nothing to throw, so the change is held until
// WeaponLoadedCallback. Only one is kept: a newer one replaces the older.
void ThrowObjectSequence::SyncStep(int newStep, SequenceEndModes endModeOfCurrentRunningStep,
                                   int oldStep, SequenceEndModes oldStepEndMode) {
    if (m_throwableObject) {
        Sequence::SyncStep(newStep, endModeOfCurrentRunningStep, oldStep, oldStepEndMode);
        return;
    }
    m_pendingSyncStep =
        PendingSyncStep{newStep, endModeOfCurrentRunningStep, oldStep, oldStepEndMode};
}

void ThrowObjectSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    // Read before the base call, which may change the current step. A step that was no longer
    // current must not start another.
    const bool wasCurrent = step != nullptr && step == CurrentStep();
    Sequence::StepEnded(step, endMode);
    if (!wasCurrent || endMode != SequenceEndModes::Success)
        return;
    if (step == &m_throwableAimStep && m_throwableAimStep.ThrowOut) {
        // The trajectory is copied before StartStep, so the throw step has its values when its
        // action begins.
        m_throwOutStep.ConfigureStep(m_throwableAimStep.OriginPosition(),
                                     m_throwableAimStep.TargetPosition(),
                                     m_throwableAimStep.ForceNormalized());
        StartStep(m_throwOutStep, true);
    } else if (step == &m_throwOutStep && m_throwOutStep.Reloaded) {
        StartStep(m_throwableAimStep, true);
    }
}

// Switches the upper body pose only when the aiming state changes. During a throw it is left alone
// and m_wasAiming keeps its value, so a change made meanwhile is applied on the first frame after
// the throw.
void ThrowObjectSequence::Update() {
    Sequence::Update();
    if (!m_hasThrowableWeaponSO || m_throwOutStep.IsRunning())
        return;
    HumanController* movement = m_humanController.Get();
    if (movement == nullptr)
        return;
    const bool aiming = movement->IsAiming().first;
    if (aiming == m_wasAiming)
        return;
    EquipmentHelper* equipment = m_equipmentHelper.Get();
    HumanAnimatorHelper* helper = equipment != nullptr ? equipment->AnimatorHelper() : nullptr;
    if (helper != nullptr)
        helper->ToggleUpperBodyForThrowableWeapons(aiming, m_throwableWeaponSO->SubType());
    m_wasAiming = aiming;
}

// The first test makes a repeated call do nothing. The rest undoes Play and the load in whatever
// state they are, from a load still pending to a bound object in use.
void ThrowObjectSequence::End(SequenceEndModes endMode) {
    if (RunningMode() == SequenceRunningModes::None)
        return;
    // An id other than -1 means that the load is still pending, so an end without success cancels
    // it.
    if (endMode != SequenceEndModes::Success && m_requestId != -1) {
        if (AssetLoader* loader = AssetLoader::Instance())
            loader->CancelLoadAsset(m_requestId);
    }
    m_requestId = -1;
    // The pose is restored only if Update had switched it to aiming, and this has to happen while
    // the definition is still set.
    if (m_hasThrowableWeaponSO && m_wasAiming) {
        EquipmentHelper* equipment = m_equipmentHelper.Get();
        if (HumanAnimatorHelper* helper =
                equipment != nullptr ? equipment->AnimatorHelper() : nullptr)
            helper->ToggleUpperBodyForThrowableWeapons(false, m_throwableWeaponSO->SubType());
    }
    m_wasAiming = false;
    if (ToggleAimIK* aimIk = m_toggleAimIK.Get())
        aimIk->ToggleUsePlayerForwardAxis(false, false);
    // A play that ends before its object is bound gives the refresh back.
    if (!m_weaponLoaded && Owner() != nullptr) {
        if (auto* user = Owner()->GetComponent<SurvivorInventoryUser>())
            user->ToggleLockRefresh(false);
    }
    m_weaponLoaded = false;
    // A local reference keeps the object within reach after the member is cleared. The body is
    // shown only after Sequence::End, because a throw step ending there may still launch the
    // object and hide it.
    platform::Ref<ThrowableObject> throwable = m_throwableObject;
    m_throwableObject.Reset();
    Sequence::End(endMode);
    // A throw cut short (or the last unit spent) leaves the hand empty; the
    // object goes back to its pool as it came.
    ShowVisualBody(throwable.Get(), true);
    m_throwableWeaponSO = nullptr;
    m_hasThrowableWeaponSO = false;
}

// Writes the base state, then the item id, and, only while the throw step is current, seven
// floats: origin, target and force. Deserialize must read the same fields in the same order and
// under the same condition.
void ThrowObjectSequence::Serialize(platform::BinaryWriter& writer) const {
    Sequence::Serialize(writer);
    const std::shared_ptr<ItemSequenceParam> params = Params();
    writer.Write(static_cast<int32_t>(params != nullptr ? params->GetItemId() : ItemIds::None));
    if (m_stepIndex < 0 || m_stepIndex != m_throwOutStep.Index())
        return;
    for (const Vector3& point :
         {m_throwOutStep.OriginPosition(), m_throwOutStep.TargetPosition()}) {
        writer.Write(point.x);
        writer.Write(point.y);
        writer.Write(point.z);
    }
    writer.Write(m_throwOutStep.ForceNormalized());
}

// Although const and returning a state, it also writes the received trajectory into the throw
// step, so the values are in place when that step starts on this copy.
SequenceState ThrowObjectSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = Sequence::Deserialize(reader);
    state.Params = ItemSequenceParam::ReadItemId(reader, SequenceType());
    // Uses the step index just read, not the one of this copy, because the sender wrote the
    // trajectory according to its own step.
    if (state.StepIndex < 0 || state.StepIndex != m_throwOutStep.Index())
        return state;
    Vector3 points[2];
    for (Vector3& point : points) {
        point.x = reader.ReadSingle();
        point.y = reader.ReadSingle();
        point.z = reader.ReadSingle();
    }
    const float force = reader.ReadSingle();
    if (!reader.Ok())
        return state;  // a cut block changes nothing; the caller sees the failed reader
    // Checked only after the whole block was read. A NaN or infinite value fails the reader and
    // leaves the previous trajectory of the throw step untouched.
    if (!Finite(points[0]) || !Finite(points[1]) || !std::isfinite(force)) {
        platform::Debug::LogError("[ERROR] The received throw is not a finite trajectory.");
        reader.Fail();
        return state;
    }
    m_throwOutStep.ConfigureStep(points[0], points[1], force);
    return state;
}

}  // namespace game
