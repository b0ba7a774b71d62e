// The fuzz targets: each takes one input's bytes through a reader of the game
// exactly as the game reads such bytes from a file, the server or a
// connection. Bad input must end in the reader's own error; a crash, a
// sanitizer report or a failed consistency check aborts the process. The
// libFuzzer build wraps each in LLVMFuzzerTestOneInput; the replay test runs
// every file of fuzz/corpus/<name>/ through them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace platform {
struct MatchData;
}

namespace survivor_fuzz {

// A save file's bytes read in each file mode (plain, compressed, compressed
// and encrypted) as the file store, the save provider and the save viewer
// read them; and the bytes taken as a block, written in each mode and read
// back, which must give the block again.
int FuzzSaveFile(const uint8_t* data, size_t size);
// The LZ4 chunk stream of the compressed save file, read whole and in small
// pieces (which must agree), and the bytes compressed and read back.
int FuzzLz4ChunkStream(const uint8_t* data, size_t size);
// A definition file's text read as the asset database reads one: its "type"
// (or each entry of a multi-asset file) through the asset type registry and
// the type's own reader. Text with neither "type" nor "assets" is read as an
// object template: its objects and their components' readers, staged and
// never woken. The game's own definitions and templates stand behind any
// reference.
int FuzzContentJson(const uint8_t* data, size_t size);
// One frame of the game server's realtime socket read by the client's socket
// with one request of each kind waiting for a reply; the match data it
// raises goes on to the game's match-state reader.
int FuzzRealtimeEnvelope(const uint8_t* data, size_t size);
// One match state read by the game's session: the first line is the op code
// in decimal, the rest the payload. What the session takes from it (the
// players' blobs, the mission blob) is read on as the game reads it.
int FuzzMatchData(const uint8_t* data, size_t size);
// Raw bytes of one connection to the development server's HTTP port, read by
// its HTTP parser and answered by its API, request after request, on an
// in-memory database. "@TOKEN@" stands for a valid session token.
int FuzzHttpRequest(const uint8_t* data, size_t size);

// What FuzzRealtimeEnvelope and FuzzMatchData share: the game's handling of
// one match state, in a fresh engine.
void ReadMatchState(const platform::MatchData& state);

struct FuzzTarget {
    std::string_view name;  // also the corpus folder's name
    int (*entry)(const uint8_t* data, size_t size);
    // The longest input the fuzzer makes (its -max_len), for a target whose
    // faults need inputs longer than libFuzzer would make by itself; 0
    // leaves it to libFuzzer. A -max_len on the command line wins.
    size_t maxLen = 0;
};

inline constexpr FuzzTarget kFuzzTargets[] = {
    {"save_file", FuzzSaveFile},
    {"lz4_chunk_stream", FuzzLz4ChunkStream},
    {"content_json", FuzzContentJson},
    {"realtime_envelope", FuzzRealtimeEnvelope},
    {"match_data", FuzzMatchData},
    // A trailer field of 64 KiB made the HTTP parser throw.
    {"http_request", FuzzHttpRequest, 128 * 1024},
};

// Aborts with the message when a reader breaks a promise of its own (a round
// trip that does not give the input back); sanitizer reports abort anyway.
void Require(bool condition, std::string_view what);

}  // namespace survivor_fuzz
