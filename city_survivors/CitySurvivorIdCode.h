// A survivor's passport code and the machine-readable line under it: the
// code comes from the survivor's short seed alone, so the presentation
// window and the commander tooltip show the same code for the same survivor
// on every device and every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CitySurvivorData;
class CitySurvivorStatsData;

class CitySurvivorIdCode {
public:
    static constexpr std::string_view DNI_FORMAT = "{0}-{1:00000000}";
    // The letter is drawn as a character code in [97, 122): a to y, never z.
    static constexpr int LETTER_MIN = 97;
    static constexpr int LETTER_MAX = 122;
    static constexpr int NUMBER_MAX = 99999999;
    // What a text builder for the line holds before it grows.
    static constexpr size_t BUILDER_CAPACITY = 255;

    CitySurvivorIdCode() = delete;

    // One upper-case letter A..Y, "-" and eight digits, from a stream seeded
    // with `seed`; the game's random stream is left exactly as it was.
    static std::string GenerateDni(int32_t seed);
    // The survivors of the list, other than this one (the same record or
    // the same unique id), whose name is exactly the survivor's name.
    static int GetTocayosCount(const CitySurvivorData& survivor,
                               const std::vector<std::unique_ptr<CitySurvivorData>>& citySurvivors);
    // "<<<ID " code "<<<" namesakes "<<<" days "<" zombies "<" humans "<<<"
    // the localized language "<<<", into `builder` (cleared first).
    static void BuildIdentityLine(std::string& builder, std::string_view dni, int tocayos,
                                  const CitySurvivorStatsData& stats);
    // The line of a survivor among the city's survivors.
    static std::string GetIdentityLine(
        const CitySurvivorData& survivor,
        const std::vector<std::unique_ptr<CitySurvivorData>>& citySurvivors);
    // The localization key of the survivor's language: its name upper-cased
    // and "_KEY" ("AMERICAN_KEY").
    static std::string LanguageKey(const CitySurvivorStatsData& stats);
};

}  // namespace game
