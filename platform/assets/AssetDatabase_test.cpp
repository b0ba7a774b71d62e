#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/AssetTestTypes.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"

using namespace platform;
using namespace platform::assets_test;

REGISTER_ASSET(TestItemSO);
REGISTER_ASSET(TestWeaponSO);
REGISTER_ASSET(TestLinkSO);

namespace {

// Whether one error of the list names the file and contains the text.
bool HasError(const ContentErrors& errors, std::string_view file, std::string_view text) {
    for (const ContentError& e : errors) {
        if (e.file.find(file) != std::string::npos && e.ToString().find(text) != std::string::npos)
            return true;
    }
    return false;
}

}  // namespace

TEST_F(AssetTest, DefinitionLoadsItsFieldsBeforeOnLoadedAndIsCached) {
    Define("items/Axe.json", R"({ "type": "TestItemSO", "damage": 12, "label": "axe" })");
    Define("items/weapons/Bow.json", R"({ "type": "TestWeaponSO", "damage": 4, "range": 30 })");
    Define("itemsets/Starter.json", R"({ "type": "TestItemSO", "damage": 0 })");

    const TestItemSO* axe = AssetDatabase::Load<TestItemSO>("items/Axe");
    ASSERT_NE(axe, nullptr);
    EXPECT_EQ(axe->damage, 12);
    EXPECT_EQ(axe->label, "axe");
    EXPECT_EQ(axe->damageSeenByOnLoaded, 12) << "OnLoaded runs after the fields were read";
    EXPECT_EQ(axe->name(), "Axe");
    EXPECT_EQ(axe->key(), "items/Axe");
    EXPECT_EQ(AssetDatabase::Load<TestItemSO>("items/Axe"), axe);
    EXPECT_EQ(AssetDatabase::LoadAny("items/Axe"), axe);
    EXPECT_EQ(g_onLoadedCalls, 1) << "parsed once";

    const auto* bow = AssetDatabase::Load<TestWeaponSO>("items/weapons/Bow");
    ASSERT_NE(bow, nullptr);
    EXPECT_EQ(bow->range, 30.0f);
    EXPECT_EQ(bow->name(), "Bow");
    EXPECT_EQ(AssetDatabase::Load<TestItemSO>("items/weapons/Bow"), bow)
        << "a derived type loads as its base";

    EXPECT_TRUE(AssetDatabase::Exists("items/weapons/Bow"));
    EXPECT_FALSE(AssetDatabase::Exists("items/weapons"));
    EXPECT_EQ(AssetDatabase::Keys("items"),
              (std::vector<std::string>{"items/Axe", "items/weapons/Bow"}))
        << "a kind covers its nested kinds, not kinds that merely start alike";
    EXPECT_EQ(AssetDatabase::Keys("items/weapons/"),
              (std::vector<std::string>{"items/weapons/Bow"}));
    EXPECT_EQ(AssetDatabase::Keys("").size(), 3u);
}

TEST_F(AssetTest, MultiAssetFileDefinesEachEntryUnderItsKind) {
    Define("items/pack.json", R"({ "assets": [
        { "id": "Knife", "type": "TestItemSO", "damage": 3 },
        { "id": "Spear", "type": "TestWeaponSO", "damage": 7, "range": 2.5 } ] })");
    Define("items/Axe.json", R"({ "type": "TestItemSO", "damage": 12 })");

    EXPECT_EQ(AssetDatabase::Keys("items"),
              (std::vector<std::string>{"items/Axe", "items/Knife", "items/Spear"}));
    EXPECT_FALSE(AssetDatabase::Exists("items/pack"));
    const auto* spear = AssetDatabase::Load<TestWeaponSO>("items/Spear");
    ASSERT_NE(spear, nullptr);
    EXPECT_EQ(spear->name(), "Spear");
    EXPECT_EQ(spear->damage, 7);
    EXPECT_EQ(spear->range, 2.5f);

    EXPECT_EQ(AssetDatabase::LoadAll<TestWeaponSO>("items"),
              (std::vector<const TestWeaponSO*>{spear}))
        << "other types of the kind are left out";
    const auto all = AssetDatabase::LoadAll<TestItemSO>("items");
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->name(), "Knife");
}

