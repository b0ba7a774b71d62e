// The ground plane (x, z): a vector with its height dropped, and distances
// that ignore height, as creatures, traps and the player measure reach.
#pragma once

#include "platform/math/Vector3.h"

#include <cmath>

namespace game {

inline platform::Vector3 Horizontal(platform::Vector3 v) {
    v.y = 0.0f;
    return v;
}

inline float SqrHorizontalDistance(const platform::Vector3& a, const platform::Vector3& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

inline float HorizontalDistance(const platform::Vector3& a, const platform::Vector3& b) {
    return std::sqrt(SqrHorizontalDistance(a, b));
}

}  // namespace game
