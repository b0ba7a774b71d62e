// The game's file writer: one background thread that writes the preferences
// and the save files in the order they were handed over, so that no frame
// waits on the disk. What a write came to reaches the main thread later: its
// log lines and its completion run there at the end of a frame (the engine
// calls EndOfFrame), or when the main thread waits for the writer (Flush:
// quitting, pausing, going to the background, the engine's reset).
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace platform {

class IoWorker {
public:
    // Runs on the writer thread. Its log lines are held and said on the main
    // thread, just before its completion runs.
    using Write = std::function<void()>;
    // Runs on the main thread once the write is over.
    using Done = std::function<void()>;
    // Queues its write when a writer that gathers changes (the preferences)
    // has something to store; with a path, only when that write goes to the
    // path or into the folder it names.
    using DeferredWriter = void (*)(const std::filesystem::path* only);

    // Queues `write`, which replaces the files at `paths`: it starts after
    // every write queued before it has ended. Reads of those paths made
    // through File wait for it. Main thread only.
    static void Queue(std::vector<std::filesystem::path> paths, Write write, Done done = {});

    // Says the ended writes' log lines and runs their completions, in the
    // order they were queued. Main thread only.
    static void DeliverResults();
    // The end of a frame: the deferred writers queue their writes, then the
    // ended ones are delivered.
    static void EndOfFrame();
    // Queues the deferred writers' writes, waits until every queued write has
    // ended and delivers them: nothing is left to lose.
    static void Flush();
    // Waits until no queued write replaces `path` or a file in the folder it
    // names (a deferred write to it is queued first); nothing is delivered.
    // Does not wait when called on the writer thread itself.
    static void WaitForWrites(const std::filesystem::path& path);

    // Writes queued or under way.
    static size_t PendingWrites();
    static bool IsWriterThread();

    // Registers a deferred writer for every frame's end and every wait; from
    // a static initialiser, like a run-state reset. Always true.
    static bool RegisterDeferredWriter(DeferredWriter writer);

    // While set, Queue writes and completes in the caller, as the game did
    // before it had a writer (benchmarks compare the two). Off by default.
    static void SetSynchronous(bool synchronous);
    static bool IsSynchronous();

    // A slow disk for tests and benchmarks: each write sleeps this long
    // before it starts, on the writer thread or, while synchronous, in the
    // caller. Zero by default.
    static void SetWriteDelayForTests(std::chrono::microseconds delay);
};

}  // namespace platform
