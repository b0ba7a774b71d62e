// The weather the rain effects follow: a global flag, set while a level's
// storm rains.
#pragma once

#include "platform/core/RunState.h"

namespace game {

class WeatherManager {
public:
    WeatherManager() = delete;

    static inline bool m_isRaining = false;

private:
    // A new run starts dry (RunState, run by Engine::Reset).
    static inline const bool s_runStateReset =
        platform::RunState::Register([] { m_isRaining = false; });
};

}  // namespace game
