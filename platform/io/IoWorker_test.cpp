#include "platform/io/IoWorker.h"

#include "platform/io/File.h"
#include "platform/log/Debug.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class IoWorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "survivor_worker_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        IoWorker::Flush();
        IoWorker::SetWriteDelayForTests(0us);
        IoWorker::SetSynchronous(false);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Queues an atomic write of `text`; its completion appends `text` to
    // `order` and records the thread it ran on.
    void QueueText(const fs::path& path, const std::string& text) {
        IoWorker::Queue(
            {path}, [path, text] { File::WriteAtomic(path, text); },
            [this, text] {
                m_order.push_back(text);
                m_doneThreads.push_back(std::this_thread::get_id());
            });
    }

    static std::string Read(const fs::path& path) {
        std::string text;
        EXPECT_TRUE(File::ReadAllText(path, text)) << path;
        return text;
    }

    fs::path m_dir;
    std::vector<std::string> m_order;
    std::vector<std::thread::id> m_doneThreads;
};

TEST_F(IoWorkerTest, WritesEndInTheOrderQueuedAndReportOnTheMainThreadOnlyWhenDelivered) {
    IoWorker::SetWriteDelayForTests(2ms);
    const fs::path a = m_dir / "a.json";
    const fs::path b = m_dir / "b.json";
    for (int i = 0; i < 6; ++i)
        QueueText(i % 2 == 0 ? a : b, std::to_string(i));
    // Nothing reports before the main thread asks, however long it waits.
    std::this_thread::sleep_for(30ms);
    EXPECT_TRUE(m_order.empty());

    IoWorker::Flush();
    EXPECT_EQ(m_order, (std::vector<std::string>{"0", "1", "2", "3", "4", "5"}));
    for (const std::thread::id id : m_doneThreads)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(Read(a), "4");
    EXPECT_EQ(Read(b), "5");
    EXPECT_EQ(IoWorker::PendingWrites(), 0u);
}

TEST_F(IoWorkerTest, AReadOfAFileWithAWritePendingSeesTheNewBytes) {
    const fs::path path = m_dir / "prefs.json";
    ASSERT_TRUE(File::WriteAtomic(path, std::string_view("old")));
    IoWorker::SetWriteDelayForTests(40ms);
    // Each way of looking at the file, or at its folder, waits for it.
    struct Look {
        const char* name;
        std::function<void()> look;
    };
    const Look looks[] = {
        {"ReadAllText", [&] { EXPECT_EQ(Read(path), "new"); }},
        {"ReadAllBytes",
         [&] {
             std::vector<uint8_t> bytes;
             ASSERT_TRUE(File::ReadAllBytes(path, bytes));
             EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "new");
         }},
        {"Copy",
         [&] {
             ASSERT_TRUE(File::Copy(path, m_dir / "copy", true));
             EXPECT_EQ(Read(m_dir / "copy"), "new");
         }},
        {"GetFiles of the folder",
         [&] {
             Directory::GetFiles(m_dir);
             EXPECT_EQ(IoWorker::PendingWrites(), 0u);
         }},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.name);
        ASSERT_TRUE(File::WriteAtomic(path, std::string_view("old")));
        QueueText(path, "new");
        look.look();
        IoWorker::Flush();
    }
}

TEST_F(IoWorkerTest, AWriteOfAnotherFileDoesNotHoldUpARead) {
    const fs::path other = m_dir / "other.json";
    ASSERT_TRUE(File::WriteAtomic(other, std::string_view("other")));
    IoWorker::SetWriteDelayForTests(300ms);
    QueueText(m_dir / "slow.json", "slow");
    EXPECT_EQ(Read(other), "other");
    // Still under way: the read did not wait for it.
    EXPECT_EQ(IoWorker::PendingWrites(), 1u);
}

TEST_F(IoWorkerTest, AFailedWriteIsSaidOnTheMainThreadWhenItIsDelivered) {
    // A folder in the file's place: the write cannot replace it.
    const fs::path path = m_dir / "taken";
    fs::create_directories(path / "inside");
    auto written = std::make_shared<bool>(true);
    bool reported = false;
    LogCapture log;
    IoWorker::Queue(
        {path}, [path, written] { *written = File::WriteAtomic(path, std::string_view("x")); },
        [&reported, written] { reported = !*written; });
    while (IoWorker::PendingWrites() > 0)
        std::this_thread::sleep_for(1ms);
    // Ended, but the main thread has not heard of it yet.
    EXPECT_FALSE(log.Contains(LogType::Error, "cannot write " + path.string()));
    EXPECT_FALSE(reported);

    IoWorker::EndOfFrame();
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot write " + path.string()));
    EXPECT_TRUE(reported);
    EXPECT_TRUE(fs::is_directory(path / "inside"));
}

TEST_F(IoWorkerTest, SynchronousModeWritesAndReportsInTheCall) {
    IoWorker::SetSynchronous(true);
    const fs::path path = m_dir / "now.json";
    QueueText(path, "now");
    EXPECT_EQ(m_order, std::vector<std::string>{"now"});
    EXPECT_EQ(IoWorker::PendingWrites(), 0u);
    std::string text;
    ASSERT_TRUE(File::ReadAllText(path, text));
    EXPECT_EQ(text, "now");
}

// A process forked while the writer runs gets a writer of its own: its
// writes end and report there, and the parent's are not written twice.
TEST_F(IoWorkerTest, AForkedProcessWritesThroughAWriterOfItsOwn) {
    const fs::path parentFile = m_dir / "parent.json";
    QueueText(parentFile, "parent");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const fs::path path = m_dir / "child.json";
        bool done = false;
        IoWorker::Queue(
            {path}, [path] { File::WriteAtomic(path, std::string_view("child")); },
            [&done] { done = true; });
        IoWorker::Flush();
        std::_Exit(done ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(m_dir / "child.json"), "child");
    IoWorker::Flush();
    EXPECT_EQ(m_order, std::vector<std::string>{"parent"});
    EXPECT_EQ(Read(parentFile), "parent");
}

}  // namespace
