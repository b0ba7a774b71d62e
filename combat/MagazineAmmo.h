// A magazine: a whole number of bullets out of the capacity the weapon's
// AmmoQuantity stat gives. The count is always derived again from the loaded
// fraction, so a capacity change keeps the fraction.
#pragma once

#include "combat/AmmoModule.h"

namespace game {

class ActorStat;

class MagazineAmmo : public AmmoModule {
public:
    static constexpr int AMMO_QUANTITY_DEFAULT = 1;

    // Reports a weapon object whose stat module is not initialised.
    void Start() override;
    // The fraction clamped; the bullets the capacity times the unclamped
    // fraction, rounded half to even. Without an initialised stat module the
    // count keeps its last value (logged).
    void Reload(float normalizedQuantity) override;
    // Whole bullets only (1.9 takes one), kept within 0..capacity.
    void ConsumeAmmo(float quantity) override;
    // "{bullets}/{capacity}".
    std::string GetAmmoText() const override;
    bool AmmoIsDiscrete() const override { return true; }
    // The AmmoQuantity total rounded up; AMMO_QUANTITY_DEFAULT without it.
    int GetMaxAmmo() const override;
    int GetRemainingBullets() const override { return m_currentAmmo; }

private:
    int m_currentAmmo = 0;
    ActorStat* m_ammoQuantityActorStat = nullptr;  // owned by the weapon's stat module
};

}  // namespace game
