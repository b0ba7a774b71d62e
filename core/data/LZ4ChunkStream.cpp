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
    const std::span<const uint8_t> filled(m_buffer.data(), m_fill);
    const std::vector<uint8_t> block = platform::Lz4::CompressBlock(filled);
    // A block no smaller than its input is kept raw.
    const bool compressed = !block.empty() && block.size() < m_fill;
    WriteVarInt(compressed ? FLAG_COMPRESSED : 0);
    WriteVarInt(m_fill);
    if (compressed) {
        WriteVarInt(block.size());
        m_inner.Write(block);
    } else {
        m_inner.Write(filled);
    }
    m_fill = 0;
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
        if (m_readPosition >= m_buffer.size()) {
            if (!AcquireNextChunk())
                break;
            continue;
        }
        const size_t count = std::min(buffer.size() - copied, m_buffer.size() - m_readPosition);
        std::memcpy(buffer.data() + copied, m_buffer.data() + m_readPosition, count);
        copied += count;
        m_readPosition += count;
    }
    return static_cast<int>(copied);
}

int LZ4ChunkStream::ReadByte() {
    RequireMode(CompressionMode::Decompress, "Read");
    while (m_readPosition >= m_buffer.size()) {
        if (!AcquireNextChunk())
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

void LZ4ChunkStream::ReadExactly(std::vector<uint8_t>& target, size_t count) {
    size_t done = 0;
    target.resize(std::min(count, std::max(target.capacity(), FIRST_READ_SIZE)));
    while (done < count) {
        if (done == target.size())
            target.resize(std::min(count, target.size() * 2));
        const int read = m_inner.Read(std::span<uint8_t>(target).subspan(done));
        if (read <= 0)
            ThrowEndOfStream();
        done += static_cast<size_t>(read);
    }
    target.resize(count);
}

bool LZ4ChunkStream::AcquireNextChunk() {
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

        ReadExactly(m_stored, static_cast<size_t>(storedLength));
        if (!isCompressed) {
            std::swap(m_buffer, m_stored);
        } else {
            if (flags >= 4)
                throw StreamError("Chunks with multiple passes are not supported.");
            if (!platform::Lz4::DecompressBlock(m_stored, static_cast<size_t>(originalLength),
                                                m_buffer))
                throw StreamError("Corrupt LZ4 block: it does not decode to " +
                                  std::to_string(originalLength) + " bytes");
        }
        m_readPosition = 0;
        if (originalLength > 0)
            return true;
    }
}

}  // namespace game
