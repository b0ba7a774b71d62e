// Upper-casing of shown texts by the culture-independent rules, so a title
// reads the same whatever the device's region: letters of the Latin, Greek
// and Cyrillic scripts of the game's languages are raised, everything else
// (scripts without case, digits, tags' contents) is kept.
#pragma once

#include <string>
#include <string_view>

namespace game {

std::string ToUpperInvariant(std::string_view text);

}  // namespace game
