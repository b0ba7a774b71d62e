// The weather the rain effects follow: a global flag, set while a level's
// storm rains.
#pragma once

namespace game {

class WeatherManager {
public:
    WeatherManager() = delete;

    static inline bool m_isRaining = false;
};

}  // namespace game
