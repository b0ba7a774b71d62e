// Test fixture for runs of the shipped game through the runner: a data
// folder of the test's own, survivor-devserver on a free port when a test
// starts one, and what the server holds; and the record of a run (exit code,
// log, the data folder's files) made in this process or in a child process
// of its own.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/Runner.h"
#include "devserver/LoopbackServer.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/Base64.h"
#include "platform/gameserver/GameServerClient.h"
#include "platform/io/Application.h"
#include "platform/io/Process.h"
#include "platform/log/Debug.h"
#include "platform/time/Clock.h"
#include "platform/time/Engine.h"
#include "save/FileSave.h"
#include "save/SaveGameProvider.h"

namespace survivor::runner_test {

// The shipped game from "Splash" in a data folder of the test's own, with
// survivor-devserver on a free port when a test starts one. The build's
// remote tester list is empty, so the analytics start-up tells the start a
// normal device at once: a run reaches the tutorial level and its first
// save within some 2 s of game time.
class RunnerShippedGameTest : public ::testing::Test {
protected:
    static constexpr const char* SERVER_KEY = "defaultkey";  // the session's defaults
    static constexpr const char* HTTP_KEY = "defaulthttpkey";

    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("survivor_runner_game_" + std::to_string(::getpid()) + "_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        options.assetsDir = survivor::DefaultAssetsDir();
        options.dataDir = root / "data";
        options.seconds = 20.0;
        options.step = 1.0f / 30.0f;
    }
    void TearDown() override {
        StopServer();
        platform::Clock::UseSystemClock();
        platform::Engine::Reset();
        platform::Application::SetPersistentDataPath({});
        std::filesystem::remove_all(root);
    }

    void StartServer() {
        devserver::DevServerOptions o =
            devserver::testkit::LoopbackServer::Options(SERVER_KEY, HTTP_KEY);
        o.database = (root / "server.db").string();
        // The server keeps the game's clock, which the test fixes: both sides
        // agree on the time, and no date depends on when the suite runs.
        o.clock = [] { return platform::Clock::UtcNow().ToUnixTimeMilliseconds(); };
        std::string error;
        ASSERT_TRUE(server.Start(o, error)) << error;
        port = server.Port();
    }
    void StopServer() { server.Stop(); }

