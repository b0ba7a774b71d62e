// The display-name procedures of the server module: unique names checked on
// the server without regard to case, and server-made default names.
#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

class NamesTest : public DevServerTest {
protected:
    std::string DisplayName(const std::string& token) {
        return Request(http::verb::get, "/v2/account", "", Bearer(token))
            .body["user"]
            .value("display_name", std::string("?"));
    }
    // The reply's "error", or the empty text when the call succeeded without one.
    std::string SetName(const std::string& token, const std::string& name) {
        const Reply r = Rpc(token, "set_unique_display_name", name);
        EXPECT_EQ(r.status, 200) << r.text;
        return Payload(r).is_object() ? Payload(r).value("error", std::string()) : std::string();
    }
};

TEST_F(NamesTest, UniqueNamesAreTrimmedAndHeldByOneAccountAtATime) {
    StartServer();
    const std::string rook = Token("names-player-rook");
    const std::string ash = Token("names-player-ash");

    EXPECT_EQ(SetName(rook, "  RookSmith \t"), "");
    EXPECT_EQ(DisplayName(rook), "RookSmith");
    // Setting one's own name again, in another case, is no conflict.
    EXPECT_EQ(SetName(rook, "rooksmith"), "");
    EXPECT_EQ(DisplayName(rook), "rooksmith");

    EXPECT_EQ(SetName(ash, "ROOKSMITH"), "ALREADY_TAKEN");
    EXPECT_EQ(DisplayName(ash), "");

    // A rename frees the old name.
    EXPECT_EQ(SetName(rook, "Rook"), "");
    EXPECT_EQ(SetName(ash, "RookSmith"), "");
    EXPECT_EQ(DisplayName(ash), "RookSmith");
    EXPECT_EQ(SetName(ash, "rook"), "ALREADY_TAKEN");
}

// A changed client may send any name: the server applies the game's name
// rules itself and refuses with the key the client's own check shows.
TEST_F(NamesTest, NamesThatBreakTheNameRulesAreRefusedWithTheRulesKey) {
    StartServer();
    const std::string ash = Token("names-player-ash");
    ASSERT_EQ(SetName(ash, "Ash"), "");

    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"empty", "", "_NAME_EMPTY"},
        {"only blanks", "    ", "_NAME_EMPTY"},
        {"only white space", " \t\n ", "_NAME_EMPTY"},
        {"ten letters and digits", "Abcdefgh12", ""},
        {"ten letters between blanks, trimmed", "  Zyxwvutsrq  ", ""},
        {"eleven letters", "Abcdefghijk", "_NAME_LENGTH"},
        {"far too long", std::string(129, 'x'), "_NAME_LENGTH"},
        {"a blank between two letters", "Ash Grey", "_NAME_CHARS"},
        {"an accented letter",
         "Ren\xC3\xA9"
         "e",
         "_NAME_CHARS"},
        // Eleven characters in twelve bytes: the length rule comes first.
        {"ten letters and an accented one", "Abcdefghij\xC3\xA9", "_NAME_LENGTH"},
        // Nine letters and one accented: ten characters, so the characters rule.
        {"nine letters and an accented one", "Abcdefghi\xC3\xA9", "_NAME_CHARS"},
        // One character outside the basic plane counts two.
        {"nine letters and an emoji", "Abcdefghi\xF0\x9F\x98\x80", "_NAME_LENGTH"},
        {"a control character", "Ro\x01ok", "_NAME_CHARS"},
        {"punctuation", "Ash!", "_NAME_CHARS"},
        {"an underscore", "Ash_1", "_NAME_CHARS"},
    };
    std::string held = "Ash";
    for (const auto& c : cases) {
        EXPECT_EQ(SetName(ash, c.text), c.error) << c.name;
        if (std::string(c.error).empty())
            held = c.text.find(' ') == std::string::npos ? c.text : "Zyxwvutsrq";
        EXPECT_EQ(DisplayName(ash), held) << c.name << ": a refused name changes nothing";
    }
}

