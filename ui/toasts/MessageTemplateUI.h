// One toast on screen: shows its text and destroys its own object once its
// display time has run out in scaled time, so a paused game keeps it shown.
#pragma once

#include <string_view>

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class MessageTemplateUI : public platform::Component {
public:
    // Writes the text, restarts the countdown with the display time and runs it.
    void SetText(std::string_view text);
    // Destroys the toast's object.
    void Destroy();

    float TimeToDestroy() const { return m_timeToDestroy; }
    void SetTimeToDestroy(float seconds) { m_timeToDestroy = seconds; }
    bool TimerActive() const { return m_timerActive; }
    VantorText* Text() const { return m_text.Get(); }
    void SetTextPart(VantorText* text) { m_text.Set(text); }

    void Awake() override;
    void Update() override;
    // "m_text" (path below the toast), "m_timeToDestroy" (seconds), both
    // optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_text, "m_text");
    }

    WidgetPart<VantorText> m_text;
    float m_timeToDestroy = 3.0f;
    Timer m_timer;
    bool m_timerActive = false;
};

}  // namespace game
