// Flag tests on the game's flag sets: slot types, damage groups and the hit
// forces an attack carries. Each works on any flag enumeration with the
// operators of core/util/FlagEnum.h and the members it names, so core needs
// none of the folders that define the sets.
#pragma once

#include <array>

namespace game {

class EnumMaskUtils {
public:
    EnumMaskUtils() = delete;

    // Any bit in common.
    template <class SlotTypes>
    static bool HasInventorySlotTypeInFlaggedEnum(SlotTypes type, SlotTypes validTypes) {
        return ToBits(type & validTypes) != 0;
    }
    // A group other than None is in a set holding All, or shares a bit with
    // it. Groups: a set with the members None and All.
    template <class Groups>
    static bool HasDamageGroupInFlaggedEnum(Groups group, Groups validGroups) {
        if (group != Groups::None && ToBits(validGroups & Groups::All) != 0)
            return true;
        return ToBits(group & validGroups) != 0;
    }
    template <class Forces>
    static bool HasMoreThanOneHitForceTypeEnabled(Forces forces) {
        const auto bits = static_cast<unsigned>(ToBits(forces));
        return (bits & (bits - 1)) != 0;
    }
    // The strongest (or weakest) of KnockDown, KnockBack, Light and
    // LightAdditive in the set; None when it holds none of them. Forces: a
    // set with those members and None.
    template <class Forces>
    static Forces GetHighestHitForceType(Forces forces) {
        for (Forces f : StrongestFirst<Forces>()) {
            if (ToBits(forces & f) != 0)
                return f;
        }
        return Forces::None;
    }
    template <class Forces>
    static Forces GetLowestHitForceType(Forces forces) {
        const std::array<Forces, 4> order = StrongestFirst<Forces>();
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (ToBits(forces & *it) != 0)
                return *it;
        }
        return Forces::None;
    }

private:
    template <class Forces>
    static constexpr std::array<Forces, 4> StrongestFirst() {
        return {Forces::KnockDown, Forces::KnockBack, Forces::Light, Forces::LightAdditive};
    }
};

}  // namespace game
