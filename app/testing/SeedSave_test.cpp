// The tests' save seeder: what it writes is the game's own save of a player
// past the tutorial with the given items in the bag, in both modes the game
// reads, and a first run with a game server plays with those items.
#include "app/testing/SeedSave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunnerTestSupport.h"
#include "app/SaveShow.h"
#include "city_survivors/CitySurvivor.h"
#include "city_survivors/CitySurvivorsManager.h"
#include "flow/CityInitBootstrap.h"
#include "items/inventory/Inventory.h"
#include "online/NakamaSessionManager.h"
#include "platform/core/Event.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/SurvivorPlayer.h"
#include "save/FileSave.h"
#include "save/SaveGameManager.h"

namespace survivor::seed {
namespace {

TEST(SeedSaveGiveTest, AGiveNamesAKnownItemAndACountFromOne) {
    SeedItem item;
    std::string error;
    ASSERT_TRUE(ParseGive("RangedPistolP30:2", item, error)) << error;
    EXPECT_EQ(item.id, game::ItemIds::RangedPistolP30);
    EXPECT_EQ(item.count, 2);

    // Each row breaks one rule: no separator, an unknown, empty or numeric id, the name None, and
    // a count that is zero, negative, missing, followed by other text or, like 99999999999, too
    // large for a 32-bit int.
    const struct {
        const char* text;
        const char* reason;
    } refused[] = {
        {"RangedPistolP30", "expected ITEM_ID:COUNT"},
        {"NoSuchItem:1", "no item has the id 'NoSuchItem'"},
        {"None:1", "no item has the id 'None'"},
        {":1", "no item has the id ''"},
        {"6:1", "no item has the id '6'"},
        {"RangedPistolP30:0", "the count must be a whole number from 1"},
        {"RangedPistolP30:-1", "the count must be a whole number from 1"},
        {"RangedPistolP30:", "the count must be a whole number from 1"},
        {"RangedPistolP30:2x", "the count must be a whole number from 1"},
        {"RangedPistolP30:99999999999", "the count must be a whole number from 1"},
    };
    for (const auto& c : refused) {
        // A fresh item for each row starts at None, so an id written by a refused text would show
        // in the last check.
        SeedItem untouched;
        error.clear();
        EXPECT_FALSE(ParseGive(c.text, untouched, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
        EXPECT_EQ(untouched.id, game::ItemIds::None) << c.text;
    }
}

// Seeds the data folder the fixture's run options point at, so a test can seed, read the files
// back as JSON and then run the game on the very same folder.
class SeedSaveTest : public runner_test::RunnerShippedGameTest {
protected:
    // The save file of the mode (its extension names the mode) as `survivor
    // save show` prints it.
    nlohmann::json Shown(game::FileSaveModes mode) const {
        const std::string extension =
            "." + std::string(mode == game::FileSaveModes::Plain
                                  ? game::FileSave::SAVEGAME_PLAIN_EXTENSION
                                  : game::FileSave::SAVEGAME_COMPRESSED_EXTENSION);
        for (const auto& entry : std::filesystem::directory_iterator(options.dataDir)) {
            const std::string name = entry.path().filename().string();
            // Both modes' files lie side by side in the folder, so the shared name prefix alone
            // would match either; the extension picks one.
            if (name.starts_with(game::SaveGameProvider::SAVE_GAME) && name.ends_with(extension))
                return ShownFile(entry.path());
        }
        // ADD_FAILURE does not leave the function. The null JSON returned next makes the callers'
        // is_object assertions stop the test.
        ADD_FAILURE() << "no save file of the mode " << game::FileSaveModeName(mode);
        return {};
    }
    static nlohmann::json ShownFile(const std::filesystem::path& file) {
        std::ostringstream out, err;
        EXPECT_EQ(ShowSave(file, out, err, DefaultAssetsDir()), 0) << file << ": " << err.str();
        // With exceptions off, text that does not parse gives a discarded value, which is no
        // object, so callers see a failed check instead of a throw.
        return nlohmann::json::parse(out.str(), nullptr, false);
    }
    // How many of the item the saved bag holds.
    static int InBag(const nlohmann::json& shown, const std::string& item) {
        int count = 0;
        // -1 keeps an unreadable save apart from a bag that holds none of the item, which gives 0.
        if (!shown.is_object() || !shown.contains("body"))
            return -1;
        const nlohmann::json& bag = shown["body"]["m_serializablePlayer"]["m_bag"];
        // An item may be spread over several stacks, so quantities are summed: stacks of 2 and 1
        // count as 3. Entries that are not objects, or have no m_type, add nothing.
        for (const nlohmann::json& stack : bag)
            if (stack.is_object() && stack.value("m_type", nlohmann::json()) == item)
                count += stack.value("m_quantity", 0);
        return count;
    }

    SeedOptions Seed(std::vector<SeedItem> items) const {
        SeedOptions seed;
        seed.assetsDir = options.assetsDir;
        seed.dataDir = options.dataDir;
        seed.items = std::move(items);
        seed.seed = 3;
        return seed;
    }
};

TEST_F(SeedSaveTest, TheSeededSaveIsAPlayerPastTheTutorialWithTheItemsThatARunWithAServerKeeps) {
    std::string error;
    {
        platform::LogCapture quiet;
        ASSERT_EQ(
            SeedSave(Seed({{game::ItemIds::RangedPistolP30, 1}, {game::ItemIds::CleanBandage, 3}}),
                     error),
            0)
            << error;
    }
    // Both files the game reads: its own provider's and a server run's.
    for (const game::FileSaveModes mode :
         {game::FileSaveModes::Compressed, game::FileSaveModes::Plain}) {
        const nlohmann::json shown = Shown(mode);
        ASSERT_TRUE(shown.is_object()) << game::FileSaveModeName(mode);
        EXPECT_EQ(InBag(shown, "RangedPistolP30"), 1) << game::FileSaveModeName(mode);
        // A lower bound, unlike the pistol's exact count, so bandages the bag holds besides the
        // three seeded ones do not fail the test.
        EXPECT_GE(InBag(shown, "CleanBandage"), 3) << game::FileSaveModeName(mode);
        EXPECT_TRUE(shown["header"].value("checksumOk", false)) << game::FileSaveModeName(mode);
    }
    // A fresh account's first run: the server has no copy, so the run plays
    // on the seeded file, past the tutorial, the items in the bag; its first
    // save goes to the server with them.
    StartServer();
    options.server = "127.0.0.1:" + std::to_string(port);
    options.scene = "City";
    options.seconds = 60.0;
    // -1 means not sampled yet. A count is 0 or more, so the first sample also closes the branch
    // below, and the save is requested once.
    int pistolsInBag = -1;
    std::optional<bool> saved;
    // Declared out here because the connection has to outlive the frame that makes it, and after
    // `saved` so that it is destroyed before the variable its handler writes.
    platform::ScopedConnection savedConnection;
    options.afterFrame = [&] {
        game::SurvivorPlayer* player = game::SurvivorPlayer::MainLocalPlayer();
        game::SaveGameManager* manager = game::SaveGameManager::Instance();
        game::Inventory* bag = nullptr;
        if (pistolsInBag < 0) {
            // The null tests come before the calls that need the pointers, and the last condition
            // also fills in the bag. Until the game is ready, the callback tries again after the
            // next frame.
            if (game::CityInitBootstrap::Active() == nullptr || player == nullptr ||
                manager == nullptr || manager->IsLoading() ||
                !player->InventoryPool().GetFirstInventoryOfType(game::InventoryTypes::Bag, bag))
                return false;
            pistolsInBag = bag->GetItemCount(game::ItemIds::RangedPistolP30);
            // Connected before SaveGame, so a result reported during that call is not missed.
            savedConnection = manager->GameSaved().Connect([&](bool stored) { saved = stored; });
            manager->SaveGame(true, true, false, false);
        }
        return saved.has_value();
    };
    platform::LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Game server: signed in as user "));
    EXPECT_TRUE(log.Contains("Using local save game"));
    EXPECT_FALSE(log.Contains("Loaded scene 'FTUE Level'"));
    EXPECT_EQ(pistolsInBag, 1) << "the run plays with the seeded items";
    // Comparing optionals covers both failures: an empty one when no result came during the run,
    // and false when the save was not stored.
    EXPECT_EQ(saved, std::optional<bool>(true));
    EXPECT_TRUE(log.Contains("Game server: uploaded the save (save 1 of the account)"));

    const std::string uniqueId =
        platform::PlayerPrefs::GetString(game::NakamaSessionManager::DEVICE_ID_KEY);
    ASSERT_FALSE(uniqueId.empty());
    const std::vector<uint8_t> uploaded = ServerSave(uniqueId);
    const std::filesystem::path copy = root / "server-copy.pla";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // ShownFile opens the copy.
    std::ofstream(copy, std::ios::binary)
        .write(reinterpret_cast<const char*>(uploaded.data()),
               static_cast<std::streamsize>(uploaded.size()));
    EXPECT_EQ(InBag(ShownFile(copy), "RangedPistolP30"), 1) << "the server's copy holds them";
}

TEST_F(SeedSaveTest, ItemsTheBagCannotHoldFailTheSeedAndSayWhy) {
    std::string error;
    platform::LogCapture quiet;
    EXPECT_EQ(SeedSave(Seed({{game::ItemIds::RangedPistolP30, 500}}), error), 1);
    EXPECT_NE(error.find("the bag has no room for"), std::string::npos) << error;
    EXPECT_NE(error.find("RangedPistolP30 x500"), std::string::npos) << error;
}

TEST_F(SeedSaveTest, SeededSurvivorsAreSavedAndWalkInTheCityOfTheNextRunWithoutAWarning) {
    std::string error;
    SeedOptions seed = Seed({});
    seed.survivors = 3;
    {
        platform::LogCapture quiet;
        ASSERT_EQ(SeedSave(seed, error), 0) << error;
    }
    // Filled from the first mode's file and compared with the second's, order included; the first
    // pass compares the list with itself.
    std::vector<std::string> names;
    for (const game::FileSaveModes mode :
         {game::FileSaveModes::Compressed, game::FileSaveModes::Plain}) {
        const nlohmann::json shown = Shown(mode);
        ASSERT_TRUE(shown.is_object() && shown["body"].contains("m_survivors"))
            << game::FileSaveModeName(mode);
        const nlohmann::json& survivors = shown["body"]["m_survivors"];
        ASSERT_EQ(survivors.size(), 3u) << game::FileSaveModeName(mode);
        std::vector<std::string> inMode;
        for (const nlohmann::json& survivor : survivors) {
            EXPECT_TRUE(survivor.value("IsActive", false)) << survivor.dump();
            inMode.push_back(survivor.value("Name", std::string()));
            EXPECT_FALSE(inMode.back().empty()) << survivor.dump();
        }
        if (names.empty())
            names = inMode;
        EXPECT_EQ(inMode, names) << "both files hold the same survivors";
    }

    // The city of the next run walks all three, and nothing in it warns.
    options.scene = "City";
    options.autoplay = true;
    options.seconds = 30.0;
    // The largest number seen after any frame, since the manager may be absent in early frames and
    // the count may change during the run. A fourth survivor would fail the check too.
    size_t walking = 0;
    options.afterFrame = [&] {
        if (const auto* manager = game::CitySurvivorsManager::Instance())
            walking = std::max(walking, manager->CitySurvivorsActive().size());
        // Never asks to stop, so the run goes on for its 30 seconds and a late warning is caught
        // as well.
        return false;
    };
    platform::LogCapture log;
    ASSERT_EQ(survivor::Run(options), 0);
    EXPECT_EQ(walking, 3u);
    std::string warnings;
    // Everything but a plain log entry counts, so errors fail the test too; gathering them first
    // puts every message into one failure.
    for (const platform::LogEntry& entry : log.Entries())
        if (entry.type != platform::LogType::Log)
            warnings += "\n  " + entry.message;
    EXPECT_TRUE(warnings.empty()) << warnings;
}

}  // namespace
}  // namespace survivor::seed
