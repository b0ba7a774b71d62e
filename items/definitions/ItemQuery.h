// The filter over item definitions that loot tables, the item database,
// loot options and, through them, shop offers share: a category, a loot
// filter, rarity and loot-level ranges, include flags, a tag and keywords.
// Queries are copied, combined and widened by the loot code.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "items/definitions/ItemEnums.h"

namespace platform {
class JsonReader;
}

namespace game {

class GameItemSO;
class LootTableItem;

class ItemQuery {
public:
    static constexpr int DEFAULT_MAX_LOOT_LEVEL = 1000;

    ItemQuery() = default;
    // Both rarity bounds set to the one rarity.
    ItemQuery(ItemCategories category, game::Rarity rarity, bool includeDropWeightZero);

    // Parses the keyword text, one keyword per line feed (empty entries
    // kept); no keywords for an empty text.
    void Init();
    // A new query with every field copied; null for null.
    static std::unique_ptr<ItemQuery> Clone(const ItemQuery* query);
    void CloneFrom(const ItemQuery& other);

    // False for no item.
    bool CheckItem(const GameItemSO* item);
    bool CheckItemUnsafe(const GameItemSO& item);
    // A fixed entry of a loot table, judged by the entry's own weight and
    // rarity; the loot-only filter and the exclusion of Nothing do not apply,
    // and keywords are tested as parsed so far.
    bool CheckLootTableFixedItem(const LootTableItem* entry) const;

    void AddKeyword(std::string keyword);
    template <ItemKeywordEnum E>
    void AddKeyword(E value) {
        AddKeyword(EnumKeyword(value));
    }

    // "Query: {0}" with the number of keywords.
    std::string ToString() const;

    // The serialized fields, as loot tables and loot options write them.
    bool Deserialize(platform::JsonReader& reader);

    ItemCategories Category() const { return m_category; }
    void SetCategory(ItemCategories category) { m_category = category; }
    ItemLootFilter LootFilter() const { return m_lootFilter; }
    void SetLootFilter(ItemLootFilter filter) { m_lootFilter = filter; }
    game::Rarity MinRarity() const { return m_minRarity; }
    game::Rarity MaxRarity() const { return m_maxRarity; }
    void SetRarityRange(game::Rarity min, game::Rarity max) {
        m_minRarity = min;
        m_maxRarity = max;
    }
    int MinLootLevel() const { return m_minLootLevel; }
    int MaxLootLevel() const { return m_maxLootLevel; }
    void SetLootLevelRange(int min, int max) {
        m_minLootLevel = min;
        m_maxLootLevel = max;
    }
    void SetMinLootLevel(int level) { m_minLootLevel = level; }
    void SetMaxLootLevel(int level) { m_maxLootLevel = level; }
    bool IncludeDropWeightZero() const { return m_includeDropWeightZero; }
    void SetIncludeDropWeightZero(bool include) { m_includeDropWeightZero = include; }
    bool IncludeNothing() const { return m_includeNothing; }
    void SetIncludeNothing(bool include) { m_includeNothing = include; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    const std::string& KeywordStr() const { return m_keywordStr; }
    // Takes effect at the next Init.
    void SetKeywordStr(std::string text) { m_keywordStr = std::move(text); }
    const std::string& TableTag() const { return m_tableTag; }
    void SetTableTag(std::string tag) { m_tableTag = std::move(tag); }
    bool IsInit() const { return m_isInit; }
    // Empty when the query tests no keywords.
    const std::optional<std::vector<std::string>>& Keywords() const { return m_keywords; }

    // x + y: fields of x where set, else of y; the narrower loot-level range;
    // the keywords of both. Both are initialised first.
    friend ItemQuery operator+(ItemQuery& x, ItemQuery& y);
    // These change and return the left query: a category sets the category,
    // a rarity both bounds, any other value or a text adds a keyword.
    friend ItemQuery& operator+(ItemQuery& query, ItemCategories category);
    friend ItemQuery& operator+(ItemQuery& query, game::Rarity rarity);
    friend ItemQuery& operator+(ItemQuery& query, std::string_view keyword);
    template <ItemKeywordEnum E>
    friend ItemQuery& operator+(ItemQuery& query, E value) {
        query.AddKeyword(value);
        return query;
    }

private:
    ItemCategories m_category = ItemCategories::None;
    ItemLootFilter m_lootFilter = ItemLootFilter::All;
    game::Rarity m_minRarity = game::Rarity::None;
    game::Rarity m_maxRarity = game::Rarity::None;
    int m_minLootLevel = 0;
    int m_maxLootLevel = DEFAULT_MAX_LOOT_LEVEL;
    bool m_includeDropWeightZero = false;
    bool m_includeNothing = true;
    std::string m_tag;
    std::string m_keywordStr;
    std::string m_tableTag;
    bool m_isInit = false;
    std::optional<std::vector<std::string>> m_keywords;
};

}  // namespace game
