// The HUD's level-up banner: the new level and the ability and learning
// points it granted, shown for the length of its animation when the HUD's
// notification queue gives the level-up its turn.
#pragma once

#include <string>

#include "core/timing/Timer.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/playables/PlayableDirector.h"
#include "ui/GameUI.h"
#include "ui/widgets/VantorText.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class PointsData;
class Window;

class LevelUpUI : public platform::Component {
public:
    static constexpr const char* ABILITY_POINT_KEY = "ABILITY_POINT_KEY";
    static constexpr const char* LEARNING_POINT_KEY = "LEARNING_POINT_NAME";

    // Fills the texts and plays the banner from the start.
    void LevelUp(int newLevel, const PointsData& points);
    // The banner's time has run.
    bool HasFinished() const { return m_timer.HasFinished(); }
    // The animation's length: how long the notification takes; 0 without one.
    float GetTimeLenght() const;

    // The game UI layer the banner belongs to (a copy taken when created).
    const GameUILayer& Layer() const { return gameUILayer; }

    void SetParts(platform::PlayableDirector* director, VantorText* level,
                  VantorText* abilityPoints, VantorText* learningPoints);

    // Takes the game UI's first window level as its layer and hides.
    void Awake() override;
    // Hides once the animation's time has run (scaled time).
    void Update() override;
    // Fields: "m_playableDirector", "m_level", "m_abilityPoints",
    // "m_learningPoints" (paths below the banner), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_playableDirector, "m_playableDirector");
        f(m_level, "m_level");
        f(m_abilityPoints, "m_abilityPoints");
        f(m_learningPoints, "m_learningPoints");
    }

    WidgetPart<platform::PlayableDirector> m_playableDirector;
    WidgetPart<VantorText> m_level;
    WidgetPart<VantorText> m_abilityPoints;
    WidgetPart<VantorText> m_learningPoints;
    std::string m_abilityPointLocalizedText;
    std::string m_learningPointLocalizedText;
    Timer m_timer;
    std::string m_stringBuilder;
    platform::Ref<Window> m_rateUsWindow;  // not used by the banner
    GameUILayer gameUILayer;
};

}  // namespace game
