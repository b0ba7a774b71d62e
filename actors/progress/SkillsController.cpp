#include "actors/progress/SkillsController.h"

#include <algorithm>
#include <cmath>

#include "actors/player/RollSequence.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "core/input/InputController.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/routine/Routine.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "ui/toasts/ImportantInfoMessageManager.h"

namespace game {

REGISTER_COMPONENT(SkillsController);

namespace {

// Stick lengths (squared) that count as a direction: a press reads the stick
// at once with the larger threshold, the grace period with the smaller one.
constexpr float kPressAxisSqrThreshold = 0.01f;
constexpr float kGraceAxisSqrThreshold = 0.003f;

}  // namespace

SkillsController::SkillsController()
    : m_rollSequenceParam(std::make_shared<RollSequenceParam>(SequenceTypes::RollSkill)) {}

SkillsController::~SkillsController() = default;

void SkillsController::Initialize(ActorStateSwitcher* actorStateSwitcher,
                                  SequencePlayer* sequencePlayer, InputController* inputController,
                                  VitalStatesController* vitalStatesController) {
    m_actorStateSwitcher = actorStateSwitcher;
    m_sequencePlayer = sequencePlayer;
    m_inputController = inputController;
    m_vitalStatesController = vitalStatesController;
    m_initialized = false;
    if (Stamina() == nullptr) {
        platform::Debug::LogError("[ERROR] Stamina vital state not found.");
        return;
    }
    if (!m_actorStateSwitcher || !m_sequencePlayer || !m_inputController) {
        platform::Debug::LogError("[ERROR] Skill controller can not be initialized.");
        return;
    }
    m_initialized = true;
}

VitalState* SkillsController::Stamina() const {
    // Looked up at each use: the controller owns its needs and may replace them.
    return m_vitalStatesController
               ? m_vitalStatesController->GetVitalState(VitalStateTypes::Stamina)
               : nullptr;
}

bool SkillsController::IsWaitingForDirection() const {
    return m_rollRoutine && IsCoroutineRunning(m_rollRoutine);
}

bool SkillsController::RollRunning() const {
    BaseSequence* running = nullptr;
    return m_sequencePlayer &&
           m_sequencePlayer->IsSequenceRunning(SequenceTypes::RollSkill,
                                               SequenceRunningModes::Running, running);
}

void SkillsController::Update() {
    if (m_initialized && m_inputController && m_inputController->RollButton())
        RollSkill();
}

void SkillsController::RollSkill() {
    if (RollRunning())
        return;
    // A press during the direction wait belongs to the roll already paid for.
    if (!IsWaitingForDirection()) {
        if (VitalState* stamina = Stamina()) {
            if (stamina->ActualValue() < std::fabs(m_rollStaminaModifier)) {
                if (ImportantInfoMessageManager* toasts = ImportantInfoMessageManager::Instance())
                    toasts->ShowError(LOW_STAMINA_KEY, true, true);
                return;
            }
            stamina->AddValue(m_rollStaminaModifier);
            m_staminaPaid = true;
        }
    }
    const platform::Vector2 axis = m_inputController->GetRawMovementAxis();
    if (axis.sqrMagnitude() > kPressAxisSqrThreshold) {
        if (IsWaitingForDirection())
            StopCoroutine(m_rollRoutine);
        m_rollRoutine = {};
        StartRoll(m_inputController->GetWorldAimDirection(axis).normalized());
        return;
    }
    if (IsWaitingForDirection())
        StopCoroutine(m_rollRoutine);
    m_rollRoutine = StartCoroutine(WaitForDirection());
    if (!m_rollRoutine)
        Refund();  // an inactive controller cannot wait: no roll follows
}

platform::Routine SkillsController::WaitForDirection() {
    float remaining = INPUT_GRACE_PERIOD_FOR_ROLL;
    bool moving = false;
    platform::Vector2 axis;
    while (!moving && remaining > 0.0f) {
        remaining -= std::min(platform::Time::unscaledDeltaTime(), INPUT_GRACE_PERIOD_FOR_ROLL);
        axis = m_inputController ? m_inputController->GetRawMovementAxis() : platform::Vector2();
        moving = axis.sqrMagnitude() > kGraceAxisSqrThreshold;
        if (moving)
            axis = axis.normalized();
        co_await platform::NextFrame();
    }
    m_rollRoutine = {};
    if (RollRunning() || !m_inputController) {
        Refund();
        co_return;
    }
    const platform::Vector3 direction =
        moving ? m_inputController->GetWorldAimDirection(axis).normalized()
               : transform()->forward();
    StartRoll(direction);
}

void SkillsController::StartRoll(const platform::Vector3& direction) {
    m_rollSequenceParam->SetWorldDirection(direction);
    const bool started =
        m_actorStateSwitcher && m_actorStateSwitcher->TryToChangeState(m_rollSequenceParam, false);
    if (started)
        m_staminaPaid = false;
    else
        Refund();
}

void SkillsController::Refund() {
    if (!m_staminaPaid)
        return;
    m_staminaPaid = false;
    if (VitalState* stamina = Stamina())
        stamina->AddValue(-m_rollStaminaModifier);
}

void SkillsController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_rollStaminaModifier", m_rollStaminaModifier);
}

}  // namespace game
