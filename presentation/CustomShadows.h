// The game's own shadow pass, switched off as a whole where it is not wanted
// (the top-down commander view).
#pragma once

namespace game {

class CustomShadows {
public:
    CustomShadows() = delete;

    // Whether custom shadows are drawn at all; on at start.
    static inline bool m_isEnabledGlobal = true;

    // Back to the start-up value; Engine::Reset runs it for each new run.
    static void Reset() { m_isEnabledGlobal = true; }
};

}  // namespace game
