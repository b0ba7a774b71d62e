// The screen that offers to pay a transaction's shortfall in hard coins: what
// is missing, what it costs in hard coins and the player's own hard coins.
// The player's answer goes to the callback of the opening.
#pragma once

#include <string>
#include <string_view>

#include "items/transactions/TransactionWindow.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace game {

class GameItemSO;
class ResourceRequireModule;
class ResourcesButton;

class HardCoinConversionWindow : public TransactionWindow {
public:
    static constexpr std::string_view REPAIR_ALL_KEY = "REPAIR_ALL_KEY";
    // Passed by the opener; the window does not read it.
    static constexpr std::string_view SHOW_SHOP_KEY = "ShowShop";

    // The first window made becomes the one the payment flows open: it
    // registers the conversion opener, which goes through the window
    // directory, and removes it again when it goes.
    HardCoinConversionWindow();
    ~HardCoinConversionWindow() override;

    // Refuses the opening when the transaction, the pool or the callback is
    // missing. Otherwise shows the missing items, the hard-coin price on the
    // accept button, the item bought and the player's hard coins.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // A close by the close button answers false.
    void Close(WindowCloseModes closeMode) override;

    int HardCoinQuantity() const { return hardCoinQuantity; }

    platform::Image* ItemImage() const { return m_itemImage.Get(); }
    void SetItemImage(platform::Image* image) { m_itemImage.Set(image); }
    platform::Image* WeaponImage() const { return m_weaponImage.Get(); }
    void SetWeaponImage(platform::Image* image) { m_weaponImage.Set(image); }
    platform::Text* ItemNameText() const { return m_itemNameText.Get(); }
    void SetItemNameText(platform::Text* text) { m_itemNameText.Set(text); }
    platform::Text* RarityText() const { return m_rarityText.Get(); }
    void SetRarityText(platform::Text* text) { m_rarityText.Set(text); }
    platform::Image* RarityBackground() const { return m_rarityBackground.Get(); }
    void SetRarityBackground(platform::Image* image) { m_rarityBackground.Set(image); }
    ResourcesButton* AcceptButton() const { return m_acceptButton.Get(); }
    void SetAcceptButton(ResourcesButton* button) { m_acceptButton.Set(button); }
    ResourceRequireModule* NeededResources() const { return m_neededResources.Get(); }
    void SetNeededResources(ResourceRequireModule* module) { m_neededResources.Set(module); }
    platform::Text* HardCoinsText() const { return m_hardCoinsText.Get(); }
    void SetHardCoinsText(platform::Text* text) { m_hardCoinsText.Set(text); }
    const std::string& FallbackSprite() const { return m_fallbackSprite; }
    void SetFallbackSprite(std::string_view key) { m_fallbackSprite = key; }

    void Awake() override;
    // The window's fields, and "m_itemImage", "m_weaponImage",
    // "m_itemNameText", "m_rarityText", "m_rarityBackground",
    // "m_acceptButton", "m_neededResources", "m_hardCoinsText" (paths below
    // the window) and "m_fallbackSprite" (a sprite key), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void ResolveParts();
    void SetupNeededItems();
    void SetupCost();
    void SetupItem();
    void ShowFallback();
    void OnAcceptClicked(platform::GameObject* source);

    WidgetPart<platform::Image> m_itemImage;
    WidgetPart<platform::Image> m_weaponImage;
    WidgetPart<platform::Text> m_itemNameText;
    WidgetPart<platform::Text> m_rarityText;
    WidgetPart<platform::Image> m_rarityBackground;
    WidgetPart<ResourcesButton> m_acceptButton;
    WidgetPart<ResourceRequireModule> m_neededResources;
    WidgetPart<platform::Text> m_hardCoinsText;
    std::string m_fallbackSprite;

    static inline const HardCoinConversionWindow* s_openerOwner = nullptr;

    int hardCoinQuantity = 0;
};

}  // namespace game
