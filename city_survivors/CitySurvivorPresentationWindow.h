// The window that presents a recruit fresh from a walkie-talkie: its name
// and two buttons, hire (the recruit joins the city and takes a bed when one
// is free) and discard (the recruit is dropped). The passport look, the
// stamp and the discard confirmation come with the survivor screens.
#pragma once

#include <string_view>

#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

struct CitySurvivorData;
class SurvivorPlayer;

class CitySurvivorPresentationWindow : public Window {
public:
    static constexpr std::string_view CITY_SURVIVOR_DATA = "CITY_SURVIVOR_DATA";
    static constexpr std::string_view SURVIVOR_PLAYER = "SURVIVOR_PLAYER";
    static constexpr std::string_view PRESENTATION_ANIM = "PRESENTATION_ANIM";

    CitySurvivorPresentationWindow();

    // Refused without "CITY_SURVIVOR_DATA"; "SURVIVOR_PLAYER" and
    // "PRESENTATION_ANIM" are optional.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    void Open(bool playSound) override;
    void Close(WindowCloseModes closeMode) override;

    // Closes, appends the recruit to the main local player's city, activates
    // it when a bed is free (the city scene then spawns it) and marks the
    // save changed; without a free bed it stays hired and inactive.
    void OnHireClicked(platform::GameObject* source);
    // Closes; the recruit is never stored.
    void OnDiscardClicked(platform::GameObject* source);

    // Parts set in code win over the template's paths.
    void SetParts(platform::Text* name, VantorButton* hire, VantorButton* discard) {
        m_nameText.Set(name);
        m_hireButton.Set(hire);
        m_discardButton.Set(discard);
    }

    CitySurvivorData* PresentedSurvivor() const { return m_citySurvivorData; }
    bool PresentationAnim() const { return m_presentationAnim; }
    platform::Text* NameLabel() const { return m_nameText.Get(); }
    VantorButton* HireButton() const { return m_hireButton.Get(); }
    VantorButton* DiscardButton() const { return m_discardButton.Get(); }

    void Awake() override;
    // The window's fields, and "m_nameText", "m_hireButton",
    // "m_discardButton" (paths below the window), all optional.
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_nameText, "m_nameText");
        f(m_hireButton, "m_hireButton");
        f(m_discardButton, "m_discardButton");
    }
    void Subscribe(bool subscribe);

    WidgetPart<platform::Text> m_nameText;
    WidgetPart<VantorButton> m_hireButton;
    WidgetPart<VantorButton> m_discardButton;
    platform::Ref<VantorButton> m_subscribedHire;
    platform::Ref<VantorButton> m_subscribedDiscard;

    // Owned by the factory until hired; valid while the window shows it.
    CitySurvivorData* m_citySurvivorData = nullptr;
    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    bool m_presentationAnim = false;
};

}  // namespace game
