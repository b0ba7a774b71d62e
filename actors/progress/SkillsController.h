// The survivor's active skill: the roll, started on the roll button at a
// stamina cost. Pressing with the stick idle waits a moment for a direction
// before rolling, so a press and a push that land a little apart still roll
// where the player pushed.
#pragma once

#include <memory>

#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ActorStateSwitcher;
class InputController;
class RollSequenceParam;
class SequencePlayer;
class VitalState;
class VitalStatesController;

class SkillsController : public platform::Component {
public:
    static constexpr float INPUT_GRACE_PERIOD_FOR_ROLL = 0.1f;
    static constexpr const char* LOW_STAMINA_KEY = "LOW_STAMINA_KEY";

    SkillsController();
    ~SkillsController() override;

    // Called by the survivor when it is set up. Initialised only with the
    // state switcher, the sequence player, the input controller and a
    // Stamina need; each lack is logged.
    void Initialize(ActorStateSwitcher* actorStateSwitcher, SequencePlayer* sequencePlayer,
                    InputController* inputController, VitalStatesController* vitalStatesController);
    bool Initialized() const { return m_initialized; }

    // The stamina change of one roll (negative: a cost).
    float RollStaminaModifier() const { return m_rollStaminaModifier; }
    void SetRollStaminaModifier(float modifier) { m_rollStaminaModifier = modifier; }
    // The record every roll of this controller reuses.
    const RollSequenceParam& RollParam() const { return *m_rollSequenceParam; }
    // Between a press with the stick idle and the roll it starts.
    bool IsWaitingForDirection() const;

    // A press of the roll button (the input controller runs its cooldown).
    void Update() override;
    // Field "m_rollStaminaModifier", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // One press of the roll button. The stamina is paid once per roll: a
    // press while a direction wait is pending only restarts the wait, and a
    // roll that cannot start gives the stamina back.
    void RollSkill();
    platform::Routine WaitForDirection();
    // Asks the state switcher for the roll in `direction`; refunds the paid
    // stamina when it is refused.
    void StartRoll(const platform::Vector3& direction);
    bool RollRunning() const;
    VitalState* Stamina() const;
    void Refund();

    float m_rollStaminaModifier = -40.0f;
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    platform::Ref<SequencePlayer> m_sequencePlayer;
    platform::Ref<InputController> m_inputController;
    platform::Ref<VitalStatesController> m_vitalStatesController;
    std::shared_ptr<RollSequenceParam> m_rollSequenceParam;
    bool m_initialized = false;
    // The stamina of the pending roll has been taken.
    bool m_staminaPaid = false;
    platform::Coroutine m_rollRoutine;
};

}  // namespace game
