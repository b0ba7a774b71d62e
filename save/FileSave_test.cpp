#include "save/FileSave.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/data/DataCompressor.h"
#include "platform/core/Format.h"
#include "platform/io/Application.h"
#include "platform/io/File.h"
#include "platform/io/IoWorker.h"
#include "platform/log/Debug.h"
#include "save/DataEncryptor.h"

using game::FileLoadResult;
using game::FileSave;
using game::FileSaveModes;
using platform::File;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr FileSaveModes ALL_MODES[] = {FileSaveModes::None, FileSaveModes::Plain,
                                       FileSaveModes::Compressed,
                                       FileSaveModes::CompressedAndEncrypted};

std::string Name(FileSaveModes mode) {
    return "mode " + std::to_string(static_cast<int>(mode));
}

// A test save block: magic, total length, sequence number, then bytes that
// follow from the number, so a reader can tell a whole block from a damaged
// one as a save record's reader would.
constexpr uint8_t MAGIC[4] = {'T', 'B', 'L', 'K'};
constexpr size_t BLOCK_HEADER = 16;

uint8_t PayloadByte(uint64_t seq, size_t i) {
    return static_cast<uint8_t>((seq * 2654435761u + i * 40503u) >> 7);
}

// Lengths vary with the number, over several cipher and compression blocks.
Bytes MakeBlock(uint64_t seq, size_t minPayload = 3000, size_t payloadSpread = 20000) {
    const size_t length = BLOCK_HEADER + minPayload + (seq * 7919) % payloadSpread;
    Bytes block(length);
    std::memcpy(block.data(), MAGIC, 4);
    for (int i = 0; i < 4; ++i)
        block[4 + i] = static_cast<uint8_t>(length >> (8 * i));
    for (int i = 0; i < 8; ++i)
        block[8 + i] = static_cast<uint8_t>(seq >> (8 * i));
    for (size_t i = BLOCK_HEADER; i < length; ++i)
        block[i] = PayloadByte(seq, i);
    return block;
}

// A whole block whose magic ends in 'H' stands for one that reads but fails
// its checksum.
Bytes FailingChecksum(Bytes block) {
    block[3] = 'H';
    return block;
}

// The sequence number of a whole block, allowing the cipher's padding zeros
// after it; -1 for anything else.
int64_t SeqOf(std::span<const uint8_t> bytes) {
    if (bytes.size() < BLOCK_HEADER || std::memcmp(bytes.data(), MAGIC, 3) != 0 ||
        (bytes[3] != MAGIC[3] && bytes[3] != 'H')) {
        return -1;
    }
    size_t length = 0;
    uint64_t seq = 0;
    for (int i = 0; i < 4; ++i)
        length |= static_cast<size_t>(bytes[4 + i]) << (8 * i);
    for (int i = 0; i < 8; ++i)
        seq |= static_cast<uint64_t>(bytes[8 + i]) << (8 * i);
    if (length < BLOCK_HEADER || length > bytes.size() || bytes.size() - length > 31)
        return -1;
    for (size_t i = BLOCK_HEADER; i < length; ++i) {
        if (bytes[i] != PayloadByte(seq, i))
            return -1;
    }
    for (size_t i = length; i < bytes.size(); ++i) {
        if (bytes[i] != 0)
            return -1;
    }
    return static_cast<int64_t>(seq);
}

// A block whose magic ends in 'N' stands for one from a newer build.
game::SaveBlockVerdict Judge(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "TBLN", 4) == 0)
        return game::SaveBlockVerdict::Refused;
    if (SeqOf(bytes) < 0)
        return game::SaveBlockVerdict::Damaged;
    return bytes[3] == 'H' ? game::SaveBlockVerdict::ChecksumFailed
                           : game::SaveBlockVerdict::Readable;
}

class FileSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "survivor_filesave_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        platform::Application::SetPersistentDataPath(m_dir);
        m_defaultPassPhrase = FileSave::PassPhrase();
    }
    void TearDown() override {
        FileSave::SetPassPhrase(m_defaultPassPhrase);
        platform::Application::SetPersistentDataPath({});
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    static std::string Main(FileSaveModes mode) {
        return FileSave::GetCompleteAndUniquePath("SaveGame", mode, false, false);
    }
    static std::string Backup(FileSaveModes mode) {
        return FileSave::GetCompleteAndUniquePath("SaveGame", mode, false, true);
    }
    // The block number a file holds; -1 when it is missing or not a whole block.
    static int64_t SeqInFile(const std::string& path, FileSaveModes mode) {
        try {
            return SeqOf(FileSave::ReadBytesFromDisk(path, mode));
        } catch (const std::exception&) {
            return -1;
        }
    }
    static void Write(const std::string& path, const Bytes& bytes) {
        ASSERT_TRUE(File::WriteAtomic(path, bytes)) << path;
    }
    static Bytes Read(const fs::path& path) {
        Bytes bytes;
        EXPECT_TRUE(File::ReadAllBytes(path, bytes)) << path;
        return bytes;
    }
    // File names directly in a folder, sorted.
    static std::vector<std::string> NamesIn(const fs::path& folder) {
        std::vector<std::string> names;
        for (const fs::path& file : platform::Directory::GetFiles(folder))
            names.push_back(file.filename().string());
        return names;
    }
    // Temporary files of saves, complete or not, in the save folder.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> found;
        for (const std::string& name : NamesIn(m_dir)) {
            if (name.starts_with("SaveGame_Survivor_"))
                found.push_back(name);
        }
        return found;
    }
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> kept;
        for (const fs::path& file : platform::Directory::GetFiles(m_dir / "Backup")) {
            if (file.filename().string().find("_damaged") != std::string::npos)
                kept.push_back(file);
        }
        return kept;
    }

    platform::LogCapture m_log;
    fs::path m_dir;
    std::string m_defaultPassPhrase;
};

