// Test support, never part of `survivor`: fills a data folder with the save
// a player has once the tutorial is done (as `survivor run --scene City`
// starts), with items of the test's choosing added to the bag and, when
// asked, hired city survivors. The game
// itself writes it: its developer start into the city, its bag, its save
// manager and providers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/definitions/ItemIds.h"

namespace survivor::seed {

struct SeedItem {
    game::ItemIds id = game::ItemIds::None;
    int count = 0;
};

// "ITEM_ID:COUNT", the item by its id name ("RangedPistolP30") and a whole
// count from 1 up. False, with the reason in `error`, otherwise.
bool ParseGive(std::string_view text, SeedItem& item, std::string& error);

struct SeedOptions {
    std::filesystem::path assetsDir;
    std::filesystem::path dataDir;
    std::vector<SeedItem> items;
    // Survivors drawn by the game's survivor factory from the walkie-talkie's
    // tables and hired into the city, every one active (so the city scene
    // walks them, beds or not).
    int survivors = 0;
    std::optional<int32_t> seed;
};

// Runs the game's start into the city in the data folder, adds the items to
// the bag, and has the game save: the local file in the mode of the game's
// own provider and in the mode a run with a game server reads. Returns 0
// once both files are written; otherwise 1, with the reason in `error` (an
// item with no definition, a bag without room, a survivor the factory could
// not draw, a start that never reached
// the city, a save that failed); no frame runs after a failure, so the
// game saves none of the items then.
int SeedSave(const SeedOptions& options, std::string& error);

}  // namespace survivor::seed
