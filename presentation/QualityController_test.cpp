/*
 * Checks how a quality level is chosen, applied, stored and announced, and how components react to
 * it. The controller is reached mostly through static calls, so the fixture resets the
 * preferences, screen and data path for its tests. A controller is built inactive, filled with
 * records and then activated, at which point it picks its start level. Tests change a record or
 * the screen first and call SetQualityLevel afterwards, because an edited record has no effect
 * until it is applied. Where a component starts or is destroyed, a frame has to pass before the
 * result is checked.
 */
#include "presentation/QualityController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/codec/JsonReader.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Screen.h"
#include "presentation/BatterySavingMode.h"
#include "presentation/FPSController.h"
#include "presentation/QualityObject.h"

namespace game {
namespace {

using platform::PlayerPrefs;
using platform::Screen;
using Q = QualityEnum;

// Ascending quality. The numbers behind the names have gaps: the tests below show Low as 3, Medium
// as 5, High as 8 and VeryHigh as 9, so a number such as 4 is no level.
constexpr Q kLevels[] = {Q::VeryLow, Q::Low, Q::Medium, Q::High, Q::VeryHigh, Q::Ultra};

// A phone (1920 x 1080 at 400 dpi, 5.5 inches) with its preferences in the
// test's folder; each level's record names its own asset.
class QualityControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        PlayerPrefs::ResetForTests();
        Screen::SetResolution(1920, 1080);
        Screen::SetDpi(400.0f);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Preferences and data path are shared by the whole process, so both are put back here;
        // otherwise values stored by one test could be found by the next.
        PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
    }

    // A controller made as content makes it: records filled before it wakes.
    QualityController* AddController(bool loadAndSave = true) {
        platform::GameObject* object = platform::GameObject::Create("Quality");
        // Inactive before the component is added, since on an active object it would wake with
        // records that are not yet filled.
        object->SetActive(false);
        auto* controller = object->AddComponent<QualityController>();
        // Also set before waking, because waking itself can store: with true and empty preferences
        // the start level High is written as 8.
        controller->SetLoadAndSaveQualitySettings(loadAndSave);
        for (Q level : kLevels)
            controller->Settings(level)->m_lwrpAsset = "URP " + std::string(QualityName(level));
        // The controller wakes inside this call, so a level is in force on return; with loading on
        // and nothing stored it is High at height 1080.
        object->SetActive(true);
        return controller;
    }
};

// A height asked for beats the record's, and a record height of zero or less means the full 1080
// rows. The scale is height / 1080 held between 0.25 and 1: 200 rows would give 0.185 and become
// 0.25, 2000 rows would give 1.85 and become 1. ScreenHeight() still reports 200 and 2000.
TEST_F(QualityControllerTest, TheRenderHeightOfALevelScalesTheImageOfA1080RowScreen) {
    QualityController* controller = AddController();
    struct Case {
        int recordHeight;
        int askedHeight;
        float scale;
        int screenHeight;
    };
    const Case cases[] = {
        {720, 0, 720.0f / 1080.0f, 720},
        {200, 0, 0.25f, 200},
        {0, 0, 1.0f, 1080},
        {-5, 0, 1.0f, 1080},
        {2000, 0, 1.0f, 2000},
        {720, 540, 0.5f, 540},
    };
    for (const Case& c : cases) {
        controller->Settings(Q::Medium)->m_maxScreenHeight = c.recordHeight;
        // Each height passed differs from the one in force, 0 included, so the call counts as a
        // change and stores URP_RES although the last argument is false.
        QualityController::SetQualityLevel(Q::Medium, c.askedHeight, false);
        EXPECT_NEAR(QualityController::RenderScale(), c.scale, 1e-4f) << c.recordHeight;
        EXPECT_EQ(QualityController::ScreenHeight(), c.screenHeight) << c.recordHeight;
        EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_RES), c.screenHeight);
    }
}