TEST_F(FileSaveTest, PathsNameTheBaseTheModeAndTheBackupFolder) {
    const std::string root = m_dir.string() + "/";
    EXPECT_EQ(FileSave::GetSaveFolderRoot(), root);
    EXPECT_EQ(Main(FileSaveModes::Plain), root + "SaveGame_Survivor.pla");
    EXPECT_EQ(Main(FileSaveModes::Compressed), root + "SaveGame_Survivor.crp");
    EXPECT_EQ(Main(FileSaveModes::CompressedAndEncrypted), root + "SaveGame_Survivor.enc");
    EXPECT_EQ(Main(FileSaveModes::None), root + "SaveGame_Survivor.");
    EXPECT_EQ(Main(static_cast<FileSaveModes>(9)), root + "SaveGame_Survivor.");
    EXPECT_EQ(Backup(FileSaveModes::Plain), root + "Backup/SaveGame_Survivor.pla");

    const std::string first =
        FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Compressed, true, false);
    const std::string second =
        FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Compressed, true, false);
    // "{root}SaveGame_Survivor_" + 36 lower-case characters in groups 8-4-4-4-12 + ".crp"
    const std::string prefix = root + "SaveGame_Survivor_";
    ASSERT_EQ(first.size(), prefix.size() + 36 + 4) << first;
    EXPECT_TRUE(first.starts_with(prefix)) << first;
    EXPECT_TRUE(first.ends_with(".crp")) << first;
    const std::string guid = first.substr(prefix.size(), 36);
    for (size_t i = 0; i < guid.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = guid[i];
        EXPECT_TRUE(dash ? c == '-' : (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << guid;
    }
    EXPECT_NE(first, second);
}

TEST_F(FileSaveTest, ThreeSavesLeaveTheThirdAsTheFileAndTheSecondAsTheBackupInEachMode) {
    for (FileSaveModes mode : ALL_MODES) {
        SCOPED_TRACE(Name(mode));
        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(1), mode));
        EXPECT_EQ(SeqInFile(Main(mode), mode), 1);
        EXPECT_FALSE(File::Exists(Backup(mode)));

        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(2), mode));
        EXPECT_EQ(SeqInFile(Main(mode), mode), 2);
        EXPECT_EQ(SeqInFile(Backup(mode), mode), 1);

        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(3), mode));
        EXPECT_EQ(SeqInFile(Main(mode), mode), 3);
        EXPECT_EQ(SeqInFile(Backup(mode), mode), 2);

        const FileLoadResult loaded = FileSave::Load("SaveGame", mode, Judge);
        EXPECT_TRUE(loaded.success);
        EXPECT_FALSE(loaded.isNew);
        EXPECT_EQ(SeqOf(loaded.bytes), 3);
    }
    // Each mode kept its own pair of files, and no temporary file is left.
    EXPECT_EQ(NamesIn(m_dir),
              (std::vector<std::string>{"SaveGame_Survivor.", "SaveGame_Survivor.crp",
                                        "SaveGame_Survivor.enc", "SaveGame_Survivor.pla"}));
    EXPECT_EQ(NamesIn(m_dir / "Backup").size(), 4u);
    EXPECT_EQ(m_log.Count(platform::LogType::Error), 0u);
}

TEST_F(FileSaveTest, StoredBytesAreTheModesTransform) {
    const Bytes block = MakeBlock(4);
    ASSERT_TRUE(FileSave::Save("SaveGame", block, FileSaveModes::Plain));
    EXPECT_EQ(Read(Main(FileSaveModes::Plain)), block);

    ASSERT_TRUE(FileSave::Save("SaveGame", block, FileSaveModes::Compressed));
    const Bytes compressed = Read(Main(FileSaveModes::Compressed));
    EXPECT_EQ(game::DataCompressor::LZ4Decompress(compressed), block);

    ASSERT_TRUE(FileSave::Save("SaveGame", block, FileSaveModes::CompressedAndEncrypted));
    const Bytes sealed =
        game::DataCompressor::LZ4Decompress(Read(Main(FileSaveModes::CompressedAndEncrypted)));
    EXPECT_EQ(sealed.size(), 64 + (block.size() + 31) / 32 * 32);
    Bytes opened = game::DataEncryptor::Decrypt(sealed, "quillfernbay");
    ASSERT_GE(opened.size(), block.size());
    EXPECT_EQ(Bytes(opened.begin(), opened.begin() + static_cast<long>(block.size())), block);
    EXPECT_EQ(opened.size() - block.size(), (32 - block.size() % 32) % 32);
}

