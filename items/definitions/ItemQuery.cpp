/*
 * Decides whether an item definition or a fixed loot table entry passes a set of filters, and
 * merges two such sets into one. A query starts from defaults, setters or Deserialize; Init then
 * turns the line-feed separated keyword text into the list that the checks read. The checks run
 * one filter after another and stop at the first that fails, with None, an empty tag or a missing
 * keyword list meaning that filter is off. Changing the keyword text has no effect until Init runs
 * again.
 */
#include "items/definitions/ItemQuery.h"

#include <algorithm>

#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/loot/LootTableSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"

namespace game {

ItemQuery::ItemQuery(ItemCategories category, game::Rarity rarity, bool includeDropWeightZero)
    : m_category(category),
      m_minRarity(rarity),
      m_maxRarity(rarity),
      m_includeDropWeightZero(includeDropWeightZero) {}

// Rebuilds the list from the text alone, replacing whatever it held. "A\nB" gives two keywords,
// and "Sharp\n" gives "Sharp" and an empty one, because the text after the last line feed counts
// as an entry.
void ItemQuery::Init() {
    if (m_keywordStr.empty()) {
        // No list at all, rather than an empty one: the checks take a missing list as "test no
        // keywords".
        m_keywords.reset();
    } else {
        std::vector<std::string> keywords;
        size_t start = 0;
        while (true) {
            const size_t end = m_keywordStr.find('\n', start);
            if (end == std::string::npos) {
                keywords.push_back(m_keywordStr.substr(start));
                break;
            }
            keywords.push_back(m_keywordStr.substr(start, end - start));
            start = end + 1;
        }
        m_keywords = std::move(keywords);
    }
    m_isInit = true;
}

std::unique_ptr<ItemQuery> ItemQuery::Clone(const ItemQuery* query) {
    if (query == nullptr)
        return nullptr;
    auto copy = std::make_unique<ItemQuery>();
    copy->CloneFrom(*query);
    return copy;
}

void ItemQuery::CloneFrom(const ItemQuery& other) {
    *this = other;
}

bool ItemQuery::CheckItem(const GameItemSO* item) {
    return item != nullptr && CheckItemUnsafe(*item);
}

bool ItemQuery::CheckItemUnsafe(const GameItemSO& item) {
    // Both ends of the range are included.
    if (item.LootLevel() < m_minLootLevel || item.LootLevel() > m_maxLootLevel)
        return false;
    // Zero and negative weights are both left out unless the query asks for them.
    if (!m_includeDropWeightZero && item.DropWeightRaw() <= 0.0f)
        return false;
    if (m_minRarity != game::Rarity::None && item.Rarity() < m_minRarity)
        return false;
    if (m_maxRarity != game::Rarity::None && item.Rarity() > m_maxRarity)
        return false;
    if (m_category != ItemCategories::None && item.Category() != m_category)
        return false;
    if (!m_tag.empty() && item.Tag() != m_tag)
        return false;
    // A tagged item stays hidden unless the query or its table names that tag. An item tagged
    // "Event" passes with table tag "Event" and no query tag, but fails when both are empty.
    // Untagged items pass here, though a query tag has already ruled them out above.
    if (!item.Tag().empty() && item.Tag() != m_tag && item.Tag() != m_tableTag)
        return false;
    if (!m_includeNothing && item.Id() == ItemIds::Nothing)
        return false;
    // Keyword text that was set but not parsed leaves no list, so no keyword is tested.
    if (m_keywords) {
        if (!m_isInit)
            Init();
        if (m_keywords && !item.HasKeywords(*m_keywords))
            return false;
    }
    switch (m_lootFilter) {
        case ItemLootFilter::LootOnly:
            return item.OnlyLootable();
        case ItemLootFilter::NonLootOnly:
            return !item.OnlyLootable();
        default:
            return true;
    }
}

// Being const, this check cannot call Init, so callers who want the keyword text applied must have
// parsed it before.
bool ItemQuery::CheckLootTableFixedItem(const LootTableItem* entry) const {
    if (entry == nullptr || entry->Value() == nullptr)
        return false;
    const GameItemSO& item = *entry->Value();
    if (item.LootLevel() < m_minLootLevel || item.LootLevel() > m_maxLootLevel)
        return false;
    if (!m_includeDropWeightZero && entry->DropWeight() <= 0.0f)
        return false;
    // The rarity comes from the entry and may differ from the item's own, while loot level,
    // category, tag and keywords still come from the item.
    const game::Rarity rarity = entry->Rarity();
    if (m_minRarity != game::Rarity::None && rarity < m_minRarity)
        return false;
    if (m_maxRarity != game::Rarity::None && rarity > m_maxRarity)
        return false;
    if (m_category != ItemCategories::None && item.Category() != m_category)
        return false;
    if (!m_tag.empty() && item.Tag() != m_tag)
        return false;
    if (!item.Tag().empty() && item.Tag() != m_tag && item.Tag() != m_tableTag)
        return false;
    return !m_keywords || item.HasKeywords(*m_keywords);
}

void ItemQuery::AddKeyword(std::string keyword) {
    // Parses the text first, so that the new keyword joins the ones from the text.
    if (!m_isInit)
        Init();
    // Has to come before the push_back, which moves the keyword away.
    platform::Debug::Log("add keyword " + keyword);
    if (!m_keywords)
        m_keywords.emplace();
    m_keywords->push_back(std::move(keyword));
}

std::string ItemQuery::ToString() const {
    return platform::Format("Query: {0}", m_keywords ? static_cast<int>(m_keywords->size()) : 0);
}

// Fills in the keyword text but not the parsed list, so Init must follow for it to count. The
// table tag is not read here; it is set through SetTableTag.
bool ItemQuery::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_category", m_category, false);
    ReadEnumField(reader, "m_lootFilter", m_lootFilter, false);
    ReadEnumField(reader, "m_minRarity", m_minRarity, false);
    ReadEnumField(reader, "m_maxRarity", m_maxRarity, false);
    reader.Optional("m_minLootLevel", m_minLootLevel);
    reader.Optional("m_maxLootLevel", m_maxLootLevel);
    reader.Optional("m_includeDropWeightZero", m_includeDropWeightZero);
    reader.Optional("m_includeNothing", m_includeNothing);
    reader.Optional("m_tag", m_tag);
    reader.Optional("m_keywordStr", m_keywordStr);
    return reader.Ok();
}

