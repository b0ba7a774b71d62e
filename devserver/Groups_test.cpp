// Groups and squads as the client uses them: "create_squad" makes the
// caller's open squad group, the group routes join, leave, kick, delete and
// list with the rights of each member state, the other members hear of each
// change through code 2 notifications, and a squad nobody is online for is
// removed after its seconds.
#include <sqlite3.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

// ExpectNotice checks this code on live notices, and the removal test checks it on stored ones.
constexpr int SQUAD_CODE = 2;

// The route helpers hand back the raw Reply, so one helper serves accepted and refused requests
// alike. NewSquad, Members and GroupsOf expect a 200 themselves and return only the parsed result,
// so use them where the request must succeed.
class GroupsTest : public DevServerTest {
protected:
    // The file goes only after the base class has torn down, so that whatever that closes is
    // closed first. m_database stays empty unless StartOnFile ran, and then there is no file to
    // remove.
    void TearDown() override {
        DevServerTest::TearDown();
        if (!m_database.empty())
            std::filesystem::remove(m_database);
    }

    // A server on a database file of the test's own, which the test may edit
    // between requests.
    void StartOnFile() {
        // The process id keeps test processes running side by side on separate files; tests within
        // one process share the name.
        m_database = (std::filesystem::temp_directory_path() /
                      ("devserver-groups-" + std::to_string(::getpid()) + ".db"))
                         .string();
        // A file left under the same name would bring old groups and players into the test.
        // Removing a path that does not exist is no error.
        std::filesystem::remove(m_database);
        StartServer(SURVIVOR_SERVER_DIR,
                    [this](devserver::DevServerOptions& o) { o.database = m_database; });
    }

    // Edits the member's row directly, through a second connection to the server's database, to
    // reach states that joining an open squad does not give. Needs StartOnFile first and the
    // player already in the group; state is one of the group_state values, 0 to 3.
    void SetState(const std::string& groupId, const Player& p, int state) {
        sqlite3* db = nullptr;
        // A failed ASSERT returns from this helper only; the calling test goes on, though marked
        // as failed.
        ASSERT_EQ(sqlite3_open(m_database.c_str(), &db), SQLITE_OK);
        const std::string sql = "UPDATE group_edge SET state = " + std::to_string(state) +
                                " WHERE group_id = '" + groupId + "' AND user_id = '" + p.id + "'";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        // An UPDATE that matches no row still answers SQLITE_OK, so the row count is what shows
        // that the player really was in the group.
        EXPECT_EQ(sqlite3_changes(db), 1);
        sqlite3_close(db);
    }

    // The name is the player's id with "_squad" after it, the form tied to that player: the same
    // form with another player's id is refused.
    Reply CreateSquad(const Player& p, int size = 4, int seconds = 300) {
        return Rpc(p.token, "create_squad",
                   json{{"squadName", p.id + "_squad"},
                        {"squadSize", size},
                        {"secondsToRemoveSquadIfEmpty", seconds}}
                       .dump());
    }

    // The new squad's id; the test fails when there is none.
    std::string NewSquad(const Player& p, int size = 4, int seconds = 300) {
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        const Reply r = CreateSquad(p, size, seconds);
        EXPECT_EQ(r.status, 200) << r.text;
        return Payload(r)["squad"].value("id", std::string());
    }

    // rest is appended as it stands, so it carries both the sub-path and the query, for example
    // "/user?limit=10"; anything special in it must already be URL-encoded.
    Reply Group(const Player& p, http::verb method, const std::string& groupId,
                const std::string& rest = "") {
        return Request(method, "/v2/group/" + groupId + rest, "", Bearer(p.token));
    }
    Reply Join(const Player& p, const std::string& g) {
        return Group(p, http::verb::post, g, "/join");
    }
    Reply Leave(const Player& p, const std::string& g) {
        return Group(p, http::verb::post, g, "/leave");
    }
    Reply Delete(const Player& p, const std::string& g) { return Group(p, http::verb::delete_, g); }
    // Repeats the parameter once for each player: two of them give "?user_ids=A&user_ids=B", none
    // gives no query at all.
    Reply Kick(const Player& p, const std::string& g, const std::vector<Player>& who) {
        std::string query;
        for (const Player& w : who)
            query += (query.empty() ? "?user_ids=" : "&user_ids=") + w.id;
        return Group(p, http::verb::post, g, "/kick" + query);
    }
    Reply Users(const Player& p, const std::string& g, const std::string& query = "?limit=10") {
        return Group(p, http::verb::get, g, "/user" + query);
    }

