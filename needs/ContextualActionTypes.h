// The kinds of world interaction and their priorities. A source declares one
// type; the target on its object says whether it answers for it, and the
// contextual action sequence turns it into one step. Stored as a byte in sync
// payloads, so the numbers never change.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace game {

enum class ContextualActionTypes : uint8_t {
    None = 0,
    Loot = 1,
    Gather = 2,
    WindowInteraction = 3,
    InteractiveElement = 4,
    RepairKeyLock = 5,
    Pickup = 6,
    Bench = 7,
    Fireplace = 8,
    SneakAttack = 9,
    Dummy = 10,
    Sleep = 11,
    ShortcutGate = 12,
};

// Carried for a source's text form only; the choice of a source ignores it.
enum class ContextualActionPriorities : int32_t {
    None = 0,
    Priority1Max = 1,
    Priority2 = 2,
    Priority3 = 3,
    Priority4 = 4,
    Priority5 = 5,
    Priority6 = 6,
};

// The names, as logs and content write them; a value without a name is
// written as its number.
std::string ToString(ContextualActionTypes value);
std::string ToString(ContextualActionPriorities value);
// Whether a byte read from a stream names a type.
bool IsDefined(ContextualActionTypes value);

// Name tables for content readers (JsonReader enums by name).
std::span<const std::pair<std::string_view, ContextualActionTypes>> ContextualActionTypeNames();
std::span<const std::pair<std::string_view, ContextualActionPriorities>>
ContextualActionPriorityNames();

}  // namespace game
