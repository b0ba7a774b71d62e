// The rules every name a player types must follow (survivors, chests, the
// player's display name): not blank, at most MAX_LENGTH characters, only
// the letters a to z and A to Z and the digits. The server module checks the
// display name by the same rules and answers with the same keys.
#pragma once

#include <string_view>

namespace game {

struct NameRules {
    static constexpr int MAX_LENGTH = 10;

    static constexpr std::string_view NAME_EMPTY = "_NAME_EMPTY";
    static constexpr std::string_view NAME_LENGTH = "_NAME_LENGTH";
    static constexpr std::string_view NAME_CHARS = "_NAME_CHARS";

    // The localization key of the first rule the name breaks, in the order
    // empty or blank, length, characters; empty when the name passes.
    // Characters are counted as the text field counts them: one per UTF-16
    // unit, so a letter outside the basic plane counts two.
    static std::string_view Check(std::string_view name);
    static bool IsValid(std::string_view name) { return Check(name).empty(); }
};

}  // namespace game
