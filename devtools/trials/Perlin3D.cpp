/*
 * Fills a cube of random cells and blends the eight cells around a point into one smooth number.
 * value wraps each scaled coordinate with clamp, finds the upper neighbour with next and reads the
 * corners through rand. They share one static table, which holds zeros until init runs, so value
 * gives 0 before that.
 */
#include "devtools/trials/Perlin3D.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/math/Random.h"

namespace game {

std::vector<float>& Perlin3D::Table() {
    const size_t size = static_cast<size_t>(tileN) * tileN * tileN;
    // A changed tileN yields a new table of zeros, so init has to run again after it.
    if (s_rand.size() != size)
        s_rand.assign(size, 0.0f);
    return s_rand;
}

float Perlin3D::rand(int i, int j, int k) {
    // k varies fastest: with 32 cells, (1, 2, 3) is at (1 * 32 + 2) * 32 + 3 = 1091. The indices
    // are not checked and must lie in [0, tileN).
    return Table()[(static_cast<size_t>(i) * tileN + j) * tileN + k];
}

void Perlin3D::init() {
    platform::Random::InitState(137);
    std::vector<float>& table = Table();
    for (float& cell : table)
        cell = platform::Random::value();
}

int Perlin3D::next(int N) {
    return N + 1 < tileN ? N + 1 : 0;
}

float Perlin3D::clamp(float coord) {
    const float scaled = coord / static_cast<float>(tileN);
    float f = scaled - std::trunc(scaled);
    // trunc rounds towards zero, so -1 leaves -0.03125, which becomes 0.96875 and ends as 31.
    if (coord < 0.0f)
        f += 1.0f;
    // A negative multiple such as -32 arrives here as exactly 1 and belongs to cell 0.
    if (f == 1.0f)
        f = 0.0f;
    const float n = static_cast<float>(tileN);
    float result = f * n;
    if (result < 0.0f)
        result = 0.0f;
    if (result >= n)
        result = n - 0.00001f;
    return result;
}

float Perlin3D::value(float scale, const platform::Vector3& poi) {
    const float x = clamp(poi.x * scale);
    const float z = clamp(poi.z * scale);
    const float y = clamp(poi.y * scale);
    const int x0 = static_cast<int>(x);
    const int z0 = static_cast<int>(z);
    const int y0 = static_cast<int>(y);
    // Above the last cell, 31, comes cell 0, so the noise joins up across the tile's edge.
    const int x1 = next(x0);
    const int z1 = next(z0);
    const int y1 = next(y0);
    const float fx = platform::Mathf::Clamp01(x - x0);
    const float fz = platform::Mathf::Clamp01(z - z0);
    const float fy = platform::Mathf::Clamp01(y - y0);

    using platform::Mathf;
    const float lowNear = Mathf::Lerp(rand(x0, z0, y0), rand(x1, z0, y0), fx);
    const float lowFar = Mathf::Lerp(rand(x0, z1, y0), rand(x1, z1, y0), fx);
    const float highNear = Mathf::Lerp(rand(x0, z0, y1), rand(x1, z0, y1), fx);
    const float highFar = Mathf::Lerp(rand(x0, z1, y1), rand(x1, z1, y1), fx);
    const float low = Mathf::Lerp(lowNear, lowFar, fz);
    const float high = Mathf::Lerp(highNear, highFar, fz);
    return Mathf::Lerp(low, high, fy);
}

}  // namespace game
