// Byte streams as the save data's compression drives them: an in-memory
// stream and the interface the LZ4 chunk stream shares with it. Reads return
// how many bytes came, 0 only at the end; failures are thrown as StreamError.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace game {

class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Stream {
public:
    virtual ~Stream() = default;

    virtual bool CanRead() const = 0;
    virtual bool CanWrite() const = 0;
    // Fills up to buffer.size() bytes and returns how many it filled.
    virtual int Read(std::span<uint8_t> buffer) = 0;
    // The next byte, or -1 at the end.
    virtual int ReadByte();
    virtual void Write(std::span<const uint8_t> data) = 0;
    virtual void WriteByte(uint8_t value);
    // Reads up to count bytes without copying them: true, with `bytes` the
    // next ones (fewer only at the end), valid until the stream is written
    // or destroyed; false, reading nothing, when the stream does not hold
    // its bytes in memory.
    virtual bool ReadInPlace(size_t /*count*/, std::span<const uint8_t>& /*bytes*/) {
        return false;
    }
    virtual void Flush() {}
    virtual void Close() {}
    // -1 when the stream cannot tell.
    virtual int64_t Length() const = 0;
    virtual int64_t Position() const = 0;
};

class MemoryStream final : public Stream {
public:
    // An empty stream that grows as it is written.
    MemoryStream() = default;
    // Reads the bytes in place; they must outlive the stream. Not writable.
    explicit MemoryStream(std::span<const uint8_t> data) : m_view(data), m_writable(false) {}

    bool CanRead() const override { return true; }
    bool CanWrite() const override { return m_writable; }
    int Read(std::span<uint8_t> buffer) override;
    int ReadByte() override;
    bool ReadInPlace(size_t count, std::span<const uint8_t>& bytes) override;
    // Throws StreamError on a stream over bytes it does not own.
    void Write(std::span<const uint8_t> data) override;
    void WriteByte(uint8_t value) override;
    int64_t Length() const override { return static_cast<int64_t>(Bytes().size()); }
    int64_t Position() const override { return static_cast<int64_t>(m_position); }

    // Room for that many bytes before the stream must grow again.
    void Reserve(size_t capacity) { m_own.reserve(capacity); }

    // Every byte of the stream, whatever the position.
    std::vector<uint8_t> ToArray() const { return {Bytes().begin(), Bytes().end()}; }
    // Moves the written bytes out, leaving the stream empty; a stream over
    // bytes it does not own gives a copy.
    std::vector<uint8_t> TakeBytes();

private:
    std::span<const uint8_t> Bytes() const {
        return m_writable ? std::span<const uint8_t>(m_own) : m_view;
    }

    std::vector<uint8_t> m_own;
    std::span<const uint8_t> m_view;
    size_t m_position = 0;
    bool m_writable = true;
};

}  // namespace game
