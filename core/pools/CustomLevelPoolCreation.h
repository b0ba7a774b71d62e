// Placed in a level's scene: makes the extra level pools of the spawnable
// definitions it lists when the scene starts, skipping any pool that exists.
#pragma once

#include <vector>

#include "platform/object/Component.h"

namespace game {

class SpawnItemSO;

class CustomLevelPoolCreation : public platform::Component {
public:
    const std::vector<const SpawnItemSO*>& ItemsToCreatePool() const { return m_itemsToCreatePool; }
    void SetItemsToCreatePool(std::vector<const SpawnItemSO*> items) {
        m_itemsToCreatePool = std::move(items);
    }

    // In list order, a level pool (not a default one) for every definition
    // with a pool size above 0 whose pool does not exist yet. Without a pool
    // manager nothing is made and an error is logged.
    void Start() override;

    // "m_itemsToCreatePool": definition keys of spawnable items.
    void Deserialize(platform::JsonReader& reader) override;

private:
    // Definition assets live for the whole run.
    std::vector<const SpawnItemSO*> m_itemsToCreatePool;
};

}  // namespace game
