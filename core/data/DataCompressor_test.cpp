#include "core/data/DataCompressor.h"

#include <gtest/gtest.h>

#include <lz4.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/data/LZ4ChunkStream.h"

using namespace game;
using Bytes = std::vector<uint8_t>;

namespace {

// Deterministic bytes: text with pseudo-random bytes mixed in, so LZ4 finds
// matches but not everywhere; `noise` 1 gives incompressible bytes.
Bytes MakeData(size_t size, uint32_t seed, int noisePercent) {
    static const std::string text = "The survivor boards up the window and waits for the horde. ";
    Bytes data(size);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const bool noise = static_cast<int>(state % 100) < noisePercent;
        data[i] =
            noise ? static_cast<uint8_t>(state >> 24) : static_cast<uint8_t>(text[i % text.size()]);
    }
    return data;
}

struct Chunk {
    size_t start;
    uint64_t flags;
    uint64_t uncompressed;
    std::optional<uint64_t> compressed;
    Bytes block;
};

// An independent reading of the chunk layout; fails the test on any cut.
std::vector<Chunk> ParseChunks(const Bytes& stream) {
    std::vector<Chunk> chunks;
    size_t pos = 0;
    const auto varint = [&]() {
        uint64_t value = 0;
        for (int shift = 0;; shift += 7) {
            EXPECT_LT(pos, stream.size());
            if (pos >= stream.size())
                return value;
            const uint8_t b = stream[pos++];
            value |= static_cast<uint64_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0)
                return value;
        }
    };
    while (pos < stream.size()) {
        Chunk c;
        c.start = pos;
        c.flags = varint();
        c.uncompressed = varint();
        if (c.flags & 1)
            c.compressed = varint();
        const size_t stored = c.compressed ? *c.compressed : c.uncompressed;
        EXPECT_LE(pos + stored, stream.size());
        c.block.assign(
            stream.begin() + static_cast<std::ptrdiff_t>(pos),
            stream.begin() + static_cast<std::ptrdiff_t>(std::min(pos + stored, stream.size())));
        pos += stored;
        chunks.push_back(std::move(c));
    }
    return chunks;
}

// Decodes the chunks with liblz4 itself, not through the game's reader.
Bytes DecodeWithLiblz4(const std::vector<Chunk>& chunks) {
    Bytes out;
    for (const Chunk& c : chunks) {
        if (!(c.flags & 1)) {
            out.insert(out.end(), c.block.begin(), c.block.end());
            continue;
        }
        Bytes decoded(c.uncompressed);
        const int n = LZ4_decompress_safe(
            reinterpret_cast<const char*>(c.block.data()), reinterpret_cast<char*>(decoded.data()),
            static_cast<int>(c.block.size()), static_cast<int>(decoded.size()));
        EXPECT_EQ(n, static_cast<int>(c.uncompressed));
        out.insert(out.end(), decoded.begin(), decoded.end());
    }
    return out;
}

Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Reads the whole stream through a chunk stream, `piece` bytes a read, so
// chunks larger than a piece go through its block buffer instead of being
// decoded in place as LZ4Decompress has them.
Bytes ReadInPieces(const Bytes& stream, size_t piece) {
    MemoryStream input(stream);
    LZ4ChunkStream reader(input, CompressionMode::Decompress, DataCompressor::BLOCK_SIZE);
    Bytes out;
    Bytes buffer(piece);
    for (;;) {
        const int read = reader.Read(buffer);
        out.insert(out.end(), buffer.begin(), buffer.begin() + read);
        if (static_cast<size_t>(read) < piece)
            return out;
    }
}

// `piece` 0 reads with LZ4Decompress, else with ReadInPieces.
std::optional<Bytes> Decompressed(const Bytes& stream, size_t piece, std::string& failure) {
    try {
        return piece == 0 ? DataCompressor::LZ4Decompress(stream) : ReadInPieces(stream, piece);
    } catch (const StreamError& e) {
        failure = e.what();
    }
    return std::nullopt;
}

std::string DecompressFailure(const Bytes& stream, size_t piece = 0) {
    std::string failure = "(no failure)";
    Decompressed(stream, piece, failure);
    return failure;
}

const Bytes THOUSAND_ZEROS_STREAM = {0x01, 0xE8, 0x07, 0x0E, 0x1F, 0x00, 0x01, 0x00, 0xFF,
                                     0xFF, 0xFF, 0xD2, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00};

// The chunk of 1,000 zero bytes with other flag bytes.
Bytes ZerosWithFlags(const Bytes& flags) {
    return Concat(flags, Bytes(THOUSAND_ZEROS_STREAM.begin() + 1, THOUSAND_ZEROS_STREAM.end()));
}

}  // namespace

