// survivor-seed-save: writes into a data folder the save a player has once
// the tutorial is done, with the given items in the bag, for tests and
// scripts that need a survivor carrying something a fresh game does not
// give (a ranged weapon). Built with the tests only.
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/testing/SeedSave.h"

int main(int argc, char** argv) {
    CLI::App app{"survivor-seed-save: a data folder with the save of a player past the tutorial"};
    std::string dataDir;
    std::vector<std::string> gives;
    app.add_option("--data", dataDir, "The data folder to write (made when missing)")->required();
    app.add_option("--give", gives,
                   "ITEM_ID:COUNT, an item by its id name put in the bag (repeatable)");
    int survivors = 0;
    app.add_option("--survivors", survivors,
                   "N survivors drawn from the walkie-talkie's tables, hired and active")
        ->check(CLI::Range(0, 99));
    // No --seed: a seeded run draws the folder's device id from the game's
    // stream, so two folders seeded alike would sign in as one account.
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int printed = app.exit(e);
        return printed == 0 ? 0 : 2;
    }
    survivor::seed::SeedOptions options;
    options.assetsDir = survivor::DefaultAssetsDir();
    options.dataDir = dataDir;
    options.survivors = survivors;
    for (const std::string& give : gives) {
        survivor::seed::SeedItem item;
        std::string error;
        if (!survivor::seed::ParseGive(give, item, error)) {
            std::cerr << "--give " << error << '\n';
            return 2;
        }
        options.items.push_back(item);
    }
    std::string error;
    if (survivor::seed::SeedSave(options, error) != 0) {
        std::cerr << "survivor-seed-save: " << error << '\n';
        return 1;
    }
    std::cout << "survivor-seed-save: seeded " << dataDir << '\n';
    return 0;
}
