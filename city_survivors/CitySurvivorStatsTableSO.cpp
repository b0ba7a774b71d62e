/*
 * Turns a random number supplied by the caller into a language or a kill count. The two kill-count
 * methods differ only in the list they hand to StatsTableRoll, and those lists come from the
 * constructor or from Deserialize. The language roll is static and uses no table data.
 */
#include "city_survivors/CitySurvivorStatsTableSO.h"

#include <algorithm>
#include <cmath>

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"

namespace game {

REGISTER_ASSET(CitySurvivorStatsTableSO);

namespace {

constexpr int kStatsTableLastLanguage = static_cast<int>(SurvivorLanguageTypes::Irish);

int StatsTableRoll(const std::vector<RarityAndRange>& ranges, Rarity rarity, float randomValue01) {
    const auto it = std::find_if(ranges.begin(), ranges.end(), [rarity](const RarityAndRange& r) {
        return r.m_rarity == rarity;
    });
    if (it == ranges.end())
        return 0;
    const float t = std::clamp(randomValue01, 0.0f, 1.0f);
    // A range of 10 to 20 at 0.55 gives 15.5, hence 15; reaching 20 takes a t of about 1.
    return static_cast<int>(std::floor(static_cast<float>(it->m_minValue) +
                                       t * static_cast<float>(it->m_maxValue - it->m_minValue)));
}

}  // namespace

bool RarityAndRange::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_rarity", m_rarity, true);
    reader.Required("m_minValue", m_minValue);
    // The minimum has to be read before this comparison. Equal bounds pass and give a fixed count.
    if (reader.Required("m_maxValue", m_maxValue) && m_maxValue < m_minValue)
        reader.Error("m_maxValue", "is below m_minValue");
    return reader.Ok();
}

SurvivorLanguageTypes CitySurvivorStatsTableSO::GetRandomLanguage(float randomValue01) {
    if (randomValue01 < AMERICAN_SHARE)
        return SurvivorLanguageTypes::American;
    const float t =
        std::clamp((randomValue01 - AMERICAN_SHARE) / (1.0f - AMERICAN_SHARE), 0.0f, 1.0f);
    // With fourteen languages, 0.84 gives a t of about 0.54 and so the value 8. At t = 1 the sum
    // would be 15, which min brings back to the last language.
    const int language =
        std::min(1 + static_cast<int>(t * static_cast<float>(kStatsTableLastLanguage)),
                 kStatsTableLastLanguage);
    return static_cast<SurvivorLanguageTypes>(language);
}

int CitySurvivorStatsTableSO::GetRandomKilledZombiesStat(Rarity rarity, float randomValue01) const {
    return StatsTableRoll(m_killedZombies, rarity, randomValue01);
}

int CitySurvivorStatsTableSO::GetRandomKilledHumansStat(Rarity rarity, float randomValue01) const {
    return StatsTableRoll(m_killedHumans, rarity, randomValue01);
}

void CitySurvivorStatsTableSO::Deserialize(platform::JsonReader& reader) {
    reader.Records("m_killedZombies", m_killedZombies, false);
    reader.Records("m_killedHumans", m_killedHumans, false);
}

}  // namespace game
