#include "ui/options/OptionsWindow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "camera_hud/DragCamera.h"
#include "camera_hud/PlayerUI.h"
#include "flow/GameVersion.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "presentation/GammaCorrection.h"
#include "presentation/QualityController.h"
#include "save/OptionsData.h"
#include "ui/GameUI.h"
#include "ui/options/OptionsTestSupport.h"
#include "ui/widgets/TabButtonUI.h"
#include "ui/widgets/VantorButton.h"
#include "ui/widgets/VantorText.h"
#include "ui/windows/WindowDirectory.h"
#include "ui/windows/WindowManager.h"

namespace game {
namespace {

using platform::GameObject;
using platform::LogCapture;

constexpr platform::Color kSelected{0.0f, 1.0f, 0.0f, 1.0f};
constexpr platform::Color kUnselected{0.5f, 0.5f, 0.5f, 1.0f};

std::string Node(std::string_view name, std::string_view components,
                 std::string_view children = "") {
    std::string node =
        R"({"name": ")" + std::string(name) + R"(", "components": [{"type": "RectTransform"})";
    if (!components.empty())
        node += ", " + std::string(components);
    node += "]";
    if (!children.empty())
        node += R"(, "children": [)" + std::string(children) + "]";
    return node + "}";
}
std::string Button(std::string_view name, std::string_view type = "VantorButton",
                   std::string_view children = "") {
    return Node(name,
                R"({"type": "Image"}, {"type": "Button"}, {"type": ")" + std::string(type) + "\"}",
                children);
}
std::string Tab(std::string_view name) {
    return Node(name,
                R"({"type": "Image"}, {"type": "Button"}, {"type": "VantorButton"},
                   {"type": "TabButtonUI", "m_button": "", "m_gameObjectToActivate": "Content"})",
                Node("Content", ""));
}
std::string Image(std::string_view name) {
    return Node(name, R"({"type": "Image"})");
}
std::string Text(std::string_view name) {
    return Node(name, R"({"type": "VantorText"})");
}
std::string Toggle(std::string_view name) {
    return Node(name, R"({"type": "Toggle"})", Image("Frame"));
}
std::string Slider(std::string_view name) {
    return Node(name, R"({"type": "Slider"})", Text("Value"));
}
std::string Dropdown(std::string_view name) {
    return Node(name, R"({"type": "Dropdown"})");
}

// The options window's template: four section tabs (one too many), two
// control tabs, every control, two gamepad icons.
std::string WindowTemplate() {
    const std::string fields = R"({"type": "OptionsWindow", "m_windowType": "OptionsWindow",
        "m_tabsButtons": ["Tabs/General", "Tabs/Graphics", "Tabs/Sound", "Tabs/Extra"],
        "m_controlTabsButtons": ["ControlTabs/Touch", "ControlTabs/Pad"],
        "m_languageDropDown": "Language",
        "m_notificationsToggle": "Notifications", "m_notificationsToggleFrame": "Notifications/Frame",
        "m_enableBatteryAndClockToggle": "Clock", "m_enableBatteryAndClockFrame": "Clock/Frame",
        "m_simpleControlButton": "Simple", "m_simpleControlButtonFrame": "Simple/Frame",
        "m_simpleControlCheck": "Simple/Check",
        "m_normalControlButton": "Normal", "m_normalButtonFrame": "Normal/Frame",
        "m_normalControlCheck": "Normal/Check",
        "m_qualityDropdown": "Quality",
        "m_fpsToggle": "Fps", "m_fpsToggleLabel": "FpsLabel", "m_fpsToggleFrame": "Fps/Frame",
        "m_batterySaveModeDropdown": "BatterySaving",
        "m_musicToggle": "Music", "m_musicToggleFrame": "Music/Frame",
        "m_musicSlider": "MusicSlider", "m_musicSliderValue": "MusicSlider/Value",
        "m_fxToggle": "Fx", "m_fxToggleFrame": "Fx/Frame",
        "m_fxSlider": "FxSlider", "m_fxSliderValue": "FxSlider/Value",
        "m_userId": "UserId", "m_userIdButton": "UserIdButton",
        "m_supportButton": "Support", "m_termsAndConditionsButton": "Terms",
        "m_privacyPolicyButton": "Privacy", "m_gameVersion": "Version",
        "m_gamepadButtonImages": ["Pad/Shoot", "Pad/Reload"],
        "m_gamepadImages": ["icons/Shoot", "icons/Reload"],
        "m_selectedColor": [0, 1, 0], "m_unselectedColor": [0.5, 0.5, 0.5],
        "m_supportEmail": "help@example.com",
        "m_publisherWebsite": "https://publisher.example"})";
    const std::string children =
        Node("Tabs", "",
             Tab("General") + "," + Tab("Graphics") + "," + Tab("Sound") + "," + Tab("Extra")) +
        "," + Node("ControlTabs", "", Tab("Touch") + "," + Tab("Pad")) + "," +
        Dropdown("Language") + "," + Toggle("Notifications") + "," + Toggle("Clock") + "," +
        Button("Simple", "VantorButton", Image("Frame") + "," + Node("Check", "")) + "," +
        Button("Normal", "VantorButton", Image("Frame") + "," + Node("Check", "")) + "," +
        Dropdown("Quality") + "," + Toggle("Fps") + "," + Text("FpsLabel") + "," +
        Dropdown("BatterySaving") + "," + Toggle("Music") + "," + Slider("MusicSlider") + "," +
        Toggle("Fx") + "," + Slider("FxSlider") + "," + Text("UserId") + "," +
        Button("UserIdButton", "VantorShareButton") + "," + Button("Support") + "," +
        Button("Terms") + "," + Button("Privacy") + "," + Node("Version", R"({"type": "Text"})") +
        "," + Node("Pad", "", Image("Shoot") + "," + Image("Reload"));
    return Node("Options", fields, children);
}

