#include "items/loot/LootTableSO.h"

#include <algorithm>
#include <cmath>

#include "items/definitions/ItemDatabase.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/tasks/TimeManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"

namespace game {

REGISTER_ASSET(LootTableSO);
REGISTER_ASSET(HardCoinLootTableSO);

// A new run is a game start, before any save restores the shared state.
REGISTER_RUN_STATE_RESET([] {
    LootTableSO::RunOnStart();
    HardCoinLootTableSO::SetHardCoinCounter(0);
    HardCoinLootTableSO::SetResetCounter(platform::DateTime());
});

namespace {

// The shared weighted pick: positive weights only, first candidate at which
// sum x r <= running total. take returns null to let the walk go on.
template <class Weight, class Take>
std::optional<Reward> Pick(size_t count, Weight weight, Take take) {
    float sum = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float w = weight(i);
        if (w > 0.0f)
            sum += w;
    }
    if (sum <= 0.0f)
        return std::nullopt;
    const float target = sum * LootTableSO::GetRollValue();
    float running = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float w = weight(i);
        if (w <= 0.0f)
            continue;
        running += w;
        if (target <= running) {
            if (std::optional<Reward> reward = take(i))
                return reward;
        }
    }
    return std::nullopt;
}

// Marks a table as being walked for the guard's lifetime; Entered() is false
// when it was already, i.e. the sub-tables lead back to it.
class WalkGuard {
public:
    explicit WalkGuard(bool& flag) : m_flag(flag), m_entered(!flag) { m_flag = true; }
    ~WalkGuard() {
        if (m_entered)
            m_flag = false;
    }
    WalkGuard(const WalkGuard&) = delete;
    WalkGuard& operator=(const WalkGuard&) = delete;
    bool Entered() const { return m_entered; }

private:
    bool& m_flag;
    bool m_entered;
};

// Weights and durabilities must be finite; a weight of 0 or less is kept, as
// it is the authored way to switch an entry off.
void ReadFinite(platform::JsonReader& reader, std::string_view key, float& out) {
    if (reader.Optional(key, out) && !std::isfinite(out))
        reader.Error(key, "must be a finite number");
}

}  // namespace

LootTableItem::LootTableItem(const LootTableItem& other, float factor) : LootTableItem(other) {
    m_testPercent = other.m_testPercent * factor;
}

float LootTableItem::DropWeight() const {
    if (m_entry == nullptr)
        return 0.0f;
    if (m_ignoreWeightModifier)
        return m_overrideDropWeight ? m_dropWeight : m_entry->DropWeightRaw();
    if (m_overrideDropWeight) {
        return GameItemSO::ModifyDropWeightByTimesAwarded(m_dropWeight,
                                                          m_entry->TimesAwardedRecently());
    }
    return m_entry->DropWeight();
}

game::Rarity LootTableItem::Rarity() const {
    if (m_overrideRarity)
        return m_rarity;
    return m_entry != nullptr ? m_entry->Rarity() : game::Rarity::None;
}

std::optional<Reward> LootTableItem::GetReward(int lootLevel) const {
    if (m_entry == nullptr || DropWeight() <= 0.0f)
        return std::nullopt;
    Reward reward = m_entry->CreateReward(lootLevel);
    if (m_overrideQuantity)
        reward.SetQuantity(m_quantity);
    if (m_overrideRarity)
        reward.SetRarity(m_rarity);
    if (reward.Quantity() < 1)
        reward.SetQuantity(1);
    return reward;
}

std::string LootTableItem::ToString() const {
    return platform::Format("{0}: {1:N1}%", m_name, m_testPercent);
}

float SubLootTable::GetCurveDropWeight(int lootLevel) const {
    if (m_weightCurve == nullptr)
        return m_dropWeight;
    return m_dropWeight * m_weightCurve->Evaluate(static_cast<float>(lootLevel),
                                                  static_cast<float>(m_lowerCurveClamp),
                                                  static_cast<float>(m_curveCenter),
                                                  static_cast<float>(m_upperCurveClamp));
}

float SubLootTable::CalculateDropWeight(int lootLevel, ItemQuery* query) const {
    if (m_entry == nullptr)
        return 0.0f;
    float w = GetCurveDropWeight(lootLevel);
    if (w > 0.0f) {
        if (query != nullptr)
            query->SetTableTag(m_entry->Tag());
        if (!m_entry->HasAny(lootLevel, query))
            w = 0.0f;
    }
    m_isCalculated = true;
    m_dropWeightTmp = w * m_entry->CalculateTableDropWeightModifier(lootLevel);
    return m_dropWeightTmp;
}

