/*
 * Runs a countdown of configured length: starting a module loads the timer, each update advances
 * it, and cancelling clears only the started flag, so the timer keeps its time and can still reach
 * its end.
 */
#include "combat/WarmUpOrCooldownModule.h"

#include "combat/RangedWeapon.h"
#include "platform/codec/JsonReader.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(WarmUpOrCooldownModule);

void WarmUpOrCooldownModule::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_isWarmUp", m_isWarmUp);
    reader.Optional("m_durationSecs", m_durationSecs);
}

void WarmUpOrCooldownModule::StartModule(RangedWeapon* weapon) {
    m_weapon = weapon;
    m_hasStarted = true;
    m_timer.SetTime(m_durationSecs);
}

void WarmUpOrCooldownModule::CustomUpdate(float deltaTime) {
    m_timer.Update(deltaTime);
}

void WarmUpOrCooldownModule::Cancel() {
    m_hasStarted = false;
}

}  // namespace game
