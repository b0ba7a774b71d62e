// The folding step of a stat's total and the merge of an equipped item's
// stats into its owner's module.
#pragma once

#include <string_view>
#include <vector>

#include "actors/stats/ActorStatModifier.h"

namespace platform {
class JsonReader;
}

namespace game {

class ActorStat;
class ActorStatModule;

class ActorStatUtils {
public:
    // Applies one modifier to the running total `current`. Add adds its
    // value; BaseMultiplication adds base x (value - 1), scaling the base and
    // not the running total; TotalMultiplication multiplies the total and
    // records the multiplier as its contribution. A modifier of another stat
    // type or an unknown operator contributes 0 and gives false.
    static bool GetCalculatedValue(const ActorStatModifier& modifier, const ActorStat& stat,
                                   float& current, float& contribution);
    // Add: value >= 0; the multiplications: value >= 1.
    static bool IsPositiveModifier(const ActorStatModifier& modifier);
    // One modifier per stat of `mainModule` whose type `moduleToMerge` also
    // has with a merge operator: that operator and the other stat's total,
    // tagged with `context` and the source module. `modifiers` is emptied and
    // refilled; with `autoApplyModifiers` each is added to the main module as
    // Merged. The caller keeps the list to remove exactly those records later.
    static bool MergeActorStatsModules(ActorStatModule& mainModule, ActorStatModule& moduleToMerge,
                                       std::vector<ActorStatModifierPtr>& modifiers,
                                       std::string_view context, bool autoApplyModifiers);

    // Reads one modifier written in a definition or template as
    // { "m_actorStatType", "m_actorStatOperator", "m_value" }; a missing field
    // or an unknown name is reported on the element and gives null.
    static ActorStatModifierPtr ReadModifier(platform::JsonReader& element);
};

}  // namespace game