    // The member ids and states of the group, as its superadmin lists them.
    std::vector<std::pair<std::string, int>> Members(const Player& asker, const std::string& g) {
        // asker must be someone who may list the group, as a join request or an outsider gets 403.
        // One page of 100, the most a listing answers, is read and no cursor followed, so the
        // result is whole only for groups of up to 100 entries.
        std::vector<std::pair<std::string, int>> out;
        const Reply r = Users(asker, g, "?limit=100");
        EXPECT_EQ(r.status, 200) << r.text;
        // -1 is no member state, so an entry without one shows up as a mismatch instead of passing
        // for superadmin, which is 0.
        for (const json& u : r.body.value("group_users", json::array()))
            out.emplace_back(u["user"].value("id", std::string()), u.value("state", -1));
        return out;
    }

    // The player's groups as the client lists them.
    json GroupsOf(const Player& p) {
        // Entries hold "group" and "state", and groups the player has merely asked to join are
        // among them. At most ten come back, and a reply without the list reads as no groups.
        const Reply r =
            Request(http::verb::get, "/v2/user/" + p.id + "/group?limit=10", "", Bearer(p.token));
        EXPECT_EQ(r.status, 200) << r.text;
        return r.body.value("user_groups", json::array());
    }

    // The next squad notification on the socket: {subject, sender_id, code}.
    static json SquadNotice(Socket& socket) {
        // Other messages on the way are passed over until one with "notifications" comes; null
        // means that none did. Only the first notification of that message is looked at.
        const json e = socket.ReceiveUntil("notifications");
        if (e.is_null())
            return nullptr;
        return e["notifications"]["notifications"][0];
    }

    // Takes exactly one notice off the socket, so the calls must follow the order in which the
    // events happened. sender is the player who acted, which for a kick is not the one kicked.
    static void ExpectNotice(Socket& socket, const std::string& subject, const Player& sender) {
        const json n = SquadNotice(socket);
        ASSERT_FALSE(n.is_null()) << "no " << subject;
        EXPECT_EQ(n.value("subject", std::string()), subject) << n.dump();
        EXPECT_EQ(n.value("sender_id", std::string()), sender.id) << n.dump();
        // The fallback 0 differs from the expected code, so a notice without a code fails here.
        EXPECT_EQ(n.value("code", 0), SQUAD_CODE);
    }

    // The socket's read is cancelled after the wait: use it last.
    static void ExpectSilence(Socket& socket) {
        // Any message at all within the 300 ms counts as noise, not just a squad notice.
        const json e = socket.Receive(std::chrono::milliseconds(300));
        EXPECT_TRUE(e.is_null()) << e.dump();
    }

    std::string m_database;
};

// The second request asks for another size and other seconds, to show that the squad is found by
// its player and not by matching settings.
TEST_F(GroupsTest, CreateSquadMakesTheCallersOpenSquadAndGivesItBackWhenAskedAgain) {
    StartServer();
    const Player rook = NewPlayer("squad-rook");
    const Reply created = CreateSquad(rook, 3, 120);
    ASSERT_EQ(created.status, 200) << created.text;
    const json squad = Payload(created)["squad"];
    ASSERT_TRUE(squad.is_object()) << created.text;
    // The client counts any reply holding "error" as a failure.
    EXPECT_EQ(created.text.find("error"), std::string::npos) << created.text;

    // Read back through the REST listing, so the stored group is checked and not only what the RPC
    // answered.
    const json groups = GroupsOf(rook);
    ASSERT_EQ(groups.size(), 1u) << groups.dump();
    const json& listed = groups[0]["group"];
    EXPECT_EQ(groups[0]["state"], 0) << "the creator is the superadmin";
    EXPECT_EQ(listed["id"], squad["id"]);
    EXPECT_EQ(listed["name"], rook.id + "_squad");
    EXPECT_EQ(listed["creator_id"], rook.id);
    EXPECT_EQ(listed["open"], true);
    EXPECT_EQ(listed["max_count"], 3);
    EXPECT_EQ(listed["edge_count"], 1);
    // The server takes its time from the test's clock, which this test does not move, so the exact
    // second can be expected: unix time 1700000000 as ISO text.
    EXPECT_EQ(listed["create_time"], "2023-11-14T22:13:20Z");
    ASSERT_TRUE(listed["metadata"].is_string()) << "metadata travels as JSON text";
    // Parsed before comparing, so that key order and spacing in the text do not matter.
    EXPECT_EQ(json::parse(listed["metadata"].get<std::string>()),
              (json{{"groupType", "Squad"}, {"secondsToRemoveSquadIfEmpty", 120}}));

    // Asked again, the same squad, not a second one.
    const Reply again = CreateSquad(rook, 2, 300);
    ASSERT_EQ(again.status, 200) << again.text;
    EXPECT_EQ(Payload(again)["squad"]["id"], squad["id"]);
    EXPECT_EQ(GroupsOf(rook).size(), 1u);
}

