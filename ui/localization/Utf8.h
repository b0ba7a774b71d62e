// UTF-8 to code points and back for the text fixers, which work on letters
// rather than bytes. Malformed bytes read as U+FFFD, so any input is safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game::utf8 {

// The code point starting at `pos`; `pos` moves past it.
char32_t Next(std::string_view text, size_t& pos);
std::u32string Decode(std::string_view text);
void Append(std::string& out, char32_t code);
std::string Encode(std::u32string_view text);

}  // namespace game::utf8
