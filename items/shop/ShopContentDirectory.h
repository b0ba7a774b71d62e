// The shop's runtime offers: one copy of every offer asset set in the scene,
// in asset order, and the look-up of the offer a slot shows for a type.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "items/shop/ShopContent.h"
#include "platform/object/Component.h"

namespace game {

class ShopContentDirectory : public platform::Component {
public:
    const std::vector<const ShopContentSO*>& ShopItemsSO() const { return m_shopItemsSO; }
    // Replaces the assets and makes their copies again, for directories
    // built in code.
    void SetShopItemsSO(std::vector<const ShopContentSO*> shopItemsSO);

    const std::vector<ShopContentPtr>& ShopItems() const { return m_shopItems; }
    void SetShopItems(std::vector<ShopContentPtr> shopItems) { m_shopItems = std::move(shopItems); }

    // The content of that type with the highest priority (the later one on
    // equal priority); negative priorities are never offered. False, with a
    // warning and `content` null, when there is none.
    bool GetShopContent(ShopContentType type, ShopContentPtr& content) const;
    // Parses every content's dates, in order. Returns true.
    bool RefreshShopItems();
    // Appends a copy of `content` and refreshes. Returns true.
    bool AddShopContent(const ShopContent& content);

    // "m_shopItemsSO": offer asset keys, in order.
    void Deserialize(platform::JsonReader& reader) override;
    // Makes the copies of the assets.
    void Awake() override;

private:
    void CopyAssets();

    std::vector<const ShopContentSO*> m_shopItemsSO;
    std::vector<ShopContentPtr> m_shopItems;
    bool m_copied = false;
};

}  // namespace game
