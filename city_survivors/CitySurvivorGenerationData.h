// How a radio generates a city survivor: either one of its fixed survivors or
// a new one whose rarity lies between the two bounds; and the attribute
// points survivors carry and recipes require.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "city_survivors/CitySurvivorEnums.h"
#include "city_survivors/CitySurvivorStatsData.h"
#include "city_survivors/SkinConfigData.h"
#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"

namespace platform {
class JsonReader;
}

namespace game {

class Inventory;
class SerializableSurvivorData;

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

// A recruited or offered city survivor; a radio's fixed survivors are
// defined with the same fields.
struct CitySurvivorData {
    CitySurvivorData() = default;
    // The survivor a save record holds, at `index` in the city's list. The
    // equipment becomes a five-slot equipment inventory filled from the
    // record's items; a record without items gives empty slots.
    CitySurvivorData(const SerializableSurvivorData& data, int index);

    bool IsFemale() const { return m_isFemale; }
    void SetIsFemale(bool isFemale) { m_isFemale = isFemale; }
    int ShortSeed() const { return m_shortSeed; }
    void SetShortSeed(int seed) { m_shortSeed = seed; }

    bool m_isFemale = false;
    bool m_active = false;
    std::string m_name;
    std::string m_uniqueID;
    CitySurvivorProfessionTypes m_professionType = CitySurvivorProfessionTypes::None;
    Rarity m_rarity = Rarity::None;
    ItemIds m_citySurvivorItemID = ItemIds::None;
    int m_thumbnailIndex = 0;
    int m_shortSeed = 0;
    std::vector<AttributePoints> m_attributePoints;
    CitySurvivorStatsData m_citySurvivorStatsData;
    SkinConfigData m_skinConfigData;
    // The five equipment slots; null for a survivor defined without them.
    std::shared_ptr<Inventory> m_inventory;
    // The survivor's position in the city's list when it was loaded.
    int m_index = -1;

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
