// The information part of a survivor screen: name (with an optional rename
// button), profession on its rarity colour, rarity stars, the four
// attribute points, and a green and a red button whose meaning the screen
// gives (the configuration window: bag and expel; the presentation passport:
// hire and discard).
#pragma once

#include <string>

#include "city_survivors/CitySurvivorAttributeElementUI.h"
#include "city_survivors/CitySurvivorEnums.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "player/SurvivorPlayer.h"
#include "screens/ProgressBarBlockingUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class CitySurvivorData;

class CitySurvivorInfoDataModuleBase : public platform::Component {
public:
    static constexpr std::string_view NEW_NAME_KEY = "NEW_NAME_KEY";

    virtual void GreenClicked() = 0;
    virtual void RedClicked() = 0;

    // Shows the survivor (owned by the city or the factory; it outlives the
    // screen that shows it): name, profession, stars, attributes, and both
    // buttons.
    virtual void Initialize(Window* owner, SurvivorPlayer* player, CitySurvivorData* survivor);
    // The name text shows the survivor's name.
    virtual void RefreshName();
    void HideButtons(bool hide);
    // Opens the edit-text popup over the screen with the survivor's name as
    // its title; an accepted name (the popup holds it to the name rules and
    // saves) becomes the survivor's.
    void EditNameClicked();
    // The popup's answer.
    void Callback(bool success, const std::string& text);

    CitySurvivorData* Survivor() const { return m_citySurvivorData; }
    SurvivorPlayer* Player() const { return m_survivorPlayer.Get(); }
    Window* Owner() const { return m_owner.Get(); }

    platform::Text* NameText() const { return m_nameText.Get(); }
    VantorButton* EditNameButton() const { return m_editNameButton.Get(); }
    platform::Text* ProfessionText() const { return m_professionText.Get(); }
    platform::Image* ProfessionBackground() const { return m_professionBackground.Get(); }
    ProgressBarBlockingUI* StarsBar() const { return m_starsBar.Get(); }
    CitySurvivorAttributeElementUI* CraftingElement() const { return m_craftingElement.Get(); }
    CitySurvivorAttributeElementUI* MilitaryElement() const { return m_militaryElement.Get(); }
    CitySurvivorAttributeElementUI* IntelligenceElement() const {
        return m_intelligenceElement.Get();
    }
    CitySurvivorAttributeElementUI* SurvivalElement() const { return m_survivalElement.Get(); }
    VantorButton* GreenButton() const { return m_greenButton.Get(); }
    VantorButton* RedButton() const { return m_redButton.Get(); }
    struct Parts {
        platform::Text* nameText = nullptr;
        VantorButton* editNameButton = nullptr;
        platform::Text* professionText = nullptr;
        platform::Image* professionBackground = nullptr;
        ProgressBarBlockingUI* starsBar = nullptr;
        CitySurvivorAttributeElementUI* crafting = nullptr;
        CitySurvivorAttributeElementUI* military = nullptr;
        CitySurvivorAttributeElementUI* intelligence = nullptr;
        CitySurvivorAttributeElementUI* survival = nullptr;
        VantorButton* greenButton = nullptr;
        VantorButton* redButton = nullptr;
    };
    // Parts set in code win over the template's paths; the buttons are
    // bound again.
    void SetParts(const Parts& parts);

    // Binds the edit-name, red and green buttons (on release).
    void Awake() override;
    void OnDestroy() override;
    // Part paths "m_nameText", "m_editNameButton", "m_professionText",
    // "m_professionBackground", "m_starsBar", "m_craftingElement",
    // "m_militaryElement", "m_intelligenceElement", "m_survivalElement",
    // "m_greenButton", "m_redButton", all optional.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The attribute element that shows that attribute; null for None.
    CitySurvivorAttributeElementUI* ElementOf(CitySurvivorAttributeTypes type) const;

    // Set by the screen's own module for its confirmation pop-ups.
    platform::Ref<Window> m_lastConfirmationWindow;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_nameText, "m_nameText");
        f(m_editNameButton, "m_editNameButton");
        f(m_professionText, "m_professionText");
        f(m_professionBackground, "m_professionBackground");
        f(m_starsBar, "m_starsBar");
        f(m_craftingElement, "m_craftingElement");
        f(m_militaryElement, "m_militaryElement");
        f(m_intelligenceElement, "m_intelligenceElement");
        f(m_survivalElement, "m_survivalElement");
        f(m_greenButton, "m_greenButton");
        f(m_redButton, "m_redButton");
    }
    void BindButtons(bool bind);
    void OnEditNameUp(platform::GameObject* source);
    void OnGreenUp(platform::GameObject* source);
    void OnRedUp(platform::GameObject* source);

    WidgetPart<platform::Text> m_nameText;
    WidgetPart<VantorButton> m_editNameButton;
    WidgetPart<platform::Text> m_professionText;
    WidgetPart<platform::Image> m_professionBackground;
    WidgetPart<ProgressBarBlockingUI> m_starsBar;
    WidgetPart<CitySurvivorAttributeElementUI> m_craftingElement;
    WidgetPart<CitySurvivorAttributeElementUI> m_militaryElement;
    WidgetPart<CitySurvivorAttributeElementUI> m_intelligenceElement;
    WidgetPart<CitySurvivorAttributeElementUI> m_survivalElement;
    WidgetPart<VantorButton> m_greenButton;
    WidgetPart<VantorButton> m_redButton;
    platform::Ref<VantorButton> m_boundEditName;
    platform::Ref<VantorButton> m_boundGreen;
    platform::Ref<VantorButton> m_boundRed;

    platform::Ref<Window> m_owner;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    // Owned by the city's list (or the factory) and valid while shown.
    CitySurvivorData* m_citySurvivorData = nullptr;
};

}  // namespace game
