// The folding step of a stat's total, the merge of an equipped item's stats
// into its owner's module, and the texts of stats and modifiers that
// tooltips and stat rows show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "actors/stats/ActorStatModifier.h"

namespace platform {
class JsonReader;
}

namespace game {

class ActorStat;
class ActorStatModule;
class BaseStatUI;
class InventoryItemSO;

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
    // An optional array of such modifiers under `key`, appended to `out`; a
    // bad element is reported and left out.
    static void ReadModifiers(platform::JsonReader& reader, std::string_view key,
                              std::vector<ActorStatModifierPtr>& out);

    static constexpr std::string_view DAMAGE_STAT_NAME_KEY = "DAMAGE_STAT_NAME_KEY";
    static constexpr std::string_view PROJECTILES = "PROJECTILES";

    // The total, with "%" after it for every stat but Health.
    static std::string GetTotalValueFormat(const ActorStat& stat);
    // base x multiplication (x 100 and "%" for a percentage stat, "s" after a
    // time stat), then the sum of the modifiers' contributions signed and in
    // the palette's positive or negative stat colour; nothing for a sum of 0.
    // "null" for a null stat.
    static std::string GetTotalValueSplitFormat(const ActorStat* stat, float multiplication);
    // "15% base", "100% total", or the added value; an unknown operator is
    // logged and gives "".
    static std::string GetValueFormat(const ActorStatModifier& modifier);
    // "{calculated}, {GetValueFormat}" for the multiplications; otherwise
    // GetValueFormat alone.
    static std::string GetCalculatedValueFormat(const ActorStatModifier& modifier,
                                                float valueCalculated);
    // Fills one stat row of an item's tooltip or recipe panel: the stat's
    // icon, its localized name in upper case and its split value. A ranged
    // weapon's damage is scaled by its projectiles per shot (in an info
    // tooltip shown as "<split> x 8 projectiles" instead); a bow's
    // ammunition row of at most 1 is not shown. False, and the row left
    // alone, when it is not shown or an input is missing (logged).
    static bool CustomInitializeStatUI(const InventoryItemSO* item, const ActorStat* stat,
                                       BaseStatUI* ui, const ActorStatModule* module,
                                       bool infoTooltip);
};

}  // namespace game
