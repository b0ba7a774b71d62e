#include "items/definitions/ItemDatabase.h"

#include <algorithm>
#include <string>

#include "actors/boosters/BoosterSO.h"
#include "actors/stats/ActorStatModule.h"
#include "city_survivors/ColorPaletteSO.h"
#include "items/definitions/BuildingSO.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/ItemQuery.h"
#include "items/inventory/InventorySlot.h"
#include "items/loot/LootTableSO.h"
#include "needs/Condition.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "world_map/RepairKeyLockDefinitionSO.h"

namespace game {

REGISTER_COMPONENT(ItemDatabase);

const InventoryItemSO* ItemDatabase::HardCoinItem() {
    const ItemDatabase* database = Instance();
    return database != nullptr ? database->GetItem<InventoryItemSO>(ItemIds::HardCoin) : nullptr;
}

ItemDatabase* ItemDatabase::Instance() {
    return s_instance.Get();
}

namespace {

// A key that does not load is an error and leaves a null entry.
template <class T>
void ReadDefinitionList(platform::JsonReader& reader, std::string_view field,
                        std::vector<const T*>& out) {
    std::vector<std::string> keys;
    if (!reader.Optional(field, keys) || !reader.Has(field))
        return;
    out.clear();
    for (const std::string& key : keys) {
        const T* definition = platform::AssetDatabase::Load<T>(key, &reader.Errors());
        if (definition == nullptr)
            reader.Error(field, "'" + key + "' couldn't be loaded");
        out.push_back(definition);
    }
}

}  // namespace

void ItemDatabase::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionList(reader, "m_items", m_items);
    ReadDefinitionList(reader, "m_conditions", m_conditions);
    ReadDefinitionList(reader, "m_boosterSO", m_boosterSO);
    ReadDefinitionField(reader, "m_gameColors", m_gameColors, false);
    ReadDefinitionField(reader, "m_militaryBlock", m_militaryBlock, false);
    ReadDefinitionField(reader, "m_defaultLootTable", m_defaultLootTable, false);
    ReadEnumField(reader, "m_maxRarity", m_maxRarity, false);
}

const ConditionSO* ItemDatabase::Get(ConditionTypes type) const {
    for (const ConditionSO* condition : m_conditions) {
        if (condition != nullptr && condition->m_conditionType == type)
            return condition;
    }
    return nullptr;
}

const BoosterSO* ItemDatabase::GetBoosterSO(BoosterTypes boosterType) const {
    for (const BoosterSO* booster : m_boosterSO) {
        if (booster != nullptr && booster->m_boosterType == boosterType)
            return booster;
    }
    return nullptr;
}

void ItemDatabase::Awake() {
    if (s_instance.Get() == nullptr)
        Init();
    else
        platform::Object::Destroy(gameObject());
    ActorStatModule* module = gameObject()->GetComponent<ActorStatModule>();
    if (module == nullptr)
        module = gameObject()->AddComponent<ActorStatModule>();
    m_actorStatModuleOnlyUI = platform::Ref<ActorStatModule>(module);
}

void ItemDatabase::OnDestroy() {
    if (s_instance.Get() == this)
        s_instance = platform::Ref<ItemDatabase>();
}

void ItemDatabase::Init() {
    s_instance = platform::Ref<ItemDatabase>(this);
    m_maxLootLevel = 0;
    bool sawNull = false;
    int highestId = -1;
    std::vector<const GameItemSO*> collected;
    collected.reserve(m_items.size());
    for (const GameItemSO* item : m_items) {
        if (item == nullptr) {
            sawNull = true;
            continue;
        }
        item->Init();
        m_maxLootLevel = std::max(m_maxLootLevel, item->LootLevel());
        item->SetTimesAwardedRecently(0);
        highestId = std::max(highestId, static_cast<int>(item->Id()));
        collected.push_back(item);
    }
    if (sawNull) {
        platform::Debug::LogError(
            "[ERROR] Some null items detected in the database. Rebuilding the item list");
        m_items = collected;
    }
    m_itemLUT.assign(static_cast<size_t>(highestId + 1), nullptr);
    for (const GameItemSO* item : collected) {
        const int id = static_cast<int>(item->Id());
        if (id >= 0)
            m_itemLUT[static_cast<size_t>(id)] = item;
    }
    m_itemsByCategory = collected;
    std::sort(m_itemsByCategory.begin(), m_itemsByCategory.end(),
              [](const GameItemSO* x, const GameItemSO* y) { return SortByCategory(x, y) < 0; });
    m_categoryStart.fill(0);
    m_categoryEnd.fill(0);
    std::array<bool, CATEGORY_COUNT> seen{};
    for (size_t i = 0; i < m_itemsByCategory.size(); ++i) {
        const int c = static_cast<int>(m_itemsByCategory[i]->Category());
        // A category outside the enumeration has no range to be queried by.
        if (c < 0 || c >= CATEGORY_COUNT)
            continue;
        if (!seen[static_cast<size_t>(c)]) {
            seen[static_cast<size_t>(c)] = true;
            m_categoryStart[static_cast<size_t>(c)] = static_cast<int>(i);
        }
        m_categoryEnd[static_cast<size_t>(c)] = static_cast<int>(i) + 1;
    }
    if (!LootTableSO::RecentRewards().empty())
        SetRecentRewards(&LootTableSO::RecentRewards());
}

