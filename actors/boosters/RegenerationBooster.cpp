#include "actors/boosters/RegenerationBooster.h"

#include "actors/boosters/BoosterData.h"
#include "combat/DamageTarget.h"
#include "platform/object/GameObject.h"
#include "player/SurvivorUtils.h"

namespace game {

REGISTER_ASSET(RegenerationBooster);

std::unique_ptr<BaseBoosterLogic> RegenerationBooster::GetNewBoosterLogic() const {
    return std::make_unique<RegenerationBoosterLogic>(*this);
}

void RegenerationBoosterLogic::StartAction(platform::GameObject& owner, BoosterData&) {
    m_damageTarget = owner.GetComponent<DamageTarget>();
    m_timer.SetTime(TICK);
}

void RegenerationBoosterLogic::UpdateAction(platform::GameObject&, BoosterData& booster,
                                            float deltaTime) {
    if (m_timer.HasFinished()) {
        DamageTarget* target = m_damageTarget.Get();
        // A booster without length would heal without bound.
        if (target != nullptr && booster.EffectDuration() > 0.0f) {
            const float health =
                target->GetHealth() + booster.TotalBoosterValue() / booster.EffectDuration();
            SurvivorUtils::OnlineOverrideHealth(*target, health, false);
        }
        m_timer.NewLap();
    }
    m_timer.Update(deltaTime);
}

}  // namespace game
