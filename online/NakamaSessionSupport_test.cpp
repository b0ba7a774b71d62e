// The support session against the development server: an administrator's
// device holds a player's account in maintenance, signs in as the player to
// inspect and repair the save, and releases it; the player's device sees
// the hold; a player who is not an administrator gets none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "online/SessionTestSupport.h"

using namespace game;
using namespace game::session_test;

namespace {

constexpr const char* ADMIN_UNIQUE_ID = "support-desk_tarvelId";
constexpr const char* TARGET_UNIQUE_ID = "held-player_tarvelId";

// What a device of the held player, signed in on its own client, hears.
struct PlayerDevice {
    SocketSessionTest* test = nullptr;
    std::unique_ptr<platform::GameServerClient> client;
    platform::GameSession session;
    std::unique_ptr<platform::GameServerSocket> socket;
    std::vector<platform::ApiNotification> notifications;
    std::vector<platform::ChannelMessage> messages;

    // The last notification of that subject, as parsed content, or null.
    nlohmann::json Last(const std::string& subject) const {
        for (auto it = notifications.rbegin(); it != notifications.rend(); ++it)
            if (it->subject == subject)
                return nlohmann::json::parse(it->content, nullptr, false);
        return nullptr;
    }
};

class SupportSessionTest : public SocketSessionTest {
protected:
    // The held player's device: signed in with the login id of its unique
    // id (as the game signs in), its socket in the system room.
    PlayerDevice ConnectPlayerDevice(NakamaSessionManager* loginIds, const std::string& uniqueId) {
        SecondPlayer player = ConnectSecondPlayer(loginIds->GetLoginId(uniqueId), uniqueId);
        PlayerDevice device;
        device.client = std::move(player.client);
        device.session = player.session;
        device.socket = std::move(player.socket);
        if (!device.socket)
            return device;
        bool joined = false;
        device.socket->JoinChat(
            NakamaSessionManager::SYSTEM_CHAT_ROOM, platform::ChannelType::Room, false, true,
            [&](const platform::GameServerError& e, const platform::Channel&) { joined = e.Ok(); });
        EXPECT_TRUE(Pump([&] {
            device.client->DispatchCallbacks();
            return joined;
        }));
        return device;
    }
    void Listen(PlayerDevice& device) {
        device.socket->OnNotification.Subscribe(
            &device,
            [&device](const platform::ApiNotification& n) { device.notifications.push_back(n); });
        device.socket->OnChannelMessage.Subscribe(
            &device,
            [&device](const platform::ChannelMessage& m) { device.messages.push_back(m); });
    }
    bool PumpWith(PlayerDevice& device, const std::function<bool()>& done) {
        return PumpTimed([&] {
            device.client->DispatchCallbacks();
            return done();
        });
    }
    // A procedure of the device's own client; its reply payload, or the error.
    std::pair<bool, std::string> DeviceRpc(PlayerDevice& device, const std::string& id,
                                           const std::string& payload) {
        std::optional<std::pair<bool, std::string>> out;
        device.client->Rpc(device.session, id, payload,
                           [&](const platform::GameServerError& e, const platform::RpcResult& r) {
                               out = {e.Ok(), e.Ok() ? r.payload : e.message};
                           });
        EXPECT_TRUE(PumpWith(device, [&] { return out.has_value(); }));
        return out.value_or(std::pair{false, std::string("no answer")});
    }
    nlohmann::json Metadata(const std::string& userId) {
        devserver::Store store;
        std::string error;
        EXPECT_TRUE(store.Open(m_database, error)) << error;
        devserver::Account account;
        EXPECT_TRUE(store.GetAccount(userId, account));
        return nlohmann::json::parse(account.metadata, nullptr, false);
    }

    // Runs frames until the callback of a session call answered.
    template <class Call>
    bool Answer(PlayerDevice& device, Call call) {
        std::optional<bool> result;
        call([&result](bool ok) { result = ok; });
        EXPECT_TRUE(PumpWith(device, [&] { return result.has_value(); }));
        return result.value_or(false);
    }

