#include "core/data/LZ4ChunkStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/data/DataCompressor.h"

using namespace game;
using Bytes = std::vector<uint8_t>;

namespace {

// A memory stream that records how it is driven.
class RecordingStream final : public Stream {
public:
    RecordingStream() = default;
    explicit RecordingStream(const Bytes& data) : m_data(data), m_memory(m_data) {}

    bool CanRead() const override { return true; }
    bool CanWrite() const override { return true; }
    int Read(std::span<uint8_t> buffer) override {
        largestRead = std::max(largestRead, buffer.size());
        return m_readable().Read(buffer);
    }
    void Write(std::span<const uint8_t> data) override {
        written.insert(written.end(), data.begin(), data.end());
    }
    void Close() override { ++closes; }
    int64_t Length() const override { return -1; }
    int64_t Position() const override { return -1; }

    Bytes written;
    size_t largestRead = 0;
    int closes = 0;

private:
    MemoryStream& m_readable() { return m_memory; }
    Bytes m_data;
    MemoryStream m_memory;
};

std::string Failure(const std::function<void()>& action) {
    try {
        action();
    } catch (const StreamError& e) {
        return e.what();
    }
    return "(no failure)";
}

}  // namespace

TEST(LZ4ChunkStreamTest, EachStreamWorksInOneDirectionOnly) {
    RecordingStream inner;
    LZ4ChunkStream writer(inner, CompressionMode::Compress, 64);
    LZ4ChunkStream reader(inner, CompressionMode::Decompress, 64);
    uint8_t buffer[4];
    EXPECT_TRUE(writer.CanWrite());
    EXPECT_FALSE(writer.CanRead());
    EXPECT_TRUE(reader.CanRead());
    EXPECT_FALSE(reader.CanWrite());
    EXPECT_EQ(Failure([&] { writer.Read(buffer); }), "Operation 'Read' is not supported");
    EXPECT_EQ(Failure([&] { writer.ReadByte(); }), "Operation 'Read' is not supported");
    EXPECT_EQ(Failure([&] { reader.Write(Bytes{1}); }), "Operation 'Write' is not supported");
    EXPECT_EQ(Failure([&] { reader.WriteByte(1); }), "Operation 'Write' is not supported");
    EXPECT_EQ(writer.Length(), -1);
    EXPECT_EQ(writer.Position(), -1);
    EXPECT_EQ(reader.Length(), -1);
    EXPECT_EQ(reader.Position(), -1);
}

TEST(LZ4ChunkStreamTest, FullBlockIsWrittenOnlyWhenMoreInputArrivesOrOnFlushAndClose) {
    RecordingStream inner;
    LZ4ChunkStream writer(inner, CompressionMode::Compress, 4);  // raised to 16
    const Bytes sixteen(16, 'q');
    writer.Write(sixteen);
    EXPECT_TRUE(inner.written.empty()) << "a full block waits for more input";
    writer.WriteByte('r');
    ASSERT_FALSE(inner.written.empty());
    const Bytes firstChunk = inner.written;
    EXPECT_EQ(firstChunk[1], 16) << "blocks hold at least 16 bytes";

    writer.Flush();
    EXPECT_EQ(Bytes(inner.written.begin() + static_cast<std::ptrdiff_t>(firstChunk.size()),
                    inner.written.end()),
              (Bytes{0x00, 0x01, 'r'}));
    const size_t flushed = inner.written.size();
    writer.Flush();
    writer.Close();
    EXPECT_EQ(inner.written.size(), flushed) << "an empty block writes nothing";
    EXPECT_EQ(inner.closes, 1) << "closing closes the inner stream";
}

TEST(LZ4ChunkStreamTest, ByteWritesGiveTheSameChunksAsOneWrite) {
    Bytes data;
    for (int i = 0; i < 100; ++i)
        data.push_back(static_cast<uint8_t>(i % 7));
    RecordingStream whole, bytewise;
    LZ4ChunkStream a(whole, CompressionMode::Compress, 32);
    LZ4ChunkStream b(bytewise, CompressionMode::Compress, 32);
    a.Write(data);
    for (uint8_t v : data)
        b.WriteByte(v);
    a.Close();
    b.Close();
    EXPECT_EQ(whole.written, bytewise.written);
    EXPECT_EQ(DataCompressor::LZ4Decompress(whole.written), data);

    // Whole blocks are compressed straight from the caller's bytes only at a
    // block boundary; uneven writes must cut the same blocks.
    RecordingStream uneven;
    LZ4ChunkStream c(uneven, CompressionMode::Compress, 32);
    size_t at = 0;
    for (size_t piece : {5, 40, 1, 26, 28}) {
        c.Write(std::span<const uint8_t>(data).subspan(at, piece));
        at += piece;
    }
    c.Close();
    EXPECT_EQ(uneven.written, whole.written);
}

