/*
 * Holds the shop's offers as runtime copies of their assets and finds one by type. Deserialize
 * collects the assets, Awake or SetShopItemsSO copies them, and RefreshShopItems then parses the
 * dates of the copies.
 */
#include "items/shop/ShopContentDirectory.h"

#include <utility>

#include "items/definitions/ItemDefinitionReader.h"
#include "items/shop/ShopManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(ShopContentDirectory);

// Replaces the whole list, including offers added through AddShopContent. Whoever holds an earlier
// copy keeps it alive through its shared pointer.
void ShopContentDirectory::SetShopItemsSO(std::vector<const ShopContentSO*> shopItemsSO) {
    m_shopItemsSO = std::move(shopItemsSO);
    m_shopItems.clear();
    CopyAssets();
}

void ShopContentDirectory::CopyAssets() {
    // Set even when the list is empty, so that a later Awake does not copy the assets a second
    // time.
    m_copied = true;
    for (const ShopContentSO* asset : m_shopItemsSO) {
        if (asset != nullptr)
            m_shopItems.push_back(std::make_shared<ShopContent>(asset->ShopContent()));
    }
}

bool ShopContentDirectory::GetShopContent(ShopContentType type, ShopContentPtr& content) const {
    content = nullptr;
    int bestPriority = 0;
    for (const ShopContentPtr& candidate : m_shopItems) {
        if (candidate == nullptr || candidate->ShopContentType() != type)
            continue;
        // On equal priority the later entry wins: of 2, 5 and 5 the third is taken. As the search
        // starts at 0, a negative priority is never chosen.
        if (candidate->Priority() >= bestPriority) {
            bestPriority = candidate->Priority();
            content = candidate;
        }
    }
    if (content != nullptr)
        return true;
    platform::Debug::LogWarning("[SHOP CONTENT DIRECTORY] There is no conten with the type " +
                                ShopEnumName(type));
    return false;
}

bool ShopContentDirectory::RefreshShopItems() {
    if (ShopManager* manager = ShopManager::Instance())
        manager->ShopDebug("Refresh Content Directory. Number of Shop Items " +
                           std::to_string(m_shopItems.size()));
    for (const ShopContentPtr& content : m_shopItems) {
        if (content != nullptr)
            content->Initialize();
    }
    return true;
}

bool ShopContentDirectory::AddShopContent(const ShopContent& content) {
    m_shopItems.push_back(std::make_shared<ShopContent>(content));
    // The new copy has no parsed dates yet, so the refresh is needed; it parses those of the other
    // offers again too.
    return RefreshShopItems();
}

void ShopContentDirectory::Deserialize(platform::JsonReader& reader) {
    std::vector<std::string> keys;
    reader.Optional("m_shopItemsSO", keys);
    m_shopItemsSO.clear();
    for (const std::string& key : keys) {
        const ShopContentSO* asset =
            platform::AssetDatabase::Load<ShopContentSO>(key, &reader.Errors());
        // A key that fails to load is reported and skipped, and the rest still load.
        if (asset == nullptr)
            reader.Error("m_shopItemsSO", "'" + key + "' couldn't be loaded");
        else
            m_shopItemsSO.push_back(asset);
    }
}

void ShopContentDirectory::Awake() {
    if (!m_copied)
        CopyAssets();
}

}  // namespace game
