// The window that shows one shop offer in full: every fixed item, every item
// it can give at random with a line naming their rarities, the price, the
// player's hard coins and the countdown of a limited offer, with its own buy
// button.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "items/inventory/InventorySlot.h"
#include "items/loot/LootTableSO.h"
#include "items/shop/ShopContent.h"
#include "items/shop/ShopSlotUI.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace platform {
class Image;
class ScrollRect;
class Text;
}  // namespace platform

namespace game {

class ShopContentInfoWindow : public Window {
public:
    static constexpr const char* CONTEXT_PARAM_KEY = "Context";
    static constexpr const char* CONTENT_PARAM_KEY = "Content";
    static constexpr const char* SPECIAL_BG_PARAM_KEY = "SpecialBg";
    static constexpr int NUMBER_OF_ITEMS_TO_ACTIVATE_SCROLL = 6;
    static constexpr const char* RANDOM_DESC_KEY = "SHOP_CONTENT_RANDOM_DESC_KEY";
    static constexpr const char* R1_TEXT_COLOR = "#7D8EBC";
    static constexpr const char* R2_TEXT_COLOR = "#008FF4";
    static constexpr const char* R3_TEXT_COLOR = "#00B579";
    static constexpr const char* R4_TEXT_COLOR = "#7855F4";
    static constexpr const char* R5_TEXT_COLOR = "#EF923A";

    // "Context" (text), "Content" (a shop content) and "SpecialBg" (bool)
    // are required.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Refresh();
    // The localized description of `numberOfItems` random items and the
    // rarities found among the random list.
    std::string GetRandomDescString(int numberOfItems) const;

    const ShopContentPtr& Content() const { return m_content; }
    bool OfferRunning() const { return m_offerRunning; }
    // The items the offer can give at random, as shown.
    const std::vector<std::unique_ptr<InventorySlot>>& RandomRewards() const {
        return m_randomRewards;
    }

    struct Parts {
        platform::Image* specialBg = nullptr;
        platform::Image* specialItem = nullptr;
        platform::Image* itemImage = nullptr;
        platform::GameObject* fixedNumberOfItems = nullptr;
        platform::Text* fixedNumberOfItemsText = nullptr;
        platform::GameObject* fixedItemsHolder = nullptr;
        platform::ScrollRect* fixedScroll = nullptr;
        std::vector<ShopSlotUIContentTemplate*> fixedItems;
        platform::Text* randomItemDesc = nullptr;
        platform::GameObject* randomNumberOfItems = nullptr;
        platform::Text* randomNumberOfItemsText = nullptr;
        platform::GameObject* randomItemsHolder = nullptr;
        platform::ScrollRect* randomScroll = nullptr;
        std::vector<ShopSlotUIContentTemplate*> randomItems;
        platform::GameObject* discount = nullptr;
        platform::Text* discountText = nullptr;
        platform::GameObject* timer = nullptr;
        platform::Text* timerText = nullptr;
        platform::Text* packName = nullptr;
        platform::Text* rarityName = nullptr;
        platform::Image* rarityBg = nullptr;
        ShopButton* buyButton = nullptr;
        platform::Text* hardCoinsQuantity = nullptr;
    };
    // The window's parts, below the window: they live as long as it does.
    void SetParts(const Parts& parts);
    const Parts& GetParts() const { return m_parts; }

    // Resolves the parts named by the window's template.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The window's fields and the parts as paths below the window, all
    // optional: "m_specialBg", "m_specialItem", "m_itemImage",
    // "m_fixedNumberOfItems", "m_fixedNumberOfItemsText", "m_fixedItemsHolder",
    // "m_fixedScroll", "m_fixedItems" (list), "m_randomItemDesc",
    // "m_randomNumberOfItems", "m_randomNumberOfItemsText",
    // "m_randomItemsHolder", "m_randomScroll", "m_randomItems" (list),
    // "m_discount", "m_discountText", "m_timer", "m_timerText", "m_packName",
    // "m_rarityName", "m_rarityBg", "m_buyButton", "m_hardCoinsQuantity".
    void Deserialize(platform::JsonReader& reader) override;

private:
    void BuyButtonOnClickEvent(platform::GameObject* source);
    void RefreshFixedItems();
    void RefreshRandomItems();

    Parts m_parts;
    ShopContentPtr m_content;
    bool m_setSpecialBg = false;
    bool m_offerRunning = false;
    platform::DateTime m_offerEndDate = platform::DateTime::MinValue();
    bool m_initialize = false;
    std::vector<std::unique_ptr<InventorySlot>> m_randomRewards;
    std::vector<LootTableItem> m_randomFromLootTable;
    platform::Ref<ShopButton> m_subscribedBuyButton;
    // Field name to path, until the window wakes.
    std::vector<std::pair<std::string, std::string>> m_partPaths;
    std::vector<std::string> m_fixedItemPaths;
    std::vector<std::string> m_randomItemPaths;
};

}  // namespace game