const GameItemSO* ItemDatabase::GetItem(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= m_itemLUT.size())
        return nullptr;
    return m_itemLUT[static_cast<size_t>(id)];
}

const GameItemSO* ItemDatabase::GetItem(ItemIds id) const {
    return GetItem(static_cast<int>(id));
}

const GameItemSO* ItemDatabase::GetItem(std::string_view idName) const {
    const std::optional<ItemIds> id = ParseItemIds(idName);
    return id ? GetItem(*id) : nullptr;
}

void ItemDatabase::Query(ItemQuery* query, std::vector<const GameItemSO*>* result) const {
    if (query == nullptr || result == nullptr)
        return;
    if (!query->IsInit())
        query->Init();
    result->reserve(QUERY_RESULT_CAPACITY);
    result->clear();
    if (query->Category() != ItemCategories::None) {
        QueryByCategory(*query, *result);
        return;
    }
    for (const GameItemSO* item : m_items) {
        if (query->CheckItem(item))
            result->push_back(item);
    }
}

void ItemDatabase::QueryByCategory(const ItemQuery& query,
                                   std::vector<const GameItemSO*>& result) const {
    const int c = static_cast<int>(query.Category());
    if (c < 0 || c >= CATEGORY_COUNT)
        return;
    const bool testLootLevel =
        !(query.MinLootLevel() <= 0 && query.MaxLootLevel() >= m_maxLootLevel);
    const auto& keywords = query.Keywords();
    for (int i = m_categoryStart[static_cast<size_t>(c)]; i < m_categoryEnd[static_cast<size_t>(c)];
         ++i) {
        const GameItemSO* item = m_itemsByCategory[static_cast<size_t>(i)];
        if (testLootLevel) {
            if (item->LootLevel() < query.MinLootLevel())
                continue;
            if (item->LootLevel() > query.MaxLootLevel())
                break;
        }
        if (query.MinRarity() != game::Rarity::None && item->Rarity() < query.MinRarity())
            continue;
        if (query.MaxRarity() != game::Rarity::None && item->Rarity() > query.MaxRarity())
            continue;
        if (keywords && !item->HasKeywords(*keywords))
            continue;
        if (!query.Tag().empty()) {
            if (item->Tag() != query.Tag())
                continue;
        } else if (!item->Tag().empty() && item->Tag() != query.TableTag()) {
            continue;
        }
        if (item->DropWeight() <= 0.0f && !query.IncludeDropWeightZero())
            continue;
        result.push_back(item);
    }
}

void ItemDatabase::SetRecentRewards(const std::vector<ItemIds>* recentRewards) const {
    if (recentRewards == nullptr)
        return;
    for (const GameItemSO* item : m_items) {
        if (item != nullptr)
            item->SetTimesAwardedRecently(0);
    }
    for (ItemIds id : *recentRewards) {
        if (const GameItemSO* item = GetItem(id))
            item->SetTimesAwardedRecently(item->TimesAwardedRecently() + 1);
    }
}

ActorStatModule* ItemDatabase::GetActorStatModulePreview(const EquipableItemSO& equipableItemSO) {
    return GetActorStatModulePreview(equipableItemSO.SerializableActorStatsList(), {});
}

ActorStatModule* ItemDatabase::GetActorStatModulePreview(
    const std::vector<SerializableActorStats>& serializableActorStats,
    const std::vector<ActorStatModifierPtr>& actorStatModifiers) {
    ActorStatModule* module = m_actorStatModuleOnlyUI.Get();
    if (module == nullptr)
        return nullptr;
    module->CustomInitialize(&serializableActorStats, &actorStatModifiers);
    return module;
}

ActorStatModule* ItemDatabase::GetActorStatModulePreview(const BuildingSO& buildingSO) {
    return GetActorStatModulePreview(buildingSO.SerializableActorStatsList(),
                                     buildingSO.StatsModifiers());
}

ItemIds ItemDatabase::GetCookedVersion(ItemIds id) {
    return id == ItemIds::RawMeat ? ItemIds::GrilledMeat : id;
}

void ItemDatabase::CookItemsInSlot(InventorySlot* slot) const {
    if (slot == nullptr || slot->IsEmpty() || slot->InventoryItem() == nullptr)
        return;
    const ItemIds id = slot->InventoryItem()->Id();
    const ItemIds cooked = GetCookedVersion(id);
    if (cooked == id)
        return;
    if (const auto* item = GetItem<InventoryItemSO>(cooked))
        slot->SetInventoryItem(item);
}

int ItemDatabase::SortByCategory(const GameItemSO* x, const GameItemSO* y) {
    if (x->Category() != y->Category())
        return x->Category() < y->Category() ? -1 : 1;
    if (x->LootLevel() != y->LootLevel())
        return x->LootLevel() < y->LootLevel() ? -1 : 1;
    return 0;
}

}  // namespace game
