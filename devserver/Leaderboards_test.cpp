// The server's leaderboards: the record routes the client posts and reads
// with, the module's board procedures and who may call them, and the support
// tools' read queries, which run only the query builder's grammar with every
// value bound.
#include <algorithm>
#include <cctype>

#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

constexpr const char* ADMIN = "lb-admin";

// The board id as one path segment.
std::string Segment(const std::string& id) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : id) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

class LeaderboardsTest : public DevServerTest {
protected:
    void StartWithAdmin() {
        StartServer(SURVIVOR_SERVER_DIR,
                    [](devserver::DevServerOptions& o) { o.admins = {ADMIN}; });
    }

    Reply Post(const Player& p, const std::string& board, const json& body) {
        return Request(http::verb::post, "/v2/leaderboard/" + Segment(board), body.dump(),
                       Bearer(p.token));
    }
    Reply Post(const Player& p, const std::string& board, int64_t score, int64_t subscore = 0) {
        return Post(p, board,
                    {{"score", std::to_string(score)},
                     {"subscore", std::to_string(subscore)},
                     {"metadata", json{{"display_name", p.id.substr(0, 4)}}.dump()}});
    }
    Reply Top(const Player& p, const std::string& board, int limit,
              const std::string& cursor = "") {
        std::string target = "/v2/leaderboard/" + board + "?limit=" + std::to_string(limit);
        if (!cursor.empty())
            target += "&cursor=" + cursor;
        return Request(http::verb::get, target, "", Bearer(p.token));
    }
    Reply Around(const Player& p, const std::string& board, const std::string& owner, int limit) {
        return Request(
            http::verb::get,
            "/v2/leaderboard/" + board + "/owner/" + owner + "?limit=" + std::to_string(limit), "",
            Bearer(p.token));
    }
    // The owners of a listing's records, in order.
    static std::vector<std::string> Owners(const Reply& r) {
        std::vector<std::string> owners;
        for (const json& record : r.body.value("records", json::array()))
            owners.push_back(record.value("owner_id", std::string()));
        return owners;
    }
    // "custom_query" through an admin's session (or the given one); the rows
    // of a success, null for a refusal.
    json CustomQuery(const std::string& token, const std::string& text, int* status = nullptr) {
        const Reply r = Rpc(token, "custom_query", text);
        if (status != nullptr)
            *status = r.status;
        if (r.status != 200)
            return nullptr;
        return Payload(r).value("rows", json());
    }
};