TEST_F(FileSaveTest, TheEncryptedModeReadsOnlyWithThePassPhraseItWasWrittenWith) {
    EXPECT_EQ(FileSave::PassPhrase(), "quillfernbay");
    constexpr FileSaveModes mode = FileSaveModes::CompressedAndEncrypted;
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(5), mode));

    FileSave::SetPassPhrase("abcdefghijkl");
    EXPECT_EQ(SeqInFile(Main(mode), mode), -1);
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(6), mode));
    EXPECT_EQ(SeqInFile(Main(mode), mode), 6);

    FileSave::SetPassPhrase("quillfernbay");
    EXPECT_EQ(SeqInFile(Backup(mode), mode), 5);
}

TEST_F(FileSaveTest, LoadingWithNoFileStartsANewGameAndCreatesTheBackupFolder) {
    const FileLoadResult loaded = FileSave::Load("SaveGame", FileSaveModes::Plain, Judge);
    EXPECT_TRUE(loaded.success);
    EXPECT_TRUE(loaded.isNew);
    EXPECT_TRUE(loaded.bytes.empty());
    EXPECT_TRUE(m_log.Contains(platform::LogType::Warning,
                               "First time loading SaveGame: " + Main(FileSaveModes::Plain)));
    EXPECT_TRUE(platform::Directory::Exists(m_dir / "Backup"));
}

// The ways a main file can fail to read. Each must load the backup, in every
// mode, and the damaged file must neither be lost nor become the backup.
struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
};

const Damage DAMAGES[] = {
    {"missing", [](const std::string& path) { ASSERT_TRUE(File::Delete(path)); }},
    {"empty", [](const std::string& path) { ASSERT_TRUE(File::WriteAtomic(path, Bytes{})); }},
    {"cut in half",
     [](const std::string& path) {
         Bytes bytes;
         ASSERT_TRUE(File::ReadAllBytes(path, bytes));
         bytes.resize(bytes.size() / 2);
         ASSERT_TRUE(File::WriteAtomic(path, bytes));
     }},
    {"bytes flipped in the middle",
     [](const std::string& path) {
         Bytes bytes;
         ASSERT_TRUE(File::ReadAllBytes(path, bytes));
         for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 8; ++i)
             bytes[i] ^= 0xa5;
         ASSERT_TRUE(File::WriteAtomic(path, bytes));
     }},
    {"garbage",
     [](const std::string& path) { ASSERT_TRUE(File::WriteAtomic(path, Bytes(500, 0x17))); }},
    // Refused unread: a sparse file costs no disk.
    {"larger than any save",
     [](const std::string& path) { fs::resize_file(path, FileSave::MAX_FILE_SIZE + 1); }},
};

TEST_F(FileSaveTest, AMainFileThatDoesNotReadLoadsTheBackupAndNeverReplacesIt) {
    for (FileSaveModes mode : ALL_MODES) {
        for (const Damage& damage : DAMAGES) {
            SCOPED_TRACE(Name(mode) + ", main file " + damage.name);
            FileSave::Delete("SaveGame", mode);
            for (const fs::path& file : KeptAside())
                File::Delete(file);
            ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(10), mode));
            ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(11), mode));
            const Bytes damagedBefore = [&] {
                damage.apply(Main(mode));
                Bytes bytes;
                File::ReadAllBytes(Main(mode), bytes);
                return bytes;
            }();
            const bool wasThere = File::Exists(Main(mode));

            m_log.Clear();
            const FileLoadResult loaded = FileSave::Load("SaveGame", mode, Judge);
            EXPECT_TRUE(loaded.success);
            EXPECT_FALSE(loaded.isNew);
            EXPECT_EQ(SeqOf(loaded.bytes), 10);
            EXPECT_TRUE(m_log.Contains(
                "[Save Game] An error has occurred while loading the file: " + Main(mode)));
            EXPECT_TRUE(m_log.Contains("[Save Game] Trying to restore the Backup " + Backup(mode)));

            // A damaged regular file is kept aside with its bytes, not deleted.
            const std::vector<fs::path> kept = KeptAside();
            ASSERT_EQ(kept.size(), wasThere ? 1u : 0u);
            if (wasThere) {
                EXPECT_EQ(Read(kept[0]), damagedBefore);
            }

            // The next save must keep the good backup, not the damaged file.
            ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(12), mode));
            EXPECT_EQ(SeqInFile(Main(mode), mode), 12);
            EXPECT_EQ(SeqInFile(Backup(mode), mode), 10);
        }
    }
}

