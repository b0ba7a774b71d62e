// Walks a human to a point and then turns it towards a direction, by
// overriding the direction its movement controller steers in.
#pragma once

#include <cstdint>

#include "actors/actions/GenericActionController.h"
#include "core/timing/Timer.h"
#include "platform/math/Vector3.h"

namespace game {

class HumanController;

class GoToActionControllerParameter : public ActionControllerParameter {
public:
    // The executer's movement component.
    platform::Ref<HumanController> MovementController;
    platform::Vector3 TargetPosition;
    // The direction to face once there.
    platform::Vector3 DirectionToSource;
    float Time = 0.0f;
    bool Move = false;
    bool Rotate = false;

    // The walk-to steps' time budget: seconds per metre walked (at most
    // MAX_MOVE_TIME), or per MAX_ROTATION_ANGLE degrees turned; half a second
    // for neither.
    static constexpr float REFERENCE_TIME = 0.5f;
    static constexpr float MAX_ROTATION_ANGLE = 180.0f;
    static constexpr float MAX_MOVE_TIME = 3.0f;

    // A walk (or a turn) of `executer` to `point`, facing `direction` there,
    // with its time budget.
    void Setup(platform::GameObject* executer, HumanController* movement, bool move, bool rotate,
               const platform::Vector3& point, const platform::Vector3& direction);
    void Recycle(bool recycleAll) override;
};

enum class GoToActionStates : int32_t { None = 0, MOVING = 1, ROTATING = 2 };

class GoToActionController : public GenericActionController<GoToActionControllerParameter> {
public:
    // Compared with the squared horizontal distance to the target.
    static constexpr float DISTANCE_TO_REACH_DESTINATION = 0.1f;
    static constexpr float MIN_ANGLE_TO_DESIRED_DIRECTION = 10.0f;
    // A record without the movement controller to steer.
    static inline const ErrorEntry NO_MOVEMENT_CONTROLLER_ERROR{
        1, "The parameter needs the executer's HumanController"};

    game::ErrorRegistry& GetDependenciesAndCheckErrors(
        const GoToActionControllerParameter& parameter) override;
    // Takes the override-direction lock of the movement controller.
    void Play(ActionControllerPlayer* player,
              const GoToActionControllerParameter& parameter) override;
    // Releases the lock and the custom speed, then the generic stop.
    void Stop(bool cancelled) override;
    void Update() override;

    GoToActionStates State() const { return m_state; }

private:
    Timer m_timer;
    GoToActionStates m_state = GoToActionStates::None;
};

}  // namespace game
