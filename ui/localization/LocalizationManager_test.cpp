#include "ui/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include "core/data/CSVReader.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/SurvivorPlayer.h"
#include "ui/localization/VantorLocalization.h"

namespace game {
namespace {

using platform::LogCapture;
using platform::LogType;

// A manager over resources written into the test's own folder. LOC_EN is
// written before the manager is made, as its creation loads English.
class LocalizationTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        platform::Device::SetSystemLanguage(platform::SystemLanguage::English);
        WriteResource("EN", "HELLO,Hello\nSHARED,English shared\n");
        WriteResource("ES", "HELLO,Hola\n");
        WriteResource("AR", "HELLO,\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\n");
    }
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        platform::Device::SetSystemLanguage(platform::SystemLanguage::English);
        EngineTest::TearDown();
    }

    void WriteResource(std::string_view code, std::string_view text) {
        WriteFile("localization/LOC_" + std::string(code), text);
    }

    LocalizationManager* MakeManager() {
        auto* manager =
            platform::GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        manager->onLanguageChanged().Subscribe(this, [this] { ++m_changes; });
        return manager;
    }

    int m_changes = 0;

private:
    std::filesystem::path m_previousDataPath;
};

TEST_F(LocalizationTest, ParsesKeysAndTextsOfAResource) {
    WriteResource("FR",
                  "KEY,TEXT\n"                  // a title row is an entry like any other
                  "TWO_WORDS,first,second\n"    // an unquoted comma ends the text
                  "QUOTED,\"first, second\"\n"  // quotes keep it
                  "SPACED, kept spaces \n"
                  "CRLF,windows\r\n"
                  "LONE\n"
                  "\n"
                  "DUP,first text\n"
                  "DUP,second text\n"
                  "EXTRA,text,ignored,fields\n"
                  "LAST,no final line feed");
    LocalizationManager* manager = MakeManager();
    LogCapture log;
    ASSERT_TRUE(manager->LoadLanguageV2("FRENCH"));
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "[ERROR] The key DUP alredy exist in the localization dictionary "));

    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"KEY", "TEXT"},
        {"TWO_WORDS", "first"},
        {"QUOTED", "first, second"},
        {"SPACED", " kept spaces "},
        {"CRLF", "windows"},
        {"LONE", "LONE"},
        {"DUP", "first text"},
        {"EXTRA", "text"},
        {"LAST", "no final line feed"},
        {"key", "key"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(manager->GetText(c.key), c.text) << c.key;
    EXPECT_EQ(manager->GetLocalizationEntries(), 8);
}

TEST_F(LocalizationTest, GetFillsEscapesQuotesAndValues) {
    WriteResource("DE",
                  "LINES,one\\ntwo\n"
                  "SAY,He said [QUOTE]hi[QUOTE]\n"
                  "COUNT,[VALUE] of [VALUE1]\n"
                  "ONE_VALUE,[VALUE] left\\n\n"
                  "ALIAS,TARGET\n"
                  "TARGET,Target text\n"
                  "FIRST,SECOND\n"
                  "SECOND,THIRD\n"
                  "THIRD,third text\n");
    LocalizationManager* manager = MakeManager();
    ASSERT_TRUE(manager->LoadLanguageV2("GERMAN"));
    const std::vector<std::string> values = {"3", "5"};

    EXPECT_EQ(VantorLocalization::Get("LINES"), "one\ntwo");
    EXPECT_EQ(VantorLocalization::Get("LINES", values), "one\\ntwo");
    EXPECT_EQ(VantorLocalization::Get("SAY"), "He said \"hi\"");
    EXPECT_EQ(VantorLocalization::Get("COUNT", values), "3 of 5");
    EXPECT_EQ(VantorLocalization::Get("ONE_VALUE", values), "3 left\\n");
    EXPECT_EQ(VantorLocalization::Get("COUNT", std::span<const std::string>{}),
              "[VALUE] of [VALUE1]");
    // A missing key shows in magenta through Get, as itself with values.
    EXPECT_EQ(VantorLocalization::Get("NOPE"), "<color='magenta'>NOPE</color>");
    EXPECT_EQ(VantorLocalization::Get("NOPE", values), "NOPE");
    // A text that is itself a key gives that key's text.
    EXPECT_EQ(VantorLocalization::Get("ALIAS"), "Target text");
    EXPECT_EQ(VantorLocalization::Get("ALIAS", values), "Target text");
    EXPECT_EQ(VantorLocalization::GetRaw("ALIAS"), "Target text");
    // Get looks a text up three times in all (GetRaw's look-up and its quote
    // step, then its own quote step); GetRaw and the overload with values
    // twice.
    EXPECT_EQ(VantorLocalization::Get("FIRST"), "third text");
    EXPECT_EQ(VantorLocalization::GetRaw("FIRST"), "THIRD");
    EXPECT_EQ(VantorLocalization::Get("FIRST", values), "THIRD");
    // GetAndReplace looks its argument up, key or finished text alike.
    EXPECT_EQ(VantorLocalization::GetAndReplace("TARGET", "text", "words"), "Target words");
    EXPECT_EQ(VantorLocalization::GetAndReplace("no key here", "key", "text"), "no text here");
}

