/*
 * Loads the game's colour lists from a JSON asset and answers colour lookups from them.
 * Deserialize fills the public members, and the const getters then only read them. A rarity lookup
 * first becomes a position in GetIndexByRarity and then goes through GetEntry in the header, while
 * chest lookups pass their index straight to GetEntry. The two steps fail differently: a value
 * that is no rarity throws, but a list that is too short logs an error and still yields a colour.
 * Level difficulties bypass GetEntry and answer magenta where it would reuse the last entry.
 */
#include "city_survivors/ColorPaletteSO.h"

#include <stdexcept>
#include <string>

#include "platform/codec/GradientReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {
namespace {

// A list of { "m_color": ... } entries.
void ReadPaletteColors(platform::JsonReader& reader, std::string_view field,
                       std::vector<platform::Color>& out) {
    // Entries are appended in the order of the asset, and that order is the index the getters use.
    // The list must therefore be empty beforehand: with one entry already in it, the asset's first
    // colour would land at index 1.
    reader.Array(
        field,
        [&out](platform::JsonReader& element, size_t) {
            platform::Color color;
            element.Required("m_color", color);
            out.push_back(color);
        },
        false);
}

}  // namespace

REGISTER_ASSET(ColorPaletteSO);

// The mapping is written out because None and R1 share a position, so it cannot simply be the
// enum's number. R3 gives 2, the third entry. There is no default case, so an unlisted value falls
// out of the switch to the throw.
int ColorPaletteSO::GetIndexByRarity(Rarity rarity) {
    switch (rarity) {
        case Rarity::None:
        case Rarity::R1:
            return 0;
        case Rarity::R2:
            return 1;
        case Rarity::R3:
            return 2;
        case Rarity::R4:
            return 3;
        case Rarity::R5:
            return 4;
    }
    // Reached by a cast such as static_cast<Rarity>(6), whose message reads "rarity 6 is not a
    // rarity".
    throw std::out_of_range("rarity " + std::to_string(static_cast<int>(rarity)) +
                            " is not a rarity");
}

