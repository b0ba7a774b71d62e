#include "player/SurvivorUtils.h"

#include "combat/DamageTarget.h"

namespace game {

// TODO: in a realtime match only the side that manages the entity sends the
// health override to the peers; matches are not built yet, so this is always
// the local case.
void SurvivorUtils::OnlineOverrideHealth(DamageTarget& damageTarget, float quantity,
                                         bool /*isRevive*/) {
    damageTarget.OverrideHealth(quantity, true);
}

}  // namespace game
