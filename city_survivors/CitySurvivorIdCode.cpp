#include "city_survivors/CitySurvivorIdCode.h"

#include <cctype>

#include "city_survivors/CitySurvivorData.h"
#include "city_survivors/CitySurvivorStatsData.h"
#include "core/util/KQZ_Extensions.h"
#include "platform/core/Format.h"
#include "platform/math/Random.h"
#include "ui/localization/VantorLocalization.h"

namespace game {

std::string CitySurvivorIdCode::GenerateDni(int32_t seed) {
    int letter = 0;
    int number = 0;
    {
        const platform::Random::ScopedSeed seeded(seed);
        letter = platform::Random::Range(LETTER_MIN, LETTER_MAX);
        number = platform::Random::Range(0, NUMBER_MAX);
    }
    const std::string upper(1, static_cast<char>(std::toupper(letter)));
    return platform::Format(DNI_FORMAT, upper, number);
}

int CitySurvivorIdCode::GetTocayosCount(
    const CitySurvivorData& survivor,
    const std::vector<std::unique_ptr<CitySurvivorData>>& citySurvivors) {
    int count = 0;
    for (const auto& other : citySurvivors) {
        if (other == nullptr || other.get() == &survivor)
            continue;
        if (!survivor.UniqueID().empty() && other->UniqueID() == survivor.UniqueID())
            continue;
        if (other->Name() == survivor.Name())
            ++count;
    }
    return count;
}

std::string CitySurvivorIdCode::LanguageKey(const CitySurvivorStatsData& stats) {
    std::string key = KQZ_Extensions::NameOf(stats.SurvivorLanguageType());
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    key += "_KEY";
    return key;
}

void CitySurvivorIdCode::BuildIdentityLine(std::string& builder, std::string_view dni, int tocayos,
                                           const CitySurvivorStatsData& stats) {
    builder.clear();
    builder.reserve(BUILDER_CAPACITY);
    builder += "<<<ID ";
    builder += dni;
    builder += "<<<";
    builder += std::to_string(tocayos);
    builder += "<<<";
    builder += std::to_string(stats.DaysInShelter());
    builder += '<';
    builder += std::to_string(stats.KilledZombies());
    builder += '<';
    builder += std::to_string(stats.KilledHumans());
    builder += "<<<";
    builder += VantorLocalization::Get(LanguageKey(stats));
    builder += "<<<";
}

std::string CitySurvivorIdCode::GetIdentityLine(
    const CitySurvivorData& survivor,
    const std::vector<std::unique_ptr<CitySurvivorData>>& citySurvivors) {
    std::string line;
    BuildIdentityLine(line, GenerateDni(survivor.ShortSeed()),
                      GetTocayosCount(survivor, citySurvivors), survivor.CitySurvivorStatsData());
    return line;
}

}  // namespace game