TEST_F(LeaderboardsTest, RecordsRankByScoreThenSubScoreAndKeepEachPlayersBest) {
    StartServer();
    std::vector<Player> players;
    for (const char* id :
         {"lb-player-a", "lb-player-b", "lb-player-c", "lb-player-d", "lb-player-e"})
        players.push_back(NewPlayer(id));
    const Player& a = players[0];

    // Until the module creates the board, a post is refused with the text
    // the client matches.
    Reply r = Post(a, "global_lb", 10);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body.value("message", std::string()), "Leaderboard not found.");
    ASSERT_EQ(Rpc(a.token, "create_leaderboard", "global_lb").status, 200);
    // Creating it again changes nothing.
    ASSERT_EQ(Rpc(a.token, "create_leaderboard", "global_lb").status, 200);

    // Scores and sub-scores: b 50/1, d 50/3, a 40, e 40 later, c 10.
    ASSERT_EQ(Post(players[1], "global_lb", 50, 1).status, 200);
    ASSERT_EQ(Post(players[3], "global_lb", 50, 3).status, 200);
    ASSERT_EQ(Post(a, "global_lb", 40).status, 200);
    m_nowMs += 5000;
    ASSERT_EQ(Post(players[4], "global_lb", 40).status, 200);
    r = Post(players[2], "global_lb", 10);
    ASSERT_EQ(r.status, 200) << r.text;
    EXPECT_EQ(r.body.value("rank", std::string()), "5");
    EXPECT_EQ(r.body.value("score", std::string()), "10");

    // A worse score is counted and leaves the best; a better one replaces it.
    r = Post(a, "global_lb", 5, 99);
    ASSERT_EQ(r.status, 200);
    EXPECT_EQ(r.body.value("score", std::string()), "40");
    EXPECT_EQ(r.body.value("subscore", std::string()), "0");
    EXPECT_EQ(r.body.value("num_score", 0), 2);
    EXPECT_EQ(r.body.value("rank", std::string()), "3");

    const std::vector<std::string> byRank = {players[3].id, players[1].id, a.id, players[4].id,
                                             players[2].id};
    r = Top(a, "global_lb", 3);
    ASSERT_EQ(r.status, 200) << r.text;
    EXPECT_EQ(Owners(r), std::vector<std::string>(byRank.begin(), byRank.begin() + 3));
    EXPECT_EQ(r.body["records"][0].value("rank", std::string()), "1");
    EXPECT_EQ(json::parse(r.body["records"][0].value("metadata", std::string())),
              (json{{"display_name", players[3].id.substr(0, 4)}}));
    const std::string next = r.body.value("next_cursor", std::string());
    ASSERT_FALSE(next.empty());
    r = Top(a, "global_lb", 3, next);
    EXPECT_EQ(Owners(r), std::vector<std::string>(byRank.begin() + 3, byRank.end()));
    EXPECT_EQ(r.body.value("next_cursor", std::string()), "");

    // Around an owner: the owner in the middle, the window kept full at the
    // ends, nothing for an owner without a record.
    EXPECT_EQ(Owners(Around(a, "global_lb", a.id, 3)),
              std::vector<std::string>(byRank.begin() + 1, byRank.begin() + 4));
    EXPECT_EQ(Owners(Around(a, "global_lb", players[2].id, 3)),
              std::vector<std::string>(byRank.begin() + 2, byRank.end()));
    EXPECT_EQ(Owners(Around(a, "global_lb", players[3].id, 2)),
              std::vector<std::string>(byRank.begin(), byRank.begin() + 2));
    const Player none = NewPlayer("lb-none");
    r = Around(none, "global_lb", none.id, 3);
    ASSERT_EQ(r.status, 200);
    EXPECT_TRUE(Owners(r).empty());
    EXPECT_EQ(Around(a, "global_lb.zz", a.id, 3).body.value("message", std::string()),
              "Leaderboard not found.");
}

TEST_F(LeaderboardsTest, APlayerWritesOnlyItsOwnRecordAndMalformedWritesAreRefused) {
    StartServer();
    const Player rook = NewPlayer("lb-rook");
    const Player ash = NewPlayer("lb-ash");
    ASSERT_EQ(Rpc(rook.token, "create_leaderboard", "global_lb").status, 200);
    ASSERT_EQ(Post(ash, "global_lb", 3).status, 200);

    // Naming another owner in the body writes the caller's own record.
    Reply r = Post(rook, "global_lb", {{"score", "900"}, {"owner_id", ash.id}});
    ASSERT_EQ(r.status, 200) << r.text;
    EXPECT_EQ(r.body.value("owner_id", std::string()), rook.id);
    r = Top(rook, "global_lb", 10);
    EXPECT_EQ(Owners(r), (std::vector<std::string>{rook.id, ash.id}));
    EXPECT_EQ(r.body["records"][1].value("score", std::string()), "3");

    const struct {
        const char* what;
        json body;
    } malformed[] = {
        {"a score that is not a number", {{"score", "12abc"}}},
        {"a score past 64 bits", {{"score", "99999999999999999999"}}},
        {"a score of another type", {{"score", json::array({1})}}},
        {"metadata that is not an object", {{"score", "1"}, {"metadata", "[1]"}}},
        {"metadata that is not text", {{"score", "1"}, {"metadata", {{"a", 1}}}}},
    };
    for (const auto& c : malformed) {
        r = Post(rook, "global_lb", c.body);
        EXPECT_EQ(r.status, 400) << c.what << ": " << r.text;
    }
    EXPECT_EQ(Top(rook, "global_lb", 0).status, 400);
    EXPECT_EQ(Top(rook, "global_lb", 101).status, 400);
    EXPECT_EQ(Top(rook, "global_lb", 5, "bm90LWEtbnVtYmVy").status, 400);
    // Without a session nothing is written or read.
    EXPECT_EQ(Request(http::verb::post, "/v2/leaderboard/global_lb", R"({"score":"1"})").status,
              401);
    r = Top(rook, "global_lb", 10);
    EXPECT_EQ(r.body["records"][0].value("score", std::string()), "900");
}

