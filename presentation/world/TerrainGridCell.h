// One cell of the camera-following terrain grid: its lattice point, the
// jittered position of its grass instance, its grass type and its noise
// values. A plain value: the grid shifts cells by copying them.
#pragma once

namespace game {

struct TerrainGridCell {
    float m_x0 = 0.0f;  // the lattice point
    float m_z0 = 0.0f;
    float m_x = 0.0f;  // the jittered instance position
    float m_z = 0.0f;
    int m_type = 0;  // grass type index; -1: no grass
    bool m_isVisible = false;
    bool m_ignoreRecalc = false;  // shifted in from a neighbour; need not be recomputed
    float m_random = 0.0f;
    float m_random2 = 0.0f;
    float m_random3 = 0.0f;
};

}  // namespace game