LootTableSO::LootTableSO() = default;

float LootTableSO::GetRollValue() {
    return platform::Random::value();
}

std::optional<Reward> LootTableSO::GetReward(int lootLevel, ItemQuery* query, bool modifySearch,
                                             bool updateRecentRewards) const {
    int attempts = 1;
    int level = lootLevel;
    std::unique_ptr<ItemQuery> modified;
    if (modifySearch) {
        if (query != nullptr && !query->IsInit())
            query->Init();
        modified = ModifySearch(level, query, attempts);
        query = modified.get();
    }
    std::optional<Reward> reward = Roll(level, query, updateRecentRewards);
    if (reward)
        reward->SetIterationCount(attempts);
    return reward;
}

std::unique_ptr<std::vector<Reward>> LootTableSO::GetRewards(int rollCount, int lootLevel,
                                                             ItemQuery* query, bool modifySearch,
                                                             bool updateRecentRewards) const {
    if (rollCount < 1)
        return nullptr;
    auto rewards = std::make_unique<std::vector<Reward>>();
    for (int i = 0; i < rollCount; ++i) {
        std::optional<Reward> reward =
            GetReward(lootLevel, query, modifySearch, updateRecentRewards);
        if (reward && reward->Type() != ItemIds::None && reward->Type() != ItemIds::Nothing) {
            rewards->push_back(*reward);
        }
    }
    return rewards;
}

std::optional<Reward> LootTableSO::Roll(int lootLevel, ItemQuery* query,
                                        bool updateRecentRewards) const {
    std::optional<Reward> reward;
    switch (m_type) {
        case LootTableType::Fixed:
            reward = GetRewardFromFixedItems(lootLevel, query);
            break;
        case LootTableType::Query:
            reward = GetRewardFromQuery(lootLevel, query);
            break;
        case LootTableType::SubTables:
            reward = GetRewardFromSubTables(lootLevel, query);
            break;
        case LootTableType::None:
            return std::nullopt;
    }
    if (!reward)
        return std::nullopt;
    return OnRewardGenerated(std::move(reward), lootLevel, updateRecentRewards);
}

std::optional<Reward> LootTableSO::GetRewardFromSubTables(int lootLevel, ItemQuery* query) const {
    WalkGuard guard(m_isWalking);
    if (!guard.Entered())
        return std::nullopt;
    for (const SubLootTable& sub : m_subTables) {
        if (sub.Value() == nullptr)
            continue;
        sub.Value()->SetTag(Tag());
        sub.CalculateDropWeight(lootLevel, query);
    }
    return Pick(
        m_subTables.size(),
        [&](size_t i) {
            return m_subTables[i].Value() != nullptr ? m_subTables[i].DropWeight() : 0.0f;
        },
        [&](size_t i) {
            return m_subTables[i].Value()->GetReward(lootLevel, query, false, false);
        });
}

// The items the table's clamped query finds, combined with the caller's
// query (whose rarity range wins when asked); null without an item database.
std::vector<const GameItemSO*>* LootTableSO::RunTableQuery(int lootLevel, ItemQuery* query,
                                                           bool takeQueryRarity) const {
    const ItemDatabase* database = ItemDatabase::Instance();
    if (database == nullptr)
        return nullptr;
    ItemQuery& clamped = GetClampedQuery(lootLevel);
    clamped.SetTableTag(Tag());
    if (!clamped.IsInit())
        clamped.Init();
    ItemQuery combined;
    ItemQuery* q = &clamped;
    if (query != nullptr) {
        if (!query->IsInit())
            query->Init();
        combined = clamped + *query;
        if (takeQueryRarity)
            combined.SetRarityRange(query->MinRarity(), query->MaxRarity());
        q = &combined;
    }
    std::vector<const GameItemSO*>& results = m_queryResult;
    database->Query(q, &results);
    return &results;
}

