#include "platform/prefs/PlayerPrefs.h"

#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>

using namespace platform;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "survivor_prefs_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        Application::SetPersistentDataPath(m_dir);
        PlayerPrefs::ResetForTests();
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        IoWorker::Flush();
        IoWorker::SetWriteDelayForTests(std::chrono::microseconds(0));
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // What a new run of the program sees: nothing in memory, the file on disk.
    static void Restart() { PlayerPrefs::ResetForTests(); }

    fs::path PrefsFile() const { return m_dir / "prefs.json"; }
    static std::string Read(const fs::path& path) {
        std::string text;
        EXPECT_TRUE(File::ReadAllText(path, text)) << path;
        return text;
    }

    fs::path m_dir;
};

bool SameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST_F(PlayerPrefsTest, ValuesSurviveSaveAndRestart) {
    const float floats[] = {0.1f,
                            -1e-30f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    for (size_t i = 0; i < std::size(floats); ++i) {
        PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
    }
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
    PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
    PlayerPrefs::SetString("name", "Ünïcode \"quoted\"\nline\\");
    PlayerPrefs::SetString("", "empty key");
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(File::Exists(PrefsFile()));
    EXPECT_FALSE(fs::exists(m_dir / "prefs.json.tmp"));
    PlayerPrefs::SetInt("unsaved", 1);

    Restart();
    for (size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_TRUE(SameBits(PlayerPrefs::GetFloat("float" + std::to_string(i)), floats[i])) << i;
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Ünïcode \"quoted\"\nline\\");
    EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST_F(PlayerPrefsTest, FirstAccessLoadsTheFileOfTheDataFolder) {
    ASSERT_TRUE(File::WriteAtomic(PrefsFile(), std::string_view(R"({
        "ints": {"level": 3},
        "floats": {"volume": 0.25, "whole": 2},
        "strings": {"profile": "anna"}
    })")));
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(PlayerPrefs::GetFloat("whole"), 2.0f);
    EXPECT_EQ(PlayerPrefs::GetString("profile"), "anna");

    // Load again replaces whatever is in memory with the file.
    PlayerPrefs::SetInt("level", 9);
    EXPECT_TRUE(PlayerPrefs::Load());
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
}

TEST_F(PlayerPrefsTest, ValueKeepsItsTypeAndOtherTypesReadTheDefault) {
    PlayerPrefs::SetString("text", "5");
    PlayerPrefs::SetInt("number", 5);
    PlayerPrefs::SetFloat("ratio", 5.0f);
    PlayerPrefs::SetInt("changed", 1);
    PlayerPrefs::SetString("changed", "now text");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();

    EXPECT_EQ(PlayerPrefs::GetInt("text", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("text", 7.5f), 7.5f);
    EXPECT_EQ(PlayerPrefs::GetFloat("number", 7.5f), 7.5f);
    EXPECT_EQ(PlayerPrefs::GetString("number", "default"), "default");
    EXPECT_EQ(PlayerPrefs::GetInt("ratio", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("ratio"), 5.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("changed", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetString("changed"), "now text");
    EXPECT_EQ(PlayerPrefs::GetInt("missing", 7), 7);
    EXPECT_TRUE(PlayerPrefs::HasKey("text"));
}

TEST_F(PlayerPrefsTest, DeletedKeysStayDeletedAfterSave) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::SetString("c", "3");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("a");
    PlayerPrefs::DeleteKey("never set");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, CorruptFileIsReportedAndSetAside) {
    const char* corrupt[] = {
        "{\"ints\": {\"a\": 1}",                           // cut short
        "",                                                // empty
        "[1, 2]",                                          // not an object
        R"({"ints": {"a": "one"}})",                       // wrong type
        R"({"ints": {"a": 4294967296}})",                  // out of range
        R"({"floats": {"a": "fast"}})",                    // not a number
        R"({"ints": {"a": 1}, "strings": {"a": "one"}})",  // one key, two types
        R"({"ints": {"a": 1}, "colours": {}})",            // unknown section
    };
    for (const char* text : corrupt) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(File::WriteAtomic(PrefsFile(), std::string_view(text)));
        Restart();
        LogCapture capture;
        EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
        EXPECT_TRUE(capture.Contains(LogType::Error, PrefsFile().string() + " is corrupt"));
        EXPECT_FALSE(fs::exists(PrefsFile()));
        EXPECT_EQ(Read(m_dir / "prefs.json.corrupt"), text);

        // The game goes on with empty prefs and saves a sound file.
        PlayerPrefs::SetInt("a", 2);
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
        fs::remove(m_dir / "prefs.json.corrupt");
    }
}

TEST_F(PlayerPrefsTest, OlderCorruptFileIsNotReplaced) {
    LogCapture capture;
    ASSERT_TRUE(File::WriteAtomic(PrefsFile(), std::string_view("first")));
    EXPECT_FALSE(PlayerPrefs::Load());
    ASSERT_TRUE(File::WriteAtomic(PrefsFile(), std::string_view("second")));
    EXPECT_FALSE(PlayerPrefs::Load());
    EXPECT_EQ(Read(m_dir / "prefs.json.corrupt"), "first");
    EXPECT_EQ(Read(m_dir / "prefs.json.corrupt.1"), "second");
}

TEST_F(PlayerPrefsTest, UnreadablePrefsAreNeverSavedOver) {
    // A folder in the file's place cannot be read, and must not be replaced.
    fs::create_directory(PrefsFile());
    fs::create_directory(PrefsFile() / "keep");
    LogCapture capture;
    EXPECT_FALSE(PlayerPrefs::Load());
    EXPECT_TRUE(capture.Contains(LogType::Error, "cannot read " + PrefsFile().string()));
    PlayerPrefs::SetInt("a", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_directory(PrefsFile() / "keep"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

// The preferences go to the file writer once per frame, and only when a
// Save follows a change: each frame below asks for the Saves in its row.
TEST_F(PlayerPrefsTest, SavesOfAFrameMakeOneWriteAndUnchangedValuesNone) {
    struct Frame {
        const char* name;
        std::function<void()> calls;
        size_t writes;
    };
    const Frame frames[] = {
        {"first save of a new folder", [] { PlayerPrefs::Save(); }, 1},
        {"nothing changed", [] { PlayerPrefs::Save(); }, 0},
        {"no save asked for", [] { PlayerPrefs::SetInt("a", 1); }, 0},
        {"many changes and saves",
         [] {
             for (int i = 0; i < 50; ++i) {
                 PlayerPrefs::SetInt("a", i);
                 PlayerPrefs::Save();
             }
         },
         1},
        {"the same values set again",
         [] {
             PlayerPrefs::SetInt("a", 49);
             PlayerPrefs::Save();
         },
         0},
        {"a key deleted",
         [] {
             PlayerPrefs::DeleteKey("a");
             PlayerPrefs::Save();
         },
         1},
        {"a missing key deleted",
         [] {
             PlayerPrefs::DeleteKey("a");
             PlayerPrefs::Save();
         },
         0},
    };
    // Slow enough that a write is still under way when it is counted.
    IoWorker::SetWriteDelayForTests(std::chrono::milliseconds(30));
    for (const Frame& frame : frames) {
        SCOPED_TRACE(frame.name);
        frame.calls();
        EXPECT_EQ(IoWorker::PendingWrites(), 0u) << "written before the frame's end";
        IoWorker::EndOfFrame();
        EXPECT_EQ(IoWorker::PendingWrites(), frame.writes);
        IoWorker::Flush();
    }
    IoWorker::SetWriteDelayForTests(std::chrono::microseconds(0));
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(File::Exists(PrefsFile()));
}

TEST_F(PlayerPrefsTest, ASaveStoresTheValuesOfItsMomentAndAReadOfTheFileSeesThem) {
    PlayerPrefs::SetInt("level", 3);
    PlayerPrefs::Save();
    // Changed after the Save, before the frame's end: not asked to be stored.
    PlayerPrefs::SetInt("level", 4);
    PlayerPrefs::SetString("later", "x");
    // The file read before the frame's end already holds the Save.
    EXPECT_NE(Read(PrefsFile()).find("\"level\": 3"), std::string::npos);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("later"));

    // Nor does a reset lose a Save not yet written.
    PlayerPrefs::SetInt("level", 5);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("level", 6);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 5);
}

TEST_F(PlayerPrefsTest, AWriteThatFailsIsSaidAtTheFrameEndAndTheNextSaveWritesAgain) {
    PlayerPrefs::SetInt("a", 1);
    // The folder is gone when the write comes: it fails.
    const fs::path gone = m_dir / "gone";
    fs::create_directories(gone);
    Application::SetPersistentDataPath(gone);
    PlayerPrefs::Save();
    fs::remove_all(gone);
    LogCapture log;
    IoWorker::Flush();
    EXPECT_TRUE(log.Contains(LogType::Error, "cannot write " + (gone / "prefs.json").string()));

    fs::create_directories(gone);
    // Nothing changed, but the file does not hold the values: written again.
    PlayerPrefs::Save();
    IoWorker::Flush();
    Application::SetPersistentDataPath(m_dir);
    EXPECT_NE(Read(gone / "prefs.json").find("\"a\": 1"), std::string::npos);
}

}  // namespace
