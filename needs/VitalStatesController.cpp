#include "needs/VitalStatesController.h"

#include <string>
#include <string_view>

#include "actors/stats/ActorStatModule.h"
#include "needs/Condition.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "save/SerializableActorData.h"

namespace game {

REGISTER_COMPONENT(VitalStatesController);

namespace {

std::string_view VitalStateTypeName(VitalStateTypes type) {
    for (const auto& [name, value] : kVitalStateTypesNames) {
        if (value == type)
            return name;
    }
    return "None";
}

constexpr std::string_view NULL_VITAL_STATE = "Vital state is null";

}  // namespace

void VitalStatesController::Awake() {
    OnCreated();
}

void VitalStatesController::OnCreated() {
    m_actorStatModule = GetComponent<ActorStatModule>();
}

ActorStatModule* VitalStatesController::StatModule() const {
    return m_actorStatModule.Get();
}

void VitalStatesController::Initialize() {
    if (m_initialized)
        platform::Debug::Log("Physiologic needs is already initialized.");
    for (const auto& need : m_vitalStates) {
        if (need != nullptr)
            need->Initialize(this);
    }
    m_initialized = true;
}

void VitalStatesController::Initialize(VitalStatesData* data) {
    if (data == nullptr || data->SharedStates() == nullptr)
        return;
    Initialize();
    const auto& records = data->SharedStates();
    for (const auto& need : m_vitalStates) {
        if (need == nullptr)
            continue;
        const VitalStateTypes type = need->VitalStateType();
        size_t index = 0;
        while (index < records->size() && (*records)[index].VitalStateType() != type)
            ++index;
        if (index == records->size())
            records->push_back(need->VitalStateData());
        // Bound by position in the shared list: an entry appended later for
        // another need does not move this one.
        need->InitializeWithData(records, index);
    }
}

VitalState* VitalStatesController::GetVitalState(VitalStateTypes type) const {
    for (auto it = m_vitalStates.rbegin(); it != m_vitalStates.rend(); ++it) {
        if (*it != nullptr && (*it)->VitalStateType() == type)
            return it->get();
    }
    platform::Debug::LogWarning(
        platform::Format("The type {0} do not exist.", VitalStateTypeName(type)));
    return nullptr;
}

void VitalStatesController::AddValueToVitalState(VitalStateTypes type, float value) {
    VitalState* need = GetVitalState(type);
    if (need == nullptr) {
        platform::Debug::LogError(NULL_VITAL_STATE);
        return;
    }
    need->AddValue(value);
    VitalStateStatusObjectConsumed.Invoke(need);
}

void VitalStatesController::AddValueToVitalState(const VitalStateConsumable& consumable) {
    AddValueToVitalState(consumable.VitalStateType(), consumable.Value());
}

void VitalStatesController::RefillValueToVitalState(VitalStateTypes type, float progress) {
    VitalState* need = GetVitalState(type);
    if (need == nullptr) {
        platform::Debug::LogError(NULL_VITAL_STATE);
        return;
    }
    need->Refill(progress);
    VitalStateStatusObjectConsumed.Invoke(need);
}

void VitalStatesController::SetMultiplierRatioPerSecond(VitalStateTypes type, float multiplier) {
    VitalState* need = GetVitalState(type);
    if (need == nullptr) {
        platform::Debug::LogError(NULL_VITAL_STATE);
        return;
    }
    need->SetMultiplierRatioPerSecond(multiplier);
}

void VitalStatesController::PauseVitalStates(VitalStateTypes type, bool pause) {
    // Callers name needs the actor has; a missing one is only logged.
    if (VitalState* need = GetVitalState(type))
        need->SetPause(pause);
}

void VitalStatesController::ResetVitalState(VitalStateTypes type) {
    for (auto it = m_vitalStates.rbegin(); it != m_vitalStates.rend(); ++it) {
        if (*it != nullptr && (*it)->VitalStateType() == type) {
            ResetVitalState(it->get());
            return;
        }
    }
}

void VitalStatesController::ResetVitalState(VitalState* need) {
    if (need == nullptr)
        return;
    need->ResetValues(m_actorStatModule.Get());
    VitalStateStatusUpdated.Invoke(need);
}

void VitalStatesController::ResetValues(bool applyModifiers) {
    m_time = 0.0f;
    for (const auto& need : m_vitalStates) {
        if (need == nullptr)
            continue;
        need->Initialize(this);
        need->SetValue(need->ActualValue());
        if (applyModifiers)
            need->ResetValues(m_actorStatModule.Get());
    }
    m_initialized = false;
}

void VitalStatesController::ResetValuesWithInit() {
    ResetValues(true);
    Initialize();
}

void VitalStatesController::VitalStateStatusUpdate(VitalState* need) {
    VitalStateStatusUpdated.Invoke(need);
}

void VitalStatesController::Update() {
    if (!m_initialized || m_generalPause)
        return;
    m_time = platform::Time::deltaTime();
    for (const auto& need : m_vitalStates) {
        if (need != nullptr)
            need->UpdateValueByTime(m_time);
    }
    m_time = 0.0f;
}

void VitalStatesController::Deserialize(platform::JsonReader& reader) {
    platform::Component::Deserialize(reader);
    reader.Array(
        "m_vitalStates",
        [this](platform::JsonReader& element, size_t) {
            std::string key;
            bool autoStart = true;
            element.Optional("m_autoStartTimer", autoStart);
            if (!element.Required("m_vitalStateSO", key))
                return;
            const auto* definition =
                platform::AssetDatabase::Load<VitalStateSO>(key, &element.Errors());
            if (definition == nullptr) {
                element.Error("m_vitalStateSO", "'" + key + "' couldn't be loaded");
                return;
            }
            m_vitalStates.push_back(std::make_unique<VitalState>(definition, autoStart));
        },
        false);
}

}  // namespace game
