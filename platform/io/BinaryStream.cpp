#include "platform/io/BinaryStream.h"

#include <algorithm>

namespace platform {

namespace {

// The first room a writer of its own buffer makes.
constexpr size_t kFirstRoom = 256;

}  // namespace

void BinaryWriter::Reserve(size_t bytes) {
    if (m_external != nullptr) {
        m_external->reserve(m_external->size() + bytes);
        return;
    }
    if (static_cast<size_t>(m_end - m_cursor) < bytes)
        Grow(bytes);
}

void BinaryWriter::PutSlowly(const uint8_t* bytes, size_t count) {
    if (m_external != nullptr) {
        m_external->insert(m_external->end(), bytes, bytes + count);
        return;
    }
    Grow(count);
    if (count != 0)
        std::memcpy(m_cursor, bytes, count);
    m_cursor += count;
}

void BinaryWriter::Grow(size_t count) {
    const size_t used = Position();
    // Doubling keeps the zeroing of the room and the copies to about one
    // pass over the bytes written.
    m_own.resize(std::max({used + count, m_own.size() * 2, kFirstRoom}));
    m_cursor = m_own.data() + used;
    m_end = m_own.data() + m_own.size();
}

const std::vector<uint8_t>& BinaryWriter::Data() const {
    if (m_external != nullptr)
        return *m_external;
    // Shrinking keeps the storage, so the cursor stays valid; the next write
    // makes room again.
    m_own.resize(Position());
    m_end = m_cursor;
    return m_own;
}

std::vector<uint8_t> BinaryWriter::TakeData() {
    if (m_external != nullptr)
        return std::move(*m_external);
    m_own.resize(Position());
    std::vector<uint8_t> bytes = std::move(m_own);
    m_own = {};
    m_cursor = nullptr;
    m_end = nullptr;
    return bytes;
}

void BinaryWriter::WriteLong7BitEncodedInt(uint32_t v) {
    uint8_t groups[5];
    size_t count = 0;
    while (v >= 0x80) {
        groups[count++] = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    groups[count++] = static_cast<uint8_t>(v);
    Put(groups, count);
}

int32_t BinaryReader::ReadLong7BitEncodedInt() {
    uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        uint8_t b = ReadByte();
        if (m_failed)
            return 0;
        result |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0)
            return static_cast<int32_t>(result);
    }
    m_failed = true;  // more than five groups: not a 32-bit count
    return 0;
}

std::vector<uint8_t> BinaryReader::ReadBytes(size_t count) {
    if (m_failed || count > Remaining()) {
        m_failed = true;
        return {};
    }
    std::vector<uint8_t> out(m_data.begin() + static_cast<std::ptrdiff_t>(m_position),
                             m_data.begin() + static_cast<std::ptrdiff_t>(m_position + count));
    m_position += count;
    return out;
}

void BinaryReader::Seek(size_t position) {
    if (position > m_data.size()) {
        m_failed = true;
        return;
    }
    m_position = position;
}

}  // namespace platform