TEST_F(GroupsTest, MalformedCreateSquadPayloadsAreRefusedAndMakeNoGroup) {
    StartServer();
    const Player rook = NewPlayer("malformed-rook");
    const Player ash = NewPlayer("malformed-ash");
    // A payload that would be accepted; the cases made through with() change one field of it, so a
    // refusal can only come from that field.
    const json good = {
        {"squadName", rook.id + "_squad"}, {"squadSize", 2}, {"secondsToRemoveSquadIfEmpty", 300}};
    // Works on a copy, so one case's bad value does not carry over into the next.
    const auto with = [&](const char* key, const json& value) {
        json p = good;
        p[key] = value;
        return p.dump();
    };
    const std::pair<const char*, std::string> cases[] = {
        {"not JSON", "{squad"},
        {"an array", "[2, 300]"},
        {"empty", ""},
        {"no size", json{{"secondsToRemoveSquadIfEmpty", 300}}.dump()},
        {"size 0", with("squadSize", 0)},
        {"size past the cap", with("squadSize", 101)},
        {"size as text", with("squadSize", "2")},
        {"fractional size", with("squadSize", 2.5)},
        {"negative seconds", with("secondsToRemoveSquadIfEmpty", -1)},
        {"seconds as text", with("secondsToRemoveSquadIfEmpty", "300")},
        // Nobody takes another player's squad name.
        {"another player's name", with("squadName", ash.id + "_squad")},
        {"name as a number", with("squadName", 7)},
    };
    for (const auto& [what, payload] : cases) {
        const Reply r = Rpc(rook.token, "create_squad", payload);
        EXPECT_EQ(r.status, 400) << what << ": " << r.text;
    }
    // ash is checked too: the case using that player's name must not have made a squad for either
    // of the two.
    EXPECT_TRUE(GroupsOf(rook).empty());
    EXPECT_TRUE(GroupsOf(ash).empty());

    // A name of no player's form is the first asker's; the next asker of it
    // is refused rather than given that squad.
    const Reply shared = Rpc(rook.token, "create_squad", with("squadName", "two runs"));
    ASSERT_EQ(shared.status, 200) << shared.text;
    EXPECT_NE(shared.text.find("two runs"), std::string::npos) << shared.text;
    const Reply taken = Rpc(ash.token, "create_squad", with("squadName", "two runs"));
    // Any error status will do here; what counts is that ash neither gets the squad nor ends up in
    // it, which the next line checks.
    EXPECT_GE(taken.status, 400) << taken.text;
    EXPECT_TRUE(GroupsOf(ash).empty());
    // A server-to-server call has no player to make a squad for.
    const Reply server =
        Request(http::verb::post, std::string("/v2/rpc/create_squad?http_key=") + HTTP_KEY,
                json(good.dump()).dump());
    // The key in the query takes the place of a session, so the call is let through but has no
    // user. The payload itself is the good one, dumped twice because the RPC body is a JSON string
    // that holds the payload's text; the refusal is therefore about the caller.
    EXPECT_EQ(server.status, 403) << server.text;
}

