// The shared fixtures of the session tests: survivor-devserver over loopback
// with the game's module and test procedures, a session made against it, and
// frame pumps. Every test also checks that no secret of the session reached
// the log.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "devserver/DevServer.h"
#include "devserver/LoopbackServer.h"
#include "devserver/Store.h"
#include "online/NakamaSessionManager.h"
#include "online/PlatformSignIn.h"
#include "online/ServerExt.h"
#include "platform/codec/Base64.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/gameserver/GameServerSocket.h"
#include "platform/gameserver/PlatformAccounts.h"
#include "platform/io/Application.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/DeviceInfo.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"

namespace game::session_test {

using platform::LogCapture;
using platform::PlayerPrefs;

// The two keys, the prefix and the suffix are handed to the session and searched for in the log
// after each test. They must be texts that no ordinary log line contains, or TearDown would report
// a false find.
inline constexpr const char* SERVER_KEY = "srv-key-7f3a";
inline constexpr const char* HTTP_KEY = "http-key-91c2";
inline constexpr const char* PREFIX = "PFX-secret-prefix";
inline constexpr const char* SUFFIX = "SFX$secret_sfx";
// Both the device's clock and the server's start here, at 2023-11-14 22:13:20 UTC, so token ages
// are the same on both sides.
inline constexpr int64_t START_MS = 1'700'000'000'000;

// The game's module with a scripted procedure and, in the "scripted" set,
// an upload that answers with the text its base64 holds.
inline std::string ModuleDir(bool scriptedUploads) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run side by side apart. The scripted set needs its
    // own directory because files are only added or overwritten: its upload script would otherwise
    // stay behind for the plain set.
    const fs::path dir = fs::temp_directory_path() / ("session_test_" + std::to_string(::getpid()) +
                                                      (scriptedUploads ? "_scripted" : "_game"));
    fs::create_directories(dir);
    // Takes only the .lua files directly in the directory, without going into subdirectories.
    // Overwriting is needed since each server start copies them again, and copy_file fails on an
    // existing target without it.
    for (const auto& entry : fs::directory_iterator(SURVIVOR_SERVER_DIR)) {
        if (entry.path().extension() == ".lua")
            fs::copy_file(entry.path(), dir / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    }
    // The echo procedure offers three outcomes by payload: "raise" fails, an empty text returns
    // nothing, and other text comes back unchanged. The temporary stream closes at the end of the
    // statement, so the script is complete on disk before a server loads it.
    std::ofstream(dir / "zz_test_echo.lua") << R"(
local nk = require("nakama")
nk.register_rpc(function(_, payload)
  if payload == "raise" then error({ "scripted failure", 13 }) end
  if payload == "" then return nil end
  return payload
end, "test_echo")
nk.register_rpc(function(context, payload)
  nk.notification_send(context.user_id, "TEST_SUBJECT", { value = payload }, 5, nil, false)
  return nil
end, "test_notify")
)";
    if (scriptedUploads) {
        // Registers "save_game" itself, so a test picks the server's answer by uploading the
        // base64 of the reply it wants.
        std::ofstream(dir / "zz_test_upload.lua") << R"(
local nk = require("nakama")
nk.register_rpc(function(_, payload)
  return nk.base64_decode(nk.json_decode(payload).base64)
end, "save_game")
)";
    }
    return dir.string();
}

