#include "city_survivors/ColorPaletteSO.h"

#include "platform/codec/JsonReader.h"
#include "platform/math/Color.h"

namespace game {
namespace {

platform::Color At(const std::vector<platform::Color>& colors, Rarity rarity) {
    const auto index = static_cast<size_t>(rarity);
    if (static_cast<int>(rarity) < 0 || index >= colors.size())
        return platform::Color(1.0f, 1.0f, 1.0f, 1.0f);
    return colors[index];
}

// A list of { "m_color": ... } entries, one per rarity from None.
void ReadColors(platform::JsonReader& reader, std::string_view field,
                std::vector<platform::Color>& out) {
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

platform::Color ColorPaletteSO::GetItemRarityTypeColor(Rarity rarity) const {
    return At(m_itemRarityColors, rarity);
}
platform::Color ColorPaletteSO::GetTooltipBgRarityColor(Rarity rarity) const {
    return At(m_tooltipBgRarityColors, rarity);
}
platform::Color ColorPaletteSO::GetFrameItemRarityColor(Rarity rarity) const {
    return At(m_frameItemRarityColors, rarity);
}
platform::Color ColorPaletteSO::GetGlowItemRarityColor(Rarity rarity) const {
    return At(m_glowItemRarityColors, rarity);
}
platform::Color ColorPaletteSO::GetShopRarityColor(Rarity rarity) const {
    return At(m_shopRarityColors, rarity);
}
platform::Color ColorPaletteSO::GetShopBgRarityColor(Rarity rarity) const {
    return At(m_shopBgRarityColors, rarity);
}
platform::Color ColorPaletteSO::GetLevelDifficultyColor(DifficultyTypes difficultyType) const {
    const auto index = static_cast<size_t>(difficultyType);
    if (static_cast<int>(difficultyType) < 0 || index >= m_levelDifficultyColors.size())
        return platform::Color(1.0f, 0.0f, 1.0f, 1.0f);
    return m_levelDifficultyColors[index];
}

void ColorPaletteSO::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_positiveStatColor", m_positiveStatColor);
    reader.Optional("m_negativeStatColor", m_negativeStatColor);
    ReadColors(reader, "m_itemRarityColors", m_itemRarityColors);
    ReadColors(reader, "m_tooltipBgRarityColors", m_tooltipBgRarityColors);
    ReadColors(reader, "m_frameItemRarityColors", m_frameItemRarityColors);
    ReadColors(reader, "m_glowItemRarityColors", m_glowItemRarityColors);
    ReadColors(reader, "m_shopRarityColors", m_shopRarityColors);
    ReadColors(reader, "m_shopBgRarityColors", m_shopBgRarityColors);
    ReadColors(reader, "m_levelDifficultyColors", m_levelDifficultyColors);
}

}  // namespace game
