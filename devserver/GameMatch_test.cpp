// The game's private matches as the server module runs them: creation by
// procedure, the session-managed op codes, relayed packets with the health
// the server settled on, the arbitration of interactions, the checks of
// every game packet against its sender, invitations and termination.
#include "devserver/DevServerTestKit.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>
#include <vector>

namespace {

using namespace devserver::testkit;

// Runs real devices against a started server: each player gets an account and a socket of its own,
// sends match packets by op code and reads back what the match sends to that socket. A send does
// not wait for an answer, and the readers throw away whatever they skip, so a test has to read in
// the order in which messages arrive. Drain gives a fixed point to wait for: once its marker is
// back, earlier packets from that socket have been handled. Relayed builds on it to show that a
// packet was dropped without waiting for a timeout, and RecordOf asks the match for its present
// record. The byte builders at the end make the binary packets that the checks are tried with.
class GameMatchTest : public DevServerTest {
protected:
    // The socket is held by unique_ptr, so a Player can be moved but not copied. The tables of the
    // tests keep pointers to Players, which therefore have to stay in place as locals of the test.
    struct Player {
        std::string userId;
        std::string token;
        std::unique_ptr<Socket> socket;
    };
    // The token comes first because both the account request and the socket need it. The user id
    // is the one the server answers, not the custom id, so it can be compared with hosts, senders
    // and player records.
    Player Connect(const std::string& customId) {
        Player p;
        p.token = Token(customId);
        p.userId = Request(http::verb::get, "/v2/account", "", Bearer(p.token)).body["user"]["id"];
        p.socket = std::make_unique<Socket>(m_server->Port(), p.token);
        return p;
    }

    // The procedure is called over the host's socket, and its payload is JSON text inside the JSON
    // request, hence the dump here and the second parse of the reply. A payload without an id
    // yields an empty string. Creating the match does not join it; the tests call Join for the
    // host too.
    std::string CreateMatch(const Player& host, const json& entities = json::array()) {
        json payload = {{"name", "Rook"},
                        {"playerConfig64", "cGxheWVy"},
                        {"missionConfig64", "bWlzc2lvbg=="},
                        {"tick_rate", 10}};
        // The entities are a text within the payload text, so they are dumped on their own before
        // the whole payload is. With no entities the key is left out altogether.
        if (!entities.empty())
            payload["entities"] = entities.dump();
        const json reply =
            host.socket->Request({{"rpc", {{"id", "private_match"}, {"payload", payload.dump()}}}});
        EXPECT_TRUE(reply.contains("rpc")) << reply.dump();
        return json::parse(reply["rpc"].value("payload", std::string("{}")))
            .value("id", std::string());
    }

    // A failed ASSERT leaves only this function, not the test that called it, so the test runs on
    // after a refused join.
    static void Join(const Player& p, const std::string& matchId) {
        const json joined = p.socket->Request({{"match_join", {{"match_id", matchId}}}});
        ASSERT_TRUE(joined.contains("match")) << joined.dump();
    }

    // The op code travels as decimal text and the data as Base64, which lets binary packets with
    // zero bytes pass through the JSON envelope. Nothing is awaited here; the caller has to read
    // or drain before it relies on the packet having been handled.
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
        // The bound keeps a steady stream of other messages from holding the test forever; after
        // 100 messages without a match the result is null, just as when the socket delivers
        // nothing.
        for (int i = 0; i < 100; ++i) {
            const json e = p.socket->ReceiveUntil("match_data");
            if (e.is_null())
                return nullptr;
            const json& d = e["match_data"];
            // A skipped message is gone for later calls. Asking for op 4 before the system message
            // that precedes it would lose that system message.
            if (d.value("op_code", std::string()) != std::to_string(opCode))
                continue;
            std::string text;
            // An EXPECT, because a fatal ASSERT does not compile in a function that returns a
            // value.
            EXPECT_TRUE(platform::Base64::Decode(d.value("data", std::string()), text));
            json out = {{"text", text}, {"from", nullptr}};
            // A message without a presence, which has no player as its sender, keeps null in
            // "from".
            if (d.contains("presence"))
                out["from"] = d["presence"]["user_id"];
            return out;
        }
        return nullptr;
    }
    // The next system message, or the next one holding key.
    static json NextSystem(const Player& p, const std::string& key = "") {
        // System messages are those with op code -1. With a key, the ones lacking it are consumed
        // on the way, so rosters or registrations still queued do not disturb a test that waits
        // for "modified".
        for (int i = 0; i < 100; ++i) {
            const json m = NextOp(p, -1);
            if (m.is_null())
                return m;
            // Parsing without exceptions turns bad text into a discarded value. That value
            // contains no key, so a search by key passes over it, while a search without a key
            // hands it back.
            json message = json::parse(m["text"].get<std::string>(), nullptr, false);
            if (key.empty() || message.contains(key))
                return message;
        }
        return nullptr;
    }