TEST_F(FileSaveTest, ABlockThatFailsTheCallersCheckCountsAsUnreadable) {
    // Plain bytes always "decode"; only the caller's parse can tell they are damaged.
    constexpr FileSaveModes mode = FileSaveModes::Plain;
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(20), mode));
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(21), mode));
    Bytes bytes = Read(Main(mode));
    bytes[BLOCK_HEADER + 5] ^= 1;
    Write(Main(mode), bytes);

    EXPECT_EQ(SeqOf(FileSave::Load("SaveGame", mode).bytes), -1);  // no check: taken as it is
    const FileLoadResult loaded = FileSave::Load("SaveGame", mode, Judge);
    EXPECT_TRUE(loaded.success);
    EXPECT_EQ(SeqOf(loaded.bytes), 20);
    EXPECT_EQ(KeptAside().size(), 1u);
}

TEST_F(FileSaveTest, ABlockTheCheckRefusesEndsTheLoadAndTouchesNoFile) {
    constexpr FileSaveModes mode = FileSaveModes::Compressed;
    Bytes newer = MakeBlock(80);
    newer[3] = 'N';
    struct Case {
        const char* name;
        bool mainRefused;
    };
    for (const Case& c :
         {Case{"main refused", true}, Case{"main damaged, backup refused", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FileSave::Save("SaveGame", c.mainRefused ? MakeBlock(81) : newer, mode));
        ASSERT_TRUE(FileSave::Save("SaveGame", c.mainRefused ? newer : MakeBlock(82), mode));
        if (!c.mainRefused)
            Write(Main(mode), Bytes(100, 9));
        const Bytes mainBefore = Read(Main(mode));
        const Bytes backupBefore = Read(Backup(mode));

        m_log.Clear();
        const FileLoadResult loaded = FileSave::Load("SaveGame", mode, Judge);
        EXPECT_FALSE(loaded.success);
        EXPECT_TRUE(loaded.refused);
        EXPECT_TRUE(loaded.bytes.empty());
        EXPECT_TRUE(m_log.Contains(platform::LogType::Error, "cannot be used by this build"));
        EXPECT_EQ(Read(Main(mode)), mainBefore);
        EXPECT_EQ(Read(Backup(mode)), backupBefore);
        EXPECT_TRUE(KeptAside().empty());
    }
}

// Eight damaged bytes can leave a block that reads but fails its checksum:
// a backup that passes is then the player's data, and only without one is
// the failing block used.
TEST_F(FileSaveTest, AMainBlockFailingItsChecksumGivesWayOnlyToABackupThatPasses) {
    constexpr FileSaveModes mode = FileSaveModes::Compressed;
    enum class Copy { Passes, Missing, Damaged, FailsChecksum, Refused };
    struct Case {
        const char* name;
        bool mainFailsChecksum;  // otherwise the main file does not decode
        Copy backup;
        int64_t loaded;
        bool fromBackup;
    };
    const Case cases[] = {
        {"fails its checksum, the backup passes", true, Copy::Passes, 10, true},
        {"fails its checksum, no backup", true, Copy::Missing, 11, false},
        {"fails its checksum, the backup is damaged", true, Copy::Damaged, 11, false},
        {"fails its checksum, so does the backup", true, Copy::FailsChecksum, 11, false},
        {"fails its checksum, the backup is refused", true, Copy::Refused, 11, false},
        {"damaged, the backup fails its checksum", false, Copy::FailsChecksum, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(10), mode));
        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(11), mode));
        if (c.mainFailsChecksum)
            FileSave::WriteBytesInDisk(Main(mode), FailingChecksum(MakeBlock(11)), mode);
        else
            Write(Main(mode), Bytes(300, 0x01));
        Bytes newer = MakeBlock(10);
        newer[3] = 'N';
        switch (c.backup) {
            case Copy::Passes:
                break;
            case Copy::Missing:
                ASSERT_TRUE(File::Delete(Backup(mode)));
                break;
            case Copy::Damaged:
                Write(Backup(mode), Bytes(200, 0x02));
                break;
            case Copy::FailsChecksum:
                FileSave::WriteBytesInDisk(Backup(mode), FailingChecksum(MakeBlock(10)), mode);
                break;
            case Copy::Refused:
                FileSave::WriteBytesInDisk(Backup(mode), newer, mode);
                break;
        }
        const Bytes mainBefore = Read(Main(mode));
        const Bytes backupBefore = c.backup == Copy::Missing ? Bytes{} : Read(Backup(mode));

        m_log.Clear();
        const FileLoadResult loaded = FileSave::Load("SaveGame", mode, Judge);
        ASSERT_TRUE(loaded.success);
        EXPECT_FALSE(loaded.isNew);
        EXPECT_FALSE(loaded.refused);
        EXPECT_EQ(SeqOf(loaded.bytes), c.loaded);
        EXPECT_EQ(loaded.fromBackup, c.fromBackup);
        if (c.backup != Copy::Missing) {
            EXPECT_EQ(Read(Backup(mode)), backupBefore);
        }
        if (c.fromBackup) {
            // The damaged main file is kept with its bytes, and the warning
            // says where.
            ASSERT_EQ(loaded.keptAside.size(), 1u);
            EXPECT_EQ(KeptAside(), std::vector<fs::path>{loaded.keptAside[0]});
            EXPECT_EQ(Read(loaded.keptAside[0]), mainBefore);
            EXPECT_FALSE(File::Exists(Main(mode)));
            EXPECT_TRUE(m_log.Contains(platform::LogType::Warning,
                                       "the damaged file is kept as " + loaded.keptAside[0]));
        } else {
            EXPECT_TRUE(loaded.keptAside.empty());
            EXPECT_TRUE(KeptAside().empty());
            EXPECT_EQ(Read(Main(mode)), mainBefore);
            EXPECT_TRUE(m_log.Contains(platform::LogType::Warning,
                                       "is used although it fails its checksum"));
        }

        // The next save keeps the block that was loaded as the backup.
        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(12), mode));
        EXPECT_EQ(SeqInFile(Main(mode), mode), 12);
        EXPECT_EQ(SeqInFile(Backup(mode), mode), c.loaded);
    }
}

