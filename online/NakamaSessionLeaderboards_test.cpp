// The session's leaderboards and the support tools' queries, played against
// survivor-devserver with the game's module: posts to the global board and
// the country partition (creating each on the way), the rows around the
// player, and queries that only an administrator may run, in the server's
// grammar only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "online/NakamaSessionManager.h"
#include "online/Query.h"
#include "online/SessionTestSupport.h"

using namespace game;
using namespace game::session_test;

namespace {

// "create_leaderboard" that answers success and creates nothing, counting
// its calls, in place of the module's own.
constexpr const char* FAKE_CREATE_MODULE = R"(
local nk = require("nakama")
local created = 0
nk.register_rpc(function(_, _)
  created = created + 1
  return nil
end, "create_leaderboard")
nk.register_rpc(function(_, _)
  return nk.json_encode({ count = created })
end, "test_created_count")
)";

class LeaderboardsTest : public NakamaSessionManagerTest {
protected:
    // Every answer of one post call, in the order they came.
    std::vector<bool> PostAndWait(
        const std::function<void(NakamaSessionManager::DoneCallback)>& post, size_t answers = 1) {
        std::vector<bool> results;
        post([&results](bool ok) { results.push_back(ok); });
        EXPECT_TRUE(Pump([&] { return results.size() >= answers; }));
        return results;
    }

    struct Rows {
        bool done = false;
        bool success = false;
        std::optional<std::vector<LeaderboardRowData>> rows;
    };
    Rows ReadAndWait(const std::function<void(NakamaSessionManager::LeaderboardCallback)>& read) {
        Rows out;
        read([&out](bool ok, std::optional<std::vector<LeaderboardRowData>> rows) {
            out.done = true;
            out.success = ok;
            out.rows = std::move(rows);
        });
        EXPECT_TRUE(Pump([&] { return out.done; }));
        return out;
    }
    static std::vector<int64_t> Ranks(const Rows& r) {
        std::vector<int64_t> ranks;
        if (r.rows)
            for (const LeaderboardRowData& row : *r.rows)
                ranks.push_back(row.rank);
        return ranks;
    }

    struct QueryOutcome {
        bool done = false;
        bool success = false;
        NakamaSessionManager::QueryRows rows;
    };
    QueryOutcome QueryAndWait(NakamaSessionManager* session, const Query& query) {
        QueryOutcome out;
        session->Query(query, [&out](bool ok, NakamaSessionManager::QueryRows rows) {
            out.done = true;
            out.success = ok;
            out.rows = std::move(rows);
        });
        EXPECT_TRUE(Pump([&] { return out.done; }));
        return out;
    }

    bool SetLocation(NakamaSessionManager* session, const std::string& location) {
        std::vector<bool> done = PostAndWait([&](NakamaSessionManager::DoneCallback cb) {
            session->SetPlayerData("", "", "", location, "", std::move(cb));
        });
        return !done.empty() && done[0];
    }

    // Another player's score on a board, through a client of its own.
    void PostAs(const std::string& customId, const std::string& username, const std::string& board,
                int64_t score) {
        platform::GameServerConfig config;
        config.port = m_port;
        config.serverKey = SERVER_KEY;
        platform::GameServerClient client(config);
        platform::GameSession session;
        client.AuthenticateCustom(
            customId, username, true,
            [&](const platform::GameServerError& e, const platform::GameSession& s) {
                EXPECT_TRUE(e.Ok()) << e.message;
                session = s;
            });
        ASSERT_TRUE(Pump([&] {
            client.DispatchCallbacks();
            return session.IsValid();
        }));
        m_tokens.push_back(session.AuthToken());
        bool written = false;
        client.WriteLeaderboardRecord(
            session, board, score, 0, "{}",
            [&](const platform::GameServerError& e, const platform::LeaderboardRecord&) {
                EXPECT_TRUE(e.Ok()) << e.message;
                written = true;
            });
        ASSERT_TRUE(Pump([&] {
            client.DispatchCallbacks();
            return written;
        }));
    }

    // The metadata text of the owner's record as the server holds it.
    std::string ServerMetadata(const std::string& board, const std::string& owner) {
        devserver::Store store;
        std::string error;
        EXPECT_TRUE(store.Open(m_database, error)) << error;
        devserver::LeaderboardInfo info;
        devserver::LeaderboardRecordRow record;
        if (!store.GetLeaderboard(board, info) || !store.GetLeaderboardRecord(info, owner, record))
            return {};
        return record.metadata;
    }