// Who may list a squad's members, kick a member and delete the squad.
TEST_F(GroupsTest, OnlyMembersListAndOnlySuperadminsOrAdminsKickOrDelete) {
    // SetState needs the database in a file it can open.
    StartOnFile();
    // The values index callers[] in the loop below, so both must keep the same order.
    enum Role { Superadmin, Admin, Member, JoinRequest, Outsider };
    // One caller's role and the HTTP status expected for listing, kicking and deleting.
    struct Case {
        const char* name;
        Role caller;
        int list;
        int kick;
        int remove;
    };
    // The same lack of rights answers differently by route: 403 for the listing, 404 for a kick,
    // 400 for a delete.
    const Case cases[] = {
        {"superadmin", Superadmin, 200, 200, 200}, {"admin", Admin, 200, 200, 200},
        {"member", Member, 200, 404, 400},         {"join request", JoinRequest, 403, 404, 400},
        {"outsider", Outsider, 403, 404, 400},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rounds run on one server, so the number keeps each round's players new; a fresh
        // squad is needed as well, since some rounds delete theirs.
        const std::string tag = std::to_string(n++);
        const Player creator = NewPlayer("rights-creator-" + tag);
        const Player admin = NewPlayer("rights-admin-" + tag);
        const Player member = NewPlayer("rights-member-" + tag);
        const Player asking = NewPlayer("rights-request-" + tag);
        const Player target = NewPlayer("rights-target-" + tag);
        const Player outsider = NewPlayer("rights-outsider-" + tag);
        // Five places are just enough for the creator and the four who join. The asking player
        // takes one as well, coming in as a full member before SetState turns it into a request.
        const std::string squad = NewSquad(creator, 5);
        for (const Player* p : {&admin, &member, &asking, &target})
            ASSERT_EQ(Join(*p, squad).status, 200);
        // Everybody joins the open squad in state 2, so only the admin and the join request need
        // changing.
        SetState(squad, admin, 1);
        SetState(squad, asking, 3);
        const Player* callers[] = {&creator, &admin, &member, &asking, &outsider};
        const Player& caller = *callers[c.caller];

        // The order matters: the kick needs its target still there, Members needs the squad, and
        // the delete comes last because it may take the squad away.
        EXPECT_EQ(Users(caller, squad).status, c.list);
        const Reply kick = Kick(caller, squad, {target});
        EXPECT_EQ(kick.status, c.kick) << kick.text;
        const auto members = Members(creator, squad);
        // Looks for the target with state 2, so a refused kick that altered the state would be
        // noticed too.
        const bool targetStays = std::find(members.begin(), members.end(),
                                           std::make_pair(target.id, 2)) != members.end();
        EXPECT_EQ(targetStays, c.kick != 200);
        const Reply removed = Delete(caller, squad);
        EXPECT_EQ(removed.status, c.remove) << removed.text;
        // The creator's own listing shows whether the squad still exists: it is empty exactly when
        // the delete was accepted.
        EXPECT_EQ(GroupsOf(creator).size(), c.remove == 200 ? 0u : 1u);
    }

    // An admin kicks members but not the superadmin, nor another admin; a
    // refused kick changes nothing at all.
    const Player creator = NewPlayer("rank-creator");
    const Player admin = NewPlayer("rank-admin");
    const Player other = NewPlayer("rank-other-admin");
    const Player member = NewPlayer("rank-member");
    const std::string squad = NewSquad(creator, 5);
    for (const Player* p : {&admin, &other, &member})
        ASSERT_EQ(Join(*p, squad).status, 200);
    SetState(squad, admin, 1);
    SetState(squad, other, 1);
    // member comes first and could be kicked alone, but creator outranks the admin. The count of
    // four below shows that member was not removed before the refusal, so the ranks of the whole
    // list must be checked ahead of any kick.
    EXPECT_EQ(Kick(admin, squad, {member, creator}).status, 404);
    // Equal rank is not enough: the caller's state must be lower than that of the one it kicks.
    EXPECT_EQ(Kick(admin, squad, {other}).status, 404);
    EXPECT_EQ(Members(creator, squad).size(), 4u);
    EXPECT_EQ(Kick(creator, squad, {other, member}).status, 200);
    // other was an admin and member a plain member; the superadmin outranks both, so one call
    // removes them together.
    EXPECT_EQ(Members(creator, squad),
              (std::vector<std::pair<std::string, int>>{{creator.id, 0}, {admin.id, 1}}));
}

TEST_F(GroupsTest, JoinsStopAtTheMaximumMemberCount) {
    StartServer();
    const Player rook = NewPlayer("full-rook");
    const Player ash = NewPlayer("full-ash");
    const Player fern = NewPlayer("full-fern");
    // rook fills one of the two places as superadmin, so ash takes the last one and fern is one
    // too many.
    const std::string squad = NewSquad(rook, 2);
    ASSERT_EQ(Join(ash, squad).status, 200);
    const Reply full = Join(fern, squad);
    EXPECT_EQ(full.status, 400) << full.text;
    EXPECT_EQ(full.body.value("message", std::string()), "Group is full.");
    EXPECT_TRUE(GroupsOf(fern).empty());
    // A member joining again changes nothing, even in a full squad.
    EXPECT_EQ(Join(ash, squad).status, 200);
    EXPECT_EQ(Members(rook, squad).size(), 2u);
    // Still 2, so the repeated join was not counted a second time.
    EXPECT_EQ(GroupsOf(rook)[0]["group"]["edge_count"], 2);
    // Room again once a member leaves.
    ASSERT_EQ(Leave(ash, squad).status, 200);
    EXPECT_EQ(Join(fern, squad).status, 200);
    EXPECT_EQ(Members(rook, squad).size(), 2u);
}

