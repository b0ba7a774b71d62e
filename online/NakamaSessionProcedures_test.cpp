// Remote procedure calls through the session: what makes a reply a failure,
// and the standard handling of token and network errors by their kind.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "online/SessionTestSupport.h"
#include "platform/core/NetworkReachability.h"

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

// A failed call reaches the standard handling as the kind the client gave
// it, whatever its text: the server's token replies mark the token, the
// client's failures to reach the server drop the session, and every other
// failure is logged as an error that changes nothing.
TEST_F(NakamaSessionManagerTest, EachStandardErrorKindReachesTheSessionAsThatKind) {
    using platform::GameServerErrorKind;
    StartServer();
    NakamaSessionManager* session = ReadySession();
    auto procedures = std::make_unique<ScriptedProcedures>();
    ScriptedProcedures* scripted = procedures.get();
    session->SetRemoteProcedureClient(std::move(procedures));
    enum class Effect { Logged, TokenMarked, SessionDropped };
    struct Case {
        GameServerErrorKind kind;
        const char* message;
        Effect effect;
    };
    const Case cases[] = {
        {GameServerErrorKind::NameResolutionFailure, "Error: NameResolutionFailure",
         Effect::SessionDropped},
        {GameServerErrorKind::ConnectionRefused, "Connection refused", Effect::SessionDropped},
        {GameServerErrorKind::NetworkUnreachable, "Network is unreachable", Effect::SessionDropped},
        {GameServerErrorKind::ConnectionTimedOut, "Connection timed out", Effect::SessionDropped},
        {GameServerErrorKind::Network, "Connection reset by peer", Effect::SessionDropped},
        {GameServerErrorKind::Timeout, "Request timed out", Effect::SessionDropped},
        {GameServerErrorKind::Http, "Auth token invalid", Effect::TokenMarked},
        {GameServerErrorKind::Http, "Account not found.", Effect::TokenMarked},
        // A server's answer that reads like a lost network is still an answer.
        {GameServerErrorKind::Http, "Connection refused", Effect::Logged},
        {GameServerErrorKind::Server, "Network is unreachable", Effect::Logged},
        {GameServerErrorKind::Malformed, "Malformed reply from server", Effect::Logged},
        {GameServerErrorKind::Closed, "Socket closed", Effect::Logged},
        {GameServerErrorKind::AlreadyConnected, "Socket is already connected", Effect::Logged},
        {GameServerErrorKind::Refused, "No session", Effect::Logged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        m_log.Clear();
        std::optional<bool> success;
        session->RPC("test_echo", "{}", [&](bool ok, const ServerDictionary&) { success = ok; });
        ASSERT_EQ(scripted->m_calls.back(), "test_echo");
        platform::GameServerError error;
        error.kind = c.kind;
        error.message = c.message;
        scripted->Fail(error);
        EXPECT_EQ(success, std::optional<bool>(false));
        const bool managed = m_log.Contains(std::string("[MANAGED ERROR]: ") + c.message);
        switch (c.effect) {
            case Effect::SessionDropped:
                EXPECT_TRUE(managed);
                EXPECT_EQ(session->State(), SessionState::Waiting);
                EXPECT_EQ(session->CurrentSession(), nullptr);
                break;
            case Effect::TokenMarked:
                EXPECT_TRUE(managed);
                EXPECT_TRUE(session->TokenIsInvalid());
                EXPECT_EQ(session->State(), SessionState::Ready);
                break;
            case Effect::Logged:
                EXPECT_FALSE(managed);
                EXPECT_TRUE(m_log.Contains(platform::LogType::Error, "Context: RPC: test_echo {}"));
                EXPECT_FALSE(session->TokenIsInvalid());
                EXPECT_EQ(session->State(), SessionState::Ready);
                break;
        }
        // The heartbeat signs in afresh after a managed error.
        m_unscaled += 1.5;
        ASSERT_TRUE(Pump(
            [&] { return !session->TokenIsInvalid() && session->State() == SessionState::Ready; }));
        m_tokens.push_back(session->CurrentSession()->AuthToken());
    }
}

// The client's own failures to reach the server, made by the client in the
// situations that cause them, drop the sign-in and schedule the next one.
struct UnreachableCase {
    const char* name;
    const char* host;
    bool offline;
    const char* managed;
};

class UnreachableServerTest : public NakamaSessionManagerTest,
                              public ::testing::WithParamInterface<UnreachableCase> {};

TEST_P(UnreachableServerTest, TheClientsFailureToReachTheServerFailsTheSignIn) {
    const UnreachableCase& c = GetParam();
    StartServer();
    StopServer();
    const platform::NetworkReachability reachable = platform::Network::internetReachability();
    struct Restore {
        platform::NetworkReachability to;
        ~Restore() { platform::Network::SetInternetReachability(to); }
    } restore{reachable};
    if (c.offline)
        platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    NakamaSessionManager* session = CreateSession(false);
    // The client is made again for the other host at the sign-in.
    session->SetHosts(c.host, c.host);
    session->SetHostType(HostType::Live);
    session->Authenticate(true);
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Waiting; }, 30.0));
    EXPECT_TRUE(m_log.Contains(c.managed));
    EXPECT_EQ(m_connectionFailures, 1);
    EXPECT_EQ(session->ConnectionAttempt(), 1);
    EXPECT_FALSE(m_log.Contains(platform::LogType::Error, "GameServerError("));
}

// Nothing listens on the stopped server's port; ".invalid" never resolves.
INSTANTIATE_TEST_SUITE_P(
    , UnreachableServerTest,
    ::testing::Values(UnreachableCase{"RefusedConnection", "127.0.0.1", false,
                                      "[MANAGED ERROR]: Connection refused"},
                      UnreachableCase{"UnresolvedHost", "nonexistent.invalid", false,
                                      "[MANAGED ERROR]: Error: NameResolutionFailure"},
                      UnreachableCase{"NoNetwork", "127.0.0.1", true,
                                      "[MANAGED ERROR]: Network is unreachable"}),
    [](const ::testing::TestParamInfo<UnreachableCase>& info) {
        return std::string(info.param.name);
    });

}  // namespace
