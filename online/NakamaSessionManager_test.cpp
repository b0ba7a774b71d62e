// The session's sign-in against survivor-devserver: the retry schedule,
// restore from the stored token, host changes, the readiness gates, the
// account's metadata, and a server lost in the middle of a session.
#include <gtest/gtest.h>

#include "online/SessionTestSupport.h"
#include "platform/core/NetworkReachability.h"
#include "services/FeatureConfig.h"

using namespace game;
using namespace game::session_test;

namespace {

// The pairs sit on both sides of each step in the schedule: the wait goes from 1 to 5 seconds
// between 2 and 3 failures, to 30 at 6, to 300 at 16 and to 1800 at 26. The pair for 40 failures
// shows that the last wait then holds. The function is static, so no server or session is needed.
TEST_F(NakamaSessionManagerTest, WaitingTimesFollowTheRetryTable) {
    const std::pair<int, float> table[] = {{0, 1},   {2, 1},    {3, 5},    {5, 5},     {6, 30},
                                           {15, 30}, {16, 300}, {25, 300}, {26, 1800}, {40, 1800}};
    for (auto [failures, wait] : table)
        EXPECT_EQ(NakamaSessionManager::GetWaitingTime(failures), wait) << failures;
}

TEST_F(NakamaSessionManagerTest, RefusedSignInsRetryOnTheScheduleAndASuccessResetsTheCount) {
    StartServer();
    NakamaSessionManager* session = CreateSession(true, "wrong-key");
    // The wait after a failure is looked up with the number of failures before it. Attempt 3 waits
    // GetWaitingTime(2), which is 1 second, and attempt 4 waits GetWaitingTime(3), which is 5.
    const float waits[] = {1, 1, 1, 5};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(Pump([&] { return session->ConnectionAttempt() == i + 1; }));
        EXPECT_EQ(session->State(), SessionState::Waiting);
        EXPECT_EQ(session->WaitingToConnect(), static_cast<int>(waits[i]));
        EXPECT_EQ(m_connectionFailures, i + 1);
        EXPECT_TRUE(
            m_log.Contains(platform::LogType::Error, "Authentication Failed. Trying again in"));
        // Not before the time is up.
        m_unscaled += waits[i] - 0.5;
        platform::Engine::RunFrame(0.02f);
        EXPECT_EQ(session->State(), SessionState::Waiting);
        // The two steps together pass the wait by a tenth of a second. For a wait of 1, 0.5 and
        // then 0.6 make 1.1, so the next Pump finds the retry due.
        m_unscaled += 0.6;
    }
    ASSERT_TRUE(Pump([&] { return session->ConnectionAttempt() == 5; }));
    EXPECT_EQ(session->WaitingToConnect(), 5);

    // The settings get the right key first and ConfigureClientAndSocket is called after that to
    // take it up. The 5 second wait already running is left alone, and the step of 6 passes it.
    session->Settings().m_serverKey = SERVER_KEY;
    session->ConfigureClientAndSocket();
    m_unscaled += 6;
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    EXPECT_EQ(session->ConnectionAttempt(), 0);
    // With no retry pending the wait reads -1, which keeps it apart from a real wait of any
    // length.
    EXPECT_EQ(session->WaitingToConnect(), -1);
    EXPECT_EQ(session->AuthType(), SessionType::UniqueId);
    m_tokens.push_back(session->CurrentSession()->AuthToken());
}