TEST_F(FileSaveTest, ReadingRefusesAtOnceWhatIsNoRegularFileOrLargerThanAnySave) {
    const fs::path pipe = m_dir / "pipe.pla";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const fs::path folder = m_dir / "folder.pla";
    ASSERT_TRUE(fs::create_directory(folder));
    const fs::path large = m_dir / "large.pla";
    Write(large.string(), Bytes{1});
    fs::resize_file(large, FileSave::MAX_FILE_SIZE + 1);

    struct Case {
        fs::path path;
        std::string error;
    };
    const Case cases[] = {
        // Opening a pipe with no writer would wait for one for ever.
        {pipe, "is not a regular file"},
        {folder, "is not a regular file"},
        // A device that never ends.
        {"/dev/zero", "is not a regular file"},
        {large, platform::Format("has {0} bytes, more than any save can have ({1} bytes)",
                                 FileSave::MAX_FILE_SIZE + 1, FileSave::MAX_FILE_SIZE)},
        {m_dir / "missing.pla", "is missing or cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        try {
            FileSave::ReadBytesFromDisk(c.path.string(), FileSaveModes::Plain);
            ADD_FAILURE() << "read";
        } catch (const game::FileSaveError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }

    // A file of the limit itself is still a save.
    fs::resize_file(large, FileSave::MAX_FILE_SIZE);
    EXPECT_EQ(FileSave::ReadFileFromDisk(large.string()).size(), FileSave::MAX_FILE_SIZE);
}

TEST_F(FileSaveTest, WhenNeitherFileReadsLoadFailsAndKeepsBothAside) {
    for (FileSaveModes mode : ALL_MODES) {
        SCOPED_TRACE(Name(mode));
        for (const fs::path& file : KeptAside())
            File::Delete(file);
        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(30), mode));
        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(31), mode));
        const Bytes damagedMain(300, 0x01);
        const Bytes damagedBackup(200, 0x02);
        Write(Main(mode), damagedMain);
        Write(Backup(mode), damagedBackup);

        m_log.Clear();
        const FileLoadResult loaded = FileSave::Load("SaveGame", mode, Judge);
        EXPECT_FALSE(loaded.success);
        EXPECT_FALSE(loaded.isNew);
        EXPECT_FALSE(loaded.refused);
        EXPECT_TRUE(loaded.bytes.empty());
        EXPECT_TRUE(
            m_log.Contains(platform::LogType::Error,
                           "[ERROR] FATAL ERROR, BACKUP FILE CAN'T BE LOADED " + Main(mode)));

        std::vector<Bytes> keptBytes;
        for (const fs::path& file : KeptAside())
            keptBytes.push_back(Read(file));
        EXPECT_EQ(keptBytes.size(), 2u);
        EXPECT_NE(std::find(keptBytes.begin(), keptBytes.end(), damagedMain), keptBytes.end());
        EXPECT_NE(std::find(keptBytes.begin(), keptBytes.end(), damagedBackup), keptBytes.end());

        // The new game's saves start afresh and leave the kept files alone.
        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(1), mode));
        ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(2), mode));
        EXPECT_EQ(SeqInFile(Main(mode), mode), 2);
        EXPECT_EQ(SeqInFile(Backup(mode), mode), 1);
        EXPECT_EQ(KeptAside().size(), 2u);
    }
}

