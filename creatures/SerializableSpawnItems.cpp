/*
 * Draws spawn entries by weight and takes out of the draw those that the level's limits exclude.
 * The entry picker refers to elements of the entry vector by address, so the two are replaced
 * together, and Initialize fills the picker from the finished list. AvoidElements marks entries in
 * that picker, judging a fixed entry by its own item and a pack entry by what the pack's picker
 * has left. A caller then draws an entry with WeightedRandomElement and asks that entry for its
 * item.
 */
#include "creatures/SerializableSpawnItems.h"

#include <span>

#include "items/definitions/ItemDefinitionReader.h"
#include "items/definitions/SpawnItemSO.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/Object.h"

namespace game {

namespace {

// Lets a message be built without a source object: null gives an empty name.
std::string NameOf(const platform::Object* source) {
    return source != nullptr ? source->name() : std::string();
}

}  // namespace

const SpawnItemSO* ItemWeightData::GetItemSO(float randomValue01) {
    // The flag alone decides: an entry that names both a pack and a fixed item ignores the fixed
    // one while this is false.
    if (m_useFixedSpawnItem)
        return m_fixedSpawnItemSO;
    return m_spawnItemPack.GetWeightedItemSO(randomValue01, false);
}

bool ItemWeightData::Deserialize(platform::JsonReader& reader) {
    ReadWeightField(reader, "m_weight", m_weight);
    ReadWeightField(reader, "m_reductionPerRoll", m_reductionPerRoll);
    reader.Object(
        "m_spawnItemPack",
        [this](platform::JsonReader& pack) { m_spawnItemPack.Deserialize(pack); }, false);
    reader.Optional("m_useFixedSpawnItem", m_useFixedSpawnItem);
    ReadDefinitionField(reader, "m_fixedSpawnItemSO", m_fixedSpawnItemSO, false);
    return reader.Ok();
}

SerializableSpawnItems& SerializableSpawnItems::operator=(const SerializableSpawnItems& other) {
    // Self-assignment keeps the picker and its avoided marks, which the reset below would lose.
    if (this != &other) {
        // The old picker may hold addresses into the vector that the next line overwrites, so it
        // goes first.
        m_itemRandomSelector = WeightedRandomGenerator<ItemWeightData>();
        m_itemWeights = other.m_itemWeights;
    }
    return *this;
}

void SerializableSpawnItems::Initialize() {
    if (!m_itemRandomSelector.Initialized())
        m_itemRandomSelector.Initialize(std::span<ItemWeightData>(m_itemWeights));
    for (ItemWeightData& entry : m_itemWeights) {
        // A pack entry without a valid pack is passed over silently here; AvoidElements logs it.
        if (!entry.UseFixedSpawnItem() && entry.GetSpawnItemPack().IsValid())
            entry.GetSpawnItemPack().InitializeRandomGenerator(false);
    }
}

bool SerializableSpawnItems::AllElementsAvoided() const {
    // Marks are looked up by address, so the entry must be the vector's own element, taken by
    // reference and not copied.
    for (const ItemWeightData& entry : m_itemWeights) {
        if (!m_itemRandomSelector.IsAvoided(&entry))
            return false;
    }
    return true;
}

bool SerializableSpawnItems::WeightedRandomElement(float randomValue,
                                                   ItemWeightData*& spawnPointWeightData) {
    // Cleared first so that a pointer from an earlier draw cannot survive a failed one.
    spawnPointWeightData = nullptr;
    return m_itemRandomSelector.WeightedRandomElement(randomValue, spawnPointWeightData) &&
           spawnPointWeightData != nullptr;
}

void SerializableSpawnItems::AvoidElements(const platform::Object* source,
                                           const CategoryLimits& categoryLimits,
                                           const ItemLimits& itemLimits) {
    for (size_t i = 0; i < m_itemWeights.size(); ++i) {
        ItemWeightData& entry = m_itemWeights[i];
        if (!entry.UseFixedSpawnItem()) {
            SpawnItemPack& pack = entry.GetSpawnItemPack();
            if (!pack.IsValid()) {
                platform::Debug::LogError(platform::Format(
                    "[ERROR] Item Weight {0} in area: {1} has an empty item pack and no fixed item",
                    i, NameOf(source)));
                continue;
            }
            pack.InitializeRandomGenerator(false);
            pack.ApplyLimitsRandomSelection(categoryLimits, itemLimits);
            // The entry leaves the outer draw when its whole pack is used up; with one item of
            // three left it can still be drawn.
            if (pack.IsAllAvoided())
                m_itemRandomSelector.AvoidElement(&entry, true);
            continue;
        }

        const SpawnItemSO* item = entry.FixedSpawnItemSO();
        for (const auto& limit : categoryLimits) {
            if (item == nullptr) {
                platform::Debug::LogError(
                    "[ERROR] UseFixedSpawnItem is true but no fixed item is assigned in: " +
                    NameOf(source));
                continue;
            }
            // The first limit of the item's category settles the matter: the break below ends the
            // search whether or not that limit is reached.
            if (limit.Category() != item->Category())
                continue;
            if (limit.LimitReached())
                m_itemRandomSelector.AvoidElement(&entry, true);
            break;
        }
        if (item == nullptr)
            continue;
        // Checked even when the category has room: an item at 1 of 1 excludes its entry although
        // its category stands at 2 of 5.
        for (const auto& limit : itemLimits) {
            if (limit.ItemId() != item->Id())
                continue;
            if (limit.LimitReached())
                m_itemRandomSelector.AvoidElement(&entry, true);
            break;
        }
    }
}

bool SerializableSpawnItems::IsValid(const platform::Object* source, bool showErrors) const {
    if (m_itemWeights.empty()) {
        platform::Debug::LogError("[ERROR] You can't have a Spawn Point without items: " +
                                  NameOf(source));
        return false;
    }
    bool valid = true;
    // Goes on after a bad entry, so one call reports them all by index.
    for (size_t i = 0; i < m_itemWeights.size(); ++i) {
        const ItemWeightData& entry = m_itemWeights[i];
        if (entry.UseFixedSpawnItem() && entry.FixedSpawnItemSO() == nullptr) {
            valid = false;
            if (showErrors) {
                platform::Debug::LogError(platform::Format(
                    "[ERROR] A fixed spawn item has to be set: {0} {1}", i, NameOf(source)));
            }
        } else if (!entry.UseFixedSpawnItem() && !entry.GetSpawnItemPack().IsValid()) {
            valid = false;
            if (showErrors) {
                platform::Debug::LogError(platform::Format(
                    "[ERROR] Spawn item pack should be defined: {0} {1}", i, NameOf(source)));
            }
        }
    }
    return valid;
}

bool SerializableSpawnItems::Deserialize(platform::JsonReader& reader) {
    // Dropped before the entries it may point to are cleared; Initialize has to run again after
    // loading.
    m_itemRandomSelector = WeightedRandomGenerator<ItemWeightData>();
    m_itemWeights.clear();
    reader.Records("m_itemWeights", m_itemWeights, false);
    return reader.Ok();
}

}  // namespace game