    // The board's records as the server holds them: (owner, score, sub-score).
    std::vector<std::tuple<std::string, int64_t, int64_t>> ServerRecords(const std::string& board) {
        devserver::Store store;
        std::string error;
        EXPECT_TRUE(store.Open(m_database, error)) << error;
        devserver::LeaderboardInfo info;
        std::vector<std::tuple<std::string, int64_t, int64_t>> out;
        if (!store.GetLeaderboard(board, info))
            return out;
        for (const devserver::LeaderboardRecordRow& r : store.ListLeaderboardRecords(info, 0, 100))
            out.emplace_back(r.ownerId, r.score, r.subscore);
        return out;
    }
};

TEST_F(LeaderboardsTest, AScoreGoesToTheCountryPartitionAndTheGlobalBoardCreatingThemOnTheWay) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    const std::string me = session->CurrentSession()->UserId();
    ASSERT_TRUE(SetLocation(session, "ES"));
    bool named = false;
    session->SetUniqueDisplayName("Rook", [&](bool ok, const std::string&) { named = ok; });
    ASSERT_TRUE(Pump([&] { return named; }));

    // Neither board exists yet: each post creates its board and posts again.
    EXPECT_EQ(PostAndWait([&](auto cb) { session->PostToLeaderboard(120, 3, std::move(cb)); }, 2),
              (std::vector<bool>{true, true}));
    using Record = std::tuple<std::string, int64_t, int64_t>;
    EXPECT_EQ(ServerRecords("global_lb"), std::vector<Record>{Record(me, 120, 3)});
    EXPECT_EQ(ServerRecords("global_lb.es"), std::vector<Record>{Record(me, 120, 3)});

    // The full form: the partition in lower case, custom data in the metadata.
    EXPECT_EQ(PostAndWait([&](auto cb) {
                  session->PostToLeaderboard("global_lb", "FR", 7, 1,
                                             ServerDictionary{{"skin", "red"}}, std::move(cb));
              }),
              std::vector<bool>{true});
    EXPECT_EQ(ServerRecords("global_lb.fr"), std::vector<Record>{Record(me, 7, 1)});
    // The metadata's keys in their order, the custom data as JSON text.
    EXPECT_EQ(ServerMetadata("global_lb.fr", me),
              R"({"display_name":"Rook","custom_data":"{\"skin\":\"red\"}"})");
    EXPECT_EQ(ServerMetadata("global_lb", me), R"({"display_name":"Rook","custom_data":null})");

    for (const auto& read :
         std::vector<std::function<void(NakamaSessionManager::LeaderboardCallback)>>{
             [&](auto cb) { session->GetLeaderboard(std::move(cb)); },
             [&](auto cb) { session->GetPartition("ES", std::move(cb)); },
             [&](auto cb) { session->GetCountryLeaderboard(std::move(cb)); }}) {
        const Rows r = ReadAndWait(read);
        ASSERT_TRUE(r.success);
        ASSERT_TRUE(r.rows && r.rows->size() == 1u);
        const LeaderboardRowData& row = r.rows->front();
        EXPECT_EQ(row.Id(), me);
        EXPECT_EQ(row.name, "Rook");
        EXPECT_EQ(row.rank, 1);
        EXPECT_EQ(row.score1, 120);
        EXPECT_EQ(row.score2, 3);
        EXPECT_FALSE(row.customData.has_value());
        EXPECT_EQ(row.ToString(), "#1, Rook, 120, 3, ");
    }
    const Rows fr = ReadAndWait([&](auto cb) { session->GetPartition("fr", std::move(cb)); });
    ASSERT_TRUE(fr.rows && fr.rows->size() == 1u);
    EXPECT_EQ(fr.rows->front().customData, (ServerDictionary{{"skin", "red"}}));
    EXPECT_EQ(fr.rows->front().ToString(), "#1, Rook, 7, 1, skin: red");
}