std::optional<Reward> LootTableSO::GetRewardFromQuery(int lootLevel, ItemQuery* query) const {
    std::vector<const GameItemSO*>* found = RunTableQuery(lootLevel, query, true);
    if (found == nullptr)
        return std::nullopt;
    std::vector<const GameItemSO*>& results = *found;
    return Pick(
        results.size(),
        [&](size_t i) {
            const GameItemSO* item = results[i];
            if (query != nullptr && !query->CheckItemUnsafe(*item))
                return 0.0f;
            return m_lootLevelCurve.GetDropWeightModifier(item->LootLevel(), lootLevel) *
                   item->DropWeight();
        },
        [&](size_t i) -> std::optional<Reward> { return results[i]->CreateReward(lootLevel); });
}

std::optional<Reward> LootTableSO::GetRewardFromFixedItems(int lootLevel, ItemQuery* query) const {
    return Pick(
        m_fixedItems.size(),
        [&](size_t i) {
            const LootTableItem& item = m_fixedItems[i];
            if (item.Value() == nullptr)
                return 0.0f;
            if (query != nullptr && !query->CheckLootTableFixedItem(&item))
                return 0.0f;
            return item.DropWeight();
        },
        [&](size_t i) { return m_fixedItems[i].GetReward(lootLevel); });
}

float LootTableSO::CalculateTableDropWeightModifier(int) const {
    return 1.0f;
}

std::optional<Reward> LootTableSO::OnRewardGenerated(std::optional<Reward> reward, int,
                                                     bool updateRecentRewards) const {
    if (!reward)
        return reward;
    if (m_overrideDurability) {
        const float d = platform::Random::Range(m_minDurability, m_maxDurability);
        reward->SetDurability(std::clamp(d, 0.01f, 1.0f));
    }
    if (updateRecentRewards)
        UpdateRecentRewards(*reward);
    return reward;
}

void LootTableSO::UpdateRecentRewards(const Reward& reward) {
    if (reward.Type() == ItemIds::None || reward.Type() == ItemIds::Nothing)
        return;
    std::vector<ItemIds>& list = m_recentRewards;
    const ItemDatabase* database = ItemDatabase::Instance();
    if (static_cast<int>(list.size()) >= RECENT_REWARDS_SIZE) {
        if (database != nullptr) {
            if (const GameItemSO* oldest = database->GetItem(list.front())) {
                oldest->SetTimesAwardedRecently(std::max(0, oldest->TimesAwardedRecently() - 1));
            }
        }
        list.erase(list.begin());
    }
    list.push_back(reward.Type());
    if (database != nullptr) {
        if (const GameItemSO* item = database->GetItem(reward.Type())) {
            item->SetTimesAwardedRecently(item->TimesAwardedRecently() + 1);
        }
    }
}

const std::vector<ItemIds>& LootTableSO::RecentRewards() {
    return m_recentRewards;
}

void LootTableSO::RunOnStart() {
    m_queryResult.clear();
    m_queryResult.reserve(CAPACITY);
    m_recentRewards.clear();
    m_recentRewards.reserve(RECENT_REWARDS_SIZE);
}

void LootTableSO::RestoreRecentRewards(const std::vector<ItemIds>& saved, int itemIdCount) {
    std::vector<ItemIds>& list = m_recentRewards;
    list.clear();
    const size_t count = std::min(saved.size(), static_cast<size_t>(RECENT_REWARDS_SIZE));
    list.assign(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(count));
    if (itemIdCount != ITEM_IDS_COUNT) {
        list.clear();
        platform::Debug::LogWarning(
            "<color=orange>The ItemIds enum has been modified.\nResetting <b>Recent Rewards</b> "
            "to prevent high drop rates!</color>");
    }
    if (const ItemDatabase* database = ItemDatabase::Instance())
        database->SetRecentRewards(&list);
}

void LootTableSO::Serialize(LootTablesSaveRecord& record) {
    record.recentRewards = m_recentRewards;
    record.itemIdsCount = ITEM_IDS_COUNT;
}

void LootTableSO::Deserialize(const LootTablesSaveRecord& record) {
    RestoreRecentRewards(record.recentRewards, record.itemIdsCount);
}

ItemQuery& LootTableSO::GetClampedQuery(int lootLevel) const {
    if (m_hasClampedQuery && m_lastClampedLootLevel >= 0 && m_lastClampedLootLevel == lootLevel) {
        return m_lastClampedQuery;
    }
    m_lastClampedQuery.CloneFrom(m_query);
    if (!m_lastClampedQuery.IsInit())
        m_lastClampedQuery.Init();
    m_hasClampedQuery = true;
    m_lastClampedLootLevel = lootLevel;
    if (m_lootLevelCurve.Curve() != nullptr)
        m_lootLevelCurve.ClampQuery(&m_lastClampedQuery, lootLevel);
    return m_lastClampedQuery;
}

