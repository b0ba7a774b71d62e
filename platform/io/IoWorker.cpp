#include "platform/io/IoWorker.h"

#include "platform/log/Debug.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace platform {
namespace fs = std::filesystem;

namespace {

// A path as every check compares it: normal form, no trailing separator.
std::string Key(const fs::path& path) {
    std::string key = path.lexically_normal().string();
    while (key.size() > 1 && key.back() == '/')
        key.pop_back();
    return key;
}

bool Touches(const std::vector<std::string>& paths, const std::string& key) {
    for (const std::string& path : paths) {
        if (path.size() >= key.size() && path.compare(0, key.size(), key) == 0 &&
            (path.size() == key.size() || path[key.size()] == '/' || key == "/"))
            return true;
    }
    return false;
}

struct Job {
    std::vector<std::string> paths;
    IoWorker::Write write;
    IoWorker::Done done;
    std::vector<LogEntry> said;
};

// The thread and its queues. A forked child gets a new one (the thread does
// not exist there), taking over the results its parent had not delivered.
struct Writer {
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<Job> queue;
    // The write under way, if any: its paths stay visible to the waits.
    std::vector<std::string> current;
    bool busy = false;
    bool stopping = false;
    std::deque<Job> finished;
    std::thread thread;

    ~Writer() {
        {
            std::lock_guard<std::mutex> guard(lock);
            stopping = true;
        }
        wake.notify_all();
        if (thread.joinable())
            thread.join();
    }
};

// Settings kept across a fork.
struct Settings {
    std::vector<IoWorker::DeferredWriter> deferred;
    bool synchronous = false;
    std::atomic<int64_t> delayMicros{0};
};

// Set on the writer thread only.
thread_local bool t_onWriterThread = false;

Settings& GetSettings() {
    static Settings settings;
    return settings;
}

void Run(Writer* writer);

// The writer of this process. At exit its destructor lets the thread finish
// the queue and joins it.
struct WriterSlot {
    std::unique_ptr<Writer> writer;
    WriterSlot();
};

WriterSlot& Slot() {
    static WriterSlot slot;
    return slot;
}

// A fork waits until the writer is idle and holds its lock, so the child
// copies whole queues; the parent then goes on, the child starts afresh.
void BeforeFork() {
    Writer& writer = *Slot().writer;
    std::unique_lock<std::mutex> guard(writer.lock);
    writer.ended.wait(guard, [&] { return writer.queue.empty() && !writer.busy; });
    guard.release();
}
void AfterForkInParent() {
    Slot().writer->lock.unlock();
}
void AfterForkInChild() {
    WriterSlot& slot = Slot();
    // The old thread does not exist here: its object is left alone, never
    // joined, and its lock (held by this thread) is never used again.
    Writer* old = slot.writer.release();
    slot.writer = std::make_unique<Writer>();
    slot.writer->finished = std::move(old->finished);
}

WriterSlot::WriterSlot() {
    // The settings outlive the writer, whose thread reads them to the end.
    GetSettings();
    writer = std::make_unique<Writer>();
    ::pthread_atfork(&BeforeFork, &AfterForkInParent, &AfterForkInChild);
}

Writer& GetWriter() {
    return *Slot().writer;
}

void Run(Writer* writer) {
    t_onWriterThread = true;
    std::unique_lock<std::mutex> guard(writer->lock);
    for (;;) {
        writer->wake.wait(guard, [&] { return writer->stopping || !writer->queue.empty(); });
        if (writer->queue.empty())
            return;
        Job job = std::move(writer->queue.front());
        writer->queue.pop_front();
        writer->current = job.paths;
        writer->busy = true;
        guard.unlock();
        {
            const int64_t delay = GetSettings().delayMicros.load(std::memory_order_relaxed);
            if (delay > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
            // Log lines of this thread stay here until the main thread says them.
            LogCapture capture;
            try {
                if (job.write)
                    job.write();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("[ERROR] a file write failed: ") + e.what());
            }
            job.said = capture.Entries();
        }
        job.write = nullptr;
        guard.lock();
        writer->finished.push_back(std::move(job));
        writer->current.clear();
        writer->busy = false;
        writer->ended.notify_all();
    }
}

void Deliver(std::deque<Job> jobs) {
    for (Job& job : jobs) {
        for (const LogEntry& entry : job.said)
            Debug::Write(entry.type, entry.message, entry.verbose);
        if (job.done)
            job.done();
    }
}

void RunDeferredWriters(const fs::path* only) {
    // A deferred writer queues through Queue, which never calls back here.
    for (IoWorker::DeferredWriter writer : GetSettings().deferred)
        writer(only);
}

}  // namespace