TEST_F(LeaderboardsTest, OnlyTheGlobalBoardAndItsTwoLetterPartitionsCanBeCreated) {
    StartServer();
    const Player p = NewPlayer("lb-creator");
    const struct {
        const char* id;
        bool created;
    } cases[] = {
        {"global_lb", true},
        {"global_lb.es", true},
        {"global_lb.fr", true},
        {"global_lb.ES", false},
        {"global_lb.esp", false},
        {"global_lb.e", false},
        {"global_lb.e1", false},
        {"global_lb.", false},
        {"global_lb.es.x", false},
        {"global_lbx", false},
        {"weekly", false},
        {"", false},
        {"global_lb.es'; DROP TABLE leaderboard; --", false},
    };
    for (const auto& c : cases) {
        const Reply created = Rpc(p.token, "create_leaderboard", c.id);
        EXPECT_EQ(created.status, c.created ? 200 : 400) << c.id << ": " << created.text;
        if (*c.id == '\0')
            continue;
        EXPECT_EQ(Post(p, c.id, 1).status, c.created ? 200 : 404) << c.id;
    }
}

TEST_F(LeaderboardsTest, OnlyAdministratorsDropBoardsAndRunQueries) {
    StartWithAdmin();
    const Player admin = NewPlayer(ADMIN);
    const Player player = NewPlayer("lb-player");
    ASSERT_EQ(Rpc(player.token, "create_leaderboard", "global_lb.es").status, 200);
    ASSERT_EQ(Post(player, "global_lb.es", 7).status, 200);

    Reply r = Rpc(player.token, "drop_leaderboard", "global_lb.es");
    EXPECT_EQ(r.status, 403) << r.text;
    int status = 0;
    EXPECT_TRUE(CustomQuery(player.token, "SELECT * FROM users;", &status).is_null());
    EXPECT_EQ(status, 403);
    r = Top(player, "global_lb.es", 10);
    EXPECT_EQ(Owners(r), std::vector<std::string>{player.id});

    // The server's own tools, with the http key, may do both.
    r = Request(http::verb::post, std::string("/v2/rpc/custom_query?http_key=") + HTTP_KEY,
                json("SELECT * FROM leaderboard_record;").dump());
    ASSERT_EQ(r.status, 200) << r.text;
    EXPECT_EQ(Payload(r)["rows"].size(), 1u);

    ASSERT_EQ(Rpc(admin.token, "drop_leaderboard", "global_lb.es").status, 200);
    r = Post(player, "global_lb.es", 8);
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(CustomQuery(admin.token, "SELECT * FROM leaderboard_record;"), json::array());
}

