#include "actors/boosters/StatBooster.h"

#include "actors/stats/ActorStatUtils.h"
#include "platform/object/GameObject.h"

namespace game {

REGISTER_ASSET(StatBooster);

std::unique_ptr<BaseBoosterLogic> StatBooster::GetNewBoosterLogic() const {
    return std::make_unique<StatBoosterLogic>(*this);
}

void StatBooster::Deserialize(platform::JsonReader& reader) {
    BoosterSO::Deserialize(reader);
    ActorStatUtils::ReadModifiers(reader, "m_statModifiers", m_statModifiers);
}

void StatBoosterLogic::StartAction(platform::GameObject& owner, BoosterData&) {
    m_statModule = owner.GetComponent<ActorStatModule>();
    if (ActorStatModule* module = m_statModule.Get())
        module->AddModifiers(TypedBoosterSO().m_statModifiers, ActorStatModifierType::Default);
}

void StatBoosterLogic::EndAction(platform::GameObject&, BoosterData&) {
    if (ActorStatModule* module = m_statModule.Get())
        module->RemoveModifiers(TypedBoosterSO().m_statModifiers);
}

}  // namespace game
