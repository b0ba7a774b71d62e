// One small gauge of the loading screen: the level of one of the player's
// needs as a fill in its status colour, hidden once the need is worse than
// the gauge's threshold.
#pragma once

#include "needs/NeedsTypes.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class VitalStateSO;

class LoadingScreenVitalUITemplate : public platform::Component {
public:
    VitalStateTypes Type() const { return m_type; }
    void SetType(VitalStateTypes type) { m_type = type; }
    void SetShowOnState(VitalStateStatusTypes status) { m_showOnState = status; }
    void SetParts(platform::Image* icon, platform::Image* fillImage);
    platform::Color NormalColor() const { return m_normalColor; }
    platform::Color WarningColor() const { return m_warningColor; }
    platform::Color CriticalColor() const { return m_criticalColor; }

    // Shows the need at `currentLevel` as the definition grades it, or hides
    // the gauge when that status is worse than the gauge shows.
    void Initialize(float currentLevel, const VitalStateSO& vitalStateSO);
    // Critical and Critical2 warn, Critical3 is critical, Normal is normal;
    // None leaves the fill's colour as it is.
    void SetColor(VitalStateStatusTypes status);

    void Awake() override;
    // "m_type", "m_showOnState" (names); "m_icon", "m_fillImage" (paths below
    // the gauge); "m_normalColor", "m_warningColor", "m_criticalColor".
    void Deserialize(platform::JsonReader& reader) override;

private:
    VitalStateTypes m_type = VitalStateTypes::None;
    VitalStateStatusTypes m_showOnState = VitalStateStatusTypes::None;
    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Image> m_fillImage;
    platform::Color m_normalColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color m_warningColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    platform::Color m_criticalColor{1.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace game
