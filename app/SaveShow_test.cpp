/*
 * Runs the save viewer on files in a temporary folder and checks its JSON, its messages and its
 * exit code. The fixture serializes one small save into `block`; tests write that block in a
 * storage mode, often after damaging a byte, or build a save of their own. Show then runs the
 * viewer and leaves the two texts in `out` and `err` for the checks. Tests that save through the
 * game's provider have to flush the IoWorker before they look at the file. The data path, the
 * asset database and the name tables are shared by the whole process, so TearDown puts them back.
 */
#include "app/SaveShow.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Runner.h"
#include "city_survivors/CitySurvivorsNamesSO.h"
#include "items/definitions/ConsumableSO.h"
#include "items/inventory/Inventory.h"
#include "items/tasks/TaskData.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/Application.h"
#include "platform/io/IoWorker.h"
#include "platform/time/Engine.h"
#include "save/FileSave.h"
#include "save/LocalFileSaveGameProvider.h"
#include "save/SerializableGameData.h"
#include "save/SerializableSurvivorData.h"
#include "save/SerializationExt.h"

using game::FileSave;
using game::FileSaveModes;
using nlohmann::json;

namespace {

// Doubles as a landmark: tests search the serialized bytes for this text to find the place to
// damage, so no other field of the test save may contain it.
constexpr std::string_view kSurvivorId = "survivor-unique-7";

// GoogleTest builds a new fixture for each test, so a test may change `block` without disturbing
// the others.
class SaveShowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id too: suites of other build folders run at once.
        root = std::filesystem::temp_directory_path() /
               ("survivor_save_show_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A broken-off run may have left a folder of the same name, and its files must not mix
        // with the new ones.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Backup");
        platform::Application::SetPersistentDataPath(root);

        // The player's section comes before the survivors and the options come after them. The
        // damaged-section test relies on this: it expects to see "Ada" but no options.
        game::SerializableGameData data;
        data.SerializablePlayer().SetPlayerName(std::string("Ada"));
        auto survivor = std::make_shared<game::SerializableSurvivorData>();
        survivor->SetName("Bo Hart");
        survivor->SetUniqueID(std::string(kSurvivorId));
        data.Survivors().push_back(survivor);
        data.OptionsData().SetIndexOfLanguage(3);
        // A task is stored under its class name, which the program must know.
        auto task = std::make_shared<game::TaskData>();
        task->targetId = game::ItemIds::HardCoin;
        task->targetQuantity = 4;
        auto tasks = std::make_shared<game::RecordList<game::ISerialize>>();
        tasks->push_back(task);
        data.SerializablePlayer().SetTasksData(tasks);
        // The survivor's id has to stand in these bytes as readable text, because two tests find
        // it with std::search.
        block = data.Serialize(false);
    }
    void TearDown() override {
        // A test may have registered tables itself or through ShowSave, and they would otherwise
        // still turn positions into names in the next test.
        game::SerializableSurvivorData::SetNameTables(nullptr);
        platform::AssetDatabase::Reset();
        platform::Engine::Reset();
        platform::Application::SetPersistentDataPath({});
        std::filesystem::remove_all(root);
    }

    // The exit code; the output and the messages are kept.
    int Show(const std::filesystem::path& file, const std::filesystem::path& assetsDir = {}) {
        // New streams for each call, so `out` and `err` hold the last run only; the loops below
        // depend on that.
        std::ostringstream output, messages;
        const int code = survivor::ShowSave(file, output, messages, assetsDir);
        out = output.str();
        err = messages.str();
        return code;
    }

    std::filesystem::path root;
    std::vector<uint8_t> block;
    std::string out, err;
};

