#include "ui/localization/VantorLocalizationExt.h"

#include <algorithm>

#include "core/timing/RoutineManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/localization/ArabicShaper.h"
#include "ui/localization/Utf8.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

bool VantorLocalizationExt::HasArabicGlyphs(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        if (ArabicShaper::IsRightToLeftGlyph(utf8::Next(text, pos)))
            return true;
    }
    return false;
}

std::string VantorLocalizationExt::RtlFix(std::string_view text) {
    std::string prepared(text);
    ReplaceAll(prepared, "\u06CC", "\uFEF1");  // Farsi yeh as yeh
    ReplaceAll(prepared, "\u06A9", "\uFED9");  // keheh as kaf
    std::string shaped = ArabicShaper::Fix(prepared, true, false);
    ReplaceAll(shaped, "\uFE83", "\u0622");
    return shaped;
}

std::string VantorLocalizationExt::ArabicFix(std::string_view text) {
    return HasArabicGlyphs(text) ? RtlFix(text) : std::string(text);
}

void VantorLocalizationExt::ExtractRichText(std::string& builder,
                                            std::vector<RichTextMatch>& matches) {
    matches.clear();
    std::string stripped;
    stripped.reserve(builder.size());
    size_t pos = 0;
    while (pos < builder.size()) {
        const size_t open = builder.find('<', pos);
        if (open == std::string::npos)
            break;
        const size_t close = builder.find_first_of(">\n", open + 1);
        if (close == std::string::npos || builder[close] == '\n') {
            // No tag opens here; the next "<" may still open one.
            stripped.append(builder, pos, open + 1 - pos);
            pos = open + 1;
            continue;
        }
        stripped.append(builder, pos, open - pos);
        matches.push_back({builder.substr(open, close + 1 - open), open});
        pos = close + 1;
    }
    if (pos < builder.size())
        stripped.append(builder, pos, std::string::npos);
    builder = std::move(stripped);
}

std::string VantorLocalizationExt::RTLFix(std::string_view text,
                                          std::span<const size_t> lineStarts) {
    std::string result;
    result.reserve(text.size() + lineStarts.size());
    if (lineStarts.empty())
        return RtlFix(text);
    const auto startAt = [&](size_t i) { return std::min(lineStarts[i], text.size()); };
    size_t consumed = 0;
    for (size_t i = 0; i + 1 < lineStarts.size(); ++i) {
        const size_t begin = std::max(startAt(i), consumed);
        const size_t end = std::max(startAt(i + 1), begin);
        result.append(text.substr(begin, end - begin));
        consumed = end;
        if (!result.empty() && result.back() != '\n' && result.back() != '\r')
            result.push_back(LineEnding);
    }
    const size_t last = std::max(startAt(lineStarts.size() - 1), consumed);
    result.append(text.substr(last));
    return RtlFix(result);
}

std::string VantorLocalizationExt::ArabicFix(const platform::Text& textComponent,
                                             std::string_view text) {
    if (!HasArabicGlyphs(text))
        return std::string(text);
    std::string builder(text);
    std::vector<RichTextMatch> tags;
    ExtractRichText(builder, tags);
    RTLFix(textComponent, builder);
    return builder;
}

void VantorLocalizationExt::ArabicFix(platform::Text* textComponent) {
    if (textComponent == nullptr || !HasArabicGlyphs(textComponent->text()))
        return;
    RoutineManager::Instance()->StartCoroutine(
        ArabicFixWaitForFrame(textComponent, textComponent->text()));
}

platform::Routine VantorLocalizationExt::ArabicFixWaitForFrame(
    platform::Ref<platform::Text> textComponent, std::string text) {
    co_await platform::WaitForEndOfFrame();
    // The routine runs on the shared host, not on the text's object, so the
    // text may have been destroyed meanwhile.
    if (platform::Text* target = textComponent.Get())
        target->SetText(ArabicFix(*target, text));
}

std::string VantorLocalizationExt::RTLFix(const platform::Text& textComponent,
                                          std::string_view text) {
    std::vector<size_t> lineStarts;
    if (const platform::RectTransform* rect = textComponent.rectTransform()) {
        const std::vector<size_t> lineEnds = platform::Text::BreakLines(
            text, textComponent.fontSize(), textComponent.supportRichText(), rect->rect().width);
        lineStarts.push_back(0);
        for (size_t i = 0; i + 1 < lineEnds.size(); ++i)
            lineStarts.push_back(lineEnds[i]);
    }
    return RTLFix(text, lineStarts);
}

void VantorLocalizationExt::RTLFix(const platform::Text& textComponent, std::string& builder) {
    builder = RTLFix(textComponent, std::string_view(builder));
}

std::string VantorLocalizationExt::Localize(std::string_view text) {
    return VantorLocalization::Get(text);
}

}  // namespace game
