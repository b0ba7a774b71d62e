// The session's server notifications: stored ones listed once per socket
// connection from the kept cursor and purged in one call, live ones from the
// socket processed by code and subject, and the system subjects' effects.
#include <gtest/gtest.h>

#include "online/SessionTestSupport.h"

using namespace game;
using namespace game::session_test;

namespace {

// A procedure of the test module that sends the caller a notification as the
// payload describes it: subject, content, code, sender, persistent.
constexpr const char* SEND_NOTIFICATION_MODULE = R"(
local nk = require("nakama")
nk.register_rpc(function(context, payload)
  local p = nk.json_decode(payload)
  nk.notification_send(context.user_id, p.subject, p.content or {}, p.code, p.sender, p.persistent)
  return nil
end, "test_send_notification")
)";

// The tests work in two ways: against a started server whose database the helpers read and write
// directly, or on a session without a server, where Process is called by hand and the raised
// events are collected in m_raised.
class NotificationsTest : public SocketSessionTest {
protected:
    void StartNotificationServer() {
        const std::filesystem::path module =
            std::filesystem::path(ModuleDir(false)) / "zz_test_notifications.lua";
        // The stream is a temporary that closes at the end of this statement, so the script is
        // completely written before StartServer loads the modules.
        std::ofstream(module) << SEND_NOTIFICATION_MODULE;
        StartServer();
        // Loaded now; other tests of this process start without it.
        std::filesystem::remove(module);
    }

    // A session made without a server: for what the processing alone decides.
    NakamaSessionManager* OfflineSession() {
        // The session isn't signed in, so its state stays None until a notification changes it.
        NakamaSessionManager* session = CreateSession(false);
        // The handlers share one list, so a test can compare which events were raised and in what
        // order. A notification passed on adds its subject, and the other events add their own
        // names.
        session->OnNotification.Subscribe(
            this, [this](const ApiNotificationCopy& n) { m_raised.push_back(n.Subject()); });
        session->OnMaintenance.Subscribe(this, [this] { m_raised.push_back("OnMaintenance"); });
        session->OnDifferentDeviceConnected.Subscribe(
            this, [this] { m_raised.push_back("OnDifferentDeviceConnected"); });
        session->OnUserChanged.Subscribe(this, [this] { m_raised.push_back("OnUserChanged"); });
        return session;
    }

    // The defaults describe a system notification, since code 1 is the one Process applies itself,
    // and a non-persistent one, so processing it asks for no delete.
    static ApiNotificationCopy Notification(const std::string& subject, const std::string& content,
                                            int code = 1, const std::string& sender = "",
                                            bool persistent = false) {
        platform::ApiNotification n;
        n.id = "n-" + subject;
        n.subject = subject;
        n.content = content;
        n.code = code;
        n.senderId = sender;
        n.persistent = persistent;
        return ApiNotificationCopy(n);
    }

    // Stores a notification for the user as the server keeps one.
    void StoreNotification(const std::string& userId, const std::string& subject, int code = 5) {
        // The row is written straight into the database, so this works while the server is stopped
        // and sends nothing live to a connected session.
        devserver::Store store;
        std::string error;
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // the failure recorded.
        ASSERT_TRUE(store.Open(m_database, error)) << error;
        devserver::StoredNotification n;
        n.id = "stored-" + std::to_string(++m_stored);
        n.userId = userId;
        n.subject = subject;
        n.content = R"({"n":)" + std::to_string(m_stored) + "}";
        // The default code 5 is not the system code, so these notifications reach OnNotification,
        // where the tests count them.
        n.code = code;
        // START_MS is in milliseconds and the stored time is in seconds.
        n.createTime = START_MS / 1000;
        ASSERT_TRUE(store.AddNotification(n));
    }

    std::vector<std::string> StoredSubjects(const std::string& userId) {
        devserver::Store store;
        std::string error;
        // EXPECT is used here because ASSERT needs a function that returns void.
        EXPECT_TRUE(store.Open(m_database, error)) << error;
        std::vector<std::string> subjects;
        for (const auto& n : store.ListNotifications(userId, 0, 100))
            subjects.push_back(n.subject);
        return subjects;
    }

    // Counts messages that are equal as a whole. A search for part of the text would also find
    // "Purged Notifications: 1" inside "Purged Notifications: 10", and the tests have to tell
    // these two apart.
    size_t LogCount(const std::string& message) const {
        return static_cast<size_t>(
            std::count_if(m_log.Entries().begin(), m_log.Entries().end(),
                          [&](const auto& e) { return e.message == message; }));
    }

