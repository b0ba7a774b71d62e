#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "core/data/DataCompressor.h"
#include "core/data/LZ4ChunkStream.h"
#include "core/data/Stream.h"
#include "fuzz/FuzzTargets.h"

namespace survivor_fuzz {

namespace {

using game::CompressionMode;
using game::DataCompressor;
using game::LZ4ChunkStream;
using game::MemoryStream;
using game::StreamError;

// An inner stream that hands out at most a few bytes per read and cannot
// lend its bytes in place, as a file or a socket would.
class TrickleStream final : public game::Stream {
public:
    explicit TrickleStream(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    bool CanRead() const override { return true; }
    bool CanWrite() const override { return false; }
    int Read(std::span<uint8_t> buffer) override {
        const size_t count = std::min({buffer.size(), m_bytes.size() - m_position, size_t{5}});
        std::memcpy(buffer.data(), m_bytes.data() + m_position, count);
        m_position += count;
        return static_cast<int>(count);
    }
    void Write(std::span<const uint8_t>) override { throw StreamError("not writable"); }
    int64_t Length() const override { return static_cast<int64_t>(m_bytes.size()); }
    int64_t Position() const override { return static_cast<int64_t>(m_position); }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

// The whole stream read through `reader` in reads of changing sizes, byte
// reads among them; nothing when it throws.
std::optional<std::vector<uint8_t>> ReadInPieces(game::Stream& inner) {
    LZ4ChunkStream reader(inner, CompressionMode::Decompress, DataCompressor::BLOCK_SIZE);
    constexpr std::array<size_t, 5> kSizes = {1, 0, 7, 300, 70000};
    std::vector<uint8_t> out;
    std::vector<uint8_t> buffer;
    try {
        for (size_t turn = 0;; ++turn) {
            const size_t size = kSizes[turn % kSizes.size()];
            if (size == 0) {
                const int next = reader.ReadByte();
                if (next < 0)
                    break;
                out.push_back(static_cast<uint8_t>(next));
                continue;
            }
            buffer.resize(size);
            const int read = reader.Read(buffer);
            out.insert(out.end(), buffer.begin(), buffer.begin() + read);
            if (static_cast<size_t>(read) < size)
                break;
        }
    } catch (const StreamError&) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

int FuzzLz4ChunkStream(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);

    std::optional<std::vector<uint8_t>> whole;
    try {
        whole = DataCompressor::LZ4Decompress(input);
    } catch (const StreamError&) {
    }
    MemoryStream inPlace(input);
    const std::optional<std::vector<uint8_t>> pieces = ReadInPieces(inPlace);
    TrickleStream trickle(input);
    const std::optional<std::vector<uint8_t>> trickled = ReadInPieces(trickle);
    // A stream reads the same however it is read: whole, in pieces, from
    // memory or from a stream that trickles.
    Require(whole.has_value() == pieces.has_value() && whole.has_value() == trickled.has_value(),
            "the chunk stream fails for one way of reading and not for another");
    if (whole)
        Require(*whole == *pieces && *whole == *trickled,
                "the chunk stream reads differently whole and in pieces");

    // Any bytes compress into a stream that reads back as them, with the
    // file's block size and with the smallest, written in pieces.
    Require(DataCompressor::LZ4Decompress(DataCompressor::LZ4Compress(input)) ==
                std::vector<uint8_t>(input.begin(), input.end()),
            "compressed bytes do not read back");
    MemoryStream written;
    {
        LZ4ChunkStream writer(written, CompressionMode::Compress, LZ4ChunkStream::MIN_BLOCK_SIZE);
        for (size_t at = 0, step = 1; at < input.size(); at += step, step = step * 2 + 1)
            writer.Write(input.subspan(at, std::min(step, input.size() - at)));
        writer.Close();
    }
    Require(DataCompressor::LZ4Decompress(written.TakeBytes()) ==
                std::vector<uint8_t>(input.begin(), input.end()),
            "bytes compressed in small blocks do not read back");
    return 0;
}

}  // namespace survivor_fuzz
