#include "platform/io/File.h"

#include "platform/log/Debug.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class FileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "survivor_io_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    static void Put(const fs::path& path, std::string_view text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string Get(const fs::path& path) {
        std::string text;
        EXPECT_TRUE(File::ReadAllText(path, text)) << path;
        return text;
    }

    fs::path m_dir;
};

TEST_F(FileTest, WriteAtomicReplacesContentAndLeavesNoTemporary) {
    fs::path target = m_dir / "save.json";
    ASSERT_TRUE(File::WriteAtomic(target, std::string_view("a much longer first version")));
    ASSERT_TRUE(File::WriteAtomic(target, std::string_view("second")));
    EXPECT_EQ(Get(target), "second");
    EXPECT_FALSE(fs::exists(m_dir / "save.json.tmp"));

    const uint8_t bytes[] = {0, 1, 0xff, 0};
    ASSERT_TRUE(File::WriteAtomic(target, bytes));
    std::vector<uint8_t> read;
    ASSERT_TRUE(File::ReadAllBytes(target, read));
    EXPECT_EQ(read, std::vector<uint8_t>(std::begin(bytes), std::end(bytes)));
}

TEST_F(FileTest, WriteAtomicIntoUnwritableFolderFailsAndKeepsOldFile) {
    fs::path old = m_dir / "old.txt";
    Put(old, "old");
    // A regular file where a folder should be makes every write below it fail.
    fs::path target = old / "save.json";
    LogCapture capture;
    EXPECT_FALSE(File::WriteAtomic(target, std::string_view("new")));
    EXPECT_TRUE(capture.Contains(LogType::Error, "[ERROR] cannot write " + target.string()));
    EXPECT_TRUE(capture.Contains(LogType::Error, "Not a directory"));
    EXPECT_EQ(Get(old), "old");
    EXPECT_EQ(fs::directory_iterator(m_dir)->path(), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

TEST_F(FileTest, WriteAtomicThatCannotRenameRemovesItsTemporary) {
    // The temporary can be written but not renamed over a non-empty folder.
    fs::path target = m_dir / "taken";
    fs::create_directory(target);
    Put(target / "inside.txt", "kept");
    LogCapture capture;
    EXPECT_FALSE(File::WriteAtomic(target, std::string_view("new")));
    EXPECT_TRUE(capture.Contains(LogType::Error, "renaming"));
    EXPECT_FALSE(fs::exists(m_dir / "taken.tmp"));
    EXPECT_EQ(Get(target / "inside.txt"), "kept");
}

TEST_F(FileTest, ReadOfMissingFileOrFolderFailsAndLeavesOutput) {
    std::string text = "untouched";
    EXPECT_FALSE(File::ReadAllText(m_dir / "missing.txt", text));
    EXPECT_FALSE(File::ReadAllText(m_dir, text));
    EXPECT_EQ(text, "untouched");
    std::vector<uint8_t> bytes{7};
    EXPECT_FALSE(File::ReadAllBytes(m_dir / "missing.bin", bytes));
    EXPECT_EQ(bytes, std::vector<uint8_t>{7});
}

TEST_F(FileTest, ReadAllTextKeepsEveryByte) {
    std::string content("line\r\n\0tail", 11);
    Put(m_dir / "raw.txt", content);
    EXPECT_EQ(Get(m_dir / "raw.txt"), content);
}

TEST_F(FileTest, CopyMoveAndDeleteReportTheirOutcome) {
    fs::path a = m_dir / "a.txt", b = m_dir / "b.txt", c = m_dir / "c.txt";
    Put(a, "A");
    Put(b, "B");
    LogCapture capture;
    EXPECT_FALSE(File::Copy(a, b));
    EXPECT_EQ(Get(b), "B");
    EXPECT_TRUE(File::Copy(a, b, true));
    EXPECT_EQ(Get(b), "A");

    Put(c, "C");
    EXPECT_TRUE(File::Move(c, b));
    EXPECT_EQ(Get(b), "C");
    EXPECT_FALSE(File::Exists(c));
    EXPECT_FALSE(File::Move(c, a));
    EXPECT_EQ(Get(a), "A");

    EXPECT_TRUE(File::Delete(a));
    EXPECT_FALSE(File::Exists(a));
    EXPECT_TRUE(File::Delete(a));
    EXPECT_FALSE(File::Delete(m_dir));
    EXPECT_TRUE(Directory::Exists(m_dir));
}

TEST_F(FileTest, DirectoryCreateAndDeleteAreRecursive) {
    fs::path deep = m_dir / "a" / "b" / "c";
    EXPECT_TRUE(Directory::Create(deep));
    EXPECT_TRUE(Directory::Exists(deep));
    EXPECT_TRUE(Directory::Create(deep));
    Put(deep / "f.txt", "x");
    EXPECT_TRUE(Directory::Delete(m_dir / "a"));
    EXPECT_FALSE(Directory::Exists(m_dir / "a"));
    EXPECT_TRUE(Directory::Delete(m_dir / "a"));

    Put(m_dir / "file", "x");
    LogCapture capture;
    EXPECT_FALSE(Directory::Create(m_dir / "file"));
    EXPECT_FALSE(Directory::Exists(m_dir / "file"));
}

TEST_F(FileTest, GetFilesListsSortedRegularFilesWithTheExtension) {
    for (const char* name : {"b.json", "a.json", "c.txt", "x.tar.gz", "json"})
        Put(m_dir / name, "");
    fs::create_directory(m_dir / "d.json");

    std::vector<fs::path> expected{m_dir / "a.json", m_dir / "b.json"};
    EXPECT_EQ(Directory::GetFiles(m_dir, "json"), expected);
    EXPECT_EQ(Directory::GetFiles(m_dir, ".json"), expected);
    EXPECT_EQ(Directory::GetFiles(m_dir, "tar.gz"), std::vector<fs::path>{m_dir / "x.tar.gz"});
    EXPECT_EQ(Directory::GetFiles(m_dir).size(), 5u);
    EXPECT_TRUE(Directory::GetFiles(m_dir / "missing").empty());
}

}  // namespace
