// Throughput of the save file's LZ4 chunk stream beside liblz4's own block
// codec, on one deterministic, semi-compressible 16 MiB buffer: text with
// pseudo-random bytes mixed in. The chunk stream benchmarks also run a raw
// liblz4 pass at the stream's block size in every iteration, untimed, and
// report `vs_raw`: the stream's speed over raw liblz4's, both timed on the
// wall clock side by side.
#include <benchmark/benchmark.h>

#include <lz4.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/DataCompressor.h"
#include "core/data/LZ4ChunkStream.h"

namespace {

constexpr size_t BUFFER_SIZE = size_t{16} << 20;
constexpr size_t BLOCK_SIZE = game::DataCompressor::BLOCK_SIZE;

using Clock = std::chrono::steady_clock;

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
    state.counters["size_ratio"] =
        static_cast<double>(compressedSize) / static_cast<double>(BUFFER_SIZE);
}

// liblz4 alone, `blockSize` bytes per block, into a buffer allocated once by
// the caller; the total size of the blocks.
size_t RawCompress(const std::vector<uint8_t>& input, size_t blockSize, std::vector<char>& out) {
    size_t size = 0;
    for (size_t at = 0; at < input.size(); at += blockSize) {
        const int n =
            LZ4_compress_default(reinterpret_cast<const char*>(input.data() + at), out.data(),
                                 static_cast<int>(blockSize), static_cast<int>(out.size()));
        size += static_cast<size_t>(n);
        benchmark::DoNotOptimize(out.data());
    }
    return size;
}

std::vector<std::vector<char>> RawBlocks(const std::vector<uint8_t>& input, size_t blockSize) {
    std::vector<std::vector<char>> blocks;
    for (size_t at = 0; at < input.size(); at += blockSize) {
        std::vector<char> block(
            static_cast<size_t>(LZ4_compressBound(static_cast<int>(blockSize))));
        const int n =
            LZ4_compress_default(reinterpret_cast<const char*>(input.data() + at), block.data(),
                                 static_cast<int>(blockSize), static_cast<int>(block.size()));
        block.resize(static_cast<size_t>(n));
        blocks.push_back(std::move(block));
    }
    return blocks;
}

size_t TotalSize(const std::vector<std::vector<char>>& blocks) {
    size_t size = 0;
    for (const auto& block : blocks)
        size += block.size();
    return size;
}

// Decodes the blocks one after the other into `out`, allocated once by the
// caller.
void RawDecompress(const std::vector<std::vector<char>>& blocks, size_t blockSize,
                   std::vector<char>& out) {
    size_t at = 0;
    for (const auto& block : blocks) {
        const int n =
            LZ4_decompress_safe(block.data(), out.data() + at, static_cast<int>(block.size()),
                                static_cast<int>(blockSize));
        at += static_cast<size_t>(n);
    }
    benchmark::DoNotOptimize(out.data());
}

// Times `pass` on the wall clock, in seconds.
template <typename Pass>
double Timed(Pass&& pass) {
    const auto start = Clock::now();
    pass();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration times `stream` and, outside the benchmark's own timing, a
// pass of `raw` on the same data; vs_raw is the stream's speed over raw
// liblz4's, both on the wall clock.
template <typename StreamPass, typename RawPass>
void SideBySide(benchmark::State& state, StreamPass&& stream, RawPass&& raw) {
    double streamSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        streamSeconds += Timed(stream);
        state.PauseTiming();
        rawSeconds += Timed(raw);
        state.ResumeTiming();
    }
    state.counters["vs_raw"] = rawSeconds / streamSeconds;
}

// As the save file is written: a fresh result each time, which the stream
// fills as it goes.
void BM_ChunkStreamCompress(benchmark::State& state) {
    const auto& input = Input();
    std::vector<char> raw(static_cast<size_t>(LZ4_compressBound(static_cast<int>(BLOCK_SIZE))));
    size_t size = 0;
    SideBySide(
        state,
        [&] {
            std::vector<uint8_t> out = game::DataCompressor::LZ4Compress(input);
            size = out.size();
            benchmark::DoNotOptimize(out.data());
        },
        [&] { RawCompress(input, BLOCK_SIZE, raw); });
    Report(state, size);
}

