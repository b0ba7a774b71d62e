// 128-bit identifiers in the .NET mould: random version-4 values, the "D"
// and "N" text forms, and .NET's byte order for the raw 16 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class Guid;
}

template <>
struct std::hash<platform::Guid> {
    std::size_t operator()(const platform::Guid& guid) const noexcept;
};

namespace platform {

class Guid {
public:
    using Bytes = std::array<std::uint8_t, 16>;

    // Empty (all zero).
    constexpr Guid() = default;
    // From bytes in .NET order: the first three groups little-endian.
    explicit Guid(const Bytes& bytes);

    // Where NewGuid takes its random bits. Entropy, the default, never
    // repeats. GameStream draws them from the game's Random stream, so that
    // a seeded run makes the same identifiers again; a later run with that
    // seed may then make identifiers a data folder already holds, so only
    // replays choose it.
    enum class Source { Entropy, GameStream };
    static void SetSource(Source source);
    static Source source();

    // A random version-4 value from the chosen source: the operating
    // system's entropy unless a replay chose the game's stream.
    static Guid NewGuid();
    static constexpr Guid Empty() { return {}; }

    // "D" form: lower-case "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
    std::string ToString() const;
    // "D" or "N" (32 digits, no hyphens), either case; any other format gives
    // the "D" form.
    std::string ToString(std::string_view format) const;
    // Accepts the D and N forms, hex digits in either case, nothing else (no
    // braces or surrounding spaces). On failure result becomes Empty().
    static bool TryParse(std::string_view text, Guid& result);

    // .NET order, as the constructor takes.
    Bytes ToByteArray() const;

    friend bool operator==(const Guid& a, const Guid& b) = default;
    // Orders as the D strings do.
    friend bool operator<(const Guid& a, const Guid& b) { return a.m_bytes < b.m_bytes; }

private:
    friend struct std::hash<Guid>;
    // In the order the text form spells them.
    Bytes m_bytes{};
};

}  // namespace platform
