#include "flow/LoadingScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flow/GameConfig.h"
#include "flow/GameVersion.h"
#include "needs/VitalStateDirectory.h"
#include "needs/VitalStateSO.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/services/SystemBrowser.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTesting.h"
#include "player/SurvivorPlayer.h"
#include "save/SerializableActorData.h"
#include "services/FeatureConfig.h"
#include "ui/widgets/VantorText.h"
#include "world_map/MissionConfig.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Image;
using platform::LogCapture;
using platform::LogType;

LevelSceneInfo Info(std::string prefix, std::string image = "") {
    LevelSceneInfo info;
    info.SetLevelNameKey(prefix + "_NAME");
    info.SetSceneDesc(prefix + "_DESC");
    info.SetLevelType(prefix + "_TYPE");
    info.SetSceneImagePath(std::move(image));
    return info;
}

class LoadingScreenTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LoadingScreen::ResetOnInit();
        platform::PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        LoadingScreen::ResetOnInit();
        platform::PlayerPrefs::ResetForTests();
        UiTest::TearDown();
    }

    // A screen with every part, hidden as a template is until shown.
    LoadingScreen* MakeScreen() {
        GameObject* go = GameObject::Create("Loading Screen");
        group = go->AddComponent<platform::CanvasGroup>();
        screen = go->AddComponent<LoadingScreen>();
        bar = go->AddComponent<LoadingBar>();
        fill = MakeImage(go, "Fill", {})->GetComponent<Image>();
        bar->SetFillImages({fill});
        screen->SetLoadingBar(bar);
        defaultText = MakeElement(go, "Loading", {});
        screen->SetDefaultLoadingText(defaultText);
        nameText = MakeElement(go, "Name", {})->AddComponent<VantorText>();
        descText = MakeElement(go, "Desc", {})->AddComponent<VantorText>();
        typeObject = MakeElement(go, "Type", {});
        typeText = MakeElement(typeObject, "TypeText", {})->AddComponent<VantorText>();
        screen->SetLevelTexts(nameText, descText, typeObject, typeText);
        background = MakeImage(go, "Background", {})->GetComponent<Image>();
        screen->SetLevelBgImage(background);
        difficulty = MakeElement(go, "Difficulty", {});
        screen->SetDifficulty(difficulty);
        screen->SetLevelInfos(Info("DEFAULT"), Info("CITY", "City Background"),
                              Info("MAP", "Map Background"));
        go->SetActive(false);
        return screen;
    }

    // No language is loaded: every text shows its key, and each look-up's
    // error stays off the output.
    LogCapture quiet;
    platform::CanvasGroup* group = nullptr;
    LoadingScreen* screen = nullptr;
    LoadingBar* bar = nullptr;
    Image* fill = nullptr;
    GameObject* defaultText = nullptr;
    VantorText* nameText = nullptr;
    VantorText* descText = nullptr;
    GameObject* typeObject = nullptr;
    VantorText* typeText = nullptr;
    Image* background = nullptr;
    GameObject* difficulty = nullptr;
};

TEST_F(LoadingScreenTest, BarShowsReportedOverAnnouncedStepsClampedAndWarnsBeyondTotal) {
    struct Case {
        int announced;
        int reported;
        float progress;
        size_t warnings;
        const char* warning;
    };
    const Case cases[] = {
        {4, 1, 0.25f, 0, nullptr},
        {7, 7, 1.0f, 0, nullptr},
        {7, 8, 1.0f, 1, "Current loading step 8 is major than the amount of steps: 7"},
        {0, 2, 0.0f, 2, "Current loading step 2 is major than the amount of steps: 0"},
    };
    MakeScreen();
    screen->SetCanDoFadeIn(false);
    screen->Toggle(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.announced << " announced, " << c.reported);
        LoadingScreen::ResetOnInit();
        screen->Toggle(true);
        fill->SetFillAmount(0.5f);
        LogCapture log;
        LoadingScreen::AddLoadingSteps(c.announced);
        for (int i = 0; i < c.reported; ++i)
            LoadingScreen::IncreaseLoadingStep();
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.progress);
        EXPECT_EQ(log.Count(LogType::Warning), c.warnings);
        if (c.warning != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
        }
    }
}

