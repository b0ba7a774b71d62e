// The engine's clocks for the current frame, advanced by Engine::RunFrame:
// scaled game time (stops while paused with timeScale 0), unscaled time and
// the fixed physics step.
#pragma once

namespace platform {

class Time {
public:
    // Scaled seconds of this frame (the fixed step inside FixedUpdate).
    static float deltaTime() { return s_inFixedStep ? s_fixedDeltaTime : s_deltaTime; }
    static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
    static float fixedDeltaTime() { return s_fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt);
    static float fixedUnscaledDeltaTime() { return s_fixedDeltaTime; }
    static float maximumDeltaTime() { return s_maximumDeltaTime; }
    static void SetMaximumDeltaTime(float dt) { s_maximumDeltaTime = dt; }
    static float timeScale() { return s_timeScale; }
    static void SetTimeScale(float scale);
    // Scaled seconds since start-up (the fixed time inside FixedUpdate).
    static float time() { return static_cast<float>(timeAsDouble()); }
    static double timeAsDouble() { return s_inFixedStep ? s_fixedTime : s_time; }
    static float unscaledTime() { return static_cast<float>(s_unscaledTime); }
    static double unscaledTimeAsDouble() { return s_unscaledTime; }
    static float fixedTime() { return static_cast<float>(s_fixedTime); }
    // Headless, frames are the clock: the sum of the unscaled frame steps.
    static float realtimeSinceStartup() { return static_cast<float>(s_realtime); }
    static double realtimeSinceStartupAsDouble() { return s_realtime; }
    static int frameCount() { return s_frameCount; }
    static bool inFixedTimeStep() { return s_inFixedStep; }
    // Scaled seconds since the last scene loaded in single mode woke.
    static float timeSinceLevelLoad() { return static_cast<float>(s_time - s_levelLoadTime); }
    // Called by the scene manager as a single-mode load wakes.
    static void MarkLevelLoaded() { s_levelLoadTime = s_time; }

    static void Reset();

private:
    friend class Engine;
    static inline float s_deltaTime = 0.0f;
    static inline float s_unscaledDeltaTime = 0.0f;
    static inline float s_fixedDeltaTime = 0.02f;
    static inline float s_maximumDeltaTime = 1.0f / 3.0f;
    static inline float s_timeScale = 1.0f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline double s_fixedTime = 0.0;
    static inline double s_realtime = 0.0;
    static inline int s_frameCount = 0;
    static inline bool s_inFixedStep = false;
    static inline double s_levelLoadTime = 0.0;
};

}  // namespace platform
