// A shuffled cycle over the indices 0 .. n-1 that hands each out once before
// repeating: random picks without repetition for sounds, spreads and
// directions. One index may be pinned to the start of every cycle. Shuffles
// draw from the engine's global random stream.
#pragma once

#include <vector>

namespace game {

class ArrayRandomIndex {
public:
    // firstIndex -1 pins nothing; an index outside the array pins nothing
    // either. Starts the first cycle at once.
    explicit ArrayRandomIndex(int arrayLength, int firstIndex = -1);

    int Lenght() const { return static_cast<int>(m_arrayIndex.size()); }
    // Refills 0 .. n-1, moves the pinned index to the front (unless
    // ignoreFirstIndex), shuffles (unless skipShuffle) and rewinds.
    void NewCycle(bool skipShuffle = false, bool ignoreFirstIndex = false);
    // The next index of the cycle, starting a new cycle when all were used;
    // 0 for an empty array.
    int GetRandomNoDuplicate(bool skipShuffle = false);
    // Forward Fisher-Yates; position 0 stays put while an index is pinned and
    // ignoreFirstIndex is not set.
    void Shuffle(bool ignoreFirstIndex = false);

    // The current cycle, for inspection.
    const std::vector<int>& Indices() const { return m_arrayIndex; }

private:
    bool HasPinnedIndex() const;

    int m_currentIndex = 0;
    std::vector<int> m_arrayIndex;
    int m_firstIndex = -1;
};

}  // namespace game
