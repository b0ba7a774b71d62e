// The configuration window's information module: the shared information
// of a survivor plus its stats rows (days in the shelter, language); the
// green button opens the bag, the red one asks whether to expel the
// survivor, which then leaves the city scene, the city's list and its
// portrait slot.
#pragma once

#include <string>

#include "city_survivors/CitySurvivorInfoDataModuleBase.h"
#include "platform/math/Color.h"
#include "platform/object/Component.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"

namespace game {

// One stats row: a title and a value in a colour.
class CitySurvivorStatsElementUI : public platform::Component {
public:
    void Initialize(std::string_view title, std::string_view value, platform::Color valueColor);
    platform::Text* TitleText() const { return m_titleText.Get(); }
    platform::Text* ValueText() const { return m_valueText.Get(); }
    void SetTexts(platform::Text* title, platform::Text* value) {
        m_titleText.Set(title);
        m_valueText.Set(value);
    }
    void Awake() override { ForEachPart(PartResolver(*this)); }
    // Part paths "m_titleText", "m_valueText", optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_titleText, "m_titleText");
        f(m_valueText, "m_valueText");
    }
    WidgetPart<platform::Text> m_titleText;
    WidgetPart<platform::Text> m_valueText;
};

class CitySurvivorsStatsModule : public platform::Component {
public:
    static constexpr std::string_view DAYS_IN_SHELTER_KEY = "DAYS_IN_SHELTER_KEY";
    static constexpr std::string_view LANGUAGE_KEY = "LANGUAGE_KEY";

    // Days in the shelter (the empty colour for 0) and the language.
    void Initialize(const CitySurvivorData& survivor);

    CitySurvivorStatsElementUI* DaysRow() const { return m_daysInShelter.Get(); }
    CitySurvivorStatsElementUI* LanguageRow() const { return m_language.Get(); }
    void SetRows(CitySurvivorStatsElementUI* days, CitySurvivorStatsElementUI* language) {
        m_daysInShelter.Set(days);
        m_language.Set(language);
    }
    platform::Color EmptyColor() const { return m_emptyColor; }
    platform::Color NormalColor() const { return m_normalColor; }
    platform::Color SpecialColor() const { return m_specialColor; }

    void Awake() override { ForEachPart(PartResolver(*this)); }
    // Part paths "m_daysInShelter", "m_language"; colours "m_emptyColor",
    // "m_normalColor", "m_specialColor"; all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_daysInShelter, "m_daysInShelter");
        f(m_language, "m_language");
    }
    WidgetPart<CitySurvivorStatsElementUI> m_daysInShelter;
    WidgetPart<CitySurvivorStatsElementUI> m_language;
    platform::Color m_emptyColor = platform::Color::magenta();
    platform::Color m_normalColor = platform::Color::magenta();
    platform::Color m_specialColor = platform::Color::magenta();
};

class CitySurvivorInfoDataModuleUI : public CitySurvivorInfoDataModuleBase {
public:
    static constexpr std::string_view EXPEL_KEY = "EXPEL_KEY";
    static constexpr std::string_view EXPEL_DESCRIPTION_KEY = "EXPEL_DESCRIPTION_KEY";

    void Initialize(Window* owner, SurvivorPlayer* player, CitySurvivorData* survivor) override;
    // The bag.
    void GreenClicked() override;
    // Asks for the expel in the two-option window.
    void RedClicked() override;
    // The expel's answer; a refusal does nothing. A survivor no longer in
    // the city's list stops after the scene removal with "[ERROR] City
    // survivor <name> can not be removed." and leaves both windows open.
    void RedAction(bool confirmed);

    CitySurvivorsStatsModule* StatsModule() const { return m_statsModule.Get(); }
    void SetStatsModule(CitySurvivorsStatsModule* module) { m_statsModule.Set(module); }
    VantorButton* ShareButton() const { return m_shareButton.Get(); }
    Window* LastConfirmationWindow() const { return m_lastConfirmationWindow.Get(); }

    void Awake() override;
    // Also "m_statsModule" and "m_shareButton" (paths), optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachOwnPart(F&& f) {
        f(m_statsModule, "m_statsModule");
        f(m_shareButton, "m_shareButton");
    }
    WidgetPart<CitySurvivorsStatsModule> m_statsModule;
    WidgetPart<VantorButton> m_shareButton;
};

}  // namespace game