TEST_F(NakamaSessionManagerTest, ASignInThatFailsForAnyReasonEndsWaitingNotAuthenticating) {
    StartServer();
    // The prefix and suffix belong to the case because the login id is checked with them: the
    // short id is refused only with both empty. The last case differs from the account made first
    // in its prefix alone.
    struct Case {
        const char* name;
        const char* serverKey;
        const char* prefix;
        const char* suffix;
        const char* uniqueId;
    };
    // The second sign-in's account would take a user name already in use.
    const Case cases[] = {
        {"wrong server key", "wrong-key", PREFIX, SUFFIX, "device-one_tarvelId"},
        {"login id too short", SERVER_KEY, "", "", "ab_tarvelId"},
        {"user name in use", SERVER_KEY, "other-prefix-0001", SUFFIX, "device-two_tarvelId"},
    };
    {
        // This session makes the account whose user name the last case runs into. It is discarded
        // by the reset at the end of the block, so the cases do not share it.
        NakamaSessionManager* first = CreateSession(false);
        NakamaSessionManager::SetUniqueId("device-two_tarvelId");
        first->Authenticate(true);
        ASSERT_TRUE(Pump([&] { return first->State() == SessionState::Ready; }));
        m_tokens.push_back(first->CurrentSession()->AuthToken());
        platform::Engine::Reset();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine::Reset();
        // Each case has a session of its own, which is why the attempt count below is 1 every
        // time. It is created without signing in by itself, so the settings and the unique id can
        // be set before Authenticate reads them.
        NakamaSessionManager* session = CreateSession(false, c.serverKey);
        session->Settings().m_loginIdPrefix = c.prefix;
        session->Settings().m_loginIdSuffix = c.suffix;
        NakamaSessionManager::SetUniqueId(c.uniqueId);
        session->Authenticate(true);
        // Authenticate changes the state before it returns. The Pump below relies on this: its
        // condition, any state other than Authenticating, would otherwise hold before the sign-in
        // had begun.
        EXPECT_EQ(session->State(), SessionState::Authenticating);
        ASSERT_TRUE(Pump([&] { return session->State() != SessionState::Authenticating; }));
        EXPECT_EQ(session->State(), SessionState::Waiting);
        EXPECT_EQ(session->ConnectionAttempt(), 1);
        EXPECT_TRUE(m_log.Contains("Can't login with unique id: " + std::string(c.uniqueId)));
    }
}

TEST_F(NakamaSessionManagerTest, WithTheServerSwitchedOffNoSignInIsEverAttempted) {
    StartServer();
    FeatureConfig::SetServerEnabled(false);
    NakamaSessionManager* session = CreateSession();
    Frames(5);
    // The switch is shared by the whole class, so it is put back for the tests that follow. The
    // checks come after it on purpose of order: the session stays inactive even once the server is
    // enabled again.
    FeatureConfig::SetServerEnabled(true);
    EXPECT_FALSE(session->gameObject()->activeSelf());
    EXPECT_EQ(session->State(), SessionState::None);
    EXPECT_FALSE(NakamaSessionManager::IsReady());
}

TEST_F(NakamaSessionManagerTest, ChangingTheHostWhileReadyReconnectsToIt) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    // Both names lead to the local machine, so the same devserver answers before and after the
    // change, and HostUrl alone tells which one the session uses.
    session->SetHosts("127.0.0.1", "localhost");
    EXPECT_EQ(session->HostUrl(), "127.0.0.1");
    session->SetHostType(HostType::Live);
    EXPECT_TRUE(m_log.Contains("Host changed while connected. Reconnecting..."));
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    EXPECT_EQ(session->GetHostType(), HostType::Live);
    EXPECT_EQ(session->HostUrl(), "localhost");
    m_tokens.push_back(session->CurrentSession()->AuthToken());
}

TEST_F(NakamaSessionManagerTest, ASessionIsRestoredFromTheStoredTokenUntilItExpires) {
    StartServer();
    std::string userId;
    {
        NakamaSessionManager* first = ReadySession();
        // The id is copied out because the session it comes from goes with the engine reset below.
        userId = first->CurrentSession()->UserId();
        EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::TOKEN_KEY),
                  first->CurrentSession()->AuthToken());
    }
    platform::Engine::Reset();
    PlayerPrefs::ResetForTests();  // as a new run reads them from the file

    NakamaSessionManager* session = CreateSession(false);
    // With false the stored token may be used, and the type is already Token before the server has
    // replied. Other tests pass true to sign in with the unique id.
    session->Authenticate(false);
    EXPECT_EQ(session->AuthType(), SessionType::Token);
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    EXPECT_EQ(NakamaSessionManager::UserId(), userId);
    EXPECT_TRUE(m_log.Contains("Session restored from the stored token"));

    // Once it expires the heartbeat signs in again with the custom id.
    AdvanceClocks(61);
    // Both conditions are needed. The session is still Ready from the restored token when the
    // clocks move, so waiting for Ready alone would end at once, before the new sign-in.
    ASSERT_TRUE(Pump([&] {
        return session->AuthType() == SessionType::UniqueId &&
               session->State() == SessionState::Ready;
    }));
    EXPECT_TRUE(m_log.Contains("Session Expired! Reconnecting..."));
    EXPECT_EQ(NakamaSessionManager::UserId(), userId);
    m_tokens.push_back(session->CurrentSession()->AuthToken());
}