TEST(DataCompressorTest, EmptyInputGivesNoChunkBothWays) {
    EXPECT_TRUE(DataCompressor::LZ4Compress({}).empty());
    EXPECT_TRUE(DataCompressor::LZ4Decompress({}).empty());
}

TEST(DataCompressorTest, ThousandZeroBytesGiveOneCompressedChunkOfKnownBytes) {
    const Bytes zeros(1000, 0);
    const Bytes stream = DataCompressor::LZ4Compress(zeros);
    EXPECT_EQ(stream, THOUSAND_ZEROS_STREAM);
    EXPECT_EQ(DataCompressor::LZ4Decompress(THOUSAND_ZEROS_STREAM), zeros);
    EXPECT_EQ(DecodeWithLiblz4(ParseChunks(stream)), zeros);
}

TEST(DataCompressorTest, DataLZ4CannotShrinkIsStoredRaw) {
    const Bytes noise = MakeData(1000, 7, 100);
    const Bytes stream = DataCompressor::LZ4Compress(noise);
    ASSERT_EQ(stream.size(), 3 + noise.size());
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 3), (Bytes{0x00, 0xE8, 0x07}));
    EXPECT_EQ(Bytes(stream.begin() + 3, stream.end()), noise);
    EXPECT_EQ(DataCompressor::LZ4Decompress(stream), noise);

    const Bytes abc = {'a', 'b', 'c'};
    EXPECT_EQ(DataCompressor::LZ4Compress(abc), (Bytes{0x00, 0x03, 'a', 'b', 'c'}));
}

TEST(DataCompressorTest, InputIsCutIntoBlocksOfOneMebibyte) {
    const Bytes exact(1048576, 0);
    const Bytes exactStream = DataCompressor::LZ4Compress(exact);
    EXPECT_EQ(Bytes(exactStream.begin(), exactStream.begin() + 4), (Bytes{0x01, 0x80, 0x80, 0x40}));
    const std::vector<Chunk> one = ParseChunks(exactStream);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].flags, 1u);
    EXPECT_EQ(one[0].uncompressed, 1048576u);

    Bytes more(1048577, 0);
    more.back() = 0x5A;
    const Bytes stream = DataCompressor::LZ4Compress(more);
    // 1,048,576 is written as the three bytes 80 80 40.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 4), (Bytes{0x01, 0x80, 0x80, 0x40}));
    EXPECT_EQ(Bytes(stream.end() - 3, stream.end()), (Bytes{0x00, 0x01, 0x5A}));
    const std::vector<Chunk> two = ParseChunks(stream);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].uncompressed, 1048576u);
    EXPECT_EQ(two[1].uncompressed, 1u);
    EXPECT_EQ(DecodeWithLiblz4(two), more);
    EXPECT_EQ(DataCompressor::LZ4Decompress(stream), more);
}

TEST(DataCompressorTest, RoundTripsAndItsBlocksDecodeWithLiblz4) {
    const size_t sizes[] = {1, 15, 16, 17, 4096, 1048575, 3 * 1048576 + 12345};
    for (size_t size : sizes) {
        const Bytes data = MakeData(size, static_cast<uint32_t>(size), 10);
        const Bytes stream = DataCompressor::LZ4Compress(data);
        const std::vector<Chunk> chunks = ParseChunks(stream);
        EXPECT_EQ(chunks.size(), (size + 1048575) / 1048576) << size;
        for (const Chunk& c : chunks)
            EXPECT_EQ(c.flags & ~uint64_t{1}, 0u) << "no high compression, no passes";
        EXPECT_EQ(DecodeWithLiblz4(chunks), data) << size;
        EXPECT_EQ(DataCompressor::LZ4Decompress(stream), data) << size;
    }
}

