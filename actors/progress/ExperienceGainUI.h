// The HUD's short label of the experience just gained ("+25 XP"): it pops up
// with its animation and hides when the animation has run.
#pragma once

#include <string_view>

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/playables/PlayableDirector.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class ExperienceGainUI : public platform::Component {
public:
    // The animation's length; 0 without one.
    float DurationAnim() const;
    // Shows "+" expGained " XP" and restarts the animation.
    void Play(std::string_view expGained);

    void SetParts(VantorText* exp, platform::PlayableDirector* director);

    void Awake() override;
    // Hides once the animation's time has run (scaled time).
    void Update() override;
    // Fields: "m_exp", "m_playableDirector" (paths below the label), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_exp, "m_exp");
        f(m_playableDirector, "m_playableDirector");
    }

    WidgetPart<VantorText> m_exp;
    WidgetPart<platform::PlayableDirector> m_playableDirector;
    Timer m_timer;
};

}  // namespace game