TEST(LZ4ChunkStreamTest, ReadsOfAnySizeGiveTheSameBytes) {
    // Compressed and raw chunks of 64 bytes and an empty chunk, so reads
    // decode some chunks in place and others through the block buffer.
    Bytes data(1000);
    uint32_t state = 99;
    for (size_t i = 0; i < data.size(); ++i) {
        state = state * 1103515245u + 12345u;
        data[i] =
            (i / 200) % 2 == 0 ? static_cast<uint8_t>(i % 3) : static_cast<uint8_t>(state >> 24);
    }
    RecordingStream sink;
    LZ4ChunkStream writer(sink, CompressionMode::Compress, 64);
    writer.Write(std::span<const uint8_t>(data).first(500));
    writer.Flush();
    sink.written.insert(sink.written.end(), {0x00, 0x00});
    writer.Write(std::span<const uint8_t>(data).subspan(500));
    writer.Close();
    const Bytes stream = sink.written;

    for (size_t piece : {1, 7, 63, 64, 65, 200, 5000}) {
        RecordingStream source(stream);
        LZ4ChunkStream reader(source, CompressionMode::Decompress, 0);
        Bytes out;
        Bytes buffer(piece, 0xEE);
        for (;;) {
            const int read = reader.Read(buffer);
            out.insert(out.end(), buffer.begin(), buffer.begin() + read);
            if (static_cast<size_t>(read) < piece)
                break;
        }
        EXPECT_EQ(out, data) << "pieces of " << piece;
    }
    RecordingStream source(stream);
    LZ4ChunkStream reader(source, CompressionMode::Decompress, 0);
    Bytes bytewise;
    for (int next = reader.ReadByte(); next >= 0; next = reader.ReadByte())
        bytewise.push_back(static_cast<uint8_t>(next));
    EXPECT_EQ(bytewise, data);
}

TEST(LZ4ChunkStreamTest, ReadsRunAcrossChunksAndEndCleanly) {
    Bytes data(50);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 37);
    RecordingStream sink;
    LZ4ChunkStream writer(sink, CompressionMode::Compress, 16);
    writer.Write(data);
    writer.Close();

    RecordingStream source(sink.written);
    LZ4ChunkStream reader(source, CompressionMode::Decompress, 0);
    Bytes out(7);
    EXPECT_EQ(reader.Read(out), 7);
    EXPECT_EQ(out, Bytes(data.begin(), data.begin() + 7));
    EXPECT_EQ(reader.ReadByte(), data[7]);
    Bytes rest(100);
    EXPECT_EQ(reader.Read(rest), 42) << "a short read only at the end";
    EXPECT_EQ(Bytes(rest.begin(), rest.begin() + 42), Bytes(data.begin() + 8, data.end()));
    EXPECT_EQ(reader.Read(rest), 0);
    EXPECT_EQ(reader.ReadByte(), -1);
}

TEST(LZ4ChunkStreamTest, CopyToGoesThroughA2048ByteBuffer) {
    const Bytes data(10000, 9);
    RecordingStream source(data);
    RecordingStream destination;
    EXPECT_EQ(DataCompressor::CopyTo(source, destination), 10000);
    EXPECT_EQ(destination.written, data);
    EXPECT_EQ(source.largestRead, 2048u);
}

TEST(MemoryStreamTest, StreamOverBorrowedBytesReadsButRefusesWrites) {
    const Bytes data = {1, 2, 3};
    MemoryStream view(data);
    EXPECT_FALSE(view.CanWrite());
    EXPECT_THROW(view.WriteByte(4), StreamError);
    EXPECT_EQ(view.ReadByte(), 1);
    uint8_t two[2];
    EXPECT_EQ(view.Read(two), 2);
    EXPECT_EQ(view.Read(two), 0);
    EXPECT_EQ(view.ReadByte(), -1);

    MemoryStream inPlace(data);
    std::span<const uint8_t> bytes;
    ASSERT_TRUE(inPlace.ReadInPlace(2, bytes));
    EXPECT_EQ(bytes.data(), data.data()) << "the bytes are not copied";
    EXPECT_EQ(bytes.size(), 2u);
    ASSERT_TRUE(inPlace.ReadInPlace(5, bytes));
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), Bytes{3}) << "fewer only at the end";
    ASSERT_TRUE(inPlace.ReadInPlace(5, bytes));
    EXPECT_TRUE(bytes.empty());

    MemoryStream grown;
    grown.Write(data);
    grown.WriteByte(4);
    EXPECT_EQ(grown.Length(), 4);
    EXPECT_EQ(grown.TakeBytes(), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(grown.Length(), 0);
}
