#include "platform/codec/Base64.h"

#include <array>

namespace platform {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeDecodeTable() {
    std::array<int8_t, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return table;
}
constexpr std::array<int8_t, 256> kDecode = MakeDecodeTable();

template <class Output>
bool DecodeInto(std::string_view text, Output& out) {
    if (text.size() % 4 != 0)
        return false;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text[text.size() - 2] == '=' ? 2 : 1;

    Output data;
    data.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t present = last ? 4 - padding : 4;
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            int value = 0;
            if (k < present) {
                value = kDecode[static_cast<uint8_t>(text[i + k])];
                if (value < 0)
                    return false;
            }
            group = (group << 6) | static_cast<uint32_t>(value);
        }
        // A canonical encoding leaves the bits below the last byte zero.
        if ((padding == 1 && last && (group & 0xff) != 0) ||
            (padding == 2 && last && (group & 0xffff) != 0)) {
            return false;
        }
        for (size_t k = 0; k + 1 < present; ++k) {
            data.push_back(
                static_cast<typename Output::value_type>((group >> (16 - 8 * k)) & 0xff));
        }
    }
    out = std::move(data);
    return true;
}

}  // namespace

std::string Base64::Encode(std::span<const uint8_t> data) {
    std::string text;
    text.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        uint32_t group = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text.push_back(kAlphabet[(group >> shift) & 63]);
    }
    const size_t rest = data.size() - i;
    if (rest > 0) {
        uint32_t group = uint32_t{data[i]} << 16;
        if (rest == 2)
            group |= uint32_t{data[i + 1]} << 8;
        text.push_back(kAlphabet[(group >> 18) & 63]);
        text.push_back(kAlphabet[(group >> 12) & 63]);
        text.push_back(rest == 2 ? kAlphabet[(group >> 6) & 63] : '=');
        text.push_back('=');
    }
    return text;
}

std::string Base64::Encode(std::string_view data) {
    return Encode(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

bool Base64::Decode(std::string_view text, std::vector<uint8_t>& out) {
    return DecodeInto(text, out);
}

bool Base64::Decode(std::string_view text, std::string& out) {
    return DecodeInto(text, out);
}

}  // namespace platform
