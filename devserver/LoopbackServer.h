// survivor-devserver on a free loopback port, on its own thread, for the
// game's tests that play against it: the shipped server modules, copied
// into the test's folder, and a database there.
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

    bool Start(const std::filesystem::path& root, const std::string& serverKey,
               const std::string& httpKey, std::string& error) {
        namespace fs = std::filesystem;
        const fs::path modules = root / "modules";
        fs::create_directories(modules);
        for (const auto& entry : fs::directory_iterator(SURVIVOR_SERVER_DIR))
            if (entry.path().extension() == ".lua")
                fs::copy_file(entry.path(), modules / entry.path().filename(),
                              fs::copy_options::overwrite_existing);
        DevServerOptions o;
        o.port = 0;
        o.serverKey = serverKey;
        o.httpKey = httpKey;
        o.sessionKey = serverKey + "-session";
        o.refreshKey = serverKey + "-refresh";
        o.tokenExpirySeconds = 600;
        o.refreshExpirySeconds = 600;
        o.database = (root / "server.db").string();
        o.moduleDir = modules.string();
        o.quiet = true;
        m_server = std::make_unique<DevServer>(o);
        if (!m_server->Start(error))
            return false;
        m_thread = std::thread([this] { m_server->Run(); });
        return true;
    }

    void Stop() {
        if (m_server)
            m_server->Stop();
        if (m_thread.joinable())
            m_thread.join();
        m_server.reset();
    }

    uint16_t Port() const { return m_server != nullptr ? m_server->Port() : 0; }

private:
    std::unique_ptr<DevServer> m_server;
    std::thread m_thread;
};

}  // namespace devserver::testkit
