#include "platform/log/RichText.h"

#include <gtest/gtest.h>

#include "platform/log/Debug.h"

using namespace platform;

namespace {

struct RichTextCase {
    const char* text;
    const char* stripped;
    const char* ansi;
};

// The tags the game's log lines carry, nested, quoted and malformed, and text
// that only looks like a tag.
const RichTextCase kCases[] = {
    {"plain text", "plain text", "plain text"},
    {"<b>[Init] Start</b> - (Splash)", "[Init] Start - (Splash)",
     "\x1b[1m[Init] Start\x1b[0m - (Splash)"},
    {"<color=orange>It is forbidden</color>", "It is forbidden",
     "\x1b[38;2;255;165;0mIt is forbidden\x1b[0m"},
    {"<color='magenta'>m</color>", "m", "\x1b[38;2;255;0;255mm\x1b[0m"},
    {"<color=#88C564>g</color>", "g", "\x1b[38;2;136;197;100mg\x1b[0m"},
    {"<color='#05308E'>h</color>", "h", "\x1b[38;2;5;48;142mh\x1b[0m"},
    {"<color=#0080FFFF>a</color>", "a", "\x1b[38;2;0;128;255ma\x1b[0m"},
    {"<COLOR=White>w</COLOR>", "w", "\x1b[38;2;255;255;255mw\x1b[0m"},
    // A closing tag restores the styles still open.
    {"<b>x <color=red>y</color> z</b>", "x y z",
     "\x1b[1mx \x1b[38;2;255;0;0my\x1b[0m\x1b[1m z\x1b[0m"},
    // A style left open is reset at the end of the line.
    {"<i>open", "open", "\x1b[3mopen\x1b[0m"},
    // Tags without a console style are removed in both modes.
    {"<size=20>big</size> <alpha=#FF>a</alpha>", "big a", "big a"},
    {"<color=nocolour>n</color>", "n", "n"},
    {"<sprite name=\"coin\"> 5", " 5", " 5"},
    {"stray</b> close", "stray close", "stray close"},
    // Not tags: the text stays.
    {"a < b and c > d", "a < b and c > d", "a < b and c > d"},
    {"std::vector<int> <id> <item>", "std::vector<int> <id> <item>",
     "std::vector<int> <id> <item>"},
    {"<b unclosed", "<b unclosed", "<b unclosed"},
    {"</b=1>", "</b=1>", "</b=1>"},
    {"<<b>>", "<>", "<\x1b[1m>\x1b[0m"},
    {"<noparse><b>kept</b></noparse><b>x</b>", "<b>kept</b>x", "<b>kept</b>\x1b[1mx\x1b[0m"},
    {"", "", ""},
};

}  // namespace

TEST(RichTextTest, StripsOrRendersTheEngineTagsAndLeavesOtherTextAlone) {
    for (const RichTextCase& c : kCases) {
        EXPECT_EQ(RenderRichText(c.text, RichTextMode::Strip), c.stripped) << c.text;
        EXPECT_EQ(RenderRichText(c.text, RichTextMode::Ansi), c.ansi) << c.text;
    }
}

TEST(RichTextTest, ACaptureKeepsTheTextAsGiven) {
    LogCapture log;
    Debug::Log("<color=orange>It is forbidden</color>");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "<color=orange>It is forbidden</color>");
}
