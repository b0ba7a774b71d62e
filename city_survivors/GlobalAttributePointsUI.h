// One attribute's city-wide total in the survivors management window: the
// points of the city's active survivors in that attribute against the cap,
// as a text and as a bar of regular and special points.
#pragma once

#include <string>

#include "city_survivors/CitySurvivorEnums.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "screens/ProgressBarBlockingUI.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class SurvivorPlayer;

class GlobalAttributePointsUI : public platform::Component {
public:
    // Keeps the player and shows its city's total; refused, logged, without
    // a player or for the attribute None.
    void Initialize(SurvivorPlayer* survivorPlayer);
    // "<normal + special>/<max points>" and the bar; logged before
    // initialisation.
    void RefreshInfo();

    // The attribute this widget totals.
    CitySurvivorAttributeTypes GetCitySurvivorAttributeTypes() const {
        return m_citySurvivorAttributeTypes;
    }
    bool Initialized() const { return m_initialized; }
    int MaxPoints() const { return m_maxPoints; }
    platform::Text* PointsText() const { return m_pointsText.Get(); }
    ProgressBarBlockingUI* PointsBar() const { return m_pointsBar.Get(); }

    void Awake() override;
    // "m_citySurvivorAttributeTypes" (a name), "m_maxPoints", and the paths
    // "m_pointsText", "m_pointsBar" below the widget, all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_pointsText, "m_pointsText");
        f(m_pointsBar, "m_pointsBar");
    }

    CitySurvivorAttributeTypes m_citySurvivorAttributeTypes = CitySurvivorAttributeTypes::None;
    WidgetPart<platform::Text> m_pointsText;
    WidgetPart<ProgressBarBlockingUI> m_pointsBar;
    int m_maxPoints = 12;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    bool m_initialized = false;
    std::string m_stringBuilder;
};

}  // namespace game
