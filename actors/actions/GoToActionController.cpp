/*
 * Steers a human through the override direction of its movement controller, first to a point and
 * then to a facing. Setup fills the record, the check refuses one without a controller, and Play
 * takes the override lock and picks the first state. Update writes a new direction on each call
 * and goes from MOVING to ROTATING, or calls Stop when the goal is met. The lock is counted and
 * shared, so a play must release it exactly once, which Stop does.
 */
#include "actors/actions/GoToActionController.h"

#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"

namespace game {

REGISTER_COMPONENT(GoToActionController);

void GoToActionControllerParameter::Setup(platform::GameObject* executer, HumanController* movement,
                                          bool move, bool rotate, const platform::Vector3& point,
                                          const platform::Vector3& direction) {
    Executer = executer;
    TargetPosition = point;
    DirectionToSource = direction;
    MovementController = movement;
    Move = move;
    Rotate = rotate;
    Time = 0.5f;
    if (executer != nullptr && move) {
        const float distance =
            platform::Vector3::Distance(executer->transform()->position(), point);
        // A walk of 4 m gets 4 * 0.5 = 2 s; 10 m would get 5 s and is cut to 3 s. With both flags
        // set, only the walk is counted.
        Time = std::clamp(distance * REFERENCE_TIME, 0.0f, MAX_MOVE_TIME);
    } else if (executer != nullptr && rotate) {
        // A turn of 90 degrees gets 90 * 0.5 / 180 = 0.25 s.
        Time = platform::Vector3::Angle(direction, executer->transform()->forward()) *
               REFERENCE_TIME / MAX_ROTATION_ANGLE;
    }
}

void GoToActionControllerParameter::Recycle(bool /*recycleAll*/) {
    MovementController.Reset();
    TargetPosition = platform::Vector3::zero();
    DirectionToSource = platform::Vector3::zero();
    Time = 0.0f;
    Move = false;
    Rotate = false;
}

game::ErrorRegistry& GoToActionController::GetDependenciesAndCheckErrors(
    const GoToActionControllerParameter& parameter) {
    game::ErrorRegistry& registry =
        GenericActionController::GetDependenciesAndCheckErrors(parameter);
    // Without the controller there is nothing to steer: refused, not a crash.
    if (!registry.HasErrors() && !parameter.MovementController)
        registry.AddError(NO_MOVEMENT_CONTROLLER_ERROR, true);
    if (registry.HasErrors())
        registry.SetupContext("Error trying to play GoToActionController Action " + name());
    return registry;
}

void GoToActionController::Play(ActionControllerPlayer* player,
                                const GoToActionControllerParameter& parameter) {
    GenericActionController::Play(player, parameter);
    m_timer.SetTime(parameter.Time);
    // The controller is used unchecked because the check has refused a null one. The lock is taken
    // before the early Stop below, which releases it; in the other order that release would have
    // no matching take.
    parameter.MovementController->LockOverrideDirection(BaseMovementController::LockAction::Lock);
    if (!parameter.Move && !parameter.Rotate) {
        m_state = GoToActionStates::None;
        platform::Debug::LogWarning("[WARNING] You shouldnt be calling this " + name() +
                                    " with move and rotate false");
        Stop(false);
        return;
    }
    m_state = parameter.Move ? GoToActionStates::MOVING : GoToActionStates::ROTATING;
}

void GoToActionController::Update() {
    const GoToActionControllerParameter* parameter = Parameter();
    HumanController* controller = parameter->MovementController.Get();
    platform::GameObject* executer = parameter->Executer.Get();
    if (controller == nullptr || executer == nullptr) {
        Stop(true);  // the walker was destroyed while the action ran
        return;
    }
    m_timer.Update(platform::Time::fixedDeltaTime());
    switch (m_state) {
        case GoToActionStates::MOVING: {
            platform::Vector3 toTarget =
                parameter->TargetPosition - executer->transform()->position();
            // Height is ignored: a remainder of (0.2, 1.5, 0.2) becomes 0.04 + 0.04 = 0.08, which
            // is within 0.1 and counts as arrived. As the limit is on the square, the reach is
            // about 0.32 m.
            toTarget.y = 0.0f;
            controller->SetOverrideMovementDirection(toTarget);
            if (toTarget.sqrMagnitude() <= DISTANCE_TO_REACH_DESTINATION) {
                if (!parameter->Rotate)
                    Stop(false);
                else
                    m_state = GoToActionStates::ROTATING;
            }
            break;
        }
        case GoToActionStates::ROTATING: {
            // The direction to face is given as a movement direction, and the custom speed of 0
            // keeps the human from walking along it while it turns.
            controller->SetOverrideMovementDirection(parameter->DirectionToSource);
            HumanControllerMovementSpeed* speed = controller->MovementSpeedModule();
            if (speed != nullptr)
                speed->SetCustomMovementSpeed(0.0f);
            if (platform::Vector3::Angle(parameter->DirectionToSource,
                                         executer->transform()->forward()) <
                MIN_ANGLE_TO_DESIRED_DIRECTION) {
                if (speed != nullptr)
                    speed->CancelCustomMovementSpeed();
                Stop(false);
            }
            break;
        }
        case GoToActionStates::None:
            break;
    }
}

void GoToActionController::Stop(bool cancelled) {
    // A second Stop would otherwise release a lock that another holder may have taken, and
    // releasing the last one also zeroes the direction.
    if (!IsRunning())
        return;
    if (HumanController* controller = Parameter()->MovementController.Get()) {
        controller->LockOverrideDirection(BaseMovementController::LockAction::Unlock);
        if (HumanControllerMovementSpeed* speed = controller->MovementSpeedModule())
            speed->CancelCustomMovementSpeed();
    }
    GenericActionController::Stop(cancelled);
}

}  // namespace game
