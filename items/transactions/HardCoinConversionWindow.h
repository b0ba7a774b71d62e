// The screen that offers to pay a transaction's shortfall in hard coins: what
// is missing, what it costs in hard coins and the player's own hard coins.
// The player's answer goes to the callback of the opening.
#pragma once

#include <string>
#include <string_view>

#include "items/transactions/TransactionWindow.h"
#include "ui/widgets/WidgetPaths.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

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

    int HardCoinQuantity() const { return hardCoinQuantity; }

    platform::Text* RarityText() const { return m_rarityText.Get(); }
    void SetRarityText(platform::Text* text) { m_rarityText.Set(text); }
    platform::Image* RarityBackground() const { return m_rarityBackground.Get(); }
    void SetRarityBackground(platform::Image* image) { m_rarityBackground.Set(image); }
    ResourcesButton* AcceptButton() const { return m_acceptButton.Get(); }
    void SetAcceptButton(ResourcesButton* button) { m_acceptButton.Set(button); }
    platform::Text* HardCoinsText() const { return m_hardCoinsText.Get(); }
    void SetHardCoinsText(platform::Text* text) { m_hardCoinsText.Set(text); }
    const std::string& FallbackSprite() const { return m_fallbackSprite; }
    void SetFallbackSprite(std::string_view key) { m_fallbackSprite = key; }

    // The base's fields, and "m_rarityText", "m_rarityBackground",
    // "m_acceptButton", "m_hardCoinsText" (paths below the window) and
    // "m_fallbackSprite" (a sprite key), all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // Reports the hard coins spent, when some are.
    void OnAccepting() override;
    void ResolveParts() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_rarityText, "m_rarityText");
        f(m_rarityBackground, "m_rarityBackground");
        f(m_acceptButton, "m_acceptButton");
        f(m_hardCoinsText, "m_hardCoinsText");
    }
    void SetupNeededItems();
    void SetupCost();
    void SetupItem();
    void ShowFallback();

    WidgetPart<platform::Text> m_rarityText;
    WidgetPart<platform::Image> m_rarityBackground;
    WidgetPart<ResourcesButton> m_acceptButton;
    WidgetPart<platform::Text> m_hardCoinsText;
    std::string m_fallbackSprite;

    static inline const TransactionWindow* s_openerOwner = nullptr;

    int hardCoinQuantity = 0;
};

}  // namespace game
