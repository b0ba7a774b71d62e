// The shop's vocabulary: what an offer is, which category picks its slot
// template, the shapes of slots on the shop's tabs and the chest models of the
// rewards screen. Stored as 32-bit integers in assets and save records.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "ui/windows/WindowTypes.h"

namespace game {

enum class ShopContentType : int32_t {
    None = 0,
    WalkieR2 = 1,
    WalkieR3 = 2,
    WalkieR4 = 3,
    WalkieR5 = 4,
    WalkieTalkiePack1 = 5,
    WalkieTalkiePack2 = 6,
    SurvivalPack = 7,
    MedikitPack = 8,
    MeleeBasic = 9,
    MeleeTop = 10,
    RangedBasic = 11,
    RangedTop = 12,
    RawMaterial = 13,
    Tier1Material = 14,
    Tier2Material = 15,
    RangedCrafting = 16,
    MeleeCrafting = 17,
    DefenseCrafting = 18,
    TacticalPack = 19,
    HardCoinPack1 = 20,
    HardCoinPack2 = 21,
    HardCoinPack3 = 22,
    HardCoinPack4 = 23,
    HardCoinPack5 = 24,
    MedicalSpecialist = 25,
};

// The value 4 is retired.
enum class ShopContentCategory : int32_t {
    None = 0,
    HardCoins = 1,
    Equipment = 2,
    Materials = 3,
    Survivors = 5,
    Walkies = 6,
};

enum class ShopSlotType : int32_t {
    None = 0,
    SquareBig = 1,
    VerticalBig = 2,
    HorizontalBig = 3,
    SquareSmall = 4,
    HorizontalMedium = 5,
    ComingSoon = 6,
};

enum class ChestRewardType : int32_t { Wood = 0, Plastic = 1, Metal = 2, HardCoins = 3 };

inline constexpr std::pair<std::string_view, ShopContentType> kShopContentTypeNames[] = {
    {"None", ShopContentType::None},
    {"WalkieR2", ShopContentType::WalkieR2},
    {"WalkieR3", ShopContentType::WalkieR3},
    {"WalkieR4", ShopContentType::WalkieR4},
    {"WalkieR5", ShopContentType::WalkieR5},
    {"WalkieTalkiePack1", ShopContentType::WalkieTalkiePack1},
    {"WalkieTalkiePack2", ShopContentType::WalkieTalkiePack2},
    {"SurvivalPack", ShopContentType::SurvivalPack},
    {"MedikitPack", ShopContentType::MedikitPack},
    {"MeleeBasic", ShopContentType::MeleeBasic},
    {"MeleeTop", ShopContentType::MeleeTop},
    {"RangedBasic", ShopContentType::RangedBasic},
    {"RangedTop", ShopContentType::RangedTop},
    {"RawMaterial", ShopContentType::RawMaterial},
    {"Tier1Material", ShopContentType::Tier1Material},
    {"Tier2Material", ShopContentType::Tier2Material},
    {"RangedCrafting", ShopContentType::RangedCrafting},
    {"MeleeCrafting", ShopContentType::MeleeCrafting},
    {"DefenseCrafting", ShopContentType::DefenseCrafting},
    {"TacticalPack", ShopContentType::TacticalPack},
    {"HardCoinPack1", ShopContentType::HardCoinPack1},
    {"HardCoinPack2", ShopContentType::HardCoinPack2},
    {"HardCoinPack3", ShopContentType::HardCoinPack3},
    {"HardCoinPack4", ShopContentType::HardCoinPack4},
    {"HardCoinPack5", ShopContentType::HardCoinPack5},
    {"MedicalSpecialist", ShopContentType::MedicalSpecialist},
};
constexpr std::span<const std::pair<std::string_view, ShopContentType>> EnumNames(ShopContentType) {
    return kShopContentTypeNames;
}

inline constexpr std::pair<std::string_view, ShopContentCategory> kShopContentCategoryNames[] = {
    {"None", ShopContentCategory::None},           {"HardCoins", ShopContentCategory::HardCoins},
    {"Equipment", ShopContentCategory::Equipment}, {"Materials", ShopContentCategory::Materials},
    {"Survivors", ShopContentCategory::Survivors}, {"Walkies", ShopContentCategory::Walkies},
};
constexpr std::span<const std::pair<std::string_view, ShopContentCategory>> EnumNames(
    ShopContentCategory) {
    return kShopContentCategoryNames;
}

inline constexpr std::pair<std::string_view, ShopSlotType> kShopSlotTypeNames[] = {
    {"None", ShopSlotType::None},
    {"SquareBig", ShopSlotType::SquareBig},
    {"VerticalBig", ShopSlotType::VerticalBig},
    {"HorizontalBig", ShopSlotType::HorizontalBig},
    {"SquareSmall", ShopSlotType::SquareSmall},
    {"HorizontalMedium", ShopSlotType::HorizontalMedium},
    {"ComingSoon", ShopSlotType::ComingSoon},
};
constexpr std::span<const std::pair<std::string_view, ShopSlotType>> EnumNames(ShopSlotType) {
    return kShopSlotTypeNames;
}

inline constexpr std::pair<std::string_view, ChestRewardType> kChestRewardTypeNames[] = {
    {"Wood", ChestRewardType::Wood},
    {"Plastic", ChestRewardType::Plastic},
    {"Metal", ChestRewardType::Metal},
    {"HardCoins", ChestRewardType::HardCoins},
};
constexpr std::span<const std::pair<std::string_view, ChestRewardType>> EnumNames(ChestRewardType) {
    return kChestRewardTypeNames;
}

constexpr std::span<const std::pair<std::string_view, ShopTapType>> EnumNames(ShopTapType) {
    return kShopTapTypeNames;
}

// The member name of a value; its number for a value outside the enumeration.
template <class E>
requires requires(E e) {
    EnumNames(e);
}
std::string ShopEnumName(E value) {
    for (const auto& [name, candidate] : EnumNames(value)) {
        if (candidate == value)
            return std::string(name);
    }
    return std::to_string(static_cast<int>(value));
}

}  // namespace game
