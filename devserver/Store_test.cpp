// The store keeps each statement prepared across calls: every call still
// reads with its own values, leaves no lock behind for another connection to
// the same file, and a store opened again works on the new database.
#include "devserver/Store.h"

#include <unistd.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A database file of the test's own, removed afterwards.
class StoreFile {
public:
    explicit StoreFile(const std::string& name)
        : m_path(fs::temp_directory_path() /
                 ("store_test_" + std::to_string(::getpid()) + "_" + name + ".db")) {
        fs::remove(m_path);
    }
    ~StoreFile() { fs::remove(m_path); }
    std::string Path() const { return m_path.string(); }

private:
    fs::path m_path;
};

devserver::Account MakeAccount(const std::string& id) {
    devserver::Account a;
    a.id = id;
    a.username = "name-" + id;
    a.displayName = "Display " + id;
    a.customId = "custom-" + id;
    a.createTime = 1;
    a.updateTime = 2;
    return a;
}

void OpenOrFail(devserver::Store& store, const std::string& path) {
    std::string error;
    ASSERT_TRUE(store.Open(path, error)) << error;
}

TEST(StoreTest, EachCallOfAKeptStatementReadsWithItsOwnValues) {
    devserver::Store store;
    OpenOrFail(store, ":memory:");
    ASSERT_TRUE(store.CreateAccount(MakeAccount("a"), "device-a"));
    ASSERT_TRUE(store.CreateAccount(MakeAccount("b"), "device-b"));
    ASSERT_TRUE(store.AddDevice("b", "device-b2"));

    // A look-up stops at its first row; the next one must not go on from it.
    struct Case {
        std::string customId;
        bool found;
        std::string userId;
    };
    const Case cases[] = {
        {"custom-a", true, "a"}, {"custom-b", true, "b"}, {"custom-x", false, ""},
        {"custom-a", true, "a"}, {"custom-b", true, "b"},
    };
    for (const Case& c : cases) {
        std::string userId;
        EXPECT_EQ(store.FindUserIdByCustomId(c.customId, userId), c.found) << c.customId;
        if (c.found) {
            EXPECT_EQ(userId, c.userId) << c.customId;
        }
    }
    for (int round = 0; round < 2; ++round) {
        devserver::Account a, b;
        ASSERT_TRUE(store.GetAccount("a", a));
        ASSERT_TRUE(store.GetAccount("b", b));
        EXPECT_EQ(a.displayName, "Display a");
        EXPECT_EQ(a.devices, std::vector<std::string>{"device-a"});
        EXPECT_EQ(b.displayName, "Display b");
        EXPECT_EQ(b.devices, (std::vector<std::string>{"device-b", "device-b2"}));
    }
    devserver::Account none;
    EXPECT_FALSE(store.GetAccount("c", none));
    EXPECT_TRUE(store.HasAccount("a"));
    EXPECT_FALSE(store.HasAccount("c"));
    // A failed insert (the username is taken) leaves the next one unharmed.
    devserver::Account taken = MakeAccount("c");
    taken.username = "name-a";
    EXPECT_FALSE(store.CreateAccount(taken, ""));
    ASSERT_TRUE(store.CreateAccount(MakeAccount("d"), ""));
    devserver::Account d;
    ASSERT_TRUE(store.GetAccount("d", d));
    EXPECT_EQ(d.customId, "custom-d");
}

TEST(StoreTest, ALookUpLeavesNoLockForAnotherConnectionToTheFile) {
    StoreFile file("lock");
    devserver::Store reader, writer;
    OpenOrFail(reader, file.Path());
    OpenOrFail(writer, file.Path());
    ASSERT_TRUE(writer.CreateAccount(MakeAccount("a"), ""));
    std::string userId;
    ASSERT_TRUE(reader.FindUserIdByCustomId("custom-a", userId));
    // The reader's statement, stopped at its row, would keep the file
    // shared and the writer's commit waiting until it gives up.
    EXPECT_TRUE(writer.CreateAccount(MakeAccount("b"), ""));
    EXPECT_TRUE(reader.FindUserIdByCustomId("custom-b", userId));
    EXPECT_EQ(userId, "b");
}

TEST(StoreTest, AStoreOpenedAgainWorksOnTheNewDatabaseOnly) {
    StoreFile first("first"), second("second");
    devserver::Store store;
    OpenOrFail(store, first.Path());
    ASSERT_TRUE(store.CreateAccount(MakeAccount("a"), ""));
    std::string userId;
    ASSERT_TRUE(store.FindUserIdByCustomId("custom-a", userId));

    OpenOrFail(store, second.Path());
    EXPECT_FALSE(store.FindUserIdByCustomId("custom-a", userId));
    ASSERT_TRUE(store.CreateAccount(MakeAccount("b"), ""));

    devserver::Store check;
    OpenOrFail(check, first.Path());
    EXPECT_TRUE(check.FindUserIdByCustomId("custom-a", userId));
    EXPECT_FALSE(check.FindUserIdByCustomId("custom-b", userId));
}

TEST(StoreTest, AStoreThatIsNotOpenFailsEveryCall) {
    devserver::Store store;
    std::string userId;
    devserver::Account account;
    EXPECT_FALSE(store.FindUserIdByCustomId("custom-a", userId));
    EXPECT_FALSE(store.GetAccount("a", account));
    EXPECT_FALSE(store.CreateAccount(MakeAccount("a"), ""));
    EXPECT_FALSE(store.Begin());
}

// The module's read queries: values go in as bound parameters only, and a
// text that would write, or run a second statement, runs nothing.
TEST(StoreTest, ModuleQueriesBindTheirValuesAndOnlyRead) {
    devserver::Store store;
    OpenOrFail(store, ":memory:");
    ASSERT_TRUE(store.CreateAccount(MakeAccount("a"), ""));
    ASSERT_TRUE(store.CreateAccount(MakeAccount("b"), ""));
    using nlohmann::json;
    json rows;
    std::string error;
    ASSERT_TRUE(store.QueryRows("SELECT id, create_time FROM users WHERE username = $1 OR id = $2",
                                json::array({"name-b", "x' OR '1'='1"}), rows, error))
        << error;
    EXPECT_EQ(rows, json::parse(R"([{"id":"b","create_time":1}])"));
    ASSERT_TRUE(store.QueryRows("SELECT COUNT(*) AS n FROM users WHERE create_time < ?",
                                json::array({2}), rows, error))
        << error;
    EXPECT_EQ(rows, json::parse(R"([{"n":2}])"));

    const struct {
        const char* sql;
        json params;
    } refused[] = {
        {"DELETE FROM users", json::array()},
        {"UPDATE users SET display_name = $1", json::array({"x"})},
        {"SELECT id FROM users; DELETE FROM users", json::array()},
        {"SELECT id FROM users WHERE id = $1", json::array()},
        {"SELECT id FROM users", json::array({"extra"})},
        {"SELECT id FROM users WHERE id = $1", json::array({json::object()})},
        {"SELECT nothing FROM nowhere", json::array()},
        {"", json::array()},
    };
    for (const auto& c : refused) {
        error.clear();
        EXPECT_FALSE(store.QueryRows(c.sql, c.params, rows, error)) << c.sql;
        EXPECT_FALSE(error.empty()) << c.sql;
    }
    ASSERT_TRUE(store.QueryRows("SELECT COUNT(*) AS n FROM users", json::array(), rows, error));
    EXPECT_EQ(rows[0]["n"], 2);
}

}  // namespace
