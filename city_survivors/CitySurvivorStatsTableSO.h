// The rolls of a recruitable survivor's statistics: its spoken language, and
// kill counts by rarity (generated survivors start with none).
#pragma once

#include <cstdint>
#include <vector>

#include "city_survivors/CitySurvivorEnums.h"
#include "items/definitions/ItemEnums.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

// A range of a statistic for one rarity.
struct RarityAndRange {
    Rarity m_rarity = Rarity::None;
    int32_t m_minValue = 0;
    int32_t m_maxValue = 0;

    // "m_rarity" (required), "m_minValue" and "m_maxValue" (required, the
    // maximum not below the minimum).
    bool Deserialize(platform::JsonReader& reader);
};

class CitySurvivorStatsTableSO : public platform::ScriptableObject {
public:
    // The share of the first language; the others share the rest evenly.
    static constexpr float AMERICAN_SHARE = 0.65f;

    CitySurvivorStatsTableSO() = default;
    CitySurvivorStatsTableSO(std::vector<RarityAndRange> killedZombies,
                             std::vector<RarityAndRange> killedHumans)
        : m_killedZombies(std::move(killedZombies)), m_killedHumans(std::move(killedHumans)) {}

    // American below AMERICAN_SHARE; from there to 1 all fourteen languages
    // in even steps (American first, Irish last and for values beyond 1).
    static SurvivorLanguageTypes GetRandomLanguage(float randomValue01);
    // The first range of the rarity, at randomValue01 (limited to [0, 1])
    // between its bounds, rounded down; 0 when the rarity has no range.
    int GetRandomKilledZombiesStat(Rarity rarity, float randomValue01) const;
    int GetRandomKilledHumansStat(Rarity rarity, float randomValue01) const;

    // "m_killedZombies" and "m_killedHumans" (optional arrays of ranges).
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::vector<RarityAndRange> m_killedZombies;
    std::vector<RarityAndRange> m_killedHumans;
};

}  // namespace game
