/*
 * Checks how Resources::Load caches what it reads: a success is kept for good, and a failure is
 * remembered as well. The fixture points the global resources folder at a directory below the
 * test's root, so WriteFile("resources/...") creates what Load then finds. LogCapture counts
 * errors, which is how the cases tell a fresh read from a remembered result.
 */
#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include "platform/assets/AssetTestTypes.h"
#include "platform/log/Debug.h"

namespace platform::assets_test {
namespace {

// Built-in resources outlive every reset, so each case reads names of its own.
class ResourcesTest : public AssetTest {
protected:
    void SetUp() override {
        AssetTest::SetUp();
        m_previous = Resources::Folder();
        Resources::SetFolder(Root() / "resources");
    }
    void TearDown() override {
        // The folder is global state, so it is put back before the base fixture tears down.
        Resources::SetFolder(m_previous);
        AssetTest::TearDown();
    }

private:
    std::filesystem::path m_previous;
};

TEST_F(ResourcesTest, AResourceIsReadOnceAndKeptWhenItsFileChanges) {
    WriteFile("resources/KeptItem.json", R"({ "type": "TestItemSO", "damage": 7 })");
    LogCapture log;
    const TestItemSO* first = Resources::Load<TestItemSO>("KeptItem");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->damage, 7);
    EXPECT_EQ(first->damageSeenByOnLoaded, 7);

    // The file now says 8 and the asset database is reset, yet Load must return the same pointer
    // with damage still 7.
    WriteFile("resources/KeptItem.json", R"({ "type": "TestItemSO", "damage": 8 })");
    AssetDatabase::Reset();
    EXPECT_EQ(Resources::Load<TestItemSO>("KeptItem"), first);
    EXPECT_EQ(first->damage, 7);
    EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(ResourcesTest, AResourceThatCannotBeReadLogsOneErrorAndIsNotRetried) {
    WriteFile("resources/BrokenText.json", R"({ "type": "TestItemSO", )");
    WriteFile("resources/NoDamage.json", R"({ "type": "TestItemSO" })");
    WriteFile("resources/UnknownType.json", R"({ "type": "NoSuchSO", "damage": 1 })");
    // This file is valid, so the "../resources/AWeapon" case can fail only because of its name,
    // not because nothing is there.
    WriteFile("resources/AWeapon.json", R"({ "type": "TestItemSO", "damage": 1 })");
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {
        {"Missing", "no such built-in resource"},
        {"BrokenText", "BrokenText.json"},
        {"NoDamage", "damage"},
        {"UnknownType", "unknown asset type 'NoSuchSO'"},
        {"../resources/AWeapon", "not a plain resource name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_EQ(Resources::Load<TestItemSO>(c.name), nullptr);
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, c.logged));
        // The second Load must fail silently: the count stays at 1 where a retry would make it 2.
        EXPECT_EQ(Resources::Load<TestItemSO>(c.name), nullptr);
        EXPECT_EQ(log.Count(LogType::Error), 1u) << "a failed resource is not read again";
    }

    // Asking for the wrong type logs once over two calls and must not spoil the resource: the same
    // name still loads as a TestItemSO afterwards.
    LogCapture log;
    EXPECT_EQ(Resources::Load<TestWeaponSO>("AWeapon"), nullptr) << "an item is no weapon";
    EXPECT_EQ(Resources::Load<TestWeaponSO>("AWeapon"), nullptr);
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_NE(Resources::Load<TestItemSO>("AWeapon"), nullptr);
}

}  // namespace
}  // namespace platform::assets_test
