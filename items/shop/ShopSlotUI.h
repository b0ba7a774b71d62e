// The shop's cards: the view of one offer in a slot of the shop window (pack
// picture and name, rarity, labels, discount and countdown of a limited
// offer, a strip of item icons, the fixed and random item counts and a buy
// button with the price), their variants for hard-coin packs, survivors and
// single walkie-talkies, and the small widgets they are made of.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "items/inventory/InventoryItemData.h"
#include "items/shop/ShopContent.h"
#include "items/shop/ShopLayout.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class ColorPaletteSO;
class InventorySlot;

// The game's colour palette (the item database's), or null before the
// database loads.
const ColorPaletteSO* ShopPalette();

// Shown for a holder that may be absent.
void SetShopPartShown(platform::GameObject* part, bool shown);
// The key's text in the loaded language, upper-cased.
std::string LocalizedUpper(std::string_view key);

// A buy button that shows the price: the cost item's icon and quantity. It
// is interactable only while the shop has no transaction in progress.
class ShopButton : public VantorButton {
public:
    void Initialize(const ItemAndQuantity& price);
    // Hides the price displays.
    void ToggleAllOff();

    platform::GameObject* ResourceHolder() const { return m_resourceHolder.Get(); }
    void SetResourceHolder(platform::GameObject* holder) { m_resourceHolder.Set(holder); }
    platform::Text* VirtualCurrencyText() const { return m_virtualCurrencyText.Get(); }
    void SetVirtualCurrencyText(platform::Text* text) { m_virtualCurrencyText.Set(text); }
    platform::Image* VirtualCurrencyImage() const { return m_virtualCurrencyImage.Get(); }
    void SetVirtualCurrencyImage(platform::Image* image) { m_virtualCurrencyImage.Set(image); }

    void Awake() override;
    void Update() override;
    // The button's fields and "m_resourceHolder", "m_virtualCurrencyText",
    // "m_virtualCurrencyImage" (paths below the button), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_resourceHolder, "m_resourceHolder");
        f(m_virtualCurrencyText, "m_virtualCurrencyText");
        f(m_virtualCurrencyImage, "m_virtualCurrencyImage");
    }

    WidgetPart<platform::GameObject> m_resourceHolder;
    WidgetPart<platform::Text> m_virtualCurrencyText;
    WidgetPart<platform::Image> m_virtualCurrencyImage;
};

// One icon of a strip: an item (with its quantity, rarity colours and random
// marker), an overflow count, or empty.
class ShopSlotUIContentTemplate : public platform::Component {
public:
    // The overflow count: "+" and the number, no tooltip.
    void Initialize(int quantity);
    void Initialize(const ShopContentHighlightedItems& highlightedItem);
    // Shows the slot's own item data.
    void Initialize(const InventorySlot& slot, bool isRandom);
    void InitializeAsEmpty();
    // With-item, with-number, empty and random holders off.
    void ToggleAllOff();

    bool CanShowTooltip() const { return m_canShowTooltip; }
    const InventoryItemDataPtr& GetItem() const { return m_itemData; }
    bool AbleToShowTooltip() const { return m_ableToShowTooltip; }
    void SetAbleToShowTooltip(bool able) { m_ableToShowTooltip = able; }

    platform::GameObject* WithItem() const { return m_withItem.Get(); }
    platform::GameObject* WithNumber() const { return m_withNumber.Get(); }
    platform::GameObject* Empty() const { return m_empty.Get(); }
    platform::GameObject* Random() const { return m_random.Get(); }
    platform::GameObject* ItemQuantityHolder() const { return m_itemQuantityHolder.Get(); }
    platform::Image* ItemImage() const { return m_itemImage.Get(); }
    platform::Text* QuantityOfItem() const { return m_quantityOfItem.Get(); }
    platform::Text* Quantity() const { return m_quantity.Get(); }
    platform::Image* Outline() const { return m_outline.Get(); }
    platform::Image* ItemBg() const { return m_itemBg.Get(); }