TEST_F(GroupsTest, JoiningLeavingKickingAndDeletingTellTheOtherMembers) {
    StartServer();
    const Player rook = NewPlayer("told-rook");
    const Player ash = NewPlayer("told-ash");
    const Player fern = NewPlayer("told-fern");
    // The sockets open before there is a squad, so each player is online for every event that
    // follows and no live notice is missed.
    Socket rookSocket(m_server->Port(), rook.token);
    Socket ashSocket(m_server->Port(), ash.token);
    Socket fernSocket(m_server->Port(), fern.token);
    const std::string squad = NewSquad(rook, 3);

    // Each socket's notices come in order, so the next one expected shows
    // that nothing was told in between.
    ASSERT_EQ(Join(ash, squad).status, 200);
    ExpectNotice(rookSocket, "PlayerJoinedToSquad", ash);
    ASSERT_EQ(Join(fern, squad).status, 200);
    ExpectNotice(rookSocket, "PlayerJoinedToSquad", fern);
    // fern's join goes to both earlier members; ash's went to rook alone, there being nobody else.
    ExpectNotice(ashSocket, "PlayerJoinedToSquad", fern);

    ASSERT_EQ(Leave(fern, squad).status, 200);
    ExpectNotice(rookSocket, "PlayerLeftSquad", fern);
    ExpectNotice(ashSocket, "PlayerLeftSquad", fern);
    EXPECT_TRUE(GroupsOf(fern).empty());
    // Leaving a squad one is not in tells nobody; nor does the superadmin's
    // refused leave (the client deletes instead).
    ASSERT_EQ(Leave(fern, squad).status, 200);
    const Reply stays = Leave(rook, squad);
    EXPECT_EQ(stays.status, 400) << stays.text;

    ASSERT_EQ(Join(fern, squad).status, 200);
    ExpectNotice(rookSocket, "PlayerJoinedToSquad", fern);
    ExpectNotice(ashSocket, "PlayerJoinedToSquad", fern);
    // A refused kick tells nobody; a kick tells the ones who stay and the
    // kicked one, whose first notice this is: nobody tells players of their
    // own joins and leaves.
    EXPECT_EQ(Kick(ash, squad, {fern}).status, 404);
    ASSERT_EQ(Kick(rook, squad, {fern}).status, 200);
    // The sender is rook, who kicked, and not fern, who was kicked. Had the refused kick told
    // anybody, ash's next notice would not match.
    ExpectNotice(ashSocket, "PlayerKicked", rook);
    ExpectNotice(fernSocket, "PlayerKicked", rook);
    EXPECT_TRUE(GroupsOf(fern).empty());

    // A refused delete tells nobody; the superadmin's does.
    EXPECT_EQ(Delete(ash, squad).status, 400);
    ASSERT_EQ(Delete(rook, squad).status, 200);
    ExpectNotice(ashSocket, "SquadRemoved", rook);
    EXPECT_TRUE(GroupsOf(ash).empty());
    EXPECT_TRUE(GroupsOf(rook).empty());
    // A deleted group is not found, even for its former superadmin; an outsider to an existing
    // group gets 403 instead.
    EXPECT_EQ(Users(rook, squad).status, 404);
    // The live notices are not stored.
    const Reply stored =
        Request(http::verb::get, "/v2/notification?limit=10", "", Bearer(ash.token));
    // ash was online throughout and heard everything live, so nothing is left for a later sign-in.
    EXPECT_TRUE(stored.body.value("notifications", json::array()).empty()) << stored.text;
    // The one who acted hears nothing of a kick or a delete. (A socket
    // listened to in vain is not used again.)
    ExpectSilence(rookSocket);
}

