// A booster that raises one vital need's protection level while it runs: the
// level is granted to the owner's need of that type at the start and
// withdrawn at the end.
#pragma once

#include <memory>

#include "actors/boosters/BaseBoosterLogic.h"
#include "actors/boosters/BoosterSO.h"
#include "needs/NeedsTypes.h"
#include "platform/object/Object.h"

namespace game {

class VitalState;
class VitalStatesController;

class VitalBooster : public BoosterSO {
public:
    std::unique_ptr<BaseBoosterLogic> GetNewBoosterLogic() const override;
    // The base fields, then "m_vitalStateType" and "m_temporalLevel" (names).
    void Deserialize(platform::JsonReader& reader) override;

    VitalStateTypes m_vitalStateType = VitalStateTypes::None;
    VitalStateLevel m_temporalLevel = VitalStateLevel::None;
};

class VitalBoosterLogic : public BoosterLogic<VitalBooster> {
public:
    using BoosterLogic<VitalBooster>::BoosterLogic;

    // An owner without needs, or without the need, is granted nothing.
    void StartAction(platform::GameObject& owner, BoosterData& booster) override;
    // Withdraws the one grant it made; nothing once the owner's needs are gone.
    void EndAction(platform::GameObject& owner, BoosterData& booster) override;

private:
    platform::Ref<VitalStatesController> m_vitalStatesController;
    // Owned by the controller above, so only reached while it lives.
    VitalState* m_vitalState = nullptr;
};

}  // namespace game