class OptionsWindowTest : public testing::OptionsTest {
public:
    void SetUp() override {
        OptionsTest::SetUp();
        WriteFile("definitions/icons/Shoot.json",
                  R"({"type": "PlatformUIIconSO", "m_playerAction": "Shoot",
                      "m_playstationImage": "ps_r2", "m_xboxImage": "xbox_rt"})");
        WriteFile("definitions/icons/Reload.json",
                  R"({"type": "PlatformUIIconSO", "m_playerAction": "Reload",
                      "m_playstationImage": "ps_square", "m_xboxImage": "xbox_x"})");
        WriteFile("templates/OptionsWindow.json", WindowTemplate());
        // The shipped icons, for the shipped template; the definitions are
        // listed once, at the first load.
        for (const char* icon : {"Move", "Shoot", "Reload", "Interact"}) {
            const std::string path = std::string("definitions/gamepad/") + icon + ".json";
            CopyShipped(path, path);
        }

        GameObject* root = GameObject::Create("GameUI");
        root->SetActive(false);
        std::vector<GameUILayer> layers;
        int order = 0;
        for (GameUILayerTypes type : {GameUILayerTypes::Gameplay, GameUILayerTypes::WindowLevel1,
                                      GameUILayerTypes::WindowLevel2}) {
            platform::Canvas* canvas = MakeCanvas(ToString(type), order++);
            canvas->gameObject()->AddComponent<platform::CanvasGroup>();
            layers.emplace_back(type, canvas, IsWindowLevel(type));
        }
        auto* gameUI = root->AddComponent<GameUI>();
        gameUI->SetLayers(std::move(layers));
        gameUI->SetDragCamera(GameObject::Create("DragCamera")->AddComponent<DragCamera>());
        root->AddComponent<WindowManager>();
        GameObject* directoryObject = GameObject::Create("Directory");
        directoryObject->transform()->SetParent(root->transform(), false);
        auto* directory = directoryObject->AddComponent<WindowDirectory>();
        root->SetActive(true);
        // Made awake, as the scene's windows are, then closed.
        GameObject* go = platform::Instantiate("OptionsWindow", directoryObject->transform());
        ASSERT_NE(go, nullptr);
        window = go->GetComponent<OptionsWindow>();
        ASSERT_NE(window, nullptr);
        go->SetActive(false);
        directory->SetWindows({window});

        hud = GameObject::Create("HUD")->AddComponent<PlayerUI>();
        clock = GameObject::Create("Clock");
        hud->SetBatteryAndClock(clock);
        hud->SetSurvivor(survivor);
    }

    void CopyShipped(const std::string& relative, const std::string& to) {
        std::ifstream in(std::filesystem::path(SURVIVOR_ASSETS_DIR) / relative);
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << relative;
        WriteFile(to, text.str());
    }
    template <class T>
    T* Part(std::string_view path) const {
        platform::Transform* t = window->transform()->Find(path);
        return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    GameObject* Object(std::string_view path) const {
        platform::Transform* t = window->transform()->Find(path);
        return t != nullptr ? t->gameObject() : nullptr;
    }
    std::vector<std::string> OptionTexts(std::string_view path) const {
        std::vector<std::string> texts;
        for (const auto& option : Part<platform::Dropdown>(path)->options())
            texts.push_back(option.text);
        return texts;
    }
    std::string Label(std::string_view path) const {
        return Part<VantorText>(path)->GetUnfixedText();
    }
    bool Open() {
        Window* opened = nullptr;
        LogCapture quiet;
        return WindowDirectory::OpenOptionsWindow(opened) && opened == window;
    }
    void Close() {
        LogCapture quiet;
        window->OnCloseButton();
    }
    // Lets the debounced save of the opening run, so a later request shows.
    void SettleSaves() {
        LogCapture quiet;
        Frames(20);
        ASSERT_FALSE(saves->HasPendingSave());
    }
    void Click(std::string_view path) { Part<VantorButton>(path)->OnClick(); }

    OptionsWindow* window = nullptr;
    PlayerUI* hud = nullptr;
    GameObject* clock = nullptr;
};