// The rarity is converted before the list is touched, so an unknown rarity throws whatever the
// list holds. A known one past a short list logs and gets the last entry: with two colours, R5
// asks for index 4 and receives entry 1. The other rarity getters work the same way on their own
// lists.
platform::Color ColorPaletteSO::GetFrameItemRarityColor(Rarity rarity) const {
    return GetEntry(m_itemsRarityFrameColorsPalette, GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetGlowItemRarityColor(Rarity rarity) const {
    return GetEntry(m_itemsRarityGlowColorsPalette, GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetItemRarityTypeColor(Rarity rarity) const {
    return GetEntry(m_itemsRarityTypeColorsPalette, GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetSurvivorRarityColor(Rarity rarity) const {
    return GetEntry(m_citySurvivorRarityColorsPalette, GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetSurvivorRarityColorForProfession(Rarity rarity) const {
    return GetEntry(m_citySurvivorRarityColorsProfessionPalette, GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetSurvivorRarityColorForPresentationPassport(Rarity rarity) const {
    return GetEntry(m_citySurvivorRarityColorsPresentationPassportPalette,
                    GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetSurvivorRarityColorForPresentationLogo(Rarity rarity) const {
    return GetEntry(m_citySurvivorRarityColorsPresentationLogoPalette, GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetTooltipBgRarityColor(Rarity rarity) const {
    return GetEntry(m_tooltipBgRarityColorsPalette, GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetShopRarityColor(Rarity rarity) const {
    return GetEntry(m_shopRarityColors, GetIndexByRarity(rarity));
}
platform::Color ColorPaletteSO::GetShopBgRarityColor(Rarity rarity) const {
    return GetEntry(m_shopBgRarityColors, GetIndexByRarity(rarity));
}
// A negative index also takes the logged fallback, so -1 gives the last colour and not the first.
platform::Color ColorPaletteSO::GetChestColor(int index) const {
    return GetEntry(m_chestColorsPalette, index);
}
// Intensities live in a list apart from the colours, so both need the same length for one index to
// describe one chest. An empty list gives 0.
float ColorPaletteSO::GetChestIntensity(int index) const {
    return GetEntry(m_chestColorIntensity, index);
}
platform::Color ColorPaletteSO::GetItemDegradation(float degradation) const {
    return m_equipableDegradationColor.Evaluate(degradation);
}

platform::Color ColorPaletteSO::GetLevelDifficultyColor(DifficultyTypes difficultyType) const {
    const platform::Color magenta(1.0f, 0.0f, 1.0f, 1.0f);
    int index = -1;
    switch (difficultyType) {
        case DifficultyTypes::Easy:
            index = 0;
            break;
        case DifficultyTypes::Normal:
            index = 1;
            break;
        case DifficultyTypes::Hard:
            index = 2;
            break;
        case DifficultyTypes::Impossible:
            index = 3;
            break;
        default:
            return magenta;
    }
    // The index is between 0 and 3 here, since any other difficulty has already returned without
    // logging; the cast cannot wrap. With two colours, Hard has index 2, which is not below the
    // size, and the message says it needs 3.
    if (static_cast<size_t>(index) >= m_difficultyLevelColor.size()) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] The colour palette {0} has {1} level difficulty colours; difficulty {2} "
            "needs {3}",
            name(), m_difficultyLevelColor.size(), static_cast<int>(difficultyType), index + 1));
        return magenta;
    }
    return m_difficultyLevelColor[static_cast<size_t>(index)];
}

// Defined here and not in the template that calls it, so the header does not need the logging and
// formatting includes.
void ColorPaletteSO::LogMissingEntry(int index) const {
    platform::Debug::LogError(
        platform::Format("[ERROR] Element with index: {0} doesn't exist in {1} in the array: {2}",
                         index, name(), "array"));
}

void ColorPaletteSO::Deserialize(platform::JsonReader& reader) {
    ReadPaletteColors(reader, "m_itemsRarityFrameColorsPalette", m_itemsRarityFrameColorsPalette);
    ReadPaletteColors(reader, "m_itemsRarityGlowColorsPalette", m_itemsRarityGlowColorsPalette);
    ReadPaletteColors(reader, "m_itemsRarityTypeColorsPalette", m_itemsRarityTypeColorsPalette);
    ReadPaletteColors(reader, "m_citySurvivorRarityColorsPalette",
                      m_citySurvivorRarityColorsPalette);
    ReadPaletteColors(reader, "m_citySurvivorRarityColorsProfessionPalette",
                      m_citySurvivorRarityColorsProfessionPalette);
    ReadPaletteColors(reader, "m_citySurvivorRarityColorsPresentationPassportPalette",
                      m_citySurvivorRarityColorsPresentationPassportPalette);
    ReadPaletteColors(reader, "m_citySurvivorRarityColorsPresentationLogoPalette",
                      m_citySurvivorRarityColorsPresentationLogoPalette);
    ReadPaletteColors(reader, "m_tooltipBgRarityColorsPalette", m_tooltipBgRarityColorsPalette);
    ReadPaletteColors(reader, "m_shopRarityColors", m_shopRarityColors);
    ReadPaletteColors(reader, "m_shopBgRarityColors", m_shopBgRarityColors);
    ReadPaletteColors(reader, "m_chestColorsPalette", m_chestColorsPalette);
    // These are plain numbers and not objects with an "m_color" field, so ReadPaletteColors does
    // not fit them.
    reader.Optional("m_chestColorIntensity", m_chestColorIntensity);
    ReadPaletteColors(reader, "m_difficultyLevelColor", m_difficultyLevelColor);
    platform::ReadGradient(reader, "m_equipableDegradationColor", m_equipableDegradationColor);
    reader.Optional("m_attributesPointsRegularColor", m_attributesPointsRegularColor);
    reader.Optional("m_attributesPointsSpecialColor", m_attributesPointsSpecialColor);
    reader.Optional("m_statPositiveColor", m_statPositiveColor);
    reader.Optional("m_statNegativeColor", m_statNegativeColor);
    reader.Optional("m_requirementPositiveColor", m_requirementPositiveColor);
    reader.Optional("m_requirementNegativeColor", m_requirementNegativeColor);
}

}  // namespace game