    std::vector<std::string> m_raised;
    int m_stored = 0;
};

// Twelve new notifications are read in two pages over two connections, and a third connection
// finds nothing. In between, a second account load on the first connection has to stay silent.
TEST_F(NotificationsTest, StoredNotificationsAreListedOncePerConnectionFromTheKeptCursor) {
    StartNotificationServer();
    NakamaSessionManager* first = ReadySession();
    // The first session must finish its own listing before anything is stored, or it would fetch
    // and delete the notifications meant for the second one.
    ASSERT_TRUE(Pump([&] { return first->NotificationsUpToDate(); }));
    EXPECT_TRUE(m_log.Contains("<color=green>Fetched Notifications: 0</color>"));
    const std::string userId = first->CurrentSession()->UserId();
    // This is a copy because the session manager that owns the original is destroyed next, and the
    // separate client below still needs the sign-in.
    const platform::GameSession signedIn = *first->CurrentSession();
    platform::Object::Destroy(first->gameObject());
    ASSERT_TRUE(Pump([] { return NakamaSessionManager::Instance() == nullptr; }));

    // A cursor kept by an earlier run: the three before it were seen then.
    for (int i = 0; i < 3; ++i)
        StoreNotification(userId, "SEEN");
    {
        platform::GameServerConfig config;
        config.port = m_port;
        config.serverKey = SERVER_KEY;
        platform::GameServerClient client(config);
        std::string cursor;
        // This lists the three SEEN entries from the beginning without deleting them. The cursor
        // it returns stands after them, as an earlier run would have left it.
        client.ListNotifications(
            signedIn, 10, "",
            [&](const platform::GameServerError& e, const platform::NotificationList& list) {
                EXPECT_TRUE(e.Ok()) << e.message;
                cursor = list.cacheableCursor;
            });
        // The client's answers are delivered by DispatchCallbacks, so the condition has to call it
        // each time before it looks at the cursor.
        ASSERT_TRUE(Pump([&] {
            client.DispatchCallbacks();
            return !cursor.empty();
        }));
        // The cursor is stored before the second session is created, so that session starts with
        // it.
        PlayerPrefs::SetString(NakamaSessionManager::NOTIFICATION_CURSOR_KEY, cursor);
    }
    // Twelve is two more than a page of ten, so one listing can't finish them.
    for (int i = 0; i < 12; ++i)
        StoreNotification(userId, "NEW");

    // Clearing the log drops the first session's "Fetched Notifications: 0", which would otherwise
    // spoil the counts below.
    m_log.Clear();
    NakamaSessionManager* session = CreateSession(false);
    const std::string keptCursor = session->NotificationCursor();
    std::vector<std::string> raised;
    session->OnNotification.Subscribe(
        this, [&](const ApiNotificationCopy& n) { raised.push_back(n.Subject()); });
    session->Authenticate(true);
    ASSERT_TRUE(Pump([&] { return session->NotificationsUpToDate(); }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    // One page after the cursor, all of it deleted in one call.
    EXPECT_EQ(raised, std::vector<std::string>(10, "NEW"));
    EXPECT_EQ(LogCount("<color=green>Fetched Notifications: 10</color>"), 1u);
    EXPECT_EQ(LogCount("<color=green>Purged Notifications: 10</color>"), 1u);
    EXPECT_EQ(LogCount("<color=green>Purged Notifications: 1</color>"), 0u);
    // The three SEEN entries were not listed, so their ids were not in the delete either. Two of
    // the twelve NEW ones wait for the next page.
    EXPECT_EQ(StoredSubjects(userId),
              (std::vector<std::string>{"SEEN", "SEEN", "SEEN", "NEW", "NEW"}));
    EXPECT_NE(session->NotificationCursor(), keptCursor);
    EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::NOTIFICATION_CURSOR_KEY),
              session->NotificationCursor());

    // Another account-data load on the same connection lists nothing.
    ASSERT_TRUE(Pump([&] { return session->GetRTState() == RTState::SocketConnected; }));
    // Setting the state back to Connected and loading the player data repeats the account load
    // while the socket stays open.
    session->SetState(SessionState::Connected);
    session->GetPlayerData();
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    // A few extra frames give an unwanted listing time to show itself. Two NEW entries are still
    // stored, so such a listing would raise the count above ten.
    for (int i = 0; i < 5; ++i)
        platform::Engine::RunFrame(0.02f);
    EXPECT_EQ(raised.size(), 10u);

    // A new connection lists the rest once and moves the cursor on.
    int disconnects = 0;
    session->OnDisconnected.Subscribe(this, [&] { ++disconnects; });
    const auto reconnect = [&] {
        // The count is taken before the disconnect, so the wait below is for this round's event
        // and not satisfied by an earlier one.
        const int before = disconnects;
        session->Disconnect();
        // Checked before any frame runs: the flag must already be down when Disconnect returns, or
        // the next wait could end on the old connection's value.
        EXPECT_FALSE(session->NotificationsUpToDate());
        EXPECT_TRUE(Pump([&] { return disconnects > before; }));
        session->Authenticate(true);
        EXPECT_TRUE(Pump([&] { return session->NotificationsUpToDate(); }));
        if (session->CurrentSession() != nullptr)
            m_tokens.push_back(session->CurrentSession()->AuthToken());
    };
    const std::string pageCursor = session->NotificationCursor();
    reconnect();
    // The ten from the first page and the two that were left make twelve.
    EXPECT_EQ(raised.size(), 12u);
    EXPECT_EQ(LogCount("<color=green>Purged Notifications: 2</color>"), 1u);
    EXPECT_EQ(StoredSubjects(userId), (std::vector<std::string>{"SEEN", "SEEN", "SEEN"}));
    EXPECT_NE(session->NotificationCursor(), pageCursor);
    EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::NOTIFICATION_CURSOR_KEY),
              session->NotificationCursor());

    // Nothing new: the same cursor comes back and is not written again.
    PlayerPrefs::SetString(NakamaSessionManager::NOTIFICATION_CURSOR_KEY, "marker");
    reconnect();
    EXPECT_EQ(raised.size(), 12u);
    EXPECT_EQ(LogCount("<color=green>Fetched Notifications: 0</color>"), 1u);
    EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::NOTIFICATION_CURSOR_KEY), "marker");
    // The handler refers to the local counter, so it is removed before the counter goes out of
    // scope.
    session->OnDisconnected.Unsubscribe(this);
}