TEST_F(LocalizationTest, SwitchesLanguagesAndAnnouncesEachLoad) {
    LocalizationManager* manager = MakeManager();
    // Creation loaded the default language by its English name.
    EXPECT_EQ(manager->GetLanguageLoaded(), "English");
    EXPECT_EQ(LocalizationManager::Instance(), manager);

    EXPECT_TRUE(manager->LoadLanguageV2("SPANISH"));
    EXPECT_EQ(m_changes, 1);
    EXPECT_EQ(manager->CurrentLanguageIndex(), 1);
    EXPECT_EQ(VantorLocalization::Get("HELLO"), "Hola");
    EXPECT_EQ(VantorLocalization::Get("SHARED"), "<color='magenta'>SHARED</color>");

    EXPECT_FALSE(manager->LoadLanguageV2("SPANISH"));
    EXPECT_EQ(m_changes, 1);
    EXPECT_TRUE(manager->LoadLanguageV2("Spanish"));
    EXPECT_EQ(m_changes, 2);
    EXPECT_FALSE(manager->ItsArabicMode().ItsArabic);

    EXPECT_TRUE(manager->LoadLanguageV2("ARABIC"));
    EXPECT_TRUE(manager->ItsArabicMode().ItsArabic);
    EXPECT_EQ(manager->CurrentLanguageIndex(), 11);
    EXPECT_TRUE(manager->LoadLanguageV2("AR"));  // by its code: not marked
    EXPECT_FALSE(manager->ItsArabicMode().ItsArabic);

    LogCapture log;
    EXPECT_FALSE(manager->LoadLanguageV2("ITALIAN"));
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Localization resource not found! LOC_IT"));
    EXPECT_EQ(m_changes, 4);
    EXPECT_FALSE(manager->HasLanguageLoaded());
    EXPECT_EQ(manager->GetLanguageLoaded(), "AR");
    EXPECT_EQ(manager->GetText("HELLO"), "HELLO");
    EXPECT_EQ(VantorLocalization::Get("HELLO"), "<color='magenta'>HELLO</color>");
    // With nothing loaded the same name loads again.
    EXPECT_TRUE(manager->LoadLanguageV2("AR"));
}

TEST_F(LocalizationTest, LanguageCodesAndIndices) {
    LogCapture log;
    const struct {
        const char* name;
        const char* code;
    } codes[] = {{"english", "EN"}, {"Persian", "FA"}, {"farsi", "FA"},   {"FARSI", "FA"},
                 {"pt", "PT"},      {"xx", "XX"},      {"Klingon", "EN"}, {"", "EN"}};
    for (const auto& c : codes)
        EXPECT_EQ(LocalizationManager::GetLanguageCode(c.name), c.code) << c.name;
    EXPECT_TRUE(log.Contains("Language code not found for Klingon"));

    EXPECT_EQ(LocalizationManager::GetLanguageIndex("FA"), 13);
    EXPECT_EQ(LocalizationManager::GetLanguageIndex("ES"), 1);
    EXPECT_EQ(LocalizationManager::GetLanguageIndex("fa"), 0);
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] Language code not indexed! fa"));
}

