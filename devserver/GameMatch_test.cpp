// The game's private matches as the server module runs them: creation by
// procedure, the session-managed op codes, relayed packets with the health
// the server settled on, invitations and termination.
#include "devserver/DevServerTestKit.h"

#include <optional>

namespace {

using namespace devserver::testkit;

class GameMatchTest : public DevServerTest {
protected:
    struct Player {
        std::string userId;
        std::string token;
        std::unique_ptr<Socket> socket;
    };
    Player Connect(const std::string& customId) {
        Player p;
        p.token = Token(customId);
        p.userId = Request(http::verb::get, "/v2/account", "", Bearer(p.token)).body["user"]["id"];
        p.socket = std::make_unique<Socket>(m_server->Port(), p.token);
        return p;
    }

    std::string CreateMatch(const Player& host, const json& entities = json::array()) {
        json payload = {{"name", "Rook"},
                        {"playerConfig64", "cGxheWVy"},
                        {"missionConfig64", "bWlzc2lvbg=="},
                        {"tick_rate", 10}};
        if (!entities.empty())
            payload["entities"] = entities.dump();
        const json reply =
            host.socket->Request({{"rpc", {{"id", "private_match"}, {"payload", payload.dump()}}}});
        EXPECT_TRUE(reply.contains("rpc")) << reply.dump();
        return json::parse(reply["rpc"].value("payload", std::string("{}")))
            .value("id", std::string());
    }

    static void Join(const Player& p, const std::string& matchId) {
        const json joined = p.socket->Request({{"match_join", {{"match_id", matchId}}}});
        ASSERT_TRUE(joined.contains("match")) << joined.dump();
    }

    static void SendOp(const Player& p, const std::string& matchId, int64_t opCode,
                       const std::string& data) {
        p.socket->Send(json{{"match_data_send",
                             {{"match_id", matchId},
                              {"op_code", std::to_string(opCode)},
                              {"data", platform::Base64::Encode(data)}}}}
                           .dump());
    }

    // The next match message of the op code (earlier ones are dropped), its
    // payload in "text" and the sender's user id in "from".
    static json NextOp(const Player& p, int64_t opCode) {
        for (int i = 0; i < 100; ++i) {
            const json e = p.socket->ReceiveUntil("match_data");
            if (e.is_null())
                return nullptr;
            const json& d = e["match_data"];
            if (d.value("op_code", std::string()) != std::to_string(opCode))
                continue;
            std::string text;
            EXPECT_TRUE(platform::Base64::Decode(d.value("data", std::string()), text));
            json out = {{"text", text}, {"from", nullptr}};
            if (d.contains("presence"))
                out["from"] = d["presence"]["user_id"];
            return out;
        }
        return nullptr;
    }
    // The next system message, or the next one holding key.
    static json NextSystem(const Player& p, const std::string& key = "") {
        for (int i = 0; i < 100; ++i) {
            const json m = NextOp(p, -1);
            if (m.is_null())
                return m;
            json message = json::parse(m["text"].get<std::string>(), nullptr, false);
            if (key.empty() || message.contains(key))
                return message;
        }
        return nullptr;
    }
};

TEST_F(GameMatchTest, CreatorAndJoinerGetPlayersHostAndMissionConfiguration) {
    StartServer();
    Player a = Connect("match-host-a");
    Player b = Connect("match-guest-b");
    const std::string matchId =
        CreateMatch(a, json::array({{{"localId", "tree-1"}, {"health", 50}, {"type", "Tree"}}}));
    ASSERT_NE(matchId.find(".devserver"), std::string::npos) << matchId;

    Join(a, matchId);
    const json first = NextSystem(a);
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["host"], a.userId);
    ASSERT_EQ(first["players"].size(), 1u);
    EXPECT_EQ(first["players"][0], json({{"id", a.userId},
                                         {"name", "Rook"},
                                         {"base64", "cGxheWVy"},
                                         {"elo", 1},
                                         {"online", true}}));
    EXPECT_EQ(first["missionConfig64"], "bWlzc2lvbg==");
    EXPECT_EQ(first["tick_rate"], 10);
    ASSERT_EQ(first["entities"].size(), 1u);
    EXPECT_EQ(first["entities"][0]["id"], 1);
    EXPECT_EQ(first["entities"][0]["localId"], "tree-1");
    EXPECT_EQ(first["entities"][0]["health"], 50);

