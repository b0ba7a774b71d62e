#include "core/math/FastSortList.h"

#include "platform/log/Debug.h"

namespace game {

FastSortList::FastSortList(int capacity)
    : m_capacity(capacity < 1 ? 1 : capacity), m_arr(static_cast<size_t>(m_capacity)) {}

void FastSortList::InsertSorted(float x, float y) {
    if (!m_hasFirst) {
        SortListItem& head = m_arr[0];
        head = SortListItem{x, y, false, nullptr};
        m_first = &head;
        m_minY = y;
        m_hasFirst = true;
        m_count = 1;
        return;
    }
    if (m_count >= m_capacity) {
        platform::Debug::LogError(
            "Capacity exceeded! FastSortLists have a fixed capacity defined in the constructor");
        return;
    }
    SortListItem& item = m_arr[static_cast<size_t>(m_count++)];
    item = SortListItem{x, y, false, nullptr};
    if (y < m_minY) {
        item.hasNext = true;
        item.next = m_first;
        m_first = &item;
        m_minY = y;
        return;
    }
    // The head holds the lowest y, so the new item goes somewhere after it.
    SortListItem* previous = m_first;
    while (previous->hasNext && !(previous->next->y > y))
        previous = previous->next;
    item.hasNext = previous->hasNext;
    item.next = previous->next;
    previous->hasNext = true;
    previous->next = &item;
}

void FastSortList::Clear() {
    if (m_count <= 0)
        return;
    for (SortListItem& item : m_arr)
        item = SortListItem{};
    m_first = nullptr;
    m_hasFirst = false;
    m_minY = std::numeric_limits<float>::max();
    m_count = 0;
}

void FastSortList::FastClear() {
    for (SortListItem& item : m_arr) {
        item.hasNext = false;
        item.next = nullptr;
    }
    m_first = nullptr;
    m_hasFirst = false;
    m_minY = std::numeric_limits<float>::max();
    m_count = 0;
}

}  // namespace game