// The squad's seconds run on the test's clock, m_nowMs, while the server's watches look at the
// squads in real time. Each step therefore moves the clock and then really waits for a watch to
// notice.
TEST_F(GroupsTest, ASquadNobodyIsOnlineForIsRemovedAfterItsSeconds) {
    StartServer();
    // Not const, because signInAgain replaces the tokens. rook and ash open no socket, which is
    // what makes them offline here; a session alone does not count as being online.
    Player rook = NewPlayer("alone-rook");
    Player ash = NewPlayer("alone-ash");
    Player fern = NewPlayer("watched-fern");
    const std::string left = NewSquad(rook, 2, 300);
    ASSERT_EQ(Join(ash, left).status, 200);
    // A squad with a member online stays however long.
    Socket fernSocket(m_server->Port(), fern.token);
    const std::string kept = NewSquad(fern, 2, 300);

    const auto waitTick = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1300)); };
    // Needed before the clock moves: a watch must have found the squad empty at the old time, or
    // there would be no start to count the 300 seconds from.
    waitTick();  // the watches have seen both squads once
    // One second short of the 300, so the squad must still be there after the next look.
    m_nowMs += 299'000;
    // Sessions last a minute: sign in again after moving the clock.
    const auto signInAgain = [&] {
        rook.token = Token("alone-rook");
        ash.token = Token("alone-ash");
        fern.token = Token("watched-fern");
    };
    signInAgain();
    waitTick();
    ASSERT_EQ(GroupsOf(rook).size(), 1u) << "not yet";
    // 299 + 2 = 301 seconds, just past the limit.
    m_nowMs += 2'000;
    signInAgain();
    bool gone = false;
    // Asks every 100 ms for up to 40 rounds, about four seconds, and stops as soon as the squad is
    // gone, so a slow watch does not fail the test and a quick one does not hold it up.
    for (int i = 0; i < 40 && !gone; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gone = GroupsOf(rook).empty();
    }
    ASSERT_TRUE(gone);
    EXPECT_TRUE(GroupsOf(ash).empty());
    // Stored, so that each member hears of it at the next sign-in.
    for (const Player* p : {&rook, &ash}) {
        const Reply stored =
            Request(http::verb::get, "/v2/notification?limit=10", "", Bearer(p->token));
        const json list = stored.body.value("notifications", json::array());
        // Exactly one each: the removal must not be announced again by a later look.
        ASSERT_EQ(list.size(), 1u) << stored.text;
        EXPECT_EQ(list[0]["subject"], "GroupAutoRemoved");
        EXPECT_EQ(list[0]["code"], SQUAD_CODE);
        // The notice has no acting player behind it; it carries the squad's creator as sender,
        // also in the copy rook gets.
        EXPECT_EQ(list[0]["sender_id"], rook.id);
    }
    // One more look, now that fern's squad is past its 300 seconds as well; only the open socket
    // keeps it.
    waitTick();
    EXPECT_EQ(GroupsOf(fern).size(), 1u);
    EXPECT_EQ(Members(fern, kept).size(), 1u);
}

TEST_F(GroupsTest, MalformedGroupRequestsAreRefusedAndChangeNothing) {
    StartServer();
    const Player rook = NewPlayer("bad-rook");
    const Player ash = NewPlayer("bad-ash");
    const std::string squad = NewSquad(rook, 3);
    ASSERT_EQ(Join(ash, squad).status, 200);
    // Has the right form of an id but belongs to no group, so it passes the check of the form and
    // reaches the lookup, unlike "not-an-id".
    const std::string unknown = "00000000-0000-4000-8000-000000000000";
    // A malformed id gives 400 and an unknown one 404, save for the delete, which answers 400 for
    // an unknown group as it does for missing rights. The limits 0 and 101 lie just outside 1 to
    // 100, and state 4 just past the last state, 3.
    const struct {
        http::verb method;
        std::string target;
        int status;
    } cases[] = {
        {http::verb::post, "/v2/group/not-an-id/join", 400},
        {http::verb::post, "/v2/group//join", 400},
        {http::verb::post, "/v2/group/" + unknown + "/join", 404},
        {http::verb::post, "/v2/group/" + unknown + "/leave", 404},
        {http::verb::delete_, "/v2/group/" + unknown, 400},
        {http::verb::delete_, "/v2/group/" + squad + "/extra", 404},
        {http::verb::post, "/v2/group/" + squad + "/promote", 404},
        {http::verb::post, "/v2/group/" + squad + "/kick?user_ids=someone", 400},
        {http::verb::get, "/v2/group/" + squad + "/user?limit=0", 400},
        {http::verb::get, "/v2/group/" + squad + "/user?limit=101", 400},
        {http::verb::get, "/v2/group/" + squad + "/user?limit=ten", 400},
        {http::verb::get, "/v2/group/" + squad + "/user?state=4", 400},
        {http::verb::get, "/v2/group/" + squad + "/user?cursor=%21%21", 400},
        {http::verb::get, "/v2/group/" + unknown + "/user", 404},
        {http::verb::get, "/v2/user/" + rook.id + "/group?limit=-1", 400},
        {http::verb::get, "/v2/user/not-a-user/group", 404},
        {http::verb::get, "/v2/user/" + rook.id, 404},
        {http::verb::post, "/v2/group", 400},
    };
    for (const auto& c : cases) {
        const Reply r = Request(c.method, c.target, "", Bearer(rook.token));
        EXPECT_EQ(r.status, c.status) << c.target << ": " << r.text;
        // Each refusal, whichever layer it comes from, must carry a message in a JSON body.
        EXPECT_TRUE(r.body.contains("message")) << c.target << ": " << r.text;
    }
    // Without a session nothing is answered at all.
    EXPECT_EQ(Request(http::verb::get, "/v2/group/" + squad + "/user").status, 401);
    // None of the refused requests may have touched the squad: both players are still there in
    // their old states.
    EXPECT_EQ(Members(rook, squad),
              (std::vector<std::pair<std::string, int>>{{rook.id, 0}, {ash.id, 2}}));
}

