// Realtime matches over the devserver's socket: relayed matches, matches run
// by a Lua match handler on the server's tick loop, and the matchmaker.
#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

// A small handler exercising the runtime's match API: joins need a pass in
// their metadata, every message comes back on the next tick with the tick
// number, op code 99 ends the match and op code 13 makes the handler fail.
constexpr const char* ARENA = R"(
local nk = require("nakama")
local M = {}
function M.match_init(context, params)
  return { label = params.label }, 20, params.label
end
function M.match_join_attempt(context, dispatcher, tick, state, presence, metadata)
  if metadata.pass ~= "ok" then
    return state, false, "no pass"
  end
  return state, true
end
function M.match_join(context, dispatcher, tick, state, presences)
  for _, p in ipairs(presences) do
    dispatcher.broadcast_message(100, "welcome " .. p.user_id, { p }, nil)
  end
  return state
end
function M.match_leave(context, dispatcher, tick, state, presences)
  for _, p in ipairs(presences) do
    dispatcher.broadcast_message(200, p.user_id)
  end
  return state
end
function M.match_loop(context, dispatcher, tick, state, messages)
  for _, m in ipairs(messages) do
    if m.op_code == 99 then
      return nil
    end
    if m.op_code == 13 then
      error("failing on purpose")
    end
    if m.op_code == 50 then
      dispatcher.match_kick({ m.sender })
      dispatcher.match_label_update("kicked")
    end
    dispatcher.broadcast_message(m.op_code + 1000, tick .. ":" .. m.data, nil, m.sender)
  end
  return state
end
function M.match_terminate(context, dispatcher, tick, state, grace)
  return state
end
function M.match_signal(context, dispatcher, tick, state, data)
  return state, "signalled " .. data .. " in " .. context.match_id
end
nk.register_rpc(function(context, payload)
  local id = nk.match_create("arena", { label = payload })
  local info = nk.match_get(id)
  return nk.json_encode({ id = id, label = info.label, size = info.size,
                          signal = nk.match_signal(id, "hello") })
end, "make_arena")
nk.register_rpc(function(context, payload)
  return nk.match_create(payload, {})
end, "make_other")
nk.register_rpc(function(context, payload)
  return nk.json_encode(nk.match_get(payload) or { gone = true })
end, "arena_info")
return M
)";

