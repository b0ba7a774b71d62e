// The overlay shown while the survivor is downed and dying: a circular bar
// and a number count the remaining seconds down, and a button gives up and
// dies at once. The UI root opens and closes it itself, not through the
// window directory; the dying step feeds its countdown every frame.
#pragma once

#include <string>

#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class VantorButton;

class DyingPopup : public platform::Component {
public:
    void Open() { gameObject()->SetActive(true); }
    void Close() { gameObject()->SetActive(false); }
    bool IsOpen() const { return gameObject()->activeSelf(); }

    // Bar fill = `timeNormalized`; label = `timeNormalized` × `totalTime`
    // rounded up to whole seconds (60 at the start of a 60 s countdown, 1
    // during its last second, 0 at its end). Writes only what changed; works
    // while the popup is closed, so it opens showing the time left.
    void UpdateTimeLeft(float timeNormalized, float totalTime);
    // Gives up: the main local player's survivor plays its final death now.
    void OnDieNowButton();
    // The give-up button; null while the popup has none.
    VantorButton* DieNowButton() const { return m_dieNowButton.Get(); }

    platform::Image* CircleBorderWithTime() const { return m_circleBorderWithTime.Get(); }
    platform::Text* TimeLeftLabel() const { return m_timeLeftLabel.Get(); }
    void SetParts(platform::Image* circleBorderWithTime, platform::Text* timeLeftLabel,
                  VantorButton* dieNowButton);

    void Awake() override;
    void OnDestroy() override;
    // Fields, paths below the popup, all optional: "m_circleBorderWithTime"
    // (an image), "m_timeLeftLabel" (a text), "m_dieNowButton" (the button
    // that calls OnDieNowButton).
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_circleBorderWithTime, "m_circleBorderWithTime");
        f(m_timeLeftLabel, "m_timeLeftLabel");
        f(m_dieNowButton, "m_dieNowButton");
    }
    void BindDieNowButton(bool bind);
    void OnDieNowClicked(platform::GameObject* source);

    WidgetPart<platform::Image> m_circleBorderWithTime;
    WidgetPart<platform::Text> m_timeLeftLabel;
    WidgetPart<VantorButton> m_dieNowButton;
    platform::Ref<VantorButton> m_boundButton;
    // The seconds last written to the label; -1 before the first write.
    int m_shownSeconds = -1;
};

}  // namespace game