// A backup is a second chance: one that cannot be made must not cost the
// player the save itself, while a main name that cannot take the file fails
// the save and leaves everything as it was for a retry.
TEST_F(FileSaveTest, ABackupThatCannotBeMadeDoesNotStopTheSaveButAMainPathInTheWayDoes) {
    constexpr FileSaveModes mode = FileSaveModes::Compressed;
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(40), mode));
    // A file where the backup folder belongs.
    ASSERT_TRUE(platform::Directory::Delete(m_dir / "Backup"));
    Write((m_dir / "Backup").string(), Bytes{1});

    game::FileSaveResult saved = FileSave::Save("SaveGame", MakeBlock(41), mode);
    EXPECT_TRUE(saved.saved);
    EXPECT_TRUE(saved.error.empty());
    EXPECT_NE(saved.backupError.find("cannot create the folder"), std::string::npos);
    EXPECT_EQ(SeqInFile(Main(mode), mode), 41);
    EXPECT_EQ(NamesIn(m_dir), (std::vector<std::string>{"Backup", "SaveGame_Survivor.crp"}));

    // With the folder back the backup is made again.
    ASSERT_TRUE(File::Delete(m_dir / "Backup"));
    ASSERT_TRUE(platform::Directory::Create(m_dir / "Backup"));
    saved = FileSave::Save("SaveGame", MakeBlock(42), mode);
    EXPECT_TRUE(saved.saved);
    EXPECT_TRUE(saved.backupError.empty());
    EXPECT_EQ(SeqInFile(Backup(mode), mode), 41);

    // A folder under the main name: nothing can be swapped in.
    const fs::path plainMain = Main(FileSaveModes::Plain);
    ASSERT_TRUE(platform::Directory::Create(plainMain / "inside"));
    saved = FileSave::Save("SaveGame", MakeBlock(43), FileSaveModes::Plain);
    EXPECT_FALSE(saved.saved);
    EXPECT_NE(saved.error.find(plainMain.string()), std::string::npos);
    // No temporary file stays behind (the folders are not listed).
    EXPECT_EQ(NamesIn(m_dir), std::vector<std::string>{"SaveGame_Survivor.crp"});
    EXPECT_EQ(SeqInFile(Main(mode), mode), 42);
    EXPECT_EQ(m_log.Count(platform::LogType::Error), 0u);
}

// A save cut off after making its backup leaves the backup a second name of
// the main file; the next save must still end with just the two files.
TEST_F(FileSaveTest, ABackupThatIsASecondNameOfTheMainFileIsReplacedCleanly) {
    constexpr FileSaveModes mode = FileSaveModes::Plain;
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(90), mode));
    ASSERT_TRUE(platform::Directory::Create(m_dir / "Backup"));
    ASSERT_EQ(::link(Main(mode).c_str(), Backup(mode).c_str()), 0);

    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(91), mode));
    EXPECT_EQ(SeqInFile(Main(mode), mode), 91);
    EXPECT_EQ(SeqInFile(Backup(mode), mode), 90);
    EXPECT_EQ(NamesIn(m_dir / "Backup"), std::vector<std::string>{"SaveGame_Survivor.pla"});
}

TEST_F(FileSaveTest, AnEmptyBlockIsNotSaved) {
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(50), FileSaveModes::Plain));
    const game::FileSaveResult empty = FileSave::Save("SaveGame", Bytes{}, FileSaveModes::Plain);
    EXPECT_FALSE(empty.saved);
    EXPECT_EQ(empty.error, "Data To Save can't be null");
    EXPECT_EQ(SeqInFile(Main(FileSaveModes::Plain), FileSaveModes::Plain), 50);
    EXPECT_FALSE(File::Exists(Backup(FileSaveModes::Plain)));
}

TEST_F(FileSaveTest, DeleteRemovesTheFileAndItsBackupAndWarnsForEachMissingOne) {
    constexpr FileSaveModes mode = FileSaveModes::Plain;
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(60), mode));
    FileSave::Delete("SaveGame", mode);
    EXPECT_FALSE(File::Exists(Main(mode)));
    EXPECT_EQ(m_log.Count(platform::LogType::Warning), 1u);
    EXPECT_TRUE(
        m_log.Contains(platform::LogType::Warning,
                       "[WARNING] File: " + Backup(mode) + " couldn't b deleted, FileMode: Plain"));

    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(61), mode));
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(62), mode));
    m_log.Clear();
    FileSave::Delete("SaveGame", mode);
    FileSave::Delete("", mode);
    EXPECT_FALSE(File::Exists(Main(mode)));
    EXPECT_FALSE(File::Exists(Backup(mode)));
    EXPECT_EQ(m_log.Count(platform::LogType::Warning), 0u);
}

