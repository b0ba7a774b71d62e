// Which items a slot accepts, and which slots an item fits, as a flag set.
// None is a real bit (1), not zero; two types match when they share a bit.
#pragma once

#include <span>
#include <string_view>
#include <utility>

#include "core/util/FlagEnum.h"

namespace game {

enum class InventorySlotType : int {
    None = 1,
    All = 2,
    UsableItem = 4,
    Head = 8,
    Chest = 16,
    Feet = 32,
    Legs = 64,
    MainWeapon = 128,
    Bag = 256,
};
GAME_FLAG_ENUM_OPERATORS(InventorySlotType)

// Every slot type bit above: a definition's slot type uses no other.
inline constexpr int kKnownSlotTypeBits = 511;

inline constexpr std::pair<std::string_view, InventorySlotType> kInventorySlotTypeNames[] = {
    {"None", InventorySlotType::None},
    {"All", InventorySlotType::All},
    {"UsableItem", InventorySlotType::UsableItem},
    {"Head", InventorySlotType::Head},
    {"Chest", InventorySlotType::Chest},
    {"Feet", InventorySlotType::Feet},
    {"Legs", InventorySlotType::Legs},
    {"MainWeapon", InventorySlotType::MainWeapon},
    {"Bag", InventorySlotType::Bag},
};
constexpr std::span<const std::pair<std::string_view, InventorySlotType>> EnumNames(
    InventorySlotType) {
    return kInventorySlotTypeNames;
}

}  // namespace game
