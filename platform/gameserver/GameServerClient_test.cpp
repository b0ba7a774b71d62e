// The REST client against the development server over loopback, and against
// a scripted server for replies and routes the development server does not
// give.
#include "platform/gameserver/GameServerClient.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"
#include "platform/gameserver/GameServerTestSupport.h"
#include "platform/log/Debug.h"

namespace {

using namespace platform;
using gameserver_test::FakeSession;
using gameserver_test::HttpReply;
using gameserver_test::ReadRequest;
using gameserver_test::ScriptedServer;
using gameserver_test::ServerFixture;
using gameserver_test::START_MS;
using nlohmann::json;

// One call's outcome, captured by its callback.
template <class T>
struct Outcome {
    // Stays false until the callback runs, so a test can tell an unanswered call from one that
    // succeeded; a default error alone would not show the difference.
    bool done = false;
    GameServerError error;
    T value{};
    // The returned function keeps a pointer to this Outcome, so the object must stay where it is
    // until the callback has run. The value is copied on failure too, which lets a test check what
    // a failed call hands over.
    GameServerCallback<T> Callback() {
        return [this](const GameServerError& e, const T& v) {
            done = true;
            error = e;
            value = v;
        };
    }
};

// Counterpart of Outcome for calls that report success or failure and carry no value.
struct DoneOutcome {
    bool done = false;
    GameServerError error;
    GameServerDone Callback() {
        return [this](const GameServerError& e) {
            done = true;
            error = e;
        };
    }
};

// The fixture supplies the running server's config, a client for it, the clock that the tests move
// by hand, and the SignIn and Pump helpers.
class GameServerClientTest : public ServerFixture {
protected:
    // A template because the two outcome types share no base; all it needs is a `done` member.
    template <class O>
    void Wait(O& outcome) {
        // A fatal failure inside a helper returns from the helper alone, so the calling test goes
        // on to its own checks and reports those as well.
        ASSERT_TRUE(Pump([&] { return outcome.done; })) << "no answer";
    }
};

// Signs in twice with one custom id and once with a device id, to show which calls make an account
// and which find an existing one.
TEST_F(GameServerClientTest, SignInReturnsASessionReadFromItsToken) {
    Outcome<GameSession> first, again, device;
    m_client->AuthenticateCustom("custom-player-1", "Player_One", true, first.Callback());
    // Holds even if the reply has already arrived: the result stays queued until a dispatch, and
    // nothing has pumped the client yet.
    EXPECT_FALSE(first.done) << "answers only come from DispatchCallbacks";
    Wait(first);
    ASSERT_TRUE(first.error.Ok()) << first.error.message;
    EXPECT_TRUE(first.value.Created());
    EXPECT_EQ(first.value.Username(), "Player_One");
    EXPECT_FALSE(first.value.UserId().empty());
    // Session times are in seconds while the test clock counts milliseconds, hence the division.
    // The session lasts 60 seconds and its refresh token 600, both counted from the sign-in.
    EXPECT_EQ(first.value.ExpireTime(), START_MS / 1000 + 60);
    EXPECT_EQ(first.value.RefreshExpireTime(), START_MS / 1000 + 600);

    // The same id with an empty username must find the account made above, so Created is false and
    // the user id matches. The device sign-in is in flight at the same time.
    m_client->AuthenticateCustom("custom-player-1", "", true, again.Callback());
    m_client->AuthenticateDevice("a-device-identifier", "", true, device.Callback());
    // The order of the two waits does not matter: pumping for one answer also delivers the other,
    // and a wait whose outcome is already done has nothing left to wait for.
    Wait(again);
    Wait(device);
    EXPECT_FALSE(again.value.Created());
    EXPECT_EQ(again.value.UserId(), first.value.UserId());
    EXPECT_TRUE(device.error.Ok()) << device.error.message;
    EXPECT_NE(device.value.UserId(), first.value.UserId());
    EXPECT_EQ(m_client->PendingRequests(), 0u);
}

// Each row is a sign-in the server turns down, with the HTTP status and the separate error code
// from the reply body that the client must both pass on.
TEST_F(GameServerClientTest, RefusedSignInsReportTheServersStatusCodeAndMessage) {
    // A copy of the working config with one field changed, so the key is the sole reason for the
    // refusal.
    GameServerConfig wrongKey = m_config;
    wrongKey.serverKey = "wrong-key";
    GameServerClient other(wrongKey);
    struct Case {
        const char* name;
        std::function<void(GameServerClient::SessionCallback)> call;
        // The client that makes the call, kept in the row because a callback runs in its own
        // client's dispatch; pumping m_client would not deliver an answer that belongs to `other`.
        GameServerClient* client;
        int status;
        int code;
    };
    const Case cases[] = {
        {"wrong server key",
         [&](auto cb) { other.AuthenticateCustom("custom-player-2", "", true, cb); }, &other, 401,
         16},
        {"short custom id", [&](auto cb) { m_client->AuthenticateCustom("abc", "", true, cb); },
         m_client.get(), 400, 3},
        {"unknown device without create",
         [&](auto cb) { m_client->AuthenticateDevice("unknown-device-id", "", false, cb); },
         m_client.get(), 404, 5},
    };
    for (const Case& c : cases) {
        Outcome<GameSession> out;
        c.call(out.Callback());
        ASSERT_TRUE(gameserver_test::Pump(*c.client, [&] { return out.done; })) << c.name;
        EXPECT_EQ(out.error.kind, GameServerErrorKind::Http) << c.name;
        EXPECT_EQ(out.error.httpStatus, c.status) << c.name;
        EXPECT_EQ(out.error.code, c.code) << c.name;
        EXPECT_FALSE(out.error.message.empty()) << c.name;
        // A refused sign-in must not hand over a session that looks usable.
        EXPECT_FALSE(out.value.IsValid()) << c.name;
    }
}

// Follows one session through its life: it updates and reads the account, expires, and is replaced
// by a refreshed one.
TEST_F(GameServerClientTest, AccountIsReadAndUpdatedAndAnExpiredSessionIsRefreshed) {
    const GameSession session = SignIn("account-player");
    DoneOutcome update;
    // Two fields are set and the rest stay empty. An empty field means "leave as is", so the
    // username chosen at sign-in must survive the update.
    AccountUpdate change;
    change.displayName = "Rook";
    change.langTag = "de";
    m_client->UpdateAccount(session, change, update.Callback());
    Wait(update);
    ASSERT_TRUE(update.error.Ok()) << update.error.message;
    Outcome<ApiAccount> account;
    m_client->GetAccount(session, account.Callback());
    Wait(account);
    ASSERT_TRUE(account.error.Ok()) << account.error.message;
    EXPECT_EQ(account.value.user.id, session.UserId());
    EXPECT_EQ(account.value.user.username, "account-player") << "empty fields stay as they were";
    EXPECT_EQ(account.value.user.displayName, "Rook");
    EXPECT_EQ(account.value.user.langTag, "de");
    EXPECT_EQ(account.value.customId, "account-player");
    // Metadata arrives as JSON text, so it is parsed before comparing; spacing in the server's
    // text then makes no difference.
    EXPECT_EQ(json::parse(account.value.user.metadata), json::object());

    // Moves the clock 61 seconds on: past the 60-second life of the session token but well inside
    // the 600 seconds of the refresh token. The next read must therefore fail and the refresh
    // after it succeed.
    m_nowMs += 61'000;
    Outcome<ApiAccount> expired;
    m_client->GetAccount(session, expired.Callback());
    Wait(expired);
    // The status and text come from the server, which shows that the client sends an expired token
    // as it is and leaves the judgement to the server.
    EXPECT_EQ(expired.error.httpStatus, 401);
    EXPECT_EQ(expired.error.message, "Auth token invalid");

    Outcome<GameSession> renewed;
    m_client->SessionRefresh(session, renewed.Callback());
    Wait(renewed);
    ASSERT_TRUE(renewed.error.Ok()) << renewed.error.message;
    EXPECT_EQ(renewed.value.UserId(), session.UserId());
    // The new expiry counts from the moved clock, so it lies 61 seconds after the old one if the
    // lifetime is unchanged.
    EXPECT_GT(renewed.value.ExpireTime(), session.ExpireTime());
    Outcome<ApiAccount> again;
    m_client->GetAccount(renewed.value, again.Callback());
    Wait(again);
    EXPECT_TRUE(again.error.Ok()) << again.error.message;

    // Calls without a session never reach the server.
    Outcome<ApiAccount> none;
    // A default session holds no token. The call is refused locally, so the pending count is 0
    // straight away, yet its callback still waits for a dispatch like any other answer.
    m_client->GetAccount(GameSession(), none.Callback());
    EXPECT_EQ(m_client->PendingRequests(), 0u);
    Wait(none);
    EXPECT_EQ(none.error.kind, GameServerErrorKind::Refused);
}

// The steps build on each other: link three identities, sign in by one, try them from a second
// account, unlink them, then try to remove the one that is left.
TEST_F(GameServerClientTest, SignInIdsAreLinkedAndUnlinkedButNeverTheAccountsLast) {
    const GameSession session = SignIn("link-player-one");
    // The fields are player id, bundle id, timestamp in seconds, salt, signature and key address,
    // in the order that the game center row of the route test below maps to its request body.
    const GameCenterCredentials gameCenter{"gc-player-1", "com.game", 1700000000,
                                           "salt",        "sig",      "https://keys.example/gc"};
    struct Case {
        const char* name;
        std::function<void(const GameSession&, GameServerDone)> link;
        std::function<void(const GameSession&, GameServerDone)> unlink;
        // Looks for the identity in a freshly read account, so a link or unlink is proved by the
        // server's state as well as by its answer.
        std::function<bool(const ApiAccount&)> present;
    };
    const Case cases[] = {
        {"device", [&](auto& s, auto d) { m_client->LinkDevice(s, "device-0001-abc", d); },
         [&](auto& s, auto d) { m_client->UnlinkDevice(s, "device-0001-abc", d); },
         [](const ApiAccount& a) {
             // Device ids are a list, since an account can hold several; the google and game
             // center ids below are single fields and are compared directly.
             return std::find(a.deviceIds.begin(), a.deviceIds.end(), "device-0001-abc") !=
                    a.deviceIds.end();
         }},
        {"google", [&](auto& s, auto d) { m_client->LinkGoogle(s, "google-sub-1", d); },
         [&](auto& s, auto d) { m_client->UnlinkGoogle(s, "google-sub-1", d); },
         [](const ApiAccount& a) { return a.user.googleId == "google-sub-1"; }},
        {"game center", [&](auto& s, auto d) { m_client->LinkGameCenter(s, gameCenter, d); },
         [&](auto& s, auto d) { m_client->UnlinkGameCenter(s, gameCenter, d); },
         [](const ApiAccount& a) { return a.user.gamecenterId == "gc-player-1"; }},
    };
    // Fetches the account anew at each use. The checks are non-fatal because a fatal gtest
    // assertion cannot be used in a function that returns a value.
    const auto account = [&] {
        Outcome<ApiAccount> read;
        m_client->GetAccount(session, read.Callback());
        EXPECT_TRUE(Pump([&] { return read.done; }));
        EXPECT_TRUE(read.error.Ok()) << read.error.message;
        return read.value;
    };
    // The links add up: after this loop the account has its custom id and all three of these
    // identities.
    for (const Case& c : cases) {
        DoneOutcome linked;
        c.link(session, linked.Callback());
        Wait(linked);
        EXPECT_TRUE(linked.error.Ok()) << c.name << ": " << linked.error.message;
        EXPECT_TRUE(c.present(account())) << c.name;
    }
    // A linked id signs in to the account without creating one.
    Outcome<GameSession> byGoogle;
    // With create false an unknown id would be refused, so a successful sign-in proves that the
    // link was found.
    m_client->AuthenticateGoogle("google-sub-1", "", false, byGoogle.Callback());
    Wait(byGoogle);
    EXPECT_EQ(byGoogle.value.UserId(), session.UserId()) << byGoogle.error.message;

    // Another account cannot take them.
    const GameSession other = SignIn("link-player-two");
    // Must run while the first account still holds the identities; once they are unlinked below,
    // the second account would have no conflict to run into.
    for (const Case& c : cases) {
        DoneOutcome taken;
        c.link(other, taken.Callback());
        Wait(taken);
        EXPECT_EQ(taken.error.httpStatus, 409) << c.name;
    }

    // None of these removals is refused as the last identity, because the custom id from the
    // sign-in is still attached.
    for (const Case& c : cases) {
        DoneOutcome unlinked;
        c.unlink(session, unlinked.Callback());
        Wait(unlinked);
        EXPECT_TRUE(unlinked.error.Ok()) << c.name << ": " << unlinked.error.message;
        EXPECT_FALSE(c.present(account())) << c.name;
    }
    // The custom id is now the only way in and stays.
    DoneOutcome last;
    m_client->UnlinkCustom(session, "link-player-one", last.Callback());
    Wait(last);
    EXPECT_EQ(last.error.httpStatus, 403);
    DoneOutcome renamed;
    // Linking a second custom id replaces the first one instead of adding to it, as the account
    // read below shows.
    m_client->LinkCustom(session, "link-player-new", renamed.Callback());
    Wait(renamed);
    EXPECT_TRUE(renamed.error.Ok()) << renamed.error.message;
    EXPECT_EQ(account().customId, "link-player-new");

    DoneOutcome noSession;
    m_client->LinkDevice(GameSession(), "device-0002-abc", noSession.Callback());
    Wait(noSession);
    EXPECT_EQ(noSession.error.kind, GameServerErrorKind::Refused);
}

// Runs procedures with a session and with the http key, and checks that an unknown procedure and a
// wrong key are reported differently.
TEST_F(GameServerClientTest, ProceduresAnswerBySessionAndByHttpKey) {
    const GameSession session = SignIn("procedure-player");
    // All five calls are started before the first wait, so their answers may arrive in any order;
    // each has its own outcome to keep them apart.
    Outcome<RpcResult> ping, time, byKey, missing, device;
    m_client->Rpc(session, "ping", "", ping.Callback());
    m_client->Rpc(session, "server_time", "", time.Callback());
    m_client->RpcWithHttpKey("server_time", "", byKey.Callback());
    m_client->Rpc(session, "no_such_procedure", "", missing.Callback());
    // A plain-text payload with quotes must arrive as the same text.
    m_client->Rpc(session, "send_device_id", "device \"a\"", device.Callback());
    Wait(ping);
    Wait(time);
    Wait(byKey);
    Wait(missing);
    Wait(device);
    ASSERT_TRUE(ping.error.Ok()) << ping.error.message;
    EXPECT_EQ(ping.value.id, "ping");
    EXPECT_EQ(ping.value.payload, "{}");
    // The payload is itself JSON text and needs a parse of its own. The time inside is a string of
    // milliseconds, and it equals START_MS because this test does not move the clock.
    EXPECT_EQ(json::parse(time.value.payload)["server_time"], std::to_string(START_MS));
    EXPECT_EQ(json::parse(byKey.value.payload)["server_time"], std::to_string(START_MS));
    // The session was accepted and the procedure was not found, which gives 404 with code 5, the
    // same pair as an unknown device that may not be created.
    EXPECT_EQ(missing.error.httpStatus, 404);
    EXPECT_EQ(missing.error.code, 5);
    EXPECT_TRUE(device.error.Ok()) << device.error.message;

    GameServerConfig wrong = m_config;
    // The session plays no part in this call, so the http key alone decides; a wrong one gives
    // 401.
    wrong.httpKey = "wrong";
    GameServerClient other(wrong);
    Outcome<RpcResult> refused;
    other.RpcWithHttpKey("ping", "", refused.Callback());
    ASSERT_TRUE(gameserver_test::Pump(other, [&] { return refused.done; }));
    EXPECT_EQ(refused.error.httpStatus, 401);
}

// Walks one object through its versions: create, a refused second create, replace, read, a refused
// stale delete, and the real delete.
TEST_F(GameServerClientTest, StorageWritesReadsAndDeletesByVersion) {
    const GameSession session = SignIn("storage-player");
    // Writes the same object with the given text and version condition. The whole outcome is
    // returned so that callers can check refusals too; copying it is fine because the callback has
    // already run.
    const auto write = [&](const std::string& value, const std::string& version) {
        Outcome<std::vector<StorageObjectAck>> out;
        m_client->WriteStorageObjects(session, {{"notes", "a", value, version, 1, 1}},
                                      out.Callback());
        Wait(out);
        return out;
    };
    // Version "*" means the object must not exist yet. The first write meets that condition, and
    // the same condition fails with 400 once the object is there.
    const auto first = write(R"({"n":1})", "*");
    ASSERT_TRUE(first.error.Ok()) << first.error.message;
    ASSERT_EQ(first.value.size(), 1u);
    EXPECT_EQ(first.value[0].userId, session.UserId());
    const std::string v1 = first.value[0].version;
    EXPECT_EQ(write(R"({"n":2})", "*").error.httpStatus, 400) << "must not exist yet";
    // Naming the current version allows the replacement, which gives the object a new version.
    // From here on v1 is out of date.
    const auto second = write(R"({"n":2})", v1);
    ASSERT_TRUE(second.error.Ok()) << second.error.message;

    Outcome<std::vector<StorageObject>> read;
    m_client->ReadStorageObjects(session, {{"notes", "a", session.UserId(), ""}}, read.Callback());
    Wait(read);
    ASSERT_EQ(read.value.size(), 1u);
    // The stored text comes back character for character, so this compares strings and does not
    // parse.
    EXPECT_EQ(read.value[0].value, R"({"n":2})");
    EXPECT_EQ(read.value[0].version, second.value[0].version);

    DoneOutcome stale, removed;
    // v1 was replaced by the second write, so a delete that names it must be refused and leave the
    // object in place for the next delete.
    m_client->DeleteStorageObjects(session, {{"notes", "a", "", v1}}, stale.Callback());
    Wait(stale);
    EXPECT_EQ(stale.error.httpStatus, 400);
    m_client->DeleteStorageObjects(session, {{"notes", "a", "", second.value[0].version}},
                                   removed.Callback());
    Wait(removed);
    EXPECT_TRUE(removed.error.Ok()) << removed.error.message;
    Outcome<std::vector<StorageObject>> gone;
    m_client->ReadStorageObjects(session, {{"notes", "a", "", ""}}, gone.Callback());
    // Finding nothing is not an error: the call succeeds with an empty list.
    Wait(gone);
    EXPECT_TRUE(gone.error.Ok());
    EXPECT_TRUE(gone.value.empty());
}

// Reads two notifications page by page, then deletes both and checks that no page shows them any
// more.
TEST_F(GameServerClientTest, NotificationsAreListedFromTheCursorAndDeleted) {
    const GameSession session = SignIn("notified-player");
    // Waits for each notification before sending the next, which fixes their order; the page
    // checks below rely on "first" being the older one.
    for (const char* item : {"first", "second"}) {
        Outcome<RpcResult> sent;
        m_client->Rpc(session, "test_notify", item, sent.Callback());
        Wait(sent);
        ASSERT_TRUE(sent.error.Ok()) << sent.error.message;
    }
    // The limit of 1 puts one notification on a page, so the second can only be reached through
    // the cursor.
    const auto list = [&](const std::string& cursor) {
        Outcome<NotificationList> out;
        m_client->ListNotifications(session, 1, cursor, out.Callback());
        Wait(out);
        EXPECT_TRUE(out.error.Ok()) << out.error.message;
        return out.value;
    };
    const NotificationList page = list("");
    ASSERT_EQ(page.notifications.size(), 1u);
    EXPECT_EQ(page.notifications[0].subject, "GIFT");
    EXPECT_EQ(page.notifications[0].code, 7);
    EXPECT_TRUE(page.notifications[0].persistent);
    EXPECT_EQ(json::parse(page.notifications[0].content)["item"], "first");
    ASSERT_FALSE(page.cacheableCursor.empty());
    // The cursor of the first page points past its last entry, so listing from it starts at
    // "second". An empty cursor would give "first" again.
    const NotificationList next = list(page.cacheableCursor);
    ASSERT_EQ(next.notifications.size(), 1u);
    EXPECT_EQ(json::parse(next.notifications[0].content)["item"], "second");

    // Both in one call.
    DoneOutcome removed;
    m_client->DeleteNotifications(session, {page.notifications[0].id, next.notifications[0].id},
                                  removed.Callback());
    Wait(removed);
    EXPECT_TRUE(removed.error.Ok()) << removed.error.message;
    // Checked from the cursor and from the start: the first would miss a surviving "first", and
    // the second covers the whole list.
    EXPECT_TRUE(list(page.cacheableCursor).notifications.empty());
    EXPECT_TRUE(list("").notifications.empty());
}

// The request a scripted server received, and the reply it sends.
struct Exchange {
    // Guards the request, and in the route test the reply string next to it, between the server's
    // handler and the test body.
    std::mutex mutex;
    std::string request;
};

// Runs one call against a server that sends a fixed run of bytes, or nothing, and checks that the
// caller gets an error of the right kind and no hang or crash.
TEST(GameServerClientScriptedTest, MalformedTruncatedOrMissingRepliesAreErrors) {
    struct Case {
        const char* name;
        std::string reply;  // sent as is, then the connection closes
        bool answer;        // false: read the request and never answer
        bool signIn;        // the call is a sign-in, else an account fetch
        GameServerErrorKind kind;
        int status;
    };
    // A chunked reply whose trailer field holds `size` bytes: from 64 KiB
    // the reply parser throws instead of reporting an error, which ended the
    // game on its network thread.
    const auto trailer = [](size_t size) {
        // The chunk before the trailer is the complete object {}, so the body is sound and the
        // size of the trailer is what spoils the reply.
        return "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: X-Pad\r\n\r\n"
               "2\r\n{}\r\n0\r\nX-Pad: " +
               std::string(size, 'a') + "\r\n\r\n";
    };
    // A reply that cannot be used is Malformed with status 0, even if its status line said 200. An
    // error status wins over an unreadable body, so 503 with HTML is Http. Closing without a byte
    // is Network, and silence is Timeout. The truncated row promises 40 bytes and sends 8.
    const Case cases[] = {
        {"not HTTP", "garbage\r\n\r\n", true, false, GameServerErrorKind::Malformed, 0},
        {"sign-in reply with a 70 KB trailer", trailer(70000), true, true,
         GameServerErrorKind::Malformed, 0},
        {"account reply with a 64 KiB trailer", trailer(65534), true, false,
         GameServerErrorKind::Malformed, 0},
        {"truncated body", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n{\"user\":", true, false,
         GameServerErrorKind::Malformed, 0},
        {"body not JSON", HttpReply(200, "not json!"), true, false, GameServerErrorKind::Malformed,
         0},
        {"body a JSON array", HttpReply(200, "[1,2]"), true, false, GameServerErrorKind::Malformed,
         0},
        {"account of the wrong shape", HttpReply(200, R"({"user":5})"), true, false,
         GameServerErrorKind::Malformed, 0},
        {"account with a number for a name", HttpReply(200, R"({"user":{"username":3}})"), true,
         false, GameServerErrorKind::Malformed, 0},
        {"session token unreadable", HttpReply(200, R"({"token":"a.b.c"})"), true, true,
         GameServerErrorKind::Malformed, 0},
        {"error status without JSON", HttpReply(503, "<html>down</html>"), true, false,
         GameServerErrorKind::Http, 503},
        {"closed without a reply", "", true, false, GameServerErrorKind::Network, 0},
        {"never answers", "", false, false, GameServerErrorKind::Timeout, 0},
    };
    platform::LogCapture log;
    for (const Case& c : cases) {
        // Made anew for each row and declared before the client, so it is destroyed after it and
        // outlives the client's connection.
        ScriptedServer server([&](boost::asio::ip::tcp::socket& socket) {
            // The request is read in full first, so the row with an empty reply tests a connection
            // closed after the request and not a failed send.
            ReadRequest(socket);
            boost::system::error_code ec;
            if (!c.answer) {
                char byte;
                socket.read_some(boost::asio::buffer(&byte, 1), ec);  // until torn down
                return;
            }
            // The overload with an error code does not throw, so a client that has already given
            // up cannot end the handler with an exception.
            boost::asio::write(socket, boost::asio::buffer(c.reply), ec);
            // Ending the stream is what tells the client that no more bytes will come; the
            // truncated and the empty reply depend on it.
            socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
        });
        GameServerConfig config;
        config.port = server.Port();
        // Short, so the row that gets no answer ends quickly. The other rows must finish within
        // the same time over loopback.
        config.timeoutSeconds = 0.3;
        GameServerClient client(config);
        GameServerError error;
        bool done = false;
        if (c.signIn) {
            // A sign-in reply takes a different path from an account reply, since its token must
            // be read into a session; "a.b.c" fails at that step although its JSON is valid.
            client.AuthenticateCustom("custom-id-1", "", true,
                                      [&](const GameServerError& e, const GameSession&) {
                                          error = e;
                                          done = true;
                                      });
        } else {
            client.GetAccount(FakeSession(), [&](const GameServerError& e, const ApiAccount&) {
                error = e;
                done = true;
            });
        }
        ASSERT_TRUE(gameserver_test::Pump(client, [&] { return done; })) << c.name;
        EXPECT_EQ(error.kind, c.kind) << c.name << ": " << error.message;
        EXPECT_EQ(error.httpStatus, c.status) << c.name;
        EXPECT_FALSE(error.message.empty()) << c.name;
    }
}

// A server that cannot be reached fails the call as the kind of its cause,
// with the text the log shows for it.
TEST(GameServerClientScriptedTest, AServerThatCannotBeReachedFailsAsTheKindOfItsCause) {
    struct Case {
        const char* name;
        std::string host;
        uint16_t port;
        GameServerErrorKind kind;
        const char* message;
    };
    // Names under ".invalid" are reserved and do not resolve, so that row fails before its port
    // matters. The second row has an address that needs no lookup and fails at the connection.
    const Case cases[] = {
        {"a host name that does not resolve", "nonexistent.invalid", 7350,
         GameServerErrorKind::NameResolutionFailure, "Error: NameResolutionFailure"},
        {"a port nothing listens on", "127.0.0.1", gameserver_test::ClosedPort(),
         GameServerErrorKind::ConnectionRefused, "Connection refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameServerConfig config;
        config.host = c.host;
        config.port = c.port;
        GameServerClient client(config);
        Outcome<GameSession> signIn;
        client.AuthenticateCustom("custom-id-1", "", true, signIn.Callback());
        // Passes its own limit in place of Pump's default, because a failing name lookup can take
        // far longer than a call over loopback.
        ASSERT_TRUE(gameserver_test::Pump(
            client, [&] { return signIn.done; }, 30.0));
        EXPECT_EQ(signIn.error.kind, c.kind);
        EXPECT_EQ(signIn.error.message, c.message);
        // Callers that do not care about the cause can use this one test; both kinds must count as
        // network failures.
        EXPECT_TRUE(signIn.error.IsNetworkFailure());
        EXPECT_EQ(client.PendingRequests(), 0u);
    }
}

// Without a network no call leaves the device: each fails in the next
// dispatch as a lost network does, a call already sent fails the same way
// whatever its answer, and calls go out again once the network is back.
TEST(GameServerClientScriptedTest, OfflineNoCallIsSentAndEveryCallFailsAsANetworkError) {
    // Counts the requests that reached the server. It is the evidence below for which calls left
    // the client and which did not.
    std::atomic<int> requests{0};
    // With `release`, decides whether the handler delays its answer. The first call finds hold
    // false and is answered at once, the second waits until release is set, and the third passes
    // because release stays set.
    std::atomic<bool> hold{false};
    std::atomic<bool> release{false};
    ScriptedServer server([&](boost::asio::ip::tcp::socket& socket) {
        ReadRequest(socket);
        // Counted after the request is read and before the wait, so a count of 2 means that the
        // second call has arrived while its answer is still held back.
        ++requests;
        while (hold && !release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        boost::system::error_code ec;
        boost::asio::write(socket, boost::asio::buffer(HttpReply(200, "{}")), ec);
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
    });
    GameServerConfig config;
    config.port = server.Port();
    GameServerClient client(config);
    const GameSession session = FakeSession();
    const auto join = [&](DoneOutcome& out) { client.JoinGroup(session, "g1", out.Callback()); };
    const auto pump = [&](const std::function<bool()>& done) {
        return gameserver_test::Pump(client, done);
    };

    DoneOutcome online;
    join(online);
    ASSERT_TRUE(pump([&] { return online.done; }));
    EXPECT_TRUE(online.error.Ok()) << online.error.message;

    // Must be set before the call is made, or the server could answer before the network is cut.
    hold = true;
    DoneOutcome inFlight;
    join(inFlight);
    ASSERT_TRUE(pump([&] { return requests == 2; })) << "the call reached the server";
    // Cuts the network while the call is in flight. The order matters: the server's good answer is
    // released only after the cut, and the call must fail all the same.
    gameserver_test::NetworkCut cut;
    release = true;
    ASSERT_TRUE(pump([&] { return inFlight.done; }));
    EXPECT_EQ(inFlight.error.kind, GameServerErrorKind::NetworkUnreachable);
    EXPECT_EQ(inFlight.error.message, "Network is unreachable");
    EXPECT_EQ(client.PendingRequests(), 0u);

    DoneOutcome joined;
    Outcome<GameSession> signIn;
    Outcome<RpcResult> byKey;
    join(joined);
    client.AuthenticateCustom("custom-id-1", "", true, signIn.Callback());
    client.RpcWithHttpKey("x", "", byKey.Callback());
    // Failing offline is still asynchronous: no callback runs inside the call that started it.
    EXPECT_FALSE(joined.done || signIn.done || byKey.done) << "answers come from the dispatch";
    // One dispatch must answer all three calls. Pumping until they are done would hide a client
    // that took longer.
    client.DispatchCallbacks();
    // The three outcomes have different types, so the loop goes over pointers to the one part they
    // share, their errors.
    for (const GameServerError* e : {&joined.error, &signIn.error, &byKey.error}) {
        EXPECT_EQ(e->kind, GameServerErrorKind::NetworkUnreachable);
        EXPECT_EQ(e->message, "Network is unreachable");
    }
    EXPECT_TRUE(joined.done && signIn.done && byKey.done);
    // Gives a wrongly sent request time to arrive before the count is checked. The 2 stands for
    // the online call and the one that was in flight.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(requests, 2) << "a call left the device while it was offline";

    cut.Restore();
    DoneOutcome back;
    join(back);
    ASSERT_TRUE(pump([&] { return back.done; }));
    EXPECT_TRUE(back.error.Ok()) << back.error.message;
    // One more than before: the new call went out, and those that failed offline were not sent
    // again later.
    EXPECT_EQ(requests, 3);
}

// Routes the development server does not serve: each call's request line,
// body and authorisation, and the reading of a canned reply.
TEST(GameServerClientScriptedTest, GroupLeaderboardAndPlatformCallsUseTheirRoutes) {
    Exchange exchange;
    // The reply for the current row, guarded by the exchange's mutex as well, because the handler
    // reads it while the test sets it.
    std::string reply;
    ScriptedServer server([&](boost::asio::ip::tcp::socket& socket) {
        const std::string request = ReadRequest(socket);
        std::string out;
        {
            // Stores the request and copies the reply under the lock, then writes to the socket
            // after letting it go, so slow network work does not hold up the test.
            std::lock_guard<std::mutex> lock(exchange.mutex);
            exchange.request = request;
            out = reply;
        }
        boost::system::error_code ec;
        boost::asio::write(socket, boost::asio::buffer(out), ec);
        socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
    });
    GameServerConfig config;
    config.port = server.Port();
    config.serverKey = "srv";
    GameServerClient client(config);
    const GameSession session = FakeSession();

    struct Case {
        const char* name;
        // Sets done as its last step. A fatal check in the callback returns before that, so the
        // row then also fails for want of an answer.
        std::function<void(bool& done)> call;  // checks the reply it reads
        // Ends with the space that follows the target in a request line, so the match covers the
        // whole target: "limit=10 " does not accept "limit=100" or a further parameter.
        std::string requestLine;
        std::string body;  // "" when the request has none to check
        std::string reply;
    };
    // Basic authorisation with the server key as user name and an empty password: "srv:" encodes
    // to "c3J2Og==".
    const std::string basic = "Authorization: Basic " + Base64::Encode("srv:");
    const Case cases[] = {
        {"user groups",
         [&](bool& done) {
             // State -1 and the empty cursor are left out of the query, which leaves the limit
             // alone in it.
             client.ListUserGroups(session, "user-7", -1, 10, "",
                                   [&](const GameServerError& e, const UserGroupList& l) {
                                       EXPECT_TRUE(e.Ok()) << e.message;
                                       ASSERT_EQ(l.userGroups.size(), 1u);
                                       EXPECT_EQ(l.userGroups[0].group.id, "g1");
                                       EXPECT_EQ(l.userGroups[0].group.maxCount, 4);
                                       EXPECT_EQ(l.userGroups[0].state, 2);
                                       done = true;
                                   });
         },
         "GET /v2/user/user-7/group?limit=10 ", "",
         R"({"user_groups":[{"group":{"id":"g1","name":"u_squad","max_count":4,"metadata":"{}"},"state":2}]})"},
        {"groups by name",
         [&](bool& done) {
             // The space in the name must be escaped as %20 in the query.
             client.ListGroups(session, "ci squad", 1, "",
                               [&](const GameServerError& e, const GroupList& l) {
                                   EXPECT_TRUE(e.Ok()) << e.message;
                                   ASSERT_EQ(l.groups.size(), 1u);
                                   EXPECT_EQ(l.groups[0].id, "g9");
                                   EXPECT_EQ(l.groups[0].name, "ci squad");
                                   done = true;
                               });
         },
         "GET /v2/group?limit=1&name=ci%20squad ", "",
         R"({"groups":[{"id":"g9","name":"ci squad","max_count":2,"metadata":"{}"}]})"},
        {"group users",
         [&](bool& done) {
             // A group id is escaped in the path as well, so "g 1" becomes "g%201". Here a real
             // state and cursor are given, and both appear in the query.
             client.ListGroupUsers(session, "g 1", 2, 10, "c",
                                   [&](const GameServerError& e, const GroupUserList& l) {
                                       EXPECT_TRUE(e.Ok()) << e.message;
                                       ASSERT_EQ(l.groupUsers.size(), 1u);
                                       EXPECT_EQ(l.groupUsers[0].user.displayName, "Rook");
                                       EXPECT_TRUE(l.groupUsers[0].user.online);
                                       EXPECT_EQ(l.groupUsers[0].state, 0);
                                       done = true;
                                   });
         },
         "GET /v2/group/g%201/user?limit=10&state=2&cursor=c ", "",
         R"({"group_users":[{"user":{"id":"u2","display_name":"Rook","online":true},"state":0}]})"},
        {"kick",
         [&](bool& done) {
             // A list of ids becomes one repeated parameter per id, not a joined value.
             client.KickGroupUsers(session, "g1", {"a", "b"}, [&](const GameServerError& e) {
                 EXPECT_TRUE(e.Ok()) << e.message;
                 done = true;
             });
         },
         "POST /v2/group/g1/kick?user_ids=a&user_ids=b ", "", "{}"},
        {"leave",
         [&](bool& done) {
             client.LeaveGroup(session, "g1", [&](const GameServerError&) { done = true; });
         },
         "POST /v2/group/g1/leave ", "", "{}"},
        {"delete group",
         [&](bool& done) {
             // Deleting uses the DELETE method on the group's own path, while leaving and kicking
             // are POSTs to paths below it.
             client.DeleteGroup(session, "g1", [&](const GameServerError&) { done = true; });
         },
         "DELETE /v2/group/g1 ", "", "{}"},
        {"write record",
         [&](bool& done) {
             // The score is 2^53 + 1, which a double cannot hold; passing through one would turn
             // ...993 into ...992. Scores therefore travel as strings both ways. The metadata is
             // JSON text inside a JSON string, and the rank "3" is read as a number.
             client.WriteLeaderboardRecord(
                 session, "global_lb.es", 9007199254740993, 2, R"({"display_name":null})",
                 [&](const GameServerError& e, const LeaderboardRecord& r) {
                     EXPECT_TRUE(e.Ok()) << e.message;
                     EXPECT_EQ(r.score, 9007199254740993);
                     EXPECT_EQ(r.rank, 3);
                     done = true;
                 });
         },
         "POST /v2/leaderboard/global_lb.es ",
         R"({"metadata":"{\"display_name\":null}","score":"9007199254740993","subscore":"2"})",
         R"({"leaderboard_id":"global_lb.es","owner_id":"user-7","score":"9007199254740993","subscore":"2","rank":"3"})"},
        {"records around owner",
         [&](bool& done) {
             // This reply gives one rank as a string and the other as a number. The numeric one is
             // checked here, the string form in the row above.
             client.ListLeaderboardRecordsAroundOwner(
                 session, "global_lb", "user-7", 10,
                 [&](const GameServerError& e, const LeaderboardRecordList& l) {
                     EXPECT_TRUE(e.Ok()) << e.message;
                     ASSERT_EQ(l.records.size(), 2u);
                     EXPECT_EQ(l.records[1].username, "me");
                     EXPECT_EQ(l.records[1].rank, 8);
                     done = true;
                 });
         },
         "GET /v2/leaderboard/global_lb/owner/user-7?limit=10 ", "",
         R"({"records":[{"owner_id":"x","rank":"7"},{"owner_id":"user-7","username":"me","rank":8}]})"},
        {"top records",
         [&](bool& done) {
             // The records of the owners asked for come back in a list of their own, apart from
             // the top records, which are empty here.
             client.ListLeaderboardRecords(
                 session, "global_lb", {"user-7"}, 50, "",
                 [&](const GameServerError& e, const LeaderboardRecordList& l) {
                     EXPECT_TRUE(e.Ok()) << e.message;
                     EXPECT_EQ(l.ownerRecords.size(), 1u);
                     EXPECT_EQ(l.nextCursor, "n");
                     done = true;
                 });
         },
         "GET /v2/leaderboard/global_lb?owner_ids=user-7&limit=50 ", "",
         R"({"records":[],"owner_records":[{"owner_id":"user-7"}],"next_cursor":"n"})"},
        {"google sign-in",
         [&](bool& done) {
             // An empty username is left out of the query, and create is sent even when false. The
             // error's message must reach the caller unchanged.
             client.AuthenticateGoogle("google-token", "", false,
                                       [&](const GameServerError& e, const GameSession&) {
                                           EXPECT_EQ(e.httpStatus, 404);
                                           EXPECT_EQ(e.message, "User account not found.");
                                           done = true;
                                       });
         },
         "POST /v2/account/authenticate/google?create=false ", R"({"token":"google-token"})",
         R"({"code":5,"message":"User account not found."})"},
        {"game center sign-in",
         [&](bool& done) {
             // The callback ignores its result, since this row is about the request: the
             // credentials become snake_case fields, with the timestamp sent as a string.
             client.AuthenticateGameCenter(
                 {"p1", "com.game", 1700000000, "salt", "sig", "https://k"}, "", false,
                 [&](const GameServerError&, const GameSession&) { done = true; });
         },
         "POST /v2/account/authenticate/gamecenter?create=false ",
         R"({"bundle_id":"com.game","player_id":"p1","public_key_url":"https://k","salt":"salt","signature":"sig","timestamp_seconds":"1700000000"})",
         "{}"},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::mutex> lock(exchange.mutex);
            // Set before the call, so the handler finds the right reply. A body with error code 5
            // goes out as 404, the rest as 200; the google row is the one with that code.
            reply = HttpReply(c.reply.find("\"code\":5") != std::string::npos ? 404 : 200, c.reply);
        }
        bool done = false;
        c.call(done);
        ASSERT_TRUE(gameserver_test::Pump(client, [&] { return done; })) << c.name;
        // Taken after the answer has arrived and held to the end of the iteration, so it is free
        // again before the next row locks the same mutex.
        std::lock_guard<std::mutex> lock(exchange.mutex);
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // "starts with" test.
        EXPECT_EQ(exchange.request.rfind(c.requestLine, 0), 0u) << c.name << "\n"
                                                                << exchange.request;
        // Sign-ins are authorised by the server key, the other calls by the session's token, which
        // for the fake session begins with "h.".
        const bool signIn = c.requestLine.find("authenticate") != std::string::npos;
        EXPECT_NE(exchange.request.find(signIn ? basic : "Authorization: Bearer h."),
                  std::string::npos)
            << c.name;
        if (!c.body.empty()) {
            // The body starts after the blank line that ends the headers; the 4 skips its two line
            // breaks.
            const std::string body = exchange.request.substr(exchange.request.find("\r\n\r\n") + 4);
            // Compares parsed JSON, so the order of the fields in the body does not matter.
            EXPECT_EQ(json::parse(body), json::parse(c.body)) << c.name;
        }
    }
}

}  // namespace
