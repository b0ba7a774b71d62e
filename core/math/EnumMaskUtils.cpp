#include "core/math/EnumMaskUtils.h"

#include <array>

namespace game {

namespace {

constexpr std::array<HitForceTypes, 4> kForcesStrongestFirst = {
    HitForceTypes::KnockDown, HitForceTypes::KnockBack, HitForceTypes::Light,
    HitForceTypes::LightAdditive};

}  // namespace

bool EnumMaskUtils::HasDamageGroupInFlaggedEnum(DamageGroups group, DamageGroups validGroups) {
    if (group != DamageGroups::None && ToBits(validGroups & DamageGroups::All) != 0)
        return true;
    return ToBits(group & validGroups) != 0;
}

bool EnumMaskUtils::HasMoreThanOneHitForceTypeEnabled(HitForceTypes forces) {
    const auto bits = static_cast<unsigned>(ToBits(forces));
    return (bits & (bits - 1)) != 0;
}

HitForceTypes EnumMaskUtils::GetHighestHitForceType(HitForceTypes forces) {
    for (HitForceTypes f : kForcesStrongestFirst) {
        if (ToBits(forces & f) != 0)
            return f;
    }
    return HitForceTypes::None;
}

HitForceTypes EnumMaskUtils::GetLowestHitForceType(HitForceTypes forces) {
    for (auto it = kForcesStrongestFirst.rbegin(); it != kForcesStrongestFirst.rend(); ++it) {
        if (ToBits(forces & *it) != 0)
            return *it;
    }
    return HitForceTypes::None;
}

}  // namespace game
