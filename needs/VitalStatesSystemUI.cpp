/*
 * Shows need values on buttons and turns taps into changes on the needs and conditions
 * controllers. Initialize binds the buttons to a survivor's controllers and switches the panel off
 * and on around this, so the event subscription moves along with the survivor. Start collects the
 * needs to poll. Values then reach the buttons by two paths, the controller's events and a
 * repeating routine, which both end in WriteValue, while the panel changes colours only on the
 * status event.
 */
#include "needs/VitalStatesSystemUI.h"

#include <cmath>
#include <string>

#include "actors/stats/ActorStatModule.h"
#include "camera_hud/HudWrites.h"
#include "needs/ConditionController.h"
#include "needs/SurvivorModifiersListener.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"

namespace game {

REGISTER_COMPONENT(VitalStateButton);
REGISTER_COMPONENT(ConditionButton);
REGISTER_COMPONENT(VitalStatesSystemUI);

// --- VitalStateButton ---

void VitalStateButton::Setup(VitalStateTypes type, float valueToAdd, platform::Text* text) {
    m_vitalStateType = type;
    m_valueToAdd = valueToAdd;
    m_text.Set(text);
}

void VitalStateButton::Awake() {
    m_text.Resolve(*this, "m_text");
    // Looked up on this same object. The other methods test the reference for null, so without a
    // Button component there is no tap handler and no colour change, but SetValue still writes the
    // text.
    m_button = gameObject()->GetComponent<platform::Button>();
}

void VitalStateButton::OnEnable() {
    if (platform::Button* button = m_button.Get())
        button->onClick.Subscribe(this, &VitalStateButton::OnClick);
}

void VitalStateButton::OnDisable() {
    // Must name the same object and method as the Subscribe call in OnEnable, so that a disabled
    // button no longer reacts and enabling it again does not add a second handler.
    if (platform::Button* button = m_button.Get())
        button->onClick.Unsubscribe(this, &VitalStateButton::OnClick);
}

void VitalStateButton::Initialize(VitalStatesController* controller) {
    // Null is accepted: the button is still shown, and OnClick then does nothing.
    m_vitalStatesController = controller;
    hud::SetActive(gameObject(), true);
}

void VitalStateButton::SetValue(float value) {
    // "00": rounded to a whole number, at least two digits.
    const long long whole = std::llround(value);
    // The sign is taken off before padding and put back afterwards, so -3.4 rounds to -3 and shows
    // as "-03". Halves round away from zero: 6.5 shows as "07".
    std::string digits = std::to_string(whole < 0 ? -whole : whole);
    if (digits.size() < 2)
        digits.insert(0, 2 - digits.size(), '0');
    hud::SetText(m_text.Get(), (whole < 0 ? "-" : "") + digits);
}

void VitalStateButton::SetButtonState(VitalStateStatusTypes status, bool limitReached) {
    platform::Button* button = m_button.Get();
    if (button == nullptr)
        return;
    auto* image = button->gameObject()->GetComponent<platform::Image>();
    // The limit outranks the status: a need at Critical3 with the limit reached turns grey and the
    // switch is never entered.
    if (limitReached) {
        hud::SetColor(image, LIMIT_COLOR);
        return;
    }
    switch (status) {
        case VitalStateStatusTypes::Normal:
            hud::SetColor(image, {0.0f, 1.0f, 0.0f, 1.0f});
            return;
        case VitalStateStatusTypes::Critical:
            // Byte channels scaled to the 0 to 1 range: 235 gives about 0.92 and 4 about 0.016,
            // which makes yellow.
            hud::SetColor(image, {1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f});
            return;
        case VitalStateStatusTypes::Critical2:
            hud::SetColor(image, {1.0f, 0.0f, 1.0f, 1.0f});
            return;
        case VitalStateStatusTypes::Critical3:
            hud::SetColor(image, {1.0f, 0.0f, 0.0f, 1.0f});
            return;
        case VitalStateStatusTypes::None:
            platform::Debug::Log("Color not changed: VitalStateStatusTypes == None");
            return;
    }
    // A value outside the enumeration is a caller's fault: reported, never
    // a crash of the developer panel.
    platform::Debug::LogError("[ERROR] Argument out of range: vitalStateStatus (" +
                              std::to_string(static_cast<int>(status)) + ")");
}

void VitalStateButton::OnClick() {
    if (VitalStatesController* controller = m_vitalStatesController.Get())
        controller->AddValueToVitalState(m_vitalStateType, m_valueToAdd);
}

void VitalStateButton::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_vitalStateType", m_vitalStateType, kVitalStateTypesNames);
    reader.Optional("m_valueToAdd", m_valueToAdd);
    m_text.Read(reader, "m_text");
}

