// One cell of the camera-following terrain grid: its lattice point, the
// jittered position of its grass instance, its grass type and its noise
// values. A plain value: the grid shifts cells by copying them.
#pragma once

#include <cmath>
#include <limits>

namespace game {

// The grass types by bit: type t is the flag 1 << t.
enum class CellType : int {
    Nothing = 0,
    EmptyCells = 1,  // type 0
    ShortGrass = 2,  // type 1
    LongGrass = 4,   // type 2
    CellType3 = 8,
    CellType4 = 16,
    CellType5 = 32,
    CellType6 = 64,
    CellType7 = 128,
};

struct TerrainGridCell {
    TerrainGridCell() = default;
    // A cell at a lattice point, its instance on the point, nothing else set.
    TerrainGridCell(float x0, float z0) : m_x0(x0), m_z0(z0), m_x(x0), m_z(z0) {}

    // What the grid answers for a place outside it: NaN positions.
    static TerrainGridCell NullCell() {
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        return TerrainGridCell(nan, nan);
    }
    bool IsNull() const { return std::isnan(m_x0); }

    float m_x0 = 0.0f;  // the lattice point
    float m_z0 = 0.0f;
    float m_x = 0.0f;  // the jittered instance position
    float m_z = 0.0f;
    int m_type = 0;  // grass type index (bit 1 << m_type of CellType); -1: no grass
    bool m_isVisible = false;
    bool m_ignoreRecalc = false;  // shifted in from a neighbour; need not be recomputed
    float m_random = 0.0f;        // first noise value - 0.5
    float m_random2 = 0.0f;       // third noise value, about [0, 1]
    float m_random3 = 0.0f;       // clamp((first noise - 0.5) * 6 - 0.25, 0, 1)
};

}  // namespace game
