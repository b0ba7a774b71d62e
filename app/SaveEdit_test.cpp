// `survivor save edit` on saves the game wrote: the edited file is a valid
// save of the same mode that `survivor save show` reads, and a patch that
// does not apply leaves the file as it was.
#include "app/SaveEdit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunnerTestSupport.h"
#include "app/SaveShow.h"
#include "app/testing/SeedSave.h"
#include "platform/log/Debug.h"
#include "platform/time/Clock.h"
#include "platform/time/DateTime.h"
#include "save/FileSave.h"
#include "save/SaveGameProvider.h"
#include "save/SerializableGameData.h"

namespace survivor {
namespace {

std::vector<uint8_t> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The plain block of a scrambled or plain one, without the scramble's padding.
std::vector<uint8_t> PlainBlock(std::vector<uint8_t> bytes) {
    game::SerializableGameData probe;
    probe.Deserialize(bytes);
    uint64_t length = 0;
    for (int i = 7; i >= 0; --i)
        length = (length << 8) | bytes[7 + static_cast<size_t>(i)];
    bytes.resize(std::min<size_t>(length, bytes.size()));
    return bytes;
}

class SaveEditTest : public runner_test::RunnerShippedGameTest {
protected:
    void SetUp() override {
        RunnerShippedGameTest::SetUp();
        seed::SeedOptions seeded;
        seeded.assetsDir = options.assetsDir;
        seeded.dataDir = options.dataDir;
        seeded.items = {{game::ItemIds::CleanBandage, 3}};
        seeded.seed = 5;
        std::string error;
        const platform::LogCapture quiet;
        ASSERT_EQ(seed::SeedSave(seeded, error), 0) << error;
    }
    // The game's main save files, one per mode it wrote.
    std::vector<std::filesystem::path> SaveFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(options.dataDir)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file() && name.starts_with(game::SaveGameProvider::SAVE_GAME))
                files.push_back(entry.path());
        }
        EXPECT_FALSE(files.empty());
        return files;
    }
    static nlohmann::json Shown(const std::filesystem::path& file) {
        std::ostringstream out, err;
        EXPECT_EQ(ShowSave(file, out, err, DefaultAssetsDir()), 0) << file << ": " << err.str();
        return nlohmann::json::parse(out.str(), nullptr, false);
    }
    // The bag index of the first stack of the item; -1 when none.
    static int BagIndexOf(const nlohmann::json& shown, const std::string& item) {
        const nlohmann::json& bag = shown["body"]["m_serializablePlayer"]["m_bag"];
        for (size_t i = 0; i < bag.size(); ++i) {
            if (bag[i].is_object() && bag[i].value("m_type", nlohmann::json()) == item)
                return static_cast<int>(i);
        }
        return -1;
    }
    int Edit(const std::filesystem::path& file, const std::vector<std::string>& sets) {
        std::ostringstream output, messages;
        const int code = EditSave(file, sets, output, messages);
        err = messages.str();
        return code;
    }

    std::string err;
};

// The game writes its empty bag slots as nothing and reads them back as
// default records: written back, they must take no bytes either, so a save
// the game wrote reads and writes back to the same bytes.
TEST_F(SaveEditTest, TheEditorWritesBackTheBlockTheGameWrote) {
    for (const std::filesystem::path& file : SaveFiles()) {
        const nlohmann::json before = Shown(file)["body"]["m_serializablePlayer"];
        const SaveFileDecoding game = DecodeSaveFile(file);
        ASSERT_TRUE(game.chosen && game.headerFits) << file;
        // The block holds the time it was written: the editor writes at the
        // game's time.
        game::SerializableGameData written;
        std::vector<uint8_t> bytes = game.chosen->bytes;
        written.Deserialize(bytes);
        platform::Clock::SetUtcNow(written.LastSaveGameDate());
        ASSERT_EQ(Edit(file, {}), 0) << file << ": " << err;
        const SaveFileDecoding edited = DecodeSaveFile(file);
        ASSERT_TRUE(edited.chosen && edited.headerFits) << file;
        EXPECT_EQ(edited.chosen->mode, game.chosen->mode) << file;
        EXPECT_EQ(PlainBlock(edited.chosen->bytes), PlainBlock(game.chosen->bytes)) << file;
        // Nothing of the player changed on the way.
        const nlohmann::json after = Shown(file)["body"]["m_serializablePlayer"];
        for (const char* key : {"m_playerName", "m_level", "m_experience", "m_globalInventory",
                                "m_bag", "m_equipment"})
            EXPECT_EQ(after[key], before[key]) << file << " " << key;
    }
}

TEST_F(SaveEditTest, ALevelAndAnItemCountChangeAndSaveShowReadsThem) {
    for (const std::filesystem::path& file : SaveFiles()) {
        const int bandage = BagIndexOf(Shown(file), "CleanBandage");
        ASSERT_GE(bandage, 0) << file;
        ASSERT_EQ(Edit(file, {"player.level=12", "bag." + std::to_string(bandage) + ".quantity=7",
                              "global.HardCoin=900"}),
                  0)
            << file << ": " << err;
        const nlohmann::json shown = Shown(file);
        const nlohmann::json& player = shown["body"]["m_serializablePlayer"];
        EXPECT_EQ(player["m_level"], 12) << file;
        EXPECT_EQ(player["m_bag"][bandage]["m_quantity"], 7) << file;
        EXPECT_TRUE(shown["header"].value("checksumOk", false)) << file;
        int coins = 0;
        for (const nlohmann::json& stack : player["m_globalInventory"]) {
            if (stack.is_object() && stack.value("m_type", nlohmann::json()) == "HardCoin")
                coins += stack.value("m_quantity", 0);
        }
        EXPECT_EQ(coins, 900) << file;
    }
}

TEST_F(SaveEditTest, APatchThatDoesNotApplyExitsWithOneAndLeavesTheFileUnchanged) {
    const struct {
        std::vector<std::string> sets;
        std::string named;
    } refused[] = {
        {{"player.level=5", "bag.99.quantity=1"}, "\"bag.99.quantity\""},
        {{"player.level=5", "player.nickname=Bo"}, "\"player.nickname\""},
        {{"bag.0.weight=2"}, "\"bag.0.weight\""},
        {{"global.Stone=2"}, "\"global.Stone\""},
        {{"player.level=many"}, "\"player.level\""},
        {{"bag.0.type=NoSuchItem"}, "\"bag.0.type\""},
        {{"player.level"}, "\"player.level\""},
    };
    for (const std::filesystem::path& file : SaveFiles()) {
        const std::vector<uint8_t> before = FileBytes(file);
        for (const auto& c : refused) {
            EXPECT_EQ(Edit(file, c.sets), 1) << c.named;
            EXPECT_NE(err.find(c.named), std::string::npos) << c.named << ": " << err;
            EXPECT_EQ(FileBytes(file), before) << c.named;
        }
    }
}

}  // namespace
}  // namespace survivor
