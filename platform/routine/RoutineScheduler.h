// Engine-internal: the routines running on components, stepped once per
// frame after Update.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/object/Component.h"
#include "platform/routine/Routine.h"

namespace platform {

class RoutineScheduler {
public:
    static Coroutine Start(Component* host, Routine routine);
    static void Stop(Component* host, Coroutine handle);
    static void StopAll(Component* host);
    static bool IsRunning(const Component* host, Coroutine handle);
    // Steps every routine once; routines started meanwhile wait for the next frame.
    static void StepAll();
    // Steps the routines that wait for the end of the frame.
    static void StepEndOfFrame();
    static size_t RunningCount();
    static void Clear();
};

}  // namespace platform
