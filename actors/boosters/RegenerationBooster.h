// A booster that heals its owner while it runs: once per second of frame time
// the owner's health rises by the booster's total value spread evenly over
// its effect duration.
#pragma once

#include <memory>

#include "actors/boosters/BaseBoosterLogic.h"
#include "actors/boosters/BoosterSO.h"
#include "core/timing/Timer.h"
#include "platform/object/Object.h"

namespace game {

class DamageTarget;

class RegenerationBooster : public BoosterSO {
public:
    std::unique_ptr<BaseBoosterLogic> GetNewBoosterLogic() const override;
};

class RegenerationBoosterLogic : public BoosterLogic<RegenerationBooster> {
public:
    static constexpr float TICK = 1.0f;

    using BoosterLogic<RegenerationBooster>::BoosterLogic;

    void StartAction(platform::GameObject& owner, BoosterData& booster) override;
    // Heals at each finished second (in a match the new health goes to the
    // peers as an override), then counts the frame. An owner without a damage
    // target, or a booster without duration, heals nothing.
    void UpdateAction(platform::GameObject& owner, BoosterData& booster, float deltaTime) override;

private:
    platform::Ref<DamageTarget> m_damageTarget;
    Timer m_timer;
};

}  // namespace game
