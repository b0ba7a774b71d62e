// The tutorial's own windows, opened by its step list through the window
// manager: the choice of the control scheme, the controls of that scheme, and
// the closing window of the tutorial level.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

// What a tutorial window shows as it opens: its texts in the player's language
// (the title, then the body), in the window's order, without its buttons'
// labels. For a console without a screen (the runner prints them); nothing in
// the game depends on it.
struct FtueWindowTexts {
    static inline platform::Event<const std::vector<std::string>&> Shown;
    // Raises Shown with the texts the open window shows; nothing when it
    // shows none.
    static void Announce(const Window& window);
};

// Window 25: the player picks simple or advanced controls; the choice goes
// into the main local player's options and closes the window. It has no
// close button: the tutorial goes on only once a scheme is chosen.
class FtueSelectControlsWindow : public Window {
public:
    FtueSelectControlsWindow();

    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // The buttons' clicks; a click without a main local player only closes.
    void OnSimpleButton(platform::GameObject* source);
    void OnAdvancedButton(platform::GameObject* source);

    VantorButton* SimpleButton() const { return m_simpleButton.Get(); }
    VantorButton* AdvancedButton() const { return m_advancedButton.Get(); }

    void Awake() override;
    // The window's fields, and "m_simpleButton", "m_advancedButton" (paths
    // below the window), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_simpleButton, "m_simpleButton");
        f(m_advancedButton, "m_advancedButton");
    }
    void Choose(bool simple);
    void BindChoices(bool bind);

    WidgetPart<VantorButton> m_simpleButton;
    WidgetPart<VantorButton> m_advancedButton;
    platform::Ref<VantorButton> m_boundSimple;
    platform::Ref<VantorButton> m_boundAdvanced;
};

// Window 26: the controls of the chosen scheme; its close button goes on.
class FtueDisplayControlsWindow : public Window {
public:
    FtueDisplayControlsWindow();

    // Shows the panel of the scheme in the main local player's options.
    void Open(bool playSound) override;

    platform::GameObject* SimpleControls() const { return m_simpleControls.Get(); }
    platform::GameObject* AdvancedControls() const { return m_advancedControls.Get(); }

    void Awake() override;
    // The window's fields, and "m_simpleControls", "m_advancedControls"
    // (paths below the window), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_simpleControls, "m_simpleControls");
        f(m_advancedControls, "m_advancedControls");
    }

    WidgetPart<platform::GameObject> m_simpleControls;
    WidgetPart<platform::GameObject> m_advancedControls;
};

// Window 27: the end of the tutorial level; its close button goes on.
class FtueFinalWindow : public Window {
public:
    FtueFinalWindow();

    void Open(bool playSound) override;
};

}  // namespace game