TEST_F(OptionsWindowTest, OpeningShowsTheRecordAndTheDeviceSettingsSilently) {
    Options().SetUseSimpleControllers(true);
    Options().SetEnableBatteryAndTime(true);
    Options().SetMusicActivated(true);
    Options().SetMusicVolume(0.756f);
    Options().SetFXActivated(false);
    Options().SetFXVolume(0.4f);
    QualityController::LoadCustomSettings(QualityEnum::Medium);
    FPSController::SetIsHighFrameRate(true);
    BatterySavingMode::SetState(BatterySavingMode::StateEnum::Auto);
    platform::Application::SetVersion("2.4.1");

    ASSERT_TRUE(Open());
    EXPECT_EQ(OptionTexts("Language"), (std::vector<std::string>{"English", "Spanish"}));
    EXPECT_EQ(Part<platform::Dropdown>("Language")->value(), 0);
    EXPECT_EQ(OptionTexts("Quality"), (std::vector<std::string>{"Very low", "Low", "Medium", "High",
                                                                "Very high", "Ultra"}));
    EXPECT_EQ(Part<platform::Dropdown>("Quality")->value(), 2);
    EXPECT_EQ(OptionTexts("BatterySaving"), (std::vector<std::string>{"Off", "Auto", "On"}));
    EXPECT_EQ(Part<platform::Dropdown>("BatterySaving")->value(), 1);
    EXPECT_TRUE(Part<platform::Toggle>("Fps")->isOn());
    EXPECT_EQ(Part<platform::Image>("Fps/Frame")->color(), kSelected);
    EXPECT_TRUE(Part<platform::Toggle>("Clock")->isOn());
    EXPECT_FALSE(Part<platform::Toggle>("Notifications")->isOn());
    EXPECT_EQ(Part<platform::Image>("Notifications/Frame")->color(), kUnselected);

    EXPECT_TRUE(Part<platform::Toggle>("Music")->isOn());
    EXPECT_TRUE(Object("MusicSlider")->activeSelf());
    EXPECT_FLOAT_EQ(Part<platform::Slider>("MusicSlider")->value(), 0.756f);
    EXPECT_EQ(Label("MusicSlider/Value"), "75") << "hundredths, cut to a whole number";
    EXPECT_FALSE(Part<platform::Toggle>("Fx")->isOn());
    EXPECT_FALSE(Object("FxSlider")->activeSelf());
    EXPECT_EQ(Part<platform::Image>("Fx/Frame")->color(), kUnselected);

    EXPECT_EQ(Part<platform::Image>("Simple/Frame")->color(), kSelected);
    EXPECT_TRUE(Object("Simple/Check")->activeSelf());
    EXPECT_EQ(Part<platform::Image>("Normal/Frame")->color(), kUnselected);
    EXPECT_FALSE(Object("Normal/Check")->activeSelf());

    EXPECT_EQ(Label("UserId"), "ana-7");
    EXPECT_EQ(Part<platform::Text>("Version")->text(), GameVersion::GetGameVersionFormat());

    // Four template tabs: the fourth is hidden and dropped; the first shows.
    ASSERT_EQ(window->TabsButtons().size(), 3u);
    EXPECT_FALSE(Object("Tabs/Extra")->activeSelf());
    EXPECT_TRUE(Object("Tabs/General/Content")->activeSelf());
    EXPECT_FALSE(Object("Tabs/Graphics/Content")->activeSelf());
    EXPECT_TRUE(Object("ControlTabs/Touch/Content")->activeSelf());
    EXPECT_FALSE(Object("ControlTabs/Pad/Content")->activeSelf());

    // Nothing changed, but the opening asks for one forced save.
    EXPECT_FALSE(window->NeedToSaveGame());
    EXPECT_TRUE(saves->HasPendingSave());
    EXPECT_TRUE(OptionsEvents().empty());
}

