// The standard header at the top of a window: the localized title, the close
// button and, where the window shows it, the player's hard-coin label.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/object/Component.h"
#include "ui/widgets/PlayerLearningPointUILabel.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class Inventory;

class WindowHeaderUI : public platform::Component {
public:
    // Handler of the close button's click; receives the button's object.
    using CloseHandler = std::function<void(platform::GameObject*)>;

    // Sets the title, finds the main player's Global inventory, configures
    // the hard-coin label with the context "Header <key> " and, when given,
    // subscribes `onClose` to the close button's click. The result of
    // SetTitle.
    bool Initialize(std::string_view titleKey, CloseHandler onClose = {});
    // The key's localized text, upper-cased when asked; false, with an
    // error, without a title text.
    bool SetTitle(std::string_view title);
    // Initialises the hard-coin label with the Global inventory; hides the
    // label when that inventory was not found.
    void ConfigureLabels(std::string_view context);

    VantorText* Title() const { return m_title.Get(); }
    void SetTitleText(VantorText* title) { m_title.Set(title); }
    VantorButton* CloseButton() const { return m_close.Get(); }
    void SetCloseButton(VantorButton* button) { m_close.Set(button); }
    PlayerLearningPointUILabel* HardCoinsLabel() const { return m_playerHardCoinsUILabel.Get(); }
    void SetHardCoinsLabel(PlayerLearningPointUILabel* label) {
        m_playerHardCoinsUILabel.Set(label);
    }
    bool UpperCaseTitle() const { return m_upperCaseTitle; }
    void SetUpperCaseTitle(bool value) { m_upperCaseTitle = value; }

    void Awake() override;
    // Unsubscribes a stored close handler from the close button.
    void OnDestroy() override;
    // Fields "m_title", "m_close", "m_playerHardCoinsUILabel" (paths below
    // the header), "m_upperCaseTitle", all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_title, "m_title");
        f(m_close, "m_close");
        f(m_playerHardCoinsUILabel, "m_playerHardCoinsUILabel");
    }
    void UnsubscribeOnClose();

    WidgetPart<VantorText> m_title;
    bool m_upperCaseTitle = true;
    WidgetPart<VantorButton> m_close;
    // The HUD's hard-coin label in the templates; the header needs only what
    // every item label offers.
    WidgetPart<PlayerLearningPointUILabel> m_playerHardCoinsUILabel;
    CloseHandler m_onClose;
    // The button the handler was subscribed to.
    platform::Ref<VantorButton> m_onCloseButton;
    // Not owned: the main player's inventory lives for the app.
    Inventory* m_globalInventory = nullptr;
};

}  // namespace game
