#include "platform/math/Mathf.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

void detail::ThrowIndexOutOfRange(const char* type) {
    throw std::out_of_range(std::string("index out of range for ") + type);
}

float Mathf::Min(std::initializer_list<float> values) {
    if (values.size() == 0)
        return 0.0f;
    float m = *values.begin();
    for (float v : values)
        m = Min(m, v);
    return m;
}

int Mathf::Min(std::initializer_list<int> values) {
    if (values.size() == 0)
        return 0;
    int m = *values.begin();
    for (int v : values)
        m = Min(m, v);
    return m;
}

float Mathf::Max(std::initializer_list<float> values) {
    if (values.size() == 0)
        return 0.0f;
    float m = *values.begin();
    for (float v : values)
        m = Max(m, v);
    return m;
}

int Mathf::Max(std::initializer_list<int> values) {
    if (values.size() == 0)
        return 0;
    int m = *values.begin();
    for (int v : values)
        m = Max(m, v);
    return m;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                        float deltaTime, float maxSpeed) {
    smoothTime = Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // A cheap, accurate stand-in for exp(-omega * deltaTime).
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float goal = target;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        currentVelocity = 0.0f;
    }
    return output;
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 1)
        return 1;
    if (value > (1 << 30))
        return 1 << 30;
    std::uint32_t v = static_cast<std::uint32_t>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 1)
        return 1;
    const int next = NextPowerOfTwo(value);
    const int previous = next >> 1;
    if (next < value)
        return next;  // beyond the largest int power of two
    return value - previous < next - value ? previous : next;
}

namespace {

std::uint32_t LatticeHash(std::uint32_t x, std::uint32_t y) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return h;
}

// The dot product of one of eight lattice gradients with the offset.
float Gradient(std::uint32_t hash, float dx, float dy) {
    switch (hash & 7u) {
        case 0:
            return dx + dy;
        case 1:
            return -dx + dy;
        case 2:
            return dx - dy;
        case 3:
            return -dx - dy;
        case 4:
            return dx;
        case 5:
            return -dx;
        case 6:
            return dy;
        default:
            return -dy;
    }
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// The lattice coordinate of floor(f), wrapped to 32 bits so any finite input
// maps to a cell without overflowing an integer conversion.
std::uint32_t LatticeCoordinate(double floored) {
    const double wrapped = std::fmod(floored, 4294967296.0);
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(wrapped));
}

}  // namespace

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return 0.5f;
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    const float dx = static_cast<float>(x - fx);
    const float dy = static_cast<float>(y - fy);
    const std::uint32_t ix = LatticeCoordinate(fx);
    const std::uint32_t iy = LatticeCoordinate(fy);
    const float n00 = Gradient(LatticeHash(ix, iy), dx, dy);
    const float n10 = Gradient(LatticeHash(ix + 1u, iy), dx - 1.0f, dy);
    const float n01 = Gradient(LatticeHash(ix, iy + 1u), dx, dy - 1.0f);
    const float n11 = Gradient(LatticeHash(ix + 1u, iy + 1u), dx - 1.0f, dy - 1.0f);
    const float u = Fade(dx);
    const float v = Fade(dy);
    const float n = LerpUnclamped(LerpUnclamped(n00, n10, u), LerpUnclamped(n01, n11, u), v);
    return Clamp01(0.5f + 0.5f * n);
}

float Mathf::GammaToLinearSpace(float value) {
    if (value <= 0.04045f)
        return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    if (value <= 0.0031308f)
        return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace platform
