// The shop window: the shop layout shown as tab pages of slot anchors, each
// holding the card of its slot's offer, a row of tab buttons that switches the
// page, and the Inbox page where purchases and rewards wait in the Safe
// inventory until the player takes them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "items/inventory/Inventory.h"
#include "items/shop/ShopLayout.h"
#include "items/shop/ShopTypes.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/widgets/WindowHeaderUI.h"
#include "ui/windows/Window.h"

namespace game {

class ShopSlotUIBase;
class SurvivorPlayer;

// One tab page. Its page object is what tab selection hides and shows; the
// page's own object unless set.
class ShopTabUI : public platform::Component {
public:
    ShopTapType Type() const { return m_type; }
    void SetType(ShopTapType type) { m_type = type; }
    platform::GameObject* Tab() const;
    void SetTab(platform::GameObject* tab) { m_tab.Set(tab); }
    platform::RectTransform* ContentScroll() const { return m_contentScroll.Get(); }
    void SetContentScroll(platform::RectTransform* scroll) { m_contentScroll.Set(scroll); }

    void Awake() override;
    // "m_type" (name), "m_tab", "m_contentScroll" (paths below the page), all
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    ShopTapType m_type = ShopTapType::None;
    WidgetPart<platform::GameObject> m_tab;
    WidgetPart<platform::RectTransform> m_contentScroll;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_tab, "m_tab");
        f(m_contentScroll, "m_contentScroll");
    }
};

// A tab button: raises the class-wide OnClickTab when clicked, shows its
// selection by colours and may carry a notification marker.
class ShopTabButtonUI : public platform::Component {
public:
    // Raised when any tab button is clicked.
    static inline platform::Event<ShopTabButtonUI*> OnClickTab;

    ShopTapType TabType() const { return m_tabType; }
    void SetTabType(ShopTapType type) { m_tabType = type; }
    void Toggle(bool selected);
    // Nothing without a marker.
    void ToggleNotification(bool on);
    // The marker is active in the hierarchy; false without a marker.
    bool GetNotificationState() const;
    bool HasNotification() const { return m_hasNotification; }

    void SetParts(VantorButton* button, platform::Image* tabBg, platform::Text* tabNameText,
                  platform::GameObject* notification);
    void SetColors(platform::Color selectedBg, platform::Color unselectedBg,
                   platform::Color selectedText, platform::Color unselectedText);
    VantorButton* Button() const { return m_button.Get(); }
    platform::Image* TabBg() const { return m_tabBg.Get(); }
    platform::Text* TabNameText() const { return m_tabNameText.Get(); }
    platform::GameObject* Notification() const { return m_notification.Get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // "m_tabType" (name), "m_tabBg", "m_tabNameText", "m_notification",
    // "m_button" (paths below the button), the four colours
    // "m_tabSelectedBgColor", "m_tabUnSelectedBgColor",
    // "m_tabSelectedTextColor", "m_tabUnSelectedTextColor"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_button, "m_button");
        f(m_tabBg, "m_tabBg");
        f(m_tabNameText, "m_tabNameText");
    }
    void ResolveParts();
    void OnClick(platform::GameObject* source);

    ShopTapType m_tabType = ShopTapType::None;
    WidgetPart<platform::Image> m_tabBg;
    WidgetPart<platform::Text> m_tabNameText;
    platform::Ref<platform::GameObject> m_notification;
    std::string m_notificationPath;
    platform::Color m_tabSelectedBgColor = platform::Color::white();
    platform::Color m_tabUnSelectedBgColor = platform::Color::white();
    platform::Color m_tabSelectedTextColor = platform::Color::white();
    platform::Color m_tabUnSelectedTextColor = platform::Color::white();
    bool m_hasNotification = false;
    WidgetPart<VantorButton> m_button;
};

// The place of one layout slot's card in the window.
class ShopSlotUIAnchor : public platform::Component {
public:
    const std::string& UniqueId() const { return m_uniqueId; }
    void SetUniqueId(std::string uniqueId) { m_uniqueId = std::move(uniqueId); }
    bool IsEmpty() const { return m_isEmpty; }
    platform::GameObject* Card() const { return m_card.Get(); }
    void SetBg(platform::GameObject* bg) { m_bg = bg; }

    // Destroys the previous card and makes a new one from the object
    // template under the anchor, at its origin and scale 1; null (the anchor
    // unchanged but for the destroyed card) when the template makes nothing.
    platform::GameObject* MakeCard(std::string_view templateId);

    void Awake() override;
    // "m_uniqueId", "m_bg" (path below the anchor), both optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string m_uniqueId;
    platform::Ref<platform::GameObject> m_bg;
    std::string m_bgPath;
    platform::Ref<platform::GameObject> m_card;
    bool m_isEmpty = true;
};

// Which card template serves a slot shape and a content category; the
// template is an object template id.
struct ShopUITemplate {
    ShopSlotType m_slotType = ShopSlotType::None;
    ShopContentCategory m_shopContentType = ShopContentCategory::None;
    std::string m_template;
};