TEST_F(LoadingScreenTest, StepsReportedBeforeAnyScreenCountForTheScreenShownLater) {
    LoadingScreen::AddLoadingSteps(4);
    LoadingScreen::IncreaseLoadingStep();
    EXPECT_EQ(LoadingScreen::ActiveLoading(), nullptr);

    MakeScreen();
    fill->SetFillAmount(0.0f);
    screen->Toggle(true);  // the fade-in pushes the progress so far
    EXPECT_EQ(LoadingScreen::ActiveLoading(), screen);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    screen->AddLoadingStepsNonStatic(4);
    screen->IncreaseLoadingStepNonStatic();
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    EXPECT_EQ(LoadingScreen::LoadingCurrentStep(), 2);
    EXPECT_EQ(LoadingScreen::LoadingMaxStep(), 8);
}

TEST_F(LoadingScreenTest, FadeInRisesToOpaqueAndFadeOutHidesAndClearsTheCounters) {
    MakeScreen();
    screen->SetSceneInfo("City", nullptr, false);
    EXPECT_FLOAT_EQ(screen->Toggle(true), LoadingScreen::FADE_LENGTH);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    Frames(2, 0.25f);
    EXPECT_GT(group->alpha(), 0.0f);
    EXPECT_LT(group->alpha(), 1.0f);
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);

    LoadingScreen::AddLoadingSteps(3);
    LoadingScreen::IncreaseLoadingStep();
    EXPECT_FLOAT_EQ(screen->Toggle(false), LoadingScreen::FADE_LENGTH);
    Frames(2, 0.25f);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_LT(group->alpha(), 1.0f);
    Frames(4, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(LoadingScreen::LoadingCurrentStep(), 0);
    EXPECT_EQ(LoadingScreen::LoadingMaxStep(), 0);
    EXPECT_TRUE(screen->LevelLoadedBg().empty());
    // Hiding keeps it the screen that progress goes to.
    EXPECT_EQ(LoadingScreen::ActiveLoading(), screen);
}

TEST_F(LoadingScreenTest, NewestToggleWinsOverARunningFade) {
    MakeScreen();
    screen->Toggle(true);
    Frames(2, 0.25f);
    screen->Toggle(false);
    screen->Toggle(true);
    Frames(8, 0.25f);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(LoadingScreenTest, ShowingWithoutFadeInReturnsZeroAndKeepsTheAlpha) {
    MakeScreen();
    screen->SetCanDoFadeIn(false);
    group->SetAlpha(0.4f);
    EXPECT_FLOAT_EQ(screen->Toggle(true), 0.0f);
    Frames(3, 0.25f);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.4f);
}

