// Account links by code in the server module: a code made by one account
// links the account that enters it, once, for a limited time, and an account
// that guesses wrong too often is stopped for a while.
#include "devserver/DevServerTestKit.h"

namespace {

using namespace devserver::testkit;

constexpr int64_t MINUTE_MS = 60'000;

class LinkCodesTest : public DevServerTest {
protected:
    // Sessions outlive the clock moves of the tests; `admin` names an
    // administrator's custom id.
    void Start(const std::string& admin = "") {
        StartServer(SURVIVOR_SERVER_DIR, [admin](devserver::DevServerOptions& o) {
            o.tokenExpirySeconds = 3600;
            if (!admin.empty())
                o.admins = {admin};
        });
    }
    // A player signed in with the unique id as its user name, as the game's
    // devices sign in.
    Player Device(const std::string& uniqueId) {
        const Reply r = SignIn("login-" + uniqueId, uniqueId);
        EXPECT_EQ(r.status, 200) << r.text;
        Player p;
        p.token = r.body.value("token", std::string());
        p.id = Account(p.token)["user"].value("id", std::string());
        return p;
    }
    json Account(const std::string& token) {
        return Request(http::verb::get, "/v2/account", "", Bearer(token)).body;
    }
    // The account's metadata as an object; empty when it holds none.
    json Metadata(const std::string& token) {
        const json metadata = json::parse(
            Account(token)["user"].value("metadata", std::string("{}")), nullptr, false);
        return metadata.is_object() ? metadata : json::object();
    }
    int Generate(const std::string& token) {
        const Reply r = Rpc(token, "generate_link_code", "");
        EXPECT_EQ(r.status, 200) << r.text;
        const json payload = Payload(r);
        EXPECT_TRUE(payload.is_object() && payload["link_code"].is_number_integer()) << r.text;
        return payload.is_object() ? payload.value("link_code", 0) : 0;
    }
    Reply Validate(const std::string& token, int code) {
        return Rpc(token, "validate_link_code", "code_" + std::to_string(code));
    }
};

TEST_F(LinkCodesTest, ACodeLinksTheAccountThatEntersItToTheAccountThatMadeIt) {
    Start();
    const Player keeper = Device("keeper-device_tarvelId");
    const Player joiner = Device("joiner-device_tarvelId");
    const int code = Generate(keeper.token);
    EXPECT_GE(code, 10'000'000);
    EXPECT_LE(code, 99'999'999);

    const Reply linked = Validate(joiner.token, code);
    ASSERT_EQ(linked.status, 200) << linked.text;
    EXPECT_EQ(Payload(linked), nullptr) << "no reply";
    // The joiner's sign-ins now move on to the keeper's unique id; the
    // keeper's account is not linked.
    EXPECT_EQ(Metadata(joiner.token).value("link", ""), "keeper-device_tarvelId");
    EXPECT_FALSE(Metadata(keeper.token).contains("link"));

    // The code is used up, for everyone.
    const Player third = Device("third-device_tarvelId");
    EXPECT_EQ(Validate(joiner.token, code).status, 404);
    EXPECT_EQ(Validate(third.token, code).status, 404);
    EXPECT_FALSE(Metadata(third.token).contains("link"));
}

TEST_F(LinkCodesTest, ACodeExpiresAndANewCodeReplacesTheAccountsLastOne) {
    Start();
    const Player keeper = Device("keeper-device_tarvelId");
    const Player joiner = Device("joiner-device_tarvelId");

    // Ten minutes: a code entered a moment before still links.
    const int early = Generate(keeper.token);
    m_nowMs += 10 * MINUTE_MS - 1;
    EXPECT_EQ(Validate(joiner.token, early).status, 200);

    const int late = Generate(keeper.token);
    m_nowMs += 10 * MINUTE_MS;
    EXPECT_EQ(Validate(joiner.token, late).status, 404);

    const int replaced = Generate(keeper.token);
    const int current = Generate(keeper.token);
    EXPECT_EQ(Validate(joiner.token, replaced).status, 404);
    EXPECT_EQ(Validate(joiner.token, current).status, 200);
}

TEST_F(LinkCodesTest, GuessingPastTheLimitIsRefusedEvenWithTheRightCodeUntilTheWindowPasses) {
    Start();
    const Player keeper = Device("keeper-device_tarvelId");
    const Player guesser = Device("guesser-device_tarvelId");
    const Player honest = Device("honest-device_tarvelId");
    const int code = Generate(keeper.token);
    const int wrong = code == 99'999'999 ? 10'000'000 : code + 1;

    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(Validate(guesser.token, wrong).status, 404) << "guess " << i;
    m_nowMs += 9 * MINUTE_MS;
    const Reply locked = Validate(guesser.token, code);
    EXPECT_EQ(locked.status, 429) << locked.text;
    EXPECT_FALSE(Metadata(guesser.token).contains("link"));
    // Another account is not stopped by the guesser's count, and the code
    // still links it.
    EXPECT_EQ(Validate(honest.token, code).status, 200);

    m_nowMs += MINUTE_MS;
    EXPECT_EQ(Validate(guesser.token, Generate(keeper.token)).status, 200);
    EXPECT_EQ(Metadata(guesser.token).value("link", ""), "keeper-device_tarvelId");
}

TEST_F(LinkCodesTest, PayloadsOfAnotherFormAndTheAccountsOwnCodeAreRefused) {
    Start();
    const Player keeper = Device("keeper-device_tarvelId");
    const Player joiner = Device("joiner-device_tarvelId");
    const int code = Generate(keeper.token);
    const std::string digits = std::to_string(code);

    const struct {
        const char* name;
        std::string payload;
        int status;
    } cases[] = {
        {"empty", "", 400},
        {"digits alone", digits, 400},
        {"upper-case prefix", "CODE_" + digits, 400},
        {"no digits", "code_", 400},
        {"a letter after the digits", "code_" + digits + "a", 400},
        {"a blank before the digits", "code_ " + digits, 400},
        {"a fraction", "code_" + digits + ".0", 400},
        {"JSON", json{{"code", code}}.dump(), 400},
        {"far too many digits", "code_" + std::string(40, '7'), 400},
        // Well formed but never a code: counted, but below the limit.
        {"a leading zero", "code_0" + digits, 404},
        {"a negative code", "code_-" + digits, 404},
    };
    for (const auto& c : cases) {
        const Reply r = Rpc(joiner.token, "validate_link_code", c.payload);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.text;
    }
    EXPECT_FALSE(Metadata(joiner.token).contains("link"));

    EXPECT_EQ(Validate(keeper.token, code).status, 400) << "the account's own code";
    EXPECT_FALSE(Metadata(keeper.token).contains("link"));
    EXPECT_EQ(Validate(joiner.token, code).status, 200) << "the code is still good";
}

TEST_F(LinkCodesTest, ALinkToALinkedAccountNamesTheAccountItIsLinkedTo) {
    Start();
    const Player first = Device("first-device_tarvelId");
    const Player second = Device("second-device_tarvelId");
    const Player third = Device("third-device_tarvelId");
    ASSERT_EQ(Validate(second.token, Generate(first.token)).status, 200);
    // A code made by a session of the second account (before its sign-in
    // followed the link) still leads to the first: a sign-in follows one
    // link only.
    ASSERT_EQ(Validate(third.token, Generate(second.token)).status, 200);
    EXPECT_EQ(Metadata(third.token).value("link", ""), "first-device_tarvelId");
    // And the account the link leads to cannot take its own link's code.
    EXPECT_EQ(Validate(first.token, Generate(second.token)).status, 400);
}

TEST_F(LinkCodesTest, UnlinkingRemovesTheLinkAndKeepsTheRestOfTheMetadata) {
    StartServer(SURVIVOR_SERVER_DIR, [](devserver::DevServerOptions& o) {
        o.admins = {"login-joiner-device_tarvelId"};
    });
    const Player keeper = Device("keeper-device_tarvelId");
    const Player joiner = Device("joiner-device_tarvelId");
    ASSERT_EQ(Validate(joiner.token, Generate(keeper.token)).status, 200);
    ASSERT_EQ(Metadata(joiner.token).value("is_admin", false), true);

    const Reply r = Rpc(joiner.token, "unlink_account", "");
    ASSERT_EQ(r.status, 200) << r.text;
    const json metadata = Metadata(joiner.token);
    EXPECT_FALSE(metadata.contains("link"));
    EXPECT_EQ(metadata.value("is_admin", false), true);
    // Unlinking an account without a link changes nothing.
    EXPECT_EQ(Rpc(keeper.token, "unlink_account", "").status, 200);
}

TEST_F(LinkCodesTest, ServerToServerCallsHaveNoAccountToLink) {
    Start();
    const Player keeper = Device("keeper-device_tarvelId");
    const int code = Generate(keeper.token);
    for (const char* id : {"generate_link_code", "validate_link_code", "unlink_account"}) {
        const Reply r =
            Request(http::verb::post, std::string("/v2/rpc/") + id + "?http_key=" + HTTP_KEY,
                    json("code_" + std::to_string(code)).dump());
        EXPECT_EQ(r.status, 403) << id << ": " << r.text;
    }
}

}  // namespace
