#include "save/LocalFileSaveGameProvider.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "save/FileSave.h"
#include "save/SerializableGameData.h"

using namespace game;
using platform::File;
using platform::LogCapture;
using platform::LogType;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr FileSaveModes kModes[] = {FileSaveModes::Plain, FileSaveModes::Compressed,
                                    FileSaveModes::CompressedAndEncrypted};

// What one provider call answered; `calls` catches a second answer.
struct LoadAnswer {
    int calls = 0;
    bool success = false;
    std::shared_ptr<SerializableGameData> record;
};

std::shared_ptr<SerializableGameData> RecordWithExperience(float experience) {
    auto record = std::make_shared<SerializableGameData>();
    record->SerializablePlayer().SetExperience(experience);
    return record;
}

class LocalFileSaveGameProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "survivor_localsave_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        platform::Application::SetPersistentDataPath(m_dir);
    }
    void TearDown() override {
        platform::IoWorker::Flush();
        platform::IoWorker::SetWriteDelayForTests(std::chrono::microseconds(0));
        platform::Application::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    LoadAnswer Load() {
        LoadAnswer answer;
        m_provider.LoadGame(
            [&answer](bool success, std::shared_ptr<SerializableGameData> record) {
                ++answer.calls;
                answer.success = success;
                answer.record = std::move(record);
            },
            false);
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(answer.record != nullptr, answer.success);
        return answer;
    }
    // The save's answer once the file writer is done (as at the next
    // frame's end); -1 when it never came.
    int Save(std::shared_ptr<SerializableGameData> record) {
        int calls = 0;
        int result = -1;
        m_provider.SaveGame(
            std::move(record),
            [&](bool success) {
                ++calls;
                result = success ? 1 : 0;
            },
            false, false);
        platform::IoWorker::Flush();
        EXPECT_EQ(calls, 1);
        return result;
    }
    std::string Main() const {
        return FileSave::GetCompleteAndUniquePath("SaveGame", m_provider.FileMode(), false, false);
    }
    std::string Backup() const {
        return FileSave::GetCompleteAndUniquePath("SaveGame", m_provider.FileMode(), false, true);
    }
    float ExperienceIn(const std::string& path) const {
        Bytes bytes = FileSave::ReadBytesFromDisk(path, m_provider.FileMode());
        SerializableGameData record;
        EXPECT_EQ(record.Deserialize(bytes), SaveBlockVerdict::Readable) << path;
        return record.SerializablePlayer().Experience();
    }
    size_t KeptAside() const {
        size_t count = 0;
        for (const fs::path& file : platform::Directory::GetFiles(m_dir / "Backup"))
            count += file.filename().string().find("_damaged") != std::string::npos;
        return count;
    }

    LogCapture m_log;
    fs::path m_dir;
    LocalFileSaveGameProvider m_provider;
};

TEST_F(LocalFileSaveGameProviderTest, ASavedRecordLoadsBackInEveryMode) {
    for (FileSaveModes mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        m_provider.SetFileMode(mode);
        EXPECT_EQ(Save(RecordWithExperience(1234.0f)), 1);
        EXPECT_TRUE(File::Exists(Main()));

        LoadAnswer loaded = Load();
        ASSERT_TRUE(loaded.success);
        EXPECT_FALSE(loaded.record->IsNewSaveGame());
        EXPECT_FLOAT_EQ(loaded.record->SerializablePlayer().Experience(), 1234.0f);
    }
}

TEST_F(LocalFileSaveGameProviderTest, WithNoFileTheGameStartsFromANewRecordMarkedNew) {
    LoadAnswer loaded = Load();
    ASSERT_TRUE(loaded.success);
    EXPECT_TRUE(loaded.record->IsNewSaveGame());
}

