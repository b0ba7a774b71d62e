/*
 * Grants a level on one of the owner's vital states while the booster runs; the start looks the
 * state up once and the end withdraws from that same state.
 */
#include "actors/boosters/VitalBooster.h"

#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/object/GameObject.h"

namespace game {

REGISTER_ASSET(VitalBooster);

std::unique_ptr<BaseBoosterLogic> VitalBooster::GetNewBoosterLogic() const {
    return std::make_unique<VitalBoosterLogic>(*this);
}

void VitalBooster::Deserialize(platform::JsonReader& reader) {
    BoosterSO::Deserialize(reader);
    reader.RequiredEnum("m_vitalStateType", m_vitalStateType, kVitalStateTypesNames);
    reader.RequiredEnum("m_temporalLevel", m_temporalLevel, kVitalStateLevelNames);
}

void VitalBoosterLogic::StartAction(platform::GameObject& owner, BoosterData&) {
    m_vitalStatesController = owner.GetComponent<VitalStatesController>();
    VitalStatesController* controller = m_vitalStatesController.Get();
    m_vitalState = controller != nullptr
                       ? controller->GetVitalState(TypedBoosterSO().m_vitalStateType)
                       : nullptr;
    if (m_vitalState != nullptr)
        m_vitalState->AddVitalStateLevel(TypedBoosterSO().m_temporalLevel);
}

void VitalBoosterLogic::EndAction(platform::GameObject&, BoosterData&) {
    // The level is read from the asset again here, so it must stay unchanged during the run, or
    // the level withdrawn would differ from the one granted.
    if (m_vitalStatesController.Get() != nullptr && m_vitalState != nullptr)
        m_vitalState->RemoveVitalStateLevel(TypedBoosterSO().m_temporalLevel);
    // Forgetting the state makes a second end without a new start withdraw nothing.
    m_vitalState = nullptr;
}

}  // namespace game
