// Every piece of shipped content loads without an error: scenes, object
// templates and definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/data/CSVReader.h"
#include "core/data/TextSplit.h"
#include "flow/LevelConfigAsset.h"
#include "items/crafting/CraftingController.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/io/File.h"
#include "platform/log/Debug.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/testing/EngineFixture.h"

using namespace platform;

namespace {

const std::filesystem::path kAssets = SURVIVOR_ASSETS_DIR;

std::vector<std::string> Stems(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        return out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json")
            out.push_back(entry.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

class ShippedContentTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::SetScenesFolder(kAssets / "scenes");
        ObjectTemplate::SetTemplatesFolder(kAssets / "templates");
        AssetDatabase::SetDefinitionsFolder(kAssets / "definitions");
        AnimatorController::SetFolder(kAssets / "controllers");
    }
    void TearDown() override {
        AssetDatabase::Reset();
        EngineTest::TearDown();
    }
};

}  // namespace

TEST_F(ShippedContentTest, EverySceneLoads) {
    for (const std::string& name : Stems(kAssets / "scenes")) {
        LogCapture log;
        EXPECT_TRUE(SceneManager::LoadScene(name)) << name;
        EXPECT_EQ(log.Count(LogType::Error), 0u) << name;
    }
}

TEST_F(ShippedContentTest, EveryTemplateInstantiates) {
    for (const std::string& id : Stems(kAssets / "templates")) {
        ContentErrors errors;
        auto tmpl = ObjectTemplate::Load(id, &errors);
        ASSERT_TRUE(tmpl) << errors.ToString();
        EXPECT_NE(tmpl->Instantiate(nullptr, errors), nullptr) << errors.ToString();
    }
}

TEST_F(ShippedContentTest, EveryAnimatorControllerLoads) {
    for (const std::string& name : Stems(kAssets / "controllers")) {
        ContentErrors errors;
        EXPECT_TRUE(AnimatorController::Load(name, &errors)) << errors.ToString();
    }
}

TEST_F(ShippedContentTest, EveryDefinitionLoads) {
    ContentErrors errors;
    EXPECT_TRUE(AssetDatabase::ValidateAll(errors)) << errors.ToString();
}

// Every shipped recipe can be crafted, makes an item no other recipe makes
// (the player's records name recipes by result), and every recipe an item
// definition names resolves.
TEST_F(ShippedContentTest, EveryShippedRecipeIsValidAndTheOnlyOneOfItsResult) {
    const std::vector<const game::CraftRecipeSO*> recipes =
        AssetDatabase::LoadAll<game::CraftRecipeSO>("recipes");
    EXPECT_FALSE(recipes.empty());
    std::set<game::ItemIds> results;
    for (const game::CraftRecipeSO* recipe : recipes) {
        EXPECT_TRUE(game::CraftingController::IsValid(recipe)) << recipe->key();
        if (recipe->Result() != nullptr) {
            EXPECT_TRUE(results.insert(recipe->Result()->Id()).second) << recipe->key();
        }
    }
    LogCapture log;
    for (const auto* item : AssetDatabase::LoadAll<game::InventoryItemSO>("items"))
        (void)item->CraftRecipe();
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

// Chests and bodies without loot of their own fall back to their level's
// defaults, so every shipped level's defaults must be able to roll.
TEST_F(ShippedContentTest, EveryShippedLevelHasDefaultLootThatRolls) {
    const std::vector<const game::LevelConfigAsset*> levels =
        AssetDatabase::LoadAll<game::LevelConfigAsset>("levels");
    EXPECT_GE(levels.size(), 2u);
    for (const game::LevelConfigAsset* level : levels) {
        EXPECT_TRUE(level->DefaultChestLoot().CanUseLootTable()) << level->key();
        EXPECT_TRUE(level->DefaultEnemyLoot().CanUseLootTable()) << level->key();
    }
}

// Every text resource reads as lines of key, comma and text, each key once,
// and holds exactly the keys of English.
TEST(ShippedLocalizationTest, EveryLanguageHasTheKeysOfEnglish) {
    const auto readKeys = [](const std::filesystem::path& path) {
        std::set<std::string> keys;
        std::string text;
        EXPECT_TRUE(File::ReadAllText(path, text)) << path;
        for (std::string_view line : game::SplitPlain(text, '\n')) {
            const std::vector<std::string> fields = game::CSVReader::SplitCsvLine(line, ',');
            if (fields.size() < 2) {
                EXPECT_TRUE(line.empty() || line == "\r") << path << ": " << line;
                continue;
            }
            EXPECT_FALSE(fields[0].empty()) << path << ": " << line;
            EXPECT_TRUE(keys.insert(fields[0]).second) << path << ": twice " << fields[0];
        }
        return keys;
    };
    const std::filesystem::path folder = kAssets / "localization";
    const std::set<std::string> english = readKeys(folder / "LOC_EN");
    EXPECT_FALSE(english.empty());
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("LOC_"))
            continue;
        ++languages;
        const std::set<std::string> keys = readKeys(entry.path());
        for (const std::string& key : english)
            EXPECT_TRUE(keys.contains(key)) << name << " lacks " << key;
        for (const std::string& key : keys)
            EXPECT_TRUE(english.contains(key)) << name << " has " << key << ", English not";
    }
    EXPECT_EQ(languages, 14);
}