TEST_F(NakamaSessionManagerTest, ReadinessGatesFollowTheStateAndTheSessionsExpiry) {
    // These three are asked before any session exists: the static getters must answer false and an
    // empty id without an instance.
    EXPECT_FALSE(NakamaSessionManager::IsDataReady());
    EXPECT_FALSE(NakamaSessionManager::IsReady());
    EXPECT_EQ(NakamaSessionManager::UserId(), "");
    StartServer();
    NakamaSessionManager* session = ReadySession();
    // The two gates differ in one row: in Maintenance the data gate is open while the general one
    // is shut. SetState forces each state directly, so the rows do not depend on the server.
    const struct {
        SessionState state;
        bool dataReady;
        bool ready;
    } cases[] = {
        {SessionState::Connected, false, false},
        {SessionState::Waiting, false, false},
        {SessionState::Maintenance, true, false},
        {SessionState::Ready, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        session->SetState(c.state);
        EXPECT_EQ(NakamaSessionManager::IsDataReady(), c.dataReady);
        EXPECT_EQ(NakamaSessionManager::IsReady(), c.ready);
    }

    // Refused calls never reach the server; "ping" ignores readiness.
    session->SetState(SessionState::Maintenance);
    RpcOutcome refused = CallAndWait(session, "test_echo", R"({"a":1})");
    EXPECT_FALSE(refused.success);
    // A refused call still hands its callback an empty object, so callers can search the reply
    // without checking its type first.
    EXPECT_EQ(refused.reply, ServerDictionary::object());
    EXPECT_TRUE(m_log.Contains("[ERROR] Your account is under maintenance! Try again later"));
    EXPECT_TRUE(CallAndWait(session, "ping", "", true).success);
    session->SetState(SessionState::Waiting);
    EXPECT_FALSE(CallAndWait(session, "test_echo", "{}").success);
    EXPECT_TRUE(m_log.Contains("[ERROR] Server not ready! Try again later"));

    session->SetState(SessionState::Ready);
    // No frame runs between this step and the check, so the state is still Ready and the gate
    // itself has to compare the expiry with the clock. The bound is inclusive: at exactly 60
    // seconds the session counts as expired.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(60));
    EXPECT_FALSE(NakamaSessionManager::IsDataReady()) << "expired at its expiry second";
}

TEST_F(NakamaSessionManagerTest, ADisconnectDuringSignInStaysDisconnected) {
    StartServer();
    NakamaSessionManager* session = CreateSession(false);
    // The counter is a member of the fixture, so an event raised after the test body has ended
    // still has a live object to write to.
    int& disconnects = m_events;
    session->OnDisconnected.Subscribe(this, [this] { ++m_events; });
    session->Authenticate(true);
    session->Disconnect();
    EXPECT_EQ(disconnects, 1);
    // The first event came from Disconnect itself. The second comes when the sign-in still under
    // way finishes and finds that it was disconnected meanwhile.
    ASSERT_TRUE(Pump([&] { return disconnects == 2; }));
    EXPECT_EQ(session->State(), SessionState::Disconnected);
    EXPECT_TRUE(m_log.Contains("Disconnect called during authentication"));
    EXPECT_FALSE(NakamaSessionManager::IsDataReady());
    // Whether the interrupted sign-in stored a token is not fixed, so one is collected only if it
    // is there.
    if (!PlayerPrefs::GetString(NakamaSessionManager::TOKEN_KEY).empty())
        m_tokens.push_back(PlayerPrefs::GetString(NakamaSessionManager::TOKEN_KEY));
}

TEST_F(NakamaSessionManagerTest, AccountMetadataSetsTheFlagsAndMalformedValuesAreErrors) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    const std::string userId = session->CurrentSession()->UserId();
    EXPECT_FALSE(session->Quarantine());
    int& changes = m_events;
    session->OnUserChanged.Subscribe(this, [this] { ++m_events; });

    const int64_t soon = platform::Clock::UtcNow().ToUnixTimeMilliseconds() + 60'000;
    // The maintenance end is a time in milliseconds written as a JSON string, hence the quotes
    // around the number. It lies 60 seconds ahead, so the account is under maintenance during the
    // checks.
    SetMetadata(userId, R"({"quarantine":true,"is_admin":true,"maintenance":")" +
                            std::to_string(soon) + "\"}");
    session->Reconnect();
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Maintenance; }));
    EXPECT_TRUE(session->Account().m_quarantine);
    EXPECT_TRUE(session->Account().m_isAdmin);
    EXPECT_EQ(PlayerPrefs::GetInt(NakamaSessionManager::QUARANTINE), 1);
    EXPECT_EQ(changes, 0) << "the same user signed in again";
    m_tokens.push_back(session->CurrentSession()->AuthToken());

    // Kept for offline use once the session is gone.
    session->Disconnect();
    EXPECT_TRUE(session->Quarantine());

    SetMetadata(userId, R"({"quarantine":"yes"})");
    // The log is emptied so that the message waited for below can only come from this sign-in.
    m_log.Clear();
    session->Authenticate(true);
    // The wait is on the log and not on Ready, because a malformed flag leaves the session at
    // Connected with the data gate shut.
    ASSERT_TRUE(Pump([&] { return m_log.Contains("quarantine flag is not a boolean"); }));
    EXPECT_EQ(session->State(), SessionState::Connected);
    EXPECT_FALSE(NakamaSessionManager::IsDataReady());
    m_tokens.push_back(session->CurrentSession()->AuthToken());
}

