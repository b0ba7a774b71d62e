// The enumerations that every behaviour of an actor speaks: which sequence
// family, how strongly it claims the actor, how it is playing and why it ended.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace game {

// One template per type per actor. None stands for the absence of a sequence
// wherever a type is reported.
enum class SequenceTypes : int32_t {
    None = 0,
    ThrowGrenade = 1,
    Consume = 2,
    Attach = 3,
    RangeWeapon = 4,
    MeleeWeapon = 5,
    Condition = 6,
    Damage = 7,
    Death = 8,
    ContextualAction = 9,
    PlayerOpenWindow = 10,
    Interrupt = 11,
    CommanderMode = 12,
    Construction = 13,
    SimpleAnim = 14,
    WorldMap = 15,
    Intro = 16,
    Travel = 17,
    RollSkill = 18,
    GenericAnim = 19,
    SneakAttack = 20,
    SneakAttackReceived = 21,
    GenericAnimHighPriority = 22,
};

// Compared as numbers: a higher number wins.
enum class SequencePriorities : int32_t {
    None = 0,
    LowestPriority1 = 1,
    Priority2 = 2,
    Priority3 = 3,
    Priority4 = 4,
    Priority5 = 5,
    Priority6 = 6,
    Priority7 = 7,
    HigherPriorityAndFinal8 = 8,
};

enum class SequenceRunningModes : int32_t {
    None = 0,        // not playing; the instance is free
    Background = 1,  // playing beside the actor's foreground sequence
    Running = 2,     // playing as the actor's foreground sequence
};

// Why a sequence or a step ended. Every mode but Success counts as cancelled.
enum class SequenceEndModes : int32_t {
    None = 0,
    Success = 1,
    Error = 2,
    Overriden = 3,   // replaced by another sequence or step, or stopped from outside
    OnlineSync = 4,  // following the state received from the peer that runs the actor
    Cancel = 5,      // the actor was recycled
};

// The names, as logs and content write them; a value without a name is
// written as its number.
std::string ToString(SequenceTypes value);
std::string ToString(SequencePriorities value);
std::string ToString(SequenceRunningModes value);
std::string ToString(SequenceEndModes value);

// Whether a number read from a stream names a value of the enumeration.
bool IsDefined(SequenceTypes value);
bool IsDefined(SequenceEndModes value);

// Name tables for content readers (JsonReader::RequiredEnum).
std::span<const std::pair<std::string_view, SequenceTypes>> SequenceTypeNames();
std::span<const std::pair<std::string_view, SequencePriorities>> SequencePriorityNames();

}  // namespace game
