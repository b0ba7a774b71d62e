// The definition asset of every thing that can be owned, built, looted,
// spawned or rewarded: its identity, category, rarity, loot weight and level,
// texts, icons and search keywords. Shared read-only, except for the run-time
// counters and keywords that the item database sets on it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "items/definitions/ItemEnums.h"
#include "items/definitions/ItemIds.h"
#include "items/loot/Reward.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/ScriptableObject.h"

namespace game {

class GameItemSO : public platform::ScriptableObject {
public:
    GameItemSO() { m_keywords.reserve(10); }

    // "Item {0} Id: {1} Category: {2}".
    virtual std::string ToString() const;
    // Adds the definition's own keywords; every call adds them again.
    virtual void Init() const {}
    // This item as one loot reward: its id, quantity 1, its rarity and
    // durability 1. The loot level is not used here.
    virtual Reward CreateReward(int lootLevel) const;

    void Deserialize(platform::JsonReader& reader) override;

    ItemIds Id() const { return m_id; }
    ItemCategories Category() const { return m_category; }
    const platform::AssetReference& ItemTemplate() const { return m_itemTemplate; }
    game::Rarity Rarity() const { return m_rarity; }
    float DropWeightRaw() const { return m_dropWeight; }
    // The base weight, lowered for an item rewarded recently.
    float DropWeight() const;
    static float ModifyDropWeightByTimesAwarded(float dropWeight, int timesAwarded);
    int LootLevel() const { return m_lootLevel; }
    bool OnlyLootable() const { return m_onlyLootable; }
    const std::string& Tag() const { return m_tag; }
    const std::string& NameKey() const { return m_nameKey; }
    const std::string& DescriptionKey() const { return m_descriptionKey; }
    const std::string& Icon() const { return m_icon; }
    // The big icon, or the icon when there is none.
    const std::string& BigIcon() const { return m_bigIcon.empty() ? m_icon : m_bigIcon; }
    int TimesAwardedRecently() const { return m_timesAwardedRecently; }
    void SetTimesAwardedRecently(int times) const { m_timesAwardedRecently = times; }

    const std::vector<std::string>& Keywords() const { return m_keywords; }
    void AddKeyword(std::string keyword) const { m_keywords.push_back(std::move(keyword)); }
    template <ItemKeywordEnum E>
    void AddKeyword(E value) const {
        AddKeyword(EnumKeyword(value));
    }
    bool HasKeyword(std::string_view keyword) const;
    template <ItemKeywordEnum E>
    bool HasKeyword(E value) const {
        return HasKeyword(EnumKeyword(value));
    }
    // True when every keyword is present (so for none).
    bool HasKeywords(std::span<const std::string> keywords) const;

protected:
    ItemIds m_id = ItemIds::None;
    ItemCategories m_category = ItemCategories::None;
    platform::AssetReference m_itemTemplate;
    game::Rarity m_rarity = game::Rarity::None;
    float m_dropWeight = 1.0f;
    int m_lootLevel = 0;
    bool m_onlyLootable = false;
    std::string m_tag;
    std::string m_nameKey;
    std::string m_descriptionKey;
    std::string m_icon;
    std::string m_bigIcon;
    // Run-time state on a shared definition: keywords added by Init and the
    // recent-reward counter of the database.
    mutable std::vector<std::string> m_keywords;
    mutable int m_timesAwardedRecently = 0;
};

}  // namespace game