    Join(b, matchId);
    const json joinState = NextSystem(b);
    EXPECT_EQ(joinState["missionConfig64"], "bWlzc2lvbg==");
    EXPECT_EQ(joinState["host"], a.userId);
    EXPECT_EQ(NextSystem(a)["players"].size(), 1u);  // B has sent no record yet

    const json record = {
        {"id", "forged-id"}, {"name", "Ash"}, {"base64", "Yg=="}, {"elo", 1}, {"online", true}};
    SendOp(b, matchId, -8, record.dump());
    const json mine = NextSystem(b);
    ASSERT_EQ(mine["players"].size(), 2u) << mine.dump();
    // The record is filed under the sender's own id, whatever it says.
    EXPECT_EQ(mine["players"][1]["id"], b.userId);
    EXPECT_EQ(mine["players"][1]["name"], "Ash");
    EXPECT_EQ(mine["missionConfig64"], "bWlzc2lvbg==");
    EXPECT_EQ(mine["tick_rate"], 10);
    const json theirs = NextSystem(a);
    EXPECT_EQ(theirs["players"].size(), 2u);
    EXPECT_EQ(theirs["host"], a.userId);
    EXPECT_FALSE(theirs.contains("missionConfig64"));
}

TEST_F(GameMatchTest, EntitiesGetServerIdsAndPacketsComeBackWithTheServersHealth) {
    StartServer();
    Player a = Connect("entity-host-a");
    Player b = Connect("entity-guest-b");
    const std::string matchId = CreateMatch(a);
    Join(a, matchId);
    Join(b, matchId);

    SendOp(a, matchId, -3,
           json::array({{{"localId", "wolf-1"}, {"health", 30}, {"type", "Wolf"}},
                        {{"localId", "wolf-2"}, {"health", 40}}})
               .dump());
    for (const Player* p : {&a, &b}) {
        const json registered = NextSystem(*p, "entities");
        ASSERT_EQ(registered["entities"].size(), 2u) << registered.dump();
        EXPECT_EQ(registered["entities"][0]["id"], 1);
        EXPECT_EQ(registered["entities"][0]["type"], "Wolf");
        EXPECT_EQ(registered["entities"][1]["id"], 2);
    }
    // Registering a known local id again keeps the server's record.
    SendOp(b, matchId, -3, json::array({{{"localId", "wolf-1"}, {"health", 99}}}).dump());
    for (const Player* p : {&a, &b}) {
        const json again = NextSystem(*p, "entities");
        EXPECT_EQ(again["entities"][0]["id"], 1) << again.dump();
        EXPECT_EQ(again["entities"][0]["health"], 30);
    }

    struct Case {
        const char* name;
        int64_t opCode;
        json packet;
        std::optional<double> health;  // "h" as it comes back; none when left out
    };
    const Case packets[] = {
        {"damage", 2, {{"tid", 1}, {"sid", 2}, {"d", 12}, {"b64", ""}, {"h", 0}}, 18},
        {"damage below zero", 2, {{"tid", 2}, {"d", 55}, {"h", 0}}, 0},
        {"health override", 6, {{"id", 1}, {"hq", 25}, {"h", 0}, {"rv", 0}}, 25},
        {"damage after the override", 2, {{"tid", 1}, {"d", 5}, {"h", 0}}, 20},
        {"damage to an unknown entity", 2, {{"tid", 77}, {"d", 5}, {"h", 0}}, std::nullopt},
    };
    for (const Case& c : packets) {
        SendOp(a, matchId, c.opCode, c.packet.dump());
        for (const Player* p : {&a, &b}) {
            const json back = NextOp(*p, c.opCode);
            ASSERT_FALSE(back.is_null()) << c.name;
            EXPECT_EQ(back["from"], a.userId) << c.name;
            const json packet = json::parse(back["text"].get<std::string>());
            if (c.health) {
                EXPECT_DOUBLE_EQ(packet["h"].get<double>(), *c.health) << c.name;
            } else {
                EXPECT_FALSE(packet.contains("h")) << c.name;
            }
        }
    }
    // Other packets travel byte for byte, to the sender too.
    const std::string raw("\x01\x00\xff\x7f", 4);
    SendOp(b, matchId, 3, raw);
    for (const Player* p : {&a, &b}) {
        const json back = NextOp(*p, 3);
        ASSERT_FALSE(back.is_null());
        EXPECT_EQ(back["text"], raw);
        EXPECT_EQ(back["from"], b.userId);
    }
    SendOp(a, matchId, -2, "hello there");
    const json text = NextOp(b, -2);
    ASSERT_FALSE(text.is_null());
    EXPECT_EQ(text["text"], "hello there");

    // Deltas: absolute values, then the change; one record per entity.
    SendOp(a, matchId, -5,
           json::array({{{"id", 1}, {"src", 2}, {"dh", -4}},
                        {{"id", 1}, {"st", 3}, {"tr", {{"x", 1}, {"y", 2}, {"z", 3}, {"w", 90}}}},
                        {{"id", 2}, {"sh", 10}, {"dh", -2.5}}})
               .dump());
    const json modified = NextSystem(b, "modified")["modified"];
    ASSERT_EQ(modified.size(), 2u) << modified.dump();
    EXPECT_EQ(modified[0]["health"], 16);
    EXPECT_EQ(modified[0]["state"], 3);
    EXPECT_EQ(modified[0]["x"], 1);
    EXPECT_EQ(modified[0]["th"], 90);
    EXPECT_DOUBLE_EQ(modified[1]["health"].get<double>(), 7.5);

    SendOp(b, matchId, -9,
           json::array({{{"serverId", -1}, {"localId", "wolf-2"}}, {{"serverId", 40}}}).dump());
    const json requested = NextSystem(b, "entities");
    ASSERT_EQ(requested["entities"].size(), 1u) << requested.dump();
    EXPECT_EQ(requested["entities"][0]["id"], 2);

    SendOp(a, matchId, -4, json::array({2, 99}).dump());
    for (const Player* p : {&a, &b}) {
        const json removed = NextSystem(*p, "removed");
        EXPECT_EQ(removed["removed"], json::array({2})) << removed.dump();
    }
    SendOp(b, matchId, -7, " ");
    const json full = NextSystem(b, "tick_rate");
    ASSERT_EQ(full["entities"].size(), 1u) << full.dump();
    EXPECT_EQ(full["entities"][0]["localId"], "wolf-1");
    EXPECT_EQ(full["host"], a.userId);
}

