// The mouse cursor of a desktop window: shown or hidden, and free, locked to
// the window's centre or confined to the window. Headless there is no
// pointer to draw; the state is kept for what reads it back, and goes back
// to shown and free with Input::Reset.
#pragma once

namespace platform {

enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

class Cursor {
public:
    static bool visible();
    static void SetVisible(bool visible);
    static CursorLockMode lockState();
    static void SetLockState(CursorLockMode mode);
};

}  // namespace platform
