// The scene's time of day: the game clock's own, or forced to day or night by
// the level or the city being entered.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Object.h"
#include "presentation/DayNightEnum.h"

namespace game {

class DayNightManager : public platform::Component {
public:
    // The game clock's day: 06:00 to 19:59 local time.
    static constexpr int DAY_START_HOUR = 6;
    static constexpr int NIGHT_START_HOUR = 20;

    static DayNightManager* Instance() { return s_instance.Get(); }
    // True without a manager, or when it is day.
    static bool IsDay();
    // A manager exists and its time of day was set.
    static bool IsSet();
    // Logs "[ERROR] No day night manager found in this scene" without one.
    static void SetTimeOfDay(DayNightEnum dayNight);

    DayNightEnum TimeOfDay() const { return m_dayNight; }

    // The first one is the scene's manager.
    void Awake() override;
    void OnDestroy() override;

private:
    DayNightEnum m_dayNight = DayNightEnum::UseGameClock;
    bool m_isSet = false;

    static inline platform::Ref<DayNightManager> s_instance;
};

}  // namespace game
