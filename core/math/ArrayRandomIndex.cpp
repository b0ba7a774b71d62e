#include "core/math/ArrayRandomIndex.h"

#include <utility>

#include "platform/math/Random.h"

namespace game {

ArrayRandomIndex::ArrayRandomIndex(int arrayLength, int firstIndex)
    : m_arrayIndex(static_cast<size_t>(arrayLength > 0 ? arrayLength : 0)),
      m_firstIndex(firstIndex) {
    NewCycle();
}

bool ArrayRandomIndex::HasPinnedIndex() const {
    return m_firstIndex >= 0 && m_firstIndex < Lenght();
}

void ArrayRandomIndex::NewCycle(bool skipShuffle, bool ignoreFirstIndex) {
    for (size_t i = 0; i < m_arrayIndex.size(); ++i)
        m_arrayIndex[i] = static_cast<int>(i);
    if (HasPinnedIndex() && m_firstIndex > 0 && !ignoreFirstIndex)
        std::swap(m_arrayIndex[0], m_arrayIndex[static_cast<size_t>(m_firstIndex)]);
    if (!skipShuffle)
        Shuffle(ignoreFirstIndex);
    m_currentIndex = 0;
}

int ArrayRandomIndex::GetRandomNoDuplicate(bool skipShuffle) {
    if (m_currentIndex >= Lenght())
        NewCycle(skipShuffle);
    if (m_arrayIndex.empty())
        return 0;
    return m_arrayIndex[static_cast<size_t>(m_currentIndex++)];
}

void ArrayRandomIndex::Shuffle(bool ignoreFirstIndex) {
    const int n = Lenght();
    const int start = HasPinnedIndex() && !ignoreFirstIndex ? 1 : 0;
    for (int p = start; p < n - 1; ++p) {
        const int k = platform::Random::Range(p, n);
        std::swap(m_arrayIndex[static_cast<size_t>(p)], m_arrayIndex[static_cast<size_t>(k)]);
    }
}

}  // namespace game
