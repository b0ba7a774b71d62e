// The progress bar of a timed action over the survivor or an object: it can
// fill by itself over a duration, pause, unwind and fade when cancelled, and
// keep counting across an app pause in the server-corrected UTC time.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class FloatingUI;

class GenericFloatingTaskUI : public platform::Component {
public:
    // The fade from full opacity takes this long.
    static constexpr float FADE_TIME = 0.25f;

    // Destroyed together with the bar, by whatever path the bar goes.
    platform::Ref<platform::GameObject> FollowToDestroy;
    // Counts unscaled time plus the time the app spent paused. Off at
    // creation; owners turn it on right after.
    bool UseUTC = false;

    void SetValue(float value);
    float Value() const;
    // Automatic mode over `duration` seconds from 0.
    void SetAutoDestroyTimer(float duration);
    // Merging a running action with a new one: a longer time left restarts
    // the bar over it, a shorter one moves the timer on.
    void SetTimeLeft(float timeLeft);
    void SetPause(bool isPaused) { m_isPaused = isPaused; }
    // Unwinds and fades; nothing once the bar is fading (a completed bar is
    // not unwound).
    void Cancel();
    void DestroyFollowTarget();

    bool IsInAutoMode() const { return m_isInAutoMode; }
    bool IsPaused() const { return m_isPaused; }
    bool IsFadingOut() const { return m_fadeOut; }
    bool IsUnwinding() const { return m_unwind; }
    float Duration() const { return m_duration; }
    float Timer() const { return m_timer; }
    float Alpha() const;
    game::FloatingUI* FloatingUI() const;
    void SetSlider(platform::Slider* slider) { m_slider.Set(slider); }
    void SetGroup(platform::CanvasGroup* group) { m_group.Set(group); }

    // Finds the slider and group named by the template, else the first of
    // each on the bar's object or below.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    // Fields "m_slider", "m_group" (paths below the bar), "m_minValueSlider",
    // all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_slider, "m_slider");
        f(m_group, "m_group");
    }
    void Leave();
    void Return();

    WidgetPart<platform::Slider> m_slider;
    float m_minValueSlider = 0.065f;
    WidgetPart<platform::CanvasGroup> m_group;
    bool m_isInAutoMode = false;
    bool m_unwind = false;
    bool m_fadeOut = false;
    bool m_isPaused = false;
    float m_duration = 0.0f;
    float m_timer = 0.0f;
    float m_extraElapsed = 0.0f;
    platform::DateTime m_pausedAt;
    // Set by a pause or a loss of focus, cleared by the return that counts
    // it: a return with no departure before it counts nothing.
    bool m_away = false;
};

}  // namespace game
