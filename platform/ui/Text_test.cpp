#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/UiTesting.h"

using namespace platform;

namespace {

std::vector<std::string> Lines(std::string_view text, const std::vector<size_t>& ends) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end : ends) {
        EXPECT_GT(end, start) << "every line holds something";
        lines.emplace_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

class TextTest : public testkit::UiTest {};

}  // namespace

// At font size 10 every character is 5 wide, so a width of 5n holds n.
TEST(TextLineBreakTest, LinesEndWhereTheFixedAdvanceRunsOut) {
    struct Case {
        const char* text;
        float width;
        bool richText;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world", 25, false, {"hello ", "world"}},
        {"abc def", 35, false, {"abc def"}},
        {"a b c d", 25, false, {"a b c ", "d"}},
        {"abcdefgh", 15, false, {"abc", "def", "gh"}},
        {"ab abcdefgh", 15, false, {"ab ", "abc", "def", "gh"}},
        {"ab    cd", 20, false, {"ab    ", "cd"}},
        {"a\nb c", 100, false, {"a\n", "b c"}},
        {"a\n\nb\n", 100, false, {"a\n", "\n", "b\n"}},
        {"ab", 0, false, {"a", "b"}},
        {"", 100, false, {}},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 10, false, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        {"<b>ab</b> <color=#ff0000>cd</color>", 25, true, {"<b>ab</b> <color=#ff0000>cd</color>"}},
        {"<size=20>ab</size> cd", 15, true, {"<size=20>ab</size> ", "cd"}},
        {"<b>ab</b>", 25, false, {"<b>ab", "</b>"}},
        {"<x>ab", 15, true, {"<x>", "ab"}},
        {"<color=>ab", 25, true, {"<colo", "r=>ab"}},
    };
    for (const auto& c : cases) {
        const auto ends = Text::BreakLines(c.text, 10, c.richText, c.width);
        EXPECT_EQ(Lines(c.text, ends), c.lines) << '"' << c.text << "\" at " << c.width;
    }
}

TEST_F(TextTest, LineEndsUseTheLabelsOwnSizeAndRichTextFlag) {
    Canvas* canvas = MakeCanvas();
    auto* text = MakeElement(canvas, "Label", {0, 0, 100, 20})->AddComponent<Text>();
    text->SetText("<b>ab</b> cd");
    text->SetFontSize(20);  // 10 per character
    EXPECT_EQ(text->GetLineEnds(50), (std::vector<size_t>{12}));
    EXPECT_EQ(text->GetLineEnds(40), (std::vector<size_t>{10, 12}));
    text->SetSupportRichText(false);
    EXPECT_EQ(text->GetLineEnds(50), (std::vector<size_t>{5, 10, 12}));
}
