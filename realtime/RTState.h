// The device's realtime state: whether a socket is usable and where the
// device stands with a match. The session moves it; the rest of the game
// reads it. Values are stored and compared as integers.
#pragma once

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

}  // namespace game