// The shipped template names every control by a path that exists.
TEST_F(OptionsWindowTest, TheShippedTemplateResolvesEveryControlAndOpens) {
    CopyShipped("templates/OptionsWindow.json", "templates/ShippedOptionsWindow.json");
    platform::LogCapture log;
    platform::ContentErrors errors;
    auto tmpl = platform::ObjectTemplate::Load("ShippedOptionsWindow", &errors);
    ASSERT_NE(tmpl, nullptr) << errors.ToString();
    GameObject* go = tmpl->Instantiate(window->transform()->parent(), errors);
    ASSERT_NE(go, nullptr) << errors.ToString();
    auto* shipped = go->GetComponent<OptionsWindow>();
    go->SetActive(false);
    ASSERT_TRUE(shipped->Initialize(WindowOpenModes::Single, MakeWindowParameters()));
    shipped->Open(false);
    for (const auto& entry : log.Entries()) {
        if (entry.type == platform::LogType::Error)
            ADD_FAILURE() << entry.message;
    }
    EXPECT_EQ(shipped->TabsButtons().size(), 3u);
    const auto* quality = shipped->transform()
                              ->Find("Tabs/Graphics/Content/Quality")
                              ->gameObject()
                              ->GetComponent<platform::Dropdown>();
    EXPECT_EQ(quality->options().size(), 6u);
}

