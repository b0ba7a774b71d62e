// A thrown explosive: the flying body carries an explosion that the throw
// arms with the grenade's damage, blast radius, hit-force table and fuse.
#pragma once

#include <vector>

#include "combat/HitForceByDistance.h"
#include "combat/ThrowableObject.h"

namespace game {

class Grenade : public ThrowableObject {
public:
    // A grenade has no attack distance of its own; asking gives 0.
    float GetAttackDistance() const override { return 0.0f; }

    // The throwable's throw, then the flying object's explosion is armed: it
    // hurts every side (its thrower included), its radius is the DamageArea
    // total and its fuse the Timer total, counted from the throw or from the
    // first contact. Its sound's side is the thrower's own group. A flying
    // object without an explosion is reported and left unarmed.
    void Throw(const platform::Vector3& origin, const platform::Vector3& target,
               float forceHeightNormalized) override;

    bool ExplodeOnHit() const { return m_explodeOnHit; }
    bool StartTimerWhenHit() const { return m_startTimerWhenHit; }
    const std::vector<HitForceByAreaDistance>& HitForcesByAreaDistance() const {
        return m_hitForcesByAreaDistance;
    }

    // The throwable's fields, then "m_explodeOnHit", "m_startTimerWhenHit"
    // and "m_hitForcesByAreaDistance" (rows of "m_areaPercent" and
    // "m_hitForceType").
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The throwable's stats, then Timer and DamageArea (both required).
    void SetUpItemStats() override;

private:
    bool m_explodeOnHit = false;
    bool m_startTimerWhenHit = true;
    std::vector<HitForceByAreaDistance> m_hitForcesByAreaDistance;
    ActorStat* m_timerStat = nullptr;  // owned by the item's stat module
    ActorStat* m_damageAreaStat = nullptr;
};

}  // namespace game