TEST_F(FileSaveTest, LoadRemovesTheTemporaryFilesOfInterruptedSavesOnly) {
    constexpr FileSaveModes mode = FileSaveModes::Plain;
    ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(70), mode));
    const std::string leftover = FileSave::GetCompleteAndUniquePath("SaveGame", mode, true, false);
    Write(leftover, MakeBlock(71));
    Write(FileSave::GetCompleteAndUniquePath("SaveGame", mode, true, false) + ".tmp", Bytes{3});
    ASSERT_TRUE(platform::Directory::Create(m_dir / "Backup"));
    Write(Backup(mode) + ".tmp", Bytes{4});
    // Other modes' and other names' files are not this save's to remove.
    const std::string otherMode =
        FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Compressed, true, false);
    Write(otherMode, Bytes{5});
    Write((m_dir / "SaveGame_Survivor_notes.pla").string(), Bytes{6});

    const FileLoadResult loaded = FileSave::Load("SaveGame", mode, Judge);
    EXPECT_EQ(SeqOf(loaded.bytes), 70);
    EXPECT_EQ(NamesIn(m_dir), (std::vector<std::string>{"SaveGame_Survivor.pla",
                                                        fs::path(otherMode).filename().string(),
                                                        "SaveGame_Survivor_notes.pla"}));
    EXPECT_TRUE(NamesIn(m_dir / "Backup").empty());
}

// Kills and reaps a child that is still running, and closes its pipe.
struct ChildReaper {
    pid_t pid;
    int pipe;
    ~ChildReaper() {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(pipe);
    }
};

// Where the load after a kill found the player's data. Every kill must end
// in one of the first two.
struct KillOutcomes {
    int kills = 0;
    // The main file held the save that was under way: the kill came after
    // its swap.
    int mainNewest = 0;
    // The main file held the newest save that completed before it: the kill
    // came before the swap.
    int mainPrevious = 0;
    // The main file did not read and the backup stood in.
    int backupRead = 0;
    // Nothing was found, or nothing read: the game would start afresh.
    int newGame = 0;
    // The load gave an older block than the newest completed save, or bytes
    // that are no whole block.
    int lostOrCorrupted = 0;
    // Saves that reported failure (the disk full, say): the game is told,
    // and the file keeps the save before.
    int failedSaves = 0;
    // Loads that found what an interrupted save leaves (its temporary file,
    // the backup's staged link) and removed it.
    int leftoversRemoved = 0;
};

// Kills per run: SURVIVOR_SAVE_KILLS when set (the long form), else 210.
int KillsToRun() {
    const char* setting = std::getenv("SURVIVOR_SAVE_KILLS");
    const int kills = setting != nullptr ? std::atoi(setting) : 0;
    return kills > 0 ? kills : 210;
}

