// A damage target for tests: it takes off no armour (or what the test sets),
// dies only when told, and keeps its queued hits for the checks instead of
// merging them every third frame unless `merges` is set.
#pragma once

#include "combat/DamageTarget.h"
#include "platform/object/Transform.h"

namespace game::testing {

class TestDamageTarget : public DamageTarget {
public:
    bool dead = false;
    bool ready = true;
    float health = 100.0f;
    // The share of the raw damage that passes the armour.
    float armourFactor = 1.0f;
    // Hits aim this high above the object's position.
    float centerHeight = 1.0f;
    bool merges = false;

    bool IsDead() const override { return dead; }
    bool IsReady() const override { return ready; }
    platform::Vector3 GetDamageCenter() const override {
        return transform()->position() + platform::Vector3::up() * centerHeight;
    }
    float GetHealth() const override { return health; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float raw, DamageTypes, float) const override {
        return raw * armourFactor;
    }
    void Update() override {
        if (merges)
            DamageTarget::Update();
    }
};

}  // namespace game::testing
