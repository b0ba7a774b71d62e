// The developer panel of needs and conditions: raw need values on buttons
// coloured by status, a tap adding a value to a need or a condition to the
// survivor. The only view of needs that writes to the models.
#pragma once

#include <vector>

#include "needs/Condition.h"
#include "needs/NeedsTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/routine/Routine.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class ConditionController;
class Survivor;
class SurvivorModifiersListener;
class VitalState;
class VitalStatesController;

class VitalStateButton : public platform::Component {
public:
    static constexpr platform::Color LIMIT_COLOR{0.5f, 0.5f, 0.5f, 1.0f};

    VitalStateTypes VitalStateType() const { return m_vitalStateType; }
    platform::Button* Button() const { return m_button.Get(); }
    void Setup(VitalStateTypes type, float valueToAdd, platform::Text* text);
    // Binds the tap to that controller and shows the button.
    void Initialize(VitalStatesController* controller);

    // The value as at least two digits without decimals ("07", "100").
    void SetValue(float value);
    // Grey at the critical limit, else the status colour; None logs and
    // leaves the colour. Nothing without a button.
    void SetButtonState(VitalStateStatusTypes status, bool limitReached);
    // Adds m_valueToAdd to the bound controller's need of the type.
    void OnClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "m_vitalStateType", "m_valueToAdd", "m_text" (path below the button).
    void Deserialize(platform::JsonReader& reader) override;

private:
    VitalStateTypes m_vitalStateType = VitalStateTypes::None;
    float m_valueToAdd = 0.0f;
    WidgetPart<platform::Text> m_text;
    platform::Ref<platform::Button> m_button;
    platform::Ref<VitalStatesController> m_vitalStatesController;
};

class ConditionButton : public platform::Component {
public:
    void SetCondition(const game::Condition& condition) { m_condition = condition; }
    platform::Button* Button() const { return m_button.Get(); }
    // Binds the tap to that controller and shows the button.
    void Initialize(ConditionController* controller);
    // Adds the condition as a local change with doer -1.
    void OnClick();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "m_condition" (a condition request).
    void Deserialize(platform::JsonReader& reader) override;

private:
    game::Condition m_condition;
    platform::Ref<platform::Button> m_button;
    platform::Ref<ConditionController> m_conditionController;
};

class VitalStatesSystemUI : public platform::Component {
public:
    static constexpr size_t VITAL_STATES_CAPACITY = 4;
    static constexpr float WAIT_SECONDS = 1.0f;

    // Takes the survivor's modifiers listener and binds every button to its
    // needs and conditions.
    void Initialize(Survivor* survivor);
    void SetSurvivorVitalStates(SurvivorModifiersListener* listener);
    void SetButtons(std::vector<VitalStateButton*> buttons,
                    std::vector<ConditionButton*> conditionButtons);

    void Awake() override;
    // Lists the needs that a button names and that exist.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // "m_buttons", "m_conditionButtons": paths below the panel.
    void Deserialize(platform::JsonReader& reader) override;

private:
    VitalStatesController* Needs() const;
    void Subscribe(bool subscribe);
    void OnStatusUpdated(VitalState* need);
    void OnConsumed(VitalState* need);
    void WriteValue(const VitalState& need);
    platform::Routine RefreshValues();

    std::vector<VitalState*> m_VitalStates;
    std::vector<WidgetPart<VitalStateButton>> m_buttons;
    std::vector<WidgetPart<ConditionButton>> m_conditionButtons;
    platform::Ref<Survivor> m_survivor;
    platform::Ref<SurvivorModifiersListener> m_survivorVitalStates;
    // The controller the subscription was made on, so it is left on that one.
    platform::Ref<VitalStatesController> m_subscribedTo;
    platform::Coroutine m_refresh;
};

}  // namespace game
