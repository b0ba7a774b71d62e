// The display the UI is laid out on: its size in pixels, its density and the
// part of it that no notch or rounded corner covers. Headless, so the values
// are whatever the runner or a test sets; root canvases fill this size.
#pragma once

#include "platform/math/Bounds.h"

namespace platform {

class Screen {
public:
    static int width();
    static int height();
    // Pixels per inch.
    static float dpi();
    // In pixels from the bottom-left; the whole screen unless set.
    static Rect safeArea();

    // Sizes below one pixel are refused. A new resolution makes the safe
    // area the whole screen again, as on a different device.
    static void SetResolution(int width, int height);
    // The same, also setting the full-screen mode (the form above keeps it).
    static void SetResolution(int width, int height, bool fullScreen);
    // Whether the game fills the display; true unless set.
    static bool fullScreen();
    static void SetDpi(float dpi);
    static void SetSafeArea(Rect area);

    // Back to 1920 x 1080 at 96 dpi with no covered edge; Engine::Reset runs
    // it.
    static void Reset();
};

}  // namespace platform
