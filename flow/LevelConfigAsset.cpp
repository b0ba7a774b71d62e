#include "flow/LevelConfigAsset.h"

#include <algorithm>

#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/scene/ObjectTemplate.h"
#include "world_map/MissionBaseSO.h"

namespace game {

REGISTER_ASSET(LevelConfigAsset);

namespace {

// A value outside the enumeration shows as its number, as the engine's enum
// formatting does.
template <class E>
std::string NameOf(E value, std::string_view name) {
    return name.empty() ? std::to_string(static_cast<int>(value)) : std::string(name);
}

template <class L>
void ReadLimits(platform::JsonReader& reader, std::string_view field, std::vector<L>& out) {
    out.clear();
    reader.Array(
        field,
        [&out](platform::JsonReader& element, size_t) { out.emplace_back().Deserialize(element); },
        false);
}

}  // namespace

void LevelConfigAsset::Limit::DeserializeLimit(platform::JsonReader& reader) {
    reader.Optional("m_applyLimit", m_applyLimit);
    if (reader.Optional("m_maxQuantity", m_maxQuantity) && m_maxQuantity < 0)
        reader.Error("m_maxQuantity", "must not be negative");
    if (reader.Optional("m_count", m_count) && m_count < 0)
        reader.Error("m_count", "must not be negative");
}

std::string LevelConfigAsset::Limit::ToString(std::string_view keyField,
                                              std::string_view keyName) const {
    return platform::Format("{0}: {1}, {2}: {3}, {4}: {5}", "m_maxQuantity", m_maxQuantity,
                            keyField, keyName, "m_count", m_count);
}

std::string LevelConfigAsset::ItemLimit::ToString() const {
    return Limit::ToString("m_itemId", NameOf(m_itemId, ItemIdsName(m_itemId)));
}

void LevelConfigAsset::ItemLimit::Deserialize(platform::JsonReader& reader) {
    DeserializeLimit(reader);
    ReadItemIdField(reader, "m_itemId", m_itemId, true);
}

std::string LevelConfigAsset::CategoryLimit::ToString() const {
    return Limit::ToString("m_category", NameOf(m_category, EnumValueName(m_category)));
}

void LevelConfigAsset::CategoryLimit::Deserialize(platform::JsonReader& reader) {
    DeserializeLimit(reader);
    ReadEnumField(reader, "m_category", m_category, true);
}

void LevelConfigAsset::GetItemLimits(const GameItemSO* inventoryItemSO,
                                     CategoryLimit*& categoryLimit, ItemLimit*& itemLimit) {
    categoryLimit = nullptr;
    itemLimit = nullptr;
    if (inventoryItemSO == nullptr) {
        platform::Debug::LogError("[ERROR] We can't registry a item limit of a null item");
        return;
    }
    const ItemIds id = inventoryItemSO->Id();
    if (id != ItemIds::None) {
        auto found = std::find_if(m_itemsLimits.begin(), m_itemsLimits.end(),
                                  [id](const ItemLimit& limit) { return limit.ItemId() == id; });
        if (found != m_itemsLimits.end())
            itemLimit = &*found;
    }
    const ItemCategories category = inventoryItemSO->Category();
    if (category != ItemCategories::None) {
        auto found = std::find_if(
            m_categoriesLimits.begin(), m_categoriesLimits.end(),
            [category](const CategoryLimit& limit) { return limit.Category() == category; });
        if (found != m_categoriesLimits.end())
            categoryLimit = &*found;
    }
}

void LevelConfigAsset::RegisterItemIdsAndCategories(
    const std::vector<ItemIds>& itemIds, const std::vector<ItemCategories>& itemCategories) {
    const auto align = [](auto& limits, const auto& keys, auto keyOf) {
        using LimitType = typename std::decay_t<decltype(limits)>::value_type;
        for (const auto& key : keys) {
            const bool present = std::any_of(limits.begin(), limits.end(), [&](const auto& limit) {
                return keyOf(limit) == key;
            });
            if (!present)
                limits.push_back(LimitType(key));
        }
        std::erase_if(limits, [&](const auto& limit) {
            return std::find(keys.begin(), keys.end(), keyOf(limit)) == keys.end();
        });
    };
    align(m_itemsLimits, itemIds, [](const ItemLimit& limit) { return limit.ItemId(); });
    align(m_categoriesLimits, itemCategories,
          [](const CategoryLimit& limit) { return limit.Category(); });
}

void LevelConfigAsset::Deserialize(platform::JsonReader& reader) {
    ReadDefinitionField(reader, "m_missionConfigParent", m_missionConfigParent, false);

    std::vector<std::string> objectKeys;
    reader.Optional("m_levelObjects", objectKeys);
    m_levelObjects.clear();
    for (size_t i = 0; i < objectKeys.size(); ++i) {
        const std::string field = "m_levelObjects[" + std::to_string(i) + "]";
        platform::AssetReference reference(objectKeys[i]);
        if (!reference.RuntimeKeyIsValid() || !reference.IsTemplate()) {
            reader.Error(field, "'" + objectKeys[i] + "' is not an object template key");
            continue;
        }
        if (platform::ObjectTemplate::Load(reference.TemplateId(), &reader.Errors()) == nullptr) {
            reader.Error(field, "'" + objectKeys[i] + "' couldn't be loaded");
            continue;
        }
        m_levelObjects.push_back(std::move(reference));
    }

    m_levelAreas.clear();
    reader.Array(
        "m_levelAreas",
        [this](platform::JsonReader& element, size_t) {
            m_levelAreas.emplace_back().Deserialize(element);
        },
        false);

    reader.Object(
        "m_defaultEnemyLoot",
        [this](platform::JsonReader& loot) { m_defaultEnemyLoot.Deserialize(loot); }, false);
    reader.Object(
        "m_defaultChestLoot",
        [this](platform::JsonReader& loot) { m_defaultChestLoot.Deserialize(loot); }, false);

    ReadLimits(reader, "m_categoriesLimits", m_categoriesLimits);
    ReadLimits(reader, "m_itemsLimits", m_itemsLimits);

    reader.Optional("m_requireNavMeshScan", m_requireNavMeshScan);
    reader.Optional("m_useLevelEntryAnimation", m_useLevelEntryAnimation);
    reader.OptionalEnum("m_dayNight", m_dayNight, kDayNightEnumNames);
    reader.Object(
        "m_difficultyLevel",
        [this](platform::JsonReader& level) { m_difficultyLevel.Deserialize(level); }, false);
    if (reader.Optional("m_enemyDensity", m_enemyDensity) && m_enemyDensity < 0) {
        reader.Error("m_enemyDensity", "must not be negative");
        m_enemyDensity = 0;
    }
}

}  // namespace game
