// A gathering tool (axe, pickaxe): a melee weapon that world interaction asks
// for at gather sources; the take-everything transfer does not equip it.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "items/definitions/WeaponSO.h"

namespace game {

// What a source is gathered with: mining (stone and ore), cutting (wood) or
// bare hands (no tool needed).
enum class ToolFamilyTypes : int32_t {
    None = 0,
    Mining = 1,
    Cut = 2,
    Hands = 3,
};

inline constexpr std::pair<std::string_view, ToolFamilyTypes> kToolFamilyTypesNames[] = {
    {"None", ToolFamilyTypes::None},
    {"Mining", ToolFamilyTypes::Mining},
    {"Cut", ToolFamilyTypes::Cut},
    {"Hands", ToolFamilyTypes::Hands},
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
    // The melee weapon's set-up, then the keyword of the tool family, so
    // queries by keyword find the tools of a family.
    void Init() const override;

    ToolFamilyTypes ToolFamilyType() const { return m_toolFamilyType; }

protected:
    ToolFamilyTypes m_toolFamilyType = ToolFamilyTypes::None;
};

}  // namespace game
