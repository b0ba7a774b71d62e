/*
 * Switches the owner's components over for an intro and switches them back when it stops. SetOwner
 * looks the components up once, and Play and End then work on those references, skipping the ones
 * that weren't found. Play starts the base sequence before it takes anything, and End relies on
 * the running mode that the base keeps to know whether there is something to give back. Closing
 * the windows and clearing the conditions have no counterpart in End.
 */
#include "actors/player/PlayerIntroSequence.h"

#include "core/input/InputController.h"
#include "needs/ConditionController.h"
#include "needs/VitalStatesController.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/RootMotionBypass.h"
#include "ui/GameUI.h"
#include "ui/windows/WindowManager.h"

namespace game {

REGISTER_COMPONENT(PlayerIntroSequence);

void PlayerIntroSequence::SetOwner(platform::GameObject* owner) {
    StepSequence::SetOwner(owner);
    // A null owner leaves the references from an earlier owner as they were.
    if (owner == nullptr)
        return;
    m_inputController = owner->GetComponent<InputController>();
    m_vitalStatesController = owner->GetComponent<VitalStatesController>();
    m_conditionController = owner->GetComponent<ConditionController>();
    m_collider = owner->GetComponent<platform::Collider>();
    m_rigidbody = owner->GetComponent<platform::Rigidbody>();
    m_rootMotionBypass = owner->GetComponentInChildren<RootMotionBypass>(true);
    if (!m_rootMotionBypass)
        platform::Debug::LogError("[ERROR] " + owner->name() +
                                  " needs a RootMotionBypass in its children for the intro");
}

void PlayerIntroSequence::Play(int sequencePlayId, std::shared_ptr<SequenceParam> sequenceParam,
                               SequencePlayer* sequencePlayer) {
    Sequence::Play(sequencePlayId, std::move(sequenceParam), sequencePlayer);
    WindowManager::CloseAllWindows();
    if (GameUI* ui = GameUI::IsAvailable() ? GameUI::Instance() : nullptr)
        ui->ToggleGamePlayUI(false, 0.0f);
    // Holds on the input add up across sequences, so this call needs exactly one matching release
    // in End.
    if (m_inputController)
        m_inputController->ToggleInputExceptPauseButton(false);
    if (m_vitalStatesController)
        m_vitalStatesController->SetPause(true);
    if (ConditionController* conditions = m_conditionController.Get())
        conditions->RemoveAll(true);
    if (m_rootMotionBypass)
        m_rootMotionBypass->SetAutoApplyRootMotionMovement(true);
    // The collider goes off together with making the body kinematic: a dynamic body without a
    // collider would fall through the ground.
    if (m_collider)
        m_collider->SetEnabled(false);
    if (m_rigidbody)
        m_rigidbody->SetIsKinematic(true);
}

void PlayerIntroSequence::End(SequenceEndModes endMode) {
    // Undoes the play exactly once.
    if (RunningMode() == SequenceRunningModes::None)
        return;
    StepSequence::End(endMode);
    if (GameUI* ui = GameUI::IsAvailable() ? GameUI::Instance() : nullptr)
        ui->ToggleGamePlayUI(true, 1.0f);
    if (m_inputController)
        m_inputController->ToggleInputExceptPauseButton(true);
    if (m_vitalStatesController)
        m_vitalStatesController->SetPause(false);
    if (m_rootMotionBypass)
        m_rootMotionBypass->SetAutoApplyRootMotionMovement(false);
    // The collider comes back before the body turns dynamic, so gravity doesn't get a body that
    // can't land.
    if (m_collider)
        m_collider->SetEnabled(true);
    if (m_rigidbody)
        m_rigidbody->SetIsKinematic(false);
}

}  // namespace game
