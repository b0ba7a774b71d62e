// The enumerations that describe an item definition (what it is, how rare,
// how it is used and held) and the loot filter of item queries. Values are
// stored in saves and definitions by number or name, so they never change.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Format.h"

namespace game {

// ItemQuery reads None as "no category filter", so a query cannot ask for items whose category is
// None. Related kinds do not have neighbouring numbers: CommonZombies is 13 while UncommonZombies
// and SpecialZombies are 22 and 23, so a test for a group has to name its members rather than
// compare a range. A new member needs an unused number and a row in the name table below.
enum class ItemCategories : int32_t {
    None = 0,
    Weapon = 1,
    Consumable = 2,
    Clothes = 3,
    Tool = 4,
    Bag = 5,
    Floor = 6,
    Wall = 7,
    Anchorable = 8,
    Resources = 9,
    Building = 10,
    Door = 11,
    BuildingDoor = 12,
    CommonZombies = 13,
    GatherSource = 14,
    Loot = 15,
    CitySurvivor = 16,
    Technology = 17,
    Player = 18,
    Walkie = 19,
    DestroyableScenario = 20,
    Attachable = 21,
    UncommonZombies = 22,
    SpecialZombies = 23,
    AggressiveAnimals = 24,
    PassiveAnimals = 25,
};

// Nothing ties this table to the enumeration at compile time. A member without a row still
// compiles, but EnumValueName then returns "" for it, EnumKeyword ends at the colon and
// ParseEnumValue cannot yield it. Lookups scan the rows and compare values, so row order has no
// effect on the result and the numbers need not be contiguous. The same holds for the other name
// tables here.
inline constexpr std::pair<std::string_view, ItemCategories> kItemCategoriesNames[] = {
    {"None", ItemCategories::None},
    {"Weapon", ItemCategories::Weapon},
    {"Consumable", ItemCategories::Consumable},
    {"Clothes", ItemCategories::Clothes},
    {"Tool", ItemCategories::Tool},
    {"Bag", ItemCategories::Bag},
    {"Floor", ItemCategories::Floor},
    {"Wall", ItemCategories::Wall},
    {"Anchorable", ItemCategories::Anchorable},
    {"Resources", ItemCategories::Resources},
    {"Building", ItemCategories::Building},
    {"Door", ItemCategories::Door},
    {"BuildingDoor", ItemCategories::BuildingDoor},
    {"CommonZombies", ItemCategories::CommonZombies},
    {"GatherSource", ItemCategories::GatherSource},
    {"Loot", ItemCategories::Loot},
    {"CitySurvivor", ItemCategories::CitySurvivor},
    {"Technology", ItemCategories::Technology},
    {"Player", ItemCategories::Player},
    {"Walkie", ItemCategories::Walkie},
    {"DestroyableScenario", ItemCategories::DestroyableScenario},
    {"Attachable", ItemCategories::Attachable},
    {"UncommonZombies", ItemCategories::UncommonZombies},
    {"SpecialZombies", ItemCategories::SpecialZombies},
    {"AggressiveAnimals", ItemCategories::AggressiveAnimals},
    {"PassiveAnimals", ItemCategories::PassiveAnimals},
};

// The parameter has no name because its value is not read: its type alone picks the overload,
// which lets the templates at the end of the header call EnumNames on any of these enumerations.
// Argument-dependent lookup finds the function because it sits in the enumeration's own namespace.
// The span refers to an inline constexpr array that lives as long as the program, so callers may
// keep it.
constexpr std::span<const std::pair<std::string_view, ItemCategories>> EnumNames(ItemCategories) {
    return kItemCategoriesNames;
}

// This text becomes the part before the colon in EnumKeyword, as in "ItemCategories:Weapon". It
// has to change together with any stored keyword text that uses it, and renaming the type does not
// update it.
constexpr std::string_view EnumTypeName(ItemCategories) {
    return "ItemCategories";
}

// The numeric order carries meaning: ItemQuery compares rarities with < and >, so a rarer grade
// needs a higher number. None is both the lowest value and the query's mark for an open bound. An
// item of rarity None therefore fails a minimum of R1 (0 < 1) but passes a query that has only a
// maximum.
enum class Rarity : int32_t {
    None = 0,
    R1 = 1,
    R2 = 2,
    R3 = 3,
    R4 = 4,
    R5 = 5,
};

inline constexpr std::pair<std::string_view, Rarity> kRarityNames[] = {
    {"None", Rarity::None}, {"R1", Rarity::R1}, {"R2", Rarity::R2},
    {"R3", Rarity::R3},     {"R4", Rarity::R4}, {"R5", Rarity::R5},
};

constexpr std::span<const std::pair<std::string_view, Rarity>> EnumNames(Rarity) {
    return kRarityNames;
}

// Adding a Rarity to a query with + sets both rarity bounds. To test for the keyword "Rarity:R3"
// instead, pass the value to AddKeyword.
constexpr std::string_view EnumTypeName(Rarity) {
    return "Rarity";
}

// Plain numbers, not bit flags: Constructible is 3, which is also Usable | Equipable, so members
// must not be combined with bit operations.
enum class ItemsActionType : int32_t {
    None = 0,
    Usable = 1,
    Equipable = 2,
    Constructible = 3,
    Food = 4,
    Drink = 5,
};

inline constexpr std::pair<std::string_view, ItemsActionType> kItemsActionTypeNames[] = {
    {"None", ItemsActionType::None},           {"Usable", ItemsActionType::Usable},
    {"Equipable", ItemsActionType::Equipable}, {"Constructible", ItemsActionType::Constructible},
    {"Food", ItemsActionType::Food},           {"Drink", ItemsActionType::Drink},
};

constexpr std::span<const std::pair<std::string_view, ItemsActionType>> EnumNames(ItemsActionType) {
    return kItemsActionTypeNames;
}

constexpr std::string_view EnumTypeName(ItemsActionType) {
    return "ItemsActionType";
}

// None is zero, so a value-initialised ItemFamilyType means no family.
enum class ItemFamilyType : int32_t {
    None = 0,
    Health = 1,
    HealOverTime = 2,
};

inline constexpr std::pair<std::string_view, ItemFamilyType> kItemFamilyTypeNames[] = {
    {"None", ItemFamilyType::None},
    {"Health", ItemFamilyType::Health},
    {"HealOverTime", ItemFamilyType::HealOverTime},
};

constexpr std::span<const std::pair<std::string_view, ItemFamilyType>> EnumNames(ItemFamilyType) {
    return kItemFamilyTypeNames;
}

constexpr std::string_view EnumTypeName(ItemFamilyType) {
    return "ItemFamilyType";
}

// Ranged, Melee and Throwable each have a finer enumeration below, while Trap has none. Nothing
// here ties the two levels together, so code that sets a WeaponType and a MeleeWeaponType has to
// keep them consistent itself.
enum class WeaponType : int32_t {
    None = 0,
    Ranged = 1,
    Melee = 2,
    Throwable = 3,
    Trap = 4,
};

inline constexpr std::pair<std::string_view, WeaponType> kWeaponTypeNames[] = {
    {"None", WeaponType::None},   {"Ranged", WeaponType::Ranged},
    {"Melee", WeaponType::Melee}, {"Throwable", WeaponType::Throwable},
    {"Trap", WeaponType::Trap},
};

constexpr std::span<const std::pair<std::string_view, WeaponType>> EnumNames(WeaponType) {
    return kWeaponTypeNames;
}

constexpr std::string_view EnumTypeName(WeaponType) {
    return "WeaponType";
}

// Unarmed is a member in its own right and differs from None, which stands for no melee type at
// all.
enum class MeleeWeaponType : int32_t {
    None = 0,
    Club = 1,
    Knife = 2,
    Sword = 3,
    Axe = 4,
    Chainsaw = 5,
    Spear = 6,
    Unarmed = 7,
    Special = 8,
};

// "Special" is also a member name in the ranged and throwable tables, so a bare name does not
// identify a value across enumerations. EnumKeyword keeps them apart by the type name:
// "MeleeWeaponType:Special" against "RangedWeaponType:Special".
inline constexpr std::pair<std::string_view, MeleeWeaponType> kMeleeWeaponTypeNames[] = {
    {"None", MeleeWeaponType::None},       {"Club", MeleeWeaponType::Club},
    {"Knife", MeleeWeaponType::Knife},     {"Sword", MeleeWeaponType::Sword},
    {"Axe", MeleeWeaponType::Axe},         {"Chainsaw", MeleeWeaponType::Chainsaw},
    {"Spear", MeleeWeaponType::Spear},     {"Unarmed", MeleeWeaponType::Unarmed},
    {"Special", MeleeWeaponType::Special},
};

constexpr std::span<const std::pair<std::string_view, MeleeWeaponType>> EnumNames(MeleeWeaponType) {
    return kMeleeWeaponTypeNames;
}

constexpr std::string_view EnumTypeName(MeleeWeaponType) {
    return "MeleeWeaponType";
}

// Special is 9 and Crossbow is 10, so Special does not mark the end of the range and Crossbow is
// not numbered next to Bow.
enum class RangedWeaponType : int32_t {
    None = 0,
    Bow = 1,
    Pistol = 2,
    SubMachineGun = 3,
    Assault = 4,
    MachineGun = 5,
    Shotgun = 6,
    SniperRifle = 7,
    Heavy = 8,
    Special = 9,
    Crossbow = 10,
};

inline constexpr std::pair<std::string_view, RangedWeaponType> kRangedWeaponTypeNames[] = {
    {"None", RangedWeaponType::None},         {"Bow", RangedWeaponType::Bow},
    {"Pistol", RangedWeaponType::Pistol},     {"SubMachineGun", RangedWeaponType::SubMachineGun},
    {"Assault", RangedWeaponType::Assault},   {"MachineGun", RangedWeaponType::MachineGun},
    {"Shotgun", RangedWeaponType::Shotgun},   {"SniperRifle", RangedWeaponType::SniperRifle},
    {"Heavy", RangedWeaponType::Heavy},       {"Special", RangedWeaponType::Special},
    {"Crossbow", RangedWeaponType::Crossbow},
};

constexpr std::span<const std::pair<std::string_view, RangedWeaponType>> EnumNames(
    RangedWeaponType) {
    return kRangedWeaponTypeNames;
}

constexpr std::string_view EnumTypeName(RangedWeaponType) {
    return "RangedWeaponType";
}

// Special is 2 here but 8 for melee and 9 for ranged weapons, so a stored number means nothing
// without knowing which enumeration it belongs to.
enum class ThrowableWeaponType : int32_t {
    None = 0,
    Grenade = 1,
    Special = 2,
};

inline constexpr std::pair<std::string_view, ThrowableWeaponType> kThrowableWeaponTypeNames[] = {
    {"None", ThrowableWeaponType::None},
    {"Grenade", ThrowableWeaponType::Grenade},
    {"Special", ThrowableWeaponType::Special},
};

constexpr std::span<const std::pair<std::string_view, ThrowableWeaponType>> EnumNames(
    ThrowableWeaponType) {
    return kThrowableWeaponTypeNames;
}

constexpr std::string_view EnumTypeName(ThrowableWeaponType) {
    return "ThrowableWeaponType";
}

enum class ClothesTypesEnum : int32_t {
    None = 0,
    Head = 1,
    Chest = 2,
    Trousers = 3,
    Feet = 4,
};

inline constexpr std::pair<std::string_view, ClothesTypesEnum> kClothesTypesEnumNames[] = {
    {"None", ClothesTypesEnum::None},   {"Head", ClothesTypesEnum::Head},
    {"Chest", ClothesTypesEnum::Chest}, {"Trousers", ClothesTypesEnum::Trousers},
    {"Feet", ClothesTypesEnum::Feet},
};

constexpr std::span<const std::pair<std::string_view, ClothesTypesEnum>> EnumNames(
    ClothesTypesEnum) {
    return kClothesTypesEnumNames;
}

// The "Enum" ending is part of the keyword: Head gives "ClothesTypesEnum:Head".
constexpr std::string_view EnumTypeName(ClothesTypesEnum) {
    return "ClothesTypesEnum";
}

// DefenseTech (8) and CityDefenseTech (15) are separate members. Lookups compare whole names, so
// one is not mistaken for the other although the first name is contained in the second.
enum class TechnologyTypes : int32_t {
    None = 0,
    ArmoryTech = 1,
    InfirmaryTech = 2,
    FoundryTech = 3,
    MeleeTech = 4,
    BunkhouseTech = 5,
    WoodTech = 6,
    StoneTech = 7,
    DefenseTech = 8,
    RadioTech = 9,
    TailorTech = 10,
    LaboratoryTech = 11,
    KitchenTech = 12,
    FarmTech = 13,
    RainCatcherTech = 14,
    CityDefenseTech = 15,
    FireplaceTech = 16,
};

// The names keep their "Tech" ending: "ArmoryTech" parses to 1, while "Armory" parses to nothing.
inline constexpr std::pair<std::string_view, TechnologyTypes> kTechnologyTypesNames[] = {
    {"None", TechnologyTypes::None},
    {"ArmoryTech", TechnologyTypes::ArmoryTech},
    {"InfirmaryTech", TechnologyTypes::InfirmaryTech},
    {"FoundryTech", TechnologyTypes::FoundryTech},
    {"MeleeTech", TechnologyTypes::MeleeTech},
    {"BunkhouseTech", TechnologyTypes::BunkhouseTech},
    {"WoodTech", TechnologyTypes::WoodTech},
    {"StoneTech", TechnologyTypes::StoneTech},
    {"DefenseTech", TechnologyTypes::DefenseTech},
    {"RadioTech", TechnologyTypes::RadioTech},
    {"TailorTech", TechnologyTypes::TailorTech},
    {"LaboratoryTech", TechnologyTypes::LaboratoryTech},
    {"KitchenTech", TechnologyTypes::KitchenTech},
    {"FarmTech", TechnologyTypes::FarmTech},
    {"RainCatcherTech", TechnologyTypes::RainCatcherTech},
    {"CityDefenseTech", TechnologyTypes::CityDefenseTech},
    {"FireplaceTech", TechnologyTypes::FireplaceTech},
};

constexpr std::span<const std::pair<std::string_view, TechnologyTypes>> EnumNames(TechnologyTypes) {
    return kTechnologyTypesNames;
}

constexpr std::string_view EnumTypeName(TechnologyTypes) {
    return "TechnologyTypes";
}

// All is zero and the default of a query, and it leaves the item's OnlyLootable flag untested. The
// other two values are exact opposites, so an item that passes every other test matches exactly
// one of them.
enum class ItemLootFilter : int32_t {
    All = 0,
    LootOnly = 1,
    NonLootOnly = 2,
};

inline constexpr std::pair<std::string_view, ItemLootFilter> kItemLootFilterNames[] = {
    {"All", ItemLootFilter::All},
    {"LootOnly", ItemLootFilter::LootOnly},
    {"NonLootOnly", ItemLootFilter::NonLootOnly},
};

constexpr std::span<const std::pair<std::string_view, ItemLootFilter>> EnumNames(ItemLootFilter) {
    return kItemLootFilterNames;
}

constexpr std::string_view EnumTypeName(ItemLootFilter) {
    return "ItemLootFilter";
}

// Every enumeration above, and any other that offers EnumNames and
// EnumTypeName beside it.
template <class E>
concept ItemKeywordEnum = std::is_enum_v<E> && requires(E e) {
    { EnumNames(e) } -> std::convertible_to<std::span<const std::pair<std::string_view, E>>>;
    { EnumTypeName(e) } -> std::convertible_to<std::string_view>;
};

// The value's member name; "" for a value outside the enumeration.
template <ItemKeywordEnum E>
std::string_view EnumValueName(E value) {
    // The unqualified call is resolved for E when the template is instantiated, so an enumeration
    // declared elsewhere works too if its EnumNames overload is in its own namespace.
    for (const auto& [name, candidate] : EnumNames(value)) {
        // Values are compared rather than used as an index, so a number outside the enumeration,
        // such as one cast from old data, reads no memory beyond the table.
        if (candidate == value)
            return name;
    }
    // An empty view, which callers can test with empty(). Found names point at string literals and
    // stay valid.
    return {};
}

// The reverse of EnumValueName, for the bare member name only: "Melee" gives WeaponType::Melee,
// while "melee" and the full keyword "WeaponType:Melee" give nullopt. "None" is a successful parse
// to the zero member, so callers can tell it from a failure.
template <ItemKeywordEnum E>
std::optional<E> ParseEnumValue(std::string_view text) {
    // E{} serves only to pick the overload; its value plays no part in the search.
    for (const auto& [name, candidate] : EnumNames(E{})) {
        if (name == text)
            return candidate;
    }
    return std::nullopt;
}

// The keyword text items and queries share for an enumeration value, as
// "WeaponType:Melee".
template <ItemKeywordEnum E>
std::string EnumKeyword(E value) {
    // A value without a name still produces text, for example "WeaponType:" with nothing after the
    // colon, so the result is not empty even for an invalid value.
    return platform::Format("{0}:{1}", std::string(EnumTypeName(value)),
                            std::string(EnumValueName(value)));
}

}  // namespace game