class ShopUITemplatesDirectory : public platform::Component {
public:
    const std::vector<ShopUITemplate>& ShopUITemplates() const { return m_shopUITemplates; }
    void SetShopUITemplates(std::vector<ShopUITemplate> templates) {
        m_shopUITemplates = std::move(templates);
    }

    // The first template of that shape and category; null, with the shop's
    // error, when there is none.
    const ShopUITemplate* GetShopUITemplate(ShopSlotType slotType,
                                            ShopContentCategory category) const;

    // "m_shopUITemplates": [{"m_slotType", "m_shopContentType" (names),
    // "m_template" (object template id)}].
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<ShopUITemplate> m_shopUITemplates;
};

// The Inbox page: the Safe inventory beside the bag, and "take all".
class ShopInBoxTapUI : public ShopTabUI {
public:
    // Binds the main local player's Safe and Bag, sorts the Safe, makes the
    // survivor's inventory user their viewer and stops the Safe accepting
    // items; take-all is interactable only while the Safe holds something.
    void Initialize();
    void Refresh();
    // On every change of the Safe inventory: take-all updated, a forced
    // debounced save requested.
    void RefreshSafe(InventoryChangedReasons reason, InventorySlot* slot);
    // Moves the Safe's stacks into the survivor's equipment and bag; what
    // finds no place stays.
    void TakeAllOnClick(platform::GameObject* source);

    VantorButton* TakeAllButton() const { return m_takeAllButton.Get(); }
    void SetTakeAllButton(VantorButton* button) { m_takeAllButton.Set(button); }
    void SetSortInventoryAfterTakeAll(bool sort) { m_sortInventoryAfterTakeAll = sort; }
    Inventory* SafeInventory() const { return m_safeInventory; }
    Inventory* BagInventory() const { return m_bagInventory; }

    void OnEnable() override;
    void OnDisable() override;
    // The page's fields and "m_takeAllButton" (path), "m_sortInventoryAfterTakeAll".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_takeAllButton, "m_takeAllButton");
    }
    void UpdateTakeAll();

    WidgetPart<VantorButton> m_takeAllButton;
    bool m_sortInventoryAfterTakeAll = true;
    // Not owned: the player's inventories live for the app.
    Inventory* m_safeInventory = nullptr;
    Inventory* m_bagInventory = nullptr;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    Inventory* m_subscribedSafe = nullptr;
};

class ShopWindow : public Window {
public:
    static constexpr const char* CONTEXT_PARAM_KEY = "Context";
    static constexpr const char* TAB_PARAM_KEY = "Tab";

    // The first shop window made registers itself as the transactions' way
    // to the HardCoins tab.
    ShopWindow();
    ~ShopWindow() override;

    // "Context" and "Tab" (texts) are required. The tab is a ShopTapType name
    // or number; anything else selects the Survivor tab.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Colours the buttons and shows the button's page; null is logged.
    void SelectTab(ShopTabButtonUI* tab);
    ShopTabButtonUI* GetTab(ShopTapType tabType) const;
    // (Re)builds the card of one layout slot in its anchor.
    void RefreshSlot(const ShopSlot& slot);
    void RefreshSlotTitles();
    // Builds the cards of every slot of the shop's layout; once.
    void BuildSlots();

    void SetParts(WindowHeaderUI* header, std::vector<ShopTabUI*> tabs,
                  std::vector<ShopTabButtonUI*> tabsButtons,
                  std::vector<ShopSlotUIAnchor*> anchors);
    const std::vector<platform::Ref<ShopSlotUIAnchor>>& Anchors() const { return m_anchors; }
    ShopSlotUIAnchor* GetAnchor(std::string_view uniqueId) const;
    bool Initialized() const { return m_initialized; }
    Inventory* SafeInventory() const { return m_safeInventory; }
    // The tab page shown, or null.
    ShopTabUI* ShownTab() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // The Inbox marker follows the Safe inventory.
    void Update() override;
    // The window's fields and "m_windowHeaderUI" (path), "m_tabs",
    // "m_tabsButtons", "m_anchors" (path lists below the window).
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_windowHeaderUI, "m_windowHeaderUI");
    }
    void ResolveParts();

    WidgetPart<WindowHeaderUI> m_windowHeaderUI;
    std::vector<platform::Ref<ShopTabUI>> m_tabs;
    std::vector<platform::Ref<ShopTabButtonUI>> m_tabsButtons;
    std::vector<platform::Ref<ShopSlotUIAnchor>> m_anchors;
    std::vector<std::string> m_tabPaths;
    std::vector<std::string> m_tabButtonPaths;
    std::vector<std::string> m_anchorPaths;
    bool m_initialized = false;
    bool m_slotsBuilt = false;
    platform::Ref<ShopTabButtonUI> m_inboxTab;
    // Not owned: the player's Safe lives for the app.
    Inventory* m_safeInventory = nullptr;

    static inline ShopWindow* s_openerOwner = nullptr;
};

}  // namespace game