// The socket can also be lost without being closed: the next account-data
// load lists what was stored meanwhile.
TEST_F(NotificationsTest, ALostSocketHasTheNextAccountLoadListAgain) {
    StartNotificationServer();
    NakamaSessionManager* session = SocketSession();
    ASSERT_TRUE(session->NotificationsUpToDate());
    const std::string userId = session->CurrentSession()->UserId();
    std::vector<std::string> raised;
    session->OnNotification.Subscribe(
        this, [&](const ApiNotificationCopy& n) { raised.push_back(n.Subject()); });
    // The session keeps calling the port it was set up with, so the server has to come back on the
    // same one.
    const uint16_t port = m_port;
    StopServer();
    // The wait ends once the session has noticed the loss and cleared the flag. Storing comes
    // after that, so the entry can't belong to the old connection's listing.
    ASSERT_TRUE(PumpTimed([&] { return !session->NotificationsUpToDate(); }));
    StoreNotification(userId, "WHILE_AWAY");
    StartServer(false, port);
    // Either a failed socket opening made the session sign in again, or its
    // token still held and the socket came back without a sign-in; then the
    // token's expiry brings the next sign-in and account-data load.
    ASSERT_TRUE(PumpTimed([&] { return session->GetRTState() == RTState::SocketConnected; }, 20.0));
    // An empty list means that no account load has happened yet. Moving the clocks one second past
    // the token's lifetime forces the new sign-in that leads to one.
    if (raised.empty())
        AdvanceClocks(m_tokenExpirySeconds + 1);
    // An arrived notification alone isn't enough to go on. The flag is set after the delete has
    // succeeded, so waiting for it makes the check for an empty store below reliable.
    ASSERT_TRUE(PumpTimed(
        [&] {
            return !raised.empty() && session->NotificationsUpToDate() &&
                   session->State() == SessionState::Ready &&
                   NakamaSessionManager::IsSessionValid(session->CurrentSession());
        },
        20.0));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    // One entry exactly: the notification was listed, and not listed twice.
    EXPECT_EQ(raised, std::vector<std::string>{"WHILE_AWAY"});
    EXPECT_TRUE(StoredSubjects(userId).empty());
}

