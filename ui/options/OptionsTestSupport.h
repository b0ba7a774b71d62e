// Test fixture for the options screens: a widget world with stored
// preferences and text resources in the test's folder, a localization
// manager, the main local player with its survivor, a save manager, a
// quality controller, an analytics recorder, and every device setting back
// at its start-up value.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/input/Joysticks.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/SystemBrowser.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/FPSController.h"
#include "presentation/QualityController.h"
#include "presentation/SoundManager.h"
#include "save/SaveGameManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"
#include "services/notifications/NotificationsController.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/widgets/WidgetTesting.h"

namespace game::testing {

// The "options_event" events a tracker recorded, as (option, value).
inline std::vector<std::pair<std::string, std::string>> OptionsEventsOf(
    const RecordingTracker& tracker) {
    // Keeps the order in which the events were recorded, and keeps repeats, so a test can also
    // check that an option was reported once.
    std::vector<std::pair<std::string, std::string>> events;
    for (const AnalyticsFields& fields : tracker.FieldsOf("options_event")) {
        std::string option;
        std::string action;
        // Fields that do not hold a string are skipped. A string field named "option" gives the
        // first half of the pair and a string under another name the second; a half that is not
        // found stays empty.
        for (const auto& [name, value] : fields) {
            if (const auto* text = std::get_if<std::string>(&value))
                (name == "option" ? option : action) = *text;
        }
        events.emplace_back(option, action);
    }
    return events;
}

// A derived fixture that overrides SetUp must call this one first, since it sets the folders, the
// player and the managers that the screens look up. The settings it resets are static and would
// otherwise carry over from one test to the next.
class OptionsTest : public WidgetTest {
public:
    void SetUp() override {
        WidgetTest::SetUp();
        // Remembered before it is replaced, so that TearDown can put it back for tests outside
        // this fixture.
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        platform::Application::SetPersistentDataPath(Root() / "data");
        // The preferences of the test's own folder, empty.
        platform::PlayerPrefs::Load();
        // Written before the LocalizationManager is created below, so the texts are there when it
        // needs them. Each line holds a key, a comma and the text; a key used by a new test has to
        // be added to both languages.
        WriteFile("localization/LOC_EN",
                  "ENGLISH,English\nSPANISH,Spanish\nHIGH_FRAME_RATE,High frame rate\n"
                  "QUALITY_VERY_LOW,Very low\nQUALITY_LOW,Low\nQUALITY_MEDIUM,Medium\n"
                  "QUALITY_HIGH,High\nQUALITY_VERY_HIGH,Very high\nQUALITY_ULTRA,Ultra\n"
                  "_OFF,Off\n_AUTO,Auto\n_ON,On\n_OPTIONS,Options\n");
        WriteFile("localization/LOC_ES",
                  "ENGLISH,Inglés\nSPANISH,Español\nHIGH_FRAME_RATE,Alta tasa\n"
                  "QUALITY_VERY_LOW,Muy baja\nQUALITY_LOW,Baja\nQUALITY_MEDIUM,Media\n"
                  "QUALITY_HIGH,Alta\nQUALITY_VERY_HIGH,Muy alta\nQUALITY_ULTRA,Ultra\n"
                  "_OFF,No\n_AUTO,Auto\n_ON,Sí\n_OPTIONS,Opciones\n");
        // The device doubles the options change; the game's settings were
        // put back by the engine's reset.
        platform::Joysticks::Reset();
        platform::DeviceInfo::Reset();
        platform::Application::SetEditor(false);
        SurvivorPlayer::Init();
        // The tracker is in place before the components are created, so it can record events from
        // the start. It is a member of the fixture, which lets OptionsEvents read it later.
        AnalyticsService::Initialize(&analytics);

        localization =
            platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        platform::GameObject* controller = platform::GameObject::Create("Game Controller");
        quality = controller->AddComponent<QualityController>();
        saves = controller->AddComponent<SaveGameManager>();
        controller->AddComponent<NotificationsController>();
        player = controller->AddComponent<SurvivorPlayer>();
        // The options window finds its settings through the main local player, and its Initialize
        // fails without one.
        player->SetupPlayer(true, 0, "Ana", "ana-7", 1, 0.0f, Teams::None);
        player->SetLevel(7);
        survivor = platform::GameObject::Create("Survivor")->AddComponent<Survivor>();
        // Player and survivor are linked both ways. Closing the options window goes from the
        // player to the survivor to announce changed options, so the link from the player is
        // needed for that step.
        survivor->SetIsLocalPlayer(true);
        survivor->SetPlayer(player);
        player->SetSurvivor(survivor);
    }
    void TearDown() override {
        // The device doubles and the editor flag are reset first. The paths are restored after the
        // base tear-down, so anything it still writes goes to the test's folder and not to the
        // previous one.
        platform::Joysticks::Reset();
        platform::DeviceInfo::Reset();
        platform::Application::SetEditor(false);
        WidgetTest::TearDown();
        platform::Application::SetPersistentDataPath({});
        platform::Application::SetDataPath(m_previousDataPath);
    }

    // Refers to the player's own options, not to a copy, so a change made here is what a screen
    // sees.
    OptionsData& Options() { return player->OptionsData(); }

    std::vector<std::pair<std::string, std::string>> OptionsEvents() const {
        return OptionsEventsOf(analytics);
    }

    RecordingTracker analytics;
    // These point at components on game objects made in SetUp. The fixture does not delete them,
    // and they are null until SetUp has run.
    LocalizationManager* localization = nullptr;
    QualityController* quality = nullptr;
    SaveGameManager* saves = nullptr;
    SurvivorPlayer* player = nullptr;
    Survivor* survivor = nullptr;

protected:
    std::filesystem::path m_previousDataPath;
};

}  // namespace game::testing
