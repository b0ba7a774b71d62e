// A fixed-capacity chain of (x, y) items kept sorted by y, with every item
// preallocated so per-frame inserts never allocate. Equal y values keep their
// insertion order. Items point into the list's own storage: the list moves
// but does not copy.
#pragma once

#include <limits>
#include <vector>

namespace game {

class FastSortList {
public:
    struct SortListItem {
        float x = 0.0f;
        float y = 0.0f;
        bool hasNext = false;
        SortListItem* next = nullptr;
    };

    // A capacity below 1 is raised to 1.
    explicit FastSortList(int capacity);
    FastSortList(const FastSortList&) = delete;
    FastSortList& operator=(const FastSortList&) = delete;
    FastSortList(FastSortList&&) = default;
    FastSortList& operator=(FastSortList&&) = default;

    // The item with the lowest y; null while empty. Walk on with hasNext/next.
    const SortListItem* First() const { return m_hasFirst ? m_first : nullptr; }
    int Count() const { return m_count; }
    int Capacity() const { return m_capacity; }

    // Past the capacity logs an error and inserts nothing.
    void InsertSorted(float x, float y);
    // Resets every item; nothing when already empty.
    void Clear();
    // Only unlinks the items and empties the list.
    void FastClear();

private:
    bool m_hasFirst = false;
    int m_capacity;
    int m_count = 0;
    std::vector<SortListItem> m_arr;
    SortListItem* m_first = nullptr;
    float m_minY = std::numeric_limits<float>::max();
};

}  // namespace game
