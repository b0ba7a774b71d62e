// A tiling 3D value noise for trying effects by hand: a 32-cell table of
// seeded random values, read trilinearly and wrapped at the tile's edge.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace game {

class Perlin3D {
public:
    static inline int tileN = 32;

    // Seeds the engine's global random generator with 137 (the previous
    // state is not brought back) and fills the table, i outermost.
    static void init();
    // The next cell along an axis, wrapping to 0 at the tile's edge.
    static int next(int N);
    // Any coordinate wrapped into [0, tileN).
    static float clamp(float coord);
    // The noise at poi scaled by scale; the table is indexed [x][z][y].
    static float value(float scale, const platform::Vector3& poi);

    // rand[i][j][k]; zeros until init.
    static float rand(int i, int j, int k);

private:
    // Sized to tileN cubed when first used.
    static std::vector<float>& Table();
    static inline std::vector<float> s_rand;
};

}  // namespace game
