#include "save/SerializationExt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game {

namespace {
constexpr float kSteps = 65535.0f;
}

void SerializationExt::WriteLowPrecisionFloat(platform::BinaryWriter& writer, float value,
                                              float minValue, float maxValue) {
    uint16_t encoded = 0;
    const float range = maxValue - minValue;
    // Converting a NaN or an out-of-range float to an integer is undefined, so
    // such values never reach the cast.
    if (range != 0.0f && std::isfinite(range) && !std::isnan(value)) {
        const float clamped =
            std::clamp(value, std::min(minValue, maxValue), std::max(minValue, maxValue));
        const float fraction = std::clamp((clamped - minValue) / range, 0.0f, 1.0f);
        encoded = static_cast<uint16_t>(fraction * kSteps);
    }
    writer.Write(encoded);
}

float SerializationExt::ReadLowPrecisionFloat(platform::BinaryReader& reader, float minValue,
                                              float maxValue) {
    const uint16_t encoded = reader.ReadUInt16();
    return minValue + (maxValue - minValue) * static_cast<float>(encoded) / kSteps;
}

}  // namespace game
