// How a radio generates a city survivor: either one of its fixed survivors or
// a new one whose rarity lies between the two bounds; and the attribute
// points survivors carry and recipes require.
#pragma once

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "items/definitions/ItemEnums.h"

namespace platform {
class JsonReader;
}

namespace game {

enum class CitySurvivorAttributeTypes : int32_t {
    None = 0,
    Survival = 1,
    Military = 2,
    Intelligence = 3,
    Crafting = 4,
};
inline constexpr std::pair<std::string_view, CitySurvivorAttributeTypes>
    kCitySurvivorAttributeTypesNames[] = {
        {"None", CitySurvivorAttributeTypes::None},
        {"Survival", CitySurvivorAttributeTypes::Survival},
        {"Military", CitySurvivorAttributeTypes::Military},
        {"Intelligence", CitySurvivorAttributeTypes::Intelligence},
        {"Crafting", CitySurvivorAttributeTypes::Crafting},
};
constexpr std::span<const std::pair<std::string_view, CitySurvivorAttributeTypes>> EnumNames(
    CitySurvivorAttributeTypes) {
    return kCitySurvivorAttributeTypesNames;
}
constexpr std::string_view EnumTypeName(CitySurvivorAttributeTypes) {
    return "CitySurvivorAttributeTypes";
}

struct AttributePoints {
    CitySurvivorAttributeTypes m_attributeType = CitySurvivorAttributeTypes::None;
    int m_points = 0;

    bool Deserialize(platform::JsonReader& reader);
};

struct CitySurvivorData {
    Rarity m_rarity = Rarity::None;
    std::vector<AttributePoints> m_attributePoints;

    bool Deserialize(platform::JsonReader& reader);
};

struct CitySurvivorGenerationData {
    std::vector<CitySurvivorData> m_fixedSurvivors;
    Rarity m_minRarity = Rarity::None;
    Rarity m_maxRarity = Rarity::None;

    // A minimum above the maximum is an error of m_maxRarity.
    bool Deserialize(platform::JsonReader& reader);
};

}  // namespace game