// The parameters are not const because Init rewrites the keyword lists of both operands.
ItemQuery operator+(ItemQuery& x, ItemQuery& y) {
    x.Init();
    y.Init();
    ItemQuery result;
    result.m_category = x.m_category != ItemCategories::None ? x.m_category : y.m_category;
    // Each bound is chosen on its own, so the minimum may come from x and the maximum from y.
    result.m_minRarity = x.m_minRarity != game::Rarity::None ? x.m_minRarity : y.m_minRarity;
    result.m_maxRarity = x.m_maxRarity != game::Rarity::None ? x.m_maxRarity : y.m_maxRarity;
    result.m_tag = !x.m_tag.empty() ? x.m_tag : y.m_tag;
    result.m_tableTag = !x.m_tableTag.empty() ? x.m_tableTag : y.m_tableTag;
    result.m_minLootLevel = std::max(x.m_minLootLevel, y.m_minLootLevel);
    result.m_maxLootLevel = std::min(x.m_maxLootLevel, y.m_maxLootLevel);
    // Ranges that do not meet collapse to the higher minimum: 5 to 10 with 12 to 1000 gives 12 to
    // 10, which becomes 12 to 12.
    if (result.m_maxLootLevel < result.m_minLootLevel)
        result.m_maxLootLevel = result.m_minLootLevel;
    if (x.m_keywords || y.m_keywords) {
        std::vector<std::string> keywords;
        if (x.m_keywords)
            keywords = *x.m_keywords;
        if (y.m_keywords)
            keywords.insert(keywords.end(), y.m_keywords->begin(), y.m_keywords->end());
        result.m_keywords = std::move(keywords);
    }
    // The loot filter comes from x alone, and the two include flags keep their defaults whatever x
    // and y hold.
    result.m_lootFilter = x.m_lootFilter;
    // The merged list has no text behind it. Without this flag, AddKeyword would call Init, which
    // would clear the list because the text is empty.
    result.m_isInit = true;
    return result;
}

// For a category or a rarity the compiler prefers these plain overloads to the template, so
// neither turns into a keyword.
ItemQuery& operator+(ItemQuery& query, ItemCategories category) {
    query.m_category = category;
    return query;
}

ItemQuery& operator+(ItemQuery& query, game::Rarity rarity) {
    query.m_minRarity = rarity;
    query.m_maxRarity = rarity;
    return query;
}

ItemQuery& operator+(ItemQuery& query, std::string_view keyword) {
    query.AddKeyword(std::string(keyword));
    return query;
}

}  // namespace game
