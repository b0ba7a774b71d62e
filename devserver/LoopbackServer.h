// survivor-devserver on the loopback address, on its own thread, for the
// tests and benches that play against it: the options they share, and a
// start that copies the shipped server modules into a test's folder with a
// database there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "devserver/DevServer.h"

namespace devserver::testkit {

class LoopbackServer {
public:
    LoopbackServer() = default;
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() { Stop(); }

    // A free port, no log lines, the shipped server modules where they are,
    // a database in memory, the given keys and signing keys made from the
    // server key; callers change what their test needs before the start.
    static DevServerOptions Options(const std::string& serverKey, const std::string& httpKey) {
        DevServerOptions o;
        o.port = 0;
        o.serverKey = serverKey;
        o.httpKey = httpKey;
        o.sessionKey = serverKey + "-session";
        o.refreshKey = serverKey + "-refresh";
        o.moduleDir = SURVIVOR_SERVER_DIR;
        o.quiet = true;
        return o;
    }

    // Starts a server with these options and serves on a thread of its own
    // until Stop. False, with the reason, when it does not start; a server
    // already running is stopped first.
    bool Start(const DevServerOptions& options, std::string& error) {
        Stop();
        m_server = std::make_unique<DevServer>(options);
        if (!m_server->Start(error)) {
            m_server.reset();
            return false;
        }
        m_thread = std::thread([this] { m_server->Run(); });
        return true;
    }

    // The shipped modules copied into root/modules, the database in
    // root/server.db, sessions valid for ten minutes.
    bool Start(const std::filesystem::path& root, const std::string& serverKey,
               const std::string& httpKey, std::string& error) {
        namespace fs = std::filesystem;
        const fs::path modules = root / "modules";
        fs::create_directories(modules);
        for (const auto& entry : fs::directory_iterator(SURVIVOR_SERVER_DIR))
            if (entry.path().extension() == ".lua")
                fs::copy_file(entry.path(), modules / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        DevServerOptions o = Options(serverKey, httpKey);
        o.tokenExpirySeconds = 600;
        o.refreshExpirySeconds = 600;
        o.database = (root / "server.db").string();
        o.moduleDir = modules.string();
        return Start(o, error);
    }

    void Stop() {
        if (m_server)
            m_server->Stop();
        if (m_thread.joinable())
            m_thread.join();
        m_server.reset();
    }

    bool Running() const { return m_server != nullptr; }
    uint16_t Port() const { return m_server != nullptr ? m_server->Port() : 0; }
    // The running server; null before a start and after Stop.
    DevServer* Server() const { return m_server.get(); }

private:
    std::unique_ptr<DevServer> m_server;
    std::thread m_thread;
};

}  // namespace devserver::testkit
