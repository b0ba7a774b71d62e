// The session's server rewards: the account-data hook and its reward index,
// the fetch and the shapes of its reply, rewards announced by notification,
// and consuming them on the server.
#include <gtest/gtest.h>

#include "online/SessionTestSupport.h"

using namespace game;
using namespace game::session_test;

namespace {

// Counts the calls of "all_rewards_consumed" in place of the module's own.
constexpr const char* CONSUMED_COUNTER_MODULE = R"(
local nk = require("nakama")
local consumed = 0
nk.register_rpc(function(_, _)
  consumed = consumed + 1
  return nil
end, "all_rewards_consumed")
nk.register_rpc(function(_, _)
  return nk.json_encode({ count = consumed })
end, "test_consumed_count")
)";

// Keeps every call and answers the latest one when the test says.
class RewardProcedures : public IRemoteProcedureClient {
public:
    void Rpc(const platform::GameSession&, const std::string& id, const std::string& payload,
             Reply reply) override {
        m_calls.emplace_back(id, payload);
        m_reply = std::move(reply);
    }
    size_t Count(const std::string& id) const {
        return static_cast<size_t>(std::count_if(m_calls.begin(), m_calls.end(),
                                                 [&](const auto& c) { return c.first == id; }));
    }
    void Answer(const std::string& payload) {
        ASSERT_TRUE(m_reply);
        Reply reply = std::move(m_reply);
        m_reply = nullptr;
        reply({}, payload);
    }
    std::vector<std::pair<std::string, std::string>> m_calls;
    Reply m_reply;
};

class RewardsTest : public SocketSessionTest {
protected:
    void StartRewardsServer() {
        const std::filesystem::path module =
            std::filesystem::path(ModuleDir(false)) / "zz_test_rewards_consumed.lua";
        std::ofstream(module) << CONSUMED_COUNTER_MODULE;
        StartServer();
        // Loaded now; other tests of this process keep the module's own.
        std::filesystem::remove(module);
    }

    // "send_reward" as the server's own tools call it; answers the key.
    std::string Grant(const std::string& userId, const nlohmann::json& value) {
        platform::GameServerConfig config;
        config.port = m_port;
        config.serverKey = SERVER_KEY;
        config.httpKey = HTTP_KEY;
        platform::GameServerClient client(config);
        std::string key;
        bool done = false;
        client.RpcWithHttpKey(
            "send_reward", nlohmann::json{{"target_id", userId}, {"value", value}}.dump(),
            [&](const platform::GameServerError& e, const platform::RpcResult& result) {
                done = true;
                EXPECT_TRUE(e.Ok()) << e.message;
                key = nlohmann::json::parse(result.payload, nullptr, false).value("key", "");
            });
        EXPECT_TRUE(Pump([&] {
            client.DispatchCallbacks();
            return done;
        }));
        return key;
    }

    // Another account-data load of the same sign-in, with this metadata.
    void ReloadAccount(NakamaSessionManager* session, const std::string& metadata) {
        SetMetadata(session->CurrentSession()->UserId(), metadata);
        session->SetState(SessionState::Connected);
        session->GetPlayerData();
        ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    }

    static void Announce(NakamaSessionManager* session, const std::string& key) {
        platform::ApiNotification n;
        n.subject = "REWARD";
        n.code = 1;
        n.content = R"({"key":")" + key + R"(","value":{"from":"notification"}})";
        session->Process(ApiNotificationCopy(n), false);
    }

    static std::vector<std::string> Keys(const NakamaSessionManager* session) {
        std::vector<std::string> keys;
        for (const ServerReward& r : session->Rewards())
            keys.push_back(r.m_key);
        return keys;
    }

    bool Consume(NakamaSessionManager* session, const std::string& key) {
        int result = -1;
        session->ConsumeReward(key, [&](bool ok) { result = ok; });
        EXPECT_TRUE(Pump([&] { return result >= 0; }));
        return result == 1;
    }

    int ConsumedCount(NakamaSessionManager* session) {
        const RpcOutcome out = CallAndWait(session, "test_consumed_count", "", true);
        return out.reply.value("count", -1);
    }
};