TEST_F(SaveShowTest, ShowsTheRecordsOfEveryModeMainBackupOrRenamed) {
    struct Case {
        FileSaveModes mode;
        bool backup;
        bool renamed;
        const char* shownMode;
    };
    const Case cases[] = {
        {FileSaveModes::Plain, false, false, "Plain"},
        {FileSaveModes::Compressed, false, false, "Compressed"},
        {FileSaveModes::CompressedAndEncrypted, false, false, "CompressedAndEncrypted"},
        {FileSaveModes::Plain, true, false, "Plain"},
        {FileSaveModes::Compressed, true, false, "Compressed"},
        {FileSaveModes::CompressedAndEncrypted, true, false, "CompressedAndEncrypted"},
        // Without the store's extension the modes are tried in turn.
        {FileSaveModes::Plain, false, true, "Plain"},
        {FileSaveModes::Compressed, false, true, "Compressed"},
        {FileSaveModes::CompressedAndEncrypted, false, true, "CompressedAndEncrypted"},
    };
    for (const Case& c : cases) {
        std::string path = FileSave::GetCompleteAndUniquePath("SaveGame", c.mode, false, c.backup);
        SCOPED_TRACE(path + (c.renamed ? " renamed" : ""));
        FileSave::WriteBytesInDisk(path, block, c.mode);
        if (c.renamed) {
            // The extension ".save" matches none of the store's, so the name gives no mode. Each
            // renamed case replaces the file that the one before it left here.
            const std::string copy = (root / "copied.save").string();
            std::filesystem::rename(path, copy);
            path = copy;
        }
        ASSERT_EQ(Show(path), 0) << err;
        // Also holds for the renamed files, where modes that do not fit are tried first: their
        // failures stay unprinted once a block with a fitting header is found.
        EXPECT_EQ(err, "");
        json shown = json::parse(out);
        EXPECT_EQ(shown["file"], path);
        EXPECT_EQ(shown["mode"], c.shownMode);
        // This number and the one in the newer-format test's message have to change together with
        // SerializableGameData::VERSION.
        EXPECT_EQ(shown["header"]["version"], 15);
        EXPECT_EQ(shown["header"]["checksumOk"], true);
        EXPECT_EQ(shown["body"]["m_serializablePlayer"]["m_playerName"], "Ada");
        EXPECT_EQ(shown["body"]["m_survivors"][0]["Name"], "Bo Hart");
        EXPECT_EQ(shown["body"]["m_optionsData"]["m_indexOfLanguage"], 3);
        EXPECT_EQ(shown["body"]["m_serializablePlayer"]["m_tasksData"][0]["targetQuantity"], 4);
        EXPECT_FALSE(shown.contains("readStopped"));
    }
}

TEST_F(SaveShowTest, ADamagedSurvivorsSectionExitsWithOneNamingSectionAndOffset) {
    // One byte more in the survivor id's count swallows the checkpoint.
    const auto id = std::search(block.begin(), block.end(), kSurvivorId.begin(), kSurvivorId.end());
    ASSERT_NE(id, block.end());
    const size_t idAt = static_cast<size_t>(id - block.begin());
    // The low byte of the count lies four bytes before the text and goes from 17 to 18.
    block[idAt - 4] = static_cast<uint8_t>(kSurvivorId.size() + 1);
    // The reader now takes 18 bytes for the id and stands one byte too far when it looks for the
    // checkpoint. With the id at byte 200, the message would name byte 218.
    const std::string offset = std::to_string(idAt + kSurvivorId.size() + 1);

    // One expected offset serves both modes because it counts bytes of the decoded block, not of
    // the file on disk.
    for (FileSaveModes mode : {FileSaveModes::Plain, FileSaveModes::CompressedAndEncrypted}) {
        const std::string path = FileSave::GetCompleteAndUniquePath("SaveGame", mode, false, false);
        SCOPED_TRACE(path);
        FileSave::WriteBytesInDisk(path, block, mode);
        EXPECT_EQ(Show(path), 1);
        EXPECT_NE(err.find("\"Survivors\""), std::string::npos) << err;
        // The space at the end keeps an offset such as 218 from matching a longer number such as
        // 2180.
        EXPECT_NE(err.find("at byte " + offset + " "), std::string::npos) << err;
        // What was read before it is still shown.
        json shown = json::parse(out);
        EXPECT_EQ(shown["body"]["m_serializablePlayer"]["m_playerName"], "Ada");
        EXPECT_EQ(shown["readStopped"]["section"], "Survivors");
        EXPECT_FALSE(shown["body"].contains("m_optionsData"));
    }
}

