// LZ4 block compression for save data and packed content: raw blocks with no
// frame, so the caller keeps the original size beside the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class Lz4 {
public:
    // The block for the data, in fast mode; empty only if the input is larger
    // than LZ4 can take (about 2 GB), which is logged.
    static std::vector<uint8_t> CompressBlock(std::span<const uint8_t> data);
    // The same block written to the start of `block`, which needs room for
    // CompressBound(data.size()) bytes; its size, or 0 (logged) when the
    // input is too large or the room too small.
    static size_t CompressBlock(std::span<const uint8_t> data, std::span<uint8_t> block);

    // False, with out untouched, for a corrupt block or one that does not
    // decompress to exactly originalSize bytes.
    static bool DecompressBlock(std::span<const uint8_t> block, size_t originalSize,
                                std::vector<uint8_t>& out);
    // Decodes the block into all of `out`: false for a corrupt block or one
    // that does not decompress to exactly out.size() bytes, and then out
    // holds unspecified bytes. Never writes outside out.
    static bool DecompressBlock(std::span<const uint8_t> block, std::span<uint8_t> out);

    // The largest block CompressBlock can produce for inputSize bytes; 0 when
    // inputSize is negative or too large.
    static int CompressBound(int inputSize);
    // The most bytes a block of blockSize bytes can stand for; a larger
    // claimed size is a corrupt header, refused before allocating for it.
    static size_t DecompressBound(size_t blockSize);
};

}  // namespace platform
