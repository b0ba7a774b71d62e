// The game's one palette of UI colours, held by the item database as its
// game colours: item and survivor rarities in their different roles, shop
// and tooltip backgrounds, chest colours and their glow intensities, level
// difficulties, the durability gradient of equipment, and the colours of
// attribute points, stat values and resource requirements.
#pragma once

#include <string_view>
#include <vector>

#include "creatures/DifficultyTypes.h"
#include "items/definitions/ItemEnums.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Color.h"
#include "platform/math/Gradient.h"

namespace game {

class ColorPaletteSO : public platform::ScriptableObject {
public:
    // Every rarity palette has one entry per index: None and R1 share the
    // first, R5 is the fifth. Throws std::out_of_range for another value.
    static int GetIndexByRarity(Rarity rarity);
    static int GetItemIndexByRarity(Rarity rarity) { return GetIndexByRarity(rarity); }

    platform::Color GetFrameItemRarityColor(Rarity rarity) const;
    platform::Color GetGlowItemRarityColor(Rarity rarity) const;
    platform::Color GetItemRarityTypeColor(Rarity rarity) const;
    platform::Color GetSurvivorRarityColor(Rarity rarity) const;
    platform::Color GetSurvivorRarityColorForProfession(Rarity rarity) const;
    platform::Color GetSurvivorRarityColorForPresentationPassport(Rarity rarity) const;
    platform::Color GetSurvivorRarityColorForPresentationLogo(Rarity rarity) const;
    platform::Color GetTooltipBgRarityColor(Rarity rarity) const;
    platform::Color GetShopRarityColor(Rarity rarity) const;
    platform::Color GetShopBgRarityColor(Rarity rarity) const;
    // The entry at the index as it stands: the chest objects ask for their
    // stored colour index (0 is white and never asked), the swatches of the
    // chest window for their own index less one.
    platform::Color GetChestColor(int index) const;
    float GetChestIntensity(int index) const;
    // The durability gradient at the degradation value.
    platform::Color GetItemDegradation(float degradation) const;
    platform::Color GetAttributesPointsColor(bool isSpecial) const {
        return isSpecial ? m_attributesPointsSpecialColor : m_attributesPointsRegularColor;
    }
    platform::Color GetStatColor(bool isPositive) const {
        return isPositive ? m_statPositiveColor : m_statNegativeColor;
    }
    platform::Color GetRequirementColor(bool isPositive) const {
        return isPositive ? m_requirementPositiveColor : m_requirementNegativeColor;
    }
    // Easy, Normal, Hard and Impossible are the first four entries; magenta
    // for any other value, and an error with magenta when the asset's list
    // is too short for the asked one.
    platform::Color GetLevelDifficultyColor(DifficultyTypes difficultyType) const;

    // The entry at the index; past the end, an error naming this asset and
    // the last entry (the element's default when there is none).
    template <class T>
    T GetEntry(const std::vector<T>& entries, int index) const {
        if (index >= 0 && static_cast<size_t>(index) < entries.size())
            return entries[static_cast<size_t>(index)];
        LogMissingEntry(index);
        return entries.empty() ? T{} : entries.back();
    }

    // Rarity and chest palettes are lists of { "m_color": colour } entries;
    // "m_chestColorIntensity" a list of numbers, "m_equipableDegradationColor"
    // a gradient, the six single colours colours.
    void Deserialize(platform::JsonReader& reader) override;

    std::vector<platform::Color> m_itemsRarityFrameColorsPalette;
    std::vector<platform::Color> m_itemsRarityGlowColorsPalette;
    std::vector<platform::Color> m_itemsRarityTypeColorsPalette;
    std::vector<platform::Color> m_citySurvivorRarityColorsPalette;
    std::vector<platform::Color> m_citySurvivorRarityColorsProfessionPalette;
    std::vector<platform::Color> m_citySurvivorRarityColorsPresentationPassportPalette;
    std::vector<platform::Color> m_citySurvivorRarityColorsPresentationLogoPalette;
    std::vector<platform::Color> m_tooltipBgRarityColorsPalette;
    std::vector<platform::Color> m_shopRarityColors;
    std::vector<platform::Color> m_shopBgRarityColors;
    std::vector<platform::Color> m_chestColorsPalette;
    std::vector<float> m_chestColorIntensity;
    std::vector<platform::Color> m_difficultyLevelColor;
    platform::Gradient m_equipableDegradationColor;
    platform::Color m_attributesPointsRegularColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    platform::Color m_attributesPointsSpecialColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    platform::Color m_statPositiveColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    platform::Color m_statNegativeColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    platform::Color m_requirementPositiveColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);
    platform::Color m_requirementNegativeColor = platform::Color(0.0f, 0.0f, 0.0f, 1.0f);

private:
    void LogMissingEntry(int index) const;
};

}  // namespace game