TEST_F(NamesTest, DefaultNameIsThePrefixWithDigitsAndKeptOnceSet) {
    StartServer();
    const std::string token = Token("names-default-player");
    const Reply r = Rpc(token, "set_default_name", "Player");
    ASSERT_EQ(r.status, 200) << r.text;
    const std::string name = Payload(r).value("display_name", std::string());
    ASSERT_EQ(name.size(), 12u) << name;
    EXPECT_EQ(name.substr(0, 6), "Player");
    EXPECT_EQ(name.find_first_not_of("0123456789", 6), std::string::npos) << name;
    EXPECT_EQ(DisplayName(token), name);

    // An account with a name keeps it.
    EXPECT_EQ(Payload(Rpc(token, "set_default_name", "Player")).value("display_name", ""), name);
    // A default name is longer than a typed name may be: no one can take it.
    EXPECT_EQ(SetName(Token("names-other-player"), name), "_NAME_LENGTH");

    for (const char* prefix : {"", "   "})
        EXPECT_EQ(Rpc(Token("names-third-player"), "set_default_name", prefix).status, 400)
            << '"' << prefix << '"';
}

}  // namespace

namespace {

// The support tools look players up by name; players may not.
class FindByNameTest : public DevServerTest {
protected:
    Reply Find(const std::string& token, const std::string& name) {
        return Rpc(token, "find_user_by_display_name", name);
    }
};

TEST_F(FindByNameTest, AnAdministratorFindsTheHolderOfANameWhateverItsCase) {
    StartServer(SURVIVOR_SERVER_DIR,
                [](devserver::DevServerOptions& o) { o.admins = {"names-support-admin"}; });
    const Player rook = NewPlayer("names-player-rook");
    ASSERT_EQ(Rpc(rook.token, "set_unique_display_name", "RookSmith").status, 200);
    const std::string admin = Token("names-support-admin");

    const struct {
        const char* typed;
        const char* userId;
    } cases[] = {
        {"RookSmith", rook.id.c_str()},
        {"  rooksmith ", rook.id.c_str()},
        {"ROOKSMITH", rook.id.c_str()},
        {"Rook", ""},
        {"NoSuchName", ""},
    };
    for (const auto& c : cases) {
        const Reply r = Find(admin, c.typed);
        ASSERT_EQ(r.status, 200) << c.typed << ": " << r.text;
        EXPECT_EQ(Payload(r).value("user_id", std::string()), c.userId) << c.typed;
    }
    // The server itself, by the http key, may look up as well.
    const Reply byKey = Request(
        http::verb::post, "/v2/rpc/find_user_by_display_name?http_key=" + std::string(HTTP_KEY),
        json("RookSmith").dump());
    ASSERT_EQ(byKey.status, 200) << byKey.text;
    EXPECT_EQ(Payload(byKey).value("user_id", std::string()), rook.id);

    // A renamed account no longer answers to its old name.
    ASSERT_EQ(Rpc(rook.token, "set_unique_display_name", "Rook").status, 200);
    EXPECT_EQ(Payload(Find(admin, "RookSmith")).value("user_id", std::string("?")), "?");
    EXPECT_EQ(Payload(Find(admin, "rook")).value("user_id", std::string()), rook.id);
    EXPECT_EQ(Find(admin, "   ").status, 400);
}

TEST_F(FindByNameTest, APlayerWhoIsNotAnAdministratorIsRefused) {
    StartServer();
    const Player rook = NewPlayer("names-player-rook");
    ASSERT_EQ(Rpc(rook.token, "set_unique_display_name", "RookSmith").status, 200);
    const Reply r = Find(Token("names-player-ash"), "RookSmith");
    EXPECT_EQ(r.status, 403) << r.text;
    EXPECT_EQ(r.text.find(rook.id), std::string::npos) << r.text;
}

// A display name sent on the account route is held to the same rules and
// reservation as the name procedure.
class AccountRouteNamesTest : public NamesTest {
protected:
    Reply Update(const std::string& token, const json& body) {
        return Request(http::verb::put, "/v2/account", body.dump(), Bearer(token));
    }
    json User(const std::string& token) {
        return Request(http::verb::get, "/v2/account", "", Bearer(token)).body["user"];
    }
};

TEST_F(AccountRouteNamesTest, AChangedNameIsRefusedWhenTakenOrBreakingTheRulesAndChangesNothing) {
    StartServer();
    const std::string rook = Token("names-player-rook");
    const std::string ash = Token("names-player-ash");
    ASSERT_EQ(SetName(rook, "RookSmith"), "");
    ASSERT_EQ(SetName(ash, "Ash"), "");

    const struct {
        const char* name;
        json value;
        int status;
        const char* message;
    } cases[] = {
        {"another account's name", "RookSmith", 409, "ALREADY_TAKEN"},
        {"another account's name in another case", " rooksmith ", 409, "ALREADY_TAKEN"},
        {"a blank inside", "Ash Grey", 400, "_NAME_CHARS"},
        {"too long", "Abcdefghijk", 400, "_NAME_LENGTH"},
        {"only blanks", "   ", 400, "_NAME_EMPTY"},
        {"not text", 12345, 400, ""},
    };
    for (const auto& c : cases) {
        const Reply r = Update(ash, {{"display_name", c.value}, {"lang_tag", "fr"}});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
        EXPECT_NE(r.body.value("message", std::string()).find(c.message), std::string::npos)
            << c.name << ": " << r.text;
        const json user = User(ash);
        EXPECT_EQ(user.value("display_name", ""), "Ash") << c.name;
        EXPECT_EQ(user.value("lang_tag", ""), "en") << c.name << ": the whole update is refused";
    }
    EXPECT_EQ(DisplayName(rook), "RookSmith");
}

TEST_F(AccountRouteNamesTest, ANameTakenOnTheRouteMovesTheReservation) {
    StartServer();
    const std::string rook = Token("names-player-rook");
    const std::string ash = Token("names-player-ash");
    ASSERT_EQ(SetName(rook, "RookSmith"), "");

    const Reply renamed = Update(rook, {{"display_name", "  Rooky "}});
    ASSERT_EQ(renamed.status, 200) << renamed.text;
    EXPECT_EQ(DisplayName(rook), "Rooky") << "trimmed as the procedure trims";
    // The new name is held, the old one free.
    EXPECT_EQ(SetName(ash, "rooky"), "ALREADY_TAKEN");
    EXPECT_EQ(SetName(ash, "RookSmith"), "");
    EXPECT_EQ(Update(rook, {{"display_name", "RookSmith"}}).status, 409);
}

// An update the route refuses for another field holds no name either.
TEST_F(AccountRouteNamesTest, AnUpdateRefusedForAnotherFieldReservesNoName) {
    StartServer();
    const Reply other = SignIn("names-player-other", "taken-user-name");
    ASSERT_EQ(other.status, 200) << other.text;
    const std::string rook = Token("names-player-rook");
    const std::string ash = Token("names-player-ash");

    const struct {
        const char* name;
        json body;
        int status;
    } cases[] = {
        {"a user name in use", {{"display_name", "Rooky"}, {"username", "taken-user-name"}}, 409},
        {"a field of another type", {{"display_name", "Rooky"}, {"avatar_url", 5}}, 400},
    };
    for (const auto& c : cases) {
        const Reply r = Update(rook, c.body);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
        EXPECT_EQ(DisplayName(rook), "") << c.name;
    }
    EXPECT_EQ(SetName(ash, "Rooky"), "") << "the name was never held for rook";
}

// The game sends the cached name with every account update: the account's
// own name, even a server-made default one that a player could not type,
// goes through unchanged.
TEST_F(AccountRouteNamesTest, TheAccountsOwnNameSentAgainPasses) {
    StartServer();
    const std::string token = Token("names-default-player");
    const std::string name =
        Payload(Rpc(token, "set_default_name", "Player")).value("display_name", std::string());
    ASSERT_EQ(name.size(), 12u);

    const Reply r = Update(token, {{"display_name", name}, {"lang_tag", "de"}});
    ASSERT_EQ(r.status, 200) << r.text;
    EXPECT_EQ(User(token).value("lang_tag", ""), "de");
    EXPECT_EQ(DisplayName(token), name);
    EXPECT_EQ(SetName(Token("names-other-player"), name), "_NAME_LENGTH");
    // Without a name in the update the name stays too.
    ASSERT_EQ(Update(token, {{"location", "Berlin"}}).status, 200);
    EXPECT_EQ(DisplayName(token), name);
}

}  // namespace