    // Registers the records from p and answers the server ids, in order.
    static std::vector<int> Register(const Player& p, const std::string& matchId,
                                     const json& records) {
        // The answer is recognised by the local id of the first record, so records must not be
        // empty and that id should not be in use by another device at the same moment.
        SendOp(p, matchId, -3, records.dump());
        std::vector<int> ids;
        // Other devices' registrations may come first.
        for (int i = 0; i < 100; ++i) {
            const json answer = NextSystem(p, "entities");
            if (answer.is_null())
                break;
            // Registrations are sent to the other devices as well, so p may find someone else's in
            // its queue. For records starting with "wolf-1", an answer starting with "survivor-b"
            // is skipped.
            if (answer["entities"][0]["localId"] != records[0]["localId"])
                continue;
            for (const json& e : answer["entities"])
                ids.push_back(e["id"].get<int>());
            return ids;
        }
        ADD_FAILURE() << "no answer to the registration of " << records.dump();
        return ids;
    }
    // A player's own survivor, as its device registers it.
    static int RegisterSurvivor(const Player& p, const std::string& matchId, const char* localId) {
        // The overrideData flag sets this record apart from the creatures and crates, which the
        // tests register without it. The starting health of 100 is what later damage and deltas
        // are counted from.
        const std::vector<int> ids = Register(
            p, matchId,
            json::array({{{"localId", localId}, {"health", 100}, {"overrideData", true}}}));
        // The -1 stands for a missing answer, which Register has already reported as a failure.
        return ids.empty() ? -1 : ids[0];
    }
    // The entity's record as the match holds it (from a full state).
    static json RecordOf(const Player& p, const std::string& matchId, int id) {
        // The request goes out on p's socket, and p's queue is consumed up to the full state,
        // recognised by its tick_rate. When another device made the change to be checked, drain
        // that device first: order is only certain within one socket.
        SendOp(p, matchId, -7, " ");
        const json full = NextSystem(p, "tick_rate");
        for (const json& e : full.value("entities", json::array()))
            if (e["id"] == id)
                return e;
        // Null means the match holds no entity of this id, which the removal test uses as its
        // proof.
        return nullptr;
    }
    // What reaches p before a marker it sends now (op 10, the heartbeat, is
    // relayed unchecked, and the match handles messages in order): the op codes,
    // system messages as "-1:" and their first key. Other devices' markers
    // are left out; with from, all but the packets that user sent.
    static std::vector<std::string> Drain(const Player& p, const std::string& matchId,
                                          const std::string& from = "") {
        // The counter is shared by all calls in the process, so no two markers are equal and one
        // left over in a queue cannot end a later drain too early.
        static std::atomic<int> markers{0};
        const std::string marker = "marker-" + std::to_string(++markers);
        SendOp(p, matchId, 10, marker);
        std::vector<std::string> seen;
        for (int i = 0; i < 100; ++i) {
            const json e = p.socket->ReceiveUntil("match_data");
            if (e.is_null())
                break;
            const json& d = e["match_data"];
            std::string text;
            EXPECT_TRUE(platform::Base64::Decode(d.value("data", std::string()), text));
            const std::string op = d.value("op_code", std::string());
            // The marker itself is not part of the result. An empty list therefore means that
            // nothing else arrived before it, whereas the failure below also returns an empty list
            // but marks the test as failed.
            if (op == "10" && text == marker)
                return seen;
            // Markers are relayed to the other devices too, so a player finds those that others
            // drained with. Counting them would make the expected lists depend on who drained
            // before.
            if (op == "10" && text.rfind("marker-", 0) == 0)
                continue;
            // System messages carry no presence, so filtering by sender removes them along with
            // other players' packets.
            if (!from.empty() && (!d.contains("presence") || d["presence"]["user_id"] != from))
                continue;
            if (op == "-1") {
                const json m = json::parse(text, nullptr, false);
                // A grant's record message becomes "-1:modified". Text that is no object, or an
                // empty one, becomes "-1:" alone.
                seen.push_back("-1:" + (m.is_object() && !m.empty() ? m.begin().key() : ""));
            } else {
                seen.push_back(op);
            }
        }
        ADD_FAILURE() << "the marker did not come back";
        return {};
    }
    // Whether the match relayed the packet (back to its sender).
    static bool Relayed(const Player& p, const std::string& matchId, int64_t opCode,
                        const std::string& data) {
        // This works for refused packets as well: the marker follows on the same socket, so if it
        // comes back and the packet did not, the packet was dropped. The system messages and other
        // packets queued for p are consumed too.
        SendOp(p, matchId, opCode, data);
        const std::vector<std::string> seen = Drain(p, matchId, p.userId);
        return std::find(seen.begin(), seen.end(), std::to_string(opCode)) != seen.end();
    }

