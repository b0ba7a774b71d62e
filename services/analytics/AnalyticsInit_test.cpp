#include "services/analytics/AnalyticsInit.h"

#include <gtest/gtest.h>

#include <string>

#include "flow/GameController.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/RemoteConfig.h"
#include "platform/testing/EngineFixture.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/FirebaseAnalytics.h"

using namespace game;
using platform::AdvertisingId;
using platform::LogCapture;
using platform::LogType;
using platform::PlayerPrefs;
using platform::RemoteConfig;

namespace {

class AnalyticsInitTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        PlayerPrefs::ResetForTests();
        ResetServices();
        // The controller only takes the mode here: disabled, it neither
        // waits for it nor decides it itself.
        LogCapture quiet;
        auto* go = platform::GameObject::Create("Game Controller");
        m_controller = go->AddComponent<GameController>();
        m_controller->SetEnabled(false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        ResetServices();
        PlayerPrefs::ResetForTests();
        platform::Application::SetPersistentDataPath({});
    }
    static void ResetServices() {
        AnalyticsInit::ResetForTests();
        AnalyticsService::ResetForTests();
        platform::AnalyticsClient::Reset();
        RemoteConfig::Reset();
        AdvertisingId::Reset();
    }

    static AnalyticsInit* MakeInit(const char* name = "Analytics") {
        return platform::GameObject::Create(name)->AddComponent<AnalyticsInit>();
    }

    GameController* m_controller = nullptr;
};

}  // namespace

TEST_F(AnalyticsInitTest, AListedAdvertisingIdIsATesterAndAnyOtherANormalDevice) {
    struct Case {
        const char* list;
        const char* id;
        int mode;
        int entries;
    };
    const Case cases[] = {
        {R"([{"OWNER": "Ann", "IDFA": "ab-12"}])", "ab-12", 2, 1},
        {R"([{"OWNER": "Ann", "IDFA": "ab-12"}])", "AB-12", 1, 1},
        {R"([{"OWNER": "Ann", "IDFA": "cd-34"}, {"OWNER": "Bob", "IDFA": "ab-12"},
             {"IDFA": "ab-12"}])",
         "ab-12", 2, 3},
        {R"([{"OWNER": "ab-12", "IDFA": "cd-34"}])", "ab-12", 1, 1},
        {"[]", "ab-12", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " / " + c.id);
        m_controller->SetDevMode(0);
        RemoteConfig::SetPublishedValue(AnalyticsInit::IDFAs, c.list);
        AdvertisingId::SetAdvertisingId(c.id);
        LogCapture log;
        AnalyticsInit* init = MakeInit();
        Frames(2);
        EXPECT_EQ(m_controller->DevMode(), c.mode) << "decided in the second frame";
        EXPECT_EQ(PlayerPrefs::GetInt("dev_mode", -1), c.mode == 2 ? 1 : 0);
        EXPECT_TRUE(log.Contains(std::string("Found idfa: ") + (c.mode == 2 ? "True" : "False")));
        EXPECT_EQ(log.Count(LogType::Warning) + log.Count(LogType::Error), 0u);
        // The log counts the list and says whether this device matched; it
        // never shows the testers' ids, their owners or this device's id.
        EXPECT_TRUE(log.Contains("idfaJson: " + std::to_string(c.entries) + " entries"));
        for (const char* secret : {"ab-12", "AB-12", "cd-34", "Ann", "Bob"}) {
            EXPECT_FALSE(log.Contains(secret)) << secret;
        }
        platform::Object::Destroy(init->gameObject());
        Frames(1);
    }
}

