// A booster that makes its owner immune to some conditions: at the start each
// listed condition's type gets an immunity as long as the booster's effect
// duration, which then runs out by itself.
#pragma once

#include <memory>
#include <vector>

#include "actors/boosters/BaseBoosterLogic.h"
#include "actors/boosters/BoosterSO.h"
#include "needs/Condition.h"

namespace game {

class ResistConditionBooster : public BoosterSO {
public:
    std::unique_ptr<BaseBoosterLogic> GetNewBoosterLogic() const override;
    // The base fields, then "m_conditions": [{"m_conditionSO", ...}].
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<Condition> m_conditions;
};

class ResistConditionBoosterLogic : public BoosterLogic<ResistConditionBooster> {
public:
    using BoosterLogic<ResistConditionBooster>::BoosterLogic;

    // An owner without a condition controller is given nothing. A booster
    // restored from a save grants the full duration again.
    void StartAction(platform::GameObject& owner, BoosterData& booster) override;
};

}  // namespace game
