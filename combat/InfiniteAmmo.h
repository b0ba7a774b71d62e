// Ammunition that never runs out: what a weapon without an ammo module gets.
#pragma once

#include "combat/AmmoModule.h"

namespace game {

class InfiniteAmmo : public AmmoModule {
public:
    InfiniteAmmo() { m_progress = 1.0f; }

    void ConsumeAmmo(float /*quantity*/) override {}
    std::string GetAmmoText() const override { return "\xE2\x88\x9E"; }  // "∞"
    bool AmmoIsDiscrete() const override { return false; }
    int GetMaxAmmo() const override { return 1; }
    int GetRemainingBullets() const override { return 1; }
};

}  // namespace game
