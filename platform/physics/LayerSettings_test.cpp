#include "platform/physics/LayerSettings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/physics/LayerMask.h"

using namespace platform;

namespace {

class LayerSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_file = std::filesystem::temp_directory_path() /
                 ("survivor_layers_" + std::to_string(::getpid()) + ".json");
    }
    void TearDown() override {
        LayerSettings::Reset();
        std::error_code ec;
        std::filesystem::remove(m_file, ec);
    }
    void Write(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }

    std::filesystem::path m_file;
};

}  // namespace

// Each file names what its good entries say; each bad entry is reported with
// the file and the field it is in, and only that entry is left out.
TEST_F(LayerSettingsTest, NamesTheListedLayersAndReportsEachBadEntryWithItsField) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::pair<int, const char*>> named;  // layer, name after the load
        std::vector<const char*> errors;                 // texts of the reported errors
    };
    const Case cases[] = {
        {"good entries",
         R"({ "layers": [ { "layer": 15, "name": "Terrain" },
                          { "layer": 20, "name": "Player Inventory" } ] })",
         {{15, "Terrain"}, {20, "Player Inventory"}, {0, "Default"}, {4, "Water"}},
         {}},
        {"a layer outside 0..31",
         R"({ "layers": [ { "layer": 32, "name": "Far" }, { "layer": 8, "name": "Survivor" } ] })",
         {{8, "Survivor"}},
         {"layers[0].layer: must be between 0 and 31"}},
        {"a built-in layer renamed",
         R"({ "layers": [ { "layer": 0, "name": "Ground" } ] })",
         {{0, "Default"}},
         {"layers[0].layer: layer 0 is already named \"Default\""}},
        {"a layer listed twice",
         R"({ "layers": [ { "layer": 9, "name": "NPC" }, { "layer": 9, "name": "Door" } ] })",
         {{9, "NPC"}},
         {"layers[1].layer: layer 9 is already named \"NPC\""}},
        {"a name used twice",
         R"({ "layers": [ { "layer": 9, "name": "Water" }, { "layer": 10, "name": "Door" } ] })",
         {{9, ""}, {10, "Door"}},
         {"layers[0].name: \"Water\" already names layer 4"}},
        {"an empty name and a missing one",
         R"({ "layers": [ { "layer": 9, "name": "" }, { "layer": 10 } ] })",
         {{9, ""}, {10, ""}},
         {"layers[0].name: must not be empty", "layers[1].name: missing required field"}},
        {"a misspelt field and a wrong type",
         R"({ "layers": [ { "layer": 9, "name": "NPC", "colour": 1 },
                          { "layer": "ten", "name": "Door" } ] })",
         {{9, "NPC"}, {10, ""}},
         {"layers[0].colour: unknown field", "layers[1].layer"}},
        {"a misspelt layer list",
         R"({ "layer": [] })",
         {},
         {"layers: missing required field", "layer: unknown field"}},
        {"broken JSON", R"({ "layers": [ )", {}, {"line"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(c.text);
        LogCapture log;
        EXPECT_EQ(LayerSettings::Load(m_file), c.errors.empty());
        for (const auto& [layer, name] : c.named)
            EXPECT_EQ(LayerMask::LayerToName(layer), name) << "layer " << layer;
        EXPECT_EQ(log.Count(LogType::Error), c.errors.size());
        for (const char* error : c.errors) {
            EXPECT_TRUE(log.Contains(LogType::Error, m_file.string())) << error;
            EXPECT_TRUE(log.Contains(LogType::Error, error)) << error;
        }
        LayerSettings::Reset();
    }
}

// A second load starts again from the built-in names, so the content of one
// run never leaks a layer name into the next; without a file nothing but the
// built-in layers is named.
TEST_F(LayerSettingsTest, ALoadReplacesTheNamesOfTheLastOneAndAMissingFileNamesNothing) {
    Write(
        R"({ "layers": [ { "layer": 15, "name": "Terrain" }, { "layer": 8, "name": "Survivor" } ] })");
    ASSERT_TRUE(LayerSettings::Load(m_file));
    EXPECT_EQ(LayerMask::GetMask("Terrain", "Default"), (1 << 15) | 1);

    Write(R"({ "layers": [ { "layer": 15, "name": "Ground" } ] })");
    ASSERT_TRUE(LayerSettings::Load(m_file));
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 15);
    EXPECT_EQ(LayerMask::NameToLayer("Terrain"), -1);
    EXPECT_EQ(LayerMask::LayerToName(8), "");

    LogCapture log;
    EXPECT_TRUE(LayerSettings::Load(m_file.parent_path() / "no_such_layers_file.json"));
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}
