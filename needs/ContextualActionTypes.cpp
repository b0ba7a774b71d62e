/*
 * Turns the two enums into text and checks raw type values. Both ToString overloads search their
 * table through one template, and the same tables are handed out to readers, so names written and
 * names read agree.
 */
#include "needs/ContextualActionTypes.h"

#include <array>

namespace game {

namespace {

using std::pair;
using std::string_view;

// A new type needs a row here, a larger array size and a new upper bound in IsDefined. A size
// larger than the number of rows would add entries with an empty name and the value None.
constexpr std::array<pair<string_view, ContextualActionTypes>, 13> kTypes = {{
    {"None", ContextualActionTypes::None},
    {"Loot", ContextualActionTypes::Loot},
    {"Gather", ContextualActionTypes::Gather},
    {"WindowInteraction", ContextualActionTypes::WindowInteraction},
    {"InteractiveElement", ContextualActionTypes::InteractiveElement},
    {"RepairKeyLock", ContextualActionTypes::RepairKeyLock},
    {"Pickup", ContextualActionTypes::Pickup},
    {"Bench", ContextualActionTypes::Bench},
    {"Fireplace", ContextualActionTypes::Fireplace},
    {"SneakAttack", ContextualActionTypes::SneakAttack},
    {"Dummy", ContextualActionTypes::Dummy},
    {"Sleep", ContextualActionTypes::Sleep},
    {"ShortcutGate", ContextualActionTypes::ShortcutGate},
}};

constexpr std::array<pair<string_view, ContextualActionPriorities>, 7> kPriorities = {{
    {"None", ContextualActionPriorities::None},
    {"Priority1Max", ContextualActionPriorities::Priority1Max},
    {"Priority2", ContextualActionPriorities::Priority2},
    {"Priority3", ContextualActionPriorities::Priority3},
    {"Priority4", ContextualActionPriorities::Priority4},
    {"Priority5", ContextualActionPriorities::Priority5},
    {"Priority6", ContextualActionPriorities::Priority6},
}};

// Scans the table in order and returns the first match. A priority of 9 has no row and comes out
// as "9"; the widening cast lets one template serve both underlying types.
template <class E, size_t N>
std::string NameOf(const std::array<pair<string_view, E>, N>& table, E value) {
    for (const auto& [name, v] : table) {
        if (v == value)
            return std::string(name);
    }
    return std::to_string(static_cast<long long>(value));
}

}  // namespace

std::string ToString(ContextualActionTypes value) {
    return NameOf(kTypes, value);
}

std::string ToString(ContextualActionPriorities value) {
    return NameOf(kPriorities, value);
}

bool IsDefined(ContextualActionTypes value) {
    // Works because the values run from 0 to 12 without a gap: 12 passes and 13 fails. The
    // unsigned byte makes a lower bound needless.
    return static_cast<uint8_t>(value) <= static_cast<uint8_t>(ContextualActionTypes::ShortcutGate);
}

// The span views a static table, so it stays valid for the whole run and the caller owns nothing.
std::span<const std::pair<std::string_view, ContextualActionTypes>> ContextualActionTypeNames() {
    return kTypes;
}

std::span<const std::pair<std::string_view, ContextualActionPriorities>>
ContextualActionPriorityNames() {
    return kPriorities;
}

}  // namespace game
