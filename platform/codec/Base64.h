// Base64 text for binary data kept in text files: the standard alphabet with
// "=" padding (RFC 4648), decoded strictly.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> data);
    static std::string Encode(std::string_view data);

    // False, with out untouched, for any character outside the alphabet, a
    // length that is not a multiple of four, misplaced padding or unused bits
    // that are not zero; whitespace is not skipped.
    static bool Decode(std::string_view text, std::vector<uint8_t>& out);
    static bool Decode(std::string_view text, std::string& out);
};

}  // namespace platform