    // Low byte first: 300 is 0x012c and gives the bytes 2c 01. The value 65535 gives ff ff, which
    // the condition packets use for having no doer.
    static std::string U16(int v) {
        return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    }
    // A survivor movement with only the mandatory part: flag, index, entity
    // id, the seconds since the last packet and the time stamp.
    static std::string Movement(int entityId) {
        // The fill constructors are used because a literal would end at its first zero byte. The
        // sizes add up to 1 + 4 + 2 + 10 = 17 bytes, with the entity id at offset 5.
        return std::string(1, '\x01') + std::string(4, '\0') + U16(entityId) +
               std::string(10, '\0');
    }
    // A condition: type, mode, doer, target, the end date.
    static std::string Condition(int doer, int target) {
        // The explicit length of 2 keeps the zero byte of the mode, which would otherwise end the
        // string after the type. The packet has 2 + 2 + 2 + 8 = 14 bytes.
        return std::string("\x02\x00", 2) + U16(doer) + U16(target) + std::string(8, '\0');
    }
    // A shot of shooter: weapon 300, origin, direction and the target flag;
    // with a target its id and offset. The origin's x and the offset's y
    // are given, to make one of them infinite.
    static std::string Shot(int shooter, bool withTarget = false, float originX = 1.0f,
                            float offsetY = 0.5f) {
        // Without a target the packet has 8 + 24 + 1 = 33 bytes, and with one 14 more, 47 in all.
        // The callers append to it or cut it to get multishots and packets of no valid length.
        std::string out;
        // Copies the values as they lie in memory, so the packet has the byte order of the machine
        // the test runs on.
        auto put = [&out](const void* bytes, size_t size) {
            out.append(static_cast<const char*>(bytes), size);
        };
        // The shooter's id takes four bytes here, unlike the target's id below, which takes two.
        const int32_t ids[] = {shooter, 300};
        put(ids, sizeof ids);
        const float vectors[] = {originX, 2.0f, 3.0f, 0.0f, 0.0f, 1.0f};
        put(vectors, sizeof vectors);
        out += withTarget ? '\x01' : '\x00';
        if (withTarget) {
            out += U16(7);
            const float offset[] = {0.0f, offsetY, 0.0f};
            put(offset, sizeof offset);
        }
        return out;
    }
    // An id of -1 with a local id names an entity the device has not bound. The states used in the
    // tests are 1 to take, 2 to complete and 3 to cancel; uid is the survivor's entity id, not the
    // user id of the account.
    static std::string Interaction(int id, int uid, int st, const std::string& lid = "",
                                   const json& ed = nullptr) {
        json p = {{"id", id}, {"lid", lid}, {"uid", uid}, {"st", st}};
        // The registration record is sent only when there is one. Without it the match can look up
        // the local id but has nothing to create the entity from.
        if (!ed.is_null())
            p["ed"] = ed;
        return p.dump();
    }
};

// Follows the rosters as players arrive: the creator is known from the creation payload, while a
// joiner is listed only after sending its own record with op -8.
TEST_F(GameMatchTest, CreatorAndJoinerGetPlayersHostAndMissionConfiguration) {
    StartServer();
    Player a = Connect("match-host-a");
    Player b = Connect("match-guest-b");
    const std::string matchId =
        CreateMatch(a, json::array({{{"localId", "tree-1"}, {"health", 50}, {"type", "Tree"}}}));
    ASSERT_NE(matchId.find(".devserver"), std::string::npos) << matchId;

    Join(a, matchId);
    // The first system message after the join already holds the whole state, including the entity
    // passed at creation with its new server id.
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

    // A's roster caused by this join is read below as well. Left in the queue, it would be taken
    // for the answer to B's record further down.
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
    // The sender of a record gets the mission configuration again, while the player already there
    // gets a roster without it, as the last check shows.
    EXPECT_EQ(mine["missionConfig64"], "bWlzc2lvbg==");
    EXPECT_EQ(mine["tick_rate"], 10);
    const json theirs = NextSystem(a);
    EXPECT_EQ(theirs["players"].size(), 2u);
    EXPECT_EQ(theirs["host"], a.userId);
    EXPECT_FALSE(theirs.contains("missionConfig64"));
}

