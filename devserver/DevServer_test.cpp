// survivor-devserver over real loopback sockets: each test starts a server on
// a free port on its own thread and talks to it as the game's client would.
#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

// The sign-ins go through the kit's SignIn, whose target carries create=true, so the first call
// makes the account and the second finds it. The username equals the custom id here, which lets
// the later reads check both fields against one text.
TEST_F(DevServerTest, CustomSignInCreatesTheAccountOnceAndServesIt) {
    StartServer();
    const Reply first = SignIn("device-one_tarvelId", "device-one_tarvelId");
    ASSERT_EQ(first.status, 200) << first.text;
    // The default is the failing answer in both checks of created: an absent field reads as false
    // here and as true after the second sign-in. The reply must therefore carry the field in both
    // cases for the test to pass.
    EXPECT_TRUE(first.body.value("created", false));
    EXPECT_FALSE(first.body.value("refresh_token", std::string()).empty());
    const Reply again = SignIn("device-one_tarvelId", "device-one_tarvelId");
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body.value("created", true));

    // The token of the second sign-in is used on purpose: reading the account with it shows that
    // the repeated sign-in leads to the account the first one made.
    const std::string token = again.body["token"];
    const Reply account = Request(http::verb::get, "/v2/account", "", Bearer(token));
    ASSERT_EQ(account.status, 200) << account.text;
    EXPECT_EQ(account.body["user"]["username"], "device-one_tarvelId");
    EXPECT_EQ(account.body["custom_id"], "device-one_tarvelId");

    // The update names two fields only. The read after it expects the username unchanged, so a
    // field left out of the body must keep its stored value instead of being cleared.
    const Reply update =
        Request(http::verb::put, "/v2/account",
                json{{"display_name", "Rook"}, {"lang_tag", "de"}}.dump(), Bearer(token));
    EXPECT_EQ(update.status, 200) << update.text;
    const Reply updated = Request(http::verb::get, "/v2/account", "", Bearer(token));
    EXPECT_EQ(updated.body["user"]["display_name"], "Rook");
    EXPECT_EQ(updated.body["user"]["lang_tag"], "de");
    EXPECT_EQ(updated.body["user"]["username"], "device-one_tarvelId");
}

// The table pairs the HTTP status with the code in the JSON body: 401 goes with 16, 400 with 3 and
// 404 with 5. Clients may read either, so both are checked, along with a message that is not
// empty.
TEST_F(DevServerTest, SignInIsRefusedWithoutTheServerKeyOrAValidId) {
    StartServer();
    struct Case {
        const char* name;
        std::string target;
        std::string body;
        std::string authorization;
        int status;
        int code;
    };
    // A well-formed id shared by the three key cases. Their body is acceptable, so the 401 can
    // come from the authorization alone.
    const std::string id = json{{"id", "some-custom-id"}}.dump();
    const Case cases[] = {
        {"wrong key", "/v2/account/authenticate/custom", id, Basic("wrong"), 401, 16},
        {"no key", "/v2/account/authenticate/custom", id, "", 401, 16},
        {"bearer instead of key", "/v2/account/authenticate/custom", id, Bearer("x"), 401, 16},
        {"short custom id", "/v2/account/authenticate/custom", json{{"id", "abc"}}.dump(),
         Basic(SERVER_KEY), 400, 3},
        {"device id unknown, no create", "/v2/account/authenticate/device?create=false",
         json{{"id", "a-device-identifier"}}.dump(), Basic(SERVER_KEY), 404, 5},
    };
    for (const Case& c : cases) {
        const Reply r = Request(http::verb::post, c.target, c.body, c.authorization);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
        EXPECT_EQ(r.body.value("code", -1), c.code) << c.name;
        EXPECT_FALSE(r.body.value("message", std::string()).empty()) << c.name;
    }
    // The same device id that was refused with create=false is accepted once the parameter is left
    // out: creating the account is the default, and only an explicit false turns an unknown id
    // into 404.
    const Reply device = Request(http::verb::post, "/v2/account/authenticate/device",
                                 json{{"id", "a-device-identifier"}}.dump(), Basic(SERVER_KEY));
    EXPECT_EQ(device.status, 200) << device.text;
    // Two different custom ids ask for one username. The first gets it; the second is answered
    // 409, so usernames are unique across accounts and a clash does not sign the caller in to the
    // other account.
    EXPECT_EQ(SignIn("taken-name-1", "samename").status, 200);
    EXPECT_EQ(SignIn("taken-name-2", "samename").status, 409);
}

// Time is the fixture's m_nowMs, which the server reads through its clock option, so expiry is
// tested without waiting. The kit sets 60 seconds for a session token and 600 for a refresh token;
// the jumps below are chosen around these two limits.
TEST_F(DevServerTest, ExpiredOrForgedTokensAreRefusedAndRefreshRenews) {
    StartServer();
    const Reply session = SignIn("expiring-user");
    const std::string token = session.body["token"];
    const std::string refresh = session.body["refresh_token"];
    EXPECT_EQ(Request(http::verb::get, "/v2/account", "", Bearer(token)).status, 200);

    // One character in the middle is changed. The choice between A and B guarantees a real change:
    // an A becomes B and anything else becomes A. Writing a fixed A would leave the token valid
    // whenever an A already stood there.
    std::string forged = token;
    forged[forged.size() / 2] = forged[forged.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(Request(http::verb::get, "/v2/account", "", Bearer(forged)).status, 401);
    EXPECT_EQ(Request(http::verb::get, "/v2/account", "", Bearer(refresh)).status, 401)
        << "a refresh token is not a session token";

    // 61 seconds pass the 60 of the session token but stay far below the 600 of the refresh token,
    // so the first must fail while the second still renews. The counter is atomic because the
    // server's thread reads it while the test changes it.
    m_nowMs += 61'000;
    const Reply expired = Request(http::verb::get, "/v2/account", "", Bearer(token));
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.body.value("message", std::string()), "Auth token invalid");
    // Procedure calls check the expiry too, not only the account route.
    EXPECT_EQ(Rpc(token, "ping", "").status, 401);

    const Reply renewed = Request(http::verb::post, "/v2/account/session/refresh",
                                  json{{"token", refresh}}.dump(), Basic(SERVER_KEY));
    ASSERT_EQ(renewed.status, 200) << renewed.text;
    EXPECT_EQ(Request(http::verb::get, "/v2/account", "", Bearer(renewed.body["token"])).status,
              200);

    // Together with the first jump the clock is now 661 seconds past the sign-in, beyond the 600
    // of the refresh token. The token presented is the original one, not one taken from the
    // renewed session.
    m_nowMs += 600'000;
    EXPECT_EQ(Request(http::verb::post, "/v2/account/session/refresh",
                      json{{"token", refresh}}.dump(), Basic(SERVER_KEY))
                  .status,
              401);
}

