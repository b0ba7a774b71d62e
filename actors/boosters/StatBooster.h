// A booster that changes the owner's stats while it runs (extra speed and
// the like): its modifiers go into the owner's stat module at the start and
// those very records leave it at the end.
#pragma once

#include <memory>
#include <vector>

#include "actors/boosters/BaseBoosterLogic.h"
#include "actors/boosters/BoosterSO.h"
#include "actors/stats/ActorStatModifier.h"
#include "actors/stats/ActorStatModule.h"
#include "platform/object/Object.h"

namespace game {

class StatBooster : public BoosterSO {
public:
    std::unique_ptr<BaseBoosterLogic> GetNewBoosterLogic() const override;
    // The base fields, then "m_statModifiers": [{"m_actorStatType",
    // "m_actorStatOperator", "m_value"}].
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<ActorStatModifierPtr> m_statModifiers;
};

class StatBoosterLogic : public BoosterLogic<StatBooster> {
public:
    using BoosterLogic<StatBooster>::BoosterLogic;

    // An owner without a stat module takes nothing.
    void StartAction(platform::GameObject& owner, BoosterData& booster) override;
    void EndAction(platform::GameObject& owner, BoosterData& booster) override;

private:
    platform::Ref<ActorStatModule> m_statModule;
};

}  // namespace game
