#include "core/data/DataCompressor.h"

#include <array>

#include "core/data/LZ4ChunkStream.h"

namespace game {

std::vector<uint8_t> DataCompressor::LZ4Compress(std::span<const uint8_t> inputBytes) {
    MemoryStream output;
    LZ4ChunkStream writer(output, CompressionMode::Compress, BLOCK_SIZE);
    writer.Write(inputBytes);
    writer.Close();
    return output.TakeBytes();
}

std::vector<uint8_t> DataCompressor::LZ4Decompress(std::span<const uint8_t> inputBytes) {
    MemoryStream input(inputBytes);
    LZ4ChunkStream reader(input, CompressionMode::Decompress, BLOCK_SIZE);
    MemoryStream output;
    try {
        CopyTo(reader, output);
    } catch (...) {
        reader.Close();
        output.Close();
        throw;
    }
    reader.Close();
    output.Close();
    return output.TakeBytes();
}

int64_t DataCompressor::CopyTo(Stream& source, Stream& destination) {
    std::array<uint8_t, COPY_BUFFER_SIZE> buffer;
    int64_t total = 0;
    for (;;) {
        const int read = source.Read(buffer);
        if (read <= 0)
            return total;
        destination.Write(std::span<const uint8_t>(buffer.data(), static_cast<size_t>(read)));
        total += read;
    }
}

}  // namespace game