// A procedure can be called in two ways: by a player's session in the Authorization header, or by
// the http key in the query with no session at all. Both must reach the same procedures and the
// same clock.
TEST_F(DevServerTest, PingAndServerTimeAnswerBySessionAndByHttpKey) {
    StartServer();
    const std::string token = Token("clock-user");
    const Reply ping = Rpc(token, "ping", "");
    ASSERT_EQ(ping.status, 200) << ping.text;
    EXPECT_EQ(ping.body["id"], "ping");

    // The expected value is the clock in milliseconds, written as text inside the payload. The
    // fixture's start value ends in 123, so an answer rounded to whole seconds would not match.
    const Reply time = Rpc(token, "server_time", "");
    ASSERT_EQ(time.status, 200) << time.text;
    EXPECT_EQ(Payload(time)["server_time"], std::to_string(m_nowMs.load()));

    // The key is the first query parameter and brings the question mark with it; further
    // parameters are appended with an ampersand, as unwrap is below.
    const std::string key = std::string("?http_key=") + HTTP_KEY;
    // In the wrapped form the body is a JSON string holding the payload, so an empty payload is
    // sent as two quote characters. The reply is wrapped as well, and Payload parses the text
    // inside its payload field.
    const Reply wrapped = Request(http::verb::post, "/v2/rpc/server_time" + key, "\"\"");
    ASSERT_EQ(wrapped.status, 200) << wrapped.text;
    EXPECT_EQ(Payload(wrapped)["server_time"], std::to_string(m_nowMs.load()));
    // With unwrap the body is the bare payload and the reply is the procedure's own output, which
    // is why server_time is read directly from the body and not through Payload.
    const Reply unwrapped =
        Request(http::verb::post, "/v2/rpc/server_time" + key + "&unwrap=true", "");
    ASSERT_EQ(unwrapped.status, 200);
    EXPECT_EQ(unwrapped.body["server_time"], std::to_string(m_nowMs.load()));
    EXPECT_EQ(Request(http::verb::get, "/v2/rpc/ping" + key).status, 200);

    EXPECT_EQ(Request(http::verb::post, "/v2/rpc/ping?http_key=wrong", "\"\"").status, 401);
    EXPECT_EQ(Request(http::verb::post, "/v2/rpc/ping", "\"\"").status, 401);
    const Reply missing = Rpc(token, "no_such_procedure", "");
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.body["code"], 5);
    // The key itself is right, so this is 403 and not the 401 of a wrong or absent key: the call
    // is authenticated, but there is no player for whom to save.
    EXPECT_EQ(Request(http::verb::post, "/v2/rpc/save_game" + key, "\"{}\"").status, 403)
        << "player procedures refuse server-to-server calls";
}

// The cases follow one stored save through its counters, so their order matters: save_count goes
// from 1 to 3 and force_count from 0 to 1, and later arguments rely on the values that earlier
// uploads left behind.
TEST_F(DevServerTest, CloudSaveRoundTripsAndTheServerDecidesConflicts) {
    StartServer();
    const std::string token = Token("saving-user");
    // The length 9 is given because the bytes include a zero: built from the literal alone, the
    // string would end after SAVE. The zero and the 0xFF byte make sure that binary saves survive
    // the trip.
    const std::string save = platform::Base64::Encode(std::string("SAVE\x00\x01\xFFv1", 9));
    const auto upload = [&](const std::string& base64, int progress, int forceCount,
                            bool force = false) {
        return Rpc(token, "save_game",
                   json{{"base64", base64},
                        {"force_count", forceCount},
                        {"progress", progress},
                        {"progress2", 1},
                        {"progress3", 0},
                        {"premium_currency", 5},
                        {"isHacked", false},
                        {"force_download", false},
                        {"force", force}}
                       .dump());
    };
    // The arguments describe the calling device: the force count, progress and save count it last
    // knew. The server compares them with the stored save to decide whether to send it.
    const auto download = [&](int forceCount, int progress, int saveCount) {
        return Rpc(token, "load_game",
                   json{{"force_count", forceCount},
                        {"progress", progress},
                        {"progress2", 1},
                        {"progress3", 0},
                        {"save_count", saveCount}}
                       .dump());
    };

    // Having no save is a normal answer, status 200 without base64, so a new player's client need
    // not treat it as a failure.
    const Reply nothing = download(0, 0, 0);
    ASSERT_EQ(nothing.status, 200) << nothing.text;
    EXPECT_FALSE(Payload(nothing).contains("base64"));

    const Reply stored = upload(save, 10, 0);
    ASSERT_EQ(stored.status, 200) << stored.text;
    EXPECT_EQ(Payload(stored), (json{{"save_count", 1}, {"force_count", 0}}));

    // A device with progress 0 and save count 0 is behind the stored 10 and 1, so it receives the
    // save. A device that reports exactly 10 and 1 gets an answer without base64.
    const Reply fresh = download(0, 0, 0);
    EXPECT_EQ(Payload(fresh)["base64"], save) << "a device that saw no save gets it";
    EXPECT_EQ(Payload(fresh)["save_count"], 1);
    EXPECT_FALSE(Payload(download(0, 10, 1)).contains("base64")) << "already up to date";

    // Progress 9 is below the stored 10. The refusal travels as an error field in a payload with
    // status 200, so a caller that looks at the HTTP status alone would take the upload for
    // stored. The download after it shows that the stored save stayed.
    const Reply older = upload(platform::Base64::Encode("older"), 9, 0);
    ASSERT_EQ(older.status, 200);
    EXPECT_TRUE(Payload(older).contains("error")) << "less progress than the stored save";
    EXPECT_EQ(Payload(download(0, 0, 0))["base64"], save);

    // A forced upload wins in spite of less progress, 3 against 10, and raises force_count from 0
    // to 1. From then on an upload that still reports force count 0 is refused, even with progress
    // 50.
    const std::string edited = platform::Base64::Encode("edited by support");
    EXPECT_EQ(Payload(upload(edited, 3, 0, true))["force_count"], 1);
    EXPECT_TRUE(Payload(upload(save, 50, 0)).contains("error"))
        << "a device that has not downloaded the forced save may not overwrite it";
    // The device is ahead in progress, 50 against 3, and its save count 2 is the current one. Only
    // its force count 0 differs from the stored 1, and that alone makes the server send the forced
    // save.
    const Reply forced = download(0, 50, 2);
    EXPECT_EQ(Payload(forced)["base64"], edited);
    EXPECT_EQ(Payload(forced)["force_count"], 1);
    // Having learned force count 1, the device may upload again. The count is 3 because only
    // accepted uploads are counted: the first, the forced one and this one. The two refused ones
    // in between left it alone.
    EXPECT_EQ(Payload(upload(save, 50, 1))["save_count"], 3);
}

