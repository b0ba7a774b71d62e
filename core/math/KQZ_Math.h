// Number helpers for placement patterns, sequences, NaN guards, weighted
// picks and cheap distance comparisons. Stateless.
#pragma once

#include <span>
#include <vector>

#include "platform/math/Vector3.h"

namespace game {

class KQZ_Math {
public:
    KQZ_Math() = delete;

    static bool IsEven(int n) { return (n & 1) == 0; }
    // The point of seed `number` of a sunflower spiral: radius scale * sqrt(number)
    // at degree * number degrees.
    static platform::Vector2 CalculatePhyllotaxis(float degree, float scale, int number);
    // The points of seeds startNumber .. endNumber - 1; empty when endNumber
    // is not above startNumber.
    static std::vector<platform::Vector2> CalculatePhyllotaxisPath(float degree, float scale,
                                                                   int startNumber, int endNumber);
    // 0 below iteration 1; then 1, 1, 2, 3, 5 ... wrapping at 32 bits.
    static int GetFibonacci(int iteration);
    static float NaNToZero(float n) { return n != n ? 0.0f : n; }
    // The smallest positive float stands in for NaN.
    static float NaNToEpsilon(float n) { return n != n ? 1.401298e-45f : n; }
    // True when n was NaN and is now 0.
    static bool SetNaNToZero(float& n);
    // The first index whose running total reaches sum * randomValue01 (an
    // equal total counts), else the last index; -1 for no weights.
    static int WeightedRandomIndex(std::span<const float> weights, float randomValue01);
    // Each value divided by the sum. A zero sum gives zeros rather than NaN.
    static std::vector<float> Normalize(std::span<const float> floatArray);
    // The same into the caller's buffer, which is resized to fit.
    static void Normalize(std::span<const float> floatArray, std::vector<float>& result);
    // Mean of the squared component differences: for comparing distances
    // without a square root.
    static float DistanceCheap(platform::Vector2 a, platform::Vector2 b) {
        return (a - b).sqrMagnitude() * 0.5f;
    }
    static float DistanceCheap(platform::Vector3 a, platform::Vector3 b) {
        return (a - b).sqrMagnitude() / 3.0f;
    }
    static float DistanceCheap(platform::Vector4 a, platform::Vector4 b) {
        return (a - b).sqrMagnitude() * 0.25f;
    }
};

}  // namespace game
