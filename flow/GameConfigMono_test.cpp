#include "flow/GameConfigMono.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "items/transactions/TransactionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"
#include "services/FeatureConfig.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

class GameConfigMonoTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::PlayerPrefs::DeleteAll();
        GameConfig::ResetActiveGameConfig();
        FeatureConfig::SetServerEnabled(true);
        WriteFile("definitions/configs/GameConfig.json",
                  R"({ "type": "GameConfigSO", "m_minGameVersion": "0.0.1",
                       "m_allowHardCoinConversion": true, "m_useTravelPoints": true })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        m_transactions =
            platform::GameObject::Create("Transactions")->AddComponent<TransactionManager>();
        m_mono = platform::GameObject::Create("Init")->AddComponent<GameConfigMono>();
        Configure(R"({ "m_defaultConfig": "configs/GameConfig",
                       "m_gameConfigTest": { "m_minGameVersion": "7.0", "m_skipFtue": true } })");
    }
    void TearDown() override {
        platform::PlayerPrefs::DeleteAll();
        GameConfig::ResetActiveGameConfig();
        FeatureConfig::SetServerEnabled(true);
        EngineTest::TearDown();
        platform::AssetDatabase::Reset();
    }

    void Configure(const char* json) {
        platform::ContentErrors errors;
        const nlohmann::json node = nlohmann::json::parse(json);
        platform::JsonReader reader(node, "test", "", errors);
        m_mono->Deserialize(reader);
        ASSERT_TRUE(errors.Empty()) << errors.ToString();
    }

    static const GameConfig& Active() {
        const GameConfig* active = GameConfig::Instance();
        EXPECT_NE(active, nullptr);
        static const GameConfig none;
        return active != nullptr ? *active : none;
    }

    TransactionManager* m_transactions = nullptr;
    GameConfigMono* m_mono = nullptr;
};

TEST_F(GameConfigMonoTest, WithoutACachedTextTheDefaultAssetIsActive) {
    EXPECT_EQ(GameConfig::Instance(), nullptr);
    LogCapture log;
    m_mono->GetGameConfig();
    EXPECT_FALSE(m_mono->Initializing());
    EXPECT_EQ(Active().Source(), "Default");
    EXPECT_EQ(Active().MinGameVersion(), "0.0.1");
    EXPECT_TRUE(m_transactions->AllowHardCoinConversion());
    EXPECT_TRUE(log.Contains(LogType::Log, "<color=white>[GameConfig] m_minGameVersion: 0.0.1, "));
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(GameConfigMonoTest, TheCachedTextReplacesTheDefaultAndALaterCallWithoutItRestoresIt) {
    platform::PlayerPrefs::SetString(GameConfigMono::CONFIG_JSON,
                                     R"({"m_minGameVersion": "9.9.9"})");
    LogCapture log;
    m_mono->GetGameConfig();
    EXPECT_TRUE(log.Contains("<color=white>[GameConfig] Using Cached Config</color>"));
    EXPECT_EQ(Active().MinGameVersion(), "9.9.9");
    EXPECT_FALSE(Active().AllowHardCoinConversion());
    EXPECT_FALSE(Active().SkipFtue());
    EXPECT_FALSE(Active().UseTravelPoints());
    EXPECT_EQ(Active().AutoMatchCreationMode(), AutoMatchCreationModes::None);
    EXPECT_EQ(Active().Source(), GameConfigMono::CACHED_CONFIG_SOURCE);
    EXPECT_FALSE(m_transactions->AllowHardCoinConversion());

    platform::PlayerPrefs::DeleteKey(GameConfigMono::CONFIG_JSON);
    m_mono->GetGameConfig();
    EXPECT_EQ(Active().Source(), "Default");
    EXPECT_EQ(Active().MinGameVersion(), "0.0.1");
}

TEST_F(GameConfigMonoTest, UnreadableCachedTextLeavesTheDefaultWithAnErrorLine) {
    platform::PlayerPrefs::SetString(GameConfigMono::CONFIG_JSON, "not json");
    LogCapture log;
    m_mono->GetGameConfig();
    EXPECT_EQ(Active().Source(), "Default");
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "<color=white>[GameConfig] [ERROR] Unable to parse not json as "
                             "Dictionary<string, object>\n"));
}

TEST_F(GameConfigMonoTest, TheChoiceFollowsTheServerAndTestSwitches) {
    struct Case {
        const char* name;
        bool serverEnabled;
        bool useTestConfig;
        bool skipCache;
        const char* source;
        bool logs;
    };
    const Case cases[] = {
        {"offline: the default, silently", false, false, false, "Default", false},
        {"offline with the test record", false, true, false, "Test", false},
        {"online with the test record", true, true, false, "Test", true},
        {"online, skipping the cache", true, false, true, "Default", true},
        {"online, the cache", true, false, false, GameConfigMono::CACHED_CONFIG_SOURCE.data(),
         true},
    };
    platform::PlayerPrefs::SetString(GameConfigMono::CONFIG_JSON, R"({"m_skipFtue": true})");
    for (const Case& c : cases) {
        FeatureConfig::SetServerEnabled(c.serverEnabled);
        Configure(c.useTestConfig ? R"({"m_useTestConfig": true})"
                                  : R"({"m_useTestConfig": false})");
        Configure(c.skipCache ? R"({"m_debugOnlySkipDownloadFromServer": true})"
                              : R"({"m_debugOnlySkipDownloadFromServer": false})");
        LogCapture log;
        m_mono->GetGameConfig();
        EXPECT_EQ(Active().Source(), c.source) << c.name;
        EXPECT_EQ(m_mono->SelectedGameConfig(), Active()) << c.name;
        EXPECT_EQ(!log.Entries().empty(), c.logs) << c.name;
        if (std::string(c.source) == "Test") {
            EXPECT_EQ(Active().MinGameVersion(), "7.0") << c.name;
        }
    }
}

TEST_F(GameConfigMonoTest, WithoutATransactionManagerTheRecordIsActiveAllTheSame) {
    platform::Object::Destroy(m_transactions->gameObject());
    Frames(1);
    ASSERT_EQ(TransactionManager::Instance(), nullptr);
    LogCapture log;
    m_mono->GetGameConfig();
    EXPECT_EQ(Active().Source(), "Default");
    EXPECT_TRUE(
        log.Contains(LogType::Error, "Can't config TransactionManager because Instance is null"));
}

}  // namespace
}  // namespace game