// Each test gets a fresh root directory and log capture, but starts the server itself: StartServer
// first, then CreateSession or ReadySession, which use the port it found. A server stopped and
// started again within a test opens the same database, so accounts survive the restart.
class NakamaSessionManagerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Application::SetPersistentDataPath(Root() / "data");
        ResetPlatform();
        // Has to match the starting value of m_serverMs, or the device and the server would
        // disagree about the time from the first request on.
        platform::Clock::SetUtcNow(platform::DateTime::FromUnixTimeMilliseconds(START_MS));
        m_database = (Root() / "server.db").string();
    }

    void TearDown() override {
        // The list is gathered before the engine's reset, which clears the stored sign-in records
        // and so the token read below. The built-in login prefix and suffix are searched for too,
        // besides the ones the test sets.
        std::vector<std::string> secrets = {
            SERVER_KEY,
            HTTP_KEY,
            PREFIX,
            SUFFIX,
            NakamaSessionManager::AdvancedSettings::BuildLoginIdPrefix(),
            NakamaSessionManager::AdvancedSettings::BuildLoginIdSuffix()};
        secrets.insert(secrets.end(), m_tokens.begin(), m_tokens.end());
        // An empty text is found at position 0 of every message, so it must not enter the list.
        if (const std::string stored = PlayerPrefs::GetString(NakamaSessionManager::TOKEN_KEY);
            !stored.empty())
            secrets.push_back(stored);
        // The reset comes before the log is searched, so that lines written while the session is
        // torn down are searched too. It also comes before the server stops, so the session goes
        // while its server is still there.
        platform::Engine::Reset();
        ResetPlatform();
        for (const auto& entry : m_log.Entries()) {
            for (const std::string& secret : secrets)
                EXPECT_EQ(entry.message.find(secret), std::string::npos)
                    << "a secret was logged: " << entry.message;
        }
        StopServer();
        platform::Clock::UseSystemClock();
        platform::Application::SetPersistentDataPath({});
        EngineTest::TearDown();
    }

    // The device: its own identifier, no platform account service. (The
    // game's sign-in records are cleared by the engine's reset.)
    static void ResetPlatform() {
        platform::DeviceInfo::Reset();
        platform::PlatformAccounts::Reset();
    }

    // With port 0 the system picks a free port, which is read back into m_port. A test that
    // restarts the server passes the earlier port, so that an existing session finds it again.
    void StartServer(bool scriptedUploads = false, uint16_t port = 0) {
        devserver::DevServerOptions o =
            devserver::testkit::LoopbackServer::Options(SERVER_KEY, HTTP_KEY);
        o.port = port;
        o.sessionKey = "session-signing-key";
        o.refreshKey = "refresh-signing-key";
        // Read at this point only: a test that wants another token lifetime sets the field before
        // it starts the server.
        o.tokenExpirySeconds = m_tokenExpirySeconds;
        o.refreshExpirySeconds = 600;
        o.database = m_database;
        o.moduleDir = ModuleDir(scriptedUploads);
        // The server asks for the time through this function, so its tokens expire when the test
        // moves m_serverMs and not as real time passes.
        o.clock = [this] { return m_serverMs.load(); };
        // Runs after all the settings above, so it can replace any of them.
        if (m_serverOptions)
            m_serverOptions(o);
        std::string error;
        // A fatal assertion leaves only this function: the test body goes on, with m_port
        // unchanged.
        ASSERT_TRUE(m_server.Start(o, error)) << error;
        m_port = m_server.Port();
    }

    void StopServer() { m_server.Stop(); }

    // The device's and the server's clocks move together.
    void AdvanceClocks(double seconds) {
        platform::Clock::Advance(platform::TimeSpan::FromSeconds(seconds));
        // Fractions of a millisecond are cut off: 0.0015 s moves the server by 1 ms. The unscaled
        // clock, m_unscaled, is not moved here.
        m_serverMs += static_cast<int64_t>(seconds * 1000);
    }

    NakamaSessionManager* CreateSession(bool autoConnect = true,
                                        const std::string& serverKey = SERVER_KEY) {
        platform::GameObject* go = platform::GameObject::Create("Session");
        // The object stays inactive while hosts, port, keys and clock are set, and is activated
        // last, so the component begins its work with the test's values in place.
        go->SetActive(false);
        auto* session = go->AddComponent<NakamaSessionManager>();
        session->SetHosts("127.0.0.1", "127.0.0.1");
        session->SetPort(m_port);
        session->Settings().m_serverKey = serverKey;
        session->Settings().m_httpKey = HTTP_KEY;
        session->Settings().m_loginIdPrefix = PREFIX;
        session->Settings().m_loginIdSuffix = SUFFIX;
        session->SetAutoConnect(autoConnect);
        // This clock stands still while frames run. Timers that read it fall due only when a test
        // or PumpTimed raises m_unscaled.
        session->SetUnscaledClock([this] { return m_unscaled; });
        session->OnConnectionFailed.Subscribe(this, [this] { ++m_connectionFailures; });
        go->SetActive(true);
        return session;
    }

    // Runs frames until the condition holds; false when the time ran out.
    static bool Pump(const std::function<bool()>& done, double seconds = 10.0) {
        // The deadline is in real time on the steady clock, so AdvanceClocks can't shorten or
        // lengthen it.
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        // The condition is tested before each frame: one that already holds runs no frame.
        // PumpTimed and PumpBoth rely on its being called once per pass, as they do work inside
        // it.
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end)
                return false;
            platform::Engine::RunFrame(0.02f);
            // Gives the server and the network real time to answer. Each frame still counts as
            // 0.02 s of engine time, however short the pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    NakamaSessionManager* ReadySession() {
        NakamaSessionManager* session = CreateSession();
        // A timeout is reported but doesn't end the test: the session is returned in whatever
        // state it reached, hence the null check that follows.
        EXPECT_TRUE(Pump([&] { return session->State() == SessionState::Ready; }));
        // The token is noted so that TearDown can look for it in the log, even if the session has
        // replaced it by then.
        if (session->CurrentSession() != nullptr)
            m_tokens.push_back(session->CurrentSession()->AuthToken());
        return session;
    }

    struct RpcOutcome {
        bool done = false;
        bool success = false;
        ServerDictionary reply;
    };
    RpcOutcome CallAndWait(NakamaSessionManager* session, const std::string& id,
                           const std::string& payload, bool ignoreReady = false) {
        RpcOutcome out;
        session->RPC(id, payload, ignoreReady, [&out](bool ok, const ServerDictionary& reply) {
            out.done = true;
            out.success = ok;
            out.reply = reply;
        });
        // On a timeout the outcome keeps its defaults, so success reads false and the reply is the
        // default dictionary.
        EXPECT_TRUE(Pump([&] { return out.done; }));
        return out;
    }

    bool SaveAndWait(NakamaSessionManager* session, const std::string& base64, int progress,
                     bool force = false) {
        // -1 means no answer yet; the callback turns it into 0 or 1. The wait ends at any value
        // from 0 up, and a timeout returns false like a refused save.
        int result = -1;
        session->SaveGame(base64, progress, 0, 0, force, 0, false, false,
                          [&result](bool ok) { result = ok; });
        EXPECT_TRUE(Pump([&] { return result >= 0; }));
        return result == 1;
    }

    std::pair<bool, std::string> LoadAndWait(NakamaSessionManager* session, int progress,
                                             bool force) {
        std::pair<bool, std::string> out;
        bool done = false;
        session->LoadGame(progress, 0, 0, force, [&](bool ok, const std::string& base64) {
            done = true;
            out = {ok, base64};
        });
        // After a timeout the result is still false with an empty text, the same as a failed load
        // that brought none, so the reported failure tells them apart.
        EXPECT_TRUE(Pump([&] { return done; }));
        return out;
    }

    // Writes account metadata into the server's database between requests.
    void SetMetadata(const std::string& userId, const std::string& metadata) {
        // Opens the server's database file through a store of its own, which closes at the end of
        // the function. The whole account is read and written back, so the fields other than the
        // metadata keep their values.
        devserver::Store store;
        std::string error;
        ASSERT_TRUE(store.Open(m_database, error)) << error;
        devserver::Account account;
        ASSERT_TRUE(store.GetAccount(userId, account));
        account.metadata = metadata;
        ASSERT_TRUE(store.UpdateAccount(account));
    }

    // Being the first member, it is made before the others and destroyed after them, so it is in
    // place before SetUp and still there while the server member goes.
    LogCapture m_log;
    // Atomic because the running server reads it through its clock function while the test changes
    // it.
    std::atomic<int64_t> m_serverMs{START_MS};
    double m_unscaled = 100.0;
    // Counters of events raised until the session goes, after the test body.
    int m_connectionFailures = 0;
    int m_events = 0;
    std::string m_database;
    std::vector<std::string> m_tokens;
    devserver::testkit::LoopbackServer m_server;
    uint16_t m_port = 0;
    int m_tokenExpirySeconds = 60;
    // Changes the options of the next StartServer (administrators, say).
    std::function<void(devserver::DevServerOptions&)> m_serverOptions;
};