TEST_F(GroupsTest, ListingsComePageByPageInTheGroupsOrder) {
    StartServer();
    const Player rook = NewPlayer("paged-rook");
    const Reply made =
        Request(http::verb::post, "/v2/group",
                json{{"name", "the-wardens"}, {"open", true}, {"max_count", 10}}.dump(),
                Bearer(rook.token));
    ASSERT_EQ(made.status, 200) << made.text;
    const std::string group = made.body.value("id", std::string());
    // No metadata was sent, and the group gets an empty object. The fallback "null" would parse to
    // something else, so a missing field fails.
    EXPECT_EQ(json::parse(made.body.value("metadata", std::string("null"))), json::object());
    // Names are unique.
    EXPECT_EQ(Request(http::verb::post, "/v2/group", json{{"name", "the-wardens"}}.dump(),
                      Bearer(rook.token))
                  .status,
              409);
    std::vector<Player> joiners;
    for (const char* name : {"paged-a", "paged-b", "paged-c", "paged-d"}) {
        joiners.push_back(NewPlayer(name));
        ASSERT_EQ(Join(joiners.back(), group).status, 200);
    }

    std::vector<std::string> seen;
    // An empty cursor stands for both the first page, where the parameter is left out, and the end
    // of the listing.
    std::string cursor;
    int pages = 0;
    do {
        const Reply page =
            Users(rook, group, "?limit=2" + (cursor.empty() ? "" : "&cursor=" + cursor));
        ASSERT_EQ(page.status, 200) << page.text;
        ++pages;
        for (const json& u : page.body["group_users"]) {
            seen.push_back(u["user"].value("id", std::string()));
            // Nobody here has a socket open. The fallback true makes a missing field fail.
            EXPECT_EQ(u["user"].value("online", true), false);
        }
        cursor = page.body.value("cursor", std::string());
    } while (!cursor.empty() && pages < 5);
    // Five members at two a page come as 2, 2 and 1. The bound of five pages in the loop keeps a
    // cursor that never runs out from hanging the test.
    EXPECT_EQ(pages, 3);
    // rook leads with state 0; the four members share state 2 and follow in the order they joined.
    EXPECT_EQ(seen, (std::vector<std::string>{rook.id, joiners[0].id, joiners[1].id, joiners[2].id,
                                              joiners[3].id}));

    // A closed group takes join requests, which are no members: they do not
    // count, and may not read the member list.
    const Reply closed =
        Request(http::verb::post, "/v2/group",
                json{{"name", "the-closed"}, {"max_count", 1}}.dump(), Bearer(rook.token));
    ASSERT_EQ(closed.status, 200) << closed.text;
    const std::string closedId = closed.body.value("id", std::string());
    // The superadmin alone already fills max_count 1, yet the request is taken, since requests use
    // up no place.
    ASSERT_EQ(Join(joiners[0], closedId).status, 200);
    EXPECT_EQ(Users(joiners[0], closedId).status, 403);
    // The state filter leaves out the superadmin, so just the request remains.
    const Reply requests = Users(rook, closedId, "?state=3");
    ASSERT_EQ(requests.body["group_users"].size(), 1u) << requests.text;
    EXPECT_EQ(requests.body["group_users"][0]["state"], 3);
    const json mine = GroupsOf(joiners[0]);
    // The request is listed along with the membership, and second, as the player came into
    // the-wardens first.
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_EQ(mine[1]["state"], 3);
    EXPECT_EQ(mine[1]["group"]["edge_count"], 1);

    // Groups by name: the whole name, or a prefix before '%'; '_' is no
    // wildcard.
    const std::pair<std::string, std::vector<std::string>> byName[] = {
        {"the-wardens", {"the-wardens"}},
        {"the-%25", {"the-closed", "the-wardens"}},
        {"the_wardens", {}},
        {"the-", {}},
    };
    // The names go into the URL as they stand, which is why the table writes '%' as "%25". The two
    // matches come in name order, though the-closed was made later.
    for (const auto& [name, expected] : byName) {
        const Reply r =
            Request(http::verb::get, "/v2/group?limit=10&name=" + name, "", Bearer(rook.token));
        ASSERT_EQ(r.status, 200) << r.text;
        std::vector<std::string> names;
        for (const json& g : r.body.value("groups", json::array()))
            names.push_back(g.value("name", std::string()));
        EXPECT_EQ(names, expected) << name;
    }
}

