// How often the engine draws: the frame rate it aims for, how many vertical
// blanks a frame waits, and on how many frames an image is drawn while the
// game logic still runs every frame. Headless, nothing is drawn; the frames
// that would be are counted, so tests and the runner read the pacing.
#pragma once

#include <cstdint>

namespace platform {

class FramePacing {
public:
    FramePacing() = delete;

    // Frames per second the engine aims for; -1 (the platform's default)
    // until set.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void SetTargetFrameRate(int rate) { s_targetFrameRate = rate; }
    // Vertical blanks between two frames; 0 draws without waiting.
    static int vSyncCount() { return s_vSyncCount; }
    static void SetVSyncCount(int count) { s_vSyncCount = count < 0 ? 0 : count; }
    // An image is drawn on every Nth frame; values below 1 are 1.
    static int renderFrameInterval() { return s_renderFrameInterval; }
    static void SetRenderFrameInterval(int interval) {
        s_renderFrameInterval = interval < 1 ? 1 : interval;
    }
    // Whether the frame under way draws an image: its number is a multiple
    // of the interval.
    static bool willCurrentFrameRender();
    // Frames that drew an image since start-up.
    static int64_t framesDrawn() { return s_framesDrawn; }

    // Back to the start-up values; Engine::Reset runs it.
    static void Reset();

private:
    friend class Engine;
    // At the end of every frame.
    static void EndFrame();

    static inline int s_targetFrameRate = -1;
    static inline int s_vSyncCount = 0;
    static inline int s_renderFrameInterval = 1;
    static inline int64_t s_framesDrawn = 0;
};

}  // namespace platform
