// How hard a hit throws its target about, as a flag set: an attack may carry
// several forces and the target's state picks one of them.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "core/util/FlagEnum.h"

namespace game {

enum class HitForceTypes : int {
    None = 0,
    LightAdditive = 1,
    Light = 2,
    KnockBack = 4,
    KnockDown = 8,
};
GAME_FLAG_ENUM_OPERATORS(HitForceTypes)

inline constexpr std::pair<std::string_view, HitForceTypes> kHitForceTypesNames[] = {
    {"None", HitForceTypes::None},           {"LightAdditive", HitForceTypes::LightAdditive},
    {"Light", HitForceTypes::Light},         {"KnockBack", HitForceTypes::KnockBack},
    {"KnockDown", HitForceTypes::KnockDown},
};
constexpr std::span<const std::pair<std::string_view, HitForceTypes>> EnumNames(HitForceTypes) {
    return kHitForceTypesNames;
}

}  // namespace game