// Each step changes the screen or the record and then sets High again, so that the level is
// applied afresh under the new conditions.
TEST_F(QualityControllerTest, ALargeScreenUsesTheTabletHeightAssetAndFlags) {
    QualityController* controller = AddController();
    CustomQuality* high = controller->Settings(Q::High);
    high->m_maxScreenHeight = 720;
    high->m_maxTabletHeight = 540;
    high->m_lwrpAssetTablet = "URP High Tablet";
    // Phone and tablet get opposite flags, the two not set here being true by default, so reading
    // the wrong set would fail the checks.
    high->m_sharpening = false;
    high->m_antiAliasingTablet = false;

    // The diagonal of 2203 pixels at 400 dpi is 5.5 inches, so the phone's fields are used.
    QualityController::SetQualityLevel(Q::High, 0, false);
    EXPECT_FALSE(QualityController::IsTablet());
    EXPECT_EQ(QualityController::ActiveAsset(), "URP High");
    EXPECT_EQ(QualityController::ScreenHeight(), 720);
    EXPECT_FALSE(QualityController::SharpeningEnabled());
    EXPECT_TRUE(QualityController::AntiAliasingEnabled());

    Screen::SetDpi(150.0f);  // 14.7 inches
    QualityController::SetQualityLevel(Q::High, 0, false);
    EXPECT_TRUE(QualityController::IsTablet());
    EXPECT_EQ(QualityController::ActiveAsset(), "URP High Tablet");
    EXPECT_EQ(QualityController::ScreenHeight(), 540);
    EXPECT_TRUE(QualityController::SharpeningEnabled());
    EXPECT_FALSE(QualityController::AntiAliasingEnabled());

    // The screen still measures 14.7 inches, so the fallback comes from the empty asset name and
    // not from a return to phone size.
    high->m_lwrpAssetTablet.clear();
    QualityController::SetQualityLevel(Q::High, 0, false);
    EXPECT_EQ(QualityController::ActiveAsset(), "URP High") << "no tablet asset: the phone's";
}

// The bound lies between 7.77 and 7.95 inches. The diagonal in pixels is divided by the density:
// 1000 x 650 gives 1192.7 / 150 = 7.95. Taken at face value, a density of 2000 would make 2400 x
// 1080 a screen of 1.3 inches, yet it has to count as large.
TEST_F(QualityControllerTest, TheDiagonalDecidesALargeScreenWithUntrustedDensitiesReadAs150) {
    struct Case {
        int width, height;
        float dpi;
        bool large;
    };
    const Case cases[] = {
        {2400, 1080, 0.0f, true},     // 17.5 inches at 150
        {2400, 1080, 2000.0f, true},  // likewise
        {2400, 1080, 400.0f, false},  // 6.6 inches
        {1000, 600, 150.0f, false},   // 7.77 inches
        {1000, 650, 150.0f, true},    // 7.95 inches
        {1040, 780, 25.0f, true},     // trusted: 52 inches
    };
    for (const Case& c : cases) {
        Screen::SetResolution(c.width, c.height);
        Screen::SetDpi(c.dpi);
        // No controller exists in this test; the answer needs only the values set on Screen.
        EXPECT_EQ(QualityController::IsLargeScreenDevice(), c.large)
            << c.width << "x" << c.height << " at " << c.dpi;
    }
}

TEST_F(QualityControllerTest, TheFeatureSwitchesAnswerTrueUntilARecordIsInForceThenItsFlags) {
    // Asks the nine switches afresh at each call. A switch added to this list also needs the count
    // of 9 raised in the comparisons below.
    const auto all = [] {
        return std::vector<bool>{QualityController::PostProcessingEnabled(),
                                 QualityController::CanopyAndCloudsEnabled(),
                                 QualityController::GrassEnabled(),
                                 QualityController::PlanarReflectionsEnabled(),
                                 QualityController::OpaqueTextureEnabled(),
                                 QualityController::FurEnabled(),
                                 QualityController::SSAOEnabled(),
                                 QualityController::SharpeningEnabled(),
                                 QualityController::AntiAliasingEnabled()};
    };
    EXPECT_EQ(all(), std::vector<bool>(9, true));
    QualityController* controller = AddController(false);
    CustomQuality* low = controller->Settings(Q::Low);
    low->m_postProcessing = low->m_canopyAndClouds = low->m_grass = low->m_planarReflections =
        low->m_opaqueTexture = low->m_fur = low->m_SSAO = low->m_sharpening = low->m_antiAliasing =
            false;
    QualityController::SetQualityLevel(Q::Low, 0, false);
    EXPECT_EQ(all(), std::vector<bool>(9, false));
    // Settings() gives the authored record, while the switches answer from what was applied, so
    // this edit stays without effect until the level is set again.
    controller->Settings(Q::Low)->m_fur = true;
    EXPECT_FALSE(QualityController::FurEnabled()) << "the record applied, not the authored one";

    // The frame after Destroy lets the controller's teardown finish; only then do the switches and
    // the level answer as they do without a controller.
    platform::GameObject::Destroy(controller->gameObject());
    Frames(1);
    EXPECT_EQ(all(), std::vector<bool>(9, true)) << "no record once the controller is gone";
    EXPECT_EQ(QualityController::QualityLevel(), Q::Ultra);
}

