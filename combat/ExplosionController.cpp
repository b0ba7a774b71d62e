#include "combat/ExplosionController.h"

#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ExplosionController);

void ExplosionController::Initialize(const game::PartialDamage& partialDamage) {
    m_partialDamage = partialDamage;
    m_damageArea = DEFAULT_RADIUS;
    m_initialized = true;
}

void ExplosionController::Explode() {
    if (m_hasExploded)
        return;
    m_hasExploded = true;
    m_partialDamage.DamageOrigin = transform()->position();
}

void ExplosionController::Recycle(bool /*recycleAll*/) {
    m_hasExploded = false;
    m_initialized = false;
}

}  // namespace game