TEST(DataCompressorTest, ReaderAcceptsWhatTheFormatAllowsBeyondTheWriter) {
    struct Case {
        const char* what;
        Bytes stream;
        Bytes data;
    };
    const Case cases[] = {
        {"raw chunks may carry any flags above bit 0",
         {0x02, 0x01, 'A', 0x1E, 0x01, 'B', 0xFE, 0x01, 0x01, 'C'},
         {'A', 'B', 'C'}},
        {"chunks of length 0 are skipped",
         {0x00, 0x00, 0x02, 0x00, 0x00, 0x01, 'A', 0x00, 0x00},
         {'A'}},
        {"the high-compression bit is ignored", ZerosWithFlags({0x03}), Bytes(1000, 0)},
        {"flags are the low 32 bits of the number", ZerosWithFlags({0x81, 0x80, 0x80, 0x80, 0x10}),
         Bytes(1000, 0)},
        {"a number ends after its tenth byte",
         {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 'Z'},
         {'Z'}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataCompressor::LZ4Decompress(c.stream), c.data) << c.what;
}

TEST(DataCompressorTest, DamagedStreamsFailWithTheirReason) {
    Bytes wrongLength = THOUSAND_ZEROS_STREAM;
    wrongLength[1] = 0xE9;  // claims 1,001 bytes
    Bytes badOffset = THOUSAND_ZEROS_STREAM;
    badOffset[6] = 0xFF;  // match offset 0xFFFF, before the start of the output
    badOffset[7] = 0xFF;
    struct Case {
        const char* what;
        Bytes stream;
        const char* message;
    };
    const Case cases[] = {
        {"compressed length above the uncompressed one",
         {0x01, 0x03, 0x04, 1, 2, 3, 4},
         "Unexpected end of stream"},
        {"pass bits on a compressed chunk", ZerosWithFlags({0x05}),
         "Chunks with multiple passes are not supported."},
        {"the highest pass bit", ZerosWithFlags({0x81, 0x80, 0x80, 0x80, 0x08}),
         "Chunks with multiple passes are not supported."},
        {"pass bits and a cut block", {0x1D, 0x05, 0x03, 0x00}, "Unexpected end of stream"},
        {"a compressed chunk of length 0", {0x01, 0x00, 0x00}, "Corrupt LZ4 block"},
        {"a block that decodes short", wrongLength, "Corrupt LZ4 block"},
        {"a block with a bad match offset", badOffset, "Corrupt LZ4 block"},
        {"a negative length", {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, "Damaged stream"},
        {"a negative compressed length",
         {0x01, 0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F},
         "Damaged stream"},
        {"a huge length with no data behind it",
         {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'},
         "Unexpected end of stream"},
    };
    for (const Case& c : cases) {
        for (size_t piece : {size_t{0}, size_t{1}, size_t{100}}) {
            const std::string failure = DecompressFailure(c.stream, piece);
            EXPECT_NE(failure.find(c.message), std::string::npos)
                << c.what << ", read in pieces of " << piece << ": " << failure;
        }
    }
}

TEST(DataCompressorTest, StreamCutInsideAChunkFailsInsteadOfGivingPartialData) {
    // Two streams back to back are one stream of their chunks.
    const Bytes abc = {'a', 'b', 'c'};
    const Bytes first = DataCompressor::LZ4Compress(Bytes(1000, 0));
    const Bytes stream = Concat(first, DataCompressor::LZ4Compress(abc));
    ASSERT_EQ(DataCompressor::LZ4Decompress(stream), Concat(Bytes(1000, 0), abc));
    for (size_t cut = 0; cut <= stream.size(); ++cut) {
        const Bytes prefix(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
        for (size_t piece : {size_t{0}, size_t{1}, size_t{100}}) {
            if (cut == 0 || cut == first.size() || cut == stream.size()) {
                EXPECT_EQ(DecompressFailure(prefix, piece), "(no failure)")
                    << "chunk boundary " << cut << ", pieces of " << piece;
            } else {
                EXPECT_EQ(DecompressFailure(prefix, piece), "Unexpected end of stream")
                    << "cut at " << cut << ", pieces of " << piece;
            }
        }
    }

    // A large stream cut in its first block, its second header and its last byte.
    const Bytes big = DataCompressor::LZ4Compress(MakeData(1048576 + 5000, 3, 10));
    const std::vector<Chunk> chunks = ParseChunks(big);
    ASSERT_EQ(chunks.size(), 2u);
    for (size_t cut : {size_t{5}, size_t{1000}, chunks[1].start + 1, big.size() - 1}) {
        const Bytes prefix(big.begin(), big.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(DecompressFailure(prefix), "Unexpected end of stream") << "cut at " << cut;
    }
}

TEST(DataCompressorTest, CorruptedStreamsNeverCrashTheReader) {
    const Bytes original = Concat(DataCompressor::LZ4Compress(MakeData(3000, 11, 20)),
                                  DataCompressor::LZ4Compress(MakeData(300, 12, 100)));
    uint32_t state = 12345;
    const auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    };
    int failures = 0;
    for (int round = 0; round < 2000; ++round) {
        Bytes damaged = original;
        const int edits = 1 + static_cast<int>(next() % 4);
        for (int e = 0; e < edits; ++e)
            damaged[next() % damaged.size()] = static_cast<uint8_t>(next());
        std::string failure, failureInPieces;
        const std::optional<Bytes> whole = Decompressed(damaged, 0, failure);
        const std::optional<Bytes> inPieces = Decompressed(damaged, 100, failureInPieces);
        EXPECT_EQ(whole, inPieces) << "round " << round;
        EXPECT_EQ(failure, failureInPieces) << "round " << round;
        if (!whole)
            ++failures;
    }
    EXPECT_GT(failures, 0);
}

// A file of a few kilobytes can announce gigabytes: a reader that bounds the
// decoded size refuses such a stream instead of growing without end.
TEST(DataCompressorTest, AStreamDecodingToMoreThanTheBoundIsRefused) {
    const std::vector<uint8_t> input(3 * DataCompressor::BLOCK_SIZE + 5, 0);
    const std::vector<uint8_t> compressed = DataCompressor::LZ4Compress(input);
    ASSERT_LT(compressed.size(), input.size() / 100);
    EXPECT_EQ(DataCompressor::LZ4Decompress(compressed, input.size()), input);
    for (const size_t bound : {size_t{0}, size_t{1000}, input.size() - 1}) {
        SCOPED_TRACE(bound);
        EXPECT_THROW(DataCompressor::LZ4Decompress(compressed, bound), StreamError);
    }
}

// An 8 MB file could announce a 2 GB chunk and have it decoded in full
// before the bound was checked; the header alone now refuses it.
TEST(DataCompressorTest, AChunkDeclaringMoreThanTheBoundIsRefusedFromItsHeader) {
    const auto varint = [](Bytes& out, uint64_t value) {
        do {
            out.push_back(static_cast<uint8_t>((value & 0x7F) | (value > 0x7F ? 0x80 : 0)));
            value >>= 7;
        } while (value != 0);
    };
    constexpr size_t kBound = size_t{16} << 20;
    struct Case {
        const char* name;
        uint32_t flags;
        uint64_t declared;
        size_t stored;
    };
    const Case cases[] = {
        {"compressed, 2 GB", 1, 2142000025, 300000},
        {"compressed, one byte past", 1, kBound + 1, 70000},
        {"raw, 64 MiB", 0, 64u << 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream;
        varint(stream, c.flags);
        varint(stream, c.declared);
        if (c.flags & 1)
            varint(stream, c.stored);
        stream.resize(stream.size() + c.stored, 0x1F);
        std::string failure;
        try {
            DataCompressor::LZ4Decompress(stream, kBound);
        } catch (const StreamError& e) {
            failure = e.what();
        }
        EXPECT_NE(failure.find("declares " + std::to_string(c.declared)), std::string::npos)
            << failure;
    }
}

// The buffer form decodes what the vector form does and fails where it
// fails, with the same reason and the same bound, while one buffer is reused
// from call to call: larger, smaller, empty and failed results in turn.
TEST(DataCompressorTest, DecodingIntoAReusedBufferMatchesTheVectorForm) {
    const Bytes big = MakeData(DataCompressor::BLOCK_SIZE + 5000, 3, 10);
    Bytes cut = DataCompressor::LZ4Compress(big);
    cut.resize(cut.size() - 1);
    Bytes badOffset = THOUSAND_ZEROS_STREAM;
    badOffset[6] = 0xFF;
    badOffset[7] = 0xFF;
    struct Case {
        const char* what;
        Bytes stream;
        size_t bound;
    };
    const size_t unbounded = std::numeric_limits<size_t>::max();
    const Case cases[] = {
        {"two blocks", DataCompressor::LZ4Compress(big), unbounded},
        {"a thousand zeros", THOUSAND_ZEROS_STREAM, unbounded},
        {"nothing", {}, unbounded},
        {"a stream cut in its last block", cut, unbounded},
        {"two blocks again", DataCompressor::LZ4Compress(big), unbounded},
        {"a bad match offset", badOffset, unbounded},
        {"raw bytes", DataCompressor::LZ4Compress(MakeData(3000, 5, 100)), unbounded},
        {"one byte over the bound", THOUSAND_ZEROS_STREAM, 999},
        {"exactly the bound", THOUSAND_ZEROS_STREAM, 1000},
    };
    ByteBuffer buffer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expectedFailure = "(no failure)", failure = "(no failure)";
        std::optional<Bytes> expected;
        try {
            expected = DataCompressor::LZ4Decompress(c.stream, c.bound);
        } catch (const StreamError& e) {
            expectedFailure = e.what();
        }
        try {
            DataCompressor::LZ4Decompress(c.stream, buffer, c.bound);
        } catch (const StreamError& e) {
            failure = e.what();
        }
        EXPECT_EQ(failure, expectedFailure);
        if (expected) {
            EXPECT_TRUE(
                std::equal(buffer.begin(), buffer.end(), expected->begin(), expected->end()));
        }
    }
}
