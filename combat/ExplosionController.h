// The explosion of an object that can blow up (a grenade, a trap, a barrel):
// holds the blast's damage description and detonates once when told.
#pragma once

#include "combat/PartialDamage.h"
#include "core/errors/IRecyclable.h"
#include "platform/object/Component.h"

namespace game {

// TODO: the effect by ground, the camera impulse, the area damage with its
// distance curve and hit-force table, fuses and impact detonation come with
// the explosions themselves (combat/).
class ExplosionController : public platform::Component, public IRecyclable {
public:
    static constexpr float DEFAULT_RADIUS = 2.5f;

    // Stores the description with the default radius; initialised.
    void Initialize(const game::PartialDamage& partialDamage);
    // Runs once; a second call does nothing. The description's origin
    // becomes the object's position.
    void Explode();

    bool Initialized() const { return m_initialized; }
    bool HasExploded() const { return m_hasExploded; }
    float DamageArea() const { return m_damageArea; }
    const game::PartialDamage& PartialDamage() const { return m_partialDamage; }

    // Ready to be initialised and explode again.
    void Recycle(bool recycleAll) override;

private:
    game::PartialDamage m_partialDamage;
    float m_damageArea = 0.0f;
    bool m_initialized = false;
    bool m_hasExploded = false;
};

}  // namespace game