// The storage route lets players write objects of their own, while the module keeps its objects in
// the same store. The test tries to reach those through the public route before they exist and
// after, and by writing as well as by deleting.
TEST_F(DevServerTest, ClientsCannotWriteTheCloudSaveNorObjectsTheModuleOwns) {
    StartServer();
    const std::string token = Token("forging-user");
    // A list even of one object: json's braces would make one object of it.
    const auto put = [&](const std::vector<json>& objects) {
        return Request(http::verb::put, "/v2/storage", json{{"objects", json(objects)}}.dump(),
                       Bearer(token));
    };
    // The value is sent as JSON text inside the JSON object, hence the dump. The write permission
    // is a parameter because the refusals below must hold whichever one the client asks for.
    const auto object = [](const std::string& collection, const std::string& key, const json& value,
                           int write) {
        return json{{"collection", collection},
                    {"key", key},
                    {"value", value.dump()},
                    {"permission_read", 1},
                    {"permission_write", write}};
    };
    // The counters are far above those of a real save in this test. Had such an object been
    // accepted, load_game would hand it out and the checks on download would see it.
    const json forged = {{"base64", platform::Base64::Encode("FORGED")},
                         {"save_count", 99},
                         {"force_count", 99},
                         {"progress", 1000000}};
    // It asks the server anew on each call, with no counters in the payload, so it shows what a
    // device without any save would be given at that moment.
    const auto download = [&] { return Payload(Rpc(token, "load_game", "{}")); };

    // Before the first upload: the object would be the first in its place.
    for (int write : {0, 1}) {
        const Reply r = put({object("cloud_save", "save", forged, write)});
        EXPECT_EQ(r.status, 403) << r.text;
        EXPECT_EQ(r.body.value("code", -1), 7);
    }
    // All of a write is refused, the objects beside the save too.
    EXPECT_EQ(
        put({object("notes", "n", {{"a", 1}}, 1), object("cloud_save", "other", forged, 1)}).status,
        403);
    // The permitted note stood first in the refused list, so a server that stored objects one by
    // one would have written it before meeting the refused one. The empty answer shows that the
    // write is all or nothing.
    const Reply notes =
        Request(http::verb::post, "/v2/storage",
                R"({"object_ids":[{"collection":"notes","key":"n"}]})", Bearer(token));
    EXPECT_TRUE(notes.body["objects"].empty()) << notes.text;
    EXPECT_FALSE(download().contains("base64")) << "no save was forged";

    // The module's own objects (write permission 0) stay closed to their
    // user, in any collection.
    const std::string save = platform::Base64::Encode("SAVE");
    ASSERT_EQ(Rpc(token, "save_game", json{{"base64", save}}.dump()).status, 200);
    // The answer is the same 403 now that a real save is in place, although the client asks for
    // write permission 1.
    EXPECT_EQ(put({object("cloud_save", "save", forged, 1)}).status, 403);
    // This call makes the module store its devices object, which the next two requests try to
    // change. The parameter unwrap counts even without a value, so the body is the bare device id
    // and not a JSON string.
    ASSERT_EQ(
        Request(http::verb::post, "/v2/rpc/send_device_id?unwrap", "device-one", Bearer(token))
            .status,
        200);
    // Here the refusal is 400 and not the 403 of cloud_save: the collection is open to clients,
    // and it is the existing object's own permission that stops the write. The delete below is
    // stopped in the same way.
    const Reply overDevice = put({object("devices", "last", {{"device_id", "forged"}}, 1)});
    EXPECT_EQ(overDevice.status, 400) << overDevice.text;
    const Reply deleted =
        Request(http::verb::put, "/v2/storage/delete",
                R"({"object_ids":[{"collection":"devices","key":"last"}]})", Bearer(token));
    EXPECT_EQ(deleted.status, 400) << deleted.text;
    EXPECT_EQ(download()["base64"], save);
}

