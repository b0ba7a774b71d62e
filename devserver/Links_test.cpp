// Linking and unlinking sign-in ids over the REST API, and signing in by a
// linked Google or Game Center id in the development forms.
#include <sqlite3.h>

#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

// The three tests that talk HTTP call StartServer first; the last one works on a Store directly
// and starts no server. Linking and unlinking go with the bearer token of a session, while signing
// in goes with the server key in Basic form, so the sign-in checks call Request themselves instead
// of Post.
class LinksTest : public DevServerTest {
protected:
    // Takes json and dumps it here, so a case can hold its body as a value. A body that is not
    // JSON, or a request without a token, has to go through Request directly.
    Reply Post(const std::string& token, const std::string& path, const json& body) {
        return Request(http::verb::post, path, body.dump(), Bearer(token));
    }
    // EXPECT, because gtest's ASSERT needs a function returning void and this one returns the
    // body. After a bad status the test therefore goes on with whatever body came back.
    json Account(const std::string& token) {
        const Reply r = Request(http::verb::get, "/v2/account", "", Bearer(token));
        EXPECT_EQ(r.status, 200) << r.text;
        return r.body;
    }
    // Just the player id varies, so two calls with the same id give equal bodies: the value that
    // linked an id can be built again to sign in with it or to unlink it.
    static json GameCenter(const std::string& playerId) {
        return {{"player_id", playerId},
                {"bundle_id", "com.example.game"},
                {"timestamp_seconds", "1700000000"},
                {"salt", "c2FsdA=="},
                {"signature", "c2lnbmF0dXJl"},
                {"public_key_url", "https://example.invalid/key.cer"}};
    }
    // An ID token in the Google form; its signature is never checked.
    static std::string GoogleToken(const std::string& sub) {
        // Writes one segment as a JWT has it: base64 in the URL alphabet, without padding. A 16
        // byte text encodes to 24 characters ending in "==" and leaves here with 22.
        const auto part = [](const json& j) {
            std::string b = platform::Base64::Encode(j.dump());
            for (char& c : b)
                c = c == '+' ? '-' : c == '/' ? '_' : c;
            while (!b.empty() && b.back() == '=')
                b.pop_back();
            return b;
        };
        // Header, payload and signature joined by dots. The sub claim is the part the tests look
        // for afterwards, as the account's google_id.
        return part({{"alg", "RS256"}}) + "." + part({{"sub", sub}, {"aud", "x"}}) + ".c2ln";
    }
};

TEST_F(LinksTest, LinkedIdsShowInTheAccountAndSignIntoIt) {
    StartServer();
    const std::string token = Token("first-custom-id");
    // Taken before anything is linked, so that the later sign-ins are compared with the account as
    // it was at the start.
    const std::string userId = Account(token)["user"]["id"];

    struct Case {
        const char* kind;
        json body;
    };
    // The custom id replaces the one the session was opened with, yet the same token has to go on
    // working: the account is read with it right after the loop.
    const Case links[] = {
        {"device", {{"id", "device-0123456789"}}},
        {"google", {{"token", GoogleToken("google-sub-42")}}},
        {"gamecenter", GameCenter("G:1234")},
        {"custom", {{"id", "second-custom-id"}}},
    };
    // EXPECT lets the loop go on after a failure, so one run reports each kind that does not link.
    for (const Case& c : links) {
        const Reply r = Post(token, std::string("/v2/account/link/") + c.kind, c.body);
        EXPECT_EQ(r.status, 200) << c.kind << ": " << r.text;
    }
    const json account = Account(token);
    EXPECT_EQ(account["custom_id"], "second-custom-id");
    EXPECT_EQ(account["user"]["google_id"], "google-sub-42");
    EXPECT_EQ(account["user"]["gamecenter_id"], "G:1234");
    // ASSERT, because the next line indexes element 0, which an empty list does not have.
    ASSERT_EQ(account["devices"].size(), 1u);
    EXPECT_EQ(account["devices"][0]["id"], "device-0123456789");

    // Every linked id signs into the same account; the replaced custom id
    // no longer does.
    const Case signIns[] = {
        {"device", {{"id", "device-0123456789"}}},
        {"google", {{"token", GoogleToken("google-sub-42")}}},
        {"gamecenter", GameCenter("G:1234")},
        {"custom", {{"id", "second-custom-id"}}},
    };
    // With create=false an id that no account holds is refused instead of getting a new account,
    // so a 200 here means the link was found. The ASSERT on the status guards the next line, which
    // needs the token of the reply.
    for (const Case& c : signIns) {
        const Reply r = Request(http::verb::post,
                                std::string("/v2/account/authenticate/") + c.kind + "?create=false",
                                c.body.dump(), Basic(SERVER_KEY));
        ASSERT_EQ(r.status, 200) << c.kind << ": " << r.text;
        EXPECT_EQ(Account(r.body["token"])["user"]["id"], userId) << c.kind;
    }
    // The first custom id was not kept beside the second: it now belongs to no account, and
    // without creation that answers 404.
    const Reply old = Request(http::verb::post, "/v2/account/authenticate/custom?create=false",
                              json{{"id", "first-custom-id"}}.dump(), Basic(SERVER_KEY));
    EXPECT_EQ(old.status, 404) << old.text;
}

