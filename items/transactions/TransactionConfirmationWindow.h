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
class ResourceRequireModule;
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
    // A close by the close button answers false.
    void Close(WindowCloseModes closeMode) override;

    const std::string& TitleKey() const { return m_titleKey; }
    bool ShowShop() const { return m_showShop; }

    platform::Image* ItemImage() const { return m_itemImage.Get(); }
    void SetItemImage(platform::Image* image) { m_itemImage.Set(image); }
    platform::Image* WeaponImage() const { return m_weaponImage.Get(); }
    void SetWeaponImage(platform::Image* image) { m_weaponImage.Set(image); }
    platform::Image* RepairImage() const { return m_repairImage.Get(); }
    void SetRepairImage(platform::Image* image) { m_repairImage.Set(image); }
    platform::Text* ItemNameText() const { return m_itemNameText.Get(); }
    void SetItemNameText(platform::Text* text) { m_itemNameText.Set(text); }
    platform::Text* ItemTypeText() const { return m_itemTypeText.Get(); }
    void SetItemTypeText(platform::Text* text) { m_itemTypeText.Set(text); }
    platform::Text* InformationText() const { return m_informationText.Get(); }
    void SetInformationText(platform::Text* text) { m_informationText.Set(text); }
    platform::Text* TitleText() const { return m_titleText.Get(); }
    void SetTitleText(platform::Text* text) { m_titleText.Set(text); }
    platform::GameObject* ItemGroup() const { return m_itemGroup.Get(); }
    void SetItemGroup(platform::GameObject* group) { m_itemGroup = group; }
    VantorButton* AcceptButton() const { return m_acceptButton.Get(); }
    void SetAcceptButton(VantorButton* button) { m_acceptButton.Set(button); }
    ResourceRequireModule* NeededResources() const { return m_neededResources.Get(); }
    void SetNeededResources(ResourceRequireModule* module) { m_neededResources.Set(module); }
    PlayerHardCoinsUILabel* HardCoinsLabel() const { return m_hardCoinsLabel.Get(); }
    void SetHardCoinsLabel(PlayerHardCoinsUILabel* label) { m_hardCoinsLabel.Set(label); }

    void Awake() override;
    // The window's fields, and "m_itemImage", "m_weaponImage",
    // "m_repairImage", "m_itemNameText", "m_itemTypeText",
    // "m_informationText", "m_titleText", "m_itemGroup", "m_acceptButton",
    // "m_neededResources", "m_hardCoinsLabel" (paths below the window), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    void ResolveParts();
    void SetupItem();
    void OnAcceptClicked(platform::GameObject* source);

    WidgetPart<platform::Image> m_itemImage;
    WidgetPart<platform::Image> m_weaponImage;
    WidgetPart<platform::Image> m_repairImage;
    WidgetPart<platform::Text> m_itemNameText;
    WidgetPart<platform::Text> m_itemTypeText;
    WidgetPart<platform::Text> m_informationText;
    WidgetPart<platform::Text> m_titleText;
    platform::Ref<platform::GameObject> m_itemGroup;
    std::string m_itemGroupPath;
    bool m_itemGroupNamed = false;
    WidgetPart<VantorButton> m_acceptButton;
    WidgetPart<ResourceRequireModule> m_neededResources;
    WidgetPart<PlayerHardCoinsUILabel> m_hardCoinsLabel;

    static inline const TransactionConfirmationWindow* s_openerOwner = nullptr;

    std::string m_titleKey;
    bool m_showShop = true;
};

}  // namespace game