TEST_F(LocalizationTest, SetSystemLanguageLoadsTheDeviceLanguageOrEnglish) {
    const struct {
        platform::SystemLanguage device;
        const char* loaded;
        int index;
    } cases[] = {
        {platform::SystemLanguage::Spanish, "SPANISH", 1},
        {platform::SystemLanguage::Arabic, "ARABIC", 11},
        // only the whole name matches
        {platform::SystemLanguage::ChineseSimplified, "ENGLISH", 0},
        {platform::SystemLanguage::Unknown, "ENGLISH", 0},
    };
    SurvivorPlayer::Init();
    auto* player = platform::GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Player", "", 1, 0.0f, Teams::None);
    ASSERT_EQ(SurvivorPlayer::MainLocalPlayer(), player);
    for (const auto& c : cases) {
        LocalizationManager* manager = MakeManager();
        player->OptionsData().SetIndexOfLanguage(5);
        platform::Device::SetSystemLanguage(c.device);
        manager->SetSystemLanguage();
        EXPECT_EQ(manager->GetLanguageLoaded(), c.loaded);
        EXPECT_EQ(manager->CurrentLanguageIndex(), c.index);
        // The main local player's options keep the choice for the next start.
        EXPECT_EQ(player->OptionsData().IndexOfLanguage(), c.index) << c.loaded;
        platform::Object::DestroyImmediate(manager->gameObject());
    }
}

TEST_F(LocalizationTest, TextLinesAndTagReplacement) {
    WriteResource("NL", "PARTS,a|b|c\nPLAIN,abc\nTAGGED,[A] and [B] and [A]\n");
    LocalizationManager* manager = MakeManager();
    ASSERT_TRUE(manager->LoadLanguageV2("DUTCH"));
    EXPECT_EQ(manager->GetTextLines("PARTS"), 3);
    EXPECT_EQ(manager->GetTextLines("PLAIN"), 1);
    EXPECT_EQ(manager->GetTextLines("MISSING"), 0);

    EXPECT_EQ(manager->GetText("TAGGED", "[A]", "x"), "x and [B] and x");
    const std::vector<std::string> tags = {"[A]", "[B]"};
    const std::vector<std::string> texts = {"1", "2"};
    EXPECT_EQ(manager->GetText("TAGGED", tags, texts), "1 and 2 and 1");
    LogCapture log;
    EXPECT_EQ(manager->GetText("PLAIN", "[A]", "x"), "abc");
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "LocalizationManager.replaceTextTag(abc, [A], x): "
                             "Text not contain tag '[A]'"));
    EXPECT_EQ(manager->GetAllText("PLAIN"), std::vector<std::string>{"abc"});
    EXPECT_EQ(manager->GetAllText("MISSING"), std::vector<std::string>{"MISSING"});
}

TEST_F(LocalizationTest, MergesEntriesOfTheCurrentLanguageWithEnglishAsFallback) {
    LocalizationManager* manager = MakeManager();
    ASSERT_TRUE(manager->LoadLanguageV2("SPANISH"));
    CSVTable table;
    table.Add("NEW_KEY", {"New", "Nuevo"});
    table.Add("HELLO", {"Hello again", "Hola otra vez"});
    table.Add("ONLY_ENGLISH", {"English only"});
    table.Add("EMPTY_SPANISH", {"From English", ""});
    manager->MergeLocalizationEntries(&table, false);
    EXPECT_EQ(manager->GetText("NEW_KEY"), "Nuevo");
    EXPECT_EQ(manager->GetText("HELLO"), "Hola otra vez");
    EXPECT_EQ(manager->GetText("ONLY_ENGLISH"), "ONLY_ENGLISH");
    EXPECT_EQ(manager->GetText("EMPTY_SPANISH"), "From English");
    EXPECT_EQ(m_changes, 1);  // the load only

    // A merge table read from text, for a language that is not loaded: its
    // column is taken, its resource is not read.
    manager->MergeLocalizationEntries("from_text,English,Espanol,Francais\n", "FRENCH");
    EXPECT_EQ(manager->CurrentLanguageIndex(), 2);
    EXPECT_EQ(manager->GetText("FROM_TEXT"), "Francais");
    EXPECT_EQ(manager->GetLanguageLoaded(), "SPANISH");
}