// --- ConditionButton ---

void ConditionButton::Awake() {
    m_button = gameObject()->GetComponent<platform::Button>();
}

void ConditionButton::OnEnable() {
    if (platform::Button* button = m_button.Get())
        button->onClick.Subscribe(this, &ConditionButton::OnClick);
}

void ConditionButton::OnDisable() {
    if (platform::Button* button = m_button.Get())
        button->onClick.Unsubscribe(this, &ConditionButton::OnClick);
}

void ConditionButton::Initialize(ConditionController* controller) {
    m_conditionController = controller;
    hud::SetActive(gameObject(), true);
}

void ConditionButton::OnClick() {
    if (ConditionController* controller = m_conditionController.Get())
        controller->AddCondition(m_condition, -1, true);
}

void ConditionButton::Deserialize(platform::JsonReader& reader) {
    reader.Object(
        "m_condition", [this](platform::JsonReader& child) { m_condition.Deserialize(child); },
        false);
}

// --- VitalStatesSystemUI ---

void VitalStatesSystemUI::SetSurvivorVitalStates(SurvivorModifiersListener* listener) {
    m_survivorVitalStates = listener;
}

void VitalStatesSystemUI::SetButtons(std::vector<VitalStateButton*> buttons,
                                     std::vector<ConditionButton*> conditionButtons) {
    // Both lists are replaced, not extended, and keep the order given. Each part starts empty and
    // takes its widget directly.
    m_buttons.clear();
    for (VitalStateButton* b : buttons) {
        m_buttons.emplace_back();
        m_buttons.back().Set(b);
    }
    m_conditionButtons.clear();
    for (ConditionButton* b : conditionButtons) {
        m_conditionButtons.emplace_back();
        m_conditionButtons.back().Set(b);
    }
}

void VitalStatesSystemUI::Awake() {
    for (auto& part : m_buttons)
        part.Resolve(*this, "m_buttons");
    for (auto& part : m_conditionButtons)
        part.Resolve(*this, "m_conditionButtons");
    // Reserves room only; the list stays empty until Start and can grow past this capacity.
    m_VitalStates.reserve(VITAL_STATES_CAPACITY);
}

// Goes through the listener on every call, so the answer follows the current survivor. Null when
// there is no listener or it has no needs controller.
VitalStatesController* VitalStatesSystemUI::Needs() const {
    const SurvivorModifiersListener* listener = m_survivorVitalStates.Get();
    return listener != nullptr ? listener->VitalStatesController() : nullptr;
}

void VitalStatesSystemUI::Initialize(Survivor* survivor) {
    // Deactivating an active panel runs OnDisable, which drops the old subscription and stops the
    // routine before the members below change. Activating it at the end lets OnEnable subscribe to
    // the new controller, so the bindings must lie between the two calls.
    gameObject()->SetActive(false);
    m_survivor = survivor;
    m_survivorVitalStates = survivor != nullptr
                                ? survivor->gameObject()->GetComponent<SurvivorModifiersListener>()
                                : nullptr;
    const SurvivorModifiersListener* listener = m_survivorVitalStates.Get();
    VitalStatesController* needs = Needs();
    ConditionController* conditions =
        listener != nullptr ? listener->ConditionController() : nullptr;
    for (const auto& part : m_buttons) {
        if (VitalStateButton* button = part.Get())
            button->Initialize(needs);
    }
    for (const auto& part : m_conditionButtons) {
        if (ConditionButton* button = part.Get())
            button->Initialize(conditions);
    }
    gameObject()->SetActive(true);
}

