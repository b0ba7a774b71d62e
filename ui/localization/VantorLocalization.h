// The look-up every UI text goes through: the loaded language's text of a
// key, with missing keys marked in magenta, written line breaks turned into
// real ones, and quotes and value placeholders filled in.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Replaces every `from` in text by `to`, left to right; an empty `from`
// changes nothing.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

class VantorLocalization {
public:
    static constexpr std::string_view QUOTE_TAG = "[QUOTE]";
    static constexpr std::string_view VALUE_TAG = "[VALUE]";

    // The key's text with backslash-n as a line break, then passed through
    // GetAndReplace for "[QUOTE]": a text that is itself a key gives that
    // key's text. A key with no text comes back as itself in magenta. Empty,
    // with an error logged, when there is no localization manager.
    static std::string GetRaw(std::string_view key);
    // The manager's text of the first argument, which may be a key or a
    // finished text (a text that is no key comes back as it is), with every
    // tag replaced. With no manager the first argument is used as it is.
    static std::string GetAndReplace(std::string_view key, std::string_view tag,
                                     std::string_view replacement);
    // The look-up of all UI code: GetRaw's text passed through GetAndReplace
    // for "[QUOTE]" once more, so texts that are keys are followed. With no
    // manager, the key itself (logged).
    static std::string Get(std::string_view key);
    // The key's text with "[VALUE]" replaced by the first value and
    // "[VALUE<i>]" by value i from 1 on, then passed through GetAndReplace
    // for "[QUOTE]" (a filled text that is a key gives that key's text); a
    // missing key is not marked and backslash-n stays as written. With no
    // manager, the key itself.
    static std::string Get(std::string_view key, std::span<const std::string> replacements);
    // The manager's GetAllText; with no manager, the key alone.
    static std::vector<std::string> GetAllText(std::string_view key);
};

}  // namespace game