// The parts build on one another: entities 1 and 2 keep the health that earlier packets left them,
// so the expected numbers depend on the order of the packets.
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
    // The second registration has no overrideData, so the 99 it brings is ignored and the answer
    // repeats the 30 the match holds. Both sockets are read so that neither keeps an old
    // "entities" message for later.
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
    // The rows run in order on the same two entities. Wolf 1 goes 30 - 12 = 18, is set to 25 by
    // the override and then falls to 20; wolf 2 has 40 and takes 55, which stops at 0. The packets
    // send "h" as 0, so a value such as 18 can only come from the match.
    const Case packets[] = {
        {"damage", 2, {{"tid", 1}, {"sid", 2}, {"d", 12}, {"b64", ""}, {"h", 0}}, 18},
        {"damage below zero", 2, {{"tid", 2}, {"d", 55}, {"h", 0}}, 0},
        {"health override", 6, {{"id", 1}, {"hq", 25}, {"h", 0}, {"rv", 0}}, 25},
        {"damage after the override", 2, {{"tid", 1}, {"d", 5}, {"h", 0}}, 20},
        {"damage to an unknown entity", 2, {{"tid", 77}, {"d", 5}, {"h", 0}}, std::nullopt},
    };
    for (const Case& c : packets) {
        SendOp(a, matchId, c.opCode, c.packet.dump());
        // The sender is read too, since it learns the settled health from its own packet coming
        // back.
        for (const Player* p : {&a, &b}) {
            const json back = NextOp(*p, c.opCode);
            ASSERT_FALSE(back.is_null()) << c.name;
            EXPECT_EQ(back["from"], a.userId) << c.name;
            const json packet = json::parse(back["text"].get<std::string>());
            if (c.health) {
                EXPECT_DOUBLE_EQ(packet["h"].get<double>(), *c.health) << c.name;
            } else {
                // For an entity the match does not know, the packet is still relayed but its "h"
                // is taken out, so the 0 the sender wrote is not passed off as a settled value.
                EXPECT_FALSE(packet.contains("h")) << c.name;
            }
        }
    }
    // Other packets travel byte for byte, to the sender too.
    const std::string raw("\x01\x00\xff\x7f", 4);
    // The bytes include a zero and 0xff, which cannot occur in UTF-8, so a relay that treated the
    // payload as text would cut or change it.
    SendOp(b, matchId, 10, raw);
    for (const Player* p : {&a, &b}) {
        const json back = NextOp(*p, 10);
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
    // Wolf 1 stands at 20 and gets -4, which makes 16. Wolf 2 stands at 0, is first set to 10 and
    // then changed by -2.5, which makes 7.5; in the other order the result would be 10. The two
    // deltas for wolf 1 end up in one record.
    const json modified = NextSystem(b, "modified")["modified"];
    ASSERT_EQ(modified.size(), 2u) << modified.dump();
    EXPECT_EQ(modified[0]["health"], 16);
    EXPECT_EQ(modified[0]["state"], 3);
    EXPECT_EQ(modified[0]["x"], 1);
    // The fourth component of the delta's "tr" is called "th" in the record.
    EXPECT_EQ(modified[0]["th"], 90);
    EXPECT_DOUBLE_EQ(modified[1]["health"].get<double>(), 7.5);

    // An entity can be asked for by its local id when the server id is -1. The unknown server id
    // 40 adds nothing to the answer, which holds one record rather than an error.
    SendOp(b, matchId, -9,
           json::array({{{"serverId", -1}, {"localId", "wolf-2"}}, {{"serverId", 40}}}).dump());
    const json requested = NextSystem(b, "entities");
    ASSERT_EQ(requested["entities"].size(), 1u) << requested.dump();
    EXPECT_EQ(requested["entities"][0]["id"], 2);

    // Of the two ids only 2 exists, and the message lists what was really removed. Waiting for the
    // "removed" key also gets A past the "modified" message it has not read.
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

// After the host's socket closes, the remaining player becomes host, which is also what allows it
// to end the match.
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
    // Rosters from before the leave may still be queued, so the loop reads until one names B as
    // host. The null check has to come first because value() throws on a json that is no object.
    do {
        roster = NextSystem(b);
    } while (!roster.is_null() && roster.value("host", std::string()) != b.userId);
    ASSERT_FALSE(roster.is_null());
    // The player who left stays in the list and is only marked as offline.
    EXPECT_EQ(roster["players"][0]["id"], a.userId);
    EXPECT_FALSE(roster["players"][0]["online"].get<bool>());

    SendOp(b, matchId, -6, " ");
    const json end = NextOp(b, -6);
    ASSERT_FALSE(end.is_null());
    EXPECT_EQ(end["text"], " ");
    json again;
    // The end packet can arrive before the match is gone, and a join may still succeed in between.
    // The pauses allow about 2 seconds (100 times 20 ms) for the match to disappear.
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
    // The join is the real check here: Join fails the test if B's request has ended the match.
    Join(c, matchId);
    const json roster = NextSystem(c, "host");
    ASSERT_FALSE(roster.is_null());
    EXPECT_EQ(roster["host"], a.userId);

    SendOp(a, matchId, -6, " ");
    // C hears the end although A sent it, so the packet of an accepted termination goes to the
    // other players as well.
    EXPECT_FALSE(NextOp(c, -6).is_null());
}

// The invited player has only a socket open and never joins, so the notifications do not depend on
// being in the match.
TEST_F(GameMatchTest, InvitationsReachTheInvitedAsNotifications) {
    StartServer();
    Player a = Connect("inviting-player");
    Player b = Connect("invited-player");
    const std::string matchId = CreateMatch(a);

    // An unknown id and the sender's own id are mixed in with the valid one; the call still
    // answers 200 and B still gets its invitation.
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
    // The content is JSON text inside the notification and needs a parse of its own.
    const json content = json::parse(n["content"].get<std::string>());
    EXPECT_EQ(content["match_id"], matchId);
    EXPECT_EQ(content["name"], "Rook");
    // The test's own clock sets the server's time, so the expiry can be compared exactly: 120000
    // ms, or two minutes, after it.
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
    // The first row has an id of the right form that belongs to no match. The others have payloads
    // of the wrong type, such as a tick rate given as "10" instead of 10. All of them expect
    // status 400.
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
    // The same procedure with a real boolean is accepted, so the refusal in the table is due to
    // the text "yes".
    EXPECT_EQ(Rpc(a.token, "player_background", json{{"paused", true}}.dump()).status, 200);
}

