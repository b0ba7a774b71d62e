#include "items/loot/LootOptions.h"

#include "items/loot/LootTableSO.h"
#include "platform/core/Format.h"
#include "platform/math/Random.h"

namespace game {

std::string_view AdaptableLevelModeName(AdaptableLevelModes mode) {
    for (const auto& [name, value] : kAdaptableLevelModesNames) {
        if (value == mode)
            return name;
    }
    return "Unknown";
}

LootOptions::LootOptions(const LootOptions& other) {
    CopyFrom(other);
}

LootOptions& LootOptions::operator=(const LootOptions& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void LootOptions::CopyFrom(const LootOptions& other) {
    m_itemRandomSelector.Clear();
    m_lootTable = other.m_lootTable;
    m_itemQuery = other.m_itemQuery;
    m_rollsDeprecatedUseWeightedRolls = other.m_rollsDeprecatedUseWeightedRolls;
    m_weightedRolls = other.m_weightedRolls;
    m_useFixedItems = other.m_useFixedItems;
    m_fixedItems.clear();
    for (const auto& slot : other.m_fixedItems) {
        if (slot == nullptr) {
            m_fixedItems.push_back(nullptr);
            continue;
        }
        auto copy = std::make_unique<InventorySlot>();
        copy->CreateSlotAndCopyInfoFrom(*slot, true);
        m_fixedItems.push_back(std::move(copy));
    }
    m_lootLevel = other.m_lootLevel;
}

bool LootOptions::CanUseFixedItems() const {
    return m_useFixedItems && !m_fixedItems.empty();
}

bool LootOptions::HasRolls() const {
    for (const RollsWeightedData& entry : m_weightedRolls) {
        if (entry.m_rolls > 0 && entry.Weight() > 0.0f)
            return true;
    }
    return false;
}

bool LootOptions::CanUseLootTable() const {
    return m_lootTable != nullptr && HasRolls();
}

void LootOptions::SetWeightedRolls(std::vector<RollsWeightedData> weightedRolls) {
    m_itemRandomSelector.Clear();
    m_weightedRolls = std::move(weightedRolls);
}

int LootOptions::GetRolls() {
    if (!m_itemRandomSelector.Initialized())
        m_itemRandomSelector.Initialize(std::span<RollsWeightedData>(m_weightedRolls), true);
    RollsWeightedData* drawn = nullptr;
    if (m_itemRandomSelector.WeightedRandomElement(platform::Random::value(), drawn) &&
        drawn != nullptr && drawn->m_rolls != 0)
        return drawn->m_rolls;
    return m_rollsDeprecatedUseWeightedRolls;
}

std::string LootOptions::ToString() const {
    return platform::Format(
        "{0}: {1}, {2}: {3}, {4}: {5} CanUseFixedItems(): {6} CanUseLootTable(): {7}",
        "m_lootTable", m_lootTable != nullptr ? m_lootTable->name() : std::string("None"),
        "m_rollsDeprecatedUseWeightedRolls", m_rollsDeprecatedUseWeightedRolls, "m_useFixedItems",
        m_useFixedItems, CanUseFixedItems(), CanUseLootTable());
}

}  // namespace game