// The shipped graphics tab holds the gamma calibration: the slider previews,
// apply stores the correction, reset previews no correction again, and the
// next opening shows what was stored.
TEST_F(OptionsWindowTest, TheShippedGraphicsTabCalibratesTheGamma) {
    CopyShipped("templates/OptionsWindow.json", "templates/ShippedOptionsWindow.json");
    platform::ContentErrors errors;
    auto tmpl = platform::ObjectTemplate::Load("ShippedOptionsWindow", &errors);
    ASSERT_NE(tmpl, nullptr) << errors.ToString();
    GameObject* go = tmpl->Instantiate(window->transform()->parent(), errors);
    ASSERT_NE(go, nullptr) << errors.ToString();
    auto* shipped = go->GetComponent<OptionsWindow>();
    go->SetActive(false);
    ASSERT_TRUE(shipped->Initialize(WindowOpenModes::Single, MakeWindowParameters()));
    shipped->Open(false);
    const auto find = [go](std::string_view path) {
        platform::Transform* t = go->transform()->Find(path);
        return t != nullptr ? t->gameObject() : nullptr;
    };
    ASSERT_NE(find("Tabs/Graphics"), nullptr);
    find("Tabs/Graphics")->GetComponent<VantorButton>()->OnClick();
    Frames(1);
    GameObject* gamma = find("Tabs/Graphics/Content/Gamma");
    ASSERT_NE(gamma, nullptr);
    ASSERT_TRUE(gamma->activeInHierarchy()) << "the graphics tab shows the panel";
    const auto* panel = gamma->GetComponent<GammaCorrection>();
    auto* slider = find("Tabs/Graphics/Content/Gamma/Slider")->GetComponent<platform::Slider>();
    const auto* value = find("Tabs/Graphics/Content/Gamma/Value")->GetComponent<platform::Text>();
    ASSERT_TRUE(panel != nullptr && slider != nullptr && value != nullptr);
    ASSERT_NE(panel->PreviewMaterial(), nullptr);
    const auto preview = [panel] {
        return panel->PreviewMaterial()->GetFloat(GammaCorrection::GAMMA);
    };
    EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "no correction stored";

    slider->SetValue(0.75f);
    EXPECT_FLOAT_EQ(preview(), 3.0f);
    EXPECT_EQ(value->text(), "ᵞ = 1 / 3.0");
    find("Tabs/Graphics/Content/Gamma/Apply")->GetComponent<VantorButton>()->OnClick();
    EXPECT_NEAR(QualityController::GammaCorrection(), 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(platform::PlayerPrefs::GetFloat(QualityController::GAMMA_CORR), 1.0f / 3.0f, 1e-4f);

    find("Tabs/Graphics/Content/Gamma/Reset")->GetComponent<VantorButton>()->OnClick();
    EXPECT_FLOAT_EQ(slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(preview(), 1.0f);
    EXPECT_NEAR(QualityController::GammaCorrection(), 1.0f / 3.0f, 1e-4f)
        << "reset applies nothing";

    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(slider->value(), 0.75f) << "the next opening shows the stored correction";
    EXPECT_FLOAT_EQ(preview(), 3.0f);
}

TEST_F(OptionsWindowTest, ClosingUntouchedSendsNothingAppliesNothingAndSavesNothing) {
    Options().SetUseSimpleControllers(true);
    ASSERT_TRUE(Open());
    SettleSaves();
    Close();
    EXPECT_TRUE(OptionsEvents().empty());
    EXPECT_FALSE(saves->HasPendingSave());
    EXPECT_FALSE(survivor->AutoAim360()) << "the survivor was not told";
    EXPECT_TRUE(clock->activeSelf()) << "the HUD was not re-checked";
}

// Each setting, changed through its control, lands where it lives and sends
// its one event with its value when the window closes.
TEST_F(OptionsWindowTest, EachChangedSettingIsKeptAndReportedOnceOnClose) {
    Options().SetMusicVolume(0.756f);
    Options().SetFXActivated(false);
    Options().SetFXVolume(0.4f);
    Options().SetUseSimpleControllers(true);
    Options().SetEnableBatteryAndTime(true);
    FPSController::SetIsHighFrameRate(true);
    struct Case {
        const char* option;
        std::string value;
        std::function<void(OptionsWindowTest&)> act;
        std::function<void(OptionsWindowTest&)> check;
    };
    using T = OptionsWindowTest;
    const std::vector<Case> cases = {
        {"MusicToggle", "False", [](T& t) { t.Part<platform::Toggle>("Music")->SetIsOn(false); },
         [](T& t) {
             EXPECT_FALSE(t.Options().MusicActivated());
             EXPECT_NEAR(SoundManager::MusicMixerLevel(), 20.0f * std::log10(0.01f), 1e-4f)
                 << "muted to 0.01, not 0";
             EXPECT_FALSE(t.Object("MusicSlider")->activeSelf());
         }},
        {"MusicToggle", "True", [](T& t) { t.Part<platform::Toggle>("Music")->SetIsOn(true); },
         [](T& t) {
             EXPECT_TRUE(t.Options().MusicActivated());
             EXPECT_NEAR(SoundManager::MusicMixerLevel(), 20.0f * std::log10(0.756f), 1e-4f)
                 << "the saved volume comes back";
             EXPECT_TRUE(t.Object("MusicSlider")->activeSelf());
             EXPECT_FLOAT_EQ(t.Part<platform::Slider>("MusicSlider")->value(), 0.756f);
         }},
        {"MusicVolume", "50", [](T& t) { t.Part<platform::Slider>("MusicSlider")->SetValue(0.5f); },
         [](T& t) {
             EXPECT_FLOAT_EQ(t.Options().MusicVolume(), 0.5f);
             EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("MUSIC_VOLUME_KEY"), 0.5f);
             EXPECT_EQ(t.Label("MusicSlider/Value"), "50");
         }},
        {"FXToggle", "True", [](T& t) { t.Part<platform::Toggle>("Fx")->SetIsOn(true); },
         [](T& t) {
             EXPECT_TRUE(t.Options().FXActivated());
             EXPECT_NEAR(SoundManager::FXMixerLevel(), 20.0f * std::log10(0.4f), 1e-4f);
             EXPECT_TRUE(t.Object("FxSlider")->activeSelf());
         }},
        {"FXVolume", "25", [](T& t) { t.Part<platform::Slider>("FxSlider")->SetValue(0.25f); },
         [](T& t) {
             EXPECT_FLOAT_EQ(t.Options().FXVolume(), 0.25f);
             EXPECT_FLOAT_EQ(platform::PlayerPrefs::GetFloat("FX_VOLUME_KEY"), 0.25f);
         }},
        {"Quality", "QUALITY_VERY_HIGH",
         [](T& t) { t.Part<platform::Dropdown>("Quality")->SetValue(4); },
         [](T&) {
             EXPECT_EQ(QualityController::QualityLevel(), QualityEnum::VeryHigh);
             EXPECT_EQ(platform::PlayerPrefs::GetInt("URP_QUALITY"), 9);
         }},
        {"BatterySavingMode", "_ON",
         [](T& t) { t.Part<platform::Dropdown>("BatterySaving")->SetValue(2); },
         [](T& t) {
             EXPECT_EQ(platform::PlayerPrefs::GetInt("BATTERY_MODE", -1), 2);
             EXPECT_EQ(BatterySavingMode::State(), BatterySavingMode::StateEnum::On);
             EXPECT_EQ(t.Part<platform::Dropdown>("BatterySaving")->value(), 2);
         }},
        {"Language", "SPANISH", [](T& t) { t.Part<platform::Dropdown>("Language")->SetValue(1); },
         [](T& t) {
             EXPECT_EQ(t.Options().IndexOfLanguage(), 1);
             EXPECT_EQ(t.localization->CurrentLanguageIndex(), 1);
             EXPECT_EQ(t.OptionTexts("Language"), (std::vector<std::string>{"Inglés", "Español"}));
             EXPECT_EQ(t.OptionTexts("BatterySaving"),
                       (std::vector<std::string>{"No", "Auto", "Sí"}));
             EXPECT_EQ(t.Label("FpsLabel"), "Alta tasa");
         }},
        {"Controls", "Advanced", [](T& t) { t.Click("Normal"); },
         [](T& t) {
             EXPECT_FALSE(t.Options().UseSimpleControllers());
             EXPECT_TRUE(t.Object("Normal/Check")->activeSelf());
             EXPECT_FALSE(t.Object("Simple/Check")->activeSelf());
         }},
        {"Notifications", "True",
         [](T& t) { t.Part<platform::Toggle>("Notifications")->SetIsOn(true); },
         [](T& t) {
             EXPECT_TRUE(t.Options().EnableNotifications());
             EXPECT_EQ(platform::PlayerPrefs::GetInt("notif_status"), 1);
             EXPECT_EQ(t.Part<platform::Image>("Notifications/Frame")->color(), kSelected);
         }},
        {"EnableBatteryAndClock", "False",
         [](T& t) { t.Part<platform::Toggle>("Clock")->SetIsOn(false); },
         [](T& t) { EXPECT_FALSE(t.Options().EnableBatteryAndTime()); }},
        {"FpsToggle", "False", [](T& t) { t.Part<platform::Toggle>("Fps")->SetIsOn(false); },
         [](T& t) {
             EXPECT_FALSE(FPSController::IsHighFrameRate());
             EXPECT_EQ(platform::PlayerPrefs::GetInt("HIGH_FPS", -1), 0);
             EXPECT_EQ(t.Part<platform::Image>("Fps/Frame")->color(), kUnselected);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.value);
        analytics.Clear();
        ASSERT_TRUE(Open());
        SettleSaves();
        c.act(*this);
        EXPECT_TRUE(window->NeedToSaveGame());
        c.check(*this);
        Close();
        EXPECT_EQ(OptionsEvents(),
                  (std::vector<std::pair<std::string, std::string>>{{c.option, c.value}}));
        EXPECT_TRUE(saves->HasPendingSave()) << "closing after a change saves";
    }
}

// A mute turns only the mixer down: the stored volumes, which the next start
// reads, stay the player's even if the game quits before the window closes.
TEST_F(OptionsWindowTest, MutingKeepsTheStoredVolumes) {
    Options().SetMusicVolume(0.756f);
    Options().SetFXVolume(0.4f);
    platform::PlayerPrefs::SetFloat("MUSIC_VOLUME_KEY", 0.756f);
    platform::PlayerPrefs::SetFloat("FX_VOLUME_KEY", 0.4f);
    ASSERT_TRUE(Open());
    Part<platform::Toggle>("Music")->SetIsOn(false);
    Part<platform::Toggle>("Fx")->SetIsOn(false);
    EXPECT_NEAR(SoundManager::MusicMixerLevel(), 20.0f * std::log10(0.01f), 1e-4f);
    EXPECT_NEAR(SoundManager::FXMixerLevel(), 20.0f * std::log10(0.01f), 1e-4f);

    OptionsData next;
    next.LoadPlayerPrefs();
    EXPECT_FLOAT_EQ(next.MusicVolume(), 0.756f);
    EXPECT_FLOAT_EQ(next.FXVolume(), 0.4f);
}

TEST_F(OptionsWindowTest, ClosingAfterAChangeAppliesTheOptionsToTheSurvivorAndTheHud) {
    Options().SetEnableBatteryAndTime(false);
    clock->SetActive(false);
    ASSERT_TRUE(Open());
    Click("Simple");
    Part<platform::Toggle>("Clock")->SetIsOn(true);
    EXPECT_FALSE(survivor->AutoAim360()) << "applied only on close";
    Close();
    EXPECT_TRUE(survivor->AutoAim360());
    EXPECT_TRUE(clock->activeSelf());
    // Several changes: one event each, in the fixed order.
    EXPECT_EQ(OptionsEvents(), (std::vector<std::pair<std::string, std::string>>{
                                   {"Controls", "Simple"}, {"EnableBatteryAndClock", "True"}}));

    // A second close (the window waited in the stack) reports nothing again.
    analytics.Clear();
    window->Close(WindowCloseModes::NonUserControlled);
    EXPECT_TRUE(OptionsEvents().empty());
}

TEST_F(OptionsWindowTest, ChoosingTheLanguageInUseChangesNothing) {
    ASSERT_TRUE(Open());
    window->LanguageCallback(localization->CurrentLanguageIndex());
    EXPECT_FALSE(window->NeedToSaveGame());
    Close();
    EXPECT_TRUE(OptionsEvents().empty());
}

TEST_F(OptionsWindowTest, ASavedLanguageOtherThanTheLoadedOneIsLoadedAndSavedWithoutAnEvent) {
    Options().SetIndexOfLanguage(1);
    ASSERT_TRUE(Open());
    EXPECT_EQ(localization->CurrentLanguageIndex(), 1);
    EXPECT_TRUE(window->NeedToSaveGame());
    SettleSaves();
    Close();
    EXPECT_TRUE(OptionsEvents().empty());
    EXPECT_TRUE(saves->HasPendingSave());
}

TEST_F(OptionsWindowTest, ALanguageOutsideTheTableLoadsTheFirstLanguage) {
    Options().SetIndexOfLanguage(1);
    ASSERT_TRUE(Open());
    LogCapture quiet;
    window->LanguageCallback(40);
    EXPECT_EQ(localization->CurrentLanguageIndex(), 0);
}

TEST_F(OptionsWindowTest, BelowUltraTheQualityListHasFiveEntriesAndTheFifthIsVeryHigh) {
    QualityController::SetMaximumQuality(QualityEnum::VeryHigh);
    ASSERT_TRUE(Open());
    EXPECT_EQ(OptionTexts("Quality").size(), 5u);
    Part<platform::Dropdown>("Quality")->SetValue(4);
    EXPECT_EQ(QualityController::QualityLevel(), QualityEnum::VeryHigh);
}

TEST_F(OptionsWindowTest, QualityIndicesAndLevelsMapBothWaysWithHighForAnythingElse) {
    const std::vector<std::pair<int, QualityEnum>> table = {
        {0, QualityEnum::VeryLow}, {1, QualityEnum::Low},      {2, QualityEnum::Medium},
        {3, QualityEnum::High},    {4, QualityEnum::VeryHigh}, {5, QualityEnum::Ultra}};
    for (const auto& [index, level] : table) {
        EXPECT_EQ(OptionsWindow::GetQualityEnum(index), level) << index;
        EXPECT_EQ(OptionsWindow::GetQualityInt(level), index) << index;
    }
    EXPECT_EQ(OptionsWindow::GetQualityEnum(-1), QualityEnum::High);
    EXPECT_EQ(OptionsWindow::GetQualityEnum(6), QualityEnum::High);
    EXPECT_EQ(OptionsWindow::GetQualityInt(static_cast<QualityEnum>(7)), 3);
}

TEST_F(OptionsWindowTest, GamepadIconsMatchTheFirstConnectedGamepad) {
    struct Case {
        std::vector<std::string> gamepads;
        std::vector<std::string> sprites;
    };
    const std::vector<Case> cases = {
        {{}, {"xbox_rt", "xbox_x"}},
        {{"Sony Interactive Entertainment Wireless Controller"}, {"ps_r2", "ps_square"}},
        {{"Xbox Wireless Controller"}, {"xbox_rt", "xbox_x"}},
        {{"Generic USB Pad", "Sony DualSense"}, {"xbox_rt", "xbox_x"}},
    };
    for (const Case& c : cases) {
        platform::Joysticks::Reset();
        for (const std::string& name : c.gamepads)
            platform::Joysticks::Connect(name);
        ASSERT_TRUE(Open());
        EXPECT_EQ(Part<platform::Image>("Pad/Shoot")->sprite(), c.sprites[0]);
        EXPECT_EQ(Part<platform::Image>("Pad/Reload")->sprite(), c.sprites[1]);
        Close();
    }
}

TEST_F(OptionsWindowTest, AfterSeveralOpeningsEachPressActsOnce) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Open());
        Close();
    }
    ASSERT_TRUE(Open());
    platform::DeviceInfo::SetSdkLevel(33);
    platform::LocalNotifications::SetPermissionAnswer(platform::PermissionAnswer::Granted);
    Click("Terms");
    Part<platform::Toggle>("Notifications")->SetIsOn(true);
    EXPECT_EQ(platform::SystemBrowser::OpenedUrls(),
              (std::vector<std::string>{"https://publisher.example/terms-and-conditions/"}));
    EXPECT_EQ(platform::LocalNotifications::PermissionRequests(), 1);
}

