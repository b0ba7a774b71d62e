// The survivors management window: every city survivor of one player, a
// page at a time. The player switches survivors between active (in a bed,
// walking in the city) and inactive, sorts the list by its columns, reads
// the city's survivors against its maximum, the beds taken and the active
// survivors' attribute totals, and opens one survivor's configuration
// window. Coming back from a window stacked over it, it shows the same page
// in the same order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "city_survivors/CitySurvivorElementUI.h"
#include "city_survivors/SortCitySurvivors.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/WidgetPaths.h"
#include "ui/windows/Window.h"

namespace game {

class CitySurvivorsManagementLowerBarUI;
class CitySurvivorsManagementScrollUI;
class GlobalAttributePointsUI;
class SurvivorPlayer;
class WindowHeaderUI;

class SurvivorsManagementWindow : public Window, public ICitySurvivorDataListener {
public:
    static constexpr std::string_view PLAYER_PEER_ID = "PlayerPeerId";
    // The city's own list (SortCitySurvivors::CitySurvivorsList*), so the
    // window's sorting is the city's order.
    static constexpr std::string_view CITY_SURVIVORS_LIST = "CITY_SURVIVORS_LIST";
    static constexpr std::string_view PAGE = "PAGE";
    static constexpr std::string_view TITLE_KEY = "CITY_SURVIVORS_MANAGEMENT_WINDOW_TITLE";

    SurvivorsManagementWindow();

    // Refused without "PlayerPeerId", for a player the game controller does
    // not know, or without "CITY_SURVIVORS_LIST". Without "PAGE" the list is
    // first put in its default order and page 0 opens.
    bool Initialize(WindowOpenModes openMode, WindowParametersPtr parameters) override;
    // Shows the title.
    void Open(bool playSound) override;
    // Keeps the page in the table when another window is stacked over this
    // one, so it comes back on that page without re-sorting.
    void Close(WindowCloseModes closeMode) override;
    // After a row's switch: the beds, the attribute totals, every row's bed
    // colour, an autosave and the analytics event.
    void CitySurvivorUpdated(CitySurvivorData* citySurvivorData, bool active) override;

    void OnNextButton(platform::GameObject* source);
    void OnBackButton(platform::GameObject* source);

    SurvivorPlayer* Player() const { return m_survivorPlayer.Get(); }
    WindowHeaderUI* Header() const { return m_windowHeaderUI.Get(); }
    CitySurvivorsManagementScrollUI* ScrollUI() const { return m_scrollUI.Get(); }
    CitySurvivorsManagementLowerBarUI* LowerBarUI() const { return m_lowerBarUI.Get(); }
    const std::vector<platform::Ref<GlobalAttributePointsUI>>& GlobalAttributePointsUIs() const {
        return m_globalAttributePointsUI;
    }
    VantorButton* NextButton() const { return m_nextButton.Get(); }
    VantorButton* BackButton() const { return m_backButton.Get(); }
    platform::Text* PageText() const { return m_pageText.Get(); }

    void Awake() override;
    void OnDestroy() override;
    // The window's fields and, paths below the window, all optional:
    // "m_windowHeaderUI", "m_scrollUI", "m_lowerBarUI", "m_nextButton",
    // "m_backButton", "m_pageText" and the list "m_globalAttributePointsUI".
    void Deserialize(platform::JsonReader& reader) override;

private:
    template <class F>
    void ForEachPart(F&& f) {
        f(m_windowHeaderUI, "m_windowHeaderUI");
        f(m_scrollUI, "m_scrollUI");
        f(m_lowerBarUI, "m_lowerBarUI");
        f(m_nextButton, "m_nextButton");
        f(m_backButton, "m_backButton");
        f(m_pageText, "m_pageText");
    }
    void ResolveParts();
    void BindButtons(bool bind);
    // "<page + 1>/<pages>", back shown past the first page, next unless
    // this page is the last.
    void RefreshPageIndicator();

    WidgetPart<WindowHeaderUI> m_windowHeaderUI;
    WidgetPart<CitySurvivorsManagementScrollUI> m_scrollUI;
    WidgetPart<CitySurvivorsManagementLowerBarUI> m_lowerBarUI;
    WidgetPart<VantorButton> m_nextButton;
    WidgetPart<VantorButton> m_backButton;
    WidgetPart<platform::Text> m_pageText;
    std::vector<std::string> m_globalAttributePointsPaths;
    std::vector<platform::Ref<GlobalAttributePointsUI>> m_globalAttributePointsUI;
    bool m_partsResolved = false;
    platform::Ref<VantorButton> m_boundNextButton;
    platform::Ref<VantorButton> m_boundBackButton;

    platform::Ref<SurvivorPlayer> m_survivorPlayer;
    std::string m_stringBuilder;
};

}  // namespace game
