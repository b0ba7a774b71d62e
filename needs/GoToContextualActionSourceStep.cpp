#include "needs/GoToContextualActionSourceStep.h"

#include <algorithm>

#include "actors/actions/ActionControllerPlayer.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "player/HumanController.h"

namespace game {

void GoToContextualActionSourceStep::SetOwner(platform::GameObject* owner, StepSequence* sequence) {
    SequenceStep::SetOwner(owner, sequence);
    if (owner == nullptr)
        return;
    m_movementController = owner->GetComponent<HumanController>();
    m_actionControllerPlayer = owner->GetComponent<ActionControllerPlayer>();
    if (!m_goToActionInstance && m_actionControllerPlayer)
        m_goToActionInstance = m_actionControllerPlayer->CreateAction<GoToActionController>(
            m_goToActionControllerPrefab);
}

void GoToContextualActionSourceStep::SetupBeforeStart(bool hasToMove, bool hasToRotate,
                                                      const platform::Vector3& point,
                                                      const platform::Vector3& direction) {
    m_goToActionParam.Setup(Owner(), m_movementController.Get(), hasToMove, hasToRotate, point,
                            direction);
}

void GoToContextualActionSourceStep::Start() {
    SequenceStep::Start();
    if (m_actionControllerPlayer && m_goToActionInstance) {
        ErrorRegistry& errors =
            m_actionControllerPlayer->PlayAction(m_goToActionInstance.Get(), m_goToActionParam);
        if (errors.HasErrors())
            platform::Debug::LogError(errors.ToString());
    }
}

void GoToContextualActionSourceStep::Update() {
    if (!m_goToActionInstance || !m_goToActionInstance->IsRunning())
        End(SequenceEndModes::Success);
}

void GoToContextualActionSourceStep::End(SequenceEndModes endMode) {
    if (endMode != SequenceEndModes::Success && m_goToActionInstance &&
        m_goToActionInstance->IsRunning())
        m_goToActionInstance->Stop(true);
    if (m_goToActionInstance)
        m_goToActionInstance->Recycle(false);
    m_goToActionParam.Recycle(false);
    SequenceStep::End(endMode);
}

}  // namespace game
