// A session token is checked in full on its first use and remembered after:
// a remembered token is still refused once it expires or its account is
// gone, and a token that differs from it in any way (another key's
// signature, a changed claim) is checked on its own.
#include "devserver/VerifiedSessions.h"

#include <unistd.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "devserver/ServerCore.h"

namespace {

namespace fs = std::filesystem;
using devserver::ServerCore;
using devserver::TokenClaims;

constexpr int64_t START_SECONDS = 1'700'000'000;
constexpr int64_t EXPIRY_SECONDS = 60;

class VerifiedSessionsTest : public ::testing::Test {
protected:
    void TearDown() override {
        m_core.reset();
        if (!m_database.empty())
            fs::remove(m_database);
    }

    // database: empty keeps it in memory.
    void Start(const std::string& database = std::string()) {
        devserver::DevServerOptions o;
        o.sessionKey = "test-session-key";
        o.refreshKey = "test-refresh-key";
        o.tokenExpirySeconds = EXPIRY_SECONDS;
        o.quiet = true;
        o.clock = [this] { return m_nowSeconds * 1000; };
        if (!database.empty()) {
            m_database = fs::temp_directory_path() /
                         ("verified_sessions_test_" + std::to_string(::getpid()) + "_" + database);
            fs::remove(m_database);
            o.database = m_database.string();
        }
        m_core = std::make_unique<ServerCore>(o);
        std::string error;
        ASSERT_TRUE(m_core->Init(error)) << error;
    }

    // A new account's session; refresh gives its refresh token instead.
    std::string SignIn(const std::string& customId, bool refresh = false) {
        nlohmann::json reply;
        devserver::ApiError error;
        EXPECT_TRUE(m_core->Authenticate(devserver::AuthKind::Custom, customId, customId, true,
                                         nlohmann::json::object(), reply, error))
            << error.message;
        return reply.value(refresh ? "refresh_token" : "token", std::string());
    }

    bool Verify(const std::string& token) {
        TokenClaims claims;
        return m_core->VerifySession(token, claims);
    }

    int64_t m_nowSeconds = START_SECONDS;
    fs::path m_database;
    std::unique_ptr<ServerCore> m_core;
};

TEST_F(VerifiedSessionsTest, ARememberedTokenGivesTheClaimsOfItsFirstCheck) {
    Start();
    const std::string token = SignIn("player-one");
    TokenClaims first, second;
    ASSERT_TRUE(m_core->VerifySession(token, first));
    ASSERT_TRUE(m_core->VerifySession(token, second));
    EXPECT_FALSE(first.userId.empty());
    EXPECT_EQ(second.userId, first.userId);
    EXPECT_EQ(second.username, "player-one");
    EXPECT_EQ(second.tokenId, first.tokenId);
    EXPECT_EQ(second.vars, first.vars);
    EXPECT_EQ(second.expiresAt, START_SECONDS + EXPIRY_SECONDS);
}

TEST_F(VerifiedSessionsTest, ARememberedTokenIsRefusedFromItsExpiryOn) {
    Start();
    const std::string token = SignIn("player-one");
    ASSERT_TRUE(Verify(token));
    m_nowSeconds = START_SECONDS + EXPIRY_SECONDS - 1;
    EXPECT_TRUE(Verify(token));
    m_nowSeconds = START_SECONDS + EXPIRY_SECONDS;
    EXPECT_FALSE(Verify(token));
    // A clock set back does not bring back what the first check refuses
    // either: the token is checked again, as the first time.
    m_nowSeconds = START_SECONDS + 1;
    EXPECT_TRUE(Verify(token));
    m_nowSeconds = START_SECONDS + EXPIRY_SECONDS + 1;
    EXPECT_FALSE(Verify(token));
}

TEST_F(VerifiedSessionsTest, ARememberedTokenIsRefusedOnceItsAccountIsGone) {
    Start("deleted.db");
    const std::string token = SignIn("player-one");
    const std::string other = SignIn("player-two");
    TokenClaims claims;
    ASSERT_TRUE(m_core->VerifySession(token, claims));
    ASSERT_TRUE(Verify(other));

    // The account goes behind the server's back, as another program with
    // the same database file would remove it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_database.c_str(), &db), SQLITE_OK);
    const std::string sql = "DELETE FROM users WHERE id = '" + claims.userId + "'";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(db), 1);
    sqlite3_close(db);

    EXPECT_FALSE(Verify(token));
    EXPECT_FALSE(Verify(token));
    EXPECT_TRUE(Verify(other));
}

TEST_F(VerifiedSessionsTest, ATokenThatDiffersFromARememberedOneIsCheckedOnItsOwn) {
    Start();
    const std::string token = SignIn("player-one");
    ASSERT_TRUE(Verify(token));
    const size_t lastDot = token.rfind('.');
    const std::string signingInput = token.substr(0, lastDot);

    // The same header and claims signed with another key: the refresh key,
    // and a key the server does not have.
    TokenClaims claims;
    ASSERT_TRUE(m_core->VerifySession(token, claims));
    const std::string refreshSigned = devserver::Tokens("test-refresh-key").Sign(claims);
    const std::string otherSigned = devserver::Tokens("some-other-key").Sign(claims);
    ASSERT_EQ(refreshSigned.substr(0, refreshSigned.rfind('.')), signingInput);
    // One character of the signature changed, and the signature cut short.
    std::string flipped = token;
    flipped.back() = flipped.back() == 'A' ? 'B' : 'A';
    const std::string cases[] = {
        refreshSigned,
        otherSigned,
        flipped,
        token.substr(0, token.size() - 1),
        signingInput + ".",
        token + "A",
        SignIn("player-two", true),
    };
    for (const std::string& text : cases)
        EXPECT_FALSE(Verify(text)) << text;
    EXPECT_TRUE(Verify(token));
}

TEST(VerifiedSessionsCacheTest, StaysWithinItsCapacity) {
    devserver::VerifiedSessions cache;
    TokenClaims claims;
    claims.userId = "user";
    const int64_t now = 100;
    // A full cache of which one entry has expired makes room by dropping it.
    for (size_t i = 0; i < devserver::VerifiedSessions::CAPACITY; ++i) {
        claims.expiresAt = i == 0 ? now + 1 : now + 1000;
        cache.Add("token-" + std::to_string(i), claims, now);
    }
    EXPECT_EQ(cache.Size(), devserver::VerifiedSessions::CAPACITY);
    claims.expiresAt = now + 1000;
    cache.Add("one more", claims, now + 1);
    EXPECT_EQ(cache.Size(), devserver::VerifiedSessions::CAPACITY);
    EXPECT_EQ(cache.Find("token-0", now), nullptr);
    EXPECT_NE(cache.Find("token-1", now + 1), nullptr);
    EXPECT_NE(cache.Find("one more", now + 1), nullptr);
    // A full cache of live entries starts over rather than grow.
    cache.Add("past the cap", claims, now + 1);
    EXPECT_LE(cache.Size(), devserver::VerifiedSessions::CAPACITY);
    EXPECT_NE(cache.Find("past the cap", now + 1), nullptr);
    // An entry already expired is not kept.
    claims.expiresAt = now;
    cache.Add("stale", claims, now);
    EXPECT_EQ(cache.Find("stale", now - 1), nullptr);
}

}  // namespace