    void Awake() override;
    // Paths below the icon, all optional: "m_withItem", "m_withNumber",
    // "m_empty", "m_itemImage", "m_itemQuantityHolder", "m_quantityOfItem",
    // "m_outline", "m_itemBg", "m_quantity", "m_random"; and
    // "m_ableToShowTooltip".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_withItem, "m_withItem");
        f(m_withNumber, "m_withNumber");
        f(m_empty, "m_empty");
        f(m_itemImage, "m_itemImage");
        f(m_itemQuantityHolder, "m_itemQuantityHolder");
        f(m_quantityOfItem, "m_quantityOfItem");
        f(m_outline, "m_outline");
        f(m_itemBg, "m_itemBg");
        f(m_quantity, "m_quantity");
        f(m_random, "m_random");
    }
    void ShowItem(const InventoryItemSO* item, int quantity, bool isRandom);

    WidgetPart<platform::GameObject> m_withItem;
    WidgetPart<platform::GameObject> m_withNumber;
    WidgetPart<platform::GameObject> m_empty;
    WidgetPart<platform::Image> m_itemImage;
    WidgetPart<platform::GameObject> m_itemQuantityHolder;
    WidgetPart<platform::Text> m_quantityOfItem;
    WidgetPart<platform::Image> m_outline;
    WidgetPart<platform::Image> m_itemBg;
    WidgetPart<platform::Text> m_quantity;
    WidgetPart<platform::GameObject> m_random;
    bool m_ableToShowTooltip = true;
    bool m_canShowTooltip = false;
    InventoryItemDataPtr m_itemData;
};

// The icon strip of a card: the content's highlighted items, the last icon
// turned into an overflow count when there are more items than icons.
class ShopSlotUIContent : public platform::Component {
public:
    void Initialize(const ShopContent& content);

    std::vector<ShopSlotUIContentTemplate*> ContentSlots() const;
    void SetContentSlots(const std::vector<ShopSlotUIContentTemplate*>& slots);
    bool ShowDiff() const { return m_showDiff; }

    void Awake() override;
    // "m_contentSlots": paths below the strip, in order.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<platform::Ref<ShopSlotUIContentTemplate>> m_contentSlots;
    std::vector<std::string> m_contentSlotPaths;
    bool m_showDiff = false;
};

// The rarity stars of a walkie-talkie: one star group for the lowest rarity
// and, joined by a line, one for the highest.
class ShopContentWalkieStars : public platform::Component {
public:
    void Initialize(Rarity rarity1, Rarity rarity2);
    // None and R1 give 0 ... R5 gives 4; any other value is logged as an
    // argument out of range and gives -1.
    static int GetIndexByRarity(Rarity rarity);

    void SetGroups(std::vector<platform::GameObject*> firstGroup,
                   std::vector<platform::GameObject*> secondGroup, platform::GameObject* line);
    platform::GameObject* Line() const { return m_line.Get(); }

    void Awake() override;
    // "m_firstGroup", "m_secondGroup" (paths below the stars, by rarity),
    // "m_line".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_line, "m_line");
    }

    std::vector<platform::Ref<platform::GameObject>> m_firstGroup;
    std::vector<platform::Ref<platform::GameObject>> m_secondGroup;
    std::vector<std::string> m_firstGroupPaths;
    std::vector<std::string> m_secondGroupPaths;
    WidgetPart<platform::GameObject> m_line;
};

// The base card, also the card of walkie-talkie packs, equipment and
// materials.
class ShopSlotUIBase : public platform::Component {
public:
    static constexpr const char* RECOMMENDED_KEY = "SHOP_MOST_POPULAR";
    static constexpr const char* BEST_VALUE_KEY = "SHOP_BEST_VALUE";
    static constexpr const char* LIMITED_KEY = "SHOP_LIMITED";