// Two devices ask for the same pickup: the first request wins and its
// decision is in the record; the other is refused with the record as it
// stands, and a used-up entity refuses everyone.
TEST_F(GameMatchTest, TheFirstInteractionRequestWinsAndTheRecordHoldsTheDecision) {
    // The survivors are registered first because an interaction names the survivor that acts, and
    // that survivor has to belong to the sender.
    StartServer();
    Player a = Connect("interaction-host-a");
    Player b = Connect("interaction-guest-b");
    Player c = Connect("interaction-guest-c");
    const std::string matchId = CreateMatch(a);
    Join(a, matchId);
    Join(b, matchId);
    Join(c, matchId);
    const int survivorB = RegisterSurvivor(b, matchId, "survivor-b");
    const int survivorC = RegisterSurvivor(c, matchId, "survivor-c");
    const std::vector<int> objects =
        Register(a, matchId,
                 json::array({{{"localId", "pickup-1"}, {"type", "Pickup"}},
                              {{"localId", "trap-1"}, {"base64", "AAEC"}, {"state", 0}}}));
    ASSERT_EQ(objects.size(), 2u);
    const int pickup = objects[0];
    const int trap = objects[1];

    // B is first: every device hears the grant and the packet.
    SendOp(b, matchId, 4, Interaction(pickup, survivorB, 1));
    // The record comes before the packet, so it has to be read first. Reading all three sockets up
    // to the packet also clears the registrations from their queues, which the drains in the loop
    // below depend on.
    for (const Player* p : {&a, &b, &c}) {
        const json granted = NextSystem(*p, "modified")["modified"][0];
        EXPECT_EQ(granted["id"], pickup);
        EXPECT_EQ(granted["state"], 1);
        // The pickup was registered without "base64", so the match puts the user's id there as
        // text. The trap brings bytes of its own, keeps them, and has its user in "user" instead.
        EXPECT_EQ(granted["base64"], std::to_string(survivorB));
        EXPECT_EQ(NextOp(*p, 4)["from"], b.userId);
    }

    struct Step {
        const char* name;
        const Player* from;
        int entity;
        int user;
        int state;
        bool granted;
        int recordState;         // the record after the step
        std::string recordUser;  // its "base64"
        int placedUser = -1;     // its "user" (the trap's bytes fill "base64"); -1 for none
    };
    const std::string userB = std::to_string(survivorB);
    const std::string userC = std::to_string(survivorC);
    // The steps depend on their order. The pickup starts in state 1, held by B, and stays so until
    // B completes it and it is used up in state 2. The trap goes from 0 to 1 for C, back to 0 with
    // the cancel, which also clears its user, and then to 1 and 2 for B.
    const Step steps[] = {
        {"C while B interacts", &c, pickup, survivorC, 1, false, 1, userB},
        {"C completes what B holds", &c, pickup, survivorC, 2, false, 1, userB},
        {"C cancels what B holds", &c, pickup, survivorC, 3, false, 1, userB},
        {"B completes", &b, pickup, survivorB, 2, true, 2, userB},
        {"C after it is used up", &c, pickup, survivorC, 1, false, 2, userB},
        {"B again after it is used up", &b, pickup, survivorB, 1, false, 2, userB},
        {"C takes the trap", &c, trap, survivorC, 1, true, 1, "AAEC", survivorC},
        {"B while C holds the trap", &b, trap, survivorB, 1, false, 1, "AAEC", survivorC},
        {"C cancels the trap", &c, trap, survivorC, 3, true, 0, "AAEC"},
        {"B takes the trap after the cancel", &b, trap, survivorB, 1, true, 1, "AAEC", survivorB},
        {"B picks the trap up", &b, trap, survivorB, 2, true, 2, "AAEC", survivorB},
    };
    for (const Step& step : steps) {
        SendOp(*step.from, matchId, 4, Interaction(step.entity, step.user, step.state));
        // The answer: to every device for a grant, to the sender alone for a
        // refusal; either way the record as the match now holds it.
        const json answer = NextSystem(*step.from, "modified")["modified"][0];
        EXPECT_EQ(answer["id"], step.entity) << step.name;
        EXPECT_EQ(answer["state"], step.recordState) << step.name;
        EXPECT_EQ(answer["base64"], step.recordUser) << step.name;
        // A missing "user" reads as -1, so the rows without a placed user also check that the
        // field is absent.
        EXPECT_EQ(answer.value("user", -1), step.placedUser) << step.name;
        // The match is asked as well, since an answer could show the right record without it
        // having been stored.
        const json record = RecordOf(a, matchId, step.entity);
        EXPECT_EQ(record["state"], step.recordState) << step.name;
        EXPECT_EQ(record["base64"], step.recordUser) << step.name;
        EXPECT_EQ(record.value("user", -1), step.placedUser) << step.name;
        // The other devices hear a grant (the record and the packet), never
        // a refusal.
        const Player& other = step.from == &b ? c : b;
        // This list is exact, so the other device's queue must hold nothing from earlier steps.
        // A's full state does not show up in it, because a state goes only to the one who asked.
        const std::vector<std::string> heard = Drain(other, matchId);
        const std::vector<std::string> expected = step.granted
                                                      ? std::vector<std::string>{"-1:modified", "4"}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(heard, expected) << step.name;
        // Empties the queues for the next step: A hears grants as well, and the sender still has
        // the relayed packet behind the record it read. Otherwise those messages would appear in a
        // later step's answer.
        Drain(a, matchId);
        Drain(*step.from, matchId);
    }

    // A device that has not bound the entity sends its registration record;
    // the match creates it, granted, and every device gets it.
    SendOp(c, matchId, 4,
           Interaction(-1, survivorC, 1, "crate-9", {{"localId", "crate-9"}, {"type", "Crate"}}));
    int crate = -1;
    // All devices are told the new server id through "entities", and the record shows C as its
    // user at once, so no second request is needed. overrideData is false although the device did
    // not send it.
    for (const Player* p : {&a, &b, &c}) {
        const json created = NextSystem(*p, "entities")["entities"][0];
        EXPECT_EQ(created["localId"], "crate-9");
        EXPECT_EQ(created["state"], 1);
        EXPECT_EQ(created["base64"], userC);
        EXPECT_FALSE(created["overrideData"].get<bool>());
        crate = created["id"].get<int>();
    }
    // Known by its local id from then on.
    SendOp(b, matchId, 4, Interaction(-1, survivorB, 1, "crate-9"));
    const json refused = NextSystem(b, "modified")["modified"][0];
    EXPECT_EQ(refused["id"], crate);
    EXPECT_EQ(refused["base64"], userC);
}

