// The support tools' query builder: the text it writes for the server, the
// operator check, and the logged result table.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/Query.h"
#include "platform/log/Debug.h"

using namespace game;

namespace {

// The query is made by a function, so it is built inside the test's loop and a row can change it
// step by step first. The text is compared whole, closing semicolon included.
struct BuilderCase {
    const char* what;
    std::function<Query()> build;
    const char* text;
};

// The rows fix how skip and limit combine: 20 and 10 give OFFSET with FETCH NEXT, 0 and 5 give a
// plain LIMIT, and a limit of -1 or 0 writes no limit at all.
TEST(QueryTest, TheBuilderWritesTheQueryTextTheServerParses) {
    const BuilderCase cases[] = {
        {"no condition, sort, skip or limit", [] { return Query(); }, "SELECT * FROM users;"},
        {"skip and limit", [] { return Query(CollectionType::users, "", false, 20, 10); },
         "SELECT * FROM users OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY;"},
        {"limit without skip", [] { return Query(CollectionType::storage, "", false, 0, 5); },
         "SELECT * FROM storage LIMIT 5;"},
        {"skip without limit", [] { return Query(CollectionType::storage, "", false, 3, -1); },
         "SELECT * FROM storage OFFSET 3 ROWS;"},
        {"descending sort",
         [] { return Query(CollectionType::leaderboard_record, "score", true, 0, 0); },
         "SELECT * FROM leaderboard_record ORDER BY score DESC;"},
        {"ascending sort with everything",
         [] {
             // The condition is added after the sort and paging values were given, yet WHERE comes
             // out ahead of ORDER BY: the order of the clauses doesn't follow the order of the
             // calls.
             return Query(CollectionType::users, "create_time", false, 1, 2).And("location", "ES");
         },
         "SELECT * FROM users WHERE location = 'ES' ORDER BY create_time ASC OFFSET 1 ROWS "
         "FETCH NEXT 2 ROWS ONLY;"},
        {"conditions in call order, without parentheses",
         [] {
             // The first condition drops its connective, so this And writes no AND after WHERE.
             // With no parentheses, SQL binds AND tighter than OR: the server reads 'FR' together
             // with the NOT that follows it.
             return Query()
                 .And("location", "ES")
                 .Or("location", "FR")
                 .AndNot("username", "bot", "<>")
                 .OrNot("create_time", "5", ">=");
         },
         "SELECT * FROM users WHERE location = 'ES' OR location = 'FR' AND NOT username <> "
         "'bot' OR NOT create_time >= '5';"},
        {"the LIKE forms and the wildcard",
         [] {
             // A last argument of true appends the % sign, so "Rook" becomes 'Rook%'. Without it
             // the pattern stays as passed: "Bot%" keeps its own sign and "a_" gets none.
             return Query()
                 .Like("display_name", "Rook", true)
                 .NotLike("display_name", "Bot%")
                 .OrLike("username", "a_")
                 .OrNotLike("username", "z", true);
         },
         "SELECT * FROM users WHERE display_name LIKE 'Rook%' AND NOT display_name LIKE 'Bot%' "
         "OR username LIKE 'a_' OR NOT username LIKE 'z%';"},
        {"a quote inside a value is doubled",
         [] { return Query().And("display_name", "x' OR '1'='1"); },
         "SELECT * FROM users WHERE display_name = 'x'' OR ''1''=''1';"},
        {"ready-made conditions; blank conditions are replaced",
         [] {
             // Three blanks must count as no condition. If they were kept, the expected text would
             // have extra blanks and an AND straight after WHERE.
             Query q;
             q.m_conditions = "   ";
             return q.AndCondition("score BETWEEN '1' AND '5'").OrCondition("score > '90'");
         },
         "SELECT * FROM users WHERE score BETWEEN '1' AND '5' OR score > '90';"},
    };
    for (const BuilderCase& c : cases)
        EXPECT_EQ(c.build().ToString(), c.text) << c.what;
}

TEST(QueryTest, OnlyTheListedOperatorsPassAndAnyOtherBecomesEquals) {
    platform::LogCapture log;
    for (const char* op : {">=", "=", "<", ">", "LIKE", "<>", "<=", "BETWEEN"})
        EXPECT_EQ(Query::CheckOp(op), op);
    // This has to come before the next loop, whose refused operators log errors into the same
    // capture.
    EXPECT_EQ(log.Count(platform::LogType::Error), 0u);

    // The match is exact: lower-case "like" is refused although "LIKE" passes, and the empty text
    // is refused too.
    for (const char* op : {"!=", "like", "==", "; DROP TABLE users", ""})
        EXPECT_EQ(Query::CheckOp(op), "=") << op;
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Operator \"!=\" not supported! Using \"=\" instead!"));
    // The query still gets a condition, with "=".
    EXPECT_EQ(Query().And("score", "3", "!=").ToString(), "SELECT * FROM users WHERE score = '3';");
}

TEST(QueryTest, TheLoggedResultIsATableOfTheFirstRowsColumns) {
    {
        // The block gives the two empty results a capture of their own, so the exact list of lines
        // below holds the three-row result alone.
        platform::LogCapture log;
        NakamaSessionManager::LogQueryResult(std::nullopt);
        NakamaSessionManager::LogQueryResult(std::vector<ServerDictionary>{});
        // Without this count the loop would also pass on an empty log. Each of the two calls logs
        // one entry.
        ASSERT_EQ(log.Entries().size(), 2u);
        for (const platform::LogEntry& e : log.Entries())
            EXPECT_EQ(e.message, "Query Result Rows: 0\n" + std::string(36, '-'));
    }
    platform::LogCapture log;
    NakamaSessionManager::LogQueryResult(std::vector<ServerDictionary>{
        {{"id", "u1"}, {"score", 7}},
        {{"id", "u2"}},      // no score: an empty field
        ServerDictionary(),  // an element that was not an object
    });
    std::vector<std::string> lines;
    for (const platform::LogEntry& e : log.Entries())
        lines.push_back(e.message);
    const std::vector<std::string> expected = {
        "Query Result Rows: 3, Columns: 2\n" + std::string(36, '-'),
        "Column Names: id, score\n",
        "Row[0]: u1, 7\n",
        "Row[1]: u2, \n",
        "Row[2]: , \n",
    };
    // Comparing the whole list also fails on a missing, extra or reordered line.
    EXPECT_EQ(lines, expected);
}

}  // namespace
