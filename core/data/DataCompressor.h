// Compresses whole byte arrays into the LZ4 chunk stream of the compressed
// save file and back. Both directions work in memory on the complete data.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/data/Stream.h"

namespace game {

// An allocator whose elements start default-initialised: growing a byte
// buffer leaves the new bytes unset instead of zeroing them first, for a
// decoder that writes every byte it makes room for.
template <class T>
struct DefaultInitAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <class U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// Decoded bytes; see DefaultInitAllocator.
using ByteBuffer = std::vector<uint8_t, DefaultInitAllocator<uint8_t>>;

class DataCompressor {
public:
    static constexpr int BLOCK_SIZE = 1048576;
    static constexpr int COPY_BUFFER_SIZE = 2048;

    // An empty input gives an empty output: no chunk at all.
    static std::vector<uint8_t> LZ4Compress(std::span<const uint8_t> inputBytes);
    // Throws StreamError for a stream cut inside a chunk, a chunk with extra
    // passes or a corrupt block, never returning partial data, and for a
    // stream that decodes to more than maxOutputSize bytes (a small file can
    // announce up to 256 times its size). A stream cut between two chunks
    // cannot be told from a whole one.
    static std::vector<uint8_t> LZ4Decompress(
        std::span<const uint8_t> inputBytes,
        size_t maxOutputSize = std::numeric_limits<size_t>::max());
    // The same into `output`, which it replaces: the buffer's room is reused,
    // and the room it grows by is decoded into without being zeroed first.
    // When it throws, `output` holds unspecified bytes.
    static void LZ4Decompress(std::span<const uint8_t> inputBytes, ByteBuffer& output,
                              size_t maxOutputSize = std::numeric_limits<size_t>::max());
    // Copies until a read returns 0; the number of bytes copied.
    static int64_t CopyTo(Stream& source, Stream& destination);
};

}  // namespace game
