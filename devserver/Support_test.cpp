// The server module's support tools: only administrators (and the server)
// hold an account, inspect and repair it; the calls made while signed in as
// the held account need its support token; only administrators write to
// the "system" chat room.
#include <unistd.h>

#include <filesystem>

#include "devserver/DevServerTestKit.h"
#include "devserver/Store.h"

namespace {

using namespace devserver::testkit;

// Plays support sessions against a running development server with three players: an
// administrator, a target and a bystander. Requests go in as RPCs or over sockets, and their
// effects are read back from the target's account metadata, stored save and pushed notifications.
// Metadata a test needs beforehand is planted through a second connection to the server's database
// file. A hold answers with a token that the calls made as the target must carry until the
// release, so the tests hold first and keep the newest token.
constexpr const char* ADMIN = "support-admin-desk";

class SupportTest : public DevServerTest {
protected:
    // The database is a file and not ":memory:", because SetMetadata opens it a second time and an
    // in-memory database would be invisible to that connection. The process id in the name keeps
    // test processes running side by side apart.
    void SetUp() override {
        m_database = (std::filesystem::temp_directory_path() /
                      ("devserver_support_" + std::to_string(::getpid()) + ".db"))
                         .string();
        // Tests of one process share the file name, and a leftover file would bring its old
        // accounts along, which the exact id list in the random user test would show as extra
        // users. Removing a file that is not there is no error.
        std::filesystem::remove(m_database);
        StartServer(SURVIVOR_SERVER_DIR, [this](devserver::DevServerOptions& o) {
            // The administrator is named before the server starts, with the same string that signs
            // in m_admin below; the two must stay equal or the admin calls are refused.
            o.admins = {ADMIN};
            o.database = m_database;
        });
        // These three are the whole user table. A further account made here must be added to the
        // list that the random user test compares with.
        m_admin = NewPlayer(ADMIN);
        m_target = NewPlayer("support-target");
        m_player = NewPlayer("support-bystander");
    }
    // Undoes SetUp in reverse: the base fixture tears down first, and the database file goes last.
    void TearDown() override {
        DevServerTest::TearDown();
        std::filesystem::remove(m_database);
    }

    // Reads the metadata as the player sees it, over HTTP with the player's own token. The field
    // is JSON text inside the JSON reply, hence the second parse; text that does not parse gives a
    // discarded value instead of an exception.
    json Metadata(const Player& p) {
        const Reply r = Request(http::verb::get, "/v2/account", "", Bearer(p.token));
        return json::parse(r.body["user"].value("metadata", std::string("{}")), nullptr, false);
    }
    // Writes account metadata straight into the server's database.
    void SetMetadata(const Player& p, const json& metadata) {
        devserver::Store store;
        std::string error;
        ASSERT_TRUE(store.Open(m_database, error)) << error;
        devserver::Account account;
        // The account is read first because UpdateAccount writes the profile fields together with
        // the metadata; a blank Account would wipe the names.
        ASSERT_TRUE(store.GetAccount(p.id, account));
        // Replaces the metadata as a whole, so keys missing from the argument are lost. Call this
        // before Hold, or the maintenance entry goes with them.
        account.metadata = metadata.dump();
        ASSERT_TRUE(store.UpdateAccount(account));
    }
    // Puts the target on hold and returns the reply's payload, which carries the token the server
    // drew. The "abc123" sent along is a decoy that the server must not adopt. Holding the same
    // target again replaces its earlier token.
    json Hold(const Player& by, const Player& target, int expectStatus = 200) {
        const Reply r =
            Rpc(by.token, "set_maintenance_mode",
                json{{"user_id", target.id}, {"state", true}, {"token", "abc123"}}.dump());
        // EXPECT and not ASSERT, since a fatal assertion can stand only in a function that returns
        // void.
        EXPECT_EQ(r.status, expectStatus) << r.text;
        return Payload(r);
    }
    // Returns the reply unchecked, because callers expect 200 for the current token and 403 for
    // others.
    Reply Release(const Player& by, const Player& target, const std::string& token) {
        return Rpc(by.token, "set_maintenance_mode",
                   json{{"user_id", target.id}, {"state", false}, {"token", token}}.dump());
    }
    void Upload(const Player& p, const std::string& save) {
        const Reply r =
            Rpc(p.token, "save_game",
                json{{"base64", platform::Base64::Encode(save)}, {"progress", 3}}.dump());
        ASSERT_EQ(r.status, 200) << r.text;
    }
    // The save as its owner loads it, still in base64, so callers compare it with encoded text. A
    // player without a save also gets status 200, with an empty text here.
    std::string StoredSave(const Player& p) {
        const Reply r = Rpc(p.token, "load_game", "{}");
        EXPECT_EQ(r.status, 200) << r.text;
        return Payload(r).value("base64", std::string());
    }

