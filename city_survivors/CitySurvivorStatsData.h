// What a city survivor has been through: days in the shelter, zombies and
// humans killed, and the language the survivor speaks.
#pragma once

#include <algorithm>

#include "city_survivors/CitySurvivorEnums.h"

namespace game {

class CitySurvivorStatsData {
public:
    // All counters 0, language None.
    CitySurvivorStatsData() = default;

    int DaysInShelter() const { return m_daysInShelter; }
    // A negative count is stored as 0, as for the other counters.
    void SetDaysInShelter(int days) { m_daysInShelter = std::max(days, 0); }
    int KilledZombies() const { return m_killedZombies; }
    void SetKilledZombies(int count) { m_killedZombies = std::max(count, 0); }
    int KilledHumans() const { return m_killedHumans; }
    void SetKilledHumans(int count) { m_killedHumans = std::max(count, 0); }
    SurvivorLanguageTypes SurvivorLanguageType() const { return m_survivorLanguageType; }
    void SetSurvivorLanguageType(SurvivorLanguageTypes type) { m_survivorLanguageType = type; }

private:
    int m_daysInShelter = 0;
    int m_killedZombies = 0;
    int m_killedHumans = 0;
    SurvivorLanguageTypes m_survivorLanguageType = SurvivorLanguageTypes::None;
};

}  // namespace game
