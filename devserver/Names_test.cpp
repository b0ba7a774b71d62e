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
