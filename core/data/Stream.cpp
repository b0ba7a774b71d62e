#include "core/data/Stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace game {

int Stream::ReadByte() {
    uint8_t value = 0;
    return Read(std::span<uint8_t>(&value, 1)) == 1 ? value : -1;
}

void Stream::WriteByte(uint8_t value) {
    Write(std::span<const uint8_t>(&value, 1));
}

int MemoryStream::Read(std::span<uint8_t> buffer) {
    const std::span<const uint8_t> bytes = Bytes();
    const size_t wanted = std::min<size_t>(buffer.size(), std::numeric_limits<int>::max());
    const size_t count = std::min(wanted, bytes.size() - std::min(m_position, bytes.size()));
    if (count > 0)
        std::memcpy(buffer.data(), bytes.data() + m_position, count);
    m_position += count;
    return static_cast<int>(count);
}

int MemoryStream::ReadByte() {
    const std::span<const uint8_t> bytes = Bytes();
    return m_position < bytes.size() ? bytes[m_position++] : -1;
}

bool MemoryStream::ReadInPlace(size_t count, std::span<const uint8_t>& bytes) {
    const std::span<const uint8_t> all = Bytes();
    const size_t start = std::min(m_position, all.size());
    bytes = all.subspan(start, std::min(count, all.size() - start));
    m_position = start + bytes.size();
    return true;
}

void MemoryStream::Write(std::span<const uint8_t> data) {
    if (!m_writable)
        throw StreamError("Stream does not support writing");
    // Writes at the position, overwriting and then growing, as a file does.
    const size_t overwrite = std::min(data.size(), m_own.size() - m_position);
    if (overwrite > 0)
        std::memcpy(m_own.data() + m_position, data.data(), overwrite);
    m_own.insert(m_own.end(), data.begin() + static_cast<std::ptrdiff_t>(overwrite), data.end());
    m_position += data.size();
}

void MemoryStream::WriteByte(uint8_t value) {
    if (!m_writable)
        throw StreamError("Stream does not support writing");
    if (m_position == m_own.size())
        m_own.push_back(value);
    else
        m_own[m_position] = value;
    ++m_position;
}

std::vector<uint8_t> MemoryStream::TakeBytes() {
    if (!m_writable)
        return ToArray();
    m_position = 0;
    return std::exchange(m_own, {});
}

}  // namespace game