    std::string m_database;
    Player m_admin, m_target, m_player;
};

TEST_F(SupportTest, AnAdminHoldsInspectsRepairsAndReleasesTheTarget) {
    Upload(m_target, "the target's save");
    // Two entries with different fates: the quarantine is lifted during the session, while
    // reward_index must come through the hold untouched.
    SetMetadata(m_target, {{"quarantine", true}, {"reward_index", 2}});
    // Connected before the hold, so that the device is there when the notice is pushed.
    Socket targetDevice(m_server->Port(), m_target.token);

    // The payload is the bare user id, not a JSON object.
    const Reply login = Rpc(m_admin.token, "get_login_details", m_target.id);
    ASSERT_EQ(login.status, 200) << login.text;
    const std::string username = Payload(login).value("data", std::string());
    EXPECT_FALSE(username.empty());

    // The hold: a server-drawn token of two random ids, not the client's, and the
    // account's maintenance end in the future, told to the target's device.
    const std::string token = Hold(m_admin, m_target).value("token", std::string());
    EXPECT_EQ(token.size(), 64u) << token;
    EXPECT_NE(token, "abc123");
    const json held = Metadata(m_target);
    // The end time is kept as decimal text. The check is fatal because reading any other type as a
    // string below would throw.
    ASSERT_TRUE(held["maintenance"].is_string()) << held.dump();
    EXPECT_GT(std::stoll(held["maintenance"].get<std::string>()), m_nowMs.load());
    EXPECT_EQ(held["reward_index"], 2) << "the rest of the metadata stays";
    const json told = targetDevice.ReceiveUntil("notifications");
    ASSERT_FALSE(told.is_null());
    const json& notice = told["notifications"]["notifications"][0];
    EXPECT_EQ(notice["subject"], "MAINTENANCE");
    const json content = json::parse(notice["content"].get<std::string>());
    EXPECT_EQ(content["state"], true);
    // The device is told the very text the account holds, so both agree on when the maintenance
    // ends.
    EXPECT_EQ(content["ends_at"], held["maintenance"]);

    const Reply inspected = Rpc(m_admin.token, "load_game_for_user", m_target.id);
    ASSERT_EQ(inspected.status, 200) << inspected.text;
    EXPECT_EQ(Payload(inspected)["base64"], platform::Base64::Encode("the target's save"));

    // Signed in as the target, with the token: the quarantine goes, the save
    // goes, and the hold ends.
    const Player support = {Token("support-target"), m_target.id};
    EXPECT_EQ(Rpc(support.token, "remove_my_quarantine", json{{"token", token}}.dump()).status,
              200);
    EXPECT_FALSE(Metadata(m_target).contains("quarantine"));
    EXPECT_EQ(Rpc(support.token, "reset_to_clean_save",
                  json{{"target_id", m_target.id}, {"token", token}}.dump())
                  .status,
              200);
    EXPECT_EQ(StoredSave(m_target), "") << "a clean save is none";
    // With no save left the administrator's call answers 404, whereas the owner's load_game above
    // still answers 200.
    EXPECT_EQ(Rpc(m_admin.token, "load_game_for_user", m_target.id).status, 404);

    ASSERT_EQ(Release(support, m_target, token).status, 200);
    EXPECT_FALSE(Metadata(m_target).contains("maintenance"));
    const json released = targetDevice.ReceiveUntil("notifications");
    ASSERT_FALSE(released.is_null());
    // Compares the whole object: a release notice carries the state alone, without ends_at.
    EXPECT_EQ(
        json::parse(released["notifications"]["notifications"][0]["content"].get<std::string>()),
        (json{{"state", false}}));
    // The token ended with the hold.
    EXPECT_EQ(Release(support, m_target, token).status, 403);
}

// Every support call from a player without the flag is refused and changes
// nothing, whatever the target.
TEST_F(SupportTest, APlayerWhoIsNotAdminIsRefusedAndTheTargetUnchanged) {
    // A save has to exist, or load_game_for_user could fail for want of one instead of for want of
    // the admin flag.
    Upload(m_target, "kept");
    const json before = Metadata(m_target);
    const struct {
        const char* id;
        std::string payload;
    } calls[] = {
        {"get_login_details", m_target.id},
        {"set_maintenance_mode",
         json{{"user_id", m_target.id}, {"state", true}, {"token", ""}}.dump()},
        {"send_notification", json{{"target_id", m_target.id},
                                   {"subject", "MAINTENANCE"},
                                   {"code", 1},
                                   {"is_persistent", true},
                                   {"content", {{"state", true}}}}
                                  .dump()},
        {"send_reward", json{{"target_id", m_target.id}, {"value", {{"coins", 9}}}}.dump()},
        {"get_random_users", "5"},
        {"load_game_for_user", m_target.id},
    };
    for (const auto& call : calls) {
        const Reply r = Rpc(m_player.token, call.id, call.payload);
        EXPECT_EQ(r.status, 403) << call.id << ": " << r.text;
    }
    EXPECT_EQ(Metadata(m_target), before);
    EXPECT_EQ(StoredSave(m_target), platform::Base64::Encode("kept"));
    // The refused send_notification asked for a persistent one, so had it gone through it would be
    // listed here even though the target has no socket open.
    const Reply listed =
        Request(http::verb::get, "/v2/notification?limit=10", "", Bearer(m_target.token));
    EXPECT_TRUE(listed.body.value("notifications", json::array()).empty()) << listed.text;
}

// The calls of the support session need the target's current token: none, a
// guessed one, an old one or another target's is refused with nothing changed.
TEST_F(SupportTest, TheTokenCallsNeedTheTargetsCurrentToken) {
    Upload(m_target, "kept");
    SetMetadata(m_target, {{"quarantine", true}});
    // The second hold makes the first token stale, and the third gives a genuine token that
    // belongs to another account.
    const std::string old = Hold(m_admin, m_target).value("token", std::string());
    const std::string current = Hold(m_admin, m_target).value("token", std::string());
    const std::string other = Hold(m_admin, m_player).value("token", std::string());
    ASSERT_NE(old, current);
    // Taken after the holds, so it contains both the quarantine and the running maintenance; the
    // comparison at the end proves that neither was lifted.
    const json before = Metadata(m_target);
    // A second sign-in under the target's name gives a new session of the same account, as a
    // support worker would have.
    const Player support = {Token("support-target"), m_target.id};

    // "abc123" is the text Hold sent along, so this case would pass if the server took the
    // client's token over.
    for (const std::string& token : {std::string(), std::string("abc123"), old, other}) {
        SCOPED_TRACE("token " + token);
        EXPECT_EQ(Rpc(support.token, "remove_my_quarantine", json{{"token", token}}.dump()).status,
                  403);
        EXPECT_EQ(Rpc(support.token, "reset_to_clean_save",
                      json{{"target_id", m_target.id}, {"token", token}}.dump())
                      .status,
                  403);
        EXPECT_EQ(Release(support, m_target, token).status, 403);
    }
    // The right token from a third player's session is no support session.
    EXPECT_EQ(Rpc(m_player.token, "reset_to_clean_save",
                  json{{"target_id", m_target.id}, {"token", current}}.dump())
                  .status,
              403);
    EXPECT_EQ(Metadata(m_target), before);
    EXPECT_EQ(StoredSave(m_target), platform::Base64::Encode("kept"));
}

TEST_F(SupportTest, AdminToolsSendNotificationsRewardsAndListUsers) {
    Socket targetDevice(m_server->Port(), m_target.token);
    const Reply sent = Rpc(m_admin.token, "send_notification",
                           json{{"target_id", m_target.id},
                                {"subject", "HELLO"},
                                {"code", 7},
                                {"is_persistent", true},
                                {"content", {{"text", "hi"}}}}
                               .dump());
    ASSERT_EQ(sent.status, 200) << sent.text;
    const json pushed = targetDevice.ReceiveUntil("notifications");
    ASSERT_FALSE(pushed.is_null());
    const json& n = pushed["notifications"]["notifications"][0];
    EXPECT_EQ(n["subject"], "HELLO");
    EXPECT_EQ(n["code"], 7);
    EXPECT_EQ(n["persistent"], true);
    EXPECT_EQ(n["sender_id"], m_admin.id);

    const Reply reward = Rpc(m_admin.token, "send_reward",
                             json{{"target_id", m_target.id}, {"value", {{"coins", 5}}}}.dump());
    ASSERT_EQ(reward.status, 200) << reward.text;
    // The target starts without a reward_index; the first reward counts from 0 to 1.
    EXPECT_EQ(Metadata(m_target).value("reward_index", 0), 1);

    // 100 is the largest count accepted, as 101 is refused below, and it exceeds the three
    // accounts, so all of them come back. The draw is in random order, hence the sorting on both
    // sides.
    const Reply users = Rpc(m_admin.token, "get_random_users", "100");
    ASSERT_EQ(users.status, 200) << users.text;
    std::vector<std::string> ids = Payload(users)["ids"].get<std::vector<std::string>>();
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> all = {m_admin.id, m_target.id, m_player.id};
    std::sort(all.begin(), all.end());
    EXPECT_EQ(ids, all);
    EXPECT_EQ(Payload(Rpc(m_admin.token, "get_random_users", "2"))["ids"].size(), 2u);

    // Malformed requests are refused with the reason.
    const struct {
        const char* id;
        std::string payload;
    } bad[] = {
        {"get_random_users", "0"},
        {"get_random_users", "101"},
        {"get_random_users", "five"},
        {"get_login_details", ""},
        {"send_notification",
         json{
             {"target_id", m_target.id}, {"subject", "X"}, {"code", 0}, {"content", json::object()}}
             .dump()},
        {"send_notification",
         json{{"target_id", m_target.id}, {"subject", "X"}, {"code", 2}, {"content", "text"}}
             .dump()},
        {"set_maintenance_mode", json{{"user_id", m_target.id}, {"state", "on"}}.dump()},
    };
    // The administrator sends these, so the permission check passes and the 400 comes from the
    // payload: counts outside 1 to 100 or not a number, an empty id, code 0, content that is no
    // object, a state that is no boolean.
    for (const auto& call : bad) {
        const Reply r = Rpc(m_admin.token, call.id, call.payload);
        EXPECT_EQ(r.status, 400) << call.id << " " << call.payload << ": " << r.text;
    }
    // A well-formed id that matches no account is 404, unlike the empty id above, which is 400.
    EXPECT_EQ(Rpc(m_admin.token, "get_login_details", "no-such-user").status, 404);
}

// Clients take the "system" room's messages as the server's: a player's
// message there is refused and reaches nobody; an administrator's reaches
// every socket in the room. Other rooms are open to their members.
TEST_F(SupportTest, OnlyAdministratorsWriteToTheSystemRoom) {
    Socket admin(m_server->Port(), m_admin.token);
    Socket player(m_server->Port(), m_player.token);
    // Joins the room and returns the channel id from the answer, which later sends must name.
    const auto join = [](Socket& s, const std::string& room) {
        const json r = s.Request({{"channel_join", {{"target", room}, {"type", 1}}}});
        return r["channel"].value("id", std::string());
    };
    const std::string system = join(admin, "system");
    // Equal ids show that both sockets are in one room. The player has to be a member, both to be
    // refused for lacking the flag alone and to hear the administrator later.
    ASSERT_EQ(join(player, "system"), system);
    const auto send = [](Socket& s, const std::string& channel, const std::string& content) {
        return s.Request(
            {{"channel_message_send", {{"channel_id", channel}, {"content", content}}}}, "9");
    };
    // Has a messageKey that the player's refused text lacks, so the content check below can tell
    // the two messages apart.
    const std::string countdown =
        R"({"messageKey":"SERVER_MAINTENANCE_MESSAGE","type":"SERVER_MAINTENANCE","param":"1"})";

    const json refused = send(player, system, R"({"type":"SERVER_MAINTENANCE","param":"1"})");
    EXPECT_TRUE(refused.contains("error")) << refused.dump();

    const json ack = send(admin, system, countdown);
    ASSERT_TRUE(ack.contains("channel_message_ack")) << ack.dump();
    EXPECT_EQ(ack["channel_message_ack"]["room_name"], "system");
    // The first message the room relayed is the administrator's: the
    // player's went nowhere.
    const json heard = player.ReceiveUntil("channel_message");
    ASSERT_FALSE(heard.is_null());
    EXPECT_EQ(heard["channel_message"]["content"], countdown);
    EXPECT_EQ(heard["channel_message"]["sender_id"], m_admin.id);

    // A room of players, and the rules every room keeps.
    const std::string lobby = join(player, "lobby");
    EXPECT_TRUE(send(player, lobby, R"({"text":"hi"})").contains("channel_message_ack"));
    // Being an administrator does not stand in for membership: the admin socket never joined the
    // lobby.
    EXPECT_TRUE(send(admin, lobby, R"({"text":"hi"})").contains("error")) << "not a member";
    EXPECT_TRUE(send(player, lobby, "not json").contains("error"));
    // Leaving comes last, since the sends above need the player in the room; the same text that
    // was accepted before is now refused.
    player.Request({{"channel_leave", {{"channel_id", lobby}}}});
    EXPECT_TRUE(send(player, lobby, R"({"text":"hi"})").contains("error")) << "left";
}

}  // namespace
