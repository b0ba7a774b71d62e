/*
 * Turns sequence enumerations into text and back-checks numbers against them, all from four
 * constant name tables. The ToString overloads search a table through NameOf, and the IsDefined
 * overloads search the same tables through Defined, so a value missing from its table prints as a
 * number and counts as undefined. Two of the tables are also handed out as spans for content
 * readers. Nothing here changes at run time, so no call depends on an earlier one.
 */
#include "actors/sequences/SequenceTypes.h"

#include <array>

namespace game {

namespace {

using std::pair;
using std::string_view;

// The size is written out, so adding an enumerator means adding its row and raising 23. Too many
// rows won't compile, but too few do: the rest would be filled with an empty name paired with
// value 0, and SequenceTypeNames would hand those rows out.
constexpr std::array<pair<string_view, SequenceTypes>, 23> kTypes = {{
    {"None", SequenceTypes::None},
    {"ThrowGrenade", SequenceTypes::ThrowGrenade},
    {"Consume", SequenceTypes::Consume},
    {"Attach", SequenceTypes::Attach},
    {"RangeWeapon", SequenceTypes::RangeWeapon},
    {"MeleeWeapon", SequenceTypes::MeleeWeapon},
    {"Condition", SequenceTypes::Condition},
    {"Damage", SequenceTypes::Damage},
    {"Death", SequenceTypes::Death},
    {"ContextualAction", SequenceTypes::ContextualAction},
    {"PlayerOpenWindow", SequenceTypes::PlayerOpenWindow},
    {"Interrupt", SequenceTypes::Interrupt},
    {"CommanderMode", SequenceTypes::CommanderMode},
    {"Construction", SequenceTypes::Construction},
    {"SimpleAnim", SequenceTypes::SimpleAnim},
    {"WorldMap", SequenceTypes::WorldMap},
    {"Intro", SequenceTypes::Intro},
    {"Travel", SequenceTypes::Travel},
    {"RollSkill", SequenceTypes::RollSkill},
    {"GenericAnim", SequenceTypes::GenericAnim},
    {"SneakAttack", SequenceTypes::SneakAttack},
    {"SneakAttackReceived", SequenceTypes::SneakAttackReceived},
    {"GenericAnimHighPriority", SequenceTypes::GenericAnimHighPriority},
}};

constexpr std::array<pair<string_view, SequencePriorities>, 9> kPriorities = {{
    {"None", SequencePriorities::None},
    {"LowestPriority1", SequencePriorities::LowestPriority1},
    {"Priority2", SequencePriorities::Priority2},
    {"Priority3", SequencePriorities::Priority3},
    {"Priority4", SequencePriorities::Priority4},
    {"Priority5", SequencePriorities::Priority5},
    {"Priority6", SequencePriorities::Priority6},
    {"Priority7", SequencePriorities::Priority7},
    {"HigherPriorityAndFinal8", SequencePriorities::HigherPriorityAndFinal8},
}};

constexpr std::array<pair<string_view, SequenceRunningModes>, 3> kRunningModes = {{
    {"None", SequenceRunningModes::None},
    {"Background", SequenceRunningModes::Background},
    {"Running", SequenceRunningModes::Running},
}};

constexpr std::array<pair<string_view, SequenceEndModes>, 6> kEndModes = {{
    {"None", SequenceEndModes::None},
    {"Success", SequenceEndModes::Success},
    {"Error", SequenceEndModes::Error},
    {"Overriden", SequenceEndModes::Overriden},
    {"OnlineSync", SequenceEndModes::OnlineSync},
    {"Cancel", SequenceEndModes::Cancel},
}};

// Walks the table from the front and returns the first match as an owned string, so if a value
// were listed twice the earlier name would win.
template <class E, size_t N>
std::string NameOf(const std::array<pair<string_view, E>, N>& names, E value) {
    for (const auto& [name, candidate] : names) {
        if (candidate == value)
            return std::string(name);
    }
    // A cast such as static_cast<SequenceTypes>(40) matches no row and comes out as "40".
    return std::to_string(static_cast<int32_t>(value));
}

template <class E, size_t N>
bool Defined(const std::array<pair<string_view, E>, N>& names, E value) {
    for (const auto& entry : names) {
        if (entry.second == value)
            return true;
    }
    return false;
}

}  // namespace

std::string ToString(SequenceTypes value) {
    return NameOf(kTypes, value);
}
std::string ToString(SequencePriorities value) {
    return NameOf(kPriorities, value);
}
std::string ToString(SequenceRunningModes value) {
    return NameOf(kRunningModes, value);
}
std::string ToString(SequenceEndModes value) {
    return NameOf(kEndModes, value);
}

bool IsDefined(SequenceTypes value) {
    return Defined(kTypes, value);
}
bool IsDefined(SequenceEndModes value) {
    return Defined(kEndModes, value);
}

// The span points into a constexpr table with static storage, so callers may keep it for the whole
// run without copying.
std::span<const std::pair<std::string_view, SequenceTypes>> SequenceTypeNames() {
    return kTypes;
}
std::span<const std::pair<std::string_view, SequencePriorities>> SequencePriorityNames() {
    return kPriorities;
}

}  // namespace game
