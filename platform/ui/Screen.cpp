#include "platform/ui/Screen.h"

#include "platform/core/RunState.h"

namespace platform {
namespace {

constexpr int kDefaultWidth = 1920;
constexpr int kDefaultHeight = 1080;
constexpr float kDefaultDpi = 96.0f;

struct ScreenState {
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    float dpi = kDefaultDpi;
    bool hasSafeArea = false;
    Rect safeArea;
    bool fullScreen = true;
};

ScreenState& S() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return S().width;
}

int Screen::height() {
    return S().height;
}

float Screen::dpi() {
    return S().dpi;
}

Rect Screen::safeArea() {
    const ScreenState& s = S();
    if (s.hasSafeArea)
        return s.safeArea;
    return {0.0f, 0.0f, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Screen::SetResolution(int width, int height) {
    if (width < 1 || height < 1)
        return;
    S().width = width;
    S().height = height;
    S().hasSafeArea = false;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    if (width < 1 || height < 1)
        return;
    SetResolution(width, height);
    S().fullScreen = fullScreen;
}

bool Screen::fullScreen() {
    return S().fullScreen;
}

void Screen::SetDpi(float dpi) {
    S().dpi = dpi;
}

void Screen::SetSafeArea(Rect area) {
    S().safeArea = area;
    S().hasSafeArea = true;
}

// Each run starts on the default screen; its start-up sets its own.
REGISTER_RUN_STATE_RESET(Screen::Reset);

void Screen::Reset() {
    S() = ScreenState{};
}

}  // namespace platform
