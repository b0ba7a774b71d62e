#include "core/math/KQZ_Math.h"

#include <cmath>
#include <cstdint>

namespace game {

using platform::Vector2;

Vector2 KQZ_Math::CalculatePhyllotaxis(float degree, float scale, int number) {
    const float angle = static_cast<float>(number) * (degree * 0.017453292f);
    const float radius = scale * std::sqrt(static_cast<float>(number));
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

std::vector<Vector2> KQZ_Math::CalculatePhyllotaxisPath(float degree, float scale, int startNumber,
                                                        int endNumber) {
    std::vector<Vector2> path;
    if (endNumber <= startNumber)
        return path;
    path.reserve(static_cast<size_t>(static_cast<int64_t>(endNumber) - startNumber));
    for (int64_t n = startNumber; n < endNumber; ++n)
        path.push_back(CalculatePhyllotaxis(degree, scale, static_cast<int>(n)));
    return path;
}

int KQZ_Math::GetFibonacci(int iteration) {
    if (iteration < 1)
        return 0;
    uint32_t previous = 0;
    uint32_t current = 1;
    for (int i = 1; i < iteration; ++i) {
        const uint32_t next = previous + current;
        previous = current;
        current = next;
    }
    return static_cast<int>(current);
}

bool KQZ_Math::SetNaNToZero(float& n) {
    if (n == n)
        return false;
    n = 0.0f;
    return true;
}

int KQZ_Math::WeightedRandomIndex(std::span<const float> weights, float randomValue01) {
    float sum = 0.0f;
    for (float w : weights)
        sum += w;
    const float target = sum * randomValue01;
    float running = 0.0f;
    for (size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (running >= target)
            return static_cast<int>(i);
    }
    return static_cast<int>(weights.size()) - 1;
}

std::vector<float> KQZ_Math::Normalize(std::span<const float> floatArray) {
    std::vector<float> result;
    Normalize(floatArray, result);
    return result;
}

void KQZ_Math::Normalize(std::span<const float> floatArray, std::vector<float>& result) {
    float sum = 0.0f;
    for (float f : floatArray)
        sum += f;
    result.resize(floatArray.size());
    for (size_t i = 0; i < floatArray.size(); ++i)
        result[i] = sum != 0.0f ? floatArray[i] / sum : 0.0f;
}

}  // namespace game
