#include "core/pools/CustomLevelPoolCreation.h"

#include <string>

#include "core/pools/ICreatePoolInfo.h"
#include "core/pools/PoolManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(CustomLevelPoolCreation);

void CustomLevelPoolCreation::Start() {
    PoolManager* manager = PoolManager::Instance();
    if (manager == nullptr) {
        platform::Debug::LogError("[ERROR] " + std::string(gameObject()->name()) +
                                  ": there is no pool manager to create the level pools in.");
        return;
    }
    for (const ICreatePoolInfo* item : m_itemsToCreatePool) {
        // A definition without a pool size makes no pool (its HasToCreatePool).
        if (item != nullptr && item->GetPoolSize() > 0 && !manager->PoolExist(*item))
            manager->CreatePool(*item, false);
    }
}

void CustomLevelPoolCreation::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> keys;
    if (!reader.Optional("m_itemsToCreatePool", keys))
        return;
    for (const std::string& key : keys) {
        const ICreatePoolInfo* item = SpawnItemLoaderHook(key, &reader.Errors());
        if (item == nullptr) {
            reader.Error("m_itemsToCreatePool", "'" + key + "' couldn't be loaded");
            continue;
        }
        m_itemsToCreatePool.push_back(item);
    }
}

}  // namespace game