// Every game packet is checked against its sender; a refused one is dropped
// and logged with the sender, and the match goes on.
TEST_F(GameMatchTest, GamePacketsAreCheckedAgainstTheirSender) {
    // Refusals are written to the log only when the server is not quiet, and the end of the test
    // looks for them there.
    StartServer(SURVIVOR_SERVER_DIR, [](devserver::DevServerOptions& o) { o.quiet = false; });
    Player a = Connect("checks-host-a");
    Player b = Connect("checks-guest-b");
    const std::string matchId = CreateMatch(a);
    Join(a, matchId);
    Join(b, matchId);
    const int survivorA = RegisterSurvivor(a, matchId, "survivor-a");
    const int survivorB = RegisterSurvivor(b, matchId, "survivor-b");
    const std::vector<int> registered =
        Register(a, matchId, json::array({{{"localId", "wolf-1"}, {"health", 40}}}));
    ASSERT_EQ(registered.size(), 1u);
    const int wolf = registered[0];
    const std::string npcMovement(56, '\0');
    // The word override is special only after a member function's declaration, so it can serve as
    // a variable name here.
    auto override = [](int id, double hq) {
        return json{{"id", id}, {"hq", hq}, {"h", 0}, {"rv", 0}}.dump();
    };

    struct Case {
        const char* name;
        const Player* from;
        int64_t opCode;
        std::string data;
        bool relayed;
    };
    // Some rows need the ones before them. The damage of 100 takes A's survivor from 100 to 0, and
    // only then is the revive accepted that was refused while it lived. B's override to 80 and the
    // host's to 30 for the wolf are the values checked at the end. Infinite numbers are written by
    // hand as 1e999, since dumping an infinity would give null.
    const Case cases[] = {
        {"movement of the sender's survivor", &b, 1, Movement(survivorB), true},
        {"movement of another player's survivor", &b, 1, Movement(survivorA), false},
        {"movement of a creature as a survivor", &a, 1, Movement(wolf), false},
        {"movement cut short", &b, 1, std::string("\x01\x00\x00", 3), false},
        {"creature movement from the host", &a, 5, npcMovement, true},
        {"creature movement from a guest", &b, 5, npcMovement, false},
        {"override of the sender's survivor", &b, 6, override(survivorB, 80), true},
        {"override of a guest's survivor by the host", &a, 6, override(survivorB, 80), false},
        {"override of a creature by a guest", &b, 6, override(wolf, 80), false},
        {"override of a creature by the host", &a, 6, override(wolf, 30), true},
        {"override to a negative health", &b, 6, override(survivorB, -5), false},
        {"override to an infinite health", &b, 6,
         R"({"id":)" + std::to_string(survivorB) + R"(,"hq":1e999,"h":0,"rv":0})", false},
        {"override that is no JSON", &b, 6, "{\"id\":", false},
        {"condition caused by the sender's survivor", &b, 7, Condition(survivorB, wolf), true},
        {"condition caused by a creature, from a guest", &b, 7, Condition(wolf, survivorB), false},
        {"condition caused by a creature, from the host", &a, 7, Condition(wolf, survivorB), true},
        {"condition without a doer on the sender's own", &b, 7, Condition(65535, survivorB), true},
        {"condition without a doer on another's", &b, 7, Condition(65535, survivorA), false},
        {"condition cut short", &a, 7, std::string("\x02\x00", 2), false},
        {"revive of a living player", &b, 8, U16(survivorA), false},
        {"negative damage", &b, 2, json{{"tid", survivorA}, {"d", -10}, {"h", 0}}.dump(), false},
        {"infinite damage", &b, 2,
         R"({"tid":)" + std::to_string(survivorA) + R"(,"d":1e999,"h":0})", false},
        {"damage that is no JSON", &b, 2, "not json", false},
        {"damage that kills", &b, 2, json{{"tid", survivorA}, {"d", 100}, {"h", 0}}.dump(), true},
        {"revive of a dead player", &b, 8, U16(survivorA), true},
        {"revive of a creature", &a, 8, U16(wolf), false},
        {"revive of an unknown entity", &a, 8, U16(900), false},
        {"interaction for another player's survivor", &b, 4, Interaction(wolf, survivorA, 1),
         false},
        {"interaction that is no JSON", &b, 4, "[]", false},
        {"shot of the sender's survivor", &b, 3, Shot(survivorB), true},
        {"shot with a target of the sender's survivor", &a, 3, Shot(survivorA, true), true},
        {"multishot of the sender's survivor", &b, 3, Shot(survivorB) + U16(12) + U16(40), true},
        {"shot of another player's survivor", &b, 3, Shot(survivorA), false},
        {"shot of the host's creature from a guest", &b, 3, Shot(wolf), false},
        {"shot of an unknown shooter from a guest", &b, 3, Shot(900), false},
        {"shot of an unknown shooter from the host", &a, 3, Shot(900), true},
        {"shot from an infinite origin", &b, 3,
         Shot(survivorB, false, std::numeric_limits<float>::infinity()), false},
        {"shot with a target offset that is not a number", &b, 3,
         Shot(survivorB, true, 1.0f, std::numeric_limits<float>::quiet_NaN()), false},
        {"shot of no layout", &b, 3, Shot(survivorB) + "x", false},
        {"shot cut short", &b, 3, Shot(survivorB).substr(0, 8), false},
    };
    // The capture may end after the loop because Relayed waits for its marker each time, by which
    // point the match has dealt with the packet before it.
    testing::internal::CaptureStderr();
    for (const Case& c : cases)
        EXPECT_EQ(Relayed(*c.from, matchId, c.opCode, c.data), c.relayed) << c.name;
    const std::string log = testing::internal::GetCapturedStderr();
    // A log line names the op code and the sender's user id. B is refused for ops 1, 5 and 3 and
    // the host for op 6, so being the host does not spare a sender the check.
    EXPECT_NE(log.find("Match packet 1 from user " + b.userId), std::string::npos) << log;
    EXPECT_NE(log.find("Match packet 5 from user " + b.userId), std::string::npos) << log;
    EXPECT_NE(log.find("Match packet 6 from user " + a.userId), std::string::npos) << log;
    EXPECT_NE(log.find("Match packet 3 from user " + b.userId), std::string::npos) << log;

    // The refused packets changed nothing: the host's override of B's
    // survivor was dropped, B's own went through.
    EXPECT_EQ(RecordOf(a, matchId, survivorB)["health"], 80);
    // The wolf had 40; the guest's override to 80 was refused and the host's to 30 taken.
    EXPECT_EQ(RecordOf(a, matchId, wolf)["health"], 30);
}

