// The eight grid directions and None: how a placed city item is turned.
#pragma once

#include <cstdint>

namespace game {

enum class Directions : int32_t {
    None = 0,
    Up = 1,
    Down = 2,
    Right = 3,
    Left = 4,
    UpRight = 5,
    UpLeft = 6,
    DownRight = 7,
    DownLeft = 8,
};

}  // namespace game
