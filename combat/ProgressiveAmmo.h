// A beam weapon's load: seconds of use, drained by the frame time while the
// trigger is held.
#pragma once

#include "combat/AmmoModule.h"

namespace game {

class ProgressiveAmmo : public AmmoModule {
public:
    // Seconds of a full load.
    float ConsumptionTime() const { return m_consumptionTime; }
    void SetConsumptionTime(float seconds) { m_consumptionTime = seconds; }

    void Reload(float normalizedQuantity) override;
    // Takes `quantity` seconds.
    void ConsumeAmmo(float quantity) override;
    // "{0}%" of the fraction, rounded half to even.
    std::string GetAmmoText() const override;
    bool AmmoIsDiscrete() const override { return false; }
    int GetMaxAmmo() const override { return 1; }
    // 0 once below 1 %, though the weapon fires on until the fraction is 0.
    int GetRemainingBullets() const override;

    // "m_consumptionTime".
    void Deserialize(platform::JsonReader& reader) override;

private:
    float m_consumptionTime = 5.0f;
    float m_timeLeft = 0.0f;
};

}  // namespace game