TEST_F(GameMatchTest, HostPassesOnWhenItLeavesAndTerminationEndsTheMatch) {
    StartServer();
    Player a = Connect("leaving-host-a");
    Player b = Connect("staying-guest-b");
    const std::string matchId = CreateMatch(a);
    Join(a, matchId);
    Join(b, matchId);
    SendOp(b, matchId, -8, json{{"name", "Ash"}, {"elo", 1}}.dump());
    ASSERT_FALSE(NextSystem(b).is_null());

    a.socket->Close();
    json roster;
    do {
        roster = NextSystem(b);
    } while (!roster.is_null() && roster.value("host", std::string()) != b.userId);
    ASSERT_FALSE(roster.is_null());
    EXPECT_EQ(roster["players"][0]["id"], a.userId);
    EXPECT_FALSE(roster["players"][0]["online"].get<bool>());

    SendOp(b, matchId, -6, " ");
    const json end = NextOp(b, -6);
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["text"], " ");
    json again;
    for (int i = 0; i < 100; ++i) {
        again = b.socket->Request({{"match_join", {{"match_id", matchId}}}});
        if (again.contains("error"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(again.contains("error")) << again.dump();
    EXPECT_EQ(again["error"]["message"], "Match not found");
}

// Ending the match is the host's: a guest's request is dropped, so a third
// player can still join, and the host's own ends it.
TEST_F(GameMatchTest, OnlyTheHostEndsTheMatch) {
    StartServer();
    Player a = Connect("ending-host-a");
    Player b = Connect("ending-guest-b");
    Player c = Connect("late-guest-c");
    const std::string matchId = CreateMatch(a);
    Join(a, matchId);
    Join(b, matchId);
    SendOp(b, matchId, -6, " ");
    // Two of the match's ticks (10 a second) for the request to be handled.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Join(c, matchId);
    const json roster = NextSystem(c, "host");
    ASSERT_FALSE(roster.is_null());
    EXPECT_EQ(roster["host"], a.userId);

    SendOp(a, matchId, -6, " ");
    EXPECT_FALSE(NextOp(c, -6).is_null());
}

TEST_F(GameMatchTest, InvitationsReachTheInvitedAsNotifications) {
    StartServer();
    Player a = Connect("inviting-player");
    Player b = Connect("invited-player");
    const std::string matchId = CreateMatch(a);

    const Reply invited = Rpc(
        a.token, "invite_to_match",
        json{{"name", "Rook"}, {"ids", {b.userId, "no-such-user", a.userId}}, {"match_id", matchId}}
            .dump());
    ASSERT_EQ(invited.status, 200) << invited.text;
    const json invite = b.socket->ReceiveUntil("notifications");
    ASSERT_FALSE(invite.is_null());
    const json& n = invite["notifications"]["notifications"][0];
    EXPECT_EQ(n["subject"], "INVITE");
    EXPECT_EQ(n["code"], 1);
    EXPECT_EQ(n["sender_id"], a.userId);
    const json content = json::parse(n["content"].get<std::string>());
    EXPECT_EQ(content["match_id"], matchId);
    EXPECT_EQ(content["name"], "Rook");
    EXPECT_EQ(content["expiry_date"], m_nowMs.load() + 120000);

    ASSERT_EQ(Rpc(a.token, "revoke_invites", json{{"ids", {b.userId}}}.dump()).status, 200);
    const json revoke = b.socket->ReceiveUntil("notifications");
    ASSERT_FALSE(revoke.is_null());
    EXPECT_EQ(revoke["notifications"]["notifications"][0]["subject"], "REVOKE_INVITE");

    struct Case {
        const char* name;
        const char* id;
        std::string payload;
        int status;
    };
    const Case refused[] = {
        {"invite to a match that is gone", "invite_to_match",
         json{{"ids", {b.userId}}, {"match_id", "0b6d2a3c-1111-4222-8333-944455556666.devserver"}}
             .dump(),
         400},
        {"invite with ids that are not texts", "invite_to_match",
         json{{"ids", {1, 2}}, {"match_id", matchId}}.dump(), 400},
        {"invite that is not JSON", "invite_to_match", "ids", 400},
        {"private match with entities that are no array", "private_match",
         json{{"entities", "{\"a\":1}"}}.dump(), 400},
        {"private match with a text tick rate", "private_match", json{{"tick_rate", "10"}}.dump(),
         400},
        {"background without a flag", "player_background", json{{"paused", "yes"}}.dump(), 400},
    };
    for (const Case& c : refused)
        EXPECT_EQ(Rpc(a.token, c.id, c.payload).status, c.status) << c.name;
    EXPECT_EQ(Rpc(a.token, "player_background", json{{"paused", true}}.dump()).status, 200);
}

}  // namespace