// Two things are kept apart: the level asked for, which QualityLevel() and the event report, and
// the record applied, which the maximum limits. With the maximum at Medium, asking for Ultra
// reports Ultra but uses Medium's asset and flags.
TEST_F(QualityControllerTest, UnderAMaximumTheLevelAskedForStaysAndTheMaximumsRecordApplies) {
    QualityController* controller = AddController();
    controller->Settings(Q::Medium)->m_postProcessing = false;
    std::vector<Q> raised;
    // Subscribed after the controller woke, so its start at High is not in the list.
    QualityController::OnQualityChanged().Subscribe(
        this, [&raised](Q level) { raised.push_back(level); });

    QualityController::SetMaximumQuality(Q::Medium);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Medium)
        << "the maximum below the default High applies it";
    EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_QUALITY), 5);
    QualityController::SetQualityLevel(Q::Ultra, 0, false);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Ultra);
    EXPECT_EQ(QualityController::ActiveAsset(), "URP Medium");
    EXPECT_FALSE(QualityController::PostProcessingEnabled());
    // A number above the highest level is cut to Ultra, unlike a number in a gap between levels,
    // which is refused with an error.
    QualityController::SetQualityLevel(static_cast<Q>(50), 0, false);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Ultra) << "capped at Ultra";

    // The level in force, Ultra, is above the new maximum, so the level itself is lowered to Low,
    // stored as 3 and announced.
    QualityController::SetMaximumQuality(Q::Low);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Low);
    EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_QUALITY), 3);
    QualityController::RemoveQualityLimits();
    EXPECT_EQ(QualityController::MaximumQuality(), Q::Ultra);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Low) << "removing the cap raises nothing";
    // One entry for each call that applied a level: the maximum of Medium, Ultra, 50 cut to Ultra,
    // and the maximum of Low. Removing the limits adds none.
    EXPECT_EQ(raised, (std::vector<Q>{Q::Medium, Q::Ultra, Q::Ultra, Q::Low}));
    // The listener holds a reference to the local vector, so it must be gone before the test
    // returns.
    QualityController::OnQualityChanged().Unsubscribe(this);
}

TEST_F(QualityControllerTest,
       ALevelIsStoredWhenItOrTheHeightChangesOrWhenAskedAndTheControllerSaves) {
    QualityController* controller = AddController();
    EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_QUALITY), 8) << "first start: High";
    EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_RES), 1080);

    // Emptied before each step, so that a key found afterwards was written by that step alone.
    PlayerPrefs::DeleteAll();
    QualityController::SetQualityLevel(Q::High, 1080, false);
    EXPECT_FALSE(PlayerPrefs::HasKey(QualityController::URP_QUALITY)) << "nothing changed";
    QualityController::SetQualityLevel(Q::High, 0, false);
    EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_RES), 1080)
        << "height 0 differs from the height in force, so the same level stores again";
    PlayerPrefs::DeleteAll();
    QualityController::SetQualityLevel(Q::High, 1080, true);
    EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_QUALITY), 8) << "asked to";

    controller->SetLoadAndSaveQualitySettings(false);
    PlayerPrefs::DeleteAll();
    // Both reasons to store are present, a new level and the explicit request, and still nothing
    // may be written. The level changes all the same.
    QualityController::SetQualityLevel(Q::Low, 0, true);
    EXPECT_EQ(QualityController::QualityLevel(), Q::Low);
    EXPECT_FALSE(PlayerPrefs::HasKey(QualityController::URP_QUALITY))
        << "a controller that does not save never stores";
}

