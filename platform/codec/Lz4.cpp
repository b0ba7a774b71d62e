#include "platform/codec/Lz4.h"

#include "platform/log/Debug.h"

#include <lz4.h>

#include <string>

namespace platform {

std::vector<uint8_t> Lz4::CompressBlock(std::span<const uint8_t> data) {
    const int bound = data.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)
                          ? 0
                          : LZ4_compressBound(static_cast<int>(data.size()));
    std::vector<uint8_t> block(static_cast<size_t>(bound));
    block.resize(CompressBlock(data, block));
    return block;
}

size_t Lz4::CompressBlock(std::span<const uint8_t> data, std::span<uint8_t> block) {
    if (data.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) {
        Debug::LogError("[ERROR] Lz4: cannot compress " + std::to_string(data.size()) +
                        " bytes in one block");
        return 0;
    }
    const int size = static_cast<int>(data.size());
    if (block.size() < static_cast<size_t>(LZ4_compressBound(size))) {
        Debug::LogError("[ERROR] Lz4: no room for the block of " + std::to_string(data.size()) +
                        " bytes");
        return 0;
    }
    // LZ4 wants real pointers even for empty ranges.
    const char empty = 0;
    const char* source = data.empty() ? &empty : reinterpret_cast<const char*>(data.data());
    const int written = LZ4_compress_default(source, reinterpret_cast<char*>(block.data()), size,
                                             LZ4_compressBound(size));
    if (written <= 0) {
        Debug::LogError("[ERROR] Lz4: compression failed");
        return 0;
    }
    return static_cast<size_t>(written);
}

bool Lz4::DecompressBlock(std::span<const uint8_t> block, size_t originalSize,
                          std::vector<uint8_t>& out) {
    // Checked before allocating for the claimed size.
    if (originalSize > DecompressBound(block.size()) ||
        originalSize > static_cast<size_t>(LZ4_MAX_INPUT_SIZE))
        return false;
    std::vector<uint8_t> data(originalSize);
    if (!DecompressBlock(block, data))
        return false;
    out = std::move(data);
    return true;
}

bool Lz4::DecompressBlock(std::span<const uint8_t> block, std::span<uint8_t> out) {
    if (block.empty() ||
        block.size() > static_cast<size_t>(LZ4_compressBound(LZ4_MAX_INPUT_SIZE)) ||
        out.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE) ||
        out.size() > DecompressBound(block.size())) {
        return false;
    }
    char empty = 0;
    char* target = out.empty() ? &empty : reinterpret_cast<char*>(out.data());
    const int read =
        LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), target,
                            static_cast<int>(block.size()), static_cast<int>(out.size()));
    return read >= 0 && static_cast<size_t>(read) == out.size();
}

int Lz4::CompressBound(int inputSize) {
    return LZ4_compressBound(inputSize);
}

size_t Lz4::DecompressBound(size_t blockSize) {
    // A block expands at most about 255-fold.
    return blockSize * 256 + 64;
}

}  // namespace platform