// A token that is not in the dotted form is taken whole as the Google id, so a development client
// can sign in with a readable name.
TEST_F(LinksTest, PlainTextGoogleTokenIsTheDevelopmentGoogleId) {
    StartServer();
    // No create parameter this time: an unknown id makes an account by default, and the reply says
    // so in "created". Reading that with a default of false turns a missing field into a failed
    // check.
    const Reply created = Request(http::verb::post, "/v2/account/authenticate/google",
                                  json{{"token", "dev-google-player"}}.dump(), Basic(SERVER_KEY));
    ASSERT_EQ(created.status, 200) << created.text;
    EXPECT_TRUE(created.body.value("created", false));
    EXPECT_EQ(Account(created.body["token"])["user"]["google_id"], "dev-google-player");
}

TEST_F(LinksTest, IdsOfAnotherAccountOrMalformedCannotBeLinked) {
    StartServer();
    const std::string owner = Token("owner-custom-id");
    const std::string other = Token("other-custom-id");
    // These three are ASSERTs because the conflicts below depend on them: if the owner did not
    // hold the ids, the other account could link them and the 409 cases would mean nothing.
    ASSERT_EQ(Post(owner, "/v2/account/link/device", {{"id", "owned-device-id"}}).status, 200);
    ASSERT_EQ(Post(owner, "/v2/account/link/google", {{"token", "owned-google"}}).status, 200);
    ASSERT_EQ(Post(owner, "/v2/account/link/gamecenter", GameCenter("G:owned")).status, 200);

    // One refused link: the HTTP status, and the code expected in the JSON body beside it. In the
    // table a 409 goes with 6, a 400 with 3 and a 404 with 5.
    struct Case {
        const char* name;
        const char* path;
        json body;
        int status;
        int code;
    };
    // Complete but for one field, so that the refusal can be put down to the absent bundle_id.
    json noBundle = GameCenter("G:new");
    noBundle.erase("bundle_id");
    const Case cases[] = {
        {"custom id of another", "/v2/account/link/custom", {{"id", "owner-custom-id"}}, 409, 6},
        {"device of another", "/v2/account/link/device", {{"id", "owned-device-id"}}, 409, 6},
        {"google id of another", "/v2/account/link/google", {{"token", "owned-google"}}, 409, 6},
        {"game center id of another", "/v2/account/link/gamecenter", GameCenter("G:owned"), 409, 6},
        {"short custom id", "/v2/account/link/custom", {{"id", "abc"}}, 400, 3},
        {"short device id", "/v2/account/link/device", {{"id", "short"}}, 400, 3},
        {"no google token", "/v2/account/link/google", json::object(), 400, 3},
        {"game center without bundle", "/v2/account/link/gamecenter", noBundle, 400, 3},
        {"id of the wrong type", "/v2/account/link/custom", {{"id", 12345678}}, 400, 3},
        {"unknown kind", "/v2/account/link/telepathy", {{"id", "some-long-id"}}, 404, 5},
    };
    // All cases are sent by the other account, whose own custom id differs from the owner's. The
    // default of -1 matches no expected code, so a reply without one fails.
    for (const Case& c : cases) {
        const Reply r = Post(other, c.path, c.body);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
        EXPECT_EQ(r.body.value("code", -1), c.code) << c.name;
    }
    // Sent as raw text, since Post could not produce a body that does not parse.
    const Reply garbage =
        Request(http::verb::post, "/v2/account/link/custom", "{not json", Bearer(other));
    EXPECT_EQ(garbage.status, 400);
    // The body is a valid link request and just the authorization is left out, so the 401 is about
    // the caller and not about the id.
    const Reply unsigned_ =
        Request(http::verb::post, "/v2/account/link/custom", json{{"id", "some-custom-id"}}.dump());
    EXPECT_EQ(unsigned_.status, 401);
    // Nothing moved: the owner keeps every id.
    const json account = Account(owner);
    EXPECT_EQ(account["custom_id"], "owner-custom-id");
    EXPECT_EQ(account["devices"].size(), 1u);
    EXPECT_EQ(account["user"]["google_id"], "owned-google");
}

