// The frame loop. One RunFrame is one engine frame, in engine order:
//   1. the clocks advance (Time);
//   2. input sources are polled (inputPhase);
//   3. as many fixed steps as the scaled time allows: Start for new
//      components, FixedUpdate, then the physics step and its contacts;
//   4. Start for new components, then Update;
//   5. routines resume (those whose wait is over);
//   6. asynchronous work completes: scene loads, asset loads (asyncPhase);
//   7. LateUpdate, then what runs after it (afterLateUpdate: the camera
//      rig);
//   8. end of frame: routines waiting for it, then deferred destruction;
//      the file writer takes the frame's preference changes and reports
//      the writes it has ended (platform/io/IoWorker.h).
#pragma once

#include "platform/core/Event.h"

namespace platform {

class Engine {
public:
    static void RunFrame(float deltaTime);
    static void RunFrames(int count, float deltaTime);
    // Steps frames until `condition` holds; false when `maxFrames` ran out.
    template <class Pred>
    static bool RunUntil(Pred&& condition, int maxFrames, float deltaTime) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition())
                return true;
            RunFrame(deltaTime);
        }
        return condition();
    }

    static Event<>& inputPhase();
    // Called once per fixed step with the step length, after FixedUpdate.
    static Event<float>& physicsStep();
    static Event<>& asyncPhase();
    // Right after every component's LateUpdate, before the end of frame.
    static Event<>& afterLateUpdate();
    static Event<>& endOfFrame();

    // Application events, passed to every active component. Pausing, losing
    // the focus and quitting then wait for every queued file write.
    static void SetApplicationPaused(bool paused);
    static void SetApplicationFocus(bool focused);
    static bool isApplicationPaused() { return s_paused; }
    // Tells every active component the app quits, then flags it.
    static void Quit();
    static bool quitRequested() { return s_quitRequested; }

    // Where a new run starts: waits for the file writer, destroys every
    // object and scene, resets the clocks, waits for the writer again, then
    // clears every piece of class-wide state registered with RunState
    // (platform/core/RunState.h), once no object is left to use it.
    static void Reset();

private:
    static inline bool s_paused = false;
    static inline bool s_quitRequested = false;
};

}  // namespace platform