// The main file holds the newest save, the backup the one before; each kind
// of damage to the main file must bring back the backup, in every mode, and
// the damaged file must not become the backup at the next save.
TEST_F(LocalFileSaveGameProviderTest, AMainFileThatDoesNotReadOrParseLoadsTheBackup) {
    struct Damage {
        const char* name;
        void (*apply)(const std::string& path, FileSaveModes mode);
    };
    const Damage damages[] = {
        {"missing", [](const std::string& path, FileSaveModes) { File::Delete(path); }},
        {"not decodable",
         [](const std::string& path, FileSaveModes) {
             ASSERT_TRUE(File::WriteAtomic(path, Bytes{1, 2, 3, 4, 5}));
         }},
        {"decodes but is cut short",
         [](const std::string& path, FileSaveModes mode) {
             Bytes block = RecordWithExperience(7.0f)->Serialize(false);
             block.resize(block.size() / 2);
             FileSave::WriteBytesInDisk(path, block, mode);
         }},
        {"decodes but is not a save",
         [](const std::string& path, FileSaveModes mode) {
             FileSave::WriteBytesInDisk(path, Bytes(64, 0xAB), mode);
         }},
    };
    for (FileSaveModes mode : kModes) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(std::string(damage.name) + " in mode " +
                         std::to_string(static_cast<int>(mode)));
            fs::remove_all(m_dir);
            fs::create_directories(m_dir);
            m_provider.SetFileMode(mode);
            ASSERT_EQ(Save(RecordWithExperience(1.0f)), 1);
            ASSERT_EQ(Save(RecordWithExperience(2.0f)), 1);
            damage.apply(Main(), mode);

            LoadAnswer loaded = Load();
            ASSERT_TRUE(loaded.success);
            EXPECT_FALSE(loaded.record->IsNewSaveGame());
            EXPECT_FLOAT_EQ(loaded.record->SerializablePlayer().Experience(), 1.0f);

            ASSERT_EQ(Save(RecordWithExperience(3.0f)), 1);
            EXPECT_FLOAT_EQ(ExperienceIn(Main()), 3.0f);
            EXPECT_FLOAT_EQ(ExperienceIn(Backup()), 1.0f);
        }
    }
}

// Eight bytes of disk damage inside the player's name: the block still reads
// but fails its checksum. It must not brand the player a cheater while the
// backup holds a good save, and is used only when no good copy exists.
TEST_F(LocalFileSaveGameProviderTest, AMainFileFailingItsChecksumGivesWayToABackupThatPasses) {
    constexpr std::string_view kName = "Survivor Of Quillfern Bay";
    const auto save = [&](float experience) {
        auto record = RecordWithExperience(experience);
        record->SerializablePlayer().SetPlayerName(std::string(kName));
        return Save(record);
    };
    // Raises eight even bytes of the name by one: they stay letters or become
    // punctuation, and the byte sum grows by eight (changes that cancel out
    // would pass the sum). The scramble is an XOR, so flipping the low bit of
    // the stored byte flips it in the plain block alike.
    const auto damageName = [&](const std::string& path) {
        Bytes stored = FileSave::ReadBytesFromDisk(path, m_provider.FileMode());
        Bytes plain = stored;
        SerializableGameData probe;
        ASSERT_EQ(probe.Deserialize(plain), SaveBlockVerdict::Readable);
        const auto name = std::search(plain.begin(), plain.end(), kName.begin(), kName.end());
        ASSERT_NE(name, plain.end());
        int changed = 0;
        for (size_t i = static_cast<size_t>(name - plain.begin()); changed < 8; ++i) {
            if (plain[i] % 2 == 0) {
                stored[i] ^= 0x01;
                ++changed;
            }
        }
        FileSave::WriteBytesInDisk(path, stored, m_provider.FileMode());
    };
    enum class Copy { Passes, Missing, FailsChecksum, Damaged };
    struct Case {
        const char* name;
        Copy backup;
        float loaded;
        bool hacked;
    };
    const Case cases[] = {
        {"the backup passes", Copy::Passes, 1.0f, false},
        {"no backup", Copy::Missing, 2.0f, true},
        {"the backup fails its checksum too", Copy::FailsChecksum, 2.0f, true},
        {"the backup does not parse", Copy::Damaged, 2.0f, true},
    };
    for (FileSaveModes mode : kModes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in mode " +
                         std::to_string(static_cast<int>(mode)));
            fs::remove_all(m_dir);
            fs::create_directories(m_dir);
            m_provider.SetFileMode(mode);
            ASSERT_EQ(save(1.0f), 1);
            ASSERT_EQ(save(2.0f), 1);
            damageName(Main());
            if (c.backup == Copy::Missing)
                ASSERT_TRUE(File::Delete(Backup()));
            else if (c.backup == Copy::FailsChecksum)
                damageName(Backup());
            else if (c.backup == Copy::Damaged)
                FileSave::WriteBytesInDisk(Backup(), Bytes(64, 0xAB), mode);
            Bytes damagedMain;
            ASSERT_TRUE(File::ReadAllBytes(Main(), damagedMain));

            m_log.Clear();
            LoadAnswer loaded = Load();
            ASSERT_TRUE(loaded.success);
            EXPECT_FALSE(loaded.record->IsNewSaveGame());
            EXPECT_FLOAT_EQ(loaded.record->SerializablePlayer().Experience(), c.loaded);
            EXPECT_EQ(loaded.record->IsHacked(), c.hacked);
            EXPECT_EQ(m_log.Contains("Check sum failed! Game data marked as hacked"), c.hacked);
            if (c.hacked) {
                EXPECT_EQ(KeptAside(), 0u);
                continue;
            }
            EXPECT_EQ(loaded.record->SerializablePlayer().PlayerName(), std::string(kName));
            // The damaged file is kept beside the unreadable ones, and the
            // warning names it.
            ASSERT_EQ(KeptAside(), 1u);
            fs::path kept;
            for (const fs::path& file : platform::Directory::GetFiles(m_dir / "Backup")) {
                if (file.filename().string().find("_damaged_") != std::string::npos)
                    kept = file;
            }
            Bytes keptBytes;
            ASSERT_TRUE(File::ReadAllBytes(kept, keptBytes));
            EXPECT_EQ(keptBytes, damagedMain);
            EXPECT_TRUE(
                m_log.Contains(LogType::Warning, "the damaged file is kept as " + kept.string()));

            // The next save cannot push the good backup out.
            ASSERT_EQ(save(3.0f), 1);
            EXPECT_FLOAT_EQ(ExperienceIn(Main()), 3.0f);
            EXPECT_FLOAT_EQ(ExperienceIn(Backup()), 1.0f);
        }
    }
}

