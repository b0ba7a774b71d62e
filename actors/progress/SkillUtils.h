// Puts the learned skills' modifiers where they belong: the survivor's own
// stats, or the stats of the equipped items that a skill improves. Called by
// the survivor whenever its learned list is set.
#pragma once

#include <span>

#include "items/definitions/ItemIds.h"

namespace game {

class ActorStatModule;
class SkillSO;

// One equipped item (primary or secondary) and its stat module.
struct EquippedItemStats {
    ItemIds m_itemId = ItemIds::None;
    ActorStatModule* m_statModule = nullptr;  // null: nothing equipped there
};

class SkillUtils {
public:
    // The item's Skill modifiers go; then the modifiers of every learned
    // skill that improves equipment and accepts the item's id come in with
    // context Skill. Null entries of `skills` are skipped.
    static void ApplySkillsToItem(ActorStatModule& itemStats, ItemIds item,
                                  std::span<const SkillSO* const> skills);
    // The survivor's Skill modifiers go, the equipped items get theirs anew,
    // then every present skill with a type that does not improve equipment
    // adds its modifiers to the survivor with context Skill. For the local
    // player the items' extra stack size becomes the whole-number part of
    // the resulting StackSizeBonus (0 without that stat).
    static void ApplySkills(ActorStatModule& survivorStats,
                            std::span<const EquippedItemStats> equippedItems,
                            std::span<const SkillSO* const> skills, bool isLocalPlayer);
};

}  // namespace game
