#include "actors/player/InterruptSequence.h"

#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/BaseMovementController.h"
#include "actors/actions/BreakEquipableAction.h"
#include "actors/sequences/StepAction.h"
#include "core/pools/Prefabs.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "needs/ContextualActionUser.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Time.h"
#include "player/EquipableItem.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/SurvivorInventoryUser.h"
#include "ui/floating/FloatingLabelUI.h"
#include "ui/floating/FloatingUI.h"
#include "ui/floating/FloatingUIManager.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

REGISTER_COMPONENT(InterruptSequence);

namespace {

template <class T>
T* MakeInterruptAction(ActionControllerPlayer* player, const std::string& templateId) {
    return player != nullptr ? player->CreateAction<T>(templateId) : nullptr;
}

}  // namespace

// --- InterruptSequenceParam --------------------------------------------------

bool InterruptSequenceParam::IsEqualTo(const SequenceParam* other) const {
    const auto* interrupt = dynamic_cast<const InterruptSequenceParam*>(other);
    return SequenceParam::IsEqualTo(other) && interrupt != nullptr &&
           interrupt->m_brokenItemId == m_brokenItemId;
}

void InterruptSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    m_brokenItemId = ItemIds::None;
    m_optionalItemToBreak = nullptr;
}

// --- EquipableBrokenStep -----------------------------------------------------

void EquipableBrokenStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_brokenIcon", m_brokenIcon);
    reader.Optional("m_messageKey", m_messageKey);
    reader.Optional("m_labelTextColor", m_labelTextColor);
    reader.Optional("m_labelTemplate", m_labelTemplate);
    reader.Optional("m_breakActionTemplate", m_breakActionTemplate);
    reader.Optional("m_stateName", m_stateName);
}

void EquipableBrokenStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    if (!m_breakActionInstance)
        m_breakActionInstance = MakeInterruptAction<BreakEquipableAction>(
            m_actionControllerPlayer.Get(), m_breakActionTemplate);
}

void EquipableBrokenStep::Start() {
    SequenceStep::Start();
    m_timer.SetTime(1.0f);
    m_breakActionParameter.Executer = Owner();
    m_breakActionParameter.AnimationLayer = PlayerAnimationLayers::Base;
    m_breakActionParameter.AnimationStateName = m_stateName;
    m_breakActionParameter.AnimationSpeed = 1.0f;
    PlayStepAction(*this, m_actionControllerPlayer.Get(), m_breakActionInstance.Get(),
                   m_breakActionParameter);
    ShowBrokenLabel();  // also after a refused break action
}

void EquipableBrokenStep::ShowBrokenLabel() {
    const std::shared_ptr<InterruptSequenceParam> param = SequenceParam();
    const ItemDatabase* database = ItemDatabase::Instance();
    const GameItemSO* item = param != nullptr && database != nullptr
                                 ? database->GetItem(param->BrokenItemId())
                                 : nullptr;
    platform::GameObject* owner = Owner();
    if (item == nullptr || owner == nullptr || !FloatingUIManager::IsAvailable() ||
        m_labelTemplate.empty())
        return;
    auto* label =
        FloatingUIManager::Instance()->RegisterAndInstantiateFloatingObject<FloatingLabelUI>(
            Prefabs::Get(m_labelTemplate), owner->transform(), false);
    if (label == nullptr)
        return;
    if (FloatingUI* floating = label->FloatingUI())
        floating->SetOffset(platform::Vector3(0.0f, 2.0f, 0.0f));
    label->SetText(VantorLocalization::Get(item->NameKey()) + " " + m_messageKey, m_labelTextColor,
                   m_brokenIcon, false);
    label->Recycle(BROKEN_LABEL_SECONDS);
}

void EquipableBrokenStep::Update() {
    m_timer.Update(platform::Time::deltaTime());
    if (m_timer.HasFinished() && IsRunning())
        End(SequenceEndModes::Success);
}