// Each request carries valid authorization, so the expected 400 comes from its content and not
// from a failed sign-in.
TEST_F(DevServerTest, MalformedRequestsAreAnsweredWithErrorsAndTheServerGoesOn) {
    StartServer();
    const std::string token = Token("careless-user");
    struct Case {
        const char* name;
        http::verb method;
        std::string target;
        std::string body;
        std::string authorization;
    };
    // The save and load cases pass their text through json and dump once more. That makes the
    // outer body a correct JSON string and puts the mistake inside the payload, where the
    // procedure itself has to deal with it. The ping case does the opposite: its body is valid
    // JSON but not a string, so the wrapping is what fails.
    const Case cases[] = {
        {"sign-in body not JSON", http::verb::post, "/v2/account/authenticate/custom",
         "{id:", Basic(SERVER_KEY)},
        {"sign-in id of the wrong type", http::verb::post, "/v2/account/authenticate/custom",
         R"({"id": 12345678})", Basic(SERVER_KEY)},
        {"procedure body not a JSON string", http::verb::post, "/v2/rpc/ping", "{\"a\":1}",
         Bearer(token)},
        {"save payload not JSON", http::verb::post, "/v2/rpc/save_game",
         json("{\"base64\":").dump(), Bearer(token)},
        {"save payload of the wrong types", http::verb::post, "/v2/rpc/save_game",
         json(R"({"base64": 5, "progress": "x"})").dump(), Bearer(token)},
        {"save of bad base64", http::verb::post, "/v2/rpc/save_game",
         json(R"({"base64": "!!!"})").dump(), Bearer(token)},
        {"load payload an array", http::verb::post, "/v2/rpc/load_game", json("[1,2]").dump(),
         Bearer(token)},
        {"storage value not an object", http::verb::put, "/v2/storage",
         R"({"objects":[{"collection":"c","key":"k","value":"[1]"}]})", Bearer(token)},
        {"storage objects not a list", http::verb::put, "/v2/storage", R"({"objects":7})",
         Bearer(token)},
        {"bad percent escape", http::verb::get, "/v2/notification?limit=%G1", "", Bearer(token)},
        {"bad cursor", http::verb::get, "/v2/notification?cacheable_cursor=***", "", Bearer(token)},
    };
    for (const Case& c : cases) {
        const Reply r = Request(c.method, c.target, c.body, c.authorization);
        EXPECT_EQ(r.status, 400) << c.name << ": " << r.text;
        EXPECT_EQ(r.body.value("code", -1), 3) << c.name;
    }

    // Not HTTP at all.
    asio::io_context ioc;
    // The bytes are written to a plain connection because the kit's Request can only send
    // well-formed HTTP. Even here the server must answer with a proper response, which ReadReply
    // can parse, instead of just dropping the connection.
    beast::tcp_stream stream(ioc);
    stream.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), m_server->Port()));
    asio::write(stream, asio::buffer(std::string("NONSENSE \x01\x02\r\n\r\n")));
    EXPECT_EQ(ReadReply(stream).status, 400);

    // The token from the start still works, so none of the bad requests ended the server or the
    // session.
    EXPECT_EQ(Rpc(token, "ping", "").status, 200);
}

// What no route takes: a request is authenticated as a session call first
// (a procedure path also takes the http key), so without a session it is 401
// and with one 404, whether the path or only the method is unknown.
TEST_F(DevServerTest, UnknownPathsAndMethodsAreAuthenticatedThenNotFound) {
    StartServer();
    // Unlike in the other tests, this holds the whole header value, with the Bearer prefix, so the
    // table can pass it on unchanged beside the Basic ones and the empty ones.
    const std::string token = Bearer(Token("routing-user"));
    const std::string key = std::string("?http_key=") + HTTP_KEY;
    struct Case {
        http::verb method;
        std::string target;
        std::string authorization;
        std::string body;
        int status;
    };
    // A complete sign-in body, so the rows that use it fail because of the method or the provider
    // name in the path and not because of the body.
    const std::string customId = json{{"id", "routing-user"}}.dump();
    // Paths match exactly: a trailing slash or an added letter is not found. A GET on a sign-in
    // path is no sign-in, so the server key does not help there and gives 401, while a session
    // gets 404. An unknown provider with a good body is 404 but with a broken one 400, so the body
    // is parsed before the provider is looked up. The http key opens procedure paths only: on the
    // account path it is 401, and with an unsupported method on a procedure it is 404.
    const Case cases[] = {
        {http::verb::get, "/healthcheck", "", "", 200},
        {http::verb::post, "/healthcheck", "", "", 401},
        {http::verb::post, "/healthcheck", token, "", 404},
        {http::verb::get, "/nowhere", "", "", 401},
        {http::verb::get, "/nowhere", token, "", 404},
        {http::verb::get, "/v2/account/", token, "", 404},
        {http::verb::get, "/v2/storagex", token, "", 404},
        {http::verb::delete_, "/v2/account", token, "", 404},
        {http::verb::post, "/v2/account", token, "{}", 404},
        {http::verb::get, "/v2/account" + key, "", "", 401},
        {http::verb::get, "/v2/account/authenticate/custom", Basic(SERVER_KEY), customId, 401},
        {http::verb::get, "/v2/account/authenticate/custom", token, customId, 404},
        {http::verb::post, "/v2/account/authenticate/telepathy", Basic(SERVER_KEY), customId, 404},
        {http::verb::post, "/v2/account/authenticate/telepathy", Basic(SERVER_KEY), "[", 400},
        {http::verb::get, "/v2/account/session/refresh", Basic(SERVER_KEY), "{}", 401},
        {http::verb::get, "/v2/account/link/device", token, "", 404},
        {http::verb::put, "/v2/account/unlink/device", token, "", 404},
        {http::verb::get, "/v2/storage", token, "", 404},
        {http::verb::delete_, "/v2/storage", token, "", 404},
        {http::verb::get, "/v2/storage/delete", token, "", 404},
        {http::verb::post, "/v2/storage/delete", token, "", 404},
        {http::verb::post, "/v2/notification", token, "", 404},
        {http::verb::put, "/v2/rpc/ping", token, "", 404},
        {http::verb::put, "/v2/rpc/ping" + key, "", "", 404},
        {http::verb::put, "/v2/rpc/ping?http_key=wrong", "", "", 401},
        {http::verb::post, "/v2/rpc/", token, "", 400},
        {http::verb::get, "/v2/rpc/ping?payload=x", token, "", 200},
        // Procedure ids are compared lower-cased; an id nothing registered
        // is not found.
        {http::verb::post, "/v2/rpc/PiNg", token, "", 200},
        {http::verb::post, "/v2/rpc/no_such_procedure", token, "", 404},
        {http::verb::post, "/v2/rpc/no_such_procedure" + key, "", "", 404},
    };
    for (const Case& c : cases) {
        const Reply r = Request(c.method, c.target, c.body, c.authorization);
        // Several rows share method and path and differ in authorization only. The first six
        // characters are enough to tell Bearer from Basic in a failure message without printing
        // the token.
        const std::string name =
            std::string(http::to_string(c.method)) + " " + c.target + " (" +
            (c.authorization.empty() ? "no auth" : c.authorization.substr(0, 6)) + ")";
        EXPECT_EQ(r.status, c.status) << name << ": " << r.text;
        if (c.status != 200) {
            // The body's code follows from the status, so the table lists the status alone: 401
            // gives 16, 404 gives 5 and the remaining 400 gives 3. Rows with 200 are skipped
            // because a success carries no error code.
            const int code = c.status == 401 ? 16 : c.status == 404 ? 5 : 3;
            EXPECT_EQ(r.body.value("code", -1), code) << name;
        }
    }
}