// A listing still on its way when the connection ends was for that
// connection: the next account-data load lists again.
TEST_F(NotificationsTest, AListingAnsweredAfterTheSocketClosedLeavesTheNextLoadToListAgain) {
    StartNotificationServer();
    NakamaSessionManager* session = CreateSession();
    // Ready is reached while the listing is still unanswered, which is the moment this test needs;
    // the check on the log below confirms it.
    ASSERT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    ASSERT_FALSE(m_log.Contains("Fetched Notifications")) << "the listing is on its way";
    session->CloseSocket(nullptr);
    // The late answer is still processed and logged. The page is empty, so the flag would be set
    // right after this message, in the same callback, if the connection number still matched.
    ASSERT_TRUE(Pump([&] { return m_log.Contains("Fetched Notifications: 0"); }));
    EXPECT_FALSE(session->NotificationsUpToDate());
}

// Three notifications are sent through the real socket: a persistent one for the game, a
// persistent system one and a system one that isn't persistent. They show who receives each and
// which of them are deleted.
TEST_F(NotificationsTest, LiveNotificationsReachTheirHandlersAndPersistentOnesArePurged) {
    StartNotificationServer();
    NakamaSessionManager* session = SocketSession();
    const std::string userId = session->CurrentSession()->UserId();
    std::vector<ApiNotificationCopy> passedOn;
    int userChanges = 0;
    session->OnNotification.Subscribe(this,
                                      [&](const ApiNotificationCopy& n) { passedOn.push_back(n); });
    session->OnUserChanged.Subscribe(this, [&] { ++userChanges; });
    m_log.Clear();

    EXPECT_TRUE(CallAndWait(session, "test_send_notification",
                            R"({"subject":"SQUAD_JOINED","content":{"group":"g1"},"code":2,)"
                            R"("sender":"member-1","persistent":true})")
                    .success);
    // The call's answer and the notification arrive separately, so the test waits for the
    // notification even though the call has succeeded.
    ASSERT_TRUE(Pump([&] { return !passedOn.empty(); }));
    EXPECT_EQ(passedOn[0].Code(), 2);
    EXPECT_EQ(passedOn[0].SenderId(), "member-1");
    EXPECT_TRUE(passedOn[0].Persistent());
    // Looking for the value alone keeps the check independent of how the server writes the JSON.
    EXPECT_NE(passedOn[0].Content().find("g1"), std::string::npos);
    ASSERT_TRUE(
        Pump([&] { return m_log.Contains("<color=green>Purged Notifications: 1</color>"); }));
    EXPECT_TRUE(StoredSubjects(userId).empty());

    EXPECT_TRUE(CallAndWait(session, "test_send_notification",
                            R"({"subject":"SAVE_UPDATED","code":1,"persistent":true})")
                    .success);
    ASSERT_TRUE(Pump([&] { return userChanges == 1; }));
    EXPECT_TRUE(m_log.Contains("<color=orange>User data has been changed on the server</color>"));
    // The payload has no content, so the module sends an empty table, which arrives as "{}".
    EXPECT_TRUE(m_log.Contains("<color=cyan>[NOTIFICATION]: SAVE_UPDATED, Code: 1</color>\n{}"));
    // The log has not been cleared since the first part, so the second delete brings the count to
    // two.
    ASSERT_TRUE(
        Pump([&] { return LogCount("<color=green>Purged Notifications: 1</color>") == 2; }));

    // A code-1 notification never reaches OnNotification; a non-persistent
    // one is not deleted.
    EXPECT_TRUE(CallAndWait(session, "test_send_notification",
                            R"({"subject":"REWARD","content":{"key":"r1","value":{"gold":5}},)"
                            R"("code":1,"persistent":false})")
                    .success);
    ASSERT_TRUE(Pump([&] { return !session->Rewards().empty(); }));
    EXPECT_EQ(session->Rewards()[0].m_key, "r1");
    EXPECT_EQ(session->Rewards()[0].m_value, (nlohmann::json{{"gold", 5}}));
    // The frames leave time for a delete that should not come; the count below must still be two.
    for (int i = 0; i < 5; ++i)
        platform::Engine::RunFrame(0.02f);
    // SQUAD_JOINED is the single one passed on. SAVE_UPDATED and REWARD carry code 1 and were
    // applied by the session itself.
    EXPECT_EQ(passedOn.size(), 1u);
    EXPECT_EQ(LogCount("<color=green>Purged Notifications: 1</color>"), 2u);
}

