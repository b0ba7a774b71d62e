// The kinds of vital needs and conditions, and the protection levels of a
// need, as definitions and saves name them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

namespace game {

// Fixes the numbers and spellings of needs, their urgency, their levels and conditions. Each
// scoped enum is paired with a table that gives every enumerator its own name, so a new enumerator
// needs a table row as well. Numbers and names mean something only together with their enum: Cold
// is 7 as a need but 3 as a condition, and Pee is 4 as a need but 5 as a condition. The explicit
// values keep existing numbers stable, so additions should take a new number rather than shift the
// others.
enum class VitalStateTypes : int32_t {
    None = 0,
    Hungry = 1,
    Thirst = 2,
    Poo = 3,
    Pee = 4,
    Contamination = 5,
    Heat = 6,
    Cold = 7,
    Vomit = 8,
    NPCWork = 9,
    Stamina = 10,
};
inline constexpr std::pair<std::string_view, VitalStateTypes> kVitalStateTypesNames[] = {
    {"None", VitalStateTypes::None},       {"Hungry", VitalStateTypes::Hungry},
    {"Thirst", VitalStateTypes::Thirst},   {"Poo", VitalStateTypes::Poo},
    {"Pee", VitalStateTypes::Pee},         {"Contamination", VitalStateTypes::Contamination},
    {"Heat", VitalStateTypes::Heat},       {"Cold", VitalStateTypes::Cold},
    {"Vomit", VitalStateTypes::Vomit},     {"NPCWork", VitalStateTypes::NPCWork},
    {"Stamina", VitalStateTypes::Stamina},
};
// The names by which saves shown as JSON give a need type.
constexpr std::span<const std::pair<std::string_view, VitalStateTypes>> EnumNames(VitalStateTypes) {
    // The argument's value is ignored; its type alone picks this overload. The span points at an
    // inline table with static storage, so callers may keep it.
    return kVitalStateTypesNames;
}

// How pressing a need is; above Normal the HUD offers relief (pee, poo).
enum class VitalStateStatusTypes : int32_t {
    // Values rise with urgency, so an ordered comparison works: Critical2 (3) is above Normal (1),
    // while None (0) lies below it.
    None = 0,
    Normal = 1,
    Critical = 2,
    Critical2 = 3,
    Critical3 = 4,
};
inline constexpr std::pair<std::string_view, VitalStateStatusTypes> kVitalStateStatusTypesNames[] =
    {
        {"None", VitalStateStatusTypes::None},
        {"Normal", VitalStateStatusTypes::Normal},
        {"Critical", VitalStateStatusTypes::Critical},
        {"Critical2", VitalStateStatusTypes::Critical2},
        {"Critical3", VitalStateStatusTypes::Critical3},
};

enum class VitalStateLevel : int32_t { None = 0, Level01 = 1, Level02 = 2, Level03 = 3 };
inline constexpr std::pair<std::string_view, VitalStateLevel> kVitalStateLevelNames[] = {
    {"None", VitalStateLevel::None},
    {"Level01", VitalStateLevel::Level01},
    {"Level02", VitalStateLevel::Level02},
    {"Level03", VitalStateLevel::Level03},
};

// Pee and Poo each take three neighbouring values (5 to 7 and 8 to 10). ThirstHunger (17) comes
// after ExtremeThirstHunger (15), so the numbers as a whole are no scale of severity.
enum class ConditionTypes : int32_t {
    None = 0,
    Cripple = 1,
    Fever = 2,
    Cold = 3,
    Fire = 4,
    Pee = 5,
    Pee2 = 6,
    PeeCriticalLimit = 7,
    Poo = 8,
    Poo2 = 9,
    PooCriticalLimit = 10,
    Stun = 11,
    Nausea = 12,
    Fear = 13,
    Poison = 14,
    ExtremeThirstHunger = 15,
    Bleeding = 16,
    ThirstHunger = 17,
};
inline constexpr std::pair<std::string_view, ConditionTypes> kConditionTypesNames[] = {
    {"None", ConditionTypes::None},
    {"Cripple", ConditionTypes::Cripple},
    {"Fever", ConditionTypes::Fever},
    {"Cold", ConditionTypes::Cold},
    {"Fire", ConditionTypes::Fire},
    {"Pee", ConditionTypes::Pee},
    {"Pee2", ConditionTypes::Pee2},
    {"PeeCriticalLimit", ConditionTypes::PeeCriticalLimit},
    {"Poo", ConditionTypes::Poo},
    {"Poo2", ConditionTypes::Poo2},
    {"PooCriticalLimit", ConditionTypes::PooCriticalLimit},
    {"Stun", ConditionTypes::Stun},
    {"Nausea", ConditionTypes::Nausea},
    {"Fear", ConditionTypes::Fear},
    {"Poison", ConditionTypes::Poison},
    {"ExtremeThirstHunger", ConditionTypes::ExtremeThirstHunger},
    {"Bleeding", ConditionTypes::Bleeding},
    {"ThirstHunger", ConditionTypes::ThirstHunger},
};

}  // namespace game
