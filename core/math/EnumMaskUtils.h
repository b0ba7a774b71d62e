// Flag tests on the game's flag sets: slot types, damage groups and the hit
// forces an attack carries.
#pragma once

#include "combat/DamageGroups.h"
#include "combat/HitForceTypes.h"
#include "items/inventory/InventorySlotType.h"

namespace game {

class EnumMaskUtils {
public:
    EnumMaskUtils() = delete;

    // Any bit in common.
    static bool HasInventorySlotTypeInFlaggedEnum(InventorySlotType type,
                                                  InventorySlotType validTypes) {
        return ToBits(type & validTypes) != 0;
    }
    // A group other than None is in a set holding All, or shares a bit with it.
    static bool HasDamageGroupInFlaggedEnum(DamageGroups group, DamageGroups validGroups);
    static bool HasMoreThanOneHitForceTypeEnabled(HitForceTypes forces);
    // The strongest (or weakest) of KnockDown, KnockBack, Light and
    // LightAdditive in the set; None when it holds none of them.
    static HitForceTypes GetHighestHitForceType(HitForceTypes forces);
    static HitForceTypes GetLowestHitForceType(HitForceTypes forces);
};

}  // namespace game
