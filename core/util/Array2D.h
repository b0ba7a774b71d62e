// A rectangular two-dimensional array of fixed size, indexed (i, j) with i
// along the first dimension: the shape of grids such as the terrain's cells.
#pragma once

#include <cstddef>
#include <vector>

namespace game {

template <class T>
class Array2D {
public:
    Array2D() = default;
    // Negative lengths count as 0.
    Array2D(int length0, int length1)
        : m_length0(length0 > 0 ? length0 : 0),
          m_length1(length1 > 0 ? length1 : 0),
          m_items(static_cast<size_t>(m_length0) * static_cast<size_t>(m_length1)) {}

    // The length of dimension 0 or 1; 0 for any other.
    int GetLength(int dimension) const {
        return dimension == 0 ? m_length0 : (dimension == 1 ? m_length1 : 0);
    }
    bool InRange(int i, int j) const { return i >= 0 && i < m_length0 && j >= 0 && j < m_length1; }

    // The indices must be in range.
    T& operator()(int i, int j) { return m_items[Index(i, j)]; }
    const T& operator()(int i, int j) const { return m_items[Index(i, j)]; }

private:
    size_t Index(int i, int j) const {
        return static_cast<size_t>(i) * static_cast<size_t>(m_length1) + static_cast<size_t>(j);
    }

    int m_length0 = 0;
    int m_length1 = 0;
    std::vector<T> m_items;
};

}  // namespace game
