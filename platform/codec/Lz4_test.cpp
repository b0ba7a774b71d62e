#include "platform/codec/Lz4.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/log/Debug.h"

using namespace platform;

namespace {

std::vector<uint8_t> Sample(size_t size, bool compressible) {
    std::mt19937 random(1234);
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) {
        data[i] = compressible ? static_cast<uint8_t>("survivor save "[i % 14])
                               : static_cast<uint8_t>(random());
    }
    return data;
}

TEST(Lz4Test, BlocksRoundTripWhateverTheData) {
    for (size_t size : {0u, 1u, 100u, 70000u}) {
        for (bool compressible : {true, false}) {
            const std::vector<uint8_t> data = Sample(size, compressible);
            const std::vector<uint8_t> block = Lz4::CompressBlock(data);
            ASSERT_FALSE(block.empty());
            EXPECT_LE(block.size(),
                      static_cast<size_t>(Lz4::CompressBound(static_cast<int>(size))));
            if (compressible && size > 100) {
                EXPECT_LT(block.size(), size / 10);
            }
            std::vector<uint8_t> out;
            ASSERT_TRUE(Lz4::DecompressBlock(block, size, out)) << size;
            EXPECT_EQ(out, data);
        }
    }
}

TEST(Lz4Test, DecompressRejectsCorruptBlocksAndWrongSizes) {
    const std::vector<uint8_t> data = Sample(5000, true);
    const std::vector<uint8_t> block = Lz4::CompressBlock(data);
    std::vector<uint8_t> truncated(block.begin(), block.end() - 3);
    std::vector<uint8_t> badOffset = block;
    // The first match offset now points before the start of the output.
    badOffset[1 + 14] = 0xff;
    badOffset[1 + 15] = 0xff;
    const std::vector<uint8_t> junk(64, 0xff);

    struct Case {
        const char* name;
        const std::vector<uint8_t>* block;
        size_t size;
    } cases[] = {
        {"size too small", &block, data.size() - 1},
        {"size too large", &block, data.size() + 1},
        {"huge size claimed", &block, size_t{1} << 40},
        {"truncated", &truncated, data.size()},
        {"offset out of range", &badOffset, data.size()},
        {"junk", &junk, data.size()},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out{9};
        EXPECT_FALSE(Lz4::DecompressBlock(*c.block, c.size, out)) << c.name;
        EXPECT_EQ(out, std::vector<uint8_t>{9}) << c.name;
    }
    std::vector<uint8_t> out;
    EXPECT_FALSE(Lz4::DecompressBlock({}, 0, out));
}

TEST(Lz4Test, SpanCodecGivesTheSameBlockAndStaysInsideItsBuffers) {
    const std::vector<uint8_t> data = Sample(5000, true);
    const std::vector<uint8_t> block = Lz4::CompressBlock(data);

    // Guard bytes on either side of the part handed over must survive.
    std::vector<uint8_t> room(static_cast<size_t>(Lz4::CompressBound(5000)) + 8, 0xAB);
    const size_t written =
        Lz4::CompressBlock(data, std::span<uint8_t>(room).subspan(4, room.size() - 8));
    ASSERT_EQ(written, block.size());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), room.begin() + 4));
    EXPECT_EQ(room[3], 0xAB);
    EXPECT_EQ(room[room.size() - 4], 0xAB);
    LogCapture log;
    EXPECT_EQ(Lz4::CompressBlock(data, std::span<uint8_t>(room).first(block.size())), 0u)
        << "less room than the bound is refused";
    EXPECT_TRUE(log.Contains(LogType::Error, "no room for the block of 5000 bytes"));

    std::vector<uint8_t> badOffset = block;
    badOffset[1 + 14] = 0xff;
    badOffset[1 + 15] = 0xff;
    struct Case {
        const char* name;
        const std::vector<uint8_t>* block;
        size_t size;
        bool decodes;
    } cases[] = {
        {"exact size", &block, data.size(), true},
        {"size too small", &block, data.size() - 1, false},
        {"size too large", &block, data.size() + 1, false},
        {"offset out of range", &badOffset, data.size(), false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out(c.size + 8, 0xCD);
        const std::span<uint8_t> inner = std::span<uint8_t>(out).subspan(4, c.size);
        EXPECT_EQ(Lz4::DecompressBlock(*c.block, inner), c.decodes) << c.name;
        if (c.decodes) {
            EXPECT_TRUE(std::equal(data.begin(), data.end(), inner.begin())) << c.name;
        }
        for (size_t i : {size_t{0}, size_t{3}, c.size + 4, c.size + 7})
            EXPECT_EQ(out[i], 0xCD) << c.name << " wrote outside at " << i;
    }
}

TEST(Lz4Test, CompressBoundCoversTheWorstCase) {
    EXPECT_EQ(Lz4::CompressBound(0), 16);
    EXPECT_EQ(Lz4::CompressBound(1000), 1000 + 1000 / 255 + 16);
    EXPECT_EQ(Lz4::CompressBound(-1), 0);
}

}  // namespace
