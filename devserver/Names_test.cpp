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

    EXPECT_EQ(SetName(rook, "  Rook   Smith \t"), "");
    EXPECT_EQ(DisplayName(rook), "Rook Smith");
    // Setting one's own name again, in another case, is no conflict.
    EXPECT_EQ(SetName(rook, "rook smith"), "");
    EXPECT_EQ(DisplayName(rook), "rook smith");

    EXPECT_EQ(SetName(ash, "ROOK SMITH"), "ALREADY_TAKEN");
    EXPECT_EQ(DisplayName(ash), "");

    // A rename frees the old name.
    EXPECT_EQ(SetName(rook, "Rook"), "");
    EXPECT_EQ(SetName(ash, "Rook Smith"), "");
    EXPECT_EQ(DisplayName(ash), "Rook Smith");
    EXPECT_EQ(SetName(ash, "rook"), "ALREADY_TAKEN");

    const struct {
        const char* name;
        std::string text;
    } forbidden[] = {
        {"only blanks", "    "},
        {"empty", ""},
        {"too long", std::string(129, 'x')},
        {"a control character", "Ro\x01ok"},
    };
    for (const auto& f : forbidden)
        EXPECT_EQ(SetName(ash, f.text), "FORBIDDEN_NAME") << f.name;
    EXPECT_EQ(DisplayName(ash), "Rook Smith");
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
    // The default name is reserved like any other.
    EXPECT_EQ(SetName(Token("names-other-player"), name), "ALREADY_TAKEN");

    for (const char* prefix : {"", "   "})
        EXPECT_EQ(Rpc(Token("names-third-player"), "set_default_name", prefix).status, 400)
            << '"' << prefix << '"';
}

}  // namespace
