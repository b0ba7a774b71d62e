#include "platform/io/BinaryStream.h"

#include <bit>
#include <cstring>

namespace platform {

void BinaryWriter::Write(float v) {
    WriteLE(std::bit_cast<uint32_t>(v), 4);
}
void BinaryWriter::Write(double v) {
    WriteLE(std::bit_cast<uint64_t>(v), 8);
}

void BinaryWriter::Write7BitEncodedInt(int32_t value) {
    auto v = static_cast<uint32_t>(value);
    while (v >= 0x80) {
        Write(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    Write(static_cast<uint8_t>(v));
}

void BinaryWriter::Write(std::string_view text) {
    Write7BitEncodedInt(static_cast<int32_t>(text.size()));
    Buffer().insert(Buffer().end(), text.begin(), text.end());
}

uint64_t BinaryReader::ReadLE(int bytes) {
    if (m_failed || Remaining() < static_cast<size_t>(bytes)) {
        m_failed = true;
        return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(m_data[m_position + static_cast<size_t>(i)]) << (8 * i);
    m_position += static_cast<size_t>(bytes);
    return v;
}

float BinaryReader::ReadSingle() {
    return std::bit_cast<float>(static_cast<uint32_t>(ReadLE(4)));
}
double BinaryReader::ReadDouble() {
    return std::bit_cast<double>(ReadLE(8));
}

int32_t BinaryReader::Read7BitEncodedInt() {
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

std::string BinaryReader::ReadString() {
    const int32_t length = Read7BitEncodedInt();
    if (m_failed || length < 0 || static_cast<size_t>(length) > Remaining()) {
        m_failed = true;
        return {};
    }
    std::string s(reinterpret_cast<const char*>(m_data.data() + m_position),
                  static_cast<size_t>(length));
    m_position += static_cast<size_t>(length);
    return s;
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
