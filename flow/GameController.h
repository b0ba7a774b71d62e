// The game's flow controller. What other subsystems read of it so far: the
// flag raised while the persistent scene objects are torn down after a lost
// connection.
#pragma once

namespace game {

class GameController {
public:
    // True from just before the persistent scene objects are destroyed after
    // a lost connection until the start scene is loaded again; pools ignore
    // destroyed-instance notices meanwhile.
    static bool IsDestroyed() { return s_isDestroyed; }
    static void SetIsDestroyed(bool isDestroyed) { s_isDestroyed = isDestroyed; }

private:
    // In the header so that the core library's pools, which flow builds on,
    // read it without linking flow.
    static inline bool s_isDestroyed = false;
};

}  // namespace game