TEST_F(RewardsTest, TheRewardIndexOfEachAccountLoadDecidesWhetherToFetch) {
    StartServer();
    NakamaSessionManager* session = SocketSession();
    EXPECT_EQ(session->LastRewardIndex(), 0);
    auto owned = std::make_unique<RewardProcedures>();
    RewardProcedures* procedures = owned.get();
    session->SetRemoteProcedureClient(std::move(owned));
    const std::string fetchAnswer =
        R"({"entries":[{"key":"a","value":"{\"gold\":1}"},{"key":"b","value":"[1]"},)"
        R"({"value":"{\"gems\":2}"},{"key":"d"},{"key":"e","value":{"as":"object"}}]})";

    // An index of 0 (or none, or not an integer) empties the list.
    for (const char* metadata : {R"({"reward_index":0})", "{}", R"({"reward_index":"5"})",
                                 R"({"reward_index":5.5})", R"({"reward_index":-3})"}) {
        Announce(session, "n1");
        ReloadAccount(session, metadata);
        EXPECT_TRUE(session->Rewards().empty()) << metadata;
    }
    EXPECT_EQ(procedures->Count("get_all_rewards"), 0u);

    // A new index fetches once and replaces the list with what came back.
    Announce(session, "n1");
    ReloadAccount(session, R"({"reward_index":2})");
    ASSERT_EQ(procedures->Count("get_all_rewards"), 1u);
    EXPECT_EQ(procedures->m_calls.back().second, R"({"entry_count":10})");
    EXPECT_EQ(Keys(session), std::vector<std::string>{"n1"}) << "not before the reply";
    procedures->Answer(fetchAnswer);
    EXPECT_EQ(Keys(session), (std::vector<std::string>{"a", "b", "", "d", "e"}));
    EXPECT_EQ(session->Rewards()[0].m_value, (nlohmann::json{{"gold", 1}}));
    EXPECT_FALSE(session->Rewards()[1].m_value.has_value()) << "not an object";
    EXPECT_EQ(session->Rewards()[2].m_value, (nlohmann::json{{"gems", 2}}));
    EXPECT_FALSE(session->Rewards()[3].m_value.has_value());
    EXPECT_EQ(session->Rewards()[4].m_value, (nlohmann::json{{"as", "object"}}));
    EXPECT_EQ(session->LastRewardIndex(), 2);
    ReloadAccount(session, R"({"reward_index":2})");
    EXPECT_EQ(procedures->Count("get_all_rewards"), 1u) << "the same index is fetched once";

    // Answers without rewards, failures and malformed replies keep the list.
    struct Case {
        std::string answer;
        bool logsError;
    };
    const Case kept[] = {
        {R"({"entries":[]})", false},
        {"{}", false},
        {"", false},
        {R"({"entries":"x"})", true},
        {R"({"entries":[{"key":"z"},5]})", true},
        {R"({"error":"refused"})", true},
    };
    int index = 3;
    for (const Case& c : kept) {
        m_log.Clear();
        ReloadAccount(session, R"({"reward_index":)" + std::to_string(index++) + "}");
        procedures->Answer(c.answer);
        EXPECT_EQ(Keys(session).size(), 5u) << c.answer;
        EXPECT_EQ(m_log.Contains("[ERROR] get_all_rewards"), c.logsError) << c.answer;
    }

    // A REWARD notification goes before every fetched reward.
    Announce(session, "n2");
    EXPECT_EQ(Keys(session), (std::vector<std::string>{"n2", "a", "b", "", "d", "e"}));
    EXPECT_EQ(session->Rewards()[0].m_value, (nlohmann::json{{"from", "notification"}}));

    // Without the notifications setting the index is remembered but not
    // fetched, so it is not fetched later either; without the rewards
    // setting it is not even remembered.
    const size_t fetches = procedures->Count("get_all_rewards");
    session->Settings().m_getNotifications = false;
    ReloadAccount(session, R"({"reward_index":20})");
    EXPECT_EQ(session->LastRewardIndex(), 20);
    session->Settings().m_getNotifications = true;
    ReloadAccount(session, R"({"reward_index":20})");
    session->Settings().m_getRewards = false;
    ReloadAccount(session, R"({"reward_index":21})");
    EXPECT_EQ(session->LastRewardIndex(), 20);
    EXPECT_EQ(procedures->Count("get_all_rewards"), fetches);
    EXPECT_EQ(Keys(session).size(), 6u);
}

TEST_F(RewardsTest, GrantedRewardsAreFetchedAndConsumingTheLastTellsTheServerOnce) {
    StartRewardsServer();
    NakamaSessionManager* session = SocketSession();
    const std::string userId = session->CurrentSession()->UserId();

    // Each grant is announced live, newest first.
    const std::string first = Grant(userId, {{"coins", 50}});
    ASSERT_TRUE(Pump([&] { return session->Rewards().size() == 1; }));
    const std::string second = Grant(userId, {{"gems", 3}});
    ASSERT_TRUE(Pump([&] { return session->Rewards().size() == 2; }));
    EXPECT_EQ(Keys(session), (std::vector<std::string>{second, first}));

    // The next account load sees the new index and fetches them oldest first.
    session->SetState(SessionState::Connected);
    session->GetPlayerData();
    ASSERT_TRUE(Pump([&] { return !session->Rewards().empty() && Keys(session)[0] == first; }));
    EXPECT_EQ(Keys(session), (std::vector<std::string>{first, second}));
    EXPECT_EQ(session->Rewards()[0].m_value, (nlohmann::json{{"coins", 50}}));
    EXPECT_EQ(session->LastRewardIndex(), 2);

    EXPECT_TRUE(Consume(session, first));
    EXPECT_EQ(Keys(session), std::vector<std::string>{second});
    EXPECT_TRUE(Consume(session, "not-held"));
    EXPECT_EQ(Keys(session), std::vector<std::string>{second});
    EXPECT_EQ(ConsumedCount(session), 0);
    EXPECT_TRUE(Consume(session, second));
    EXPECT_TRUE(session->Rewards().empty());
    // Sent without waiting for its answer.
    ASSERT_TRUE(Pump([&] { return ConsumedCount(session) == 1; }));
    {
        devserver::Store store;
        std::string error;
        ASSERT_TRUE(store.Open(m_database, error)) << error;
        devserver::StorageObject object;
        EXPECT_FALSE(store.ReadObject("rewards", first, userId, object));
        EXPECT_FALSE(store.ReadObject("rewards", second, userId, object));
    }
    // With the list empty, any consumption tells the server again.
    EXPECT_TRUE(Consume(session, "not-held"));
    ASSERT_TRUE(Pump([&] { return ConsumedCount(session) == 2; }));

    // Without a session the deletion fails through the standard handling.
    Announce(session, "kept");
    session->Disconnect();
    ASSERT_TRUE(Pump([&] { return session->CurrentSession() == nullptr; }));
    m_log.Clear();
    EXPECT_FALSE(Consume(session, "kept"));
    EXPECT_TRUE(m_log.Contains("Context: ConsumeReward"));
    EXPECT_EQ(Keys(session), std::vector<std::string>{"kept"});
}

}  // namespace
