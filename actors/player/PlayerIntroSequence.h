// Keeps the player's survivor inert and the gameplay interface hidden while an
// intro plays: no input but pause, needs paused, conditions cleared, the body
// carried by the animator's root motion without collisions. It has no steps:
// the survivor's intro toggle plays and stops it.
#pragma once

#include <memory>

#include "actors/sequences/Sequence.h"

namespace platform {
class Collider;
class Rigidbody;
}  // namespace platform

namespace game {

class ConditionController;
class InputController;
class RootMotionBypass;
class VitalStatesController;

// State block: the generic bytes only.
class PlayerIntroSequence : public Sequence<SequenceParam> {
public:
    // Looks the components up on the owner; each may be missing except the
    // root-motion pass-through, whose absence is logged.
    void SetOwner(platform::GameObject* owner) override;
    void Play(int sequencePlayId, std::shared_ptr<SequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    // Gives back what the play took; conditions removed at play stay removed.
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override {}

private:
    platform::Ref<InputController> m_inputController;
    platform::Ref<VitalStatesController> m_vitalStatesController;
    platform::Ref<ConditionController> m_conditionController;
    platform::Ref<platform::Collider> m_collider;
    platform::Ref<platform::Rigidbody> m_rigidbody;
    platform::Ref<RootMotionBypass> m_rootMotionBypass;
};

}  // namespace game
