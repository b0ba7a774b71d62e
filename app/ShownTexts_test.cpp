// The texts the game shows a player by their keys (toasts, window titles,
// waiting messages, the level-up banner) resolve to a text in every shipped
// language: a key without an entry reaches the screen as the key itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "city_survivors/CitySurvivorEnums.h"
#include "city_survivors/CitySurvivorIdCode.h"
#include "city_survivors/CitySurvivorStatsData.h"
#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/VantorLocalization.h"
#include "ui/widgets/TextCase.h"

namespace game {
namespace {

struct ShownKey {
    std::string_view key;
    std::string_view where;
};

// Keys the code hands to the HUD or a window; each was shown as itself.
constexpr ShownKey kShownKeys[] = {
    {"ATTACHABLE_LIMIT", "toast: a trap that cannot be placed there"},
    {"CHEST_MANAGEMENT_WINDOW_TITLE", "title of a chest's and a production's window"},
    {"LOOT_WINDOW_TITLE", "title of a dead enemy's loot window"},
    {"COMING_SOON", "toast of a squad point in a scene"},
    {"SHOP_COMING_SOON_KEY", "toast of the skills button while the skill tree is off"},
    {"CONTEXTUAL_PERMISSION_DENIED_ERROR", "toast: another player's container"},
    {"CREATE_MATCH_TITLE", "waiting window while the match is created"},
    {"CREATE_MATCH_MSG", "waiting window while the match is created"},
    {"GATE_LEVEL_ERROR", "toast: a gate that needs a higher level"},
    {"NECESSARY_TOOL_ERROR", "toast: a gather source that needs a tool"},
    {"NEED_STAY_IN_CITY", "toast of the commander button outside the city"},
    {"NO_SPACE", "toast: no room for what is gathered"},
    {"RELOAD_KEY", "toast of a shot without ammunition"},
    {"RESOURCES_ERROR", "toast: commander repair-all without the resources"},
    {"ABILITY_POINT_KEY", "level-up banner"},
    {"LEARNING_POINT_NAME", "level-up banner"},
    {"_DISCARD", "title of the confirmation to turn a recruit away"},
    {"DISCARD_SURVIVOR_QUESTION_KEY", "question of the confirmation to turn a recruit away"},
    {"CITY_SURVIVORS_MANAGEMENT_WINDOW_TITLE", "title of the survivors management window"},
    {"MAX_CS_REACHED_MSG_KEY", "toast: a survivor switched on with every bed taken"},
    {"_NAME_EMPTY", "toast: a blank typed name"},
    {"_NAME_LENGTH", "toast: a typed name over 10 characters"},
    {"_NAME_CHARS", "toast: a typed name with other than letters and digits"},
    {"NEW_NAME_KEY", "placeholder of a survivor's rename"},
    {"CITY_SURVIVOR_INFO_WINDOW_TITLE_KEY", "title of the survivor configuration window"},
    {"EXPEL_KEY", "title of the expel confirmation, the expel button"},
    {"EXPEL_DESCRIPTION_KEY", "description of the expel confirmation"},
    {"DAYS_IN_SHELTER_KEY", "survivor stats row"},
    {"LANGUAGE_KEY", "survivor stats row"},
    {"CITY_SURVIVOR_BAG_KEY", "configuration window's bag button"},
    {"CRAFTING_KEY", "survivor attribute"},
    {"MILITARY_KEY", "survivor attribute"},
    {"INTELLIGENCE_KEY", "survivor attribute"},
    {"SURVIVAL_KEY", "survivor attribute"},
    {"INSTANT_KEY", "time of a recipe that takes none, beside its costs"},
};

class ShownTextsTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(std::filesystem::path(SURVIVOR_ASSETS_DIR));
    }
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        EngineTest::TearDown();
    }

private:
    std::filesystem::path m_previousDataPath;
};

TEST_F(ShownTextsTest, EveryShownKeyHasATextInEveryLanguage) {
    auto* manager =
        platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
    for (const LocalizationManager::Language& language : LocalizationManager::LANGUAGES) {
        manager->LoadLanguageV2(language.name);
        ASSERT_EQ(manager->GetLanguageLoaded(), language.name);
        for (const ShownKey& shown : kShownKeys) {
            const std::string text = manager->GetText(shown.key);
            EXPECT_FALSE(text.empty() || text == shown.key)
                << language.name << ": " << shown.key << " (" << shown.where << ")";
        }
        // Every language a survivor can speak, as its identity line shows it.
        for (const auto& [name, type] : EnumNames(SurvivorLanguageTypes{})) {
            if (type == SurvivorLanguageTypes::None)
                continue;
            CitySurvivorStatsData stats;
            stats.SetSurvivorLanguageType(type);
            const std::string key = CitySurvivorIdCode::LanguageKey(stats);
            const std::string text = manager->GetText(key);
            EXPECT_FALSE(text.empty() || text == key) << language.name << ": " << key;
        }
        // A survivor's profession is shown by the key of its value's name.
        for (const auto& [name, profession] : kCitySurvivorProfessionTypesNames) {
            const std::string key = ToUpperInvariant(name) + "_KEY";
            const std::string text = manager->GetText(key);
            EXPECT_FALSE(text.empty() || text == key) << language.name << ": " << key;
        }
        // The gate's level goes into its text.
        const std::vector<std::string> level{"17"};
        EXPECT_NE(VantorLocalization::Get("GATE_LEVEL_ERROR", level).find("17"), std::string::npos)
            << language.name;
    }
}

}  // namespace
}  // namespace game