void EquipableBrokenStep::End(SequenceEndModes endMode) {
    SequenceStep::End(endMode);
    m_timer.Rewind(false);
}

// --- GenericInterruptStep ----------------------------------------------------

void GenericInterruptStep::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_simpleAnimationInterrupt", m_simpleAnimationInterrupt);
    reader.Optional("m_stateName", m_stateName);
}

void GenericInterruptStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    if (!m_simpleAnimationInterruptInstance)
        m_simpleAnimationInterruptInstance =
            MakeInterruptAction<PlaySimpleAnimationActionController>(m_actionControllerPlayer.Get(),
                                                                     m_simpleAnimationInterrupt);
    m_thereIsActionInstance = static_cast<bool>(m_simpleAnimationInterruptInstance);
}

void GenericInterruptStep::Start() {
    SequenceStep::Start();
    m_playSimpleAnimationActionParameters.Executer = Owner();
    m_playSimpleAnimationActionParameters.SetAnimatorState(m_stateName);
    PlayStepAction(*this, m_actionControllerPlayer.Get(), m_simpleAnimationInterruptInstance.Get(),
                   m_playSimpleAnimationActionParameters);
}

void GenericInterruptStep::Update() {
    if (m_thereIsActionInstance && m_simpleAnimationInterruptInstance &&
        !m_simpleAnimationInterruptInstance->IsRunning())
        End(SequenceEndModes::Success);
}

void GenericInterruptStep::End(SequenceEndModes endMode) {
    if (m_simpleAnimationInterruptInstance && m_simpleAnimationInterruptInstance->IsRunning())
        m_simpleAnimationInterruptInstance->Stop(true);
    SequenceStep::End(endMode);
}

// --- InterruptSequence -------------------------------------------------------

void InterruptSequence::Deserialize(platform::JsonReader& reader) {
    Sequence::Deserialize(reader);
    reader.Optional("m_autoEquipWhenItemBreak", m_autoEquipWhenItemBreak);
    reader.Object(
        "m_equipableBrokenStep",
        [this](platform::JsonReader& step) { m_equipableBrokenStep.Deserialize(step); }, false);
    reader.Object(
        "m_genericInterruptStep",
        [this](platform::JsonReader& step) { m_genericInterruptStep.Deserialize(step); }, false);
}

void InterruptSequence::RegisterSteps() {
    RegisterStep(m_equipableBrokenStep);
    RegisterStep(m_genericInterruptStep);
}

void InterruptSequence::SetOwner(platform::GameObject* owner) {
    Sequence::SetOwner(owner);
    if (owner == nullptr)
        return;
    m_movementController = owner->GetComponent<BaseMovementController>();
    m_contextualActionUser = owner->GetComponent<ContextualActionUser>();
    m_equipmentHelper = owner->GetComponent<EquipmentHelper>();
    m_survivorInventoryUser = owner->GetComponent<SurvivorInventoryUser>();
    m_humanAnimatorHelper = owner->GetComponent<HumanAnimatorHelper>();
}

ErrorRegistry& InterruptSequence::CanBePlayed(
    const std::shared_ptr<InterruptSequenceParam>& param) {
    ErrorRegistry& errors = Sequence::CanBePlayed(param);
    const EquipableItem* hand = m_equipmentHelper ? m_equipmentHelper->PrimaryItem() : nullptr;
    if (hand != nullptr && param != nullptr && param->BrokenItemId() != ItemIds::None &&
        param->BrokenItemId() != hand->GetUniqueItemId()) {
        errors.AddError(0,
                        platform::Format("Params item id {0} and Primary Item id are different {1}",
                                         param->BrokenItemId(), hand->GetUniqueItemId()));
    }
    return errors;
}

void InterruptSequence::SetWeaponBroken(EquipableItem* item) {
    if (!m_autoEquipWhenItemBreak)
        return;
    const InventoryItemData* data = item != nullptr ? item->ItemData().get() : nullptr;
    m_weaponBroken = data != nullptr
                         ? dynamic_cast<const WeaponSO*>(data->ItemAndQuantity().InventoryItem())
                         : nullptr;
}