TEST_F(SaveShowTest, GarbageAndMissingFilesExitWithOneAndNeverCrash) {
    EXPECT_EQ(Show(root / "missing.pla"), 1);
    EXPECT_NE(err.find("is missing or cannot be read"), std::string::npos) << err;

    // The fixed seed yields the same inputs on every run, so a failing round can be repeated.
    std::mt19937 random(11);
    const char* names[] = {"g.pla", "g.crp", "g.enc", "g.bin"};
    // The remainder by 4 picks both the damage and the name: 0 is a cut file as "g.pla", 2 a
    // flipped byte as "g.enc", 1 and 3 are random bytes as "g.crp" and "g.bin". The mode of a real
    // file cycles separately, so round 4 writes mode value 1 + 4 % 3 = 2 and reads it back under a
    // ".pla" name.
    for (int round = 0; round < 40; ++round) {
        std::vector<uint8_t> bytes;
        if (round % 2 == 0) {
            // A real file, cut or with a flipped byte.
            FileSave::WriteBytesInDisk((root / "real").string(), block,
                                       static_cast<FileSaveModes>(1 + round % 3));
            // Reading the stored file back puts the damage into the bytes as they lie on disk,
            // after any compression or encryption, and not into the block.
            std::ifstream in(root / "real", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
            // The cut leaves between 0 bytes and one less than the full size, so something is
            // always missing. The flip changes the byte whatever its value, since 0x5A is not
            // zero.
            if (round % 4 == 0)
                bytes.resize(random() % bytes.size());
            else
                bytes[random() % bytes.size()] ^= 0x5A;
        } else {
            // Between 0 and 399 bytes, so an empty file is possible here too.
            bytes.resize(random() % 400);
            for (uint8_t& b : bytes)
                b = static_cast<uint8_t>(random());
        }
        const std::filesystem::path path = root / names[round % 4];
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before Show opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        const int code = Show(path);
        // Either code is right: a flipped byte may break a section, or only the checksum, which
        // still exits with 0.
        EXPECT_TRUE(code == 0 || code == 1) << code;
        if (code == 1) {
            EXPECT_FALSE(err.empty());
        }
        // Output may come with code 1 as well, since a block that stops at a section still prints
        // what was read, and that has to be valid JSON too.
        if (!out.empty()) {
            EXPECT_TRUE(json::accept(out));
        }
    }
}

TEST_F(SaveShowTest, WhatIsNoRegularFileOrLargerThanAnySaveIsRefusedUnread) {
    // Opening a pipe for reading waits for a writer. If the file's type were checked only after
    // opening, this test would hang instead of failing.
    const std::filesystem::path pipe = root / "pipe.pla";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path large = root / "large.crp";
    // resize_file needs an existing file, hence the single byte first; growing it then gives a
    // size one byte over the limit without writing the content.
    std::ofstream(large).put('x');
    std::filesystem::resize_file(large, FileSave::MAX_FILE_SIZE + 1);

    struct Case {
        std::filesystem::path path;
        const char* error;
    };
    const Case cases[] = {
        // A pipe without a writer, and a device without an end.
        {pipe, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {root / "Backup", "is not a regular file"},
        {large, "more than any save can have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(Show(c.path), 1);
        EXPECT_EQ(out, "");
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_NE(err.find(c.path.string()), std::string::npos) << err;
    }
}

TEST_F(SaveShowTest, ABlockOfANewerFormatIsReportedAsTheGameRefusesIt) {
    // 31 fits into the low byte, while 527 is 2 * 256 + 15: its low byte equals the current
    // version, so a reader that looked at that byte alone would take the block for a current one.
    for (const int version : {31, 527}) {
        for (FileSaveModes mode : {FileSaveModes::Plain, FileSaveModes::CompressedAndEncrypted}) {
            const std::string path =
                FileSave::GetCompleteAndUniquePath("SaveGame", mode, false, false);
            SCOPED_TRACE(path + " of version " + std::to_string(version));
            std::vector<uint8_t> newer = block;
            newer[0] = static_cast<uint8_t>(version & 0xFF);
            newer[1] = static_cast<uint8_t>(version >> 8);
            FileSave::WriteBytesInDisk(path, newer, mode);
            EXPECT_EQ(Show(path), 1);
            EXPECT_EQ(out, "");
            // ShowSave uses this wording only when the header fits, so the test also requires
            // HasFittingHeader to accept a block whose version is newer.
            EXPECT_NE(err.find("has format version " + std::to_string(version) +
                               ", newer than the version 15 this build reads"),
                      std::string::npos)
                << err;
        }
    }
}

TEST_F(SaveShowTest, AChecksumFailureIsToldOnStandardErrorAndStillExitsZero) {
    // The survivor's id lies inside the summed bytes.
    const auto id = std::search(block.begin(), block.end(), kSurvivorId.begin(), kSurvivorId.end());
    ASSERT_NE(id, block.end());
    // Turns the third letter from "r" (0x72) into "s" (0x73). The id keeps its length, so the
    // sections still line up and the block reads to its end; only the sum is wrong.
    block[static_cast<size_t>(id - block.begin()) + 2] ^= 0x01;
    const std::string path =
        FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Compressed, false, false);
    FileSave::WriteBytesInDisk(path, block, FileSaveModes::Compressed);

    EXPECT_EQ(Show(path), 0);
    EXPECT_NE(err.find(path + " fails its checksum"), std::string::npos) << err;
    json shown = json::parse(out);
    EXPECT_EQ(shown["header"]["checksumOk"], false);
    EXPECT_EQ(shown["header"]["hacked"], true);
    EXPECT_EQ(shown["body"]["m_serializablePlayer"]["m_playerName"], "Ada");
}

// The body a final death leaves in a mission, in the save the game writes.
class CarriedApple : public game::ConsumableSO {
public:
    CarriedApple() {
        m_id = game::ItemIds::Apple;
        m_slotType = game::InventorySlotType::UsableItem;
        m_maxStackPerSlot = 10;
    }
};

TEST_F(SaveShowTest, TheDeadBodyOfAFinalDeathIsShownWithItsMissionAndItems) {
    // Declared ahead of the bag so that it is destroyed after it: the item data is given this
    // object's address.
    const CarriedApple apple;
    game::Inventory bag(game::InventoryTypes::Bag, 2, "Bag", 0);
    bag.GetSlot(0)->SetInventoryItemData(
        std::make_shared<game::InventoryItemData>(&apple, 3, game::Rarity::None, 1.0f));
    auto data = std::make_shared<game::SerializableGameData>();
    data->PlayerDeadBodyData().GenerateFromPlayer(
        nullptr, &bag, platform::Vector3(4.0f, 0.0f, -2.0f), "mission-1");
    game::LocalFileSaveGameProvider provider;
    bool saved = false;
    provider.SaveGame(
        data, [&](bool ok) { saved = ok; }, true, false);
    // The callback writes to the local `saved` by reference, so the save has to be finished before
    // the flag is checked and before the test returns.
    platform::IoWorker::Flush();
    ASSERT_TRUE(saved);
    // The mode is asked of the provider because the file's extension depends on it; a fixed mode
    // here could name a file that was not written.
    const std::string path =
        FileSave::GetCompleteAndUniquePath("SaveGame", provider.FileMode(), false, false);

    ASSERT_EQ(Show(path), 0) << err;
    json body = json::parse(out)["body"]["m_playerDeadBodyData"];
    EXPECT_EQ(body["m_missionId"], "mission-1");
    EXPECT_EQ(body["m_position"]["x"], 4.0);
    EXPECT_EQ(body["m_position"]["z"], -2.0);
    ASSERT_EQ(body["m_recoveryItems"].size(), 1u) << body.dump();

    // Looted to the last item, the body is gone from the next save.
    data->PlayerDeadBodyData().ClearDeadBody();
    // Without this reset, the `true` left by the first save would hide a failure of the second.
    saved = false;
    provider.SaveGame(
        data, [&](bool ok) { saved = ok; }, true, false);
    platform::IoWorker::Flush();
    ASSERT_TRUE(saved);
    ASSERT_EQ(Show(path), 0) << err;
    const json after = json::parse(out)["body"]["m_playerDeadBodyData"];
    // Indexing a json that is not const yields null for a missing key, so this accepts a record
    // written as null as well as one left out.
    EXPECT_TRUE(after.is_null()) << after.dump();
}

}  // namespace

namespace {

TEST_F(SaveShowTest, TheNeedsOfASavedPlayerAreListedByName) {
    auto data = std::make_shared<game::SerializableGameData>();
    // 55.5 has an exact binary form, so the value can be compared with EXPECT_EQ after its way
    // through a float.
    data->VitalStatesData().AddVitalStateData({game::VitalStateTypes::Hungry, 55.5f});
    data->VitalStatesData().AddVitalStateData({game::VitalStateTypes::Stamina, 100.0f});
    game::LocalFileSaveGameProvider provider;
    bool saved = false;
    provider.SaveGame(
        data, [&](bool ok) { saved = ok; }, true, false);
    platform::IoWorker::Flush();
    ASSERT_TRUE(saved);
    const std::string path =
        FileSave::GetCompleteAndUniquePath("SaveGame", provider.FileMode(), false, false);

    ASSERT_EQ(Show(path), 0) << err;
    const json needs = json::parse(out)["body"]["m_vitalStatesData"]["m_vitalStateData"];
    ASSERT_EQ(needs.size(), 2u) << needs.dump();
    EXPECT_EQ(needs[0]["m_vitalStateTypes"], "Hungry");
    EXPECT_EQ(needs[0]["m_value"], 55.5);
    EXPECT_EQ(needs[1]["m_vitalStateTypes"], "Stamina");
    EXPECT_EQ(needs[1]["m_value"], 100.0);
}

// The game stores a generated name as positions in the shipped names lists;
// the viewer, a program of its own, reads them back from the content.
TEST_F(SaveShowTest, ASurvivorNameKeptAsListPositionsIsShownFromTheShippedNames) {
    // The game's lists: a name made of the second male name and the third
    // last name.
    platform::AssetDatabase::SetDefinitionsFolder(survivor::DefaultAssetsDir() / "definitions");
    const auto* names =
        platform::AssetDatabase::Load<game::CitySurvivorsNamesSO>("citysurvivors/SurvivorNames");
    ASSERT_NE(names, nullptr);
    ASSERT_GE(names->MaleNames().size(), 2u);
    ASSERT_GE(names->Surnames().size(), 3u);
    const std::string name = names->MaleNames()[1].m_name + " " + names->Surnames()[2].m_name;
    game::SerializableSurvivorData::SetNameTables(names->ToNameTables());
    // ConvertNameToBytes still works after this reset, since it uses the registered tables. The
    // viewer later has to load the lists anew.
    platform::AssetDatabase::Reset();
    uint8_t first = 0, last = 0;
    // Makes sure that the name can be kept as positions at all; the empty name expected below
    // depends on it.
    ASSERT_TRUE(game::SerializableSurvivorData::ConvertNameToBytes(name, false, first, last));
    game::SerializableGameData data;
    auto survivor = std::make_shared<game::SerializableSurvivorData>();
    survivor->SetName(name);
    survivor->SetUniqueID(std::string(kSurvivorId));
    data.Survivors().push_back(survivor);
    data.AddRarityWeights({0.6f, 1.0f});
    const std::vector<uint8_t> bytes = data.Serialize(false);
    const std::filesystem::path path = root / "SaveGame.pla";
    // Written without the file store, so the bare block under a ".pla" name has to decode as it
    // is.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // A new program: no lists until the viewer reads them.
    game::SerializableSurvivorData::SetNameTables(nullptr);

    // The order of the two calls matters. The second registers the tables, which stay until
    // TearDown, so a call without the folder after it would show the name and not an empty text.
    ASSERT_EQ(Show(path), 0) << err;
    EXPECT_EQ(json::parse(out)["body"]["m_survivors"][0]["Name"], "");
    ASSERT_EQ(Show(path, survivor::DefaultAssetsDir()), 0) << err;
    const json body = json::parse(out)["body"];
    EXPECT_EQ(body["m_survivors"][0]["Name"], name) << body["m_survivors"].dump();
    // The expected weight is given in steps of 1/255: 0.6 * 255 = 153 is a whole step, so rounding
    // to such steps loses nothing. The tolerance covers the difference between float and double.
    EXPECT_NEAR(body["m_survivorRaritiesWeights"][0][0].get<double>(), 153.0 / 255.0, 1e-6);
}

TEST_F(SaveShowTest, ADamagedDeadBodyRecordExitsWithOneNamingItsSection) {
    const CarriedApple apple;
    game::Inventory bag(game::InventoryTypes::Bag, 1, "Bag", 0);
    bag.GetSlot(0)->SetInventoryItemData(
        std::make_shared<game::InventoryItemData>(&apple, 3, game::Rarity::None, 1.0f));
    game::SerializableGameData data;
    data.PlayerDeadBodyData().GenerateFromPlayer(nullptr, &bag, platform::Vector3(), "mission-1");
    std::vector<uint8_t> bytes = data.Serialize(false);
    // A mission id far longer than written swallows the section's end.
    constexpr std::string_view kMission = "mission-1";
    // The byte just before the text is the id's length, raised below from 9 to 100, so the reader
    // takes 91 bytes too many.
    const auto at = std::search(bytes.begin(), bytes.end(), kMission.begin(), kMission.end());
    ASSERT_NE(at, bytes.end());
    *(at - 1) = 100;
    const std::string path =
        FileSave::GetCompleteAndUniquePath("SaveGame", FileSaveModes::Plain, false, false);
    FileSave::WriteBytesInDisk(path, bytes, FileSaveModes::Plain);

    EXPECT_EQ(Show(path), 1);
    EXPECT_NE(err.find("\"Dead Body\""), std::string::npos) << err;
    json shown = json::parse(out);
    EXPECT_EQ(shown["readStopped"]["section"], "Dead Body");
    // The section that broke off is not shown in part: its key is missing from the body, and only
    // "readStopped" names it.
    EXPECT_FALSE(shown["body"].contains("m_playerDeadBodyData"));
}

}  // namespace
