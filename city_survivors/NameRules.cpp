#include "city_survivors/NameRules.h"

#include <cstdint>

namespace game {

namespace {

// One code point of UTF-8 text and its length in bytes; a byte that starts no
// valid sequence reads as itself, one byte long.
struct NameRulesCodePoint {
    uint32_t value;
    size_t bytes;
};

NameRulesCodePoint NameRulesDecode(std::string_view text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 1;
    uint32_t value = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        length = 4;
        value = lead & 0x07;
    } else if (lead >= 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xC0) {
        length = 2;
        value = lead & 0x1F;
    }
    if (length == 1 || at + length > text.size())
        return {lead, 1};
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {lead, 1};
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    return {value, length};
}

// The white space of the text field's own test: the ASCII controls that are
// blanks and the Unicode space separators.
bool NameRulesIsWhiteSpace(uint32_t c) {
    return c == ' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool NameRulesIsAllowed(uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string_view NameRules::Check(std::string_view name) {
    bool blank = true;
    bool allowed = true;
    int units = 0;
    for (size_t at = 0; at < name.size();) {
        const NameRulesCodePoint c = NameRulesDecode(name, at);
        at += c.bytes;
        units += c.value >= 0x10000 ? 2 : 1;
        blank = blank && NameRulesIsWhiteSpace(c.value);
        allowed = allowed && NameRulesIsAllowed(c.value);
    }
    if (blank)
        return NAME_EMPTY;
    if (units > MAX_LENGTH)
        return NAME_LENGTH;
    if (!allowed)
        return NAME_CHARS;
    return {};
}

}  // namespace game
