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

    MemoryStream grown;
    grown.Write(data);
    grown.WriteByte(4);
    EXPECT_EQ(grown.Length(), 4);
    EXPECT_EQ(grown.TakeBytes(), (Bytes{1, 2, 3, 4}));
    EXPECT_EQ(grown.Length(), 0);
}
