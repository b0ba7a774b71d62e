// The screen that asks the player to confirm a transaction: what it buys,
// what it costs against the player's stock, and the player's hard coins.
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

class PlayerHardCoinsUILabel;
class VantorButton;

class TransactionConfirmationWindow : public TransactionWindow {
public:
    static constexpr std::string_view CONVERT_RESOURCES_DESCRIPTION =
        "CONVERT_RESOURCES_DESCRIPTION";
    static constexpr std::string_view TITLE_KEY = "Title";

    // The first window made becomes the one the payment flows open: it
    // registers the confirmation opener, which goes through the window
    // directory, and removes it again when it goes.
    TransactionConfirmationWindow();
    ~TransactionConfirmationWindow() override;

    // Refuses the opening when the transaction, the pool, the callback or the
    // title key is missing. Otherwise shows the full costs against the
    // pool's stock, the item bought, the player's hard coins and the title.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;

    const std::string& TitleKey() const { return m_titleKey; }
    bool ShowShop() const { return m_showShop; }

    platform::Image* RepairImage() const { return m_repairImage.Get(); }
    void SetRepairImage(platform::Image* image) { m_repairImage.Set(image); }
    platform::Text* ItemTypeText() const { return m_itemTypeText.Get(); }
    void SetItemTypeText(platform::Text* text) { m_itemTypeText.Set(text); }
    platform::Text* InformationText() const { return m_informationText.Get(); }
    void SetInformationText(platform::Text* text) { m_informationText.Set(text); }
    platform::Text* TitleText() const { return m_titleText.Get(); }
    void SetTitleText(platform::Text* text) { m_titleText.Set(text); }
    platform::GameObject* ItemGroup() const { return m_itemGroup.Get(); }
    void SetItemGroup(platform::GameObject* group) { m_itemGroup.Set(group); }
    VantorButton* AcceptButton() const { return m_acceptButton.Get(); }
    void SetAcceptButton(VantorButton* button) { m_acceptButton.Set(button); }
    PlayerHardCoinsUILabel* HardCoinsLabel() const { return m_hardCoinsLabel.Get(); }
    void SetHardCoinsLabel(PlayerHardCoinsUILabel* label) { m_hardCoinsLabel.Set(label); }

    // The base's fields, and "m_repairImage", "m_itemTypeText",
    // "m_informationText", "m_titleText", "m_itemGroup", "m_acceptButton",
    // "m_hardCoinsLabel" (paths below the window), all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    void ResolveParts() override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_repairImage, "m_repairImage");
        f(m_itemTypeText, "m_itemTypeText");
        f(m_informationText, "m_informationText");
        f(m_titleText, "m_titleText");
        f(m_itemGroup, "m_itemGroup");
        f(m_acceptButton, "m_acceptButton");
        f(m_hardCoinsLabel, "m_hardCoinsLabel");
    }
    void SetupItem();

    WidgetPart<platform::Image> m_repairImage;
    WidgetPart<platform::Text> m_itemTypeText;
    WidgetPart<platform::Text> m_informationText;
    WidgetPart<platform::Text> m_titleText;
    WidgetPart<platform::GameObject> m_itemGroup;
    WidgetPart<VantorButton> m_acceptButton;
    WidgetPart<PlayerHardCoinsUILabel> m_hardCoinsLabel;

    static inline const TransactionWindow* s_openerOwner = nullptr;

    std::string m_titleKey;
    bool m_showShop = true;
};

}  // namespace game