TEST_F(OptionsWindowTest, ARefusedNotificationPermissionTurnsTheOptionBackOffOnScreen) {
    platform::DeviceInfo::SetSdkLevel(33);
    platform::LocalNotifications::SetPermissionAnswer(platform::PermissionAnswer::Denied);
    ASSERT_TRUE(Open());
    LogCapture quiet;  // the info popup is not part of this UI
    Part<platform::Toggle>("Notifications")->SetIsOn(true);
    EXPECT_FALSE(Options().EnableNotifications());
    EXPECT_FALSE(Part<platform::Toggle>("Notifications")->isOn());
    EXPECT_EQ(Part<platform::Image>("Notifications/Frame")->color(), kUnselected);
}

TEST_F(OptionsWindowTest, TheIdIsSharedAndThePagesOpenUnderThePublisherSite) {
    ASSERT_TRUE(Open());
    Click("UserIdButton");
    ASSERT_EQ(platform::ShareSheet::Started().size(), 1u);
    EXPECT_EQ(platform::ShareSheet::Started().front().text, "ana-7");
    Click("Privacy");
    Click("Terms");
    EXPECT_EQ(platform::SystemBrowser::OpenedUrls(),
              (std::vector<std::string>{"https://publisher.example/privacy-policy/",
                                        "https://publisher.example/terms-and-conditions/"}));
    Close();
    EXPECT_TRUE(OptionsEvents().empty()) << "sharing and pages change no setting";
}