void LootTableSO::EditorRefresh() {
    m_query.Init();
    m_testQuery.Init();
    m_lastClampedQuery.Init();
    m_hasClampedQuery = false;
    m_lastClampedLootLevel = -1;
}

bool LootTableSO::HasAnyQuery(int lootLevel, ItemQuery* query) const {
    std::vector<const GameItemSO*>* found = RunTableQuery(lootLevel, query, false);
    if (found == nullptr)
        return false;
    std::vector<const GameItemSO*>& results = *found;
    for (const GameItemSO* item : results) {
        const float w = m_lootLevelCurve.GetDropWeightModifier(item->LootLevel(), lootLevel) *
                        item->DropWeight();
        if (w > 0.0f && (query == nullptr || query->CheckItemUnsafe(*item)))
            return true;
    }
    return false;
}

bool LootTableSO::HasAny(int lootLevel, ItemQuery* query) const {
    switch (m_type) {
        case LootTableType::Fixed:
            for (const LootTableItem& item : m_fixedItems) {
                if (item.Value() == nullptr || item.DropWeight() <= 0.0f)
                    continue;
                if (query == nullptr || query->CheckItem(item.Value()))
                    return true;
            }
            return false;
        case LootTableType::Query:
            return HasAnyQuery(lootLevel, query);
        case LootTableType::SubTables: {
            WalkGuard guard(m_isWalking);
            if (!guard.Entered())
                return false;
            for (const SubLootTable& sub : m_subTables) {
                if (sub.Value() == nullptr)
                    continue;
                sub.Value()->SetTag(Tag());
                if (sub.CalculateDropWeight(lootLevel, query) > 0.0f &&
                    sub.Value()->HasAny(lootLevel, query)) {
                    return true;
                }
            }
            return false;
        }
        case LootTableType::None:
            return false;
    }
    return false;
}

std::unique_ptr<ItemQuery> LootTableSO::ModifySearch(int& lootLevel, ItemQuery* query) const {
    int attempts = 0;
    return ModifySearch(lootLevel, query, attempts);
}

std::unique_ptr<ItemQuery> LootTableSO::ModifySearch(int& lootLevel, ItemQuery* query,
                                                     int& attempts) const {
    std::unique_ptr<ItemQuery> work = ItemQuery::Clone(query);
    const bool maxSet = work != nullptr && work->MaxRarity() != game::Rarity::None;
    const bool minSet = work != nullptr && work->MinRarity() != game::Rarity::None;
    const ItemDatabase* database = ItemDatabase::Instance();
    const int maxLevel = database != nullptr ? database->MaxLootLevel() : 0;
    const int maxRarity =
        static_cast<int>(database != nullptr ? database->MaxRarity() : game::Rarity::None);

    // False when nothing can be widened any more.
    auto widen = [&]() {
        if (work == nullptr)
            return false;
        const int max = static_cast<int>(work->MaxRarity());
        const int min = static_cast<int>(work->MinRarity());
        if (maxSet && max < maxRarity) {
            work->SetRarityRange(work->MinRarity(), static_cast<game::Rarity>(max + 1));
            return true;
        }
        if (minSet && min >= 1) {
            work->SetRarityRange(static_cast<game::Rarity>(min - 1), work->MaxRarity());
            return true;
        }
        return false;
    };

    attempts = 0;
    int level = lootLevel;
    bool up = true;
    while (true) {
        ++attempts;
        if (HasAny(level, work.get())) {
            lootLevel = level;
            return work;
        }
        if (up) {
            if (++level > maxLevel) {
                level = lootLevel;
                if (!widen()) {
                    if (work != nullptr && query != nullptr) {
                        work->SetRarityRange(query->MinRarity(), query->MaxRarity());
                    }
                    up = false;
                }
            }
        } else if (--level < 0) {
            level = lootLevel;
            if (!widen())
                break;
        }
        if (attempts >= MAX_QUERY_MODIFIER_ITERATIONS)
            break;
    }
    return work;
}

