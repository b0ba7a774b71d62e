// The drain's re-entrancy: a processor that appends or clears its own buffer.
#include "online/SocketEventBuffer.h"

#include <gtest/gtest.h>

#include <vector>

using game::SocketEventBuffer;

TEST(SocketEventBufferTest, AProcessorThatClearsItsBufferEndsTheDrain) {
    SocketEventBuffer<int> buffer(4);
    for (int i = 0; i < 3; ++i)
        buffer.Append(i);
    std::vector<int> seen;
    EXPECT_EQ(buffer.Drain([&](int v) {
        seen.push_back(v);
        buffer.Clear();
    }),
              1u);
    EXPECT_EQ(seen, std::vector<int>{0});
    EXPECT_EQ(buffer.Count(), 0u);
}

TEST(SocketEventBufferTest, EntriesAppendedDuringADrainWaitAndKeepTheirOrder) {
    SocketEventBuffer<int> buffer(2);
    for (int i = 0; i < 100; ++i)
        buffer.Append(i);
    std::vector<int> seen;
    // Each handled entry appends a later one while the storage is compacted.
    EXPECT_EQ(buffer.Drain([&](int v) {
        seen.push_back(v);
        buffer.Append(v + 100);
    }),
              100u);
    EXPECT_EQ(buffer.Count(), 100u);
    EXPECT_EQ(buffer.Drain([&](int v) { seen.push_back(v); }), 100u);
    ASSERT_EQ(seen.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], i);
}
