// The device's realtime state: whether a socket is usable and where the
// device stands with a match. The session moves it; the rest of the game
// reads it. Values are stored and compared as integers.
#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace game {

enum class RTState : int {
    None = 0,
    LeavingMatch = 1,
    ClosingSocket = 2,
    ConnectingSocket = 3,
    SocketConnected = 4,
    Matchmaking = 5,
    JoiningMatch = 6,
    CreatingPrivateMatch = 7,
    InMatch = 8,
    SocketClosed = 9,
};

inline constexpr std::pair<std::string_view, RTState> kRTStateNames[] = {
    {"None", RTState::None},
    {"LeavingMatch", RTState::LeavingMatch},
    {"ClosingSocket", RTState::ClosingSocket},
    {"ConnectingSocket", RTState::ConnectingSocket},
    {"SocketConnected", RTState::SocketConnected},
    {"Matchmaking", RTState::Matchmaking},
    {"JoiningMatch", RTState::JoiningMatch},
    {"CreatingPrivateMatch", RTState::CreatingPrivateMatch},
    {"InMatch", RTState::InMatch},
    {"SocketClosed", RTState::SocketClosed},
};
constexpr std::span<const std::pair<std::string_view, RTState>> EnumNames(RTState) {
    return kRTStateNames;
}

}  // namespace game
