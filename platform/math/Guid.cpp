#include "platform/math/Guid.h"
#include "platform/core/Hex.h"
#include "platform/math/Random.h"

#include <random>

namespace platform {

namespace {

// .NET stores the first three groups (4, 2 and 2 bytes) little-endian; the
// swap is its own inverse, so it converts both ways.
Guid::Bytes SwapNetOrder(const Guid::Bytes& in) {
    return {in[3], in[2], in[1],  in[0],  in[5],  in[4],  in[7],  in[6],
            in[8], in[9], in[10], in[11], in[12], in[13], in[14], in[15]};
}

bool IsHyphenPosition(std::size_t i) {
    return i == 8 || i == 13 || i == 18 || i == 23;
}

constinit Guid::Source g_source = Guid::Source::Entropy;

}  // namespace

Guid::Guid(const Bytes& bytes) : m_bytes(SwapNetOrder(bytes)) {}

void Guid::SetSource(Source source) {
    g_source = source;
}

Guid::Source Guid::source() {
    return g_source;
}

Guid Guid::NewGuid() {
    static std::random_device device;
    Guid guid;
    for (std::size_t i = 0; i < guid.m_bytes.size(); i += 4) {
        const std::uint32_t bits = g_source == Source::GameStream
                                       ? Random::NextUInt()
                                       : static_cast<std::uint32_t>(device());
        for (std::size_t j = 0; j < 4; ++j) {
            guid.m_bytes[i + j] = static_cast<std::uint8_t>(bits >> (8 * j));
        }
    }
    // Version 4 (random) and the RFC 4122 variant.
    guid.m_bytes[6] = static_cast<std::uint8_t>((guid.m_bytes[6] & 0x0F) | 0x40);
    guid.m_bytes[8] = static_cast<std::uint8_t>((guid.m_bytes[8] & 0x3F) | 0x80);
    return guid;
}

std::string Guid::ToString() const {
    return ToString("D");
}

std::string Guid::ToString(std::string_view format) const {
    constexpr char kDigits[] = "0123456789abcdef";
    const bool hyphens = !(format == "N" || format == "n");
    std::string out;
    out.reserve(36);
    for (std::size_t i = 0; i < m_bytes.size(); ++i) {
        if (hyphens && (i == 4 || i == 6 || i == 8 || i == 10))
            out.push_back('-');
        out.push_back(kDigits[m_bytes[i] >> 4]);
        out.push_back(kDigits[m_bytes[i] & 0x0F]);
    }
    return out;
}

bool Guid::TryParse(std::string_view text, Guid& result) {
    result = Guid();
    const bool hyphenated = text.size() == 36;
    if (!hyphenated && text.size() != 32)
        return false;
    Guid parsed;
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (hyphenated && IsHyphenPosition(i)) {
            if (text[i] != '-')
                return false;
            continue;
        }
        const int digit = HexDigitValue(text[i]);
        if (digit < 0)
            return false;
        std::uint8_t& byte = parsed.m_bytes[nibble / 2];
        byte = static_cast<std::uint8_t>(nibble % 2 == 0 ? digit << 4 : byte | digit);
        ++nibble;
    }
    result = parsed;
    return true;
}

Guid::Bytes Guid::ToByteArray() const {
    return SwapNetOrder(m_bytes);
}

}  // namespace platform

std::size_t std::hash<platform::Guid>::operator()(const platform::Guid& guid) const noexcept {
    // FNV-1a over the bytes.
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint8_t b : guid.m_bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}