TEST_F(DevServerTest, StorageHonoursVersionsAndPermissions) {
    StartServer();
    const std::string owner = Token("storage-owner");
    const std::string other = Token("storage-other");
    const Reply ownerAccount = Request(http::verb::get, "/v2/account", "", Bearer(owner));
    const std::string ownerId = ownerAccount.body["user"]["id"];
    // The version is the condition of the write: a star demands that the object does not exist
    // yet, and a version from an earlier ack demands that the object is still at that version.
    // Read permission 1 keeps the object to its owner; 2 opens it to other players.
    const auto write = [&](const std::string& key, const std::string& value,
                           const std::string& version, int read = 1) {
        return Request(http::verb::put, "/v2/storage",
                       json{{"objects",
                             {{{"collection", "notes"},
                               {"key", key},
                               {"value", value},
                               {"version", version},
                               {"permission_read", read}}}}}
                           .dump(),
                       Bearer(owner));
    };
    // The user id is always the owner's while the token varies, so the same object can be
    // requested by its owner and by a stranger.
    const auto read = [&](const std::string& token, const std::string& key) {
        return Request(
            http::verb::post, "/v2/storage",
            json{{"object_ids", {{{"collection", "notes"}, {"key", key}, {"user_id", ownerId}}}}}
                .dump(),
            Bearer(token));
    };

    const Reply first = write("a", R"({"n":1})", "*");
    ASSERT_EQ(first.status, 200) << first.text;
    // The ack's version is what a client has to present with its next write. The second write uses
    // it up: afterwards the object has a new version, and the third write, still presenting this
    // one, is refused.
    const std::string v1 = first.body["acks"][0]["version"];
    EXPECT_EQ(write("a", R"({"n":2})", "*").status, 400) << "must not exist yet";
    const Reply second = write("a", R"({"n":2})", v1);
    ASSERT_EQ(second.status, 200);
    EXPECT_EQ(write("a", R"({"n":3})", v1).status, 400) << "stale version";

    // The value is still the one of the second write, so the refused third one changed nothing.
    const Reply mine = read(owner, "a");
    ASSERT_EQ(mine.body["objects"].size(), 1u);
    EXPECT_EQ(mine.body["objects"][0]["value"], R"({"n":2})");
    // An object the caller may not read is left out of the list, and the request does not fail. A
    // stranger cannot tell from this answer whether the object exists.
    EXPECT_TRUE(read(other, "a").body["objects"].empty()) << "owner-read object";
    write("b", R"({"public":true})", "", 2);
    EXPECT_EQ(read(other, "b").body["objects"].size(), 1u);

    const auto remove = [&](const std::string& version) {
        return Request(
            http::verb::put, "/v2/storage/delete",
            json{{"object_ids", {{{"collection", "notes"}, {"key", "a"}, {"version", version}}}}}
                .dump(),
            Bearer(owner));
    };
    // Deleting obeys the version as writing does. With the stale version the object stays, which
    // the next line relies on: it deletes the same object with the version from the second ack.
    EXPECT_EQ(remove(v1).status, 400);
    EXPECT_EQ(remove(second.body["acks"][0]["version"]).status, 200);
    EXPECT_TRUE(read(owner, "a").body["objects"].empty());
}

