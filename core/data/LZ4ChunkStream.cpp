#include "core/data/LZ4ChunkStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "platform/codec/Lz4.h"

namespace game {

namespace {

constexpr int MAX_VARINT_BYTES = 10;
// A corrupt length must not make the reader allocate for data that is not
// there: stored bytes are read into a buffer grown as they arrive.
constexpr size_t FIRST_READ_SIZE = size_t{1} << 20;

[[noreturn]] void ThrowEndOfStream() {
    throw StreamError("Unexpected end of stream");
}

[[noreturn]] void ThrowCorruptBlock(int32_t originalLength) {
    throw StreamError("Corrupt LZ4 block: it does not decode to " + std::to_string(originalLength) +
                      " bytes");
}

}  // namespace

LZ4ChunkStream::LZ4ChunkStream(Stream& innerStream, CompressionMode mode, int blockSize)
    : m_inner(innerStream), m_mode(mode), m_blockSize(std::max(blockSize, MIN_BLOCK_SIZE)) {}

void LZ4ChunkStream::RequireMode(CompressionMode mode, const char* operation) const {
    if (m_mode != mode)
        throw StreamError(std::string("Operation '") + operation + "' is not supported");
}

void LZ4ChunkStream::EnsureBlockBuffer() {
    if (m_buffer.empty()) {
        m_buffer.resize(static_cast<size_t>(m_blockSize));
        m_fill = 0;
    }
}

void LZ4ChunkStream::Write(std::span<const uint8_t> data) {
    RequireMode(CompressionMode::Compress, "Write");
    EnsureBlockBuffer();
    while (!data.empty()) {
        const size_t room = m_buffer.size() - m_fill;
        if (room == 0) {
            FlushCurrentChunk();
            continue;
        }
        if (m_fill == 0 && data.size() > m_buffer.size()) {
            WriteChunk(data.first(m_buffer.size()));
            data = data.subspan(m_buffer.size());
            continue;
        }
        const size_t count = std::min(room, data.size());
        std::memcpy(m_buffer.data() + m_fill, data.data(), count);
        m_fill += count;
        data = data.subspan(count);
    }
}

void LZ4ChunkStream::WriteByte(uint8_t value) {
    RequireMode(CompressionMode::Compress, "Write");
    EnsureBlockBuffer();
    if (m_fill == m_buffer.size())
        FlushCurrentChunk();
    m_buffer[m_fill++] = value;
}

void LZ4ChunkStream::Flush() {
    if (m_mode == CompressionMode::Compress)
        FlushCurrentChunk();
    m_inner.Flush();
}

void LZ4ChunkStream::Close() {
    Flush();
    m_inner.Close();
}

void LZ4ChunkStream::FlushCurrentChunk() {
    if (m_fill == 0)
        return;
    WriteChunk(std::span<const uint8_t>(m_buffer.data(), m_fill));
    m_fill = 0;
}

void LZ4ChunkStream::WriteChunk(std::span<const uint8_t> block) {
    // Sized for the largest block so far rather than a whole block up
    // front, so small data stays cheap.
    const auto bound =
        static_cast<size_t>(platform::Lz4::CompressBound(static_cast<int>(block.size())));
    if (m_stored.size() < bound)
        m_stored.resize(bound);
    const size_t size = platform::Lz4::CompressBlock(block, m_stored);
    // A block no smaller than its input is kept raw.
    const bool compressed = size > 0 && size < block.size();
    WriteVarInt(compressed ? FLAG_COMPRESSED : 0);
    WriteVarInt(block.size());
    if (compressed) {
        WriteVarInt(size);
        m_inner.Write(std::span<const uint8_t>(m_stored.data(), size));
    } else {
        m_inner.Write(block);
    }
}

void LZ4ChunkStream::WriteVarInt(uint64_t value) {
    do {
        const auto group = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
        m_inner.WriteByte(static_cast<uint8_t>(group | (value != 0 ? 0x80 : 0x00)));
    } while (value != 0);
}

int LZ4ChunkStream::Read(std::span<uint8_t> buffer) {
    RequireMode(CompressionMode::Decompress, "Read");
    buffer = buffer.first(std::min<size_t>(buffer.size(), std::numeric_limits<int>::max()));
    size_t copied = 0;
    while (copied < buffer.size()) {
        if (m_readPosition >= m_fill) {
            size_t direct = 0;
            if (!AcquireNextChunk(buffer.subspan(copied), direct))
                break;
            copied += direct;
            continue;
        }
        const size_t count = std::min(buffer.size() - copied, m_fill - m_readPosition);
        std::memcpy(buffer.data() + copied, m_buffer.data() + m_readPosition, count);
        copied += count;
        m_readPosition += count;
    }
    return static_cast<int>(copied);
}

int LZ4ChunkStream::ReadByte() {
    RequireMode(CompressionMode::Decompress, "Read");
    while (m_readPosition >= m_fill) {
        size_t direct = 0;
        if (!AcquireNextChunk({}, direct))
            return -1;
    }
    return m_buffer[m_readPosition++];
}

bool LZ4ChunkStream::ReadVarInt(uint64_t& value, bool endAllowed) {
    value = 0;
    for (int i = 0; i < MAX_VARINT_BYTES; ++i) {
        const int next = m_inner.ReadByte();
        if (next < 0) {
            if (i == 0 && endAllowed)
                return false;
            ThrowEndOfStream();
        }
        value |= static_cast<uint64_t>(next & 0x7F) << (7 * i);
        if ((next & 0x80) == 0)
            break;
    }
    return true;
}

void LZ4ChunkStream::ReadExactly(std::span<uint8_t> target) {
    while (!target.empty()) {
        const int read = m_inner.Read(target);
        if (read <= 0)
            ThrowEndOfStream();
        target = target.subspan(static_cast<size_t>(read));
    }
}

void LZ4ChunkStream::ReadGrowing(std::vector<uint8_t>& target, size_t count) {
    size_t done = 0;
    while (done < count) {
        if (done == target.size())
            target.resize(std::min(count, std::max(FIRST_READ_SIZE, target.size() * 2)));
        const size_t piece = std::min(count, target.size()) - done;
        ReadExactly(std::span<uint8_t>(target).subspan(done, piece));
        done += piece;
    }
}

bool LZ4ChunkStream::AcquireNextChunk(std::span<uint8_t> destination, size_t& direct) {
    // Nothing of an earlier chunk is served again if this one fails.
    m_fill = 0;
    m_readPosition = 0;
    direct = 0;
    for (;;) {
        uint64_t number = 0;
        if (!ReadVarInt(number, true))
            return false;
        const auto flags = static_cast<uint32_t>(number);
        ReadVarInt(number, false);
        const auto originalLength = static_cast<int32_t>(static_cast<uint32_t>(number));
        int32_t storedLength = originalLength;
        const bool isCompressed = (flags & FLAG_COMPRESSED) != 0;
        if (isCompressed) {
            ReadVarInt(number, false);
            storedLength = static_cast<int32_t>(static_cast<uint32_t>(number));
            if (storedLength > originalLength)
                ThrowEndOfStream();
        }
        if (originalLength < 0 || storedLength < 0)
            throw StreamError("Damaged stream: chunk length " +
                              std::to_string(std::min(originalLength, storedLength)));

        const auto length = static_cast<size_t>(originalLength);
        if (length > m_maxChunkLength)
            throw StreamError("Damaged stream: a chunk declares " + std::to_string(length) +
                              " bytes, more than the " + std::to_string(m_maxChunkLength) +
                              " allowed");
        const bool straight = length <= destination.size();
        if (!isCompressed) {
            if (straight)
                ReadExactly(destination.first(length));
            else
                ReadGrowing(m_buffer, length);
        } else {
            const auto stored = static_cast<size_t>(storedLength);
            // Decoded where the inner stream holds it, when it can.
            std::span<const uint8_t> block;
            if (m_inner.ReadInPlace(stored, block)) {
                if (block.size() < stored)
                    ThrowEndOfStream();
            } else {
                ReadGrowing(m_stored, stored);
                block = std::span<const uint8_t>(m_stored.data(), stored);
            }
            if (flags >= 4)
                throw StreamError("Chunks with multiple passes are not supported.");
            std::span<uint8_t> target;
            if (straight) {
                target = destination.first(length);
            } else {
                // The claimed length is checked before the buffer grows to it.
                if (length > platform::Lz4::DecompressBound(stored))
                    ThrowCorruptBlock(originalLength);
                if (m_buffer.size() < length)
                    m_buffer.resize(length);
                target = std::span<uint8_t>(m_buffer).first(length);
            }
            if (!platform::Lz4::DecompressBlock(block, target))
                ThrowCorruptBlock(originalLength);
        }
        if (length == 0)
            continue;
        if (straight)
            direct = length;
        else
            m_fill = length;
        return true;
    }
}

}  // namespace game
