// The kind of a whole inventory, and why an inventory told its listeners that
// it changed.
#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace game {

// Consecutive numbers, not flags like the slot types: an inventory has exactly one kind. Combining
// values with | would give another kind, as 1 | 2 is 3, which is Chest.
enum class InventoryTypes : int {
    None = 0,
    Equipment = 1,
    Bag = 2,
    Chest = 3,
    Global = 4,
    Bench = 5,
    Safe = 6,
    Enemy = 7,
    Loot = 8,
    Zombie = 9,
    PickableWeapon = 10,
};

// Maintained by hand beside the enum; a kind added above without an entry here would have no name
// to be found.
inline constexpr std::pair<std::string_view, InventoryTypes> kInventoryTypesNames[] = {
    {"None", InventoryTypes::None},
    {"Equipment", InventoryTypes::Equipment},
    {"Bag", InventoryTypes::Bag},
    {"Chest", InventoryTypes::Chest},
    {"Global", InventoryTypes::Global},
    {"Bench", InventoryTypes::Bench},
    {"Safe", InventoryTypes::Safe},
    {"Enemy", InventoryTypes::Enemy},
    {"Loot", InventoryTypes::Loot},
    {"Zombie", InventoryTypes::Zombie},
    {"PickableWeapon", InventoryTypes::PickableWeapon},
};
// The unnamed parameter only selects the overload, so generic code can pass any value of the enum.
// The span refers to a constant with static lifetime and stays valid.
constexpr std::span<const std::pair<std::string_view, InventoryTypes>> EnumNames(InventoryTypes) {
    return kInventoryTypesNames;
}

// Also plain numbers, so one value states a single reason and cannot hold two at once.
enum class InventoryChangedReasons : int {
    None = 0,
    SlotsAdded = 1,
    SlotsRemoved = 2,
    ItemAdded = 3,
    ItemRemoved = 4,
    ItemQuantityChanged = 5,
    InventoryNameOrColorChanged = 6,
};

// Needs a matching entry whenever a reason is added above.
inline constexpr std::pair<std::string_view, InventoryChangedReasons>
    kInventoryChangedReasonsNames[] = {
        {"None", InventoryChangedReasons::None},
        {"SlotsAdded", InventoryChangedReasons::SlotsAdded},
        {"SlotsRemoved", InventoryChangedReasons::SlotsRemoved},
        {"ItemAdded", InventoryChangedReasons::ItemAdded},
        {"ItemRemoved", InventoryChangedReasons::ItemRemoved},
        {"ItemQuantityChanged", InventoryChangedReasons::ItemQuantityChanged},
        {"InventoryNameOrColorChanged", InventoryChangedReasons::InventoryNameOrColorChanged},
};
constexpr std::span<const std::pair<std::string_view, InventoryChangedReasons>> EnumNames(
    InventoryChangedReasons) {
    return kInventoryChangedReasonsNames;
}

}  // namespace game