void BM_Lz4BlockCompress(benchmark::State& state) {
    const auto& input = Input();
    const auto blockSize = static_cast<size_t>(state.range(0));
    std::vector<char> out(static_cast<size_t>(LZ4_compressBound(static_cast<int>(blockSize))));
    size_t size = 0;
    for (auto _ : state)
        size = RawCompress(input, blockSize, out);
    Report(state, size);
}

// The stream read straight into one buffer allocated once, as raw liblz4
// decodes into one.
void BM_ChunkStreamDecompress(benchmark::State& state) {
    const std::vector<uint8_t> compressed = game::DataCompressor::LZ4Compress(Input());
    const std::vector<std::vector<char>> blocks = RawBlocks(Input(), BLOCK_SIZE);
    std::vector<uint8_t> out(Input().size());
    std::vector<char> raw(Input().size());
    SideBySide(
        state,
        [&] {
            game::MemoryStream input(compressed);
            game::LZ4ChunkStream reader(input, game::CompressionMode::Decompress, BLOCK_SIZE);
            benchmark::DoNotOptimize(reader.Read(out));
            benchmark::DoNotOptimize(out.data());
        },
        [&] { RawDecompress(blocks, BLOCK_SIZE, raw); });
    Report(state, compressed.size());
}

// The data compressor's `decode` of the compressed input beside raw liblz4
// decoding the same blocks.
template <class Decode>
void CompressorBesideRaw(benchmark::State& state, Decode decode) {
    const std::vector<uint8_t> compressed = game::DataCompressor::LZ4Compress(Input());
    const std::vector<std::vector<char>> blocks = RawBlocks(Input(), BLOCK_SIZE);
    std::vector<char> raw(Input().size());
    SideBySide(
        state, [&] { decode(compressed); }, [&] { RawDecompress(blocks, BLOCK_SIZE, raw); });
    Report(state, compressed.size());
}

// A fresh result each time, in a buffer that is not zeroed before the
// stream decodes into it.
void BM_DataCompressorDecompress(benchmark::State& state) {
    CompressorBesideRaw(state, [](const std::vector<uint8_t>& compressed) {
        game::ByteBuffer out;
        game::DataCompressor::LZ4Decompress(compressed, out);
        benchmark::DoNotOptimize(out.data());
    });
}

// The same into one buffer kept from call to call.
void BM_DataCompressorDecompressReused(benchmark::State& state) {
    game::ByteBuffer out;
    CompressorBesideRaw(state, [&](const std::vector<uint8_t>& compressed) {
        game::DataCompressor::LZ4Decompress(compressed, out);
        benchmark::DoNotOptimize(out.data());
    });
}

// The form that returns a std::vector: it fills each block with zeros
// before the stream decodes into it.
void BM_DataCompressorDecompressToVector(benchmark::State& state) {
    CompressorBesideRaw(state, [](const std::vector<uint8_t>& compressed) {
        std::vector<uint8_t> out = game::DataCompressor::LZ4Decompress(compressed);
        benchmark::DoNotOptimize(out.data());
    });
}

void BM_Lz4BlockDecompress(benchmark::State& state) {
    const auto blockSize = static_cast<size_t>(state.range(0));
    const std::vector<std::vector<char>> blocks = RawBlocks(Input(), blockSize);
    std::vector<char> out(Input().size());
    for (auto _ : state)
        RawDecompress(blocks, blockSize, out);
    Report(state, TotalSize(blocks));
}

// Each chunk stream benchmark beside raw liblz4 at the stream's block size,
// then the data compressor's decompression (fresh, reused and std::vector
// results) and raw liblz4 on the whole buffer as
// one block.
BENCHMARK(BM_ChunkStreamCompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4BlockCompress)->Arg(BLOCK_SIZE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChunkStreamDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4BlockDecompress)->Arg(BLOCK_SIZE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCompressorDecompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCompressorDecompressReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DataCompressorDecompressToVector)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4BlockCompress)->Arg(BUFFER_SIZE)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lz4BlockDecompress)->Arg(BUFFER_SIZE)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