TEST_F(NotificationsTest, SystemSubjectsApplyTheirEffectsAndNothingElse) {
    NakamaSessionManager* session = OfflineSession();
    const std::string ownDevice = NakamaSessionManager::GetDeviceId();
    // 600'000 milliseconds put the end ten minutes after START_MS.
    const int64_t endsAt = START_MS + 600'000;
    // The state is the one expected after the case, and error tells whether the failure message
    // must appear in the log.
    struct Case {
        std::string subject;
        std::string content;
        std::vector<std::string> raised;
        SessionState state;
        bool error;
    };
    // The cases run in this order on one session and the state carries over: None until the first
    // MAINTENANCE, then Maintenance, then Ready. A case moved or added in the middle can change
    // what the later ones must expect.
    const Case cases[] = {
        {"DEVICE_ID", R"({"device_id":")" + ownDevice + R"("})", {}, SessionState::None, false},
        {"DEVICE_ID", "{}", {}, SessionState::None, false},
        {"DEVICE_ID", R"({"device_id":""})", {}, SessionState::None, false},
        {"DEVICE_ID",
         R"({"device_id":"other-device"})",
         {"OnDifferentDeviceConnected"},
         SessionState::None,
         false},
        {"DEVICE_ID", R"({"device_id":7})", {}, SessionState::None, true},
        {"SAVE_UPDATED", "{}", {"OnUserChanged"}, SessionState::None, false},
        {"SAVE_UPDATED", "not json", {}, SessionState::None, true},
        {"SOMETHING_NEW", R"({"a":1})", {}, SessionState::None, false},
        {"MAINTENANCE",
         R"({"state":true,"ends_at":")" + std::to_string(endsAt) + R"("})",
         {"OnMaintenance"},
         SessionState::Maintenance,
         false},
        {"MAINTENANCE", R"({"state":false})", {}, SessionState::Ready, false},
        // Entered, but without its end no event.
        {"MAINTENANCE", R"({"state":true})", {}, SessionState::Maintenance, true},
        {"MAINTENANCE", R"({"state":false})", {}, SessionState::Ready, false},
        {"MAINTENANCE", R"({"state":"yes"})", {}, SessionState::Ready, true},
        {"MAINTENANCE", R"({"ends_at":"1"})", {}, SessionState::Ready, true},
        {"REWARD", R"({"key":"k"})", {}, SessionState::Ready, true},
        {"REWARD", R"({"key":"k","value":"{}"})", {}, SessionState::Ready, true},
        {"INVITE", R"({"name":"x"})", {}, SessionState::Ready, true},
    };
    for (const Case& c : cases) {
        // Events and log start empty for each case; the session's state, rewards and invitations
        // don't.
        m_raised.clear();
        m_log.Clear();
        session->Process(Notification(c.subject, c.content), false);
        EXPECT_EQ(m_raised, c.raised) << c.subject << " " << c.content;
        EXPECT_EQ(session->State(), c.state) << c.subject << " " << c.content;
        // The text stops at "Error=", so the wording of the reason may change without breaking the
        // cases.
        EXPECT_EQ(m_log.Contains("[ERROR] Failed to process system notification: " + c.subject +
                                 ". Error="),
                  c.error)
            << c.subject << " " << c.content;
    }
    // The log still holds the last case, the INVITE without a match id. Its content is logged as
    // it was received, before anything is checked.
    EXPECT_TRUE(
        m_log.Contains("<color=cyan>[NOTIFICATION]: INVITE, Code: 1</color>\n{\"name\":\"x\"}"));
    EXPECT_TRUE(session->Rewards().empty());
    EXPECT_TRUE(session->MatchInvites().empty());
    // Maintanence() is the time left, so adding it to the current time gives the end again. It is
    // still the first case's end: the later cases either had no "ends_at" or were rejected for
    // their "state" before it was read.
    EXPECT_EQ(ServerExt::ToEpoch(platform::Clock::UtcNow() + session->Maintanence()), endsAt);

    // Other codes go on unchanged, whatever their subject.
    m_raised.clear();
    // With code 2 the same subject doesn't touch the state, and with code 7 the content isn't
    // parsed, so "not json" is passed on like any other text.
    session->Process(Notification("MAINTENANCE", R"({"state":true})", 2), false);
    session->Process(Notification("X", "not json", 7), false);
    EXPECT_EQ(m_raised, (std::vector<std::string>{"MAINTENANCE", "X"}));
    EXPECT_EQ(session->State(), SessionState::Ready);

    // A support session ignores the account's maintenance.
    session->SetAdminSession(true);
    m_raised.clear();
    // The same content put the session into maintenance and raised the event in the cases above,
    // so the admin flag is what makes the difference here.
    session->Process(Notification("MAINTENANCE", R"({"state":true,"ends_at":")" +
                                                     std::to_string(endsAt) + R"("})"),
                     false);
    EXPECT_TRUE(m_raised.empty());
    EXPECT_EQ(session->State(), SessionState::Ready);
}

