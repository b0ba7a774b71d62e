#include "presentation/DayNightManager.h"

#include "platform/log/Debug.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Clock.h"

namespace game {

REGISTER_COMPONENT(DayNightManager);

bool DayNightManager::IsDay() {
    const DayNightManager* manager = s_instance.Get();
    if (manager == nullptr)
        return true;
    switch (manager->m_dayNight) {
        case DayNightEnum::Day:
            return true;
        case DayNightEnum::Night:
            return false;
        case DayNightEnum::UseGameClock:
            break;
    }
    const int hour = platform::Clock::Now().Hour();
    return hour >= DAY_START_HOUR && hour < NIGHT_START_HOUR;
}

bool DayNightManager::IsSet() {
    const DayNightManager* manager = s_instance.Get();
    return manager != nullptr && manager->m_isSet;
}

void DayNightManager::SetTimeOfDay(DayNightEnum dayNight) {
    DayNightManager* manager = s_instance.Get();
    if (manager == nullptr) {
        platform::Debug::LogError("[ERROR] No day night manager found in this scene");
        return;
    }
    manager->m_dayNight = dayNight;
    manager->m_isSet = true;
}

void DayNightManager::Awake() {
    if (!s_instance)
        s_instance = this;
}

void DayNightManager::OnDestroy() {
    if (s_instance == this)
        s_instance.Reset();
}

}  // namespace game