// A module of its own exercises the runtime API the game's module may use.
TEST_F(DevServerTest, LuaModuleReachesStorageNotificationsAndErrorsThroughNk) {
    // The process id keeps test processes that run at the same time out of each other's directory,
    // and the prefix differs from that of the listing test below.
    const auto dir =
        std::filesystem::temp_directory_path() / ("devserver_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the server reads it. The raw string ends at the first closing parenthesis followed by
    // a quote, so Lua text added here must not contain that pair. The first procedure is
    // registered as Probe and called as probe, which works because ids are compared in lower case.
    std::ofstream(dir / "probe.lua") << R"(
local nk = require("nakama")
nk.register_rpc(function(context, payload)
  local input = nk.json_decode(payload)
  local encoded = nk.base64_encode(input.text)
  nk.notification_send(context.user_id, "GIFT", { item = input.text }, 7, nil, true)
  local acks = nk.storage_write({ { collection = "probe", key = "k", user_id = context.user_id,
                                    value = { list = { 1, 2, 3 }, nested = { ok = true } } } })
  local objects = nk.storage_read({ { collection = "probe", key = "k", user_id = context.user_id } })
  return nk.json_encode({
    encoded = encoded, decoded = nk.base64_decode(encoded), uuid = nk.uuid_v4(),
    user = nk.account_get_id(context.user_id).user.username, time = nk.time(),
    same_version = acks[1].version == objects[1].version, third = objects[1].value.list[3],
  })
end, "Probe")
nk.register_rpc(function() error({ "refused on purpose", 7 }) end, "refuse")
nk.register_rpc(function() error("plain failure") end, "crash")
nk.register_rpc(function() return 5 end, "not_text")
nk.register_rpc(function() return nk.json_encode({ f = function() end }) end, "bad_encode")
)";
    StartServer(dir.string());
    // The module was loaded during the start, so its directory can go at once, and nothing is left
    // behind if a later check ends the test.
    std::filesystem::remove_all(dir);

    const std::string token = Token("probing-user");
    // The accented letter takes two bytes in UTF-8, so the text shows that JSON, Lua strings,
    // base64 and the stored notification keep bytes and do not mangle them.
    const Reply r = Rpc(token, "probe", R"({"text":"héllo"})");
    ASSERT_EQ(r.status, 200) << r.text;
    const json out = Payload(r);
    EXPECT_EQ(out["encoded"], platform::Base64::Encode("héllo"));
    EXPECT_EQ(out["decoded"], "héllo");
    EXPECT_EQ(out["uuid"].get<std::string>().size(), 36u);
    // nk.time answers the fixture's clock as a number in milliseconds, whereas the game's
    // server_time procedure answers it as text.
    EXPECT_EQ(out["time"], m_nowMs.load());
    EXPECT_TRUE(out["same_version"].get<bool>());
    EXPECT_EQ(out["third"], 3);
    EXPECT_EQ(out["user"],
              Request(http::verb::get, "/v2/account", "", Bearer(token)).body["user"]["username"]);

    // A Lua error raised as a table of message and code chooses its own answer: code 7 becomes
    // status 403. The other three, a plain error, a result that is not text and a value that
    // cannot be encoded, all end as 500 with code 13.
    const struct {
        const char* id;
        int status;
        int code;
    } failures[] = {
        {"refuse", 403, 7}, {"crash", 500, 13}, {"not_text", 500, 13}, {"bad_encode", 500, 13}};
    for (const auto& f : failures) {
        const Reply e = Rpc(token, f.id, "");
        EXPECT_EQ(e.status, f.status) << f.id << ": " << e.text;
        EXPECT_EQ(e.body.value("code", -1), f.code) << f.id;
    }

    // The persistent notification is listed from its cursor and deleted by id.
    Rpc(token, "probe", R"({"text":"second"})");
    // The probe has run twice, so two notifications are stored. A limit of 1 must return the older
    // one, and its cursor must then lead to exactly one more.
    const Reply list = Request(http::verb::get, "/v2/notification?limit=1", "", Bearer(token));
    ASSERT_EQ(list.status, 200) << list.text;
    ASSERT_EQ(list.body["notifications"].size(), 1u);
    EXPECT_EQ(list.body["notifications"][0]["subject"], "GIFT");
    EXPECT_EQ(json::parse(list.body["notifications"][0]["content"].get<std::string>())["item"],
              "héllo");
    // The cursor marks the place after the first notification. It is used twice: before the delete
    // it finds the second notification, after it nothing.
    const std::string cursor = list.body["cacheable_cursor"];
    const Reply next = Request(
        http::verb::get, "/v2/notification?limit=10&cacheable_cursor=" + cursor, "", Bearer(token));
    ASSERT_EQ(next.body["notifications"].size(), 1u);
    const std::string secondId = next.body["notifications"][0]["id"];
    EXPECT_EQ(
        Request(http::verb::delete_, "/v2/notification?ids=" + secondId, "", Bearer(token)).status,
        200);
    EXPECT_TRUE(Request(http::verb::get, "/v2/notification?limit=10&cacheable_cursor=" + cursor, "",
                        Bearer(token))
                    .body["notifications"]
                    .empty());
}

