#include "actors/boosters/ResistConditionBooster.h"

#include "actors/boosters/BoosterData.h"
#include "needs/ConditionController.h"
#include "platform/object/GameObject.h"

namespace game {

REGISTER_ASSET(ResistConditionBooster);

std::unique_ptr<BaseBoosterLogic> ResistConditionBooster::GetNewBoosterLogic() const {
    return std::make_unique<ResistConditionBoosterLogic>(*this);
}

void ResistConditionBooster::Deserialize(platform::JsonReader& reader) {
    BoosterSO::Deserialize(reader);
    reader.Records("m_conditions", m_conditions, false);
}

void ResistConditionBoosterLogic::StartAction(platform::GameObject& owner, BoosterData& booster) {
    ConditionController* controller = owner.GetComponent<ConditionController>();
    if (controller == nullptr)
        return;
    for (const Condition& condition : TypedBoosterSO().m_conditions)
        controller->AddImmunity(condition.ConditionType(), booster.EffectDuration(), true);
}

}  // namespace game
