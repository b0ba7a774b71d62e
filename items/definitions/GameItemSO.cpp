#include "items/definitions/GameItemSO.h"

#include <algorithm>
#include <cmath>

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"

namespace game {

REGISTER_ASSET(GameItemSO);

std::string GameItemSO::ToString() const {
    return platform::Format("Item {0} Id: {1} Category: {2}", name(), game::ToString(m_id),
                            std::string(EnumValueName(m_category)));
}

void GameItemSO::Deserialize(platform::JsonReader& reader) {
    ReadItemIdField(reader, "m_id", m_id, true);
    ReadEnumField(reader, "m_category", m_category, true);
    std::string itemTemplate;
    if (reader.Optional("m_itemTemplate", itemTemplate) && !itemTemplate.empty()) {
        if (platform::AssetReference::IsValidKey(itemTemplate))
            m_itemTemplate = platform::AssetReference(itemTemplate);
        else
            reader.Error("m_itemTemplate", "'" + itemTemplate + "' is not a valid asset key");
    }
    ReadEnumField(reader, "m_rarity", m_rarity, false);
    if (reader.Optional("m_dropWeight", m_dropWeight) && !std::isfinite(m_dropWeight))
        reader.Error("m_dropWeight", "must be a finite number");
    if (reader.Optional("m_lootLevel", m_lootLevel) && m_lootLevel < 0)
        reader.Error("m_lootLevel", "must not be negative");
    reader.Optional("m_onlyLootable", m_onlyLootable);
    reader.Optional("m_tag", m_tag);
    reader.Optional("m_nameKey", m_nameKey);
    reader.Optional("m_descriptionKey", m_descriptionKey);
    reader.Optional("m_icon", m_icon);
    reader.Optional("m_bigIcon", m_bigIcon);
    std::vector<std::string> keywords;
    if (reader.Optional("m_keywords", keywords))
        m_keywords.insert(m_keywords.end(), keywords.begin(), keywords.end());
}

Reward GameItemSO::CreateReward(int) const {
    return Reward(m_id, 1, m_rarity, 1.0f);
}

float GameItemSO::DropWeight() const {
    return ModifyDropWeightByTimesAwarded(m_dropWeight, m_timesAwardedRecently);
}

float GameItemSO::ModifyDropWeightByTimesAwarded(float dropWeight, int timesAwarded) {
    if (timesAwarded < 1)
        return dropWeight;
    const float n = static_cast<float>(timesAwarded);
    return dropWeight / (0.5f * std::pow(n, 0.75f) + 1.0f);
}

bool GameItemSO::HasKeyword(std::string_view keyword) const {
    return std::find(m_keywords.begin(), m_keywords.end(), keyword) != m_keywords.end();
}

bool GameItemSO::HasKeywords(std::span<const std::string> keywords) const {
    return std::all_of(keywords.begin(), keywords.end(),
                       [this](const std::string& keyword) { return HasKeyword(keyword); });
}

}  // namespace game
