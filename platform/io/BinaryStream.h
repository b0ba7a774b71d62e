// Little-endian binary writing and reading, as the save file and the realtime
// packets use them: fixed-width integers and floats, booleans as one byte,
// and texts as UTF-8 bytes behind their byte count written in 7-bit groups
// (low group first, the high bit marking that another group follows).
//
// Reading never throws: a read past the end, or a malformed length, marks the
// reader failed and returns zero values from then on; callers check Ok().
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BinaryWriter {
public:
    BinaryWriter() = default;
    explicit BinaryWriter(std::vector<uint8_t>& target) : m_external(&target) {}

    void Write(uint8_t v) { Buffer().push_back(v); }
    void Write(int8_t v) { Write(static_cast<uint8_t>(v)); }
    void Write(bool v) { Write(static_cast<uint8_t>(v ? 1 : 0)); }
    void Write(uint16_t v) { WriteLE(v, 2); }
    void Write(int16_t v) { WriteLE(static_cast<uint16_t>(v), 2); }
    void Write(uint32_t v) { WriteLE(v, 4); }
    void Write(int32_t v) { WriteLE(static_cast<uint32_t>(v), 4); }
    void Write(uint64_t v) { WriteLE(v, 8); }
    void Write(int64_t v) { WriteLE(static_cast<uint64_t>(v), 8); }
    void Write(float v);
    void Write(double v);
    // A text: its UTF-8 byte count in 7-bit groups, then the bytes.
    void Write(std::string_view text);
    void Write(const char* text) { Write(std::string_view(text)); }
    void Write(std::span<const uint8_t> bytes) {
        Buffer().insert(Buffer().end(), bytes.begin(), bytes.end());
    }
    void Write7BitEncodedInt(int32_t value);

    size_t Position() const { return Data().size(); }
    const std::vector<uint8_t>& Data() const { return m_external != nullptr ? *m_external : m_own; }
    std::vector<uint8_t> TakeData() { return std::move(Buffer()); }

private:
    std::vector<uint8_t>& Buffer() { return m_external != nullptr ? *m_external : m_own; }
    void WriteLE(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            Buffer().push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    std::vector<uint8_t> m_own;
    std::vector<uint8_t>* m_external = nullptr;
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> data) : m_data(data) {}

    uint8_t ReadByte() { return static_cast<uint8_t>(ReadLE(1)); }
    int8_t ReadSByte() { return static_cast<int8_t>(ReadLE(1)); }
    // Any non-zero byte reads as true.
    bool ReadBoolean() { return ReadByte() != 0; }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLE(2)); }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadLE(2)); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLE(4)); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadLE(4)); }
    uint64_t ReadUInt64() { return ReadLE(8); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLE(8)); }
    float ReadSingle();
    double ReadDouble();
    std::string ReadString();
    int32_t Read7BitEncodedInt();
    // Copies `count` bytes; fails (empty result) when fewer remain.
    std::vector<uint8_t> ReadBytes(size_t count);

    bool Ok() const { return !m_failed; }
    // For callers that find the bytes well-formed but meaningless (an unknown
    // record code, a count the data cannot hold): reads fail from here on.
    void Fail() { m_failed = true; }
    std::span<const uint8_t> Data() const { return m_data; }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_data.size() - m_position; }
    size_t Length() const { return m_data.size(); }
    void Seek(size_t position);

    // How deep the records being read nest, for readers that recurse into
    // nested records and bound the depth: each reader counts its own.
    int NestingDepth() const { return m_nestingDepth; }
    void EnterNested() { ++m_nestingDepth; }
    void LeaveNested() { --m_nestingDepth; }

private:
    uint64_t ReadLE(int bytes);
    std::span<const uint8_t> m_data;
    size_t m_position = 0;
    bool m_failed = false;
    int m_nestingDepth = 0;
};

}  // namespace platform