void VitalStatesSystemUI::Start() {
    VitalStatesController* needs = Needs();
    if (needs == nullptr)
        return;
    for (const auto& part : m_buttons) {
        const VitalStateButton* button = part.Get();
        VitalState* need =
            button != nullptr ? needs->GetVitalState(button->VitalStateType()) : nullptr;
        // Several buttons may name one need, which is listed once because WriteValue already
        // updates every button of its type. Buttons for needs A, B, A give the list A, B.
        if (need != nullptr && std::ranges::find(m_VitalStates, need) == m_VitalStates.end())
            m_VitalStates.push_back(need);
    }
}

void VitalStatesSystemUI::OnEnable() {
    Subscribe(true);
    m_refresh = StartCoroutine(RefreshValues());
}

void VitalStatesSystemUI::OnDisable() {
    Subscribe(false);
    // Only a running routine is stopped, and the handle is then reset so that none is left over
    // for the next OnEnable.
    if (IsCoroutineRunning(m_refresh))
        StopCoroutine(m_refresh);
    m_refresh = {};
}

void VitalStatesSystemUI::Subscribe(bool subscribe) {
    // Any earlier subscription is dropped first, whatever the argument, so calling this twice with
    // true still leaves one handler per event. If the old controller is gone, there is nothing to
    // unsubscribe from.
    if (VitalStatesController* previous = m_subscribedTo.Get()) {
        previous->VitalStateStatusUpdated.Unsubscribe(this, &VitalStatesSystemUI::OnStatusUpdated);
        previous->VitalStateStatusObjectConsumed.Unsubscribe(this,
                                                             &VitalStatesSystemUI::OnConsumed);
    }
    m_subscribedTo = nullptr;
    VitalStatesController* needs = subscribe ? Needs() : nullptr;
    if (needs == nullptr)
        return;
    needs->VitalStateStatusUpdated.Subscribe(this, &VitalStatesSystemUI::OnStatusUpdated);
    needs->VitalStateStatusObjectConsumed.Subscribe(this, &VitalStatesSystemUI::OnConsumed);
    m_subscribedTo = needs;
}

void VitalStatesSystemUI::WriteValue(const VitalState& need) {
    // The loop does not stop at the first match, so all buttons sharing the need's type show the
    // same number.
    for (const auto& part : m_buttons) {
        if (VitalStateButton* button = part.Get();
            button != nullptr && button->VitalStateType() == need.VitalStateType())
            button->SetValue(need.ActualValue());
    }
}

void VitalStatesSystemUI::OnStatusUpdated(VitalState* need) {
    if (need == nullptr)
        return;
    for (const auto& part : m_buttons) {
        if (VitalStateButton* button = part.Get();
            button != nullptr && button->VitalStateType() == need->VitalStateType())
            button->SetButtonState(need->VitalStateStatus(), need->CriticalLimitReached());
    }
    // A status event refreshes the number along with the colour; OnConsumed refreshes the number
    // alone.
    WriteValue(*need);
}

void VitalStatesSystemUI::OnConsumed(VitalState* need) {
    if (need != nullptr)
        WriteValue(*need);
}

platform::Routine VitalStatesSystemUI::RefreshValues() {
    while (true) {
        // The needs are owned by the controller: read only while it lives.
        if (Needs() != nullptr) {
            for (const VitalState* need : m_VitalStates)
                WriteValue(*need);
        }
        // The wait lies outside the null test, so each pass gives control back even when there are
        // no needs. Inside it, a panel without a controller would spin here forever.
        co_await platform::WaitForSeconds(WAIT_SECONDS);
    }
}

void VitalStatesSystemUI::Deserialize(platform::JsonReader& reader) {
    // Only paths are read here; Awake resolves them into widgets, so reading has to come before
    // it.
    ReadWidgetPaths(reader, "m_buttons", m_buttons);
    ReadWidgetPaths(reader, "m_conditionButtons", m_conditionButtons);
}

}  // namespace game
