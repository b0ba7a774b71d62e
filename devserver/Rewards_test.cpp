// The server module's rewards: granted only by the server itself, stored as
// the player's objects in "rewards", announced by the account's reward index
// and a "REWARD" notification, listed by their owner and taken by deleting
// them.
#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

class RewardsTest : public DevServerTest {
protected:
    // "send_reward" as the server calls it, with the http key.
    Reply SendReward(const json& payload, const std::string& key = HTTP_KEY) {
        return Request(http::verb::post, "/v2/rpc/send_reward?http_key=" + key,
                       json(payload.dump()).dump());
    }

    std::string Grant(const Player& p, const json& value) {
        const Reply r = SendReward({{"target_id", p.id}, {"value", value}});
        EXPECT_EQ(r.status, 200) << r.text;
        return Payload(r).value("key", std::string());
    }

    json Metadata(const Player& p) {
        const Reply r = Request(http::verb::get, "/v2/account", "", Bearer(p.token));
        return json::parse(r.body["user"].value("metadata", std::string("{}")), nullptr, false);
    }

    static int RewardIndex(const json& metadata) { return metadata.value("reward_index", 0); }

    // The "entries" of "get_all_rewards", each as {key, value} with the value parsed.
    std::vector<std::pair<std::string, json>> Rewards(const Player& p, int count = 10) {
        const Reply r = Rpc(p.token, "get_all_rewards", json{{"entry_count", count}}.dump());
        EXPECT_EQ(r.status, 200) << r.text;
        std::vector<std::pair<std::string, json>> out;
        const json reply = Payload(r);
        EXPECT_TRUE(reply.contains("entries") && reply["entries"].is_array()) << r.text;
        for (const json& e : reply.value("entries", json::array())) {
            EXPECT_TRUE(e["value"].is_string()) << e.dump();
            out.emplace_back(e.value("key", std::string()),
                             json::parse(e.value("value", std::string()), nullptr, false));
        }
        return out;
    }

    Reply DeleteReward(const Player& as, const std::string& key, const std::string& owner = "") {
        json id = {{"collection", "rewards"}, {"key", key}};
        if (!owner.empty())
            id["user_id"] = owner;
        return Request(http::verb::put, "/v2/storage/delete",
                       json{{"object_ids", json::array({id})}}.dump(), Bearer(as.token));
    }
};

TEST_F(RewardsTest, GrantStoresIndexesNotifiesAndListsOldestFirst) {
    StartServer();
    const Player rook = NewPlayer("rewards-rook");
    const Player ash = NewPlayer("rewards-ash");
    Socket socket(m_server->Port(), rook.token);
    EXPECT_EQ(RewardIndex(Metadata(rook)), 0);

    const json coins = {{"coins", 50}, {"items", {{{"id", "medkit"}, {"count", 2}}}}};
    const json gems = {{"gems", 3}};
    const std::string first = Grant(rook, coins);
    const std::string second = Grant(rook, gems);
    ASSERT_FALSE(first.empty());
    ASSERT_NE(first, second);
    EXPECT_EQ(RewardIndex(Metadata(rook)), 2);

    // Each grant reaches the open socket at once, its value as an object.
    for (const auto& [key, value] : {std::pair{first, coins}, std::pair{second, gems}}) {
        const json pushed = socket.ReceiveUntil("notifications");
        ASSERT_FALSE(pushed.is_null());
        const json& n = pushed["notifications"]["notifications"][0];
        EXPECT_EQ(n["subject"], "REWARD");
        EXPECT_EQ(n["code"], 1);
        EXPECT_EQ(n["persistent"], true);
        EXPECT_FALSE(n.value("id", std::string()).empty());
        const json content = json::parse(n["content"].get<std::string>());
        EXPECT_EQ(content["key"], key);
        EXPECT_EQ(content["value"], value) << "the value is the object itself, not text";
    }
    // ... and stays stored for a device that was away.
    const Reply stored =
        Request(http::verb::get, "/v2/notification?limit=10", "", Bearer(rook.token));
    EXPECT_EQ(stored.body["notifications"].size(), 2u) << stored.text;

    const auto all = Rewards(rook);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (std::pair{first, coins}));
    EXPECT_EQ(all[1], (std::pair{second, gems}));
    const auto one = Rewards(rook, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].first, first);

    // Only one's own rewards, and an empty list as an empty array.
    const Reply none = Rpc(ash.token, "get_all_rewards", R"({"entry_count":10})");
    EXPECT_EQ(none.body.value("payload", std::string()), R"({"entries":[]})") << none.text;
    EXPECT_EQ(RewardIndex(Metadata(ash)), 0);

    // The reward index only grows: a grant after the last reward was taken
    // still moves it on, and its key is new.
    ASSERT_EQ(DeleteReward(rook, first).status, 200);
    ASSERT_EQ(DeleteReward(rook, second).status, 200);
    const std::string third = Grant(rook, coins);
    EXPECT_EQ(RewardIndex(Metadata(rook)), 3);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
}

