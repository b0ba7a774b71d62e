#include "flow/GameVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

class GameVersionTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::PlayerPrefs::DeleteAll();
        m_version = platform::GameObject::Create("Version")->AddComponent<GameVersion>();
        m_version->Configure("0.1.0_12", 12);
    }
    void TearDown() override {
        platform::PlayerPrefs::DeleteAll();
        EngineTest::TearDown();
    }
    GameVersion* m_version = nullptr;
};

TEST_F(GameVersionTest, VersionsCompareComponentByComponentPaddedWithZeros) {
    struct Case {
        const char* version;
        bool greater;
        bool smaller;
    };
    // Against the build's 0.1.0_12.
    const Case cases[] = {
        {"0.1.0_13", true, false},   {"0.1.0_12", false, false},  {"0.0.9_99", false, true},
        {"0.1.0_11", false, true},   {"0.2.0_3", true, false},    {"V0.1.0.12", false, false},
        {"0.1.0", false, true},      {"0.1", false, true},        {"0.1.0_12.0", false, false},
        {"0.1.0_12.1", true, false}, {"1", true, false},          {"", false, true},
        {"0.1.x_12", false, false},  {"0.1.0_012", false, false},
    };
    platform::LogCapture log;
    for (const Case& c : cases) {
        EXPECT_EQ(GameVersion::IsVersionGreater(c.version), c.greater) << c.version;
        EXPECT_EQ(GameVersion::IsVersionSmaller(c.version), c.smaller) << c.version;
    }
    EXPECT_TRUE(log.Entries().empty()) << "different lengths are no error";

    EXPECT_TRUE(GameVersion::IsVersionSmaller("0.1.0_11", "0.1.0_12"));
    EXPECT_FALSE(GameVersion::IsVersionSmaller("0.2.0_3", "0.1.0_12"));
    EXPECT_FALSE(GameVersion::IsVersionSmaller("1.2.0", "1.1.5"));
    EXPECT_FALSE(GameVersion::IsVersionSmaller("1.2", "1.2.0"));
    EXPECT_FALSE(GameVersion::IsVersionSmaller("1.2.0", "1.2"));
    EXPECT_TRUE(GameVersion::IsVersionSmaller("1.2", "1.2.1"));
    EXPECT_FALSE(GameVersion::IsVersionSmaller("", ""));
}

TEST_F(GameVersionTest, VersionTextsBecomeIntegerLists) {
    struct Case {
        const char* text;
        std::vector<int> components;
    };
    const Case cases[] = {
        {"0.1.0_12", {0, 1, 0, 12}},
        {"V1.2.x", {1, 2, 0}},
        {"V 1_2_3", {1, 2, 3}},
        {"1..2", {1, 0, 2}},
        {"", {0}},
        {"v1.2", {0, 2}},
        {"99999999999.1", {0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameVersion::ToComponents(c.text), c.components) << c.text;
}

TEST_F(GameVersionTest, TheFirstInstanceAnswersUntilItIsDestroyed) {
    auto* second = platform::GameObject::Create("Second")->AddComponent<GameVersion>();
    second->Configure("9.9.9", 1);
    EXPECT_EQ(GameVersion::Instance(), m_version);
    EXPECT_EQ(GameVersion::GetGameVersion(), "0.1.0_12");
    EXPECT_EQ(GameVersion::GetGameVersionFormat(), "0.1.0_12");
    platform::Object::Destroy(m_version->gameObject());
    Frames(1);
    EXPECT_EQ(GameVersion::Instance(), nullptr);
    EXPECT_EQ(GameVersion::GetGameVersion(), "");
}

TEST_F(GameVersionTest, GoingToTheBackgroundStoresAChangedVersion) {
    m_version->OnApplicationPause(false);
    EXPECT_FALSE(platform::PlayerPrefs::HasKey(GameVersion::PREVIOUS_GAME_VERSION_KEY))
        << "returning stores nothing";
    {
        platform::LogCapture log;
        m_version->OnApplicationPause(true);
        EXPECT_TRUE(log.Contains("Game version 0.1.0_12, previous game version -1"));
    }
    EXPECT_EQ(platform::PlayerPrefs::GetString(GameVersion::PREVIOUS_GAME_VERSION_KEY), "0.1.0_12");
    platform::LogCapture log;
    m_version->OnApplicationPause(true);
    EXPECT_TRUE(log.Contains("previous game version 0.1.0_12"));
    m_version->Configure("0.1.0_13", 13);
    m_version->OnApplicationPause(true);
    EXPECT_EQ(platform::PlayerPrefs::GetString(GameVersion::PREVIOUS_GAME_VERSION_KEY), "0.1.0_13");
}

}  // namespace
}  // namespace game
