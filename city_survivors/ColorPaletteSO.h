// The game's shared colours, held by the item database: positive and negative
// stat colours and, per rarity, the item, tooltip background, frame, glow,
// shop and shop background colours.
#pragma once

#include <vector>

#include "creatures/DifficultyTypes.h"
#include "items/definitions/ItemEnums.h"
#include "platform/assets/ScriptableObject.h"
#include "platform/math/Color.h"

namespace game {

class ColorPaletteSO : public platform::ScriptableObject {
public:
    platform::Color GetStatColor(bool isPositive) const {
        return isPositive ? m_positiveStatColor : m_negativeStatColor;
    }
    // Lists are authored one entry per rarity from None. Each is the entry of its list at the
    // rarity's number; white for a rarity the list does not reach, so a short palette never reads
    // out of range.
    platform::Color GetItemRarityTypeColor(Rarity rarity) const;
    platform::Color GetTooltipBgRarityColor(Rarity rarity) const;
    platform::Color GetFrameItemRarityColor(Rarity rarity) const;
    platform::Color GetGlowItemRarityColor(Rarity rarity) const;
    platform::Color GetShopRarityColor(Rarity rarity) const;
    platform::Color GetShopBgRarityColor(Rarity rarity) const;
    // Authored Easy, Normal, Hard, Impossible; magenta for any other value
    // and for a type the list does not reach.
    platform::Color GetLevelDifficultyColor(DifficultyTypes difficultyType) const;

    void Deserialize(platform::JsonReader& reader) override;

    platform::Color m_positiveStatColor = platform::Color(0.0f, 1.0f, 0.0f, 1.0f);
    platform::Color m_negativeStatColor = platform::Color(1.0f, 0.0f, 0.0f, 1.0f);
    std::vector<platform::Color> m_itemRarityColors;
    std::vector<platform::Color> m_tooltipBgRarityColors;
    std::vector<platform::Color> m_frameItemRarityColors;
    std::vector<platform::Color> m_glowItemRarityColors;
    std::vector<platform::Color> m_shopRarityColors;
    std::vector<platform::Color> m_shopBgRarityColors;
    std::vector<platform::Color> m_levelDifficultyColors;
};

}  // namespace game
