// The walk before a contextual action: the survivor walks to where the source
// wants it and turns towards the source, then the action's own step starts.
#pragma once

#include <string>

#include "actors/actions/GoToActionController.h"
#include "actors/sequences/Sequence.h"
#include "needs/ContextualActionSequenceParam.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

namespace game {

class ActionControllerPlayer;
class HumanController;

class GoToContextualActionSourceStep : public SequenceStep<ContextualActionSequenceParam> {
public:
    // Seconds per metre walked, and per MAX_ROTATION_ANGLE degrees turned.
    static constexpr float REFERENCE_TIME = GoToActionControllerParameter::REFERENCE_TIME;
    static constexpr float MAX_ROTATION_ANGLE = GoToActionControllerParameter::MAX_ROTATION_ANGLE;
    static constexpr float MAX_MOVE_TIME = GoToActionControllerParameter::MAX_MOVE_TIME;

    // The owner's movement controller and action player; the walk-to action
    // is made from its template once.
    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    // Called by the sequence before it starts the step. The time budget:
    // walking, 0.5 s per metre up to 3 s; only turning, 0.5 s per half turn;
    // otherwise 0.5 s.
    void SetupBeforeStart(bool hasToMove, bool hasToRotate, const platform::Vector3& point,
                          const platform::Vector3& direction);
    // Plays the walk-to action.
    void Start() override;
    // Success once the action no longer runs.
    void Update() override;
    // A step that did not succeed cancels a running action; action and
    // parameter are recycled.
    void End(SequenceEndModes endMode) override;

    void SetGoToActionTemplate(std::string templateId) {
        m_goToActionControllerPrefab = std::move(templateId);
    }
    const GoToActionControllerParameter& GoToActionParam() const { return m_goToActionParam; }
    GoToActionController* GoToActionInstance() const { return m_goToActionInstance.Get(); }

private:
    std::string m_goToActionControllerPrefab = "GoToActionController";
    GoToActionControllerParameter m_goToActionParam;
    platform::Ref<GoToActionController> m_goToActionInstance;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<HumanController> m_movementController;
};

}  // namespace game