TEST_F(LeaderboardsTest, QueriesReadOnlyTheAllowedColumnsWithSqlPrecedence) {
    StartWithAdmin();
    const Player admin = NewPlayer(ADMIN);
    ASSERT_EQ(Rpc(admin.token, "create_leaderboard", "global_lb").status, 200);
    std::vector<Player> players;
    for (const char* id : {"lb-query-1", "lb-query-2", "lb-query-3"})
        players.push_back(NewPlayer(id));
    for (size_t i = 0; i < players.size(); ++i)
        ASSERT_EQ(Post(players[i], "global_lb", static_cast<int64_t>(10 * (i + 1))).status, 200);

    json rows = CustomQuery(admin.token, "SELECT * FROM users WHERE id = '" + players[1].id + "';");
    ASSERT_TRUE(rows.is_array());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("id", std::string()), players[1].id);
    // Sign-in ids and the account's metadata are never shown.
    for (const char* secret : {"custom_id", "metadata", "device_id"})
        EXPECT_FALSE(rows[0].contains(secret)) << secret;

    rows = CustomQuery(admin.token,
                       "SELECT * FROM leaderboard_record WHERE score >= '20' ORDER BY score DESC;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value("owner_id", std::string()), players[2].id);
    EXPECT_EQ(rows[0].value("score", 0), 30);

    // AND binds closer than OR: one player by both conditions, or any score of 10.
    rows = CustomQuery(admin.token,
                       "SELECT * FROM leaderboard_record WHERE score = '10' OR "
                       "owner_id = '" +
                           players[2].id + "' AND score = '30' ORDER BY score ASC;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].value("score", 0), 10);
    EXPECT_EQ(rows[1].value("score", 0), 30);

    // Skipping and fetching, BETWEEN, NOT and LIKE.
    rows = CustomQuery(admin.token,
                       "SELECT * FROM leaderboard_record ORDER BY score ASC OFFSET 1 "
                       "ROWS FETCH NEXT 1 ROWS ONLY;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("score", 0), 20);
    rows = CustomQuery(admin.token,
                       "SELECT * FROM leaderboard_record WHERE NOT score BETWEEN "
                       "'15' AND '25' LIMIT 5;");
    EXPECT_EQ(rows.size(), 2u);
    rows = CustomQuery(admin.token, "SELECT * FROM storage WHERE collection LIKE 'display%';");
    EXPECT_TRUE(rows.is_array());
    for (const json& row : rows)
        EXPECT_FALSE(row.contains("value")) << row.dump();
    rows = CustomQuery(admin.token, "SELECT * FROM users WHERE username = 'nobody';");
    ASSERT_TRUE(rows.is_array());
    EXPECT_TRUE(rows.empty());
}

TEST_F(LeaderboardsTest, QueriesOutsideTheGrammarAreRefusedAndValuesAreBoundHarmlessly) {
    StartWithAdmin();
    const Player admin = NewPlayer(ADMIN);
    const Player rook = NewPlayer("lb-victim");
    ASSERT_EQ(Rpc(admin.token, "create_leaderboard", "global_lb").status, 200);
    ASSERT_EQ(Post(rook, "global_lb", 5).status, 200);
    const size_t users = CustomQuery(admin.token, "SELECT * FROM users;").size();
    ASSERT_EQ(users, 2u);

    const char* refused[] = {
        "DELETE FROM users;",
        "DROP TABLE users;",
        "SELECT * FROM users; DROP TABLE users;",
        "SELECT * FROM users WHERE id = 'x'; DELETE FROM leaderboard_record;",
        "SELECT * FROM users WHERE name; DROP TABLE users = 'x';",
        "SELECT * FROM users WHERE name; DROP TABLE users;",
        "SELECT custom_id FROM users;",
        "SELECT * FROM users WHERE custom_id = 'x';",
        "SELECT * FROM users ORDER BY custom_id ASC;",
        "SELECT * FROM user_device;",
        "SELECT * FROM sqlite_master;",
        "SELECT * FROM storage WHERE value LIKE '%';",
        "SELECT * FROM users WHERE id = 'x' -- ';",
        "SELECT * FROM users WHERE (id = 'x');",
        "SELECT * FROM users WHERE id != 'x';",
        "SELECT * FROM users WHERE id = x;",
        "SELECT * FROM users WHERE id = 'unclosed;",
        "SELECT * FROM users WHERE id = 'a' UNION SELECT * FROM user_device;",
        "SELECT * FROM leaderboard_record WHERE score BETWEEN '1';",
        "SELECT * FROM leaderboard_record WHERE score BETWEEN '1' OR '2';",
        "SELECT * FROM users ORDER BY id;",
        "SELECT * FROM users LIMIT 5000;",
        "SELECT * FROM users",
        "SELECT * FROM users;;",
        "",
    };
    for (const char* text : refused) {
        int status = 0;
        EXPECT_TRUE(CustomQuery(admin.token, text, &status).is_null()) << text;
        EXPECT_EQ(status, 400) << text;
    }

    // A value holding quotes is one bound text: it matches nothing.
    json rows =
        CustomQuery(admin.token, "SELECT * FROM users WHERE username = 'x'' OR ''1''=''1';");
    ASSERT_TRUE(rows.is_array());
    EXPECT_TRUE(rows.empty());
    rows = CustomQuery(admin.token,
                       "SELECT * FROM users WHERE id = '''; DROP TABLE users; --' OR id LIKE '%';");
    EXPECT_EQ(rows.size(), users);

    // Nothing ran: the accounts, their sign-ins and the board are all there.
    EXPECT_EQ(CustomQuery(admin.token, "SELECT * FROM users;").size(), users);
    EXPECT_EQ(Request(http::verb::post, "/v2/account/authenticate/custom?create=false",
                      json{{"id", "lb-victim"}}.dump(), Basic(SERVER_KEY))
                  .status,
              200);
    EXPECT_EQ(Owners(Top(rook, "global_lb", 10)), std::vector<std::string>{rook.id});
}

}  // namespace
