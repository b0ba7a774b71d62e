// Little-endian binary writing and reading, as the save file and the realtime
// packets use them: fixed-width integers and floats, booleans as one byte,
// and texts as UTF-8 bytes behind their byte count written in 7-bit groups
// (low group first, the high bit marking that another group follows).
//
// Reading never throws: a read past the end, or a malformed length, marks the
// reader failed and returns zero values from then on; callers check Ok().
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class BinaryWriter {
public:
    // Writes into a buffer of its own, read through Data() or TakeData().
    // The buffer grows ahead of the bytes written, so a write is a copy into
    // room already there.
    BinaryWriter() = default;
    // Appends to `target`, which holds exactly the bytes written at every
    // moment (its owner may read or change it between writes).
    explicit BinaryWriter(std::vector<uint8_t>& target) : m_external(&target) {}
    // The own buffer is reached through pointers into it.
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    void Write(uint8_t v) { Put(&v, 1); }
    void Write(int8_t v) { Write(static_cast<uint8_t>(v)); }
    void Write(bool v) { Write(static_cast<uint8_t>(v ? 1 : 0)); }
    void Write(uint16_t v) { WriteLE<2>(v); }
    void Write(int16_t v) { WriteLE<2>(static_cast<uint16_t>(v)); }
    void Write(uint32_t v) { WriteLE<4>(v); }
    void Write(int32_t v) { WriteLE<4>(static_cast<uint32_t>(v)); }
    void Write(uint64_t v) { WriteLE<8>(v); }
    void Write(int64_t v) { WriteLE<8>(static_cast<uint64_t>(v)); }
    void Write(float v) { WriteLE<4>(std::bit_cast<uint32_t>(v)); }
    void Write(double v) { WriteLE<8>(std::bit_cast<uint64_t>(v)); }
    // A text: its UTF-8 byte count in 7-bit groups, then the bytes.
    void Write(std::string_view text) {
        Write7BitEncodedInt(static_cast<int32_t>(text.size()));
        Put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    void Write(const char* text) { Write(std::string_view(text)); }
    void Write(std::span<const uint8_t> bytes) { Put(bytes.data(), bytes.size()); }
    void Write7BitEncodedInt(int32_t value) {
        const auto v = static_cast<uint32_t>(value);
        if (v < 0x80)
            Write(static_cast<uint8_t>(v));
        else
            WriteLong7BitEncodedInt(v);
    }
    // Room for `bytes` more bytes before the buffer grows again.
    void Reserve(size_t bytes);

    size_t Position() const {
        return m_external != nullptr ? m_external->size()
                                     : static_cast<size_t>(m_cursor - m_own.data());
    }
    // Exactly the bytes written so far. For a writer of its own buffer the
    // vector holds them until the next write, which may make room in it
    // again: ask for Data() after writing.
    const std::vector<uint8_t>& Data() const;
    // Moves the bytes out; the writer starts again empty.
    std::vector<uint8_t> TakeData();

private:
    // The common case stays small enough to be inlined into every record's
    // writer: room in the own buffer, a copy of a known size.
    // On a little-endian machine the value's own first bytes are copied: one
    // store of the register, where bytes gathered one by one on the stack
    // would be read back before they have landed.
    template <int N>
    void WriteLE(uint64_t v) {
        if constexpr (std::endian::native == std::endian::little) {
            if (m_end - m_cursor >= N) {
                std::memcpy(m_cursor, &v, N);
                m_cursor += N;
                return;
            }
            PutSlowly(reinterpret_cast<const uint8_t*>(&v), N);
        } else {
            uint8_t bytes[N];
            for (int i = 0; i < N; ++i)
                bytes[i] = static_cast<uint8_t>(v >> (8 * i));
            Put(bytes, N);
        }
    }
    void Put(const uint8_t* bytes, size_t count) {
        if (static_cast<size_t>(m_end - m_cursor) >= count) {
            if (count != 0)
                std::memcpy(m_cursor, bytes, count);
            m_cursor += count;
            return;
        }
        PutSlowly(bytes, count);
    }
    // Appends to the external buffer, or grows the own one first. An external
    // writer never has room (m_end stays null), so every write comes here.
    void PutSlowly(const uint8_t* bytes, size_t count);
    void Grow(size_t count);
    void WriteLong7BitEncodedInt(uint32_t value);

    // The own buffer: its first Position() bytes are written, the rest up to
    // m_end is room. Data() cuts the room off.
    mutable std::vector<uint8_t> m_own;
    uint8_t* m_cursor = nullptr;
    mutable uint8_t* m_end = nullptr;
    std::vector<uint8_t>* m_external = nullptr;
};

class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> data) : m_data(data) {}

    uint8_t ReadByte() { return static_cast<uint8_t>(ReadLE<1>()); }
    int8_t ReadSByte() { return static_cast<int8_t>(ReadLE<1>()); }
    // Any non-zero byte reads as true.
    bool ReadBoolean() { return ReadByte() != 0; }
    uint16_t ReadUInt16() { return static_cast<uint16_t>(ReadLE<2>()); }
    int16_t ReadInt16() { return static_cast<int16_t>(ReadLE<2>()); }
    uint32_t ReadUInt32() { return static_cast<uint32_t>(ReadLE<4>()); }
    int32_t ReadInt32() { return static_cast<int32_t>(ReadLE<4>()); }
    uint64_t ReadUInt64() { return ReadLE<8>(); }
    int64_t ReadInt64() { return static_cast<int64_t>(ReadLE<8>()); }
    float ReadSingle() { return std::bit_cast<float>(static_cast<uint32_t>(ReadLE<4>())); }
    double ReadDouble() { return std::bit_cast<double>(ReadLE<8>()); }
    std::string ReadString() {
        const int32_t length = Read7BitEncodedInt();
        if (m_failed || length < 0 || static_cast<size_t>(length) > Remaining()) {
            m_failed = true;
            return {};
        }
        const char* start = reinterpret_cast<const char*>(m_data.data() + m_position);
        m_position += static_cast<size_t>(length);
        return std::string(start, static_cast<size_t>(length));
    }
    int32_t Read7BitEncodedInt() {
        if (!m_failed && m_position < m_data.size() && m_data[m_position] < 0x80)
            return m_data[m_position++];
        return ReadLong7BitEncodedInt();
    }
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
    template <int N>
    uint64_t ReadLE() {
        if (m_failed || Remaining() < static_cast<size_t>(N)) {
            m_failed = true;
            return 0;
        }
        const uint8_t* at = m_data.data() + m_position;
        uint64_t v = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&v, at, N);
        } else {
            for (int i = 0; i < N; ++i)
                v |= static_cast<uint64_t>(at[i]) << (8 * i);
        }
        m_position += static_cast<size_t>(N);
        return v;
    }
    int32_t ReadLong7BitEncodedInt();

    std::span<const uint8_t> m_data;
    size_t m_position = 0;
    bool m_failed = false;
    int m_nestingDepth = 0;
};

}  // namespace platform