TEST_F(LinksTest, UnlinkRemovesOnlyTheNamedIdAndNeverTheLastWayIn) {
    StartServer();
    const std::string token = Token("only-custom-id");
    // The id is the right one, but it is the account's one way to sign in, so it is refused with
    // 403 and code 7.
    const Reply last = Post(token, "/v2/account/unlink/custom", {{"id", "only-custom-id"}});
    EXPECT_EQ(last.status, 403) << last.text;
    EXPECT_EQ(last.body.value("code", -1), 7);

    // With these the account has four ways in, so the refusals that follow cannot come from the
    // rule about the last one, although they share its status of 403.
    ASSERT_EQ(Post(token, "/v2/account/link/device", {{"id", "the-device-id"}}).status, 200);
    ASSERT_EQ(Post(token, "/v2/account/link/google", {{"token", "the-google-id"}}).status, 200);
    ASSERT_EQ(Post(token, "/v2/account/link/gamecenter", GameCenter("G:mine")).status, 200);

    // Ids the account does not have are refused and change nothing.
    const std::pair<const char*, json> wrong[] = {
        {"/v2/account/unlink/custom", {{"id", "not-my-custom-id"}}},
        {"/v2/account/unlink/device", {{"id", "not-my-device-id"}}},
        {"/v2/account/unlink/google", {{"token", "not-my-google-id"}}},
        {"/v2/account/unlink/gamecenter", GameCenter("G:other")},
    };
    for (const auto& [path, body] : wrong)
        EXPECT_EQ(Post(token, path, body).status, 403) << path;

    // Each of these leaves at least one way in: four become three, then two, then one, the device.
    const std::pair<const char*, json> right[] = {
        {"/v2/account/unlink/custom", {{"id", "only-custom-id"}}},
        {"/v2/account/unlink/google", {{"token", "the-google-id"}}},
        {"/v2/account/unlink/gamecenter", GameCenter("G:mine")},
    };
    for (const auto& [path, body] : right) {
        const Reply r = Post(token, path, body);
        EXPECT_EQ(r.status, 200) << path << ": " << r.text;
    }
    json account = Account(token);
    // An unlinked id has to be absent from the reply, not present as an empty string, hence
    // contains and not a comparison.
    EXPECT_FALSE(account.contains("custom_id"));
    EXPECT_FALSE(account["user"].contains("google_id"));
    EXPECT_FALSE(account["user"].contains("gamecenter_id"));
    ASSERT_EQ(account["devices"].size(), 1u);

    // The device is now the last way in; once another is linked it can go.
    EXPECT_EQ(Post(token, "/v2/account/unlink/device", {{"id", "the-device-id"}}).status, 403);
    // The order matters: the custom id is linked first, which makes two ways in, and then the same
    // device request that was just refused goes through.
    ASSERT_EQ(Post(token, "/v2/account/link/custom", {{"id", "later-custom-id"}}).status, 200);
    EXPECT_EQ(Post(token, "/v2/account/unlink/device", {{"id", "the-device-id"}}).status, 200);
    account = Account(token);
    EXPECT_TRUE(account["devices"].empty());
    EXPECT_EQ(account["custom_id"], "later-custom-id");

    // The freed ids can go to another account.
    const std::string other = Token("other-custom-id");
    // Ids still tied to the first account would answer 409 here. The second link also replaces the
    // custom id the other account was made with.
    EXPECT_EQ(Post(other, "/v2/account/link/device", {{"id", "the-device-id"}}).status, 200);
    EXPECT_EQ(Post(other, "/v2/account/link/custom", {{"id", "only-custom-id"}}).status, 200);
}

TEST_F(LinksTest, DatabaseFromBeforeTheLinkColumnsStillOpens) {
    // The process id in the name keeps test runs going on at the same time from sharing one file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("devserver-links-" + std::to_string(::getpid()) + ".db"))
                                 .string();
    // A file left under this name would make the CREATE TABLE below fail, as the table would
    // already be there.
    std::filesystem::remove(path);
    {
        // The users table of the first schema, as an older server left it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // The table has no column for a Google or Game Center id, and it holds one row, so the
        // test covers both the change of the schema and the data already stored.
        ASSERT_EQ(sqlite3_exec(db,
                               "CREATE TABLE users (id TEXT PRIMARY KEY, username TEXT NOT NULL "
                               "UNIQUE, display_name TEXT NOT NULL DEFAULT '', avatar_url TEXT "
                               "NOT NULL DEFAULT '', lang_tag TEXT NOT NULL DEFAULT 'en', "
                               "location TEXT NOT NULL DEFAULT '', timezone TEXT NOT NULL "
                               "DEFAULT '', metadata TEXT NOT NULL DEFAULT '{}', custom_id TEXT "
                               "UNIQUE, create_time INTEGER NOT NULL, update_time INTEGER NOT "
                               "NULL); INSERT INTO users (id, username, custom_id, create_time, "
                               "update_time) VALUES ('u0', 'old', 'old-custom-id', 1, 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Closed before the Store opens the file, so that its changes to the table do not meet a
        // second open connection.
        sqlite3_close(db);
    }
    devserver::Store again;
    std::string error;
    ASSERT_TRUE(again.Open(path, error)) << error;
    devserver::Account old;
    // The old row must be readable through the current Store, with its custom id intact.
    ASSERT_TRUE(again.GetAccount("u0", old));
    EXPECT_EQ(old.customId, "old-custom-id");
    // A new account with a Google id can be stored and found again just when Open has brought the
    // old table up to date.
    devserver::Account a;
    a.id = "u1";
    a.username = "someone";
    a.googleId = "g1";
    ASSERT_TRUE(again.CreateAccount(a, ""));
    std::string found;
    EXPECT_TRUE(again.FindUserIdByGoogleId("g1", found));
    EXPECT_EQ(found, "u1");
    std::filesystem::remove(path);
}

}  // namespace