TEST_F(NakamaSessionManagerTest, AServerLostMidSessionLeavesLocalDataAndTheSessionReconnecting) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    // The sign-in's own follow-up (the stored notifications' listing) ends
    // first: its loss would count as one more failed sign-in.
    ASSERT_TRUE(Pump([&] { return session->NotificationsUpToDate(); }));
    // The server has to come back on the port the session still points to.
    const uint16_t port = m_port;
    StopServer();

    const std::pair<bool, std::string> download = LoadAndWait(session, 0, true);
    EXPECT_FALSE(download.first);
    EXPECT_EQ(session->State(), SessionState::Waiting);
    EXPECT_FALSE(NakamaSessionManager::IsDataReady());
    EXPECT_TRUE(m_log.Contains("[MANAGED ERROR]"));
    // An int tells three outcomes apart: -1 means the callback has not run, 0 refused and 1 saved.
    int refusedSave = -1;
    session->SaveGame("QUJD", [&](bool ok) { refusedSave = ok; });
    EXPECT_EQ(refusedSave, 0) << "refused at once while not ready";

    // Retries fail until the server is back, then the session is ready again.
    m_unscaled += 1.5;
    // Becoming ready had put the count at 0. The lost server is the first failure and the failed
    // retry the second, and both wait 1 second, so a step of 1.5 is enough each time.
    ASSERT_TRUE(Pump([&] { return session->ConnectionAttempt() == 2; }));
    // The save providers keep to the local file while the data gate is shut.
    EXPECT_FALSE(NakamaSessionManager::IsDataReady());
    StartServer(false, port);
    m_unscaled += 1.5;
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    EXPECT_TRUE(NakamaSessionManager::IsDataReady());
    EXPECT_TRUE(SaveAndWait(session, "QUJD", 1)) << "uploads go to the server again";
}

// A device without a network could only fail its sign-ins and log each
// failure: the due retry waits, without a word, until the device has a
// network again, and then signs in at once.
TEST_F(NakamaSessionManagerTest, ARetryDueWhileTheDeviceHasNoNetworkWaitsUntilItHasOne) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    const platform::NetworkReachability reachable = platform::Network::internetReachability();
    platform::Network::SetInternetReachability(platform::NetworkReachability::NotReachable);
    // The reachability is shared by the whole process. The destructor puts it back even when a
    // failed ASSERT returns from the test early.
    struct Restore {
        platform::NetworkReachability to;
        ~Restore() { platform::Network::SetInternetReachability(to); }
    } restore{reachable};

    // The calls that meet the lost network end the session, as any network
    // error does.
    EXPECT_FALSE(LoadAndWait(session, 0, true).first);
    platform::Engine::RunFrames(5, 0.02f);
    ASSERT_EQ(session->State(), SessionState::Waiting);
    // The count, the failures and the log size are taken once the session has settled in Waiting,
    // so the loop below is measured against a state at rest.
    const int attempts = session->ConnectionAttempt();
    const int failures = m_connectionFailures;
    const size_t logged = m_log.Entries().size();
    // Each round moves 60 seconds, more than the wait for up to 15 failures, so the retry is
    // overdue in every round and an attempted sign-in would show in the count.
    for (int retry = 0; retry < 5; ++retry) {
        m_unscaled += 60.0;
        platform::Engine::RunFrames(5, 0.02f);
    }
    EXPECT_EQ(session->State(), SessionState::Waiting);
    EXPECT_EQ(session->ConnectionAttempt(), attempts) << "no sign-in tried without a network";
    EXPECT_EQ(m_connectionFailures, failures);
    for (size_t i = logged; i < m_log.Entries().size(); ++i)
        EXPECT_NE(m_log.Entries()[i].type, platform::LogType::Error) << m_log.Entries()[i].message;

    platform::Network::SetInternetReachability(reachable);
    platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(session->State(), SessionState::Authenticating) << "the held retry runs at once";
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    EXPECT_EQ(session->ConnectionAttempt(), 0);
}

}  // namespace