TEST_F(AssetTest, BrokenDefinitionIsNullWithAnErrorNamingFileAndField) {
    struct Case {
        const char* file;
        const char* json;
        const char* key;
        const char* expected;
    } cases[] = {
        {"items/Bad.json", R"({ "type": "TestItemSO", "damage": 1, "dmage": 2 })", "items/Bad",
         "dmage: unknown field"},
        {"items/Bad.json", R"({ "type": "TestItemSO", "damage": "high" })", "items/Bad", "damage"},
        {"items/Bad.json", R"({ "type": "TestItemSO" })", "items/Bad", "damage"},
        {"items/Bad.json", R"({ "type": "Nope", "damage": 1 })", "items/Bad",
         "type: unknown asset type 'Nope'"},
        {"items/Bad.json", R"({ "damage": 1 })", "items/Bad", "type"},
        {"items/Bad.json", R"({ "type": "TestItemSO", "damage": )", "items/Bad", "line"},
        {"items/Bad.json", R"([ 1, 2 ])", "items/Bad", "Bad.json"},
        {"items/pack.json", R"({ "assets": [ { "id": "Ok", "type": "TestItemSO", "damage": 1 },
                                              { "id": "Bad", "type": "TestItemSO", "damage": 1.5 } ] })",
         "items/Bad", "assets[1].damage"},
        {"items/pack.json",
         R"({ "assets": [ { "id": "Bad", "type": "TestWeaponSO", "damage": 1, "rang": 2 } ] })",
         "items/Bad", "assets[0].rang: unknown field"},
        {nullptr, nullptr, "items/Missing", "items/Missing.json"},
        {"items/Bad.json", R"({ "type": "TestItemSO", "damage": 1 })", "items/Bad",
         nullptr},  // loads; the same key as a weapon fails below
    };
    for (const auto& c : cases) {
        AssetDatabase::Reset();
        std::filesystem::remove_all(Root() / "definitions");
        if (c.file != nullptr)
            Define(c.file, c.json);
        g_onLoadedCalls = 0;
        LogCapture log;
        if (c.expected == nullptr) {
            EXPECT_EQ(AssetDatabase::Load<TestWeaponSO>(c.key), nullptr);
            EXPECT_TRUE(log.Contains(LogType::Error,
                                     "type: 'items/Bad' is a TestItemSO, not a TestWeaponSO"));
            EXPECT_TRUE(log.Contains(LogType::Error, "Bad.json"));
            EXPECT_NE(AssetDatabase::Load<TestItemSO>(c.key), nullptr)
                << "it is still there as what it is";
            continue;
        }
        EXPECT_EQ(AssetDatabase::LoadAny(c.key), nullptr) << c.expected;
        EXPECT_TRUE(log.Contains(LogType::Error, c.expected)) << c.expected;
        if (c.file != nullptr) {
            EXPECT_TRUE(log.Contains(LogType::Error, c.file)) << c.expected;
        }
        EXPECT_EQ(g_onLoadedCalls, 0) << "a broken asset is never handed out: " << c.expected;
        log.Clear();
        EXPECT_EQ(AssetDatabase::LoadAny(c.key), nullptr) << c.expected;
        EXPECT_TRUE(log.Contains(LogType::Error, c.expected))
            << "a second load says why again: " << c.expected;
    }
}

