#include "platform/io/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "survivor_app_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        Application::SetPersistentDataPath(m_dir / "unused");
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

TEST_F(ApplicationTest, PersistentDataPathIsCreatedOnFirstUse) {
    fs::path data = m_dir / "nested" / "data";
    Application::SetPersistentDataPath(data);
    EXPECT_FALSE(fs::exists(data));
    EXPECT_EQ(Application::persistentDataPath(), data);
    EXPECT_TRUE(fs::is_directory(data));
}

TEST_F(ApplicationTest, DefaultDataPathFollowsXdgThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", (m_dir / "xdg").c_str());
        Application::SetPersistentDataPath({});
        EXPECT_EQ(Application::persistentDataPath(), m_dir / "xdg" / "survivor");
        EXPECT_TRUE(fs::is_directory(m_dir / "xdg" / "survivor"));
    }
    // A relative XDG_DATA_HOME is invalid and ignored.
    ScopedEnv xdg("XDG_DATA_HOME", "relative");
    ScopedEnv home("HOME", m_dir.c_str());
    Application::SetPersistentDataPath({});
    EXPECT_EQ(Application::persistentDataPath(), m_dir / ".local" / "share" / "survivor");
}

}  // namespace