TEST_F(RewardsTest, OnlyTheServerGrantsAndOnlyTheOwnerTakes) {
    StartServer();
    const Player rook = NewPlayer("rewards-owner");
    const Player thief = NewPlayer("rewards-thief");
    const json payload = {{"target_id", thief.id}, {"value", {{"coins", 1000}}}};

    // A player cannot grant, not even to itself.
    const Reply bySession = Rpc(thief.token, "send_reward", payload.dump());
    EXPECT_EQ(bySession.status, 403) << bySession.text;
    EXPECT_EQ(bySession.body.value("code", -1), 7);
    EXPECT_EQ(SendReward(payload, "wrong-key").status, 401);
    // Nor forge a reward object of its own through the storage API.
    const Reply forged = Request(http::verb::put, "/v2/storage",
                                 json{{"objects",
                                       {{{"collection", "rewards"},
                                         {"key", "reward_9999999999"},
                                         {"value", R"({"coins":1})"}}}}}
                                     .dump(),
                                 Bearer(thief.token));
    EXPECT_EQ(forged.status, 403) << forged.text;
    EXPECT_TRUE(Rewards(thief).empty());
    EXPECT_EQ(RewardIndex(Metadata(thief)), 0);

    const struct {
        const char* name;
        json payload;
        int status;
    } refused[] = {
        {"value an array", {{"target_id", rook.id}, {"value", {1, 2}}}, 400},
        {"value text", {{"target_id", rook.id}, {"value", "{\"coins\":1}"}}, 400},
        {"no value", {{"target_id", rook.id}}, 400},
        {"no target", {{"value", {{"coins", 1}}}}, 404},
        {"unknown target",
         {{"target_id", "00000000-0000-4000-8000-000000000000"}, {"value", {{"coins", 1}}}},
         404},
    };
    for (const auto& c : refused) {
        const Reply r = SendReward(c.payload);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
    }
    for (const char* bad : {R"({"entry_count":0})", R"({"entry_count":"ten"})", "{}", "[10]"})
        EXPECT_EQ(Rpc(rook.token, "get_all_rewards", bad).status, 400) << bad;
    EXPECT_TRUE(Rewards(rook).empty());

    // Another player's delete, naming the owner, leaves the reward alone.
    const std::string key = Grant(rook, {{"coins", 5}});
    EXPECT_EQ(DeleteReward(thief, key, rook.id).status, 200);
    ASSERT_EQ(Rewards(rook).size(), 1u);
    // The owner takes it with the client's delete.
    const Reply taken = DeleteReward(rook, key, rook.id);
    EXPECT_EQ(taken.status, 200) << taken.text;
    EXPECT_TRUE(Rewards(rook).empty());
}

TEST_F(RewardsTest, AllConsumedMovesTheIndexOnlyWhenRewardsAreLeft) {
    StartServer();
    const Player rook = NewPlayer("rewards-consumer");
    const auto consumed = [&] {
        const Reply r = Rpc(rook.token, "all_rewards_consumed", "");
        EXPECT_EQ(r.status, 200) << r.text;
        EXPECT_FALSE(r.body.contains("payload")) << r.text;
    };

    // Nothing granted, or everything taken: nothing changes.
    consumed();
    EXPECT_EQ(RewardIndex(Metadata(rook)), 0);
    const std::string only = Grant(rook, {{"coins", 1}});
    ASSERT_EQ(DeleteReward(rook, only).status, 200);
    consumed();
    consumed();
    EXPECT_EQ(RewardIndex(Metadata(rook)), 1);
    EXPECT_TRUE(Rewards(rook).empty());

    // More rewards than the client's page: once it took its page, the index
    // moves on, so that its next account load fetches the rest.
    for (int i = 0; i < 3; ++i)
        Grant(rook, {{"coins", i}});
    const auto page = Rewards(rook, 2);
    ASSERT_EQ(page.size(), 2u);
    for (const auto& [key, value] : page)
        ASSERT_EQ(DeleteReward(rook, key).status, 200);
    consumed();
    EXPECT_EQ(RewardIndex(Metadata(rook)), 5);
    const auto rest = Rewards(rook);
    ASSERT_EQ(rest.size(), 1u);
    EXPECT_EQ(rest[0].second, (json{{"coins", 2}}));
}

}  // namespace
