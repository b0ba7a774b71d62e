// Composite text formatting with the rules of the .NET Framework invariant culture: the game's
// texts are patterns like "{0,-8} {1:N0}" and its numbers are shown with standard and custom
// numeric format strings.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

// One argument of a composite pattern, already reduced to what formatting needs. A Text view
// must outlive the FormatArgs call that reads it.
struct FormatArg {
    enum class Kind : std::uint8_t { Signed, Unsigned, Single, Double, Bool, Char, Text };

    Kind kind = Kind::Text;
    std::uint8_t bits = 64;  // width of an integer, for two's complement hexadecimal
    union {
        std::int64_t i = 0;
        std::uint64_t u;
        float f;
        double d;
        bool b;
        char c;
    };
    std::string_view text;

    static FormatArg Signed(std::int64_t v, int bits) {
        FormatArg a;
        a.kind = Kind::Signed;
        a.bits = static_cast<std::uint8_t>(bits);
        a.i = v;
        return a;
    }
    static FormatArg Unsigned(std::uint64_t v, int bits) {
        FormatArg a;
        a.kind = Kind::Unsigned;
        a.bits = static_cast<std::uint8_t>(bits);
        a.u = v;
        return a;
    }
    static FormatArg Single(float v) {
        FormatArg a;
        a.kind = Kind::Single;
        a.f = v;
        return a;
    }
    static FormatArg Double(double v) {
        FormatArg a;
        a.kind = Kind::Double;
        a.d = v;
        return a;
    }
    static FormatArg Bool(bool v) {
        FormatArg a;
        a.kind = Kind::Bool;
        a.b = v;
        return a;
    }
    static FormatArg Char(char v) {
        FormatArg a;
        a.kind = Kind::Char;
        a.c = v;
        return a;
    }
    static FormatArg Text(std::string_view v) {
        FormatArg a;
        a.text = v;
        return a;
    }
};

// Expands {index[,alignment][:formatString]} placeholders; "{{" and "}}" are literal braces.
// Never throws on bad input: a malformed placeholder, an index beyond the arguments or a format
// string the argument cannot take is copied to the output as written.
std::string FormatArgs(std::string_view pattern, std::span<const FormatArg> args);

namespace detail {
// Formats one argument; a format string the argument cannot take comes back as written.
std::string FormatValue(const FormatArg& arg, std::string_view formatString);

// Hides platform::ToString from ordinary lookup so the concepts below see only the overloads
// that argument-dependent lookup finds for the argument's own type.
void ToString() = delete;

template <class T>
concept FreeToString = requires(const T& v) {
    { ToString(v) } -> std::convertible_to<std::string>;
};
template <class T>
concept MemberToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};
template <class T>
concept WideChar = std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
    std::same_as<T, char16_t> || std::same_as<T, char32_t>;
template <class>
inline constexpr bool kUnsupported = false;

// Text produced by ToString is kept in `storage`, which must outlive the returned view.
template <class T>
FormatArg MakeArg(const T& v, [[maybe_unused]] std::string& storage) {
    if constexpr (std::same_as<T, bool>) {
        return FormatArg::Bool(v);
    } else if constexpr (std::same_as<T, char>) {
        return FormatArg::Char(v);
    } else if constexpr (std::integral<T> && !WideChar<T>) {
        if constexpr (std::is_signed_v<T>) {
            return FormatArg::Signed(v, sizeof(T) * 8);
        } else {
            return FormatArg::Unsigned(v, sizeof(T) * 8);
        }
    } else if constexpr (std::same_as<T, float>) {
        return FormatArg::Single(v);
    } else if constexpr (std::same_as<T, double>) {
        return FormatArg::Double(v);
    } else if constexpr (std::same_as<T, const char*> || std::same_as<T, char*>) {
        return FormatArg::Text(v ? std::string_view(v) : std::string_view());
    } else if constexpr (std::is_array_v<T> &&
                         std::same_as<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
        // A char buffer need not be terminated: stop at its end.
        std::string_view s(v, std::extent_v<T>);
        return FormatArg::Text(s.substr(0, s.find('\0')));
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return FormatArg::Text(std::string_view(v));
    } else if constexpr (FreeToString<T>) {
        storage = ToString(v);
        return FormatArg::Text(storage);
    } else if constexpr (MemberToString<T>) {
        storage = v.ToString();
        return FormatArg::Text(storage);
    } else {
        static_assert(kUnsupported<T>, "Format: give this type a ToString() to format it");
    }
}
}  // namespace detail

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(pattern, {});
    } else {
        std::string storage[sizeof...(Args)];
        std::size_t slot = 0;
        const FormatArg list[] = {detail::MakeArg(args, storage[slot++])...};
        return FormatArgs(pattern, list);
    }
}

// One value with a standard or custom numeric format string ("" is the default form). A format
// string the value cannot take (a letter the type does not know, "D" or "X" on a float) comes
// back as written instead of throwing.
std::string ToString(std::int64_t v);
std::string ToString(std::int64_t v, std::string_view formatString);
std::string ToString(double v);
std::string ToString(double v, std::string_view formatString);
std::string ToString(float v);
std::string ToString(float v, std::string_view formatString);

// Other integer types keep their own width, so ToString(int8_t{-1}, "X") is "FF" as in C#.
template <std::integral T>
requires(!std::same_as<T, std::int64_t> && !std::same_as<T, bool> && !std::same_as<T, char> &&
         !detail::WideChar<T>) std::string ToString(T v, std::string_view formatString = {}) {
    std::string unused;
    return detail::FormatValue(detail::MakeArg(v, unused), formatString);
}

}  // namespace platform
