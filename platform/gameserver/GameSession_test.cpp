#include "platform/gameserver/GameSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/codec/Base64.h"

namespace {

using platform::GameSession;

// A token-shaped text around the payload (base64url, no padding).
std::string Token(const std::string& payload) {
    std::string body = platform::Base64::Encode(payload);
    while (!body.empty() && body.back() == '=')
        body.pop_back();
    for (char& c : body) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return "eyJhbGciOiJIUzI1NiJ9." + body + ".c2lnbmF0dXJl";
}

TEST(GameSessionTest, RestoreReadsUserExpiryAndVarsFromThePayload) {
    // "?>" in the user name encodes to base64 with '+' and '/', which the
    // token alphabet writes as '-' and '_'.
    const std::string token = Token(
        R"({"tid":"t","uid":"user-1","usn":"name?>>","vrs":{"k":"v","n":1},"exp":1700000100})");
    const std::string refresh = Token(R"({"uid":"user-1","exp":1700009999})");
    GameSession s;
    ASSERT_TRUE(GameSession::Restore(token, refresh, s, true));
    EXPECT_EQ(s.UserId(), "user-1");
    EXPECT_EQ(s.Username(), "name?>>");
    EXPECT_EQ(s.Vars(), (std::map<std::string, std::string>{{"k", "v"}}));
    EXPECT_EQ(s.ExpireTime(), 1700000100);
    EXPECT_EQ(s.RefreshExpireTime(), 1700009999);
    EXPECT_TRUE(s.Created());
    EXPECT_EQ(s.AuthToken(), token);
    EXPECT_EQ(s.RefreshToken(), refresh);
    EXPECT_FALSE(s.IsExpiredAt(1700000099));
    EXPECT_TRUE(s.IsExpiredAt(1700000100)) << "the server refuses a token from its expiry on";
    EXPECT_FALSE(s.IsRefreshExpiredAt(1700000100));
}

TEST(GameSessionTest, RestoreRefusesTokensThatAreNotReadable) {
    const std::string cases[] = {
        "",
        "not-a-token",
        "a.b",
        "a.b.c.d",
        Token(R"({"uid":"u"})"),                     // no expiry
        Token(R"({"uid":"u","exp":"1700000000"})"),  // expiry not a number
        Token(R"({"exp":1700000000})"),              // no user
        Token(R"(["uid","u"])"),                     // not an object
        Token(R"({"uid":"u","exp":1)"),              // truncated JSON
        "x.***.y",                                   // not base64url
        "x.e30=.y",                                  // padded
    };
    for (const std::string& token : cases) {
        GameSession s;
        GameSession::Restore(Token(R"({"uid":"keep","exp":5})"), "", s);
        EXPECT_FALSE(GameSession::Restore(token, "", s)) << token;
        EXPECT_EQ(s.UserId(), "keep") << "a refused token leaves the session as it was";
    }
    GameSession s;
    EXPECT_TRUE(GameSession::Restore(Token(R"({"uid":"u","exp":5})"), "garbage", s));
    EXPECT_EQ(s.RefreshExpireTime(), 0);
}

}  // namespace
