// A gathering tool (axe, pickaxe): a melee weapon that world interaction asks
// for at gather sources; the take-everything transfer does not equip it.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "items/definitions/WeaponSO.h"

namespace game {

// What a tool gathers with: cutting (wood) or mining (stone and ore).
enum class ToolFamilyTypes : int32_t {
    None = 0,
    Cut = 1,
    Mining = 2,
};

inline constexpr std::pair<std::string_view, ToolFamilyTypes> kToolFamilyTypesNames[] = {
    {"None", ToolFamilyTypes::None},
    {"Cut", ToolFamilyTypes::Cut},
    {"Mining", ToolFamilyTypes::Mining},
};

constexpr std::span<const std::pair<std::string_view, ToolFamilyTypes>> EnumNames(ToolFamilyTypes) {
    return kToolFamilyTypesNames;
}

constexpr std::string_view EnumTypeName(ToolFamilyTypes) {
    return "ToolFamilyTypes";
}

class ToolItemSO : public MeleeWeaponSO {
public:
    // "m_toolFamilyType", optional (None).
    void Deserialize(platform::JsonReader& reader) override;

    ToolFamilyTypes ToolFamilyType() const { return m_toolFamilyType; }

protected:
    ToolFamilyTypes m_toolFamilyType = ToolFamilyTypes::None;
};

}  // namespace game
