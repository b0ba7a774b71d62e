#include "ui/localization/RichTextEscape.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Text.h"
#include "ui/localization/Utf8.h"
#include "ui/localization/VantorLocalizationExt.h"

namespace game {
namespace {

TEST(RichTextEscapeTest, ANameCanOpenNoTagInTheRendererOrTheRightToLeftFix) {
    const struct {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"Plain Name", "Plain Name"},
        {"<color=red>Boss</color>", "\u2039color=red>Boss\u2039/color>"},
        {"<b><size=200>", "\u2039b>\u2039size=200>"},
        {"a<3 > b", "a\u20393 > b"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string escaped = EscapeRichText(c.name);
        EXPECT_EQ(escaped, c.escaped) << c.name;
        // Placed between real tags, the name keeps its full width (one
        // character a pixel at font size 2): none of it is read as markup.
        const std::string shown = "<b>" + escaped + "</b>";
        const float width = static_cast<float>(utf8::Decode(escaped).size());
        if (width > 0.0f) {
            EXPECT_EQ(platform::Text::BreakLines(shown, 2, true, width).size(), 1u) << c.name;
            EXPECT_GT(platform::Text::BreakLines(shown, 2, true, width - 1.0f).size(), 1u)
                << c.name;
        }
        std::string stripped = shown;
        std::vector<VantorLocalizationExt::RichTextMatch> tags;
        VantorLocalizationExt::ExtractRichText(stripped, tags);
        EXPECT_EQ(stripped, escaped) << c.name;
    }
    EXPECT_EQ(EscapeRichText("\xFF<\xC3"), "\xFF\u2039\xC3");  // malformed bytes are kept
}

}  // namespace
}  // namespace game
