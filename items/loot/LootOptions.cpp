/*
 * Reads loot settings from JSON, copies them and answers how many rolls a loot table gets.
 * Deserialize fills a record through nested reads that report into the reader, and its Ok() gives
 * the final verdict. The weighted rolls and the random picker are tied together: the picker points
 * into the vector, so code here clears it before the vector changes. GetRolls sets the picker up
 * again on the next draw.
 */
#include "items/loot/LootOptions.h"

#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDefinitionReader.h"
#include "items/inventory/InventorySlotType.h"
#include "items/loot/LootTableSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/math/Random.h"

namespace game {

namespace {

// A missing key passes and leaves out at the caller's default. A negative value is already in out
// when the error is reported, so a failed read must be judged by the reader's state, not by the
// field.
bool ReadNonNegative(platform::JsonReader& reader, std::string_view key, int& out) {
    if (reader.Optional(key, out) && out < 0) {
        reader.Error(key, "must not be negative");
        return false;
    }
    return true;
}

// Written as the slots of inventory templates: the slot type bits and the
// stack.
std::unique_ptr<InventorySlot> ReadFixedSlot(platform::JsonReader& reader) {
    // Without the key the slot takes every type. A given value must have at least one bit and no
    // unknown ones, so 0, negatives and a known bit mixed with an unknown one are all reported.
    int bits = ToBits(InventorySlotType::All);
    if (reader.Optional("m_slotType", bits) && (bits <= 0 || (bits & ~kKnownSlotTypeBits) != 0))
        reader.Error("m_slotType", "must be a non-empty set of the slot type bits");
    const InventoryItemSO* item = nullptr;
    int quantity = 1;
    float durability = 1.0f;
    int colorIndex = 0;
    reader.Object(
        "m_inventoryItemData",
        [&](platform::JsonReader& data) {
            ReadDefinitionField(data, "m_inventoryItem", item, true);
            if (data.Optional("m_quantity", quantity) && quantity < 1)
                data.Error("m_quantity", "must be above 0");
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // rejected too.
            if (data.Optional("m_durabilityNormalized", durability) &&
                !(durability >= 0.0f && durability <= 1.0f))
                data.Error("m_durabilityNormalized", "must lie in 0..1");
            data.Optional("m_colorIndex", colorIndex);
        },
        true);
    // Errors above do not stop the read: a slot is still built from whatever values were gathered,
    // possibly with a null item. The record is only usable when Deserialize returns true.
    auto stack = std::make_shared<InventoryItemData>(item, quantity, Rarity::None, durability);
    stack->SetColorIndex(colorIndex);
    return std::make_unique<InventorySlot>(static_cast<InventorySlotType>(bits), std::move(stack),
                                           nullptr);
}

}  // namespace

bool SerializableAdaptableLevel::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_levelMode", m_levelMode, kAdaptableLevelModesNames);
    reader.Optional("m_levelValue", m_levelValue);
    return reader.Ok();
}

bool LootOptions::RollsWeightedData::Deserialize(platform::JsonReader& reader) {
    ReadNonNegative(reader, "m_rolls", m_rolls);
    ReadWeightField(reader, "m_weight", m_weight);
    ReadWeightField(reader, "m_reductionPerRoll", m_reductionPerRoll);
    return reader.Ok();
}

bool LootOptions::Deserialize(platform::JsonReader& reader) {
    m_lootTable = nullptr;
    ReadDefinitionField(reader, "m_lootTable", m_lootTable, false);

    m_itemQuery.reset();
    // The query is created only when the object is present, so a missing key leaves it empty and
    // GetItemQuery() returns null.
    reader.Object(
        "m_itemQuery",
        [this](platform::JsonReader& query) { m_itemQuery.emplace().Deserialize(query); }, false);
    ReadNonNegative(reader, "m_rollsDeprecatedUseWeightedRolls", m_rollsDeprecatedUseWeightedRolls);

    // Gathered in a local vector because growth may move the entries, and then handed over in one
    // step that also resets the picker.
    std::vector<RollsWeightedData> rolls;
    reader.Array(
        "m_weightedRolls",
        [&rolls](platform::JsonReader& element, size_t) {
            rolls.emplace_back().Deserialize(element);
        },
        false);
    SetWeightedRolls(std::move(rolls));

    reader.Optional("m_useFixedItems", m_useFixedItems);
    m_fixedItems.clear();
    reader.Array(
        "m_fixedItems",
        [this](platform::JsonReader& element, size_t) {
            m_fixedItems.push_back(ReadFixedSlot(element));
        },
        false);

    reader.Object(
        "m_lootLevel", [this](platform::JsonReader& level) { m_lootLevel.Deserialize(level); },
        false);
    return reader.Ok();
}

std::string_view AdaptableLevelModeName(AdaptableLevelModes mode) {
    for (const auto& [name, value] : kAdaptableLevelModesNames) {
        if (value == mode)
            return name;
    }
    // Reached by values outside the table, such as a mode cast from the integer 9.
    return "Unknown";
}

LootOptions::LootOptions(const LootOptions& other) {
    CopyFrom(other);
}

LootOptions& LootOptions::operator=(const LootOptions& other) {
    // CopyFrom empties m_fixedItems before reading the other record's, so copying onto itself
    // would lose the slots.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

void LootOptions::CopyFrom(const LootOptions& other) {
    // Must come before m_weightedRolls is assigned, which may overwrite or free the entries the
    // picker points to. The picker's state is not copied.
    m_itemRandomSelector.Clear();
    m_lootTable = other.m_lootTable;
    m_itemQuery = other.m_itemQuery;
    m_rollsDeprecatedUseWeightedRolls = other.m_rollsDeprecatedUseWeightedRolls;
    m_weightedRolls = other.m_weightedRolls;
    m_useFixedItems = other.m_useFixedItems;
    m_fixedItems.clear();
    for (const auto& slot : other.m_fixedItems) {
        // Null entries are kept, so each slot has the same index in the copy.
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
    // Both conditions must hold for the same entry: one with 0 rolls and weight 5 beside one with
    // 3 rolls and weight 0 gives false. The fallback count plays no part.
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
    // Cleared first, since the assignment releases the entries it points to.
    m_itemRandomSelector.Clear();
    m_weightedRolls = std::move(weightedRolls);
}

int LootOptions::GetRolls() {
    // Set up lazily on the first draw. Later draws reuse the picker with its reduced weights,
    // which is why this method is not const.
    if (!m_itemRandomSelector.Initialized())
        m_itemRandomSelector.Initialize(std::span<RollsWeightedData>(m_weightedRolls), true);
    RollsWeightedData* drawn = nullptr;
    // With a fallback of 2, drawing an entry of 3 rolls returns 3, while drawing one of 0 rolls,
    // or nothing, returns 2.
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
