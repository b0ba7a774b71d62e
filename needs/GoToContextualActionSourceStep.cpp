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
    platform::GameObject* owner = Owner();
    m_goToActionParam.Executer = owner;
    m_goToActionParam.TargetPosition = point;
    m_goToActionParam.DirectionToSource = direction;
    m_goToActionParam.MovementController = m_movementController;
    m_goToActionParam.Move = hasToMove;
    m_goToActionParam.Rotate = hasToRotate;
    float time = 0.5f;
    if (owner != nullptr && hasToMove) {
        const float distance = platform::Vector3::Distance(owner->transform()->position(), point);
        time = std::clamp(distance * REFERENCE_TIME, 0.0f, MAX_MOVE_TIME);
    } else if (owner != nullptr && hasToRotate) {
        time = platform::Vector3::Angle(direction, owner->transform()->forward()) * REFERENCE_TIME /
               MAX_ROTATION_ANGLE;
    }
    m_goToActionParam.Time = time;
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
