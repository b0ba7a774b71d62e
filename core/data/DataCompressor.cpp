#include "core/data/DataCompressor.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/data/LZ4ChunkStream.h"

namespace game {

std::vector<uint8_t> DataCompressor::LZ4Compress(std::span<const uint8_t> inputBytes) {
    // A chunk is never larger than its block plus a header of at most 15
    // bytes, as blocks LZ4 cannot shrink are stored raw.
    MemoryStream output;
    output.Reserve(inputBytes.size() + (inputBytes.size() / BLOCK_SIZE + 1) * 15);
    LZ4ChunkStream writer(output, CompressionMode::Compress, BLOCK_SIZE);
    writer.Write(inputBytes);
    writer.Close();
    return output.TakeBytes();
}

namespace {

// The uncompressed size the chunk headers announce, so the output grows
// once; 0 when the headers do not hold together (the reader then reports
// why). Capped at what LZ4 can expand the input to, so a corrupt header
// cannot make it reserve more.
size_t AnnouncedSize(std::span<const uint8_t> stream) {
    size_t pos = 0;
    const auto number = [&](uint64_t& value) {
        value = 0;
        for (int i = 0; i < 10; ++i) {
            if (pos >= stream.size())
                return false;
            const uint8_t b = stream[pos++];
            value |= static_cast<uint64_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0)
                break;
        }
        return true;
    };
    const uint64_t cap = static_cast<uint64_t>(stream.size()) * 256;
    uint64_t total = 0;
    while (pos < stream.size()) {
        uint64_t flags = 0, original = 0, stored = 0;
        if (!number(flags) || !number(original))
            return 0;
        stored = original;
        if ((flags & 1) != 0 && !number(stored))
            return 0;
        original = static_cast<uint32_t>(original);
        stored = static_cast<uint32_t>(stored);
        if (stored > stream.size() - pos)
            return 0;
        pos += static_cast<size_t>(stored);
        total += original;
        if (total > cap)
            return 0;
    }
    return static_cast<size_t>(total);
}

// Decodes into `output` (empty, its room reserved by the caller) as both
// forms of LZ4Decompress do; a vector with the standard allocator zeroes the
// room it grows by before it is decoded into.
template <class Buffer>
void DecodeInto(LZ4ChunkStream& reader, Buffer& output, size_t maxOutputSize) {
    const auto tooLarge = [maxOutputSize] {
        return StreamError("The stream decodes to more than " + std::to_string(maxOutputSize) +
                           " bytes");
    };
    try {
        // The output grows a block at a time and is read into in place, so
        // whole chunks decode straight into it; the reserved room is filled
        // before a byte read tells whether the stream goes on beyond it.
        for (;;) {
            const size_t filled = output.size();
            const size_t room = std::min(output.capacity(), maxOutputSize) - filled;
            if (room == 0) {
                const int next = reader.ReadByte();
                if (next < 0)
                    break;
                if (output.size() >= maxOutputSize)
                    throw tooLarge();
                output.push_back(static_cast<uint8_t>(next));
                continue;
            }
            const size_t step = std::min<size_t>(room, DataCompressor::BLOCK_SIZE);
            output.resize(filled + step);
            const int read = reader.Read(std::span<uint8_t>(output.data() + filled, step));
            output.resize(filled + static_cast<size_t>(read));
            if (static_cast<size_t>(read) < step)
                break;
        }
    } catch (...) {
        reader.Close();
        throw;
    }
    reader.Close();
}

}  // namespace

std::vector<uint8_t> DataCompressor::LZ4Decompress(std::span<const uint8_t> inputBytes,
                                                   size_t maxOutputSize) {
    MemoryStream input(inputBytes);
    LZ4ChunkStream reader(input, CompressionMode::Decompress, BLOCK_SIZE);
    // A chunk larger than the whole output may be is refused from its header,
    // before a buffer of its declared size is made.
    reader.SetMaxChunkLength(maxOutputSize);
    std::vector<uint8_t> output;
    output.reserve(std::min(AnnouncedSize(inputBytes), maxOutputSize));
    DecodeInto(reader, output, maxOutputSize);
    return output;
}

void DataCompressor::LZ4Decompress(std::span<const uint8_t> inputBytes, ByteBuffer& output,
                                   size_t maxOutputSize) {
    MemoryStream input(inputBytes);
    LZ4ChunkStream reader(input, CompressionMode::Decompress, BLOCK_SIZE);
    reader.SetMaxChunkLength(maxOutputSize);
    output.clear();
    output.reserve(std::min(AnnouncedSize(inputBytes), maxOutputSize));
    DecodeInto(reader, output, maxOutputSize);
}

int64_t DataCompressor::CopyTo(Stream& source, Stream& destination) {
    std::array<uint8_t, COPY_BUFFER_SIZE> buffer;
    int64_t total = 0;
    for (;;) {
        const int read = source.Read(buffer);
        if (read <= 0)
            return total;
        destination.Write(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(read)));
        total += read;
    }
}

}  // namespace game