TEST_F(LocalFileSaveGameProviderTest, WhenNeitherFileParsesANewGameStartsAndBothAreKeptAside) {
    ASSERT_EQ(Save(RecordWithExperience(1.0f)), 1);
    ASSERT_EQ(Save(RecordWithExperience(2.0f)), 1);
    for (const std::string& path : {Main(), Backup()})
        FileSave::WriteBytesInDisk(path, Bytes(64, 0xAB), m_provider.FileMode());

    LoadAnswer loaded = Load();
    ASSERT_TRUE(loaded.success);
    EXPECT_TRUE(loaded.record->IsNewSaveGame());
    EXPECT_TRUE(m_log.Contains(LogType::Error, "Failed to deserialize save file"));
    EXPECT_EQ(KeptAside(), 2u);
    // The error names where the damaged files went.
    for (const fs::path& file : platform::Directory::GetFiles(m_dir / "Backup")) {
        if (file.filename().string().find("_damaged") != std::string::npos) {
            EXPECT_TRUE(m_log.Contains(LogType::Error, file.string())) << file;
        }
    }

    // The new game's saves cannot push the damaged files out.
    ASSERT_EQ(Save(RecordWithExperience(5.0f)), 1);
    ASSERT_EQ(Save(RecordWithExperience(6.0f)), 1);
    EXPECT_EQ(KeptAside(), 2u);
    EXPECT_FLOAT_EQ(Load().record->SerializablePlayer().Experience(), 6.0f);
}

TEST_F(LocalFileSaveGameProviderTest, AFileOfANewerFormatIsRefusedAndNeverSavedOver) {
    Bytes newer = RecordWithExperience(9.0f)->Serialize(false);
    newer[0] = static_cast<uint8_t>(SerializableGameData::VERSION + 1);
    ASSERT_TRUE(File::WriteAtomic(Main(), newer));

    LoadAnswer loaded = Load();
    EXPECT_FALSE(loaded.success);
    EXPECT_TRUE(m_log.Contains(LogType::Error, "newer version"));

    EXPECT_EQ(Save(RecordWithExperience(1.0f)), 0);
    Bytes onDisk;
    ASSERT_TRUE(File::ReadAllBytes(Main(), onDisk));
    EXPECT_EQ(onDisk, newer);
    EXPECT_FALSE(File::Exists(Backup()));
    EXPECT_EQ(KeptAside(), 0u);
}

