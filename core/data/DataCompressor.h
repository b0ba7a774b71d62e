// Compresses whole byte arrays into the LZ4 chunk stream of the compressed
// save file and back. Both directions work in memory on the complete data.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "core/data/Stream.h"

namespace game {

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
    // Copies until a read returns 0; the number of bytes copied.
    static int64_t CopyTo(Stream& source, Stream& destination);
};

}  // namespace game