// The nk group functions as a module sees them: the runtime's shapes,
// errors it can catch, and the server's codes passed on.
TEST_F(GroupsTest, ModulesReachGroupsThroughNk) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("devserver_groups_probe_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the module is fully
    // written before StartServer loads the directory. In the Lua table each named field keeps only
    // the first result of pcall, the success flag, so every entry of refused should be false.
    std::ofstream(dir / "probe.lua") << R"(
local nk = require("nakama")
nk.register_rpc(function(context, payload)
  local g = nk.group_create(context.user_id, "probe-group", nil, nil, "about", nil, true,
                            { kind = "probe" }, 3)
  local got = nk.groups_get_id({ g.id, "not-an-id", "00000000-0000-4000-8000-000000000000" })
  local users, cursor = nk.group_users_list(g.id, 10, nil, nil)
  local mine = nk.user_groups_list(context.user_id)
  local refused = {
    no_name = pcall(nk.group_create, context.user_id),
    metadata_text = pcall(nk.group_create, context.user_id, "other", nil, nil, nil, nil, true, "x"),
    limit_zero = pcall(nk.group_users_list, g.id, 0),
    fractional_limit = pcall(nk.group_users_list, g.id, 2.5),
    state_text = pcall(nk.user_groups_list, context.user_id, 10, "member"),
    bad_id = pcall(nk.group_delete, "nope"),
    ids_not_a_list = pcall(nk.groups_get_id, "x"),
  }
  return nk.json_encode({ group = g, got = #got, users = users, cursor = cursor or "none",
                          mine = mine, refused = refused })
end, "probe_groups")
nk.register_rpc(function(context, payload)
  nk.group_create(context.user_id, "probe-group")
end, "probe_duplicate")
nk.register_rpc(function(context, payload)
  nk.group_delete(payload)
  return nk.json_encode({ gone = nk.groups_get_id({ payload })[1] == nil })
end, "probe_delete")
)";
    StartServer(dir.string());
    const Player rook = NewPlayer("probe-rook");
    const Reply r = Rpc(rook.token, "probe_groups", "");
    ASSERT_EQ(r.status, 200) << r.text;
    const json out = Payload(r);
    const json& g = out["group"];
    EXPECT_EQ(g["name"], "probe-group");
    EXPECT_EQ(g["creator_id"], rook.id);
    EXPECT_EQ(g["description"], "about");
    EXPECT_EQ(g["metadata"], (json{{"kind", "probe"}})) << "a table, not text";
    EXPECT_EQ(g["open"], true);
    EXPECT_EQ(g["max_count"], 3);
    EXPECT_EQ(g["edge_count"], 1);
    // The same clock as in the REST shape, but as a number: milliseconds divided down to whole
    // seconds.
    EXPECT_EQ(g["create_time"], m_nowMs / 1000) << "unix seconds";
    // Three ids were asked for; the malformed and the unknown one are left out of the result and
    // raise no error.
    EXPECT_EQ(out["got"], 1);
    ASSERT_EQ(out["users"].size(), 1u) << out.dump();
    // The runtime's shape calls the field "user_id", where the REST shape has "id".
    EXPECT_EQ(out["users"][0]["user"]["user_id"], rook.id);
    EXPECT_EQ(out["users"][0]["user"]["online"], false);
    EXPECT_EQ(out["users"][0]["state"], 0);
    // The single entry fits on the first page, so the cursor is nil. The module turns that into
    // "none", because a nil field would simply be absent from the table.
    EXPECT_EQ(out["cursor"], "none");
    ASSERT_EQ(out["mine"].size(), 1u) << out.dump();
    EXPECT_EQ(out["mine"][0]["group"]["id"], g["id"]);
    EXPECT_EQ(out["mine"][0]["state"], 0);
    for (const auto& [what, ok] : out["refused"].items())
        EXPECT_EQ(ok, false) << what;

    // The module does not catch the error of the taken name, so it ends the RPC and its 409
    // becomes the reply's status, as on the REST route.
    EXPECT_EQ(Rpc(rook.token, "probe_duplicate", "").status, 409);
    // The payload is the bare id, handed straight to nk.group_delete without a caller, so the
    // server itself deletes and no member rights are asked.
    const Reply removed = Rpc(rook.token, "probe_delete", g["id"].get<std::string>());
    ASSERT_EQ(removed.status, 200) << removed.text;
    EXPECT_EQ(Payload(removed)["gone"], true);
    EXPECT_TRUE(GroupsOf(rook).empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
