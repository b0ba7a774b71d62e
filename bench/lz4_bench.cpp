// Throughput of the save file's LZ4 chunk stream beside liblz4's own block
// codec, on one deterministic, semi-compressible 16 MiB buffer: text with
// pseudo-random bytes mixed in.
#include <benchmark/benchmark.h>

#include <lz4.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/data/DataCompressor.h"

namespace {

constexpr size_t BUFFER_SIZE = size_t{16} << 20;
constexpr size_t BLOCK_SIZE = game::DataCompressor::BLOCK_SIZE;

const std::vector<uint8_t>& Input() {
    static const std::vector<uint8_t> data = [] {
        static const std::string text =
            "The survivor boards up the window, counts the cans and waits for the horde. ";
        std::vector<uint8_t> bytes(BUFFER_SIZE);
        uint32_t state = 0x9E3779B9u;
        for (size_t i = 0; i < bytes.size(); ++i) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // About one byte in eight is noise.
            bytes[i] = (state & 7) == 0 ? static_cast<uint8_t>(state >> 24)
                                        : static_cast<uint8_t>(text[i % text.size()]);
        }
        return bytes;
    }();
    return data;
}

void Report(benchmark::State& state, size_t compressedSize) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(BUFFER_SIZE));
    state.counters["ratio"] =
        static_cast<double>(compressedSize) / static_cast<double>(BUFFER_SIZE);
}

void BM_ChunkStreamCompress(benchmark::State& state) {
    const auto& input = Input();
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> out = game::DataCompressor::LZ4Compress(input);
        size = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, size);
}
BENCHMARK(BM_ChunkStreamCompress)->Unit(benchmark::kMillisecond);

void BM_ChunkStreamDecompress(benchmark::State& state) {
    const std::vector<uint8_t> compressed = game::DataCompressor::LZ4Compress(Input());
    for (auto _ : state) {
        std::vector<uint8_t> out = game::DataCompressor::LZ4Decompress(compressed);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, compressed.size());
}
BENCHMARK(BM_ChunkStreamDecompress)->Unit(benchmark::kMillisecond);

// liblz4 alone, into buffers allocated once: `blockSize` bytes per block.
void BM_Lz4BlockCompress(benchmark::State& state) {
    const auto& input = Input();
    const auto blockSize = static_cast<size_t>(state.range(0));
    std::vector<char> out(static_cast<size_t>(LZ4_compressBound(static_cast<int>(blockSize))));
    size_t size = 0;
    for (auto _ : state) {
        size = 0;
        for (size_t at = 0; at < input.size(); at += blockSize) {
            const int n =
                LZ4_compress_default(reinterpret_cast<const char*>(input.data() + at), out.data(),
                                     static_cast<int>(blockSize), static_cast<int>(out.size()));
            size += static_cast<size_t>(n);
            benchmark::DoNotOptimize(out.data());
        }
    }
    Report(state, size);
}
BENCHMARK(BM_Lz4BlockCompress)->Arg(BLOCK_SIZE)->Arg(BUFFER_SIZE)->Unit(benchmark::kMillisecond);

void BM_Lz4BlockDecompress(benchmark::State& state) {
    const auto& input = Input();
    const auto blockSize = static_cast<size_t>(state.range(0));
    std::vector<std::vector<char>> blocks;
    size_t size = 0;
    for (size_t at = 0; at < input.size(); at += blockSize) {
        std::vector<char> block(
            static_cast<size_t>(LZ4_compressBound(static_cast<int>(blockSize))));
        const int n =
            LZ4_compress_default(reinterpret_cast<const char*>(input.data() + at), block.data(),
                                 static_cast<int>(blockSize), static_cast<int>(block.size()));
        block.resize(static_cast<size_t>(n));
        size += block.size();
        blocks.push_back(std::move(block));
    }
    std::vector<char> out(input.size());
    for (auto _ : state) {
        size_t at = 0;
        for (const auto& block : blocks) {
            const int n =
                LZ4_decompress_safe(block.data(), out.data() + at, static_cast<int>(block.size()),
                                    static_cast<int>(blockSize));
            at += static_cast<size_t>(n);
        }
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, size);
}
BENCHMARK(BM_Lz4BlockDecompress)->Arg(BLOCK_SIZE)->Arg(BUFFER_SIZE)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
