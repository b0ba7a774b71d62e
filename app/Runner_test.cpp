#include "app/Runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log/Debug.h"
#include "platform/prefs/PlayerPrefs.h"

using namespace platform;

namespace {

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("survivor_runner_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets/scenes");
        std::filesystem::create_directories(root / "assets/templates");
        options.assetsDir = root / "assets";
        options.dataDir = root / "data";
        options.frames = 10;
    }
    void TearDown() override {
        PlayerPrefs::ResetForTests();
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }

    std::filesystem::path root;
    survivor::RunOptions options;
};

}  // namespace

TEST_F(RunnerTest, RunsTheFirstSceneAndReportsWhatItLoaded) {
    Write("assets/scenes/Splash.json", R"({"objects": [ {"name": "Camera"} ]})");
    LogCapture log;
    EXPECT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Loaded scene 'Splash' (single, 1 root objects)"));
    EXPECT_TRUE(log.Contains("Ran 10 frames"));
    EXPECT_TRUE(std::filesystem::is_directory(root / "data"));
}

TEST_F(RunnerTest, MissingOrBrokenFirstSceneExitsWithOneNamingTheFile) {
    LogCapture log;
    options.scene = "Nowhere";
    EXPECT_EQ(survivor::Run(options), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Nowhere.json"));

    Write("assets/scenes/Broken.json", R"({"objects": [ {"name": )");
    options.scene = "Broken";
    EXPECT_EQ(survivor::Run(options), 1);
    EXPECT_TRUE(log.Contains(LogType::Error, "Broken.json"));
}

TEST_F(RunnerTest, SecondsAreTurnedIntoFramesAtTheStep) {
    Write("assets/scenes/Splash.json", R"({"objects": []})");
    options.seconds = 1.0;
    options.step = 0.25f;
    LogCapture log;
    EXPECT_EQ(survivor::Run(options), 0);
    EXPECT_TRUE(log.Contains("Ran 4 frames (1.00 s of game time)"));
}