TEST_F(LeaderboardsTest, ThePlayerOutsideAFullTopListIsShownAfterItWithoutRepeats) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    const std::string me = session->CurrentSession()->UserId();
    ASSERT_EQ(
        PostAndWait([&](auto cb) { session->PostToLeaderboard("global_lb", 5, std::move(cb)); }),
        std::vector<bool>{true});
    const char* others[] = {"lb-one", "lb-two", "lb-three", "lb-four", "lb-five"};
    for (int i = 0; i < 5; ++i)
        PostAs(std::string(others[i]) + "-id", others[i], "global_lb", 100 - 10 * i);

    auto read = [&](int top, int around) {
        return ReadAndWait([&](auto cb) {
            session->GetLeaderboard("global_lb", std::nullopt, top, around, std::move(cb));
        });
    };
    // Ranks 1 to 3, then the two around the player (rank 6): 5 and 6,
    // named by their user names.
    Rows r = read(3, 2);
    ASSERT_TRUE(r.success);
    EXPECT_EQ(Ranks(r), (std::vector<int64_t>{1, 2, 3, 5, 6}));
    EXPECT_EQ((*r.rows)[3].name, "lb-five");
    EXPECT_EQ((*r.rows)[4].Id(), me);
    EXPECT_EQ((*r.rows)[4].score1, 5);
    // Around rows ranked within the top are left out.
    EXPECT_EQ(Ranks(read(5, 3)), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    // A short top list is the whole board: no rows around.
    EXPECT_EQ(Ranks(read(10, 2)), (std::vector<int64_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Ranks(read(3, 0)), (std::vector<int64_t>{1, 2, 3}));

    // The player inside the top list gets the top list alone.
    ASSERT_EQ(
        PostAndWait([&](auto cb) { session->PostToLeaderboard("global_lb", 95, std::move(cb)); }),
        std::vector<bool>{true});
    r = read(3, 2);
    EXPECT_EQ(Ranks(r), (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ((*r.rows)[1].Id(), me);
}

TEST_F(LeaderboardsTest, PostsAndReadsFailUntilTheSessionIsReady) {
    NakamaSessionManager* session = CreateSession(false);
    EXPECT_EQ(PostAndWait([&](auto cb) { session->PostToLeaderboard(1, std::move(cb)); }),
              std::vector<bool>{false});
    EXPECT_EQ(PostAndWait([&](auto cb) { session->PostToPartition("ES", 1, 2, std::move(cb)); }),
              std::vector<bool>{false});
    EXPECT_EQ(m_log.Count(platform::LogType::Error), 2u);
    EXPECT_TRUE(
        m_log.Contains(platform::LogType::Error, "[ERROR] Server not ready! Try again later"));
    m_log.Clear();
    // Reading reports the failure without a word.
    const Rows notReady = ReadAndWait([&](auto cb) { session->GetLeaderboard(std::move(cb)); });
    EXPECT_FALSE(notReady.success);
    EXPECT_FALSE(notReady.rows.has_value());
    EXPECT_EQ(m_log.Count(platform::LogType::Error), 0u);
}

TEST_F(LeaderboardsTest, ASecondNotFoundAfterTheBoardWasMadeEndsThePost) {
    const std::filesystem::path module =
        std::filesystem::path(ModuleDir(false)) / "zz_test_fake_create.lua";
    std::ofstream(module) << FAKE_CREATE_MODULE;
    StartServer();
    // Loaded now; other tests of this process keep the module's own.
    std::filesystem::remove(module);
    NakamaSessionManager* session = ReadySession();

    // The server answers the creation and makes nothing: the post ends
    // after exactly one creation.
    EXPECT_EQ(PostAndWait([&](auto cb) { session->PostToLeaderboard(10, std::move(cb)); }),
              std::vector<bool>{false});
    EXPECT_EQ(CallAndWait(session, "test_created_count", "").reply.value("count", -1), 1);

    const Rows missing = ReadAndWait([&](auto cb) { session->GetLeaderboard(std::move(cb)); });
    EXPECT_FALSE(missing.success);
    EXPECT_TRUE(m_log.Contains(platform::LogType::Error, "Context: GetLeaderboard"));

    m_log.Clear();
    const Rows country =
        ReadAndWait([&](auto cb) { session->GetCountryLeaderboard(std::move(cb)); });
    EXPECT_FALSE(country.success);
    EXPECT_TRUE(m_log.Contains(platform::LogType::Error, "[ERROR] Country not known!"));
}

TEST_F(LeaderboardsTest, ABoardOtherThanTheGlobalOneIsNotCreatedAndThePostFails) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    EXPECT_EQ(
        PostAndWait([&](auto cb) { session->PostToLeaderboard("weekly", 10, std::move(cb)); }),
        std::vector<bool>{false});
    EXPECT_EQ(PostAndWait([&](auto cb) { session->PostToPartition("ESP", 10, std::move(cb)); }),
              std::vector<bool>{false});
    EXPECT_TRUE(ServerRecords("weekly").empty());
    EXPECT_TRUE(ServerRecords("global_lb.esp").empty());
}

TEST_F(LeaderboardsTest, CustomQueriesAndDroppingBoardsAreForAdministratorsInTheServersGrammar) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    const std::string me = session->CurrentSession()->UserId();
    ASSERT_EQ(
        PostAndWait([&](auto cb) { session->PostToLeaderboard("global_lb", 42, std::move(cb)); }),
        std::vector<bool>{true});

    // A player who is not an administrator is refused both.
    QueryOutcome q = QueryAndWait(session, Query(CollectionType::users, "", false, 0, 0));
    EXPECT_FALSE(q.success);
    EXPECT_FALSE(q.rows.has_value());
    EXPECT_EQ(PostAndWait([&](auto cb) { session->DropLeaderboard("global_lb", std::move(cb)); }),
              std::vector<bool>{false});
    EXPECT_EQ(ServerRecords("global_lb").size(), 1u);

    // The server marks the account as an administrator (only it writes the flag).
    SetMetadata(me, R"({"is_admin":true})");
    session->Settings().m_verboseLogging = true;
    const Query mine = Query(CollectionType::users, "create_time", true, 0, 10).And("id", me);
    q = QueryAndWait(session, mine);
    ASSERT_TRUE(q.success);
    ASSERT_TRUE(q.rows && q.rows->size() == 1u);
    EXPECT_EQ(q.rows->front().value("id", std::string()), me);
    EXPECT_FALSE(q.rows->front().contains("custom_id"));
    EXPECT_TRUE(m_log.Contains(platform::LogType::Log, "Query = " + mine.ToString()));
    m_log.Clear();
    NakamaSessionManager::LogQueryResult(q.rows);
    EXPECT_TRUE(m_log.Contains(platform::LogType::Log, "Query Result Rows: 1, Columns: "));
    EXPECT_TRUE(m_log.Contains(platform::LogType::Log, "Row[0]: "));

    q = QueryAndWait(
        session,
        Query(CollectionType::leaderboard_record, "score", true, 0, 5).And("score", "40", ">="));
    ASSERT_TRUE(q.success);
    ASSERT_TRUE(q.rows && q.rows->size() == 1u);
    EXPECT_EQ(q.rows->front().value("owner_id", std::string()), me);
    EXPECT_EQ(q.rows->front().value("score", 0), 42);

    // Refused with nothing run: text outside the grammar, an unknown column;
    // a value with quotes is one bound text that matches nothing.
    const Query refused[] = {
        Query().AndCondition("id = 'x'; DROP TABLE users"),
        Query().AndCondition("1 = 1"),
        Query().And("custom_id", "x"),
        Query().And("name; DROP TABLE users", "x"),
        Query(CollectionType::storage, "value", false, 0, 0),
    };
    for (const Query& text : refused) {
        q = QueryAndWait(session, text);
        EXPECT_FALSE(q.success) << text.ToString();
    }
    q = QueryAndWait(session, Query().And("username", "x' OR '1'='1"));
    ASSERT_TRUE(q.success);
    ASSERT_TRUE(q.rows.has_value());
    EXPECT_TRUE(q.rows->empty());
    q = QueryAndWait(session, Query().And("id", me));
    EXPECT_TRUE(q.success && q.rows && q.rows->size() == 1u);
    EXPECT_EQ(ServerRecords("global_lb").size(), 1u);

    // The administrator drops the board: it is gone with its records.
    EXPECT_EQ(PostAndWait([&](auto cb) { session->DropLeaderboard("global_lb", std::move(cb)); }),
              std::vector<bool>{true});
    EXPECT_TRUE(ServerRecords("global_lb").empty());
    const Rows gone = ReadAndWait([&](auto cb) { session->GetLeaderboard(std::move(cb)); });
    EXPECT_FALSE(gone.success);
}

}  // namespace
