// Internal to platform/gameserver: the one network thread that a client and
// its sockets share, and the queue that carries its results to the main
// thread. Includes Asio, so only this folder's .cpp files include it.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>  // before Asio: its coroutine header needs std::exchange
#include <vector>

#include <boost/asio.hpp>

#include "platform/gameserver/GameServerTypes.h"

namespace platform::gameserver_detail {

// Main-thread state that checks its own deadlines once per dispatch.
class MainThreadTicker {
public:
    virtual ~MainThreadTicker() = default;
    virtual void Tick(std::chrono::steady_clock::time_point now) = 0;
};

class NetworkLoop {
public:
    NetworkLoop();
    // Stops the thread; operations still in flight are dropped unanswered.
    ~NetworkLoop();
    NetworkLoop(const NetworkLoop&) = delete;
    NetworkLoop& operator=(const NetworkLoop&) = delete;

    boost::asio::io_context& Context() { return m_ioc; }

    // Any thread. The work runs in a later Dispatch on the main thread.
    void PostToMain(std::function<void()> work);
    // Main thread: runs the work that had arrived when it started (work
    // posted meanwhile waits for the next call), then every ticker.
    void Dispatch();
    // Main thread. Tickers that have gone away are forgotten.
    void AddTicker(std::weak_ptr<MainThreadTicker> ticker);

private:
    boost::asio::io_context m_ioc{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_work;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::weak_ptr<MainThreadTicker>> m_tickers;
    std::thread m_thread;
};

// A connection that failed or broke, as its kind (refused, unreachable,
// timed out, or another loss) with the system's text for it.
GameServerError ConnectionError(const boost::system::error_code& ec);

}  // namespace platform::gameserver_detail

namespace platform {
class GameServerSocket;
}  // namespace platform

namespace platform::gameserver_detail {
std::unique_ptr<GameServerSocket> MakeSocket(std::shared_ptr<NetworkLoop> loop,
                                             const GameServerConfig& config);
}  // namespace platform::gameserver_detail
