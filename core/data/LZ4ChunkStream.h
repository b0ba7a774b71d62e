// The chunk stream of the compressed save file: data cut into blocks, each
// stored as one LZ4 block, or raw when LZ4 cannot shrink it, behind a few
// variable-length numbers. Every build must read what any build wrote.
//
// Chunk: flags, uncompressed length, [compressed length,] block bytes. Flags
// bit 0: the block is LZ4 (else raw); bit 1: written in high-compression
// mode (ignored when read); bits 2 and up: extra passes, refused when set on
// a compressed chunk. Numbers are unsigned LEB128, at most ten bytes, their
// low 32 bits used as signed lengths. No header, checksum or end marker.
//
// One stream is made for one direction: it can only be written (compress)
// or only read (decompress), and it never seeks. Failures are thrown as
// StreamError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/data/Stream.h"

namespace game {

enum class CompressionMode { Compress, Decompress };

class LZ4ChunkStream final : public Stream {
public:
    static constexpr int MIN_BLOCK_SIZE = 16;
    static constexpr uint32_t FLAG_COMPRESSED = 0x01;
    static constexpr uint32_t FLAG_HIGH_COMPRESSION = 0x02;

    // The inner stream must outlive this one. blockSize is raised to
    // MIN_BLOCK_SIZE; a reader does not use it.
    LZ4ChunkStream(Stream& innerStream, CompressionMode mode, int blockSize);

    bool CanRead() const override { return m_mode == CompressionMode::Decompress; }
    bool CanWrite() const override { return m_mode == CompressionMode::Compress; }

    // Reads across chunks; returns fewer bytes only at the end of the stream.
    // A chunk that fits in what is left of the buffer is decoded straight
    // into it; when a read throws, the buffer holds unspecified bytes.
    int Read(std::span<uint8_t> buffer) override;
    // Reading: a chunk that declares more decoded bytes than this throws
    // StreamError before anything is allocated for it. Unlimited by default.
    void SetMaxChunkLength(size_t maxChunkLength) { m_maxChunkLength = maxChunkLength; }
    int ReadByte() override;
    // A full block is written out only when more input arrives, on Flush or
    // on Close. Whole blocks followed by more input are compressed straight
    // from `data`.
    void Write(std::span<const uint8_t> data) override;
    void WriteByte(uint8_t value) override;
    // Writes the partly filled block as a chunk; nothing when it is empty or
    // the stream reads.
    void Flush() override;
    // Flushes, then closes the inner stream.
    void Close() override;
    int64_t Length() const override { return -1; }
    int64_t Position() const override { return -1; }

private:
    void RequireMode(CompressionMode mode, const char* operation) const;
    void EnsureBlockBuffer();
    void FlushCurrentChunk();
    void WriteChunk(std::span<const uint8_t> block);
    void WriteVarInt(uint64_t value);
    // False when the inner stream ends before the number's first byte and
    // `endAllowed`; any other cut throws.
    bool ReadVarInt(uint64_t& value, bool endAllowed);
    void ReadExactly(std::span<uint8_t> target);
    // Reads count bytes to the start of target, growing it only as the bytes
    // arrive and never shrinking it, so its room is reused.
    void ReadGrowing(std::vector<uint8_t>& target, size_t count);
    // False at the end of the stream. Else the next chunk that is not empty
    // is decoded: straight into the start of `destination` when it fits
    // there, `direct` then being its length, or else into the block buffer
    // (`direct` 0).
    bool AcquireNextChunk(std::span<uint8_t> destination, size_t& direct);

    Stream& m_inner;
    CompressionMode m_mode;
    int m_blockSize;
    // Writing: the block being filled, m_fill bytes of it. Reading: the
    // decoded chunk, its first m_fill bytes, read up to m_readPosition.
    std::vector<uint8_t> m_buffer;
    size_t m_fill = 0;
    size_t m_readPosition = 0;
    size_t m_maxChunkLength = std::numeric_limits<size_t>::max();
    // The stored bytes of a chunk. Writing: the LZ4 block of the chunk being
    // written. Reading: the LZ4 block of the chunk being acquired, when the
    // inner stream cannot hand it over in place.
    std::vector<uint8_t> m_stored;
};

}  // namespace game