TEST_F(LoadingScreenTest, FadeDoesNotAdvanceWhileTheGameIsPaused) {
    MakeScreen();
    platform::Time::SetTimeScale(0.0f);
    screen->Toggle(true);
    Frames(10, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    platform::Time::SetTimeScale(1.0f);
    Frames(6, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(LoadingScreenTest, HidingAScreenThatIsNotShownWaitsTheFadeButKeepsTheCounters) {
    MakeScreen();
    LoadingScreen::AddLoadingSteps(2);
    EXPECT_FLOAT_EQ(screen->Toggle(false), LoadingScreen::FADE_LENGTH);
    Frames(6, 0.25f);
    EXPECT_EQ(LoadingScreen::LoadingMaxStep(), 2);
}

TEST_F(LoadingScreenTest, CustomScreenIsDestroyedAfterItsFadeOutAndKeepsItsOwnTexts) {
    MakeScreen();
    screen->SetCustomLoadingScreen(true);
    nameText->SetText("Own title");
    screen->SetSceneInfo("City", nullptr, false);
    EXPECT_EQ(nameText->text(), "Own title");

    screen->Toggle(true);
    Frames(6, 0.25f);
    platform::Ref<LoadingScreen> handle(screen);
    screen->Toggle(false);
    Frames(8, 0.25f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(LoadingScreen::ActiveLoading(), nullptr);
    // Progress with the active screen gone is dropped.
    LoadingScreen::AddLoadingSteps(1);
    LoadingScreen::IncreaseLoadingStep();
}

TEST_F(LoadingScreenTest, SceneInfoFollowsTheKindOfLoading) {
    MissionConfig eventMission;
    eventMission.m_missionId = "event_1";
    eventMission.m_missionType = MissionTypes::Event;
    eventMission.m_sceneInfo = Info("EVENT_LEVEL", "Event Background");
    MissionConfig campaign;
    campaign.m_missionId = "forest";
    campaign.m_missionType = MissionTypes::CampaignMission;
    campaign.m_sceneInfo = Info("FOREST");
    MissionConfig cityMission;
    cityMission.m_missionId = "CITY";
    cityMission.m_missionType = MissionTypes::City;
    cityMission.m_sceneInfo = Info("CITY_MISSION", "Unused");

    struct Case {
        const char* scene;
        const MissionConfig* mission;
        bool partial;
        const char* name;
        const char* type;
        const char* picture;
    };
    const Case cases[] = {
        {"Empty", nullptr, true, "DEFAULT_NAME", "DEFAULT_TYPE", LoadingScreen::DEFAULT_BG},
        {"Forest 1", &eventMission, false, "EVENT_LEVEL_NAME", "EVENT_KEY", "Event Background"},
        {"Forest 2", &campaign, false, "FOREST_NAME", "CAMPAIGNMISSION_KEY",
         LoadingScreen::DEFAULT_BG},
        {"City", &cityMission, false, "CITY_NAME", "CITY_TYPE", "City Background"},
        {"City", nullptr, false, "CITY_NAME", "CITY_TYPE", "City Background"},
        {"World Map", nullptr, false, "MAP_NAME", "MAP_TYPE", "Map Background"},
        {"Benchmark", nullptr, false, "DEFAULT_NAME", "DEFAULT_TYPE", LoadingScreen::DEFAULT_BG},
    };
    MakeScreen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        screen->SetSceneInfo(c.scene, c.mission, c.partial);
        EXPECT_EQ(defaultText->activeSelf(), c.partial);
        EXPECT_EQ(nameText->gameObject()->activeSelf(), !c.partial);
        EXPECT_EQ(descText->gameObject()->activeSelf(), !c.partial);
        EXPECT_EQ(typeObject->activeSelf(), !c.partial);
        // Without a loaded language a key shows as itself.
        EXPECT_EQ(nameText->text(), c.name);
        EXPECT_EQ(typeText->text(), c.type);
        EXPECT_EQ(background->sprite(), c.picture);
        EXPECT_EQ(screen->LevelLoadedBg(), c.picture);
    }
    // The kind key is the screen's own: the definition keeps its key.
    EXPECT_EQ(eventMission.m_sceneInfo.LevelType(), "EVENT_LEVEL_TYPE");
}

TEST_F(LoadingScreenTest, DifficultyShowsOnlyWhenTheSceneInfoAsksForIt) {
    MakeScreen();
    LevelSceneInfo noDifficulty = Info("DEFAULT");
    noDifficulty.SetShowDifficulty(false);
    screen->SetLevelInfos(noDifficulty, Info("CITY"), Info("MAP"));
    screen->SetSceneInfo("Empty", nullptr, false);
    EXPECT_FALSE(difficulty->activeSelf());
    screen->SetSceneInfo("City", nullptr, false);
    EXPECT_TRUE(difficulty->activeSelf());
}

TEST_F(LoadingScreenTest, HealthFillIsTheMainLocalPlayersNormalisedHealth) {
    MakeScreen();
    Image* health = MakeImage(screen->gameObject(), "Health", {})->GetComponent<Image>();
    screen->SetHealthImage(health);
    auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
    player->SetHealthNormalized(0.4f);
    screen->SetSceneInfo("City", nullptr, false);
    EXPECT_FLOAT_EQ(health->fillAmount(), 0.4f);
}

// Needs on a 0-100 scale: Critical below 60, Critical2 below 30, Critical3
// below 10.
std::unique_ptr<VitalStateSO> NeedDefinition(VitalStateTypes type) {
    using S = VitalStateStatusTypes;
    auto rung = [](S status, float threshold) {
        VitalStateStatus r;
        r.m_vitalStateStatusType = status;
        r.m_threshold = threshold;
        return r;
    };
    auto so = std::make_unique<VitalStateSO>();
    so->m_vitalStateType = type;
    so->m_icon = "Icon " + std::to_string(static_cast<int>(type));
    so->m_min = 0.0f;
    so->m_max = 100.0f;
    so->m_vitalStateStatusMaxLimit = rung(S::Normal, 0.0f);
    so->m_vitalStateStatusMinLimit = rung(S::Critical3, 0.0f);
    so->m_vitalStatesStatusThreshold = {rung(S::Critical, 60.0f), rung(S::Critical2, 30.0f),
                                        rung(S::Critical3, 10.0f)};
    return so;
}

TEST_F(LoadingScreenTest, VitalGaugesShowThePlayersNeedsAfterTheTutorialUpToTheirThreshold) {
    using S = VitalStateStatusTypes;
    using V = VitalStateTypes;
    struct Case {
        const char* name;
        bool ftueCompleted;
        bool pooAndWee;
        V type;
        float value;
        S showOnState;
        bool shown;
        float fill;
        int colour;  // 0 normal, 1 warning, 2 critical
    };
    const Case cases[] = {
        {"before the tutorial", false, true, V::Hungry, 80.0f, S::Critical3, false, 0, 0},
        {"normal", true, true, V::Hungry, 80.0f, S::Critical3, true, 0.8f, 0},
        {"critical warns", true, true, V::Thirst, 50.0f, S::Critical3, true, 0.5f, 1},
        {"critical3", true, true, V::Thirst, 5.0f, S::Critical3, true, 0.05f, 2},
        {"worse than shown", true, true, V::Hungry, 5.0f, S::Critical2, false, 0, 0},
        {"pee with the feature", true, true, V::Pee, 90.0f, S::Critical3, true, 0.9f, 0},
        {"pee without it", true, false, V::Pee, 90.0f, S::Critical3, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeScreen();
        FeatureConfig::SetPooAndWeeEnabled(c.pooAndWee);
        const auto definition = NeedDefinition(c.type);
        auto* directory = GameObject::Create("Needs")->AddComponent<VitalStateDirectory>();
        directory->SetVitalStates({definition.get()});
        GameObject* gaugeObject = MakeElement(screen->gameObject(), "Gauge", {});
        auto* gauge = gaugeObject->AddComponent<LoadingScreenVitalUITemplate>();
        Image* icon = MakeImage(gaugeObject, "Icon", {})->GetComponent<Image>();
        Image* gaugeFill = MakeImage(gaugeObject, "Fill", {})->GetComponent<Image>();
        gauge->SetParts(icon, gaugeFill);
        gauge->SetType(c.type);
        gauge->SetShowOnState(c.showOnState);
        // A second gauge of another type is left alone.
        auto* other = MakeElement(screen->gameObject(), "Other", {})
                          ->AddComponent<LoadingScreenVitalUITemplate>();
        other->SetType(V::Stamina);
        screen->SetVitalsTemplates({other, gauge});
        ASSERT_EQ(screen->GetVitalStateTemplate(c.type), gauge);
        auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
        player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
        player->SetFtueCompleted(c.ftueCompleted);
        player->VitalStatesData().AddVitalStateData(VitalStateData(c.type, c.value));

        screen->SetSceneInfo("City", nullptr, false);

        EXPECT_EQ(gaugeObject->activeSelf(), c.shown);
        EXPECT_TRUE(other->gameObject()->activeSelf());
        if (c.shown) {
            EXPECT_NEAR(gaugeFill->fillAmount(), c.fill, 1e-5f);
            const platform::Color expected = c.colour == 0   ? gauge->NormalColor()
                                             : c.colour == 1 ? gauge->WarningColor()
                                                             : gauge->CriticalColor();
            EXPECT_EQ(gaugeFill->color(), expected);
            EXPECT_EQ(icon->sprite(), definition->Icon());
        }
        FeatureConfig::SetPooAndWeeEnabled(true);
        platform::Object::DestroyImmediate(player->gameObject());
        platform::Object::DestroyImmediate(directory->gameObject());
        platform::Object::DestroyImmediate(screen->gameObject());
    }
}

TEST_F(LoadingScreenTest, StatColourFollowsTheNormalAndCriticalThresholds) {
    MakeScreen();
    const platform::Color normal(0, 1, 0), regular(1, 1, 0), critical(1, 0, 0);
    screen->SetStatColors(normal, regular, critical);
    struct Case {
        float value;
        platform::Color color;
    };
    const Case cases[] = {{5, normal}, {4, normal}, {3, regular}, {2, critical}, {0, critical}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const platform::Color got = screen->GetColor(c.value, LoadingScreen::ENERGY_NORMAL_VALUE,
                                                     LoadingScreen::ENERGY_CRITICAL_VALUE);
        EXPECT_EQ(got, c.color);
    }

    GameObject* energy = MakeElement(screen->gameObject(), "Energy", {});
    Image* energyIcon = MakeImage(energy, "EnergyIcon", {})->GetComponent<Image>();
    Image* energyFill = MakeImage(energy, "EnergyFill", {})->GetComponent<Image>();
    screen->SetTravelEnergy(energy, energyIcon, energyFill);
    screen->SetSceneInfo("City", nullptr, false);
    EXPECT_FALSE(energy->activeSelf()) << "no configuration uses travel points yet";

    // No player: no travel points, an empty bar in the critical colour.
    std::string error;
    const auto config = GameConfig::FromJson(R"({"m_useTravelPoints": true})", error);
    ASSERT_TRUE(config.has_value()) << error;
    GameConfig::SetActiveGameConfig(*config);
    screen->SetSceneInfo("City", nullptr, false);
    GameConfig::ResetActiveGameConfig();
    EXPECT_TRUE(energy->activeSelf());
    EXPECT_FLOAT_EQ(energyFill->fillAmount(), 0.0f);
    EXPECT_EQ(energyFill->color(), critical);
    EXPECT_EQ(energyIcon->color(), critical);
}

TEST_F(LoadingScreenTest, TemplateNamesItsPartsAndInfos) {
    WriteFile("templates/Loading.json", R"({"name": "Loading", "components": [
        {"type": "CanvasGroup"},
        {"type": "LoadingScreen", "m_canDoFadeIn": false, "m_loadingBar": "Bar",
         "m_levelNameText": "Name", "m_levelBgImage": "Bar/Fill", "m_gameVersion": "Version",
         "m_cityLevelInfo": {"m_levelNameKey": "CITY_NAME", "m_sceneImagePath": "City Bg",
                             "m_showDifficulty": false}}],
      "children": [
        {"name": "Bar", "components": [{"type": "LoadingBar", "m_fillImages": ["Fill"]}],
         "children": [{"name": "Fill", "components": [{"type": "Image"}]}]},
        {"name": "Name", "components": [{"type": "VantorText"}]},
        {"name": "Version", "components": [{"type": "Text"}]}]})");
    GameVersion* version = GameObject::Create("Version")->AddComponent<GameVersion>();
    version->Configure("1.4.2", 42);
    GameObject* go = platform::Instantiate("Loading");
    ASSERT_NE(go, nullptr);
    auto* loaded = go->GetComponent<LoadingScreen>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(loaded->CanDoFadeIn());
    EXPECT_EQ(
        go->transform()->Find("Version")->gameObject()->GetComponent<platform::Text>()->text(),
        "1.4.2");
    ASSERT_NE(loaded->GetLoadingBar(), nullptr);

    loaded->SetSceneInfo("City", nullptr, false);
    Image* image = go->transform()->Find("Bar/Fill")->gameObject()->GetComponent<Image>();
    EXPECT_EQ(image->sprite(), "City Bg");
    EXPECT_EQ(go->transform()->Find("Name")->gameObject()->GetComponent<VantorText>()->text(),
              "CITY_NAME");
    EXPECT_EQ(loaded->Toggle(true), 0.0f);
    LoadingScreen::AddLoadingSteps(2);
    LoadingScreen::IncreaseLoadingStep();
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
}

TEST_F(LoadingScreenTest, StartingTheFirstTimeSplashStoresTheKeyAndRemovesTheScreen) {
    MakeScreen();
    platform::Ref<LoadingScreen> handle(screen);
    screen->StartFirstTimeSplash();
    Frames(1);
    EXPECT_EQ(platform::PlayerPrefs::GetInt(LoadingScreen::FIRST_TIME_KEY), 1);
    EXPECT_FALSE(handle);
}

TEST_F(LoadingScreenTest, TheFirstTimeSplashOpensThePublishersPagesOnceAWebsiteIsSet) {
    MakeScreen();
    platform::SystemBrowser::Reset();
    {
        platform::LogCapture log;
        screen->OpenPrivacyPolicy();
        EXPECT_TRUE(log.Contains(platform::LogType::Warning, "no publisher website"));
    }
    EXPECT_TRUE(platform::SystemBrowser::OpenedUrls().empty());
    screen->SetPublisherWebsite("https://publisher.test");
    screen->OpenPrivacyPolicy();
    screen->OpenTermsConditions();
    EXPECT_EQ(platform::SystemBrowser::OpenedUrls(),
              (std::vector<std::string>{"https://publisher.test/privacy-policy/",
                                        "https://publisher.test/terms-and-conditions/"}));
    platform::SystemBrowser::Reset();
}

}  // namespace
}  // namespace game
