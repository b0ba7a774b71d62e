#include "platform/codec/Lz4.h"

#include "platform/log/Debug.h"

#include <lz4.h>

#include <string>

namespace platform {

std::vector<uint8_t> Lz4::CompressBlock(std::span<const uint8_t> data) {
    if (data.size() > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) {
        Debug::LogError("[ERROR] Lz4: cannot compress " + std::to_string(data.size()) +
                        " bytes in one block");
        return {};
    }
    const int size = static_cast<int>(data.size());
    std::vector<uint8_t> block(static_cast<size_t>(LZ4_compressBound(size)));
    // LZ4 wants real pointers even for empty ranges.
    const char empty = 0;
    const char* source = data.empty() ? &empty : reinterpret_cast<const char*>(data.data());
    const int written = LZ4_compress_default(source, reinterpret_cast<char*>(block.data()), size,
                                             static_cast<int>(block.size()));
    if (written <= 0) {
        Debug::LogError("[ERROR] Lz4: compression failed");
        return {};
    }
    block.resize(static_cast<size_t>(written));
    return block;
}

bool Lz4::DecompressBlock(std::span<const uint8_t> block, size_t originalSize,
                          std::vector<uint8_t>& out) {
    if (block.empty() ||
        block.size() > static_cast<size_t>(LZ4_compressBound(LZ4_MAX_INPUT_SIZE)) ||
        originalSize > static_cast<size_t>(LZ4_MAX_INPUT_SIZE)) {
        return false;
    }
    // A block expands at most about 255-fold, so a larger claimed size is a
    // corrupt header; refusing it avoids allocating for it.
    if (originalSize > block.size() * 256 + 64)
        return false;

    std::vector<uint8_t> data(originalSize);
    char empty = 0;
    char* target = data.empty() ? &empty : reinterpret_cast<char*>(data.data());
    const int read =
        LZ4_decompress_safe(reinterpret_cast<const char*>(block.data()), target,
                            static_cast<int>(block.size()), static_cast<int>(originalSize));
    if (read < 0 || static_cast<size_t>(read) != originalSize)
        return false;
    out = std::move(data);
    return true;
}

int Lz4::CompressBound(int inputSize) {
    return LZ4_compressBound(inputSize);
}

}  // namespace platform
