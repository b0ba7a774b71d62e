// Internal to platform/gameserver: one GET of an address outside the game
// server's API, over plain HTTP or over TLS with the server's certificate
// checked against the system's trusted certificates and its host name. Runs
// on the network thread. Includes Asio, so only this folder's .cpp files
// include it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gameserver/HttpConnections.h"

namespace platform::gameserver_detail {

// "scheme://host[:port][/path][?query]" in parts; the port defaults to the
// scheme's.
struct WebAddress {
    bool secure = false;
    std::string host;
    std::string port;
    std::string target = "/";
};

// False for anything but an "http" or "https" address with a host. The
// error never repeats the address, whose query may hold a key.
bool ParseWebAddress(std::string_view url, WebAddress& address, std::string& error);

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// Network thread. done runs once there, with the status and body whatever
// the status, or the error that kept a reply from coming.
void StartWebGet(boost::asio::io_context& ioc, WebAddress address, const WebHeaders& headers,
                 std::chrono::milliseconds timeout, uint64_t maxReplyBytes,
                 std::function<void(RawReply)> done);

}  // namespace platform::gameserver_detail