void IoWorker::Queue(std::vector<fs::path> paths, Write write, Done done) {
    Settings& settings = GetSettings();
    if (settings.synchronous) {
        const int64_t delay = settings.delayMicros.load(std::memory_order_relaxed);
        if (delay > 0 && write)
            std::this_thread::sleep_for(std::chrono::microseconds(delay));
        if (write)
            write();
        if (done)
            done();
        return;
    }
    Job job;
    job.paths.reserve(paths.size());
    for (const fs::path& path : paths)
        job.paths.push_back(Key(path));
    job.write = std::move(write);
    job.done = std::move(done);

    Writer& writer = GetWriter();
    {
        std::lock_guard<std::mutex> guard(writer.lock);
        if (!writer.thread.joinable())
            writer.thread = std::thread(&Run, &writer);
        writer.queue.push_back(std::move(job));
    }
    writer.wake.notify_one();
}

void IoWorker::DeliverResults() {
    Writer& writer = GetWriter();
    std::deque<Job> ended;
    {
        std::lock_guard<std::mutex> guard(writer.lock);
        ended.swap(writer.finished);
    }
    // A completion may queue another write, delivered in a later call.
    Deliver(std::move(ended));
}

void IoWorker::EndOfFrame() {
    RunDeferredWriters(nullptr);
    DeliverResults();
}

void IoWorker::Flush() {
    // Completions may queue further writes (a failed save retried, the
    // preferences they change): flushed too, until nothing is left.
    for (int round = 0; round < 16; ++round) {
        RunDeferredWriters(nullptr);
        Writer& writer = GetWriter();
        {
            std::unique_lock<std::mutex> guard(writer.lock);
            writer.ended.wait(guard, [&] { return writer.queue.empty() && !writer.busy; });
            if (writer.finished.empty())
                return;
        }
        DeliverResults();
    }
}

void IoWorker::WaitForWrites(const fs::path& path) {
    if (IsWriterThread())
        return;
    RunDeferredWriters(&path);
    if (GetSettings().synchronous)
        return;
    const std::string key = Key(path);
    Writer& writer = GetWriter();
    std::unique_lock<std::mutex> guard(writer.lock);
    writer.ended.wait(guard, [&] {
        if (writer.busy && Touches(writer.current, key))
            return false;
        for (const Job& job : writer.queue) {
            if (Touches(job.paths, key))
                return false;
        }
        return true;
    });
}

size_t IoWorker::PendingWrites() {
    Writer& writer = GetWriter();
    std::lock_guard<std::mutex> guard(writer.lock);
    return writer.queue.size() + (writer.busy ? 1 : 0);
}

bool IoWorker::IsWriterThread() {
    return t_onWriterThread;
}

bool IoWorker::RegisterDeferredWriter(DeferredWriter writer) {
    GetSettings().deferred.push_back(writer);
    return true;
}

void IoWorker::SetSynchronous(bool synchronous) {
    // Writes already queued end first, so the order stays as it was asked.
    if (synchronous && !GetSettings().synchronous)
        Flush();
    GetSettings().synchronous = synchronous;
}

bool IoWorker::IsSynchronous() {
    return GetSettings().synchronous;
}

void IoWorker::SetWriteDelayForTests(std::chrono::microseconds delay) {
    GetSettings().delayMicros.store(delay.count(), std::memory_order_relaxed);
}

}  // namespace platform