void LootTableSO::EstimateDropRates(int lootLevel, ItemQuery* query, bool modifyQuery) const {
    std::unique_ptr<ItemQuery> modified;
    if (modifyQuery) {
        modified = ModifySearch(lootLevel, query);
        query = modified.get();
    }
    if (m_type == LootTableType::Fixed) {
        float sum = 0.0f;
        for (const LootTableItem& item : m_fixedItems) {
            if (item.Value() == nullptr)
                continue;
            if (query != nullptr && !query->CheckItem(item.Value()))
                continue;
            if (item.DropWeight() > 0.0f)
                sum += item.DropWeight();
        }
        for (const LootTableItem& item : m_fixedItems) {
            if (item.Value() == nullptr)
                continue;
            const bool passes = query == nullptr || query->CheckItem(item.Value());
            item.m_testPercent = sum > 0.0f && passes ? item.DropWeight() / sum * 100.0f : 0.0f;
        }
    } else if (m_type == LootTableType::SubTables) {
        float sum = 0.0f;
        std::vector<float> weights(m_subTables.size(), 0.0f);
        for (size_t i = 0; i < m_subTables.size(); ++i) {
            const SubLootTable& sub = m_subTables[i];
            if (sub.Value() != nullptr)
                sub.Value()->SetTag(Tag());
            weights[i] = sub.CalculateDropWeight(lootLevel, query);
            if (weights[i] > 0.0f)
                sum += weights[i];
        }
        for (size_t i = 0; i < m_subTables.size(); ++i) {
            m_subTables[i].m_testPercent = sum > 0.0f ? weights[i] / sum * 100.0f : 0.0f;
        }
    }
}

void LootTableSO::GetAll(std::vector<LootTableItem>* list, int lootLevel, ItemQuery* query,
                         float percent, bool clear) const {
    if (percent <= 0.0f || list == nullptr)
        return;
    WalkGuard guard(m_isWalking);
    if (!guard.Entered())
        return;
    EstimateDropRates(lootLevel, query, true);
    if (clear)
        list->clear();
    if (list->capacity() <= 149)
        list->reserve(150);
    const float p = percent / 100.0f;
    switch (m_type) {
        case LootTableType::SubTables:
            for (const SubLootTable& sub : m_subTables) {
                if (sub.Value() != nullptr) {
                    sub.Value()->GetAll(list, lootLevel, query, p * sub.m_testPercent, false);
                }
            }
            break;
        case LootTableType::Query: {
            std::vector<const GameItemSO*>* found = RunTableQuery(lootLevel, query, false);
            if (found == nullptr)
                return;
            std::vector<const GameItemSO*>& results = *found;
            std::vector<float> weights(results.size(), 0.0f);
            float sum = 0.0f;
            for (size_t i = 0; i < results.size(); ++i) {
                weights[i] =
                    m_lootLevelCurve.GetDropWeightModifier(results[i]->LootLevel(), lootLevel) *
                    results[i]->DropWeight();
                if (weights[i] > 0.0f)
                    sum += weights[i];
            }
            if (sum <= 0.0f)
                return;
            for (size_t i = 0; i < results.size(); ++i) {
                if (weights[i] > 0.0f)
                    list->emplace_back(results[i], p * (weights[i] / sum * 100.0f));
            }
            break;
        }
        case LootTableType::Fixed:
            for (const LootTableItem& item : m_fixedItems) {
                if (item.Value() != nullptr && item.m_testPercent > 0.0f)
                    list->emplace_back(item, p);
            }
            break;
        case LootTableType::None:
            break;
    }
}

bool LootTableItem::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_name", m_name);
    ReadDefinitionField(reader, "m_entry", m_entry, true);
    reader.Optional("m_ignoreWeightModifier", m_ignoreWeightModifier);
    reader.Optional("m_overrideDropWeight", m_overrideDropWeight);
    reader.Optional("m_overrideQuantity", m_overrideQuantity);
    reader.Optional("m_overrideRarity", m_overrideRarity);
    ReadFinite(reader, "m_dropWeight", m_dropWeight);
    reader.Optional("m_quantity", m_quantity);
    ReadEnumField(reader, "m_rarity", m_rarity, false);
    return reader.Ok();
}