    const std::string m_save = platform::Base64::Encode("the held player's save");
    const std::string m_edited = platform::Base64::Encode("the save as support edited it");
};

TEST_F(SupportSessionTest, AnAdminHoldsInspectsRepairsAndReleasesAPlayer) {
    m_serverOptions = [](devserver::DevServerOptions& o) { o.admins = {ADMIN_UNIQUE_ID}; };
    StartServer();
    NakamaSessionManager::SetUniqueId(ADMIN_UNIQUE_ID);
    NakamaSessionManager* session = SocketSession();
    ASSERT_TRUE(session->Account().m_isAdmin);
    const std::string adminId = NakamaSessionManager::UserId();
    const std::string adminToken = PlayerPrefs::GetString(NakamaSessionManager::TOKEN_KEY);

    PlayerDevice player = ConnectPlayerDevice(session, TARGET_UNIQUE_ID);
    ASSERT_TRUE(player.socket);
    Listen(player);
    const std::string targetId = player.session.UserId();
    ASSERT_TRUE(
        DeviceRpc(player, "save_game", nlohmann::json{{"base64", m_save}, {"progress", 4}}.dump())
            .first);
    SetMetadata(targetId, R"({"quarantine":true})");

    // The tools that need no support session.
    EXPECT_TRUE(Answer(player, [&](auto done) {
        session->SendNotification(targetId, "SUPPORT_NOTE", 7, {{"text", "we are on it"}}, true,
                                  done);
    }));
    EXPECT_TRUE(PumpWith(player, [&] { return !player.Last("SUPPORT_NOTE").is_null(); }));
    EXPECT_EQ(player.Last("SUPPORT_NOTE"), (nlohmann::json{{"text", "we are on it"}}));
    EXPECT_TRUE(Answer(player, [&](auto done) {
        session->SendReward(targetId, {{"coins", 25}}, done);
    }));
    EXPECT_TRUE(PumpWith(player, [&] { return !player.Last("REWARD").is_null(); }));
    EXPECT_EQ(player.Last("REWARD")["value"], (nlohmann::json{{"coins", 25}}));

    std::vector<std::string> ids;
    EXPECT_TRUE(Answer(player, [&](auto done) {
        session->GetRandomUsers(5, [&ids, done](bool ok, const std::vector<std::string>& got) {
            ids = got;
            done(ok);
        });
    }));
    std::sort(ids.begin(), ids.end());
    std::vector<std::string> everyone = {adminId, targetId};
    std::sort(everyone.begin(), everyone.end());
    EXPECT_EQ(ids, everyone);
    std::string inspected;
    EXPECT_TRUE(Answer(player, [&](auto done) {
        session->GetSaveGameForUser(targetId, [&inspected, done](bool ok, const std::string& b) {
            inspected = b;
            done(ok);
        });
    }));
    EXPECT_EQ(inspected, m_save);

    // The broadcast reaches the player's device and the admin's own session
    // as a countdown five minutes from now.
    const int64_t announced =
        ServerExt::ToEpoch(platform::Clock::UtcNow().AddMilliseconds(5 * 60'000.0));
    EXPECT_TRUE(Answer(player, [&](auto done) { session->SendServerMaintenanceMessage(5, done); }));
    EXPECT_TRUE(PumpWith(player, [&] { return !player.messages.empty(); }));
    ASSERT_EQ(player.messages.size(), 1u);
    const nlohmann::json broadcast = nlohmann::json::parse(player.messages[0].content);
    EXPECT_EQ(broadcast, (nlohmann::json{{"messageKey", "SERVER_MAINTENANCE_MESSAGE"},
                                         {"type", "SERVER_MAINTENANCE"},
                                         {"param", std::to_string(announced)}}));
    EXPECT_EQ(player.messages[0].content.find("messageKey"), 2u) << "keys in the Part's order";
    EXPECT_TRUE(PumpWith(player, [&] { return session->UpcomingMaintenance(); }));
    EXPECT_EQ(session->ServerMaintenance().TotalMilliseconds(), 5 * 60'000.0);

    // The support session: the player's account is held, this device signs
    // in as the player.
    session->StartAdminSession(targetId);
    ASSERT_TRUE(PumpWith(player, [&] {
        return NakamaSessionManager::IsAdminSession() && session->State() == SessionState::Ready &&
               NakamaSessionManager::UserId() == targetId;
    }));
    EXPECT_EQ(session->UniqueIdForAdminSession(), TARGET_UNIQUE_ID);
    EXPECT_TRUE(
        m_log.Contains("Authenticated as Admin using Username: " + std::string(TARGET_UNIQUE_ID)));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    EXPECT_TRUE(PumpWith(player, [&] { return !player.Last("MAINTENANCE").is_null(); }));
    EXPECT_EQ(player.Last("MAINTENANCE")["state"], true);
    EXPECT_TRUE(Metadata(targetId).contains("maintenance"));
    EXPECT_EQ(PlayerPrefs::GetString(NakamaSessionManager::TOKEN_KEY), adminToken)
        << "the device keeps its own stored token";

    // Inspect, upload and reset the player's save; clear the quarantine.
    EXPECT_EQ(LoadAndWait(session, 0, true), (std::pair{true, m_save}));
    EXPECT_FALSE(SaveAndWait(session, m_edited, 1)) << "unforced uploads are skipped";
    EXPECT_TRUE(m_log.Contains("Upload skipped"));
    EXPECT_TRUE(Answer(player, [&](auto done) {
        session->SaveGame(m_edited, 9, 0, 0, true, 0, false, true, done);
    }));
    EXPECT_EQ(LoadAndWait(session, 0, true), (std::pair{true, m_edited}));
    EXPECT_TRUE(Answer(player, [&](auto done) { session->ResetToCleanSave("", done); }));
    EXPECT_FALSE(LoadAndWait(session, 0, true).first) << "a clean save is none";
    ASSERT_TRUE(session->Account().m_quarantine);
    EXPECT_TRUE(Answer(player, [&](auto done) { session->RemoveQuarantine(done); }));
    EXPECT_FALSE(session->Account().m_quarantine);
    EXPECT_FALSE(Metadata(targetId).contains("quarantine"));

    // The end: the hold is released and the device is disconnected.
    player.notifications.clear();
    session->Disconnect();
    ASSERT_TRUE(PumpWith(player, [&] {
        return session->State() == SessionState::Disconnected &&
               session->CurrentSession() == nullptr;
    }));
    EXPECT_TRUE(m_log.Contains("Ended Admin Session"));
    EXPECT_FALSE(NakamaSessionManager::IsAdminSession());
    EXPECT_FALSE(Metadata(targetId).contains("maintenance"));
    EXPECT_TRUE(PumpWith(player, [&] { return !player.Last("MAINTENANCE").is_null(); }));
    EXPECT_EQ(player.Last("MAINTENANCE"), (nlohmann::json{{"state", false}}));
}

// A player without the administrator flag gets none of the tools, and the
// player it aimed at keeps its save and stays out of maintenance.
TEST_F(SupportSessionTest, APlayerWhoIsNotAdminIsRefusedAndTheTargetUnchanged) {
    StartServer();
    NakamaSessionManager::SetUniqueId("ordinary-player_tarvelId");
    NakamaSessionManager* session = SocketSession();
    ASSERT_FALSE(session->Account().m_isAdmin);
    PlayerDevice player = ConnectPlayerDevice(session, TARGET_UNIQUE_ID);
    ASSERT_TRUE(player.socket);
    Listen(player);
    const std::string targetId = player.session.UserId();
    ASSERT_TRUE(
        DeviceRpc(player, "save_game", nlohmann::json{{"base64", m_save}, {"progress", 4}}.dump())
            .first);
    const nlohmann::json before = Metadata(targetId);

    EXPECT_FALSE(Answer(player, [&](auto done) {
        session->SendNotification(targetId, "MAINTENANCE", 1, {{"state", true}}, true, done);
    }));
    EXPECT_FALSE(Answer(player, [&](auto done) {
        session->SendReward(targetId, {{"coins", 1000}}, done);
    }));
    EXPECT_FALSE(Answer(player, [&](auto done) {
        session->GetRandomUsers(5, [done](bool ok, const std::vector<std::string>&) { done(ok); });
    }));
    EXPECT_FALSE(Answer(player, [&](auto done) {
        session->GetSaveGameForUser(targetId, [done](bool ok, const std::string&) { done(ok); });
    }));
    EXPECT_FALSE(
        Answer(player, [&](auto done) { session->SetMaintenanceMode(targetId, true, done); }));
    EXPECT_FALSE(
        Answer(player, [&](auto done) { session->SendServerMaintenanceMessage(5, done); }));
    EXPECT_TRUE(m_log.Contains("[ERROR] ADMIN_ONLY"));

    // The support session cannot resolve the target: the start ends as a
    // failed sign-in, and the retry signs the device in as itself.
    const std::string ownId = NakamaSessionManager::UserId();
    session->StartAdminSession(targetId);
    ASSERT_TRUE(PumpWith(player, [&] { return session->State() == SessionState::Waiting; }));
    EXPECT_FALSE(NakamaSessionManager::IsAdminSession());
    ASSERT_TRUE(PumpWith(player, [&] { return session->State() == SessionState::Ready; }));
    EXPECT_EQ(NakamaSessionManager::UserId(), ownId);

    EXPECT_EQ(Metadata(targetId), before);
    EXPECT_TRUE(player.notifications.empty());
    EXPECT_TRUE(player.messages.empty());
    const auto load = DeviceRpc(player, "load_game", "{}");
    EXPECT_EQ(nlohmann::json::parse(load.second).value("base64", std::string()), m_save);
}

// The held player's own device: the hold puts its session in maintenance
// (uploads skipped, procedures refused), also at a sign-in during the hold,
// and the release makes it ready again.
TEST_F(SupportSessionTest, TheHeldPlayersDeviceWaitsInMaintenanceUntilTheRelease) {
    m_serverOptions = [](devserver::DevServerOptions& o) { o.admins = {"support-desk-tools"}; };
    StartServer();
    NakamaSessionManager::SetUniqueId(TARGET_UNIQUE_ID);
    NakamaSessionManager* session = SocketSession();
    const std::string targetId = NakamaSessionManager::UserId();
    PlayerDevice admin;
    {
        SecondPlayer desk = ConnectSecondPlayer("support-desk-tools", "support-desk-tools");
        admin.client = std::move(desk.client);
        admin.session = desk.session;
        admin.socket = std::move(desk.socket);
    }
    ASSERT_TRUE(admin.socket);

    const auto held = DeviceRpc(admin, "set_maintenance_mode",
                                nlohmann::json{{"user_id", targetId}, {"state", true}}.dump());
    ASSERT_TRUE(held.first) << held.second;
    const std::string token = nlohmann::json::parse(held.second).value("token", std::string());
    m_tokens.push_back(token);
    ASSERT_TRUE(PumpTimed([&] { return session->State() == SessionState::Maintenance; }));
    EXPECT_GT(session->Maintanence().TotalMilliseconds(), 0.0);
    EXPECT_FALSE(SaveAndWait(session, m_save, 1));
    EXPECT_FALSE(CallAndWait(session, "test_echo", R"({"a":1})").success);

    // Signed in again while held, the account's metadata says the same.
    session->Reconnect();
    ASSERT_TRUE(PumpTimed([&] { return session->State() == SessionState::Disconnected; }));
    ASSERT_TRUE(PumpTimed([&] { return session->State() == SessionState::Maintenance; }));
    // The release is heard live, on the socket the device keeps open meanwhile.
    ASSERT_TRUE(PumpTimed([&] { return session->GetRTState() == RTState::SocketConnected; }));

    const auto released =
        DeviceRpc(admin, "set_maintenance_mode",
                  nlohmann::json{{"user_id", targetId}, {"state", false}, {"token", token}}.dump());
    ASSERT_TRUE(released.first) << released.second;
    ASSERT_TRUE(PumpTimed([&] { return session->State() == SessionState::Ready; }));
    EXPECT_TRUE(SaveAndWait(session, m_save, 1));
}

// A second start ends the first: the first target is released before the
// device, signed in as itself again, resolves and holds the next one.
TEST_F(SupportSessionTest, ASecondSupportSessionReleasesTheFirstTarget) {
    m_serverOptions = [](devserver::DevServerOptions& o) { o.admins = {ADMIN_UNIQUE_ID}; };
    StartServer();
    NakamaSessionManager::SetUniqueId(ADMIN_UNIQUE_ID);
    NakamaSessionManager* session = SocketSession();
    const std::string adminId = NakamaSessionManager::UserId();
    PlayerDevice first = ConnectPlayerDevice(session, TARGET_UNIQUE_ID);
    PlayerDevice second = ConnectPlayerDevice(session, "second-player_tarvelId");
    ASSERT_TRUE(first.socket && second.socket);
    const std::string firstId = first.session.UserId();
    const std::string secondId = second.session.UserId();

    session->StartAdminSession(firstId);
    ASSERT_TRUE(PumpWith(first, [&] {
        return NakamaSessionManager::IsAdminSession() && session->State() == SessionState::Ready &&
               NakamaSessionManager::UserId() == firstId;
    }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    ASSERT_TRUE(Metadata(firstId).contains("maintenance"));

    bool sawOwnAccount = false;
    session->OnServerReady.Subscribe(
        this, [&] { sawOwnAccount |= NakamaSessionManager::UserId() == adminId; });
    session->StartAdminSession(secondId);
    ASSERT_TRUE(PumpWith(first, [&] {
        return NakamaSessionManager::IsAdminSession() && session->State() == SessionState::Ready &&
               NakamaSessionManager::UserId() == secondId;
    }));
    m_tokens.push_back(session->CurrentSession()->AuthToken());
    EXPECT_TRUE(sawOwnAccount);
    EXPECT_FALSE(Metadata(firstId).contains("maintenance")) << "the first target was released";
    EXPECT_TRUE(Metadata(secondId).contains("maintenance"));
    EXPECT_EQ(session->UniqueIdForAdminSession(), "second-player_tarvelId");

    session->Disconnect();
    ASSERT_TRUE(PumpWith(first, [&] { return session->CurrentSession() == nullptr; }));
    EXPECT_FALSE(Metadata(secondId).contains("maintenance"));
}

// The calls that answer without the server, and the replies the session
// reads, on a signed-in session whose procedures the test answers.
TEST_F(SupportSessionTest, LocalAnswersAndTheRepliesTheSessionReads) {
    StartServer();
    NakamaSessionManager* session = ReadySession();
    auto procedures = std::make_unique<ScriptedProcedures>();
    ScriptedProcedures* scripted = procedures.get();
    session->SetRemoteProcedureClient(std::move(procedures));
    std::optional<bool> done;
    const auto record = [&done](bool ok) { done = ok; };

    // Outside a support session, and without a quarantine, nothing to ask.
    session->EndAdminSession(record);
    EXPECT_EQ(done, true);
    done.reset();
    session->RemoveQuarantine(record);
    EXPECT_EQ(done, true);
    EXPECT_TRUE(scripted->m_calls.empty());

    // An empty target is the session's own user.
    done.reset();
    session->ResetToCleanSave("", record);
    ASSERT_EQ(scripted->m_calls.back(), "reset_to_clean_save");
    EXPECT_EQ(nlohmann::json::parse(scripted->m_payloads.back())["target_id"],
              NakamaSessionManager::UserId());
    scripted->Answer(0, "");
    EXPECT_EQ(done, true);

    const struct {
        const char* reply;
        bool success;
        std::vector<std::string> ids;
    } lists[] = {
        {R"({"ids":[]})", true, {}},
        {R"({"ids":["a","b"]})", true, {"a", "b"}},
        {R"({"users":["a"]})", false, {}},
        {R"({"error":"no","ids":["a"]})", false, {}},
    };
    for (const auto& c : lists) {
        std::optional<std::pair<bool, std::vector<std::string>>> got;
        session->GetRandomUsers(3, [&got](bool ok, const std::vector<std::string>& ids) {
            got = {ok, ids};
        });
        EXPECT_EQ(scripted->m_payloads.back(), "3");
        scripted->Answer(0, c.reply);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->first, c.success) << c.reply;
        EXPECT_EQ(got->second, c.ids) << c.reply;
    }

    // A target whose user name is not a unique id is refused, and the start
    // ends as a failed sign-in.
    session->StartAdminSession("someone");
    ASSERT_EQ(scripted->m_calls.back(), "get_login_details");
    EXPECT_EQ(scripted->m_payloads.back(), "someone");
    scripted->Answer(0, R"({"data":"plain-name"})");
    EXPECT_TRUE(
        m_log.Contains("This account does not have the correct username format: plain-name"));
    EXPECT_EQ(session->State(), SessionState::Waiting);
    EXPECT_FALSE(NakamaSessionManager::IsAdminSession());
    EXPECT_TRUE(session->UniqueIdForAdminSession().empty());
}

}  // namespace
