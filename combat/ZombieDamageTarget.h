// The damage target of zombies: on top of the creature target it starts the
// death sequence with the killing hit's options, rolls the body's loot and
// outlines the body in the loot colour when it has any.
#pragma once

#include <memory>

#include "combat/NPCDamageTarget.h"

namespace game {

class DamageSequenceParam;

class ZombieDamageTarget : public NPCDamageTarget {
public:
    ZombieDamageTarget();
    ~ZombieDamageTarget() override;

    // The body held loot once its roll returned.
    bool HasLoot() const { return m_hasLoot; }

    // The creature's initialisation, then the death record takes the
    // target's entity id.
    void Initialize(float maxHealth) override;
    // The base operation; then, when it applied the hit: a hit that finds the
    // stopping force at its floor resets it and becomes a damage sequence of
    // the controller's reaction force; a light additive hit with effects
    // plays the additive reaction; any other hit that may move the zombie
    // starts the damage sequence with its own force.
    bool ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx, bool affectMovement,
                           bool sendPacketToServer, bool skipInvulnerability) override;
    // The creature's kill, then the death sequence, the grid icon off, the
    // loot roll (unless ForceNoLoot), the loot offered (OfferLoot) when the
    // roll returned with some, and the outline by whether loot is left. In a
    // level the entity's local record is saved dead (health 0) where the body
    // lies, so the level's next load spawns no zombie there.
    void Kill(const Damage& damage) override;
    void Recycle(bool recycleAll) override;

    // The record the last damage sequence request filled.
    const DamageSequenceParam& LastDamageSequenceParam() const { return *m_damageSequenceParam; }

private:
    void SaveKilledState();

    std::shared_ptr<DamageSequenceParam> m_damageSequenceParam;
    bool m_hasLoot = false;
};

}  // namespace game