// Autosaves keep coming while a fault lasts: the console hears of it once,
// and again only when it is over and comes back.
TEST_F(LocalFileSaveGameProviderTest,
       ASaveThatCannotBeWrittenFailsAndSaysSoOnceWhileTheFaultLasts) {
    // A persistent folder below a plain file can never be created.
    ASSERT_TRUE(File::WriteAtomic(m_dir / "blocker", Bytes{1}));
    platform::Application::SetPersistentDataPath(m_dir / "blocker" / "data");

    // The save's error lines: all of them, or those the console shows.
    const auto saveErrors = [this](bool shownOnly) {
        size_t count = 0;
        for (const platform::LogEntry& entry : m_log.Entries()) {
            count += entry.type == LogType::Error && !(shownOnly && entry.verbose) &&
                     entry.message.find("Error saving the game in LocalFileSaveGameProvider") !=
                         std::string::npos;
        }
        return count;
    };
    for (int save = 0; save < 3; ++save)
        EXPECT_EQ(Save(RecordWithExperience(1.0f)), 0);
    EXPECT_EQ(saveErrors(true), 1u);
    EXPECT_EQ(saveErrors(false), 3u);

    platform::Application::SetPersistentDataPath(m_dir);
    EXPECT_EQ(Save(RecordWithExperience(2.0f)), 1);
    platform::Application::SetPersistentDataPath(m_dir / "blocker" / "data");
    EXPECT_EQ(Save(RecordWithExperience(3.0f)), 0);
    EXPECT_EQ(saveErrors(true), 2u);
}

// A folder in the backup's place once cost every save of the session.
TEST_F(LocalFileSaveGameProviderTest, ASaveGoesOnWhenItsBackupCannotBeMade) {
    ASSERT_EQ(Save(RecordWithExperience(1.0f)), 1);
    fs::remove_all(m_dir / "Backup");
    ASSERT_TRUE(File::WriteAtomic(m_dir / "Backup", Bytes{1}));

    EXPECT_EQ(Save(RecordWithExperience(14.0f)), 1);
    EXPECT_EQ(Save(RecordWithExperience(15.0f)), 1);
    EXPECT_FLOAT_EQ(ExperienceIn(Main()), 15.0f);
    for (const platform::LogEntry& entry : m_log.Entries()) {
        EXPECT_FALSE(entry.type == LogType::Error &&
                     entry.message.find("Backup") != std::string::npos)
            << entry.message;
    }
    size_t backupWarnings = 0;
    for (const platform::LogEntry& entry : m_log.Entries())
        backupWarnings += entry.type == LogType::Warning && !entry.verbose &&
                          entry.message.find("backup could not be made") != std::string::npos;
    EXPECT_EQ(backupWarnings, 1u);
    EXPECT_EQ(Load().record->SerializablePlayer().Experience(), 15.0f);
}

// The file is written off the main thread: the save's call returns before
// the disk is done, saves end in the order they were made, and each answer
// (with what ReportFileSave says) comes on the main thread once delivered.
TEST_F(LocalFileSaveGameProviderTest, SavesAreWrittenInOrderAndAnsweredWhenTheWriterReports) {
    platform::IoWorker::SetWriteDelayForTests(std::chrono::milliseconds(20));
    std::vector<int> answers;
    for (int i = 1; i <= 3; ++i) {
        m_provider.SaveGame(
            RecordWithExperience(static_cast<float>(i)),
            [&answers, i](bool success) { answers.push_back(success ? i : -i); }, false, false);
    }
    EXPECT_TRUE(answers.empty()) << "answered before the writer ended";
    EXPECT_GT(platform::IoWorker::PendingWrites(), 0u);

    // A read of the file waits for the saves before it.
    EXPECT_FLOAT_EQ(ExperienceIn(Main()), 3.0f);
    EXPECT_FLOAT_EQ(ExperienceIn(Backup()), 2.0f);
    EXPECT_TRUE(answers.empty());
    platform::IoWorker::EndOfFrame();
    EXPECT_EQ(answers, (std::vector<int>{1, 2, 3}));

    // A failure, too, is said and answered only on delivery.
    ASSERT_TRUE(File::WriteAtomic(m_dir / "blocker", Bytes{1}));
    platform::Application::SetPersistentDataPath(m_dir / "blocker" / "data");
    m_log.Clear();
    m_provider.SaveGame(
        RecordWithExperience(4.0f),
        [&answers](bool success) { answers.push_back(success ? 4 : -4); }, false, false);
    while (platform::IoWorker::PendingWrites() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(m_log.Contains(LogType::Error, "Error saving the game"));
    platform::IoWorker::EndOfFrame();
    EXPECT_EQ(answers.back(), -4);
    EXPECT_TRUE(
        m_log.Contains(LogType::Error, "Error saving the game in LocalFileSaveGameProvider"));
}

}  // namespace
