#include "creatures/SpawnItemPack.h"

#include <span>

#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"

namespace game {

SpawnItemPack& SpawnItemPack::operator=(const SpawnItemPack& other) {
    if (this != &other) {
        m_spawnItemPackSO = other.m_spawnItemPackSO;
        m_weightedRandomGenerator = Generator();
    }
    return *this;
}

const std::vector<SpawnItemPackSO::SpawnItemWeightedData>*
SpawnItemPack::AllSpawnItemsWeightedData() const {
    return m_spawnItemPackSO != nullptr ? m_spawnItemPackSO->AllSpawnItemsWeightedData() : nullptr;
}

void SpawnItemPack::InitializeRandomGenerator(bool forceInit) {
    if (!forceInit && m_weightedRandomGenerator.Initialized())
        return;
    const auto* elements = AllSpawnItemsWeightedData();
    if (elements == nullptr) {
        if (m_spawnItemPackSO != nullptr) {
            platform::Debug::LogError(
                "[ERROR] Can't initialize weighted random in SpawnItemPack: " +
                m_spawnItemPackSO->name());
        } else {
            platform::Debug::LogError(
                "[ERROR] Can't initialize weighted random because SpawnItemPack is null");
        }
        return;
    }
    m_weightedRandomGenerator.Initialize(
        std::span<const SpawnItemPackSO::SpawnItemWeightedData>(*elements));
}

const SpawnItemSO* SpawnItemPack::GetWeightedItemSO(float randomValue01, bool resetWeights) {
    if (!m_weightedRandomGenerator.Initialized())
        InitializeRandomGenerator(false);
    if (resetWeights && m_weightedRandomGenerator.Initialized())
        m_weightedRandomGenerator.ResetWeights();
    const SpawnItemPackSO::SpawnItemWeightedData* drawn = nullptr;
    if (!m_weightedRandomGenerator.WeightedRandomElement(randomValue01, drawn) || drawn == nullptr)
        return nullptr;
    return drawn->GameItemSO();
}

template <class Matches>
void SpawnItemPack::ExcludeWhere(Matches matches) {
    const auto* elements = AllSpawnItemsWeightedData();
    if (elements == nullptr)
        return;
    // Avoiding needs a filled picker; excluding first must not be lost.
    if (!m_weightedRandomGenerator.Initialized())
        InitializeRandomGenerator(false);
    for (const auto& element : *elements) {
        if (element.GameItemSO() != nullptr && matches(*element.GameItemSO()) &&
            !m_weightedRandomGenerator.IsAvoided(&element))
            m_weightedRandomGenerator.AvoidElement(&element, true);
    }
}

void SpawnItemPack::ExcludeByCategory(ItemCategories itemCategory) {
    ExcludeWhere(
        [itemCategory](const SpawnItemSO& item) { return item.Category() == itemCategory; });
}

void SpawnItemPack::ExcludeByItemID(ItemIds itemId) {
    ExcludeWhere([itemId](const SpawnItemSO& item) { return item.Id() == itemId; });
}

void SpawnItemPack::ApplyLimitsRandomSelection(const CategoryLimits& categoryLimits,
                                               const ItemLimits& itemLimits) {
    for (const auto& limit : categoryLimits) {
        if (limit.LimitReached())
            ExcludeByCategory(limit.Category());
    }
    for (const auto& limit : itemLimits) {
        if (limit.LimitReached())
            ExcludeByItemID(limit.ItemId());
    }
}

bool SpawnItemPack::IsAllAvoided() const {
    const auto* elements = AllSpawnItemsWeightedData();
    if (elements == nullptr) {
        platform::Debug::LogWarning(
            "[WARNING] AllSpawnItemsWeightedData is null, need a SpawnItemPackSO.");
        return false;
    }
    for (const auto& element : *elements) {
        if (!m_weightedRandomGenerator.IsAvoided(&element))
            return false;
    }
    return true;
}

const SpawnItemSO* SpawnItemPack::GetItemSOAtIndex(int index) const {
    const auto* elements = AllSpawnItemsWeightedData();
    const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
    if (elements == nullptr || at >= elements->size()) {
        platform::Debug::LogError("[ERROR] Out of index.");
        return nullptr;
    }
    return (*elements)[at].GameItemSO();
}

bool SpawnItemPack::Validate() const {
    const auto* elements = AllSpawnItemsWeightedData();
    if (elements == nullptr || elements->empty())
        return false;
    for (const auto& element : *elements) {
        if (element.GameItemSO() == nullptr)
            return false;
    }
    return true;
}

std::string SpawnItemPack::ToString() const {
    return m_spawnItemPackSO != nullptr ? m_spawnItemPackSO->name() : std::string("Empty Pack");
}

bool SpawnItemPack::Deserialize(platform::JsonReader& reader) {
    m_weightedRandomGenerator = Generator();
    ReadDefinitionField(reader, "m_spawnItemPackSO", m_spawnItemPackSO, false);
    return reader.Ok();
}

}  // namespace game
