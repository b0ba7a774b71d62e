#include "flow/GameConfig.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace game {
namespace {

TEST(GameConfigTest, JsonKeysOverrideTheDefaultsAndOtherKeysAreIgnored) {
    struct Case {
        const char* json;
        const char* text;
    };
    const Case cases[] = {
        {R"({})",
         "m_minGameVersion: , m_allowHardCoinConversion: False, m_autoMatchCreationMode: None, "
         "m_skipFtue: False, m_useTravelPoints: False, m_source: "},
        {R"({"m_minGameVersion": "9.9.9"})",
         "m_minGameVersion: 9.9.9, m_allowHardCoinConversion: False, m_autoMatchCreationMode: "
         "None, m_skipFtue: False, m_useTravelPoints: False, m_source: "},
        {R"({"m_minGameVersion": "1.2.0", "m_allowHardCoinConversion": true,
             "m_autoMatchCreationMode": 1, "m_skipFtue": false, "m_useTravelPoints": true,
             "m_source": "Default", "m_unknown": [1, 2]})",
         "m_minGameVersion: 1.2.0, m_allowHardCoinConversion: True, m_autoMatchCreationMode: "
         "Party, m_skipFtue: False, m_useTravelPoints: True, m_source: Default"},
        {R"({"m_autoMatchCreationMode": 2, "m_skipFtue": true})",
         "m_minGameVersion: , m_allowHardCoinConversion: False, m_autoMatchCreationMode: Always, "
         "m_skipFtue: True, m_useTravelPoints: False, m_source: "},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<GameConfig> config = GameConfig::FromJson(c.json, error);
        ASSERT_TRUE(config.has_value()) << c.json << ": " << error;
        EXPECT_EQ(config->ToString(), c.text) << c.json;
    }
}

TEST(GameConfigTest, TextThatIsNoConfigurationObjectIsRefusedWithAReason) {
    for (const char* json : {"not json", "[1, 2]", "42", R"({"m_skipFtue": "yes"})",
                             R"({"m_autoMatchCreationMode": 3})", R"({"m_minGameVersion": 1})"}) {
        std::string error;
        EXPECT_FALSE(GameConfig::FromJson(json, error).has_value()) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
}

}  // namespace
}  // namespace game