TEST_F(LocalizationTest, MergeNeedsALoadedLanguageUnlessForced) {
    LocalizationManager* manager = MakeManager();
    platform::Application::SetDataPath(Root() / "elsewhere");
    {
        LogCapture log;
        ASSERT_FALSE(manager->LoadLanguageV2("SPANISH"));
    }
    CSVTable table;
    table.Add("NEW_KEY", {"New", "Nuevo"});
    LogCapture log;
    manager->MergeLocalizationEntries(&table, false);
    EXPECT_TRUE(log.Contains(
        LogType::Error,
        "[ERROR] Can't merge new localization entries if there isn't any language loaded"));
    EXPECT_EQ(manager->GetLocalizationEntries(), 0);
    manager->MergeLocalizationEntries(&table, true);
    // The merged entry, in the column of the language loaded last.
    EXPECT_EQ(manager->GetText("NEW_KEY"), "New");
    manager->MergeLocalizationEntries(nullptr, true);
    EXPECT_EQ(manager->GetLocalizationEntries(), 1);
}

TEST_F(LocalizationTest, WithoutAManagerLookUpsLogAndGiveTheKey) {
    LocalizationManager* manager = MakeManager();
    platform::Object::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
    LogCapture log;
    EXPECT_EQ(VantorLocalization::GetRaw("HELLO"), "");
    EXPECT_EQ(VantorLocalization::Get("HELLO"), "HELLO");
    EXPECT_TRUE(
        log.Contains(LogType::Error, "[ERROR] The localization manager is null at this point"));
}

TEST_F(LocalizationTest, EveryShippedLanguageLoadsWithTheSameKeys) {
    platform::Application::SetDataPath(SURVIVOR_ASSETS_DIR);
    LocalizationManager* manager = MakeManager();
    const int english = manager->GetLocalizationEntries();
    EXPECT_GT(english, 0);
    LogCapture log;
    for (const LocalizationManager::Language& language : LocalizationManager::LANGUAGES) {
        EXPECT_TRUE(manager->LoadLanguageV2(language.name)) << language.name;
        EXPECT_EQ(manager->GetLocalizationEntries(), english) << language.name;
        EXPECT_EQ(manager->ItsArabicMode().ItsArabic,
                  language.code == "AR" || language.code == "FA");
    }
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(LocalizationTest, QuoteSafeLineHelpers) {
    const std::string protectedLine =
        LocalizationManager::replaceCommasWhenQuotes("KEY,\"a, b\",c,\"unclosed, d");
    EXPECT_EQ(protectedLine, "KEY,\"a@ b\",c,\"unclosed, d");
    EXPECT_EQ(LocalizationManager::cleanSafeChars(protectedLine), "KEY,\"a, b\",c,\"unclosed, d");
    EXPECT_EQ(LocalizationManager::cleanQuotes("\"a\" b\""), "a b");
    EXPECT_EQ(LocalizationManager::replaceCommasWhenQuotes("no quotes, here"), "no quotes, here");
    EXPECT_EQ(LocalizationManager::ReplaceAt("abc", 1, 'x'), "axc");
    EXPECT_EQ(LocalizationManager::ReplaceAt("abc", 9, 'x'), "abc");
}

}  // namespace
}  // namespace game
