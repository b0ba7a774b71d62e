// The survivor panel's row of need bars: one template per need shows the
// need's level as a fill and its status as a colour, refreshed ten times a
// second (or at the next physics step when eating or drinking asks for it).
#pragma once

#include <vector>

#include "needs/NeedsTypes.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

class Survivor;
class VitalState;
class VitalStatesController;

class VitalStateUITemplate : public platform::Component {
public:
    VitalStateTypes Type() const { return m_type; }
    void SetType(VitalStateTypes type) { m_type = type; }
    void SetShowOnState(VitalStateStatusTypes status) { m_showOnState = status; }
    void SetShowAlways(bool value) { m_showAlways = value; }
    void SetParts(platform::Image* icon, platform::Image* percentageImage);
    platform::Image* Icon() const { return m_icon.Get(); }
    platform::Image* PercentageImage() const { return m_percentageImage.Get(); }
    platform::Color NormalColor() const { return m_normalColor; }
    platform::Color WarningColor() const { return m_warningColor; }
    platform::Color CriticalColor() const { return m_criticalColor; }

    // Binds the bar to `need` of `owner` (valid while that controller
    // lives): the icon becomes the need definition's icon and it refreshes.
    void Bind(VitalState* need, VitalStatesController* owner);
    // Visibility, fill and colour from the bound need; nothing without one.
    void Refresh();

    void Awake() override;
    // "m_type", "m_showOnState" (names), "m_showAlways"; "m_icon",
    // "m_percentageImage" (paths below the template); "m_normalColor",
    // "m_warningColor", "m_criticalColor". All optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    VitalState* CurrentVitalState() const;

    VitalStateTypes m_type = VitalStateTypes::None;
    VitalStateStatusTypes m_showOnState = VitalStateStatusTypes::None;
    bool m_showAlways = false;
    WidgetPart<platform::Image> m_icon;
    WidgetPart<platform::Image> m_percentageImage;
    platform::Color m_normalColor{0.0f, 1.0f, 0.0f, 1.0f};
    platform::Color m_warningColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    platform::Color m_criticalColor{1.0f, 0.0f, 0.0f, 1.0f};
    // Owned by the controller: read only while m_owner lives.
    VitalState* m_currentVitalState = nullptr;
    platform::Ref<VitalStatesController> m_owner;
};

class VitalStatesUI : public platform::Component {
public:
    static constexpr float DEFAULT_TIME_TO_REFRESH_UI = 0.1f;

    // Every template with a type is shown and bound to the survivor's need
    // of that type. Every such type must exist among the survivor's needs: a
    // missing one is logged and its template stays unbound.
    void Initialize(Survivor* survivor);
    // Only for the bound survivor: it is forgotten and refreshing stops.
    void UnregisterSurvivor(Survivor* survivor);
    // Asks every panel for a refresh at the next physics step.
    static void RefreshNow() { s_checkNow = true; }
    static bool RefreshRequested() { return s_checkNow; }
    static void ResetRefreshRequest() { s_checkNow = false; }

    bool Initialized() const { return m_initialized; }
    void SetTemplates(std::vector<VitalStateUITemplate*> templates);
    std::vector<VitalStateUITemplate*> Templates() const;
    void SetTimeToRefreshUI(float seconds) { m_timeToRefreshUI = seconds; }

    void Awake() override;
    void FixedUpdate() override;
    // "m_templates" (paths below the panel), "m_timeToRefreshUI".
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<WidgetPart<VitalStateUITemplate>> m_templates;
    float m_timeToRefreshUI = DEFAULT_TIME_TO_REFRESH_UI;
    bool m_initialized = false;
    platform::Ref<Survivor> m_survivor;
    float m_nextCheck = 0.0f;
    // Shared by every panel as eating and drinking do not know the panel.
    static inline bool s_checkNow = false;
};

}  // namespace game