class MatchesTest : public DevServerTest {
protected:
    void StartWithArena() {
        const auto dir = std::filesystem::temp_directory_path() /
                         ("devserver_matches_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "arena.lua") << ARENA;
        std::ofstream(dir / "broken.lua") << "return { match_init = function() end }\n";
        StartServer(dir.string());
        std::filesystem::remove_all(dir);
    }

    // A signed-in user with an open socket.
    struct Player {
        std::string userId;
        std::unique_ptr<Socket> socket;
    };
    Player Connect(const std::string& customId) {
        Player p;
        const std::string token = Token(customId);
        p.userId = Request(http::verb::get, "/v2/account", "", Bearer(token)).body["user"]["id"];
        p.socket = std::make_unique<Socket>(m_server->Port(), token);
        return p;
    }

    static json Data(const std::string& matchId, int64_t opCode, const std::string& data) {
        return {{"match_data_send",
                 {{"match_id", matchId},
                  {"op_code", std::to_string(opCode)},
                  {"data", platform::Base64::Encode(data)}}}};
    }
    static std::string Decoded(const json& matchData) {
        std::string out;
        EXPECT_TRUE(platform::Base64::Decode(matchData.value("data", std::string()), out));
        return out;
    }
};

TEST_F(MatchesTest, RelayedMatchForwardsDataToTheOthersAndReportsPresences) {
    StartServer();
    Player a = Connect("relay-player-a");
    Player b = Connect("relay-player-b");

    const json created = a.socket->Request({{"match_create", json::object()}});
    ASSERT_TRUE(created.contains("match")) << created.dump();
    const std::string matchId = created["match"]["match_id"];
    EXPECT_EQ(matchId.back(), '.');
    EXPECT_FALSE(created["match"]["authoritative"].get<bool>());
    EXPECT_EQ(created["match"]["self"]["user_id"], a.userId);

    const json joined = b.socket->Request({{"match_join", {{"match_id", matchId}}}});
    ASSERT_TRUE(joined.contains("match")) << joined.dump();
    EXPECT_EQ(joined["match"]["size"], 2);
    const json event = a.socket->ReceiveUntil("match_presence_event");
    ASSERT_FALSE(event.is_null());
    EXPECT_EQ(event["match_presence_event"]["joins"][0]["user_id"], b.userId);

    a.socket->Send(Data(matchId, 5, "from a").dump());
    const json received = b.socket->ReceiveUntil("match_data");
    ASSERT_FALSE(received.is_null());
    EXPECT_EQ(received["match_data"]["op_code"], "5");
    EXPECT_EQ(Decoded(received["match_data"]), "from a");
    EXPECT_EQ(received["match_data"]["presence"]["user_id"], a.userId);
    // The sender does not get its own data back: the next thing it hears is
    // B's answer.
    b.socket->Send(Data(matchId, 6, "from b").dump());
    const json answer = a.socket->ReceiveUntil("match_data");
    ASSERT_FALSE(answer.is_null());
    EXPECT_EQ(Decoded(answer["match_data"]), "from b");

    const json left = b.socket->Request({{"match_leave", {{"match_id", matchId}}}});
    EXPECT_FALSE(left.contains("error")) << left.dump();
    const json leave = a.socket->ReceiveUntil("match_presence_event");
    ASSERT_FALSE(leave.is_null());
    EXPECT_EQ(leave["match_presence_event"]["leaves"][0]["user_id"], b.userId);

    // The last player's socket closing ends the match.
    a.socket->Close();
    a.socket.reset();
    json again;
    for (int i = 0; i < 50; ++i) {
        again = b.socket->Request({{"match_join", {{"match_id", matchId}}}});
        if (again.contains("error"))
            break;
        b.socket->Request({{"match_leave", {{"match_id", matchId}}}});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(again.contains("error")) << again.dump();
    EXPECT_EQ(again["error"]["code"], 4);
    EXPECT_EQ(again["error"]["message"], "Match not found");
}

TEST_F(MatchesTest, ClosingASocketLeavesItsMatchesForTheOthers) {
    StartServer();
    Player a = Connect("closing-player-a");
    Player b = Connect("closing-player-b");
    const std::string matchId =
        a.socket->Request({{"match_create", {{"name", "shared room"}}}})["match"]["match_id"];
    // The same name gives the same match.
    const json joined = b.socket->Request({{"match_create", {{"name", "shared room"}}}});
    EXPECT_EQ(joined["match"]["match_id"], matchId);
    ASSERT_FALSE(a.socket->ReceiveUntil("match_presence_event").is_null());

    b.socket->Close();
    const json leave = a.socket->ReceiveUntil("match_presence_event");
    ASSERT_FALSE(leave.is_null());
    EXPECT_EQ(leave["match_presence_event"]["leaves"][0]["user_id"], b.userId);
}

TEST_F(MatchesTest, MalformedMatchEnvelopesAreErrorRepliesAndTheSocketGoesOn) {
    StartServer();
    Player a = Connect("malformed-player");
    const std::string missing = "0b6d2a3c-1111-4222-8333-944455556666.";
    const std::string matchId =
        a.socket->Request({{"match_create", json::object()}})["match"]["match_id"];
    const json waiting = {{"matchmaker_add", {{"query", "*"}, {"min_count", 2}, {"max_count", 2}}}};
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(a.socket->Request(waiting).contains("matchmaker_ticket"));
    struct Case {
        const char* name;
        json envelope;
        int code;
    };
    const Case cases[] = {
        {"a fourth ticket of one socket", waiting, 3},
        {"join without id", {{"match_join", json::object()}}, 3},
        {"join with a malformed id", {{"match_join", {{"match_id", "not-a-match"}}}}, 3},
        {"join with a number id", {{"match_join", {{"match_id", 42}}}}, 3},
        {"join of a match that is gone", {{"match_join", {{"match_id", missing}}}}, 4},
        {"join with an unknown token", {{"match_join", {{"token", "no-such-token"}}}}, 4},
        {"join with metadata of numbers",
         {{"match_join", {{"match_id", matchId}, {"metadata", {{"a", 1}}}}}},
         3},
        {"leave with a malformed id", {{"match_leave", {{"match_id", "x"}}}}, 3},
        {"data with a malformed id",
         {{"match_data_send", {{"match_id", "x"}, {"op_code", "1"}}}},
         3},
        {"data without op code", {{"match_data_send", {{"match_id", matchId}}}}, 3},
        {"data with a text op code",
         {{"match_data_send", {{"match_id", matchId}, {"op_code", "five"}}}},
         3},
        {"data that is not base64",
         {{"match_data_send", {{"match_id", matchId}, {"op_code", "1"}, {"data", "***"}}}},
         3},
        {"create with a number name", {{"match_create", {{"name", 5}}}}, 3},
        {"matchmaker with one player",
         {{"matchmaker_add", {{"query", "*"}, {"min_count", 1}, {"max_count", 2}}}},
         3},
        {"matchmaker with text properties of numbers",
         {{"matchmaker_add",
           {{"query", "*"},
            {"min_count", 2},
            {"max_count", 2},
            {"string_properties", {{"a", 1}}}}}},
         3},
        {"removing an unknown ticket", {{"matchmaker_remove", {{"ticket", "nope"}}}}, 3},
    };
    for (const Case& c : cases) {
        const json reply = a.socket->Request(c.envelope);
        ASSERT_TRUE(reply.contains("error")) << c.name << ": " << reply.dump();
        EXPECT_EQ(reply["error"]["code"], c.code) << c.name;
    }
    // Data for a well-formed id the socket is not in is dropped silently.
    a.socket->Send(Data(missing, 1, "lost").dump());
    EXPECT_TRUE(a.socket->Request({{"ping", json::object()}}).contains("pong"));
}

TEST_F(MatchesTest, MatchmakerPairsTicketsWhoseQueriesAcceptEachOther) {
    StartServer();
    Player a = Connect("matchmaker-a");
    Player b = Connect("matchmaker-b");
    Player c = Connect("matchmaker-c");
    const auto ticket = [](int elo, int low, int high) {
        return json{
            {"matchmaker_add",
             {{"query", "+properties.t:default +properties.q:False +properties.elo:>=" +
                            std::to_string(low) + " +properties.elo:<=" + std::to_string(high)},
              {"min_count", 2},
              {"max_count", 2},
              {"string_properties", {{"t", "default"}, {"q", "False"}}},
              {"numeric_properties", {{"elo", elo}, {"tick_rate", 10}}}}}};
    };
    const json ta = a.socket->Request(ticket(3, 0, 8));
    ASSERT_TRUE(ta.contains("matchmaker_ticket")) << ta.dump();
    // Elo 20 is outside A's range, and A outside C's.
    const json tc = c.socket->Request(ticket(20, 15, 25));
    ASSERT_TRUE(tc.contains("matchmaker_ticket")) << tc.dump();
    const json tb = b.socket->Request(ticket(6, 1, 11));
    ASSERT_TRUE(tb.contains("matchmaker_ticket")) << tb.dump();

    const json ma = a.socket->ReceiveUntil("matchmaker_matched");
    const json mb = b.socket->ReceiveUntil("matchmaker_matched");
    ASSERT_FALSE(ma.is_null());
    ASSERT_FALSE(mb.is_null());
    EXPECT_EQ(ma["matchmaker_matched"]["ticket"], ta["matchmaker_ticket"]["ticket"]);
    EXPECT_EQ(ma["matchmaker_matched"]["users"].size(), 2u);
    EXPECT_EQ(ma["matchmaker_matched"]["self"]["presence"]["user_id"], a.userId);
    EXPECT_EQ(ma["matchmaker_matched"]["self"]["numeric_properties"]["elo"], 3);
    const std::string token = ma["matchmaker_matched"]["token"];
    EXPECT_EQ(mb["matchmaker_matched"]["token"], token);

    const json ja = a.socket->Request({{"match_join", {{"token", token}}}});
    const json jb = b.socket->Request({{"match_join", {{"token", token}}}});
    ASSERT_TRUE(ja.contains("match")) << ja.dump();
    ASSERT_TRUE(jb.contains("match")) << jb.dump();
    EXPECT_EQ(ja["match"]["match_id"], jb["match"]["match_id"]);
    EXPECT_EQ(jb["match"]["size"], 2);

    // C still waits; its ticket can be withdrawn once.
    const json removeC = {{"matchmaker_remove", {{"ticket", tc["matchmaker_ticket"]["ticket"]}}}};
    EXPECT_FALSE(c.socket->Request(removeC).contains("error"));
    EXPECT_TRUE(c.socket->Request(removeC).contains("error"));
}

TEST_F(MatchesTest, HandlerMatchRunsJoinsLoopAndLeavesOnTheTickLoop) {
    StartWithArena();
    Player a = Connect("arena-player-a");
    Player b = Connect("arena-player-b");
    const Reply made = Rpc(Token("arena-player-a"), "make_arena", "duel");
    ASSERT_EQ(made.status, 200) << made.text;
    const json info = Payload(made);
    const std::string matchId = info["id"];
    EXPECT_NE(matchId.find(".devserver"), std::string::npos);
    EXPECT_EQ(info["label"], "duel");
    EXPECT_EQ(info["size"], 0);
    EXPECT_EQ(info["signal"], "signalled hello in " + matchId);

    const json refused = a.socket->Request({{"match_join", {{"match_id", matchId}}}});
    ASSERT_TRUE(refused.contains("error")) << refused.dump();
    EXPECT_EQ(refused["error"]["code"], 5);
    EXPECT_EQ(refused["error"]["message"], "no pass");

    const json pass = {{"pass", "ok"}};
    const json joined =
        a.socket->Request({{"match_join", {{"match_id", matchId}, {"metadata", pass}}}});
    ASSERT_TRUE(joined.contains("match")) << joined.dump();
    EXPECT_TRUE(joined["match"]["authoritative"].get<bool>());
    EXPECT_EQ(joined["match"]["label"], "duel");
    const json welcome = a.socket->ReceiveUntil("match_data");
    ASSERT_FALSE(welcome.is_null());
    EXPECT_EQ(welcome["match_data"]["op_code"], "100");
    EXPECT_EQ(Decoded(welcome["match_data"]), "welcome " + a.userId);

    ASSERT_TRUE(b.socket->Request({{"match_join", {{"match_id", matchId}, {"metadata", pass}}}})
                    .contains("match"));
    ASSERT_FALSE(a.socket->ReceiveUntil("match_presence_event").is_null());
    ASSERT_FALSE(b.socket->ReceiveUntil("match_data").is_null());  // its welcome

    // Messages reach match_loop on a later tick and come back to everyone,
    // the sender included.
    a.socket->Send(Data(matchId, 7, "hit").dump());
    for (Socket* s : {a.socket.get(), b.socket.get()}) {
        const json echo = s->ReceiveUntil("match_data");
        ASSERT_FALSE(echo.is_null());
        ASSERT_EQ(echo["match_data"]["op_code"], "1007") << echo.dump();
        const std::string text = Decoded(echo["match_data"]);
        EXPECT_GT(std::stoi(text.substr(0, text.find(':'))), 0) << text;
        EXPECT_EQ(text.substr(text.find(':')), ":hit");
        EXPECT_EQ(echo["match_data"]["presence"]["user_id"], a.userId);
    }

    b.socket->Request({{"match_leave", {{"match_id", matchId}}}});
    json gone = a.socket->ReceiveUntil("match_data");
    ASSERT_FALSE(gone.is_null());
    EXPECT_EQ(gone["match_data"]["op_code"], "200");
    EXPECT_EQ(Decoded(gone["match_data"]), b.userId);

    // A loop that returns no state ends the match.
    a.socket->Send(Data(matchId, 99, "").dump());
    json after;
    for (int i = 0; i < 100; ++i) {
        after = b.socket->Request({{"match_join", {{"match_id", matchId}, {"metadata", pass}}}});
        if (after.contains("error"))
            break;
        b.socket->Request({{"match_leave", {{"match_id", matchId}}}});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(after.contains("error")) << after.dump();
    EXPECT_EQ(after["error"]["code"], 4);
}

TEST_F(MatchesTest, KickedPlayersLeaveOnceTheHandlerCallReturns) {
    StartWithArena();
    Player a = Connect("kick-player-a");
    Player b = Connect("kick-player-b");
    const std::string token = Token("kick-player-a");
    const std::string matchId = Payload(Rpc(token, "make_arena", "open"))["id"];
    const json pass = {{"pass", "ok"}};
    for (Player* p : {&a, &b})
        ASSERT_TRUE(
            p->socket->Request({{"match_join", {{"match_id", matchId}, {"metadata", pass}}}})
                .contains("match"));

    b.socket->Send(Data(matchId, 50, "").dump());
    const json leave = a.socket->ReceiveUntil("match_presence_event");
    // A's view: first B's join, then B's leave.
    json left = leave;
    while (!left.is_null() && !left["match_presence_event"].contains("leaves"))
        left = a.socket->ReceiveUntil("match_presence_event");
    ASSERT_FALSE(left.is_null());
    EXPECT_EQ(left["match_presence_event"]["leaves"][0]["user_id"], b.userId);
    // match_leave ran for the kicked player.
    json gone;
    do {
        gone = a.socket->ReceiveUntil("match_data");
    } while (!gone.is_null() && gone["match_data"]["op_code"] != "200");
    ASSERT_FALSE(gone.is_null());
    EXPECT_EQ(Decoded(gone["match_data"]), b.userId);

    const json info = Payload(Rpc(token, "arena_info", matchId));
    EXPECT_EQ(info["label"], "kicked");
    EXPECT_EQ(info["size"], 1);
    EXPECT_EQ(info["tick_rate"], 20);
    EXPECT_EQ(info["handler_name"], "arena");
}

TEST_F(MatchesTest, FailingHandlersEndTheirMatchAndTheServerGoesOn) {
    StartWithArena();
    Player a = Connect("fragile-player");
    const std::string token = Token("fragile-player");
    // A module that is no complete handler, and one that does not exist.
    for (const char* module : {"broken", "nowhere"}) {
        const Reply r = Rpc(token, "make_other", module);
        EXPECT_EQ(r.status, 500) << module << ": " << r.text;
    }
    const std::string matchId = Payload(Rpc(token, "make_arena", "fragile"))["id"];
    ASSERT_TRUE(
        a.socket->Request({{"match_join", {{"match_id", matchId}, {"metadata", {{"pass", "ok"}}}}}})
            .contains("match"));
    a.socket->Send(Data(matchId, 13, "").dump());
    json after;
    for (int i = 0; i < 100; ++i) {
        after = a.socket->Request(
            {{"match_join", {{"match_id", matchId}, {"metadata", {{"pass", "ok"}}}}}});
        if (after.contains("error"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(after.contains("error")) << after.dump();
    EXPECT_EQ(after["error"]["code"], 4);
    EXPECT_TRUE(a.socket->Request({{"ping", json::object()}}).contains("pong"));
    EXPECT_EQ(Rpc(token, "make_arena", "next").status, 200);
}

}  // namespace