// A session with its socket open and the system room joined.
class SocketSessionTest : public NakamaSessionManagerTest {
protected:
    NakamaSessionManager* SocketSession() {
        NakamaSessionManager* session = ReadySession();
        // Both parts are needed: the socket can be connected while the system room is not joined
        // yet.
        EXPECT_TRUE(Pump([&] {
            return session->GetRTState() == RTState::SocketConnected &&
                   session->SystemChat() != nullptr;
        }));
        // Subscribed only now, so m_rtChanges leaves out the states passed on the way to the
        // connection. Each pair holds the new state first, then the old one.
        session->OnRTStateChanged.Subscribe(
            this, [this](RTState now, RTState before) { m_rtChanges.emplace_back(now, before); });
        return session;
    }

    // A second player of the test's server: its own client signed in with
    // `customId` and a socket it connected. The socket is null when either
    // step failed (the failure is reported).
    struct SecondPlayer {
        // Declared ahead of the socket it creates, because members are destroyed in reverse order:
        // the socket goes first.
        std::unique_ptr<platform::GameServerClient> client;
        platform::GameSession session;
        std::unique_ptr<platform::GameServerSocket> socket;
    };
    SecondPlayer ConnectSecondPlayer(const std::string& customId, const std::string& username) {
        SecondPlayer player;
        platform::GameServerConfig config;
        config.port = m_port;
        config.serverKey = SERVER_KEY;
        player.client = std::make_unique<platform::GameServerClient>(config);
        platform::GameServerClient& client = *player.client;
        client.AuthenticateCustom(
            customId, username, true,
            [&](const platform::GameServerError& e, const platform::GameSession& s) {
                EXPECT_TRUE(e.Ok()) << e.message;
                player.session = s;
            });
        // Pump runs only the engine's frames, so this client's callbacks are dispatched inside the
        // condition. A refused sign-in leaves the session invalid, and the wait then lasts its
        // full 10 seconds before the failure is reported.
        if (!Pump([&] {
                client.DispatchCallbacks();
                return player.session.IsValid();
            })) {
            ADD_FAILURE() << "the second player did not sign in";
            return player;
        }
        m_tokens.push_back(player.session.AuthToken());
        std::unique_ptr<platform::GameServerSocket> socket = client.CreateSocket();
        bool connected = false;
        socket->Connect(player.session, true, 5.0,
                        [&](const platform::GameServerError& e) { connected = e.Ok(); });
        if (!Pump([&] {
                client.DispatchCallbacks();
                return connected;
            })) {
            ADD_FAILURE() << "the second player's socket did not connect";
            return player;
        }
        // Handed over only once connected, so a caller that finds a socket here can use it at
        // once.
        player.socket = std::move(socket);
        return player;
    }