TEST_F(QualityControllerTest, WithoutAControllerOrForAValueThatIsNoLevelNothingChanges) {
    {
        // Scoped so that this capture ends before the second half of the test starts its own.
        platform::LogCapture capture;
        QualityController::SetQualityLevel(Q::Low, 0, true);
        EXPECT_TRUE(
            capture.Contains(platform::LogType::Error, "No quality controller found in the scene"));
    }
    EXPECT_EQ(QualityController::QualityLevel(), Q::Ultra);
    EXPECT_EQ(QualityController::CurrentQuality(), nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey(QualityController::URP_QUALITY));

    AddController();
    platform::LogCapture capture;
    // 4 lies between Low, 3, and Medium, 5, so the cut to the highest level does not touch it and
    // no record is found. The height 700 is dropped with it: level and height stay as waking left
    // them.
    QualityController::SetQualityLevel(static_cast<Q>(4), 700, true);
    EXPECT_TRUE(capture.Contains(platform::LogType::Error, "Quality settings not defined for 4"));
    EXPECT_EQ(QualityController::QualityLevel(), Q::High);
    EXPECT_EQ(QualityController::ScreenHeight(), 1080);
}

// A stored level beats both the old key and the benchmark, and without a stored height the full
// 1080 rows apply. The paired benchmark cases sit on both sides of each bound: 53.5 gives Ultra,
// 53.4 already High.
TEST_F(QualityControllerTest, TheStartLevelComesFromTheStoredKeysTheOldKeysOrTheBenchmark) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string_view, int>> ints;
        float benchmark;  // stored when not negative
        Q level;
        int height;
        int stored;  // "URP_QUALITY" afterwards, 0 for none
    };
    // Ultra at height 0 is what the controller starts with: nothing changed,
    // nothing stored.
    const Case cases[] = {
        {"nothing stored", {}, -1.0f, Q::High, 1080, 8},
        {"above Ultra", {{QualityController::URP_QUALITY, 21}}, -1.0f, Q::Ultra, 1080, 21},
        {"stored",
         {{QualityController::URP_QUALITY, 3}, {QualityController::URP_RES, 600}},
         70.0f,
         Q::Low,
         600,
         3},
        {"old keys",
         {{QualityController::OLD_QUALITY_KEY, 9}, {QualityController::OLD_RES_KEY, 720}},
         -1.0f,
         Q::VeryHigh,
         720,
         9},
        {"new keys win",
         {{QualityController::URP_QUALITY, 5}, {QualityController::OLD_QUALITY_KEY, 9}},
         -1.0f,
         Q::Medium,
         1080,
         5},
        {"benchmark 53.5", {}, 53.5f, Q::Ultra, 1080, 0},
        {"benchmark 53.4", {}, 53.4f, Q::High, 1080, 8},
        {"benchmark 23.5", {}, 23.5f, Q::High, 1080, 8},
        {"benchmark 23.4", {}, 23.4f, Q::Medium, 1080, 5},
        {"benchmark 15.5", {}, 15.5f, Q::Medium, 1080, 5},
        {"benchmark 15.4", {}, 15.4f, Q::VeryLow, 1080, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with empty preferences, no controller and the level at Ultra, the last
        // two thanks to the destruction at the end of the loop.
        PlayerPrefs::DeleteAll();
        for (const auto& [key, value] : c.ints)
            PlayerPrefs::SetInt(key, value);
        if (c.benchmark >= 0.0f)
            PlayerPrefs::SetFloat(QualityController::BENCHMARK_FPS, c.benchmark);
        PlayerPrefs::Save();
        // The preferences have to be complete before this line, since the controller reads them
        // while waking.
        QualityController* controller = AddController();
        EXPECT_EQ(QualityController::QualityLevel(), c.level);
        EXPECT_EQ(QualityController::ScreenHeight(), c.height);
        // The old keys are gone in every case, even where the new key won. In the case that has
        // only old keys, the level 9 is found under the new key afterwards.
        EXPECT_FALSE(PlayerPrefs::HasKey(QualityController::OLD_QUALITY_KEY));
        EXPECT_FALSE(PlayerPrefs::HasKey(QualityController::OLD_RES_KEY));
        platform::GameObject::Destroy(controller->gameObject());
        Frames(1);
        // Read back from the file, so a value changed only in memory would fail. An absent key
        // reads as 0, which matches the case with nothing stored.
        PlayerPrefs::Load();
        EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_QUALITY), c.stored)
            << "kept in the file";
    }
}