// nk.storage_list pages through a collection in key order, one owner's
// objects or every owner's, and answers the next page's cursor until the last.
TEST_F(DevServerTest, LuaStorageListPagesInKeyOrderWithACursor) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("devserver_list_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Every object is folded into one text of key, owner and value, so a page can be compared as a
    // list of strings. The cursor is turned into false when there is none, because a nil would
    // simply vanish from the Lua table and the field would be absent.
    std::ofstream(dir / "lister.lua") << R"(
local nk = require("nakama")
nk.register_rpc(function(_, payload)
  local p = nk.json_decode(payload)
  local objects, cursor = nk.storage_list(p.user, p.collection, p.limit, p.cursor)
  local names = {}
  for i, o in ipairs(objects) do names[i] = o.key .. "@" .. o.user_id .. "=" .. o.value.n end
  return nk.json_encode({ names = names, cursor = cursor or false })
end, "list")
)";
    StartServer(dir.string());
    std::filesystem::remove_all(dir);

    const auto idOf = [&](const std::string& token) {
        return Request(http::verb::get, "/v2/account", "", Bearer(token))
            .body["user"]
            .value("id", std::string());
    };
    const std::string first = Token("lister-first"), second = Token("lister-second");
    const std::string firstId = idOf(first), secondId = idOf(second);
    // The lambda must return nothing, because ASSERT_EQ leaves the enclosing function with a plain
    // return.
    const auto write = [&](const std::string& token, const std::string& collection,
                           const std::string& key, int n) {
        const json object = {
            {"collection", collection}, {"key", key}, {"value", json{{"n", n}}.dump()}};
        ASSERT_EQ(Request(http::verb::put, "/v2/storage",
                          json{{"objects", json::array({object})}}.dump(), Bearer(token))
                      .status,
                  200);
    };
    // The keys are written as c, a, b so that a listing in the order of writing would be noticed.
    // The second player's b gives two objects with the same key, and the object in the other
    // collection must not turn up at all.
    write(first, "notes", "c", 3);
    write(first, "notes", "a", 1);
    write(first, "notes", "b", 2);
    write(second, "notes", "b", 20);
    write(first, "other", "a", 9);

    // Every page of a listing, from the first, by the given page size.
    const auto pages = [&](const json& user, int limit) {
        std::vector<std::vector<std::string>> out;
        json cursor = nullptr;
        // The bound keeps a cursor that never ends from hanging the test. The largest listing here
        // takes four pages, so ten is enough.
        for (int guard = 0; guard < 10; ++guard) {
            json payload = {{"user", user}, {"collection", "notes"}, {"limit", limit}};
            if (!cursor.is_null())
                payload["cursor"] = cursor;
            const Reply r =
                Request(http::verb::post, "/v2/rpc/list?http_key=" + std::string(HTTP_KEY),
                        json(payload.dump()).dump());
            EXPECT_EQ(r.status, 200) << r.text;
            const json page = Payload(r);
            std::vector<std::string> names;
            for (const json& name : page["names"])
                names.push_back(name);
            out.push_back(names);
            if (page["cursor"] == false)
                break;
            cursor = page["cursor"];
        }
        return out;
    };
    using Pages = std::vector<std::vector<std::string>>;
    const std::string a = "a@" + firstId + "=1", b = "b@" + firstId + "=2",
                      c = "c@" + firstId + "=3", b2 = "b@" + secondId + "=20";
    EXPECT_EQ(pages(firstId, 2), (Pages{{a, b}, {c}}));
    // Three objects fill a page of three exactly, and no cursor may follow, or the caller would
    // fetch an empty page. With a limit of 2 above, the first page does carry one.
    EXPECT_EQ(pages(firstId, 3), (Pages{{a, b, c}})) << "no cursor after an exactly full page";
    EXPECT_EQ(pages(secondId, 100), (Pages{{b2}}));
    // Across owners the two objects with key b are ordered by user id, which is not known
    // beforehand, so the expected order is worked out from the ids. With a limit of 1 a page ends
    // between these two, so the cursor has to tell apart objects of the same key.
    const bool firstBefore = firstId < secondId;
    EXPECT_EQ(pages(nullptr, 1), (Pages{{a}, {firstBefore ? b : b2}, {firstBefore ? b2 : b}, {c}}));
    // An empty user means every owner, just as null does, and the four objects again fill the page
    // exactly.
    EXPECT_EQ(pages("", 4), (Pages{{a, firstBefore ? b : b2, firstBefore ? b2 : b, c}}));

    // These arguments make nk.storage_list raise an error that the Lua procedure does not catch,
    // so the caller sees 500 and not the 400 that a bad request to a built-in route gets.
    const struct {
        const char* name;
        json payload;
    } refused[] = {
        {"limit 0", {{"user", firstId}, {"collection", "notes"}, {"limit", 0}}},
        {"limit past the most", {{"user", firstId}, {"collection", "notes"}, {"limit", 1001}}},
        {"fractional limit", {{"user", firstId}, {"collection", "notes"}, {"limit", 1.5}}},
        {"cursor not base64", {{"user", firstId}, {"collection", "notes"}, {"cursor", "***"}}},
        {"cursor of no listing",
         {{"user", firstId}, {"collection", "notes"}, {"cursor", "OTk5OmE"}}},
        {"no collection", {{"user", firstId}}},
        {"user a number", {{"user", 5}, {"collection", "notes"}}},
    };
    for (const auto& f : refused) {
        const Reply r = Request(http::verb::post, "/v2/rpc/list?http_key=" + std::string(HTTP_KEY),
                                json(f.payload.dump()).dump());
        EXPECT_EQ(r.status, 500) << f.name << ": " << r.text;
    }
}

// Receive returns the next envelope whatever it is, so the checks also fix the order: an
// unexpected push between two replies would fail the test.
TEST_F(DevServerTest, SocketAnswersPingRpcAndPushesNotifications) {
    StartServer();
    const std::string token = Token("socket-user");
    Socket socket(m_server->Port(), token);

    socket.Send(R"({"cid":"1","ping":{}})");
    EXPECT_EQ(socket.Receive(), (json{{"cid", "1"}, {"pong", json::object()}}));

    socket.Send(R"({"cid":"2","rpc":{"id":"server_time"}})");
    const json time = socket.Receive();
    EXPECT_EQ(time["cid"], "2");
    EXPECT_EQ(json::parse(time["rpc"]["payload"].get<std::string>())["server_time"],
              std::to_string(m_nowMs.load()));

    // The socket has error codes of its own: an unknown procedure is 6 here but 5 over REST, and
    // text that is not JSON is 1. None of these errors closes the socket, as the requests that
    // follow show.
    socket.Send(R"({"cid":"3","rpc":{"id":"missing"}})");
    EXPECT_EQ(socket.Receive()["error"]["code"], 6);
    socket.Send("not json");
    EXPECT_EQ(socket.Receive()["error"]["code"], 1);
    socket.Send(R"({"cid":"3a","rpc":{"id":7}})");
    EXPECT_EQ(socket.Receive()["error"]["code"], 3);
    socket.Send(R"({"cid":"4","channel_join":{"target":"system","type":1,"hidden":true}})");
    EXPECT_EQ(socket.Receive()["channel"]["room_name"], "system");

    // A second device reports its id: the first one hears about it.
    socket.Send(R"({"cid":"5","rpc":{"id":"send_device_id","payload":"device-a"}})");
    // The reply is the only envelope after the first report. If the server also announced the
    // first device, the Receive after the second report would return that push and the check for
    // device-b would fail.
    EXPECT_EQ(socket.Receive()["cid"], "5");
    // The second report goes over REST, so the push has to find its way from there to the open
    // socket of the same user.
    EXPECT_EQ(Rpc(token, "send_device_id", "device-b").status, 200);
    const json pushed = socket.Receive();
    ASSERT_TRUE(pushed.contains("notifications")) << pushed.dump();
    const json& n = pushed["notifications"]["notifications"][0];
    EXPECT_EQ(n["subject"], "DEVICE_ID");
    EXPECT_EQ(n["code"], 1);
    EXPECT_EQ(json::parse(n["content"].get<std::string>())["device_id"], "device-b");
}

