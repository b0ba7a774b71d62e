#include "ui/widgets/VantorText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/io/Application.h"
#include "platform/object/GameObject.h"
#include "platform/ui/UiTesting.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/VantorLocalizationExt.h"
#include "ui/widgets/TextCase.h"

namespace game {
namespace {

using platform::GameObject;
using platform::TextAnchor;

// "Marhaba" in Arabic letters.
constexpr const char* kArabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";

class VantorTextTest : public platform::testkit::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_previousDataPath = platform::Application::dataPath();
        platform::Application::SetDataPath(Root());
        WriteFile("localization/LOC_EN",
                  "HELLO,Hello\nTITLE,stra\xC3\x9F"
                  "e \xC3\xA9t\xC3\xA9\n");
        WriteFile("localization/LOC_ES", "HELLO,Hola\n");
        m_manager = GameObject::Create("Localization")->AddComponent<LocalizationManager>();
        m_canvas = MakeCanvas();
    }
    void TearDown() override {
        platform::Application::SetDataPath(m_previousDataPath);
        UiTest::TearDown();
    }

    // A text that follows `key`, past its first frame so it listens.
    VantorText* MakeKeyedText(GameObject* parent, std::string_view key) {
        GameObject* go = MakeElement(parent, "Label", {0, 0, 200, 40});
        go->SetActive(false);
        auto* text = go->AddComponent<VantorText>();
        text->SetCustomLocalization(true);
        text->SetKey(key);
        go->SetActive(true);
        Frames(1);
        return text;
    }

    LocalizationManager* m_manager = nullptr;
    platform::Canvas* m_canvas = nullptr;

private:
    std::filesystem::path m_previousDataPath;
};

TEST_F(VantorTextTest, ALanguageChangeRefreshesAnActiveTextAtOnceAndAnInactiveOneWhenShown) {
    enum class Hidden { None, Itself, Parent };
    struct Case {
        const char* name;
        Hidden hidden;
        const char* afterChange;
    };
    const Case cases[] = {
        {"shown", Hidden::None, "Hola"},
        {"own object inactive", Hidden::Itself, "Hello"},
        // Only the text's own object is asked.
        {"parent inactive", Hidden::Parent, "Hola"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_manager->LoadLanguageV2("ENGLISH"));
        GameObject* panel = MakeElement(m_canvas, "Panel", {0, 0, 300, 300});
        VantorText* text = MakeKeyedText(panel, "HELLO");
        EXPECT_EQ(text->text(), "Hello");
        if (c.hidden == Hidden::Itself)
            text->gameObject()->SetActive(false);
        if (c.hidden == Hidden::Parent)
            panel->SetActive(false);
        ASSERT_TRUE(m_manager->LoadLanguageV2("SPANISH"));
        EXPECT_EQ(text->text(), c.afterChange);
        text->gameObject()->SetActive(true);
        panel->SetActive(true);
        EXPECT_EQ(text->text(), "Hola");
        GameObject::DestroyImmediate(panel);
    }
}

TEST_F(VantorTextTest, AKeyIsOnlyStoredWhileCustomLocalizationIsOff) {
    auto* text = MakeElement(m_canvas, "Label", {0, 0, 200, 40})->AddComponent<VantorText>();
    text->SetText("authored");
    text->SetKey("HELLO");
    EXPECT_EQ(text->text(), "authored");
    EXPECT_EQ(text->Key(), "HELLO");
    text->SetCustomLocalization(true);
    text->SetEnabled(false);
    text->SetEnabled(true);
    EXPECT_EQ(text->text(), "Hello");

    text->SetForceUpper(true);
    text->SetKey("TITLE");
    EXPECT_EQ(text->text(),
              "STRA\xC3\x9F"
              "E \xC3\x89T\xC3\x89");  // ß has no one-letter capital
}

TEST_F(VantorTextTest, AMissingKeyShowsAsTheMarkedKey) {
    VantorText* text = MakeKeyedText(m_canvas->gameObject(), "NO_SUCH_KEY");
    EXPECT_NE(text->text().find("NO_SUCH_KEY"), std::string::npos);
    EXPECT_NE(text->text(), "NO_SUCH_KEY");  // marked, not bare
}