TEST_F(AnalyticsInitTest, ItInitialisesTheServiceOnceAndEveryInstanceDecidesAgain) {
    RemoteConfig::SetPublishedValue(AnalyticsInit::IDFAs, "[]");
    MakeInit("First");
    EXPECT_TRUE(AnalyticsService::IsInitialized());
    EXPECT_EQ(AnalyticsService::Config().EventTracker, &FirebaseAnalytics::Instance());
    Frames(2);
    EXPECT_EQ(m_controller->DevMode(), 1);
    EXPECT_TRUE(platform::AnalyticsClient::ReportUncaughtExceptionsAsFatal());

    AnalyticsService::ResetForTests();
    m_controller->SetDevMode(0);
    LogCapture log;
    AnalyticsInit* second = MakeInit("Second");
    EXPECT_FALSE(AnalyticsService::IsInitialized()) << "not initialised a second time";
    Frames(2);
    EXPECT_TRUE(log.Contains("Fetching data..."));
    EXPECT_EQ(second->IdfaJson(), "[]");
    EXPECT_EQ(m_controller->DevMode(), 1);
}

// Without an advertising id the comparison waits for it up to 60 s of game
// time, then runs without it.
TEST_F(AnalyticsInitTest, ADeviceWithoutAnAdvertisingIdIsDecidedAfterSixtySeconds) {
    RemoteConfig::SetPublishedValue(AnalyticsInit::IDFAs, R"([{"OWNER": "Ann", "IDFA": "ab-12"}])");
    AdvertisingId::SetFailure("no store services");
    LogCapture log;
    AnalyticsInit* init = MakeInit();
    EXPECT_EQ(init->MyIDFA(), "") << "read on the first frame";
    Frames(4 * 59, 0.25f);
    EXPECT_EQ(m_controller->DevMode(), 0);
    Frames(4 * 2, 0.25f);
    EXPECT_EQ(m_controller->DevMode(), 1);
    EXPECT_TRUE(log.Contains("Cant get advertising id no store services"));
}

// Each failure on the way leaves the mode undecided, with its error.
TEST_F(AnalyticsInitTest, AStartUpThatCannotDecideLeavesTheModeUnknownWithItsError) {
    struct Case {
        const char* name;
        platform::DependencyStatus readiness;
        RemoteConfig::FetchAnswer fetch;
        const char* list;   // nullptr: nothing published
        int seconds;        // of game time run
        const char* error;  // nullptr: none
    };
    const Case cases[] = {
        {"not ready", platform::DependencyStatus::UnavailableMissing,
         RemoteConfig::FetchAnswer::Success, "[]", 3,
         "Could not resolve all Firebase dependencies: UnavailableMissing"},
        {"fetch failed", platform::DependencyStatus::Available, RemoteConfig::FetchAnswer::Failure,
         "[]", 3, "FetchComplete was unsuccessful. LastFetchStatus: Failure"},
        {"fetch never ends", platform::DependencyStatus::Available, RemoteConfig::FetchAnswer::None,
         "[]", 70, nullptr},
        {"no list", platform::DependencyStatus::Available, RemoteConfig::FetchAnswer::Success,
         nullptr, 70, "is not a list of devices"},
        {"not a list of records", platform::DependencyStatus::Available,
         RemoteConfig::FetchAnswer::Success, R"(["ab-12"])", 3, "is not a list of devices"},
        {"not JSON", platform::DependencyStatus::Available, RemoteConfig::FetchAnswer::Success,
         R"([{"OWNER": "Ann", "IDFA": "ab-12"})", 3, "is not a list of devices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetServices();
        platform::AnalyticsClient::SetDependencyStatus(c.readiness);
        RemoteConfig::SetFetchAnswer(c.fetch);
        if (c.list != nullptr)
            RemoteConfig::SetPublishedValue(AnalyticsInit::IDFAs, c.list);
        LogCapture log;
        AnalyticsInit* init = MakeInit();
        Frames(4 * c.seconds, 0.25f);
        EXPECT_EQ(m_controller->DevMode(), 0);
        if (c.error != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.error));
        }
        EXPECT_EQ(log.Count(LogType::Error), c.error != nullptr ? 1u : 0u);
        EXPECT_FALSE(log.Contains("ab-12")) << "not even in the parser's error";
        platform::Object::Destroy(init->gameObject());
        Frames(1);
    }
}