    // Keeps the entry; the content becomes the directory's best content of
    // its type (unchanged when there is none).
    virtual void SetShopSlotContent(const ShopSlotContentPtr& slotContent);
    virtual void Refresh();
    virtual void InfoButtonOnOnClickEvent(platform::GameObject* source);
    void SetFixedAndRandomQuantities();
    // Localizes the pack name again and refreshes, when there is a content.
    void RefreshTitle();
    void BuyButtonOnClickEvent(platform::GameObject* source);

    const ShopContentPtr& Content() const { return m_content; }
    void SetContent(ShopContentPtr content) { m_content = std::move(content); }
    const ShopSlotContentPtr& CurrentShopContent() const { return m_currentShopContent; }
    bool OfferRunning() const { return m_offerRunning; }
    const platform::DateTime& OfferEndDate() const { return m_offerEndDate; }

    platform::Image* Background() const { return m_background.Get(); }
    platform::Image* ItemImage() const { return m_itemImage.Get(); }
    ShopSlotUIContent* SlotContent() const { return m_slotContent.Get(); }
    platform::GameObject* FixedItems() const { return m_fixedItems.Get(); }
    platform::Text* FixedItemsCount() const { return m_fixedItemsCount.Get(); }
    platform::GameObject* RandomItems() const { return m_randomItems.Get(); }
    platform::Text* RandomItemsCount() const { return m_randomItemsCount.Get(); }
    platform::GameObject* Discount() const { return m_discount.Get(); }
    platform::Text* DiscountText() const { return m_discountText.Get(); }
    platform::GameObject* Timer() const { return m_timer.Get(); }
    platform::Text* TimerText() const { return m_timerText.Get(); }
    platform::GameObject* Label() const { return m_label.Get(); }
    platform::Text* LimitedText() const { return m_limitedText.Get(); }
    platform::Text* PackName() const { return m_packName.Get(); }
    platform::Text* RarityName() const { return m_rarityName.Get(); }
    platform::Image* RarityBg() const { return m_rarityBg.Get(); }
    VantorButton* InfoButton() const { return m_infoButton.Get(); }
    ShopButton* BuyButton() const { return m_buyButton.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Follows the offer's countdown.
    void Update() override;
    // Paths below the card, all optional: "m_background", "m_itemImage",
    // "m_slotContent", "m_fixedItems", "m_fixedItemsCount", "m_randomItems",
    // "m_randomItemsCount", "m_discount", "m_discountText", "m_timer",
    // "m_timerText", "m_label", "m_limitedText", "m_packName",
    // "m_rarityName", "m_rarityBg", "m_infoButton", "m_buyButton"; and
    // "m_showFixedAndRandomQuantities", "m_setBackground".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    virtual void ResolveParts();
    void RefreshPackName();
    // The offer window's end at server time now; false without a window.
    bool OfferEnd(platform::DateTime& end) const;

    WidgetPart<platform::Image> m_background;
    WidgetPart<platform::Image> m_itemImage;
    WidgetPart<ShopSlotUIContent> m_slotContent;
    WidgetPart<platform::GameObject> m_fixedItems;
    WidgetPart<platform::Text> m_fixedItemsCount;
    WidgetPart<platform::GameObject> m_randomItems;
    WidgetPart<platform::Text> m_randomItemsCount;
    WidgetPart<platform::GameObject> m_discount;
    WidgetPart<platform::Text> m_discountText;
    WidgetPart<platform::GameObject> m_timer;
    WidgetPart<platform::Text> m_timerText;
    WidgetPart<platform::GameObject> m_label;
    WidgetPart<platform::Text> m_limitedText;
    WidgetPart<platform::Text> m_packName;
    WidgetPart<platform::Text> m_rarityName;
    WidgetPart<platform::Image> m_rarityBg;
    WidgetPart<VantorButton> m_infoButton;
    WidgetPart<ShopButton> m_buyButton;
    bool m_showFixedAndRandomQuantities = true;
    bool m_setBackground = false;
    ShopContentPtr m_content;
    ShopSlotContentPtr m_currentShopContent;
    bool m_offerRunning = false;
    platform::DateTime m_offerEndDate = platform::DateTime::MinValue();

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_background, "m_background");
        f(m_itemImage, "m_itemImage");
        f(m_slotContent, "m_slotContent");
        f(m_fixedItems, "m_fixedItems");
        f(m_fixedItemsCount, "m_fixedItemsCount");
        f(m_randomItems, "m_randomItems");
        f(m_randomItemsCount, "m_randomItemsCount");
        f(m_discount, "m_discount");
        f(m_discountText, "m_discountText");
        f(m_timer, "m_timer");
        f(m_timerText, "m_timerText");
        f(m_label, "m_label");
        f(m_limitedText, "m_limitedText");
        f(m_packName, "m_packName");
        f(m_rarityName, "m_rarityName");
        f(m_rarityBg, "m_rarityBg");
        f(m_infoButton, "m_infoButton");
        f(m_buyButton, "m_buyButton");
    }
};