// A player's own record is its device's: another device can neither take it
// over by registering it again nor change it, the host excepted; a
// creature's deltas come from any device as before.
TEST_F(GameMatchTest, OnlyItsOwnDeviceOverridesOrChangesAPlayersRecord) {
    // The match distinguishes three senders here: B, whose device owns the survivor, A as the
    // host, and C, who is neither.
    StartServer();
    Player a = Connect("records-host-a");
    Player b = Connect("records-guest-b");
    Player c = Connect("records-guest-c");
    const std::string matchId = CreateMatch(a);
    Join(a, matchId);
    Join(b, matchId);
    Join(c, matchId);
    const int survivorB = RegisterSurvivor(b, matchId, "survivor-b");
    const std::vector<int> registered =
        Register(a, matchId, json::array({{{"localId", "wolf-1"}, {"health", 40}}}));
    ASSERT_EQ(registered.size(), 1u);
    const int wolf = registered[0];

    // C's override of B's record is dropped; B's own goes through.
    Drain(c, matchId);
    // Three records in one packet, none acceptable: one would take over B's survivor, one has a
    // health too large for a double and one a negative health. It is raw text because dump would
    // not write 1e999.
    SendOp(c, matchId, -3,
           R"([{"localId":"survivor-b","health":5,"overrideData":true},)"
           R"({"localId":"barrel-1","health":1e999},{"localId":"barrel-2","health":-4}])");
    // C's queue was emptied just before, so the empty list shows that the packet got no answer at
    // all, not even for the two new barrels.
    EXPECT_EQ(Drain(c, matchId), std::vector<std::string>{});
    EXPECT_EQ(RecordOf(a, matchId, survivorB)["health"], 100);
    SendOp(
        b, matchId, -3,
        json::array({{{"localId", "survivor-b"}, {"health", 70}, {"overrideData", true}}}).dump());
    // Waits until the match has handled B's packet. The next request comes from A's socket, and
    // without this it could overtake the change.
    Drain(b, matchId);
    EXPECT_EQ(RecordOf(a, matchId, survivorB)["health"], 70);

    struct Case {
        const char* name;
        const Player* from;
        json delta;
        json health;  // the record's health after the delta
        int id;
    };
    // The health carries over from row to row: B's survivor stays at 70 after C's attempt, falls
    // to 60, is set to 50 by the host and stays there when -3 is refused. The wolf goes 40 - 15 =
    // 25.
    const Case cases[] = {
        {"another guest changes B's survivor", &c, {{"id", survivorB}, {"sh", 1}}, 70, survivorB},
        {"B changes its own survivor", &b, {{"id", survivorB}, {"dh", -10}}, 60, survivorB},
        {"the host changes B's survivor", &a, {{"id", survivorB}, {"sh", 50}}, 50, survivorB},
        {"B sets a negative health", &b, {{"id", survivorB}, {"sh", -3}}, 50, survivorB},
        {"a guest changes a creature", &c, {{"id", wolf}, {"dh", -15}}, 25, wolf},
    };
    for (const Case& k : cases) {
        SendOp(*k.from, matchId, -5, json::array({k.delta}).dump());
        // The sender is drained before A asks, since the two use different sockets and nothing
        // else orders their messages.
        Drain(*k.from, matchId);
        EXPECT_EQ(RecordOf(a, matchId, k.id)["health"], k.health) << k.name;
    }
}