std::string PercentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST_F(OptionsWindowTest, TheSupportMailCarriesTheDeviceFactsAndThePlayerLevel) {
    platform::Application::SetVersion("2.4.1");
    platform::DeviceInfo::SetDeviceModel("Pixel 7");
    platform::DeviceInfo::SetOperatingSystem("Android OS 14 / API-34");
    platform::DeviceInfo::SetDeviceUniqueIdentifier("device-123");
    ASSERT_TRUE(Open());
    Click("Support");
    const auto& opened = platform::SystemBrowser::OpenedUrls();
    ASSERT_EQ(opened.size(), 1u);
    const std::string prefix = "mailto:help@example.com?subject=Feedback%20on%20Dunmere&body=";
    ASSERT_EQ(opened[0].rfind(prefix, 0), 0u) << opened[0];
    EXPECT_EQ(PercentDecode(opened[0].substr(prefix.size())),
              "WRITE YOUR MESSAGE HERE\n\n\n\n____________________________\n\n"
              "Please Do Not Modify This\n\nModel: Pixel 7\n\nOS: Android OS 14 / API-34\n\n"
              "Version: 2.4.1\n\nDeviceID: device-123\n\nPlayer level: 7\n\n"
              "____________________________\n\n");
    EXPECT_EQ(opened[0].find_first_of(" \n/"), std::string::npos) << "all escaped";
    Close();
    EXPECT_TRUE(OptionsEvents().empty());
}

TEST(OptionsWindowEscapeTest, EscapingKeepsUnreservedCharactersAndEncodesTheRest) {
    const std::vector<std::pair<std::string, std::string>> table = {
        {"a b", "a%20b"},         {"a+b", "a%2Bb"},
        {"line\n", "line%0A"},    {"\xC3\xB1", "%C3%B1"},
        {"A-z_0.9~", "A-z_0.9~"}, {"50%", "50%25"},
        {"?&=#", "%3F%26%3D%23"}, {"", ""},
    };
    LogCapture quiet;
    for (const auto& [text, escaped] : table)
        EXPECT_EQ(OptionsWindow::MyEscapeURL(text), escaped) << text;
}

}  // namespace
}  // namespace game