    // What the "load_game" procedure answers a forced download by a fresh
    // device of the account that signed in with `uniqueId`.
    nlohmann::json LoadGameReply(const std::string& uniqueId) {
        platform::GameServerConfig config;
        config.port = port;
        config.serverKey = SERVER_KEY;
        config.httpKey = HTTP_KEY;
        platform::GameServerClient client(config);
        auto pump = [&client](const std::function<bool()>& done) {
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!done() && std::chrono::steady_clock::now() < end) {
                client.DispatchCallbacks();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        // The custom id the session signs in with, from its default settings.
        std::string loginId = uniqueId;
        if (const size_t at = loginId.find(game::NakamaSessionManager::TARVEL_ID);
            at != std::string::npos)
            loginId.erase(at, std::string_view(game::NakamaSessionManager::TARVEL_ID).size());
        loginId = settings.m_loginIdPrefix + loginId + settings.m_loginIdSuffix;
        bool signedIn = false;
        platform::GameSession session;
        client.AuthenticateCustom(
            loginId, uniqueId, false,
            [&](const platform::GameServerError& error, const platform::GameSession& s) {
                EXPECT_TRUE(error.Ok()) << error.message;
                session = s;
                signedIn = true;
            });
        EXPECT_TRUE(pump([&] { return signedIn; }));
        bool answered = false;
        std::string reply;
        client.Rpc(session, "load_game",
                   R"({"force_count":0,"progress":0,"progress2":0,)"
                   R"("progress3":0,"save_count":0})",
                   [&](const platform::GameServerError& error, const platform::RpcResult& r) {
                       EXPECT_TRUE(error.Ok()) << error.message;
                       reply = r.payload;
                       answered = true;
                   });
        EXPECT_TRUE(pump([&] { return answered; }));
        return nlohmann::json::parse(reply, nullptr, false);
    }

    // The save the server hands to a fresh device of the account that signed
    // in with `uniqueId`.
    std::vector<uint8_t> ServerSave(const std::string& uniqueId) {
        const nlohmann::json parsed = LoadGameReply(uniqueId);
        std::vector<uint8_t> bytes;
        if (parsed.is_object() && parsed.contains("base64") && parsed["base64"].is_string())
            EXPECT_TRUE(platform::Base64::Decode(parsed["base64"].get<std::string>(), bytes));
        else
            ADD_FAILURE() << "the server holds no save: " << parsed.dump();
        return bytes;
    }

    static std::vector<uint8_t> LocalSave(game::FileSaveModes mode) {
        game::FileLoadResult file =
            game::FileSave::Load(std::string(game::SaveGameProvider::SAVE_GAME), mode);
        EXPECT_TRUE(file.success);
        EXPECT_FALSE(file.isNew);
        return file.bytes;
    }

    const game::NakamaSessionManager::AdvancedSettings settings;
    std::filesystem::path root;
    survivor::RunOptions options;
    devserver::testkit::LoopbackServer server;
    uint16_t port = 0;
};

// What a run leaves behind: its exit code, its log (one "type message" line
// an entry) and every file of its data folder by relative path.
struct RunRecord {
    int exitCode = -1;
    std::string log;
    std::map<std::string, std::vector<uint8_t>> files;
};

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The files of a data folder, by their path inside it.
inline std::map<std::string, std::vector<uint8_t>> FilesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder)) {
        if (file.is_regular_file())
            files[std::filesystem::relative(file.path(), folder).string()] = ReadBytes(file.path());
    }
    return files;
}

// Runs a program (the survivor program) in a process of its own and waits
// up to five minutes for it, its output kept in `logFile`. Started, not
// forked, so it is safe beside a server's threads. The record holds the exit
// code and the log.
inline RunRecord RecordProgramRun(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::filesystem::path& logFile) {
    std::string error;
    platform::Process run = platform::Process::Start(program, arguments, error, logFile.string());
    RunRecord record;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (run.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (run.Running() || !error.empty()) {
        ADD_FAILURE() << "the run did not finish: " << error;
        return record;
    }
    record.exitCode = run.ExitCode();
    const std::vector<uint8_t> log = ReadBytes(logFile);
    record.log.assign(log.begin(), log.end());
    return record;
}

// Runs the game in this process, after whatever ran in it before.
inline RunRecord RecordRunInProcess(const survivor::RunOptions& options) {
    RunRecord record;
    {
        platform::LogCapture log;
        record.exitCode = survivor::Run(options);
        for (const platform::LogEntry& entry : log.Entries())
            record.log += std::to_string(static_cast<int>(entry.type)) + ' ' + entry.message + '\n';
    }
    record.files = FilesIn(options.dataDir);
    return record;
}

// Runs the game in a child process, so that every run starts from the same
// process state, as two `survivor run` commands do. The child hands its log
// back through `logFile`. Only for a test process with no other thread
// running (no server started): a forked copy of a lock another thread held
// stays held for ever.
inline RunRecord RecordRunInChild(const survivor::RunOptions& options,
                                  const std::filesystem::path& logFile) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 100;
        {
            platform::LogCapture log;
            code = survivor::Run(options);
            std::ofstream out(logFile, std::ios::binary);
            for (const platform::LogEntry& entry : log.Entries())
                out << static_cast<int>(entry.type) << ' ' << entry.message << '\n';
        }
        std::_Exit(code);
    }
    RunRecord record;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the run's process did not finish";
        return record;
    }
    record.exitCode = WEXITSTATUS(status);
    const std::vector<uint8_t> log = ReadBytes(logFile);
    record.log.assign(log.begin(), log.end());
    record.files = FilesIn(options.dataDir);
    return record;
}

}  // namespace survivor::runner_test