void InterruptSequence::Play(int sequencePlayId,
                             std::shared_ptr<InterruptSequenceParam> sequenceParam,
                             SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, sequenceParam, sequencePlayer);
    if (BaseMovementController* movement = m_movementController.Get()) {
        movement->LockApplyMovement(BaseMovementController::LockAction::Lock);
        movement->LockApplyRotation(BaseMovementController::LockAction::Lock);
        movement->LockAnimatorMovement(BaseMovementController::LockAction::Lock);
        movement->LockAiming(BaseMovementController::LockAction::Lock);
    }
    m_locksHeld = true;
    if (ContextualActionUser* contextual = m_contextualActionUser.Get())
        contextual->Toggle(false);

    if (sequenceParam == nullptr || sequenceParam->BrokenItemId() == ItemIds::None) {
        StartStep(m_genericInterruptStep, true);
        return;
    }
    EquipableItem* item = sequenceParam->OptionalItemToBreak();
    if (item == nullptr && m_equipmentHelper)
        item = m_equipmentHelper->PrimaryItem();
    if (item != nullptr) {
        SetWeaponBroken(item);
        item->PlayDestroyFX();
        // The stack outlives its removal from the inventory for this call.
        const InventoryItemDataPtr data = item->ItemData();
        if (data != nullptr && m_survivorInventoryUser)
            m_survivorInventoryUser->ItemBreak(*data, true);
    }
    if (HumanAnimatorHelper* human = m_humanAnimatorHelper.Get())
        human->SetEquipmentAnimatorLayer(PlayerAnimationLayers::Base, PlayerAnimationLayers::Base);
    StartStep(m_equipableBrokenStep, true);
}

void InterruptSequence::StepEnded(SequenceStepBase* step, SequenceEndModes endMode) {
    const bool wasCurrent = step == CurrentStep();
    Sequence::StepEnded(step, endMode);
    if (wasCurrent)
        End(endMode);
}

void InterruptSequence::End(SequenceEndModes endMode) {
    // Ending the running step reports back here before the base end is
    // over: that nested call must not give the locks back a second time.
    if (RunningMode() == SequenceRunningModes::None || !m_locksHeld)
        return;
    m_locksHeld = false;
    if (BaseMovementController* movement = m_movementController.Get()) {
        movement->LockApplyMovement(BaseMovementController::LockAction::Unlock);
        movement->LockApplyRotation(BaseMovementController::LockAction::Unlock);
        movement->LockAnimatorMovement(BaseMovementController::LockAction::Unlock);
        movement->LockAiming(BaseMovementController::LockAction::Unlock);
    }
    if (ContextualActionUser* contextual = m_contextualActionUser.Get())
        contextual->Toggle(true);
    Sequence::End(endMode);
    if (m_autoEquipWhenItemBreak && m_weaponBroken != nullptr) {
        const WeaponSO* brokenWeapon = m_weaponBroken;
        m_weaponBroken = nullptr;
        if (m_survivorInventoryUser)
            m_survivorInventoryUser->AutoEquipWhenItemBreak(brokenWeapon);
    }
}

void InterruptSequence::Serialize(platform::BinaryWriter& writer) const {
    Sequence::Serialize(writer);
    const std::shared_ptr<InterruptSequenceParam> params = Params();
    writer.Write(static_cast<int32_t>(params != nullptr ? params->BrokenItemId() : ItemIds::None));
}

SequenceState InterruptSequence::Deserialize(platform::BinaryReader& reader) const {
    SequenceState state = Sequence::Deserialize(reader);
    auto params = std::make_shared<InterruptSequenceParam>(SequenceType());
    params->SetBrokenItemId(static_cast<ItemIds>(reader.ReadInt32()));
    state.Params = params;
    return state;
}

}  // namespace game