bool SubLootTable::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_name", m_name);
    ReadDefinitionField(reader, "m_entry", m_entry, true);
    ReadFinite(reader, "m_dropWeight", m_dropWeight);
    ReadDefinitionField(reader, "m_weightCurve", m_weightCurve, false);
    reader.Optional("m_lowerCurveClamp", m_lowerCurveClamp);
    reader.Optional("m_curveCenter", m_curveCenter);
    reader.Optional("m_upperCurveClamp", m_upperCurveClamp);
    return reader.Ok();
}

void LootTableSO::Deserialize(platform::JsonReader& reader) {
    ReadEnumField(reader, "m_type", m_type, false);
    reader.Optional("m_tag", m_tag);
    // Entries a table of another kind would never roll are an authoring slip.
    auto onlyFor = [&](std::string_view key, LootTableType type) {
        if (reader.Has(key) && m_type != type) {
            reader.Error(key, "is only used by " + std::string(EnumValueName(type)) + " tables");
            return false;
        }
        return true;
    };
    if (onlyFor("m_subTables", LootTableType::SubTables)) {
        reader.Records("m_subTables", m_subTables, false);
    }
    if (onlyFor("m_fixedItems", LootTableType::Fixed)) {
        reader.Records("m_fixedItems", m_fixedItems, false);
    }
    if (onlyFor("m_query", LootTableType::Query)) {
        reader.Object(
            "m_query", [this](platform::JsonReader& query) { m_query.Deserialize(query); }, false);
        // Parsed once here, so the clamped copies of a loaded table start parsed.
        m_query.Init();
    }
    if (onlyFor("m_lootLevelCurve", LootTableType::Query)) {
        reader.Object(
            "m_lootLevelCurve",
            [this](platform::JsonReader& curve) { m_lootLevelCurve.Deserialize(curve); }, false);
    }
    reader.Object(
        "m_testQuery", [this](platform::JsonReader& query) { m_testQuery.Deserialize(query); },
        false);
    reader.Optional("m_overrideDurability", m_overrideDurability);
    ReadFinite(reader, "m_minDurability", m_minDurability);
    ReadFinite(reader, "m_maxDurability", m_maxDurability);
    if (m_minDurability > m_maxDurability)
        reader.Error("m_minDurability", "must not be above m_maxDurability");
}

float HardCoinLootTableSO::CalculateTableDropWeightModifier(int) const {
    if (m_hardCoinCounter > 0 && TimeManager::ServerNow() > m_resetCounter)
        m_hardCoinCounter = 0;
    return m_hardCoinCounter < m_counterLimit ? 1.0f : 0.0f;
}

std::optional<Reward> HardCoinLootTableSO::OnRewardGenerated(std::optional<Reward> reward,
                                                             int lootLevel,
                                                             bool updateRecentRewards) const {
    reward = LootTableSO::OnRewardGenerated(std::move(reward), lootLevel, updateRecentRewards);
    if (reward && reward->Type() == ItemIds::HardCoin) {
        if (m_hardCoinCounter <= 0)
            m_resetCounter = TimeManager::ServerNow().AddDays(m_counterResetDays);
        m_hardCoinCounter += reward->Quantity();
    }
    return reward;
}

int HardCoinLootTableSO::HardCoinCounter() {
    return m_hardCoinCounter;
}
void HardCoinLootTableSO::SetHardCoinCounter(int counter) {
    m_hardCoinCounter = counter;
}
platform::DateTime HardCoinLootTableSO::ResetCounter() {
    return m_resetCounter;
}
void HardCoinLootTableSO::SetResetCounter(const platform::DateTime& reset) {
    m_resetCounter = reset;
}

void HardCoinLootTableSO::Serialize(LootTablesSaveRecord& record) {
    record.hardCoinCounter = m_hardCoinCounter;
    record.resetCounter = m_resetCounter;
}

void HardCoinLootTableSO::Deserialize(const LootTablesSaveRecord& record) {
    m_hardCoinCounter = record.hardCoinCounter;
    m_resetCounter = record.resetCounter;
}

void HardCoinLootTableSO::Deserialize(platform::JsonReader& reader) {
    LootTableSO::Deserialize(reader);
    if (reader.Optional("m_counterLimit", m_counterLimit) && m_counterLimit < 0)
        reader.Error("m_counterLimit", "must not be negative");
    if (reader.Optional("m_counterResetDays", m_counterResetDays) &&
        !(std::isfinite(m_counterResetDays) && m_counterResetDays >= 0.0f))
        reader.Error("m_counterResetDays", "must be a finite number of days, 0 or more");
}

}  // namespace game