TEST_F(DevServerTest, SocketRefusesBadTokensAndSharesStatus) {
    StartServer();
    // The constructor performs the WebSocket handshake, which throws when the server does not
    // agree to the upgrade, so the bad token shows up here and not at the first message.
    EXPECT_THROW(Socket(m_server->Port(), "not-a-token"), boost::system::system_error);

    const std::string watcherToken = Token("status-watcher");
    const std::string playerToken = Token("status-player");
    const std::string playerId =
        Request(http::verb::get, "/v2/account", "", Bearer(playerToken)).body["user"]["id"];
    Socket watcher(m_server->Port(), watcherToken);
    Socket player(m_server->Port(), playerToken);

    // The player's socket is already open but has set no status, so the list is empty. Following
    // has to come before the update below; otherwise the status would be in this reply and no join
    // would be sent.
    watcher.Send(json{{"cid", "1"}, {"status_follow", {{"user_ids", {playerId}}}}}.dump());
    EXPECT_TRUE(watcher.Receive()["status"]["presences"].empty());
    player.Send(R"({"cid":"1","status_update":{"status":"in city"}})");
    EXPECT_EQ(player.Receive()["cid"], "1");
    const json event = watcher.Receive()["status_presence_event"];
    ASSERT_EQ(event["joins"].size(), 1u);
    EXPECT_EQ(event["joins"][0]["user_id"], playerId);
    EXPECT_EQ(event["joins"][0]["status"], "in city");
    EXPECT_TRUE(event["leaves"].empty()) << "coming online is a join alone";

    // A change is one event with the old status leaving and the new one
    // joining; going offline is a leave alone.
    player.Send(R"({"cid":"2","status_update":{"status":"in a mission"}})");
    // The player's next envelope is the reply to its second update, so it is not sent the event
    // about its own first one.
    EXPECT_EQ(player.Receive()["cid"], "2");
    const json change = watcher.Receive()["status_presence_event"];
    ASSERT_EQ(change["joins"].size(), 1u) << change.dump();
    ASSERT_EQ(change["leaves"].size(), 1u) << change.dump();
    EXPECT_EQ(change["joins"][0]["status"], "in a mission");
    EXPECT_EQ(change["leaves"][0]["status"], "in city");
    // Both halves of the change carry the same session id, which lets a client see it as one
    // session with a new status and not as two devices.
    EXPECT_EQ(change["leaves"][0]["session_id"], change["joins"][0]["session_id"]);
    // No status update is sent before the close, so the server has to announce the leave by
    // itself, with the last status it knew.
    player.Close();
    const json gone = watcher.Receive()["status_presence_event"];
    EXPECT_TRUE(gone["joins"].empty()) << gone.dump();
    ASSERT_EQ(gone["leaves"].size(), 1u) << gone.dump();
    EXPECT_EQ(gone["leaves"][0]["status"], "in a mission");
}

}  // namespace

// The administrator flag is the server's: the accounts its options list get
// it at sign-in, and a client cannot write it.
TEST_F(DevServerTest, TheAdministratorFlagFollowsTheServersListOnly) {
    // The list names the custom id that the first account signs in with below. The change is made
    // through configure because the options must be complete before the server starts.
    StartServer(SURVIVOR_SERVER_DIR,
                [](devserver::DevServerOptions& o) { o.admins = {"support-desk"}; });
    // The metadata is JSON text inside the user object and has to be parsed separately. An account
    // without metadata, or without the flag in it, counts as no administrator.
    const auto isAdmin = [this](const std::string& token) {
        const Reply r = Request(http::verb::get, "/v2/account", "", Bearer(token));
        EXPECT_EQ(r.status, 200) << r.text;
        const json metadata = json::parse(r.body["user"].value("metadata", std::string("{}")));
        return metadata.value("is_admin", false);
    };
    const std::string admin = Token("support-desk");
    const std::string player = Token("plain-player");
    EXPECT_TRUE(isAdmin(admin));
    EXPECT_FALSE(isAdmin(player));

    // The request is answered with 200 although it carries the flag: the server takes the update
    // without taking over the metadata, so the status proves nothing and the account has to be
    // read again.
    const Reply update =
        Request(http::verb::put, "/v2/account",
                R"({"display_name":"Sneaky","metadata":"{\"is_admin\":true}"})", Bearer(player));
    EXPECT_EQ(update.status, 200) << update.text;
    EXPECT_FALSE(isAdmin(player));
    // A new sign-in is tried as well, since that is when the flag is given: it must not bring the
    // flag out for an account that is not listed.
    EXPECT_FALSE(isAdmin(Token("plain-player")));
}
