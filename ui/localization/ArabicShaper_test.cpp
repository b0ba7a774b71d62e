#include "ui/localization/ArabicShaper.h"

#include <gtest/gtest.h>

#include "ui/localization/Utf8.h"

namespace game {
namespace {

std::string U8(std::u32string_view codes) {
    return utf8::Encode(codes);
}

struct ShapeCase {
    const char* name;
    std::u32string input;     // logical order
    std::u32string expected;  // visual order, presentation forms
};

TEST(ArabicShaperTest, JoinsLettersAndPutsTheLineInVisualOrder) {
    const ShapeCase cases[] = {
        // beh yeh teh: initial, medial, final, then reversed
        {"dual-joining word", U"\u0628\u064A\u062A", U"\uFE96\uFEF4\uFE91"},
        // seen, lam-alef joined to the seen, meem alone after the alef
        {"lam-alef in a word", U"\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        {"lam-alef alone", U"\u0644\u0627", U"\uFEFB"},
        {"lam with hamza alef", U"\u0644\u0623", U"\uFEF7"},
        {"lam with madda alef after a letter", U"\u0628\u0644\u0622", U"\uFEF6\uFE91"},
        // dal joins only the letter before: the next dal stands alone
        {"right-joining letters", U"\u0639\u062F\u062F", U"\uFEA9\uFEAA\uFECB"},
        {"isolated letter", U"\u0628", U"\uFE8F"},
        // the kasra stays after its beh and does not break the join
        {"diacritic inside a word", U"\u0628\u0650\u062A", U"\uFE96\uFE91\u0650"},
        {"persian peh and gaf", U"\u067E\u06AF", U"\uFB93\uFB58"},
        {"presentation forms shaped again", U"\uFE8F\uFEF1\uFE95", U"\uFE96\uFEF4\uFE91"},
        {"latin run keeps its order", U"ABC \u0628\u064A\u062A", U"\uFE96\uFEF4\uFE91 ABC"},
        {"western digits stay and read left to right", U"\u0628 25", U"25 \uFE8F"},
        {"brackets are mirrored", U"(\u0628)", U"(\uFE8F)"},
        {"latin words keep the space between them", U"\u0628 AB CD", U"AB CD \uFE8F"},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(ArabicShaper::Fix(U8(c.input), true, false), U8(c.expected)) << c.name;
    }
}

TEST(ArabicShaperTest, FixesEveryLineOnItsOwn) {
    const std::string text = U8(U"\u0628\u064A\u062A\nLatin line\r\n\u0644\u0627");
    EXPECT_EQ(ArabicShaper::Fix(text, true, false),
              U8(U"\uFE96\uFEF4\uFE91\nLatin line\r\n\uFEFB"));
}

TEST(ArabicShaperTest, SwitchesDropMarksAndWriteArabicIndicDigits) {
    const std::string text = U8(U"\u0628\u0650 7");
    EXPECT_EQ(ArabicShaper::Fix(text, false, false), U8(U"7 \uFE8F"));
    EXPECT_EQ(ArabicShaper::Fix(text, true, true), U8(U"\u0667 \uFE8F\u0650"));
}

TEST(ArabicShaperTest, TextWithoutArabicPassesUnchanged) {
    for (const char* text : {"", "Plain text (1, 2)", "\n\n", "caf\xC3\xA9"})
        EXPECT_EQ(ArabicShaper::Fix(text, true, false), text);
}

TEST(ArabicShaperTest, MalformedBytesDoNotBreakTheLine) {
    const std::string text = U8(U"\u0628") + "\xFF";
    EXPECT_EQ(ArabicShaper::Fix(text, true, false), U8(U"\uFFFD\uFE8F"));
}

}  // namespace
}  // namespace game