TEST_F(AssetTest, ValidateAllCollectsEveryErrorOfTheFolder) {
    Define("items/Axe.json", R"({ "type": "TestItemSO", "damage": 12 })");
    Define("items/Typo.json", R"({ "type": "TestItemSO", "damage": 1, "lable": "x" })");
    Define("items/Cut.json", R"({ "type": "TestItemSO", )");
    Define("items/Ghost.json", R"({ "type": "GhostSO" })");
    Define("items/pack.json", R"({ "version": 2, "assets": [
        { "type": "TestItemSO", "damage": 1 },
        { "id": "Wrong", "type": "TestItemSO", "damage": true },
        { "id": "Fine", "type": "TestItemSO", "damage": 2 } ] })");
    Define("items/Bad name!.json", R"({ "type": "TestItemSO", "damage": 1 })");
    Define("templates/Crate.json", R"({ "type": "TestItemSO", "damage": 1 })");
    Define("items/notes.txt", "not a definition");

    ContentErrors errors;
    EXPECT_FALSE(AssetDatabase::ValidateAll(errors));
    EXPECT_TRUE(HasError(errors, "Typo.json", "lable: unknown field")) << errors.ToString();
    EXPECT_TRUE(HasError(errors, "Cut.json", "line")) << errors.ToString();
    EXPECT_TRUE(HasError(errors, "Ghost.json", "unknown asset type 'GhostSO'"))
        << errors.ToString();
    EXPECT_TRUE(HasError(errors, "pack.json", "assets[0].id")) << errors.ToString();
    EXPECT_TRUE(HasError(errors, "pack.json", "assets[1].damage")) << errors.ToString();
    EXPECT_TRUE(HasError(errors, "pack.json", "version: unknown field")) << errors.ToString();
    EXPECT_TRUE(HasError(errors, "Bad name!.json", "not a valid asset key")) << errors.ToString();
    EXPECT_TRUE(HasError(errors, "Crate.json", "templates")) << errors.ToString();
    EXPECT_EQ(errors.Count(), 8u) << errors.ToString();

    ContentErrors again;
    EXPECT_FALSE(AssetDatabase::ValidateAll(again));
    EXPECT_EQ(again.Count(), errors.Count())
        << "failures are remembered, not forgotten after one report";
    EXPECT_NE(AssetDatabase::Load<TestItemSO>("items/Axe"), nullptr);
    EXPECT_NE(AssetDatabase::Load<TestItemSO>("items/Fine"), nullptr);

    AssetDatabase::Reset();
    std::filesystem::remove_all(Root() / "definitions");
    Define("items/Axe.json", R"({ "type": "TestItemSO", "damage": 12 })");
    ContentErrors none;
    EXPECT_TRUE(AssetDatabase::ValidateAll(none)) << none.ToString();
}

TEST_F(AssetTest, DuplicateKeyIsReportedNamingBothFilesAndNeitherWins) {
    Define("items/Axe.json", R"({ "type": "TestItemSO", "damage": 12 })");
    Define("items/pack.json",
           R"({ "assets": [ { "id": "Axe", "type": "TestItemSO", "damage": 99 } ] })");

    LogCapture log;
    EXPECT_TRUE(AssetDatabase::Exists("items/Axe"));
    EXPECT_TRUE(log.Contains(LogType::Error, "duplicate key 'items/Axe'"))
        << "reported when the folder is indexed";
    EXPECT_EQ(AssetDatabase::LoadAny("items/Axe"), nullptr);

    ContentErrors errors;
    EXPECT_FALSE(AssetDatabase::ValidateAll(errors));
    ASSERT_EQ(errors.Count(), 1u) << errors.ToString();
    EXPECT_NE(errors[0].ToString().find("Axe.json"), std::string::npos) << errors.ToString();
    EXPECT_NE(errors[0].ToString().find("pack.json"), std::string::npos) << errors.ToString();
}

TEST_F(AssetTest, ReferenceCycleIsReportedInsteadOfFollowed) {
    Define("links/A.json", R"({ "type": "TestLinkSO", "target": "links/B" })");
    Define("links/B.json", R"({ "type": "TestLinkSO", "target": "links/A" })");
    Define("links/C.json", R"({ "type": "TestLinkSO", "target": "items/Axe" })");
    Define("items/Axe.json", R"({ "type": "TestItemSO", "damage": 12 })");

    LogCapture log;
    EXPECT_EQ(AssetDatabase::LoadAny("links/A"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "reference cycle"));
    const auto* c = AssetDatabase::Load<TestLinkSO>("links/C");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->target, AssetDatabase::LoadAny("items/Axe"));
}

TEST(AssetReferenceTest, KeyIsValidOnlyWhenItCannotLeaveTheContentFolders) {
    struct Case {
        const char* key;
        bool valid;
    } cases[] = {
        {"items/Axe", true},
        {"items/weapons/Big Axe-2.v1", true},
        {"templates/Crate", true},
        {"Axe_01", true},
        {"", false},
        {"/etc/passwd", false},
        {"../secrets", false},
        {"items/../../x", false},
        {"items/Axe!", false},
        {"items\\Axe", false},
        {"items/A\nxe", false},
        {"items/Äxe", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetReference(c.key).RuntimeKeyIsValid(), c.valid) << c.key;
    }
    LogCapture log;
    EXPECT_EQ(AssetDatabase::LoadAny("../secrets"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "not a valid asset key"));
}