// The cases build on each other, each starting from the gamma the one before it left, the first
// from 1. A difference of 0.005 is ignored: 1.005 leaves 1 and 0.055 leaves 0.05, with nothing
// stored. Values under 0.05 are raised to it, so 0.01 and -3 both end at 0.05 and are stored
// because the gamma moved.
TEST_F(QualityControllerTest, GammaCorrectionIsBoundedBelowStoredOnChangeAndLoadedAsStored) {
    struct Case {
        float value;
        float result;
        bool stored;
    };
    const Case cases[] = {
        {1.005f, 1.0f, false},  {0.995f, 1.0f, false}, {0.01f, 0.05f, true},
        {0.055f, 0.05f, false}, {1.5f, 1.5f, true},    {-3.0f, 0.05f, true},
    };
    for (const Case& c : cases) {
        // Deleted so that the check below sees only this case's write. No controller exists during
        // the loop, and a changed value is stored all the same.
        PlayerPrefs::DeleteKey(QualityController::GAMMA_CORR);
        QualityController::SetGammaCorrection(c.value);
        EXPECT_FLOAT_EQ(QualityController::GammaCorrection(), c.result) << c.value;
        EXPECT_EQ(PlayerPrefs::HasKey(QualityController::GAMMA_CORR), c.stored) << c.value;
    }
    // Written past the setter. Loading takes 0.01 as it is, so the lower bound holds only for
    // values that go through SetGammaCorrection.
    PlayerPrefs::SetFloat(QualityController::GAMMA_CORR, 0.01f);
    platform::LogCapture capture;
    AddController();
    EXPECT_FLOAT_EQ(QualityController::GammaCorrection(), 0.01f);
    EXPECT_TRUE(capture.Contains("Saved Gamma Correction: 0.01"));
}

TEST_F(QualityControllerTest, AMeasuredLevelIsStoredWithTheStoredHeightAndSetsFrameRateAndSaving) {
    AddController();
    // Written after waking, which stored 1080 itself; LoadCustomSettings has to use this 640 and
    // not the height in force.
    PlayerPrefs::SetInt(QualityController::URP_RES, 640);
    using State = BatterySavingMode::StateEnum;
    struct Case {
        Q level;
        bool highFps;
        State battery;
    };
    // Low and high levels alternate, so from the second case on each one has to flip the frame
    // rate and the battery saving left by the one before. The switch lies between Medium and High.
    const Case cases[] = {
        {Q::VeryLow, false, State::On}, {Q::VeryHigh, true, State::Off},
        {Q::Medium, false, State::On},  {Q::High, true, State::Off},
        {Q::Low, false, State::On},     {Q::Ultra, true, State::Off},
    };
    for (const Case& c : cases) {
        QualityController::LoadCustomSettings(c.level);
        EXPECT_EQ(QualityController::QualityLevel(), c.level);
        EXPECT_EQ(QualityController::ScreenHeight(), 640);
        EXPECT_EQ(PlayerPrefs::GetInt(QualityController::URP_QUALITY), static_cast<int>(c.level));
        EXPECT_EQ(FPSController::IsHighFrameRate(), c.highFps) << QualityName(c.level);
        EXPECT_EQ(BatterySavingMode::State(), c.battery) << QualityName(c.level);
    }
}

TEST_F(QualityControllerTest, ContentNamesAnAssetForEveryLevel) {
    nlohmann::json fields = nlohmann::json::object();
    for (const char* key : {"m_ultraQuality", "m_veryHighQuality", "m_highQuality",
                            "m_mediumQuality", "m_lowQuality"})
        fields[key] = {{"m_lwrpAsset", "URP"}, {"m_maxScreenHeight", 720}};
    // Replaces the complete Low record with one that lacks its asset, while VeryLow was never
    // added. The first must be reported by the path of its field and the second by the name of its
    // record, and the good records are still read.
    fields["m_lowQuality"] = {{"m_maxScreenHeight", 720}};
    platform::GameObject* object = platform::GameObject::Create("Quality");
    // Stays inactive to the end, so the controller never wakes with these incomplete records.
    object->SetActive(false);
    auto* controller = object->AddComponent<QualityController>();
    platform::ContentErrors errors;
    platform::JsonReader reader(fields, "quality.json", "", errors);
    controller->Deserialize(reader);
    reader.Finish();
    const std::string text = errors.ToString();
    EXPECT_NE(text.find("m_lowQuality.m_lwrpAsset"), std::string::npos) << text;
    EXPECT_NE(text.find("m_veryLowQuality"), std::string::npos) << text;
    EXPECT_EQ(controller->Settings(Q::High)->m_maxScreenHeight, 720);
}

