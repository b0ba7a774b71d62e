// Bit operators for the game's flag enumerations (damage groups, hit forces,
// slot types): an enum class that is a set of bits opts in with one line
// after its definition, in its own namespace:
//
//   GAME_FLAG_ENUM_OPERATORS(DamageGroups)
#pragma once

#include <type_traits>

#define GAME_FLAG_ENUM_OPERATORS(E)                                    \
    constexpr E operator|(E a, E b) {                                  \
        using U = std::underlying_type_t<E>;                           \
        return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));  \
    }                                                                  \
    constexpr E operator&(E a, E b) {                                  \
        using U = std::underlying_type_t<E>;                           \
        return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));  \
    }                                                                  \
    constexpr E operator^(E a, E b) {                                  \
        using U = std::underlying_type_t<E>;                           \
        return static_cast<E>(static_cast<U>(a) ^ static_cast<U>(b));  \
    }                                                                  \
    constexpr E operator~(E a) {                                       \
        using U = std::underlying_type_t<E>;                           \
        return static_cast<E>(~static_cast<U>(a));                     \
    }                                                                  \
    constexpr E& operator|=(E& a, E b) {                               \
        return a = a | b;                                              \
    }                                                                  \
    constexpr E& operator&=(E& a, E b) {                               \
        return a = a & b;                                              \
    }                                                                  \
    /* The raw bits, for tests of whole sets ("any bit in common"). */ \
    constexpr std::underlying_type_t<E> ToBits(E a) {                  \
        return static_cast<std::underlying_type_t<E>>(a);              \
    }
