// Placed in a level's scene: makes the extra level pools of the spawnable
// definitions it lists when the scene starts, skipping any pool that exists.
#pragma once

#include <string_view>
#include <vector>

#include "core/util/LoadTimeHook.h"
#include "platform/object/Component.h"

namespace platform {
class ContentErrors;
}

namespace game {

class ICreatePoolInfo;

class CustomLevelPoolCreation : public platform::Component {
public:
    // The spawnable item definition (items' SpawnItemSO) a key of
    // "m_itemsToCreatePool" names; null, with the reason added to the
    // errors, when it names none. Set by the items subsystem.
    static inline LoadTimeHook<const ICreatePoolInfo*(std::string_view key,
                                                      platform::ContentErrors* errors)>
        SpawnItemLoaderHook;

    const std::vector<const ICreatePoolInfo*>& ItemsToCreatePool() const {
        return m_itemsToCreatePool;
    }
    void SetItemsToCreatePool(std::vector<const ICreatePoolInfo*> items) {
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
    std::vector<const ICreatePoolInfo*> m_itemsToCreatePool;
};

}  // namespace game
