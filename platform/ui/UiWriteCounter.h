// Counts the writes to UI properties that changed what the UI shows (a
// colour, a sprite, a fill, a text, a slider's value, a rect, a group's
// alpha), so a test can check that widgets refreshed every frame write only
// when something changed. A setter called with the value already held is
// not a write.
#pragma once

#include <cstdint>

namespace platform {

class UiWriteCounter {
public:
    // Called by the widgets' setters when a value actually changes.
    static void Note();
    // Writes since the process started or the last Reset.
    static std::int64_t Count();
    static void Reset();
};

}  // namespace platform