class ShopSlotIUIWalkiePack : public ShopSlotUIBase {};
class ShopSlotUIEquipment : public ShopSlotUIBase {};
class ShopSlotUIMaterials : public ShopSlotUIBase {};

// A hard-coin pack: the coin amount and, for packs with bonus coins (the
// content's first metadata, an integer), the bonus and the amount without it.
class ShopSlotUIHardCoinsPack : public ShopSlotUIBase {
public:
    static constexpr const char* BONUS_KEY = "BONUS_KEY";

    void Refresh() override;

    platform::Image* Bg() const { return m_bg.Get(); }
    platform::Text* QuantityText() const { return m_quantityText.Get(); }
    platform::Text* BonusText() const { return m_bonusText.Get(); }
    platform::Text* QuantityMinusBonusText() const { return m_quantityMinusBonusText.Get(); }

    // The base fields and "m_bg", "m_quantityText", "m_bonusText",
    // "m_quantityMinusBonusText".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void ResolveParts() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_bg, "m_bg");
        f(m_quantityText, "m_quantityText");
        f(m_bonusText, "m_bonusText");
        f(m_quantityMinusBonusText, "m_quantityMinusBonusText");
    }

    WidgetPart<platform::Image> m_bg;
    WidgetPart<platform::Text> m_quantityText;
    WidgetPart<platform::Text> m_bonusText;
    WidgetPart<platform::Text> m_quantityMinusBonusText;
};

// A survivor offer: nothing while it is coming soon; otherwise it needs the
// fixed survivor of the content's walkie-talkie.
class ShopSlotUISurvivor : public ShopSlotUIBase {
public:
    void Refresh() override;
    void InfoButtonOnOnClickEvent(platform::GameObject* source) override;

    bool ComingSoon() const { return m_comingSoon; }
    void SetComingSoon(bool comingSoon) { m_comingSoon = comingSoon; }

    // The base fields and "m_comingSoon".
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_comingSoon = false;
};

// A single walkie-talkie: its icon and the rarity stars of the survivors it
// can call.
class ShopSlotUIWalkieSmall : public ShopSlotUIBase {
public:
    void Refresh() override;

    ShopSlotUIContentTemplate* OneWalkieSlot() const { return m_oneWalkieSlot.Get(); }
    ShopContentWalkieStars* Stars() const { return m_stars.Get(); }

    // The base fields and "m_oneWalkieSlot", "m_stars".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void ResolveParts() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_oneWalkieSlot, "m_oneWalkieSlot");
        f(m_stars, "m_stars");
    }

    WidgetPart<ShopSlotUIContentTemplate> m_oneWalkieSlot;
    WidgetPart<ShopContentWalkieStars> m_stars;
};

}  // namespace game