// A child process saves blocks 1, 2, 3, ... in a loop and is killed at a
// random moment; the file left behind must be whole and hold the block whose
// save was under way or the one before it. The game saves through the file
// writer, so the kills land there too: the child queues each save while the
// one before it is still being written (two in flight at most), and the
// file then holds one of the two in flight or the last one before them.
// The long form: SURVIVOR_SAVE_KILLS=1000 game_save_test
// --gtest_filter='*SavesKilled*' (that many kills each way).
TEST_F(FileSaveTest, SavesKilledAtRandomMomentsAlwaysLeaveTheNewestOrThePreviousBlock) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    constexpr FileSaveModes kModes[] = {FileSaveModes::Plain, FileSaveModes::Compressed,
                                        FileSaveModes::CompressedAndEncrypted};
    const int totalKills = KillsToRun();

    for (const bool throughWriter : {false, true}) {
        SCOPED_TRACE(throughWriter ? "through the file writer" : "in the caller");
        // Saves in flight when the kill comes, the one under way included.
        const int64_t inFlight = throughWriter ? 2 : 1;
        KillOutcomes outcomes;
        for (size_t m = 0; m < std::size(kModes); ++m) {
            const FileSaveModes mode = kModes[m];
            SCOPED_TRACE(Name(mode));
            const int killsInMode = totalKills / 3 + (static_cast<int>(m) < totalKills % 3 ? 1 : 0);
            // Kills are spread over about one and a half saves, timed on the
            // fastest of five.
            auto saveTime = std::chrono::steady_clock::duration::max();
            for (uint64_t seq = 1; seq <= 5; ++seq) {
                const auto start = std::chrono::steady_clock::now();
                ASSERT_TRUE(FileSave::Save("SaveGame", MakeBlock(seq, 500, 4000), mode));
                saveTime = std::min(saveTime, std::chrono::steady_clock::now() - start);
            }
            const int64_t saveMicros =
                std::chrono::duration_cast<std::chrono::microseconds>(saveTime).count();
            std::uniform_int_distribution<int64_t> delay(0, saveMicros * 3 / 2 * inFlight + 50);
            int64_t newest = 5;

            for (int round = 0; round < killsInMode; ++round) {
                int fds[2];
                ASSERT_EQ(::pipe(fds), 0);
                const pid_t pid = ::fork();
                ASSERT_GE(pid, 0);
                if (pid == 0) {
                    ::close(fds[0]);
                    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                    // Each save's number goes out before it starts, and once
                    // more, negated, when the save reports failure.
                    const auto failed = [&](int64_t seq) {
                        const int64_t negated = -seq;
                        if (::write(fds[1], &negated, sizeof negated) != sizeof negated)
                            ::_exit(2);
                        for (const auto& entry : m_log.Entries())
                            std::fprintf(stderr, "save %lld: %s\n", static_cast<long long>(seq),
                                         entry.message.c_str());
                    };
                    for (int64_t seq = newest + 1; seq < newest + 100000; ++seq) {
                        if (::write(fds[1], &seq, sizeof seq) != sizeof seq)
                            ::_exit(2);
                        m_log.Clear();
                        Bytes block = MakeBlock(static_cast<uint64_t>(seq), 500, 4000);
                        if (!throughWriter) {
                            if (!FileSave::Save("SaveGame", block, mode))
                                failed(seq);
                            continue;
                        }
                        FileSave::QueueSave("SaveGame", std::move(block), mode,
                                            [&failed, seq](game::FileSaveResult result) {
                                                if (!result)
                                                    failed(seq);
                                            });
                        // The next save is queued while this one is written.
                        while (platform::IoWorker::PendingWrites() >= 2)
                            std::this_thread::yield();
                        platform::IoWorker::DeliverResults();
                    }
                    ::_exit(0);
                }
                ::close(fds[1]);
                // A failed assertion below must not leave the child saving.
                ChildReaper reaper{pid, fds[0]};
                // The clock starts once the child is saving, so every kill
                // lands in its loop.
                int64_t first = 0;
                ASSERT_EQ(::read(fds[0], &first, sizeof first), sizeof first);
                std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
                ASSERT_EQ(::kill(pid, SIGKILL), 0);
                int status = 0;
                ASSERT_EQ(::waitpid(pid, &status, 0), pid);
                reaper.pid = -1;
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
                ++outcomes.kills;
                // The saves the child started, and those that reported
                // failure: those never replaced the file.
                std::vector<int64_t> started = {first};
                std::vector<int64_t> failedSeqs;
                for (int64_t reported = 0;
                     ::read(fds[0], &reported, sizeof reported) == sizeof reported;) {
                    if (reported < 0)
                        failedSeqs.push_back(-reported);
                    else
                        started.push_back(reported);
                }
                outcomes.failedSaves += static_cast<int>(failedSeqs.size());
                const auto isFailed = [&](int64_t seq) {
                    return std::find(failedSeqs.begin(), failedSeqs.end(), seq) != failedSeqs.end();
                };
                // The file may hold a save still in flight (the last
                // `inFlight` started) or the newest one that completed
                // before them; a save that reported failure is neither.
                const int64_t last = started.back();
                std::vector<int64_t> allowed;
                for (int64_t seq = last; seq > last - inFlight && seq > newest; --seq) {
                    if (!isFailed(seq))
                        allowed.push_back(seq);
                }
                int64_t completed = newest;
                for (int64_t seq = last - inFlight; seq > newest; --seq) {
                    if (!isFailed(seq)) {
                        completed = seq;
                        break;
                    }
                }
                allowed.push_back(completed);

                // What the next start of the game reads.
                const bool hadLeftovers =
                    !Temporaries().empty() || File::Exists(Backup(mode) + ".tmp");
                m_log.Clear();
                const FileLoadResult loaded = FileSave::Load("SaveGame", mode, Judge);
                outcomes.leftoversRemoved += hadLeftovers ? 1 : 0;
                const int64_t seq = loaded.success ? SeqOf(loaded.bytes) : -1;
                if (!loaded.success || loaded.isNew) {
                    ++outcomes.newGame;
                } else if (loaded.fromBackup) {
                    ++outcomes.backupRead;
                } else if (seq == last && !isFailed(last)) {
                    ++outcomes.mainNewest;
                } else if (std::find(allowed.begin(), allowed.end(), seq) != allowed.end()) {
                    ++outcomes.mainPrevious;
                } else {
                    ++outcomes.lostOrCorrupted;
                    ADD_FAILURE() << "read " << seq << ", last save started " << last
                                  << ", newest completed save " << completed;
                }
                newest = std::max(newest, seq);
            }
            EXPECT_TRUE(Temporaries().empty()) << "temporary files left after the load";
            EXPECT_TRUE(KeptAside().empty());
        }
        std::cout << "[ save kills ] " << (throughWriter ? "through the file writer: " : "")
                  << outcomes.kills << " kills: " << outcomes.lostOrCorrupted
                  << " saves lost or corrupted; main file read with the save under way "
                  << outcomes.mainNewest << ", with the save before it " << outcomes.mainPrevious
                  << "; backup read " << outcomes.backupRead << "; new game " << outcomes.newGame
                  << "; loads that removed an interrupted save's leftover file "
                  << outcomes.leftoversRemoved << "; saves that reported failure "
                  << outcomes.failedSaves << "\n";
        EXPECT_EQ(outcomes.kills, totalKills);
        EXPECT_EQ(outcomes.lostOrCorrupted, 0);
        EXPECT_EQ(outcomes.mainNewest + outcomes.mainPrevious, outcomes.kills);
        EXPECT_EQ(outcomes.failedSaves, 0);
        // Kills that caught a save before its swap, so the test did interrupt
        // saves.
        EXPECT_GT(outcomes.mainPrevious, 0);
    }
}

}  // namespace
