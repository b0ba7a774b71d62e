#include "player/SurvivorUtils.h"

#include "combat/DamageTarget.h"

#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

// TODO: in a realtime match only the side that manages the entity sends the
// health override to the peers; matches are not built yet, so this is always
// the local case.
void SurvivorUtils::OnlineOverrideHealth(DamageTarget& damageTarget, float quantity,
                                         bool /*isRevive*/) {
    damageTarget.OverrideHealth(quantity, true);
}

void SurvivorUtils::SetupInventoryLayers(bool toggle, platform::Transform* parent) {
    if (parent == nullptr)
        return;
    const char* name = toggle ? "Player Inventory" : "Survivor";
    const int layer = platform::LayerMask::NameToLayer(name);
    if (layer < 0) {
        platform::Debug::LogError(std::string("[ERROR] No layer named ") + name);
        return;
    }
    std::vector<platform::Transform*> parts;
    parent->gameObject()->GetComponentsInChildren(parts, true);
    for (platform::Transform* part : parts) {
        platform::GameObject* go = part->gameObject();
        if (go->layer() == 4 || go->GetComponent<platform::SpriteRenderer>() != nullptr)
            continue;
        go->SetLayer(layer);
    }
}

}  // namespace game