TEST_F(NotificationsTest, InvitesRenewPerSenderAndKeepTheThreeNewestSenders) {
    NakamaSessionManager* session = OfflineSession();
    const auto invite = [&](const std::string& sender, const std::string& content) {
        session->Process(Notification("INVITE", content, 1, sender), false);
    };
    // Each entry is written as sender and match id in the order held, so one comparison covers the
    // order, the renewals and the removals.
    const auto senders = [&] {
        std::vector<std::string> ids;
        for (const MatchInvite& i : session->MatchInvites())
            ids.push_back(i.m_senderId + ":" + i.m_matchId);
        return ids;
    };
    // Without an expiry of its own: two minutes by the server-corrected clock.
    invite("u1", R"({"match_id":"m1","name":"Ann"})");
    ASSERT_EQ(session->MatchInvites().size(), 1u);
    EXPECT_EQ(session->MatchInvites()[0].m_sender, "Ann");
    // Two minutes are 120'000 milliseconds. The exact comparison relies on the test clock standing
    // at START_MS.
    EXPECT_EQ(ServerExt::ToEpoch(session->MatchInvites()[0].m_expiryDate), START_MS + 120'000);

    // The server's expiry, as a number or as text; the name stays the first one.
    invite("u1", R"({"match_id":"m2","name":"Other","expiry_date":1700000300000})");
    ASSERT_EQ(session->MatchInvites().size(), 1u);
    EXPECT_EQ(session->MatchInvites()[0].m_sender, "Ann");
    EXPECT_EQ(session->MatchInvites()[0].m_matchId, "m2");
    EXPECT_EQ(ServerExt::ToEpoch(session->MatchInvites()[0].m_expiryDate), 1'700'000'300'000);
    // This invitation has no name, which is accepted and kept as empty text, and its expiry is
    // text instead of a number.
    invite("u2", R"({"match_id":"m3","expiry_date":"1700000400000"})");
    EXPECT_EQ(session->MatchInvites()[1].m_sender, "");
    EXPECT_EQ(ServerExt::ToEpoch(session->MatchInvites()[1].m_expiryDate), 1'700'000'400'000);
    invite("u3", R"({"match_id":"m4","expiry_date":"soon"})");
    // "soon" can't be read as a time, so the invitation is kept with the default two minutes.
    EXPECT_EQ(ServerExt::ToEpoch(session->MatchInvites()[2].m_expiryDate), START_MS + 120'000);
    EXPECT_EQ(senders(), (std::vector<std::string>{"u1:m2", "u2:m3", "u3:m4"}));

    // A fourth sender drops the oldest; a held sender only renews.
    invite("u4", R"({"match_id":"m5"})");
    // u1 goes although it was renewed, because the renewal left it in first place.
    EXPECT_EQ(senders(), (std::vector<std::string>{"u2:m3", "u3:m4", "u4:m5"}));
    invite("u3", R"({"match_id":"m6"})");
    // The renewal changes u3's match id from m4 to m6 and leaves it in the middle, so u2 is still
    // the next to be dropped.
    EXPECT_EQ(senders(), (std::vector<std::string>{"u2:m3", "u3:m6", "u4:m5"}));

    // A withdrawal removes that sender's invitation; an unknown sender's none.
    session->Process(Notification("REVOKE_INVITE", "{}", 1, "u3"), false);
    session->Process(Notification("REVOKE_INVITE", "{}", 1, "u9"), false);
    EXPECT_EQ(senders(), (std::vector<std::string>{"u2:m3", "u4:m5"}));
    // Invitations and withdrawals change the held list without raising one of the recorded events,
    // and with code 1 they are not passed on to OnNotification.
    EXPECT_TRUE(m_raised.empty());
}

}  // namespace