TEST_F(QualityControllerTest, AQualityObjectShowsItsObjectsOnlyWithinItsRangeOfLevels) {
    AddController(false);
    platform::GameObject* shown = platform::GameObject::Create("Grass");
    auto* object = platform::GameObject::Create("Grass switch")->AddComponent<QualityObject>();
    object->SetRange(Q::Medium, Q::VeryHigh);
    // The null entry has to be skipped while the other object is still switched.
    object->SetObjects({shown, nullptr});
    // Set before the first frame, when the switch has not subscribed yet, so Start has to fetch
    // the level itself.
    QualityController::SetQualityLevel(Q::VeryLow, 0, false);
    Frames(1);  // starts at the level in force
    EXPECT_FALSE(shown->activeSelf());
    // Both bounds belong to the range. The last entry leaves the object hidden, which the check
    // after the destruction relies on.
    const std::pair<Q, bool> table[] = {{Q::Low, false},   {Q::Medium, true},
                                        {Q::High, true},   {Q::VeryHigh, true},
                                        {Q::Ultra, false}, {Q::VeryLow, false}};
    for (const auto& [level, active] : table) {
        QualityController::SetQualityLevel(level, 0, false);
        EXPECT_EQ(shown->activeSelf(), active) << QualityName(level);
    }
    platform::GameObject::Destroy(object->gameObject());
    Frames(1);
    // High is within the range, so a listener still subscribed would show the object again.
    QualityController::SetQualityLevel(Q::High, 0, false);
    EXPECT_FALSE(shown->activeSelf()) << "no longer listening";
}

TEST_F(QualityControllerTest, LowGraphicsObjectsFollowTheirComponentsEnabledState) {
    // Not a child of the switch, so the two are linked only by the component's list.
    platform::GameObject* effect = platform::GameObject::Create("Fog");
    auto* low = platform::GameObject::Create("Low graphics")->AddComponent<DeactivateLowGraphics>();
    low->SetObjects({effect});
    EXPECT_TRUE(effect->activeSelf());
    low->SetEnabled(false);
    EXPECT_FALSE(effect->activeSelf());
    low->SetEnabled(true);
    EXPECT_TRUE(effect->activeSelf());
    // Deactivating the owner disables the component as well, without a call to SetEnabled.
    low->gameObject()->SetActive(false);
    EXPECT_FALSE(effect->activeSelf());
}

TEST_F(QualityControllerTest, ContentNamesTheLevelsAndObjectsOfAQualityObject) {
    platform::GameObject* root = platform::GameObject::Create("Trees");
    platform::GameObject* child = platform::GameObject::Create("Canopy");
    child->transform()->SetParent(root->transform());
    // Inactive so that Awake runs after the paths have been read; the activation further down
    // resolves them.
    root->SetActive(false);
    auto* object = root->AddComponent<QualityObject>();
    nlohmann::json fields = {
        {"m_minQuality", "High"}, {"m_maxQuality", "Ultra"}, {"m_objects", {"Canopy", "Missing"}}};
    platform::ContentErrors errors;
    platform::JsonReader reader(fields, "trees.json", "", errors);
    object->Deserialize(reader);
    // A path that names nothing passes the reading, because paths are looked up only when the
    // component wakes.
    EXPECT_TRUE(reader.Finish()) << errors.ToString();
    platform::LogCapture log;
    root->SetActive(true);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "no object 'Missing'"));
    AddController(false);
    // Medium, 5, is below the minimum High, 8, so the object hides Canopy when it starts in the
    // next frame. The later change to High reaches it through the event.
    QualityController::SetQualityLevel(Q::Medium, 0, false);
    Frames(1);
    EXPECT_FALSE(child->activeSelf());
    QualityController::SetQualityLevel(Q::High, 0, false);
    EXPECT_TRUE(child->activeSelf());
}

}  // namespace
}  // namespace game
