// The platform account stand-in: nobody signed in without a service, the
// scripted player's values only for the service that issues them, and held
// answers that wait until the test releases them.
#include "platform/gameserver/PlatformAccounts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::GameCenterIdentity;
using platform::PlatformAccounts;
using platform::PlatformAccountService;

class PlatformAccountsTest : public ::testing::Test {
protected:
    void TearDown() override { PlatformAccounts::Reset(); }
};

TEST_F(PlatformAccountsTest, OnlyAServiceWithAScriptedPlayerSignsInAndGivesItsOwnValues) {
    GameCenterIdentity identity;
    identity.playerId = "G:1";
    struct Case {
        const char* name;
        PlatformAccountService service;
        const char* player;
        bool signedIn;
        const char* googleToken;
        const char* gameCenterPlayer;
    };
    const Case cases[] = {
        {"no service", PlatformAccountService::None, "p1", false, "", ""},
        {"nobody signed in", PlatformAccountService::GooglePlay, "", false, "", ""},
        {"google", PlatformAccountService::GooglePlay, "p1", true, "token", ""},
        {"game center", PlatformAccountService::GameCenter, "p1", true, "", "G:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformAccounts::Reset();
        PlatformAccounts::SetService(c.service);
        PlatformAccounts::SetSignedInPlayer(c.player, "token", identity);
        std::vector<bool> answers;
        PlatformAccounts::Authenticate([&](bool success) { answers.push_back(success); });
        EXPECT_EQ(answers, std::vector<bool>{c.signedIn}) << "answered at once";
        EXPECT_EQ(PlatformAccounts::LocalUserAuthenticated(), c.signedIn);
        EXPECT_EQ(PlatformAccounts::LocalUserId(), c.signedIn ? c.player : "");
        EXPECT_EQ(PlatformAccounts::GoogleServerToken(), c.googleToken);
        EXPECT_EQ(PlatformAccounts::GameCenterSignature().playerId, c.gameCenterPlayer);
    }
}

TEST_F(PlatformAccountsTest, HeldSignInsWaitAndAnAnswerMayStartTheNextOne) {
    PlatformAccounts::SetService(PlatformAccountService::GooglePlay);
    PlatformAccounts::SetSignedInPlayer("p1");
    PlatformAccounts::SetHoldAnswers(true);
    int answers = 0;
    PlatformAccounts::Authenticate([&](bool success) {
        EXPECT_TRUE(success);
        ++answers;
        PlatformAccounts::Authenticate([&](bool) { ++answers; });
    });
    EXPECT_EQ(answers, 0);
    EXPECT_FALSE(PlatformAccounts::LocalUserAuthenticated());
    PlatformAccounts::AnswerHeldSignIns();
    EXPECT_EQ(answers, 1) << "the sign-in started by the answer waits for the next release";
    EXPECT_TRUE(PlatformAccounts::LocalUserAuthenticated());
    PlatformAccounts::AnswerHeldSignIns();
    EXPECT_EQ(answers, 2);
}

}  // namespace
