// survivor-devserver as an object: binds the loopback address, serves the
// REST API and the realtime socket on one network thread, and runs the game's
// server module and its matches' tick loops on that same thread. Tests start
// one on a free port inside the test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "devserver/ServerCore.h"

namespace devserver {

class DevServer {
public:
    explicit DevServer(DevServerOptions options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Opens the database, loads the module and binds the listening socket.
    // False, with the reason in error, when any of them fails.
    bool Start(std::string& error);
    // The bound port (the chosen one when the options asked for port 0).
    uint16_t Port() const;
    // Serves until Stop; everything the server does runs on this thread.
    void Run();
    // Callable from any thread; Run returns soon after.
    void Stop();
    // Run ended on SIGHUP (DevServerOptions::restartOnSignal): the program
    // is to start again with the same arguments.
    bool RestartRequested() const;
    // Bytes of envelopes waiting to be sent on all realtime sockets, the one
    // being written included; callable from any thread.
    uint64_t QueuedBytes() const;

    // The I/O state, defined where Beast and Asio are included.
    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

}  // namespace devserver
