// Vectors as the match's packets and the synced sequence records carry them:
// three little-endian singles, x, then y, then z.
#pragma once

#include <cmath>

#include "platform/io/BinaryStream.h"
#include "platform/math/Vector3.h"

namespace game {

inline void WriteVector3(platform::BinaryWriter& writer, const platform::Vector3& v) {
    writer.Write(v.x);
    writer.Write(v.y);
    writer.Write(v.z);
}

// One statement a component: the arguments of a constructor call would be
// read in no set order.
inline platform::Vector3 ReadVector3(platform::BinaryReader& reader) {
    const float x = reader.ReadSingle();
    const float y = reader.ReadSingle();
    const float z = reader.ReadSingle();
    return platform::Vector3(x, y, z);
}

// Whether every component is a number; a received vector is refused otherwise.
inline bool IsFiniteVector3(const platform::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace game
