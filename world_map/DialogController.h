// An actor's speech and thought bubble: timed dialog lines shown over the
// actor one after the other, the bubble hidden after the last one when asked.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"
#include "world_map/DialogData.h"

namespace game {

class DialogController : public platform::Component {
public:
    static constexpr const char* INIT_ERROR = "[ERROR] Dialog controller can not be initialized.";

    // Each line as a bubble shows it: the actor's name and the text in the
    // player's language. For a console without a screen (the runner prints
    // it); nothing in the game depends on it.
    static inline platform::Event<std::string_view, std::string_view> LineShown;

    // Finds the actor's bubble and hides it; without one logs INIT_ERROR and
    // stays uninitialised (ShowDialog then shows nothing).
    void Initialize();
    bool IsInitialized() const { return m_initialized; }

    // Shows the lines in order, each for its duration. With hideWhenTimeEnd
    // the bubble hides after the last line, otherwise the last line stays.
    // Introduction mode (the scripted tutorial's lines) keeps the bubble over
    // the actor even while the HUD is hidden. A new call replaces the lines
    // still to come. False when uninitialised or without lines.
    bool ShowDialog(bool hideWhenTimeEnd, bool introMode, std::vector<DialogData> lines);
    // Hides the bubble and drops the lines to come.
    void HideDialog();

    bool IsShowing() const;
    bool IsIntroMode() const { return m_introMode; }
    // The line on the bubble; null when none plays.
    const DialogData* CurrentLine() const;
    platform::GameObject* Bubble() const { return m_dialogBubble.Get(); }
    platform::Text* BubbleText() const { return m_dialogText.Get(); }
    void SetParts(platform::GameObject* bubble, platform::Text* text,
                  platform::GameObject* speechIcon, platform::GameObject* thoughtIcon);

    void Update() override;
    // "m_dialogBubble", "m_dialogText", "m_speechIcon", "m_thoughtIcon":
    // paths below the actor, optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_dialogBubble, "m_dialogBubble");
        f(m_dialogText, "m_dialogText");
        f(m_speechIcon, "m_speechIcon");
        f(m_thoughtIcon, "m_thoughtIcon");
    }
    void ShowLine();

    WidgetPart<platform::GameObject> m_dialogBubble;
    WidgetPart<platform::Text> m_dialogText;
    WidgetPart<platform::GameObject> m_speechIcon;
    WidgetPart<platform::GameObject> m_thoughtIcon;
    std::vector<DialogData> m_lines;
    size_t m_lineIndex = 0;
    float m_lineTime = 0.0f;
    bool m_hideWhenTimeEnd = true;
    bool m_introMode = false;
    bool m_initialized = false;
};

}  // namespace game
