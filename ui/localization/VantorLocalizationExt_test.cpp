#include "ui/localization/VantorLocalizationExt.h"

#include <gtest/gtest.h>

#include "platform/object/GameObject.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/localization/Utf8.h"

namespace game {
namespace {

std::string U8(std::u32string_view codes) {
    return utf8::Encode(codes);
}

const std::u32string kBait = U"\u0628\u064A\u062A";        // beh yeh teh
const std::u32string kBaitShaped = U"\uFE96\uFEF4\uFE91";  // final, medial, initial

TEST(VantorLocalizationExtTest, DetectsRightToLeftTextByItsCharacters) {
    const struct {
        std::string text;
        bool expected;
    } cases[] = {
        {"", false},
        {"Plain Latin text", false},
        {"caf\xC3\xA9 \xE2\x82\xAC", false},
        {U8(U"Hello\u060C world"), true},  // one Arabic comma
        {U8(U"Level \u0663"), true},       // one Arabic-Indic digit
        {U8(U"\u0633\u0644\u0627\u0645"), true},
        {U8(U"\u0750"), true},   // Arabic Supplement
        {U8(U"\uFEFB"), true},   // a presentation form
        {U8(U"\u05D0"), false},  // Hebrew is not handled here
    };
    for (const auto& c : cases)
        EXPECT_EQ(VantorLocalizationExt::HasArabicGlyphs(c.text), c.expected) << c.text;
}

TEST(VantorLocalizationExtTest, ArabicFixShapesOnlyRightToLeftText) {
    EXPECT_EQ(VantorLocalizationExt::ArabicFix("Plain (text), 1 2"), "Plain (text), 1 2");
    EXPECT_EQ(VantorLocalizationExt::ArabicFix(U8(kBait)), U8(kBaitShaped));
    // A Latin text with an Arabic comma counts as right to left and is put in
    // visual order.
    EXPECT_EQ(VantorLocalizationExt::ArabicFix(U8(U"Hi\u060C")), U8(U"\u060CHi"));
}

TEST(VantorLocalizationExtTest, RtlFixShapesPersianLettersAndShowsHamzaAlefAsMadda) {
    // keheh and Farsi yeh are shaped as kaf and yeh: initial kaf, final yeh
    EXPECT_EQ(VantorLocalizationExt::RtlFix(U8(U"\u06A9\u06CC")), U8(U"\uFEF2\uFEDB"));
    EXPECT_EQ(VantorLocalizationExt::RtlFix(U8(U"\u0623")), U8(U"\u0622"));
}

TEST(VantorLocalizationExtTest, ExtractRichTextRemovesTagsAndReportsWhereTheyWere) {
    // A "<" whose line ends before any ">" opens no tag.
    std::string text = "<color=red>Hi</color> a<b and < c\n> d<i>";
    std::vector<VantorLocalizationExt::RichTextMatch> matches;
    VantorLocalizationExt::ExtractRichText(text, matches);
    EXPECT_EQ(text, "Hi a<b and < c\n> d");
    ASSERT_EQ(matches.size(), 3u);
    EXPECT_EQ(matches[0].text, "<color=red>");
    EXPECT_EQ(matches[0].index, 0u);
    EXPECT_EQ(matches[1].text, "</color>");
    EXPECT_EQ(matches[1].index, 13u);
    EXPECT_EQ(matches[2].text, "<i>");
    EXPECT_EQ(matches[2].index, 37u);
}

TEST(VantorLocalizationExtTest, RTLFixBreaksAtTheLayoutsLineStartsAndReversesEachLine) {
    const std::string word = U8(kBait);  // 6 bytes
    const std::string shaped = U8(kBaitShaped);
    const struct {
        const char* name;
        std::string text;
        std::vector<size_t> lineStarts;
        std::string expected;
    } cases[] = {
        {"one line", word, {0}, shaped},
        {"no layout lines", word, {}, shaped},
        // the wrap point after the space becomes a line feed; the space
        // ends the first line, so it shows at its left
        {"wrapped", word + " " + word, {0, 7}, " " + shaped + "\n" + shaped},
        {"three lines",
         word + " " + word + " " + word,
         {0, 7, 14},
         " " + shaped + "\n " + shaped + "\n" + shaped},
        {"explicit break kept once", word + "\n" + word, {0, 7}, shaped + "\n" + shaped},
        {"carriage return kept once", word + "\r\n" + word, {0, 8}, shaped + "\r\n" + shaped},
        {"starts past the end", word, {0, 99}, shaped + "\n"},
        {"starts out of order", word + " " + word, {7, 0}, shaped},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VantorLocalizationExt::RTLFix(c.text, c.lineStarts), c.expected) << c.name;
    }
}

// The text-component forms, on a label of font size 14 (7 px a character)
// in a rect 30 px wide: three Arabic letters and a space fit, two words do
// not.
class VantorLocalizationExtTextTest : public platform::testkit::EngineTest {
protected:
    platform::Text* MakeLabel(std::string_view text, bool withRect = true) {
        platform::GameObject* go = platform::GameObject::Create("Label");
        if (withRect)
            go->AddComponent<platform::RectTransform>()->SetSizeDelta({30.0f, 40.0f});
        auto* label = go->AddComponent<platform::Text>();
        label->SetFontSize(14);
        label->SetText(text);
        return label;
    }
};

TEST_F(VantorLocalizationExtTextTest, ArabicFixForAComponentWrapsStripsTagsAndShapes) {
    const std::string word = U8(kBait);
    const std::string shaped = U8(kBaitShaped);
    platform::Text* label = MakeLabel("");
    platform::Text* unplaced = MakeLabel("", false);
    const struct {
        const char* name;
        const platform::Text* component;
        std::string text;
        std::string expected;
    } cases[] = {
        {"latin passes through with its tags", label, "<b>Plain text that wraps</b>",
         "<b>Plain text that wraps</b>"},
        {"tags dropped", label, "<color=red>" + word + "</color>", shaped},
        {"wrap point becomes a line feed", label, word + " " + word, " " + shaped + "\n" + shaped},
        {"explicit break kept once", label, word + "\n" + word, shaped + "\n" + shaped},
        {"no rect: one line", unplaced, word + " " + word, shaped + " " + shaped},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VantorLocalizationExt::ArabicFix(*c.component, c.text), c.expected) << c.name;

    std::string builder = word + " " + word;
    VantorLocalizationExt::RTLFix(*label, builder);
    EXPECT_EQ(builder, " " + shaped + "\n" + shaped);
}

TEST_F(VantorLocalizationExtTextTest, DeferredFixWritesTheCapturedTextAtTheEndOfTheFrame) {
    const std::string word = U8(kBait);
    platform::Text* label = MakeLabel(word);
    VantorLocalizationExt::ArabicFix(label);
    EXPECT_EQ(label->text(), word);  // not before the layout is settled
    label->SetText("changed meanwhile");
    Frames(1);
    EXPECT_EQ(label->text(), U8(kBaitShaped));

    // A text that is not right to left starts nothing.
    const size_t running = platform::RoutineScheduler::RunningCount();
    VantorLocalizationExt::ArabicFix(MakeLabel("Latin"));
    EXPECT_EQ(platform::RoutineScheduler::RunningCount(), running);
}

TEST_F(VantorLocalizationExtTextTest, DeferredFixOfADestroyedTextDoesNothing) {
    platform::Text* label = MakeLabel(U8(kBait));
    VantorLocalizationExt::ArabicFix(label);
    platform::Object::Destroy(label->gameObject());
    Frames(2);  // under the sanitizers a write to the gone text would report
    EXPECT_EQ(platform::GameObject::Find("Label"), nullptr);
}

}  // namespace
}  // namespace game
