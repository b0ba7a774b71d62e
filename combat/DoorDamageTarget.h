// The damage target of damageable doors and of destroyable props. A door has
// 100 health and takes only the damage types it lists; a destroyable prop
// disappears when it is destroyed.
#pragma once

#include <vector>

#include "combat/BasicDamageTarget.h"

namespace game {

class DoorDamageTarget : public BasicDamageTarget {
public:
    static constexpr int DOOR_HEALTH = 100;

    const std::vector<DamageTypes>& AcceptedDamageTypes() const { return m_acceptedDamageTypes; }
    void SetAcceptedDamageTypes(std::vector<DamageTypes> types) {
        m_acceptedDamageTypes = std::move(types);
    }

    // The base, then every damageable door gets its 100 health.
    void Start() override;
    // A hit of a type the door does not list is ignored entirely (no label,
    // no effect, no health change) and gives false; an empty list ignores
    // every hit.
    bool ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx, bool affectMovement,
                           bool sendPacketToServer, bool skipInvulnerability) override;

    // The base fields and "m_acceptedDamageTypes" (damage type names).
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<DamageTypes> m_acceptedDamageTypes;
};

class DestroyableDamageTarget : public BasicDamageTarget {
public:
    // The base kill, then the prop's object is deactivated.
    void Kill(const Damage& damage) override;
};

}  // namespace game