    // Runs frames for this device and the second player alike.
    bool PumpBoth(SecondPlayer& peer, const std::function<bool()>& done, double seconds = 10.0) {
        return Pump(
            [&] {
                // Dispatched before the condition is tested, so a reply that has just arrived
                // counts in the same pass.
                peer.client->DispatchCallbacks();
                return done();
            },
            seconds);
    }

    // The second player calls a procedure and waits for its reply.
    std::string PeerRpc(SecondPlayer& peer, const std::string& id, const nlohmann::json& payload) {
        bool done = false;
        std::string reply;
        // The payload goes out as JSON text: a JSON string arrives with its quotes.
        peer.client->Rpc(peer.session, id, payload.dump(),
                         [&](const platform::GameServerError& e, const platform::RpcResult& r) {
                             EXPECT_TRUE(e.Ok()) << id << ": " << e.message;
                             reply = r.payload;
                             // Set for a failed reply as well, so an error ends the wait at once
                             // and doesn't run into the time limit.
                             done = true;
                         });
        EXPECT_TRUE(PumpBoth(peer, [&] { return done; }));
        return reply;
    }

    // Runs frames with the unscaled clock moving, so timers fall due.
    bool PumpTimed(const std::function<bool()>& done, double seconds = 10.0) {
        return Pump(
            [&] {
                // Each pass adds 0.05 s, so a timer of 10 s falls due after about 200 passes, far
                // sooner than in real time. The clock moves once even if the condition holds on
                // the first test.
                m_unscaled += 0.05;
                return done();
            },
            seconds);
    }

    static platform::ChannelMessage Message(const std::string& channelId,
                                            const std::string& content) {
        // Only the channel and the content are filled in; the other fields keep their defaults.
        platform::ChannelMessage message;
        message.channelId = channelId;
        message.content = content;
        return message;
    }

    std::vector<std::pair<RTState, RTState>> m_rtChanges;
};

// Answers procedure calls when the test says, after moving the device clock.
class ScriptedProcedures : public IRemoteProcedureClient {
public:
    void Rpc(const platform::GameSession&, const std::string& id, const std::string& payload,
             Reply reply) override {
        m_calls.push_back(id);
        m_payloads.push_back(payload);
        // Only the latest reply is held: a second call before an answer replaces the first one's,
        // while m_calls and m_payloads keep both calls.
        m_reply = std::move(reply);
    }
    void Answer(double afterMs, const std::string& payload) {
        // A tick is 100 ns, so 1.5 ms becomes 15,000 ticks. The clock moves before the reply runs,
        // so the caller sees the delay as the call's duration.
        platform::Clock::Advance(platform::TimeSpan(static_cast<int64_t>(afterMs * 10'000)));
        // The reply is moved out and the member cleared before it runs, because it may start
        // another call that stores a new reply; clearing afterwards would lose that one. There
        // must be a call waiting: invoking an empty function throws.
        Reply reply = std::move(m_reply);
        m_reply = nullptr;
        reply({}, payload);
    }
    // Leaves the clock alone and hands over an empty payload, as the channel's contract asks of a
    // failed call.
    void Fail(const platform::GameServerError& error) {
        Reply reply = std::move(m_reply);
        m_reply = nullptr;
        reply(error, {});
    }
    std::vector<std::string> m_calls;
    // The payload of each call, in the order of m_calls.
    std::vector<std::string> m_payloads;
    Reply m_reply;
};

}  // namespace game::session_test