TEST_F(VantorTextTest, RightToLeftTextIsReadShapedForItsWidthAndKeptRawUnderneath) {
    // Two five-letter words at 7 px a letter: one line at 400 px, two at 50.
    const std::string raw = std::string("<color=red>") + kArabic + " " + kArabic + "</color>";
    struct Case {
        float width;
        size_t lineBreaks;
    };
    for (const Case& c : {Case{400, 0}, Case{50, 1}}) {
        SCOPED_TRACE(c.width);
        auto* text =
            MakeElement(m_canvas, "Label", {0, 0, c.width, 40})->AddComponent<VantorText>();
        text->SetText(raw);
        EXPECT_EQ(text->GetUnfixedText(), raw);
        const std::string shown = text->text();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), static_cast<long>(c.lineBreaks));
        EXPECT_EQ(shown.find('<'), std::string::npos);
        EXPECT_EQ(shown.find(kArabic), std::string::npos);  // shaped, not the plain letters
        text->SetText("Latin <b>bold</b>");
        EXPECT_EQ(text->text(), "Latin <b>bold</b>");
        GameObject::DestroyImmediate(text->gameObject());
    }
}

TEST_F(VantorTextTest, ArabicTextCreatedLeftAlignedShowsRightAlignedUntilDisabled) {
    struct Case {
        const char* alignment;
        bool fix;
        const char* text;
        TextAnchor shown;
        TextAnchor whenDisabled;
    };
    const Case cases[] = {
        {"UpperLeft", true, kArabic, TextAnchor::UpperRight, TextAnchor::UpperLeft},
        {"MiddleLeft", true, kArabic, TextAnchor::MiddleRight, TextAnchor::MiddleLeft},
        {"LowerLeft", true, kArabic, TextAnchor::LowerRight, TextAnchor::LowerLeft},
        {"UpperCenter", true, kArabic, TextAnchor::UpperCenter, TextAnchor::UpperCenter},
        {"MiddleLeft", false, kArabic, TextAnchor::MiddleLeft, TextAnchor::MiddleLeft},
        {"MiddleLeft", true, "Latin", TextAnchor::MiddleLeft, TextAnchor::MiddleLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alignment) + (c.fix ? " fixed " : " unfixed ") + c.text);
        WriteFile("templates/Label.json",
                  std::string(R"({"name": "Label", "components": [{"type": "RectTransform"},
                      {"type": "VantorText", "text": ")") +
                      c.text + R"(", "alignment": ")" + c.alignment +
                      R"(", "fixArabicAlignment": )" + (c.fix ? "true" : "false") + "}]}");
        platform::ObjectTemplate::ClearCache();
        GameObject* go = platform::Instantiate("Label", m_canvas->transform());
        ASSERT_NE(go, nullptr);
        auto* text = go->GetComponent<VantorText>();
        EXPECT_EQ(text->alignment(), c.shown);
        go->SetActive(false);
        EXPECT_EQ(text->alignment(), c.whenDisabled);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(VantorTextTest, ATextLeavesTheLanguageEventWhenDestroyed) {
    VantorText* text = MakeKeyedText(m_canvas->gameObject(), "HELLO");
    const size_t listeners = m_manager->onLanguageChanged().Count();
    GameObject::DestroyImmediate(text->gameObject());
    EXPECT_EQ(m_manager->onLanguageChanged().Count(), listeners - 1);
    EXPECT_TRUE(m_manager->LoadLanguageV2("SPANISH"));

    // A manager gone first leaves nothing to leave.
    VantorText* other = MakeKeyedText(m_canvas->gameObject(), "HELLO");
    GameObject::DestroyImmediate(m_manager->gameObject());
    GameObject::DestroyImmediate(other->gameObject());
}

TEST(TextCaseTest, UpperCasesByCultureIndependentRules) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"abc xyz 09<b>", "ABC XYZ 09<B>"},
        {"\xC3\xA9\xC3\xA0\xC3\xB1\xC3\xBC\xC3\xA7", "\xC3\x89\xC3\x80\xC3\x91\xC3\x9C\xC3\x87"},
        {"\xC3\x9F", "\xC3\x9F"},                             // ß stays
        {"\xC4\xB1i\xC4\x9F\xC5\x9F", "II\xC4\x9E\xC5\x9E"},  // ı i ğ ş: no Turkish dotted I
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",
         "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2"},
        {"\xD1\x91", "\xD0\x81"},                  // ё
        {"\xCE\xB1\xCF\x82", "\xCE\x91\xCE\xA3"},  // α ς
        {kArabic, kArabic},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},  // no case
        {"\xFF\x61", "\xFF\x41"},                                  // malformed bytes pass
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUpperInvariant(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace game
