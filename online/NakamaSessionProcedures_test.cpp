// Remote procedure calls through the session: what makes a reply a failure,
// and the standard handling of token and network errors.
#include <gtest/gtest.h>

#include "online/SessionTestSupport.h"

using namespace game;
using namespace game::session_test;

namespace {

TEST_F(NakamaSessionManagerTest, ARepliesFailureComesFromItsStatusOrErrorFieldNotItsText) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    struct Case {
        const char* payload;
        bool success;
        ServerDictionary reply;
    };
    const Case cases[] = {
        {"{}", true, ServerDictionary::object()},
        {"", true, ServerDictionary::object()},
        {R"({"terror":1,"name":"errors","n":[1,{"x":true}]})", true,
         ServerDictionary::parse(R"({"terror":1,"name":"errors","n":[1,{"x":true}]})")},
        {R"({"error":"taken","message":"no"})", false,
         ServerDictionary::parse(R"({"error":"taken","message":"no"})")},
        {"not json at all", false, ServerDictionary::object()},
        {"[1,2]", false, ServerDictionary::object()},
        {"raise", false, ServerDictionary::object()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const RpcOutcome out = CallAndWait(session, "test_echo", c.payload);
        EXPECT_EQ(out.success, c.success);
        EXPECT_EQ(out.reply, c.reply);
        EXPECT_EQ(session->State(), SessionState::Ready) << "no reply drops the session";
    }
    EXPECT_FALSE(CallAndWait(session, "no_such_procedure", "{}").success);
    EXPECT_TRUE(NakamaSessionManager::NULL_DICTIONARY.empty());
}

TEST_F(NakamaSessionManagerTest, ManagedErrorsMarkTheTokenOrDropTheSession) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    EXPECT_FALSE(session->ProcessStandardErrors(std::string()));
    EXPECT_FALSE(session->ProcessStandardErrors("Something else"));
    EXPECT_TRUE(session->ProcessStandardErrors("Auth token invalid"));
    EXPECT_TRUE(session->TokenIsInvalid());
    EXPECT_EQ(session->State(), SessionState::Ready);
    EXPECT_TRUE(m_log.Contains("[MANAGED ERROR]: Auth token invalid"));
    // The heartbeat signs in afresh.
    ASSERT_TRUE(Pump(
        [&] { return !session->TokenIsInvalid() && session->State() == SessionState::Ready; }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());

    EXPECT_TRUE(session->ProcessStandardErrors("Connection refused"));
    EXPECT_EQ(session->State(), SessionState::Waiting);
    EXPECT_EQ(session->CurrentSession(), nullptr);
}

}  // namespace
