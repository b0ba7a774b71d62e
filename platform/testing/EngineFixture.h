// Test fixture for anything that needs the engine: a fresh engine before and
// after each test, with scenes and templates read from a temporary folder
// the test can write fixture files into, and the data folder (prefs, saves)
// under it too, so that tests running side by side never share the user's.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/io/Application.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Engine.h"
#include "platform/time/Time.h"

namespace platform::testkit {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path() /
                 ("survivor_test_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                  "_" + info->name());
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "scenes");
        std::filesystem::create_directories(m_root / "templates");
        SceneManager::SetScenesFolder(m_root / "scenes");
        ObjectTemplate::SetTemplatesFolder(m_root / "templates");
        Application::SetPersistentDataPath(m_root / "data");
    }
    void TearDown() override {
        Engine::Reset();
        Application::SetPersistentDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    // Writes a fixture file under the test's folder ("scenes/A.json").
    void WriteFile(std::string_view relative, std::string_view text) {
        auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    const std::filesystem::path& Root() const { return m_root; }

    static void Frames(int count, float dt = 0.02f) { Engine::RunFrames(count, dt); }

private:
    std::filesystem::path m_root;
};

}  // namespace platform::testkit