// An entity leaves the match only at the word of the device that manages
// it; the host takes out a player's own entity only once its device has
// left. A refused removal is logged with its sender.
TEST_F(GameMatchTest, OnlyTheManagingDeviceRemovesAnEntity) {
    StartServer(SURVIVOR_SERVER_DIR, [](devserver::DevServerOptions& o) { o.quiet = false; });
    Player a = Connect("removal-host-a");
    Player b = Connect("removal-guest-b");
    Player c = Connect("removal-guest-c");
    const std::string matchId = CreateMatch(a);
    Join(a, matchId);
    Join(b, matchId);
    Join(c, matchId);
    const int survivorB = RegisterSurvivor(b, matchId, "survivor-b");
    const int survivorC = RegisterSurvivor(c, matchId, "survivor-c");
    // The wolf is registered by the host and the crates by B, so the table can tell what a device
    // registered itself from what others did.
    const std::vector<int> wolves =
        Register(a, matchId, json::array({{{"localId", "wolf-1"}, {"health", 40}}}));
    const std::vector<int> crates =
        Register(b, matchId, json::array({{{"localId", "crate-1"}}, {{"localId", "crate-2"}}}));
    ASSERT_EQ(wolves.size(), 1u);
    ASSERT_EQ(crates.size(), 2u);

    struct Case {
        const char* name;
        Player* from;
        int id;
        bool removed;
    };
    // C's attempt on the first crate has to come before B's, which really removes it. The refused
    // rows leave the entity in place, and the host's removal of the second crate succeeds although
    // B registered it and is still connected.
    const Case cases[] = {
        {"a guest removes another player's survivor", &c, survivorB, false},
        {"the host removes a connected player's survivor", &a, survivorB, false},
        {"a guest removes the host's creature", &b, wolves[0], false},
        {"a guest removes what another guest registered", &c, crates[0], false},
        {"a guest removes what it registered", &b, crates[0], true},
        {"the host removes what a guest registered", &a, crates[1], true},
        {"a player removes its own survivor", &c, survivorC, true},
    };
    testing::internal::CaptureStderr();
    for (const Case& k : cases) {
        SendOp(*k.from, matchId, -4, json::array({k.id}).dump());
        Drain(*k.from, matchId);
        // The record is null exactly when the entity is gone, so one comparison covers both the
        // removed and the refused rows.
        EXPECT_EQ(RecordOf(a, matchId, k.id).is_null(), k.removed) << k.name;
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Match packet -4 from user " + c.userId), std::string::npos) << log;
    EXPECT_NE(log.find("Match packet -4 from user " + b.userId), std::string::npos) << log;

    // Once B has left, nobody manages its survivor and the host may take it.
    b.socket->Close();
    // The roster that follows a leave.
    ASSERT_FALSE(NextSystem(a, "players").is_null());
    // The roster has been awaited first because the removal would be refused if it reached the
    // match before B's leave did. Earlier rosters are no longer in A's queue, as RecordOf has read
    // past them.
    SendOp(a, matchId, -4, json::array({survivorB}).dump());
    Drain(a, matchId);
    EXPECT_TRUE(RecordOf(a, matchId, survivorB).is_null());
}

// Packets the match cannot read are dropped; the match and the sender's
// socket go on.
TEST_F(GameMatchTest, MalformedPacketsAreDroppedAndTheMatchGoesOn) {
    // The packets come from a guest with a registered survivor, so that a proper packet can follow
    // from the same socket afterwards.
    StartServer();
    Player a = Connect("malformed-host-a");
    Player b = Connect("malformed-guest-b");
    const std::string matchId = CreateMatch(a);
    Join(a, matchId);
    Join(b, matchId);
    const int survivorB = RegisterSurvivor(b, matchId, "survivor-b");
    // The rows cover text that is no JSON, JSON of the wrong shape, such as an object or a number
    // in place of an array, and binary data that is too short. Two interactions are well formed
    // but cannot be carried out: state 9 is not one of the states, and "nowhere" is an unknown
    // local id without a record to create it from.
    const std::pair<int64_t, std::string> packets[] = {
        {-3, "garbage"},
        {-3, "[1, \"x\", null]"},
        {-4, "{\"a\":1}"},
        {-5, "[1, [2], {}]"},
        {-9, "7"},
        {4, "{\"uid\":\"x\",\"st\":1}"},
        {4, Interaction(-1, survivorB, 9)},
        {4, Interaction(-1, survivorB, 1, "nowhere")},
        {6, ""},
        {7, ""},
        {8, "\x01"},
    };
    // Clears the queue first, so that the next drain returns only what the bad packets caused.
    Drain(b, matchId);
    for (const auto& [opCode, data] : packets)
        SendOp(b, matchId, opCode, data);
    // Covers refusals and relays alike: B gets neither an answer from the match nor its own packet
    // back.
    EXPECT_EQ(Drain(b, matchId), std::vector<std::string>{});
    // A valid movement over the same socket is the proof that both the connection and the match
    // survived.
    EXPECT_TRUE(Relayed(b, matchId, 1, Movement(survivorB)));
    EXPECT_EQ(RecordOf(b, matchId, survivorB)["health"], 100);
}

}  // namespace
