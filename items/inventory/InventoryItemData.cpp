/*
 * Builds, copies, wears down and resets the state of one stack, and decides whether two stacks may
 * be poured together. Construction ends in a generated id, and that id is replaced later only by
 * copying or by setting it directly. Quantities are not changed here: merging code asks for
 * permission and then moves the units itself.
 */
#include "items/inventory/InventoryItemData.h"

#include <cmath>

#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/math/Mathf.h"

namespace game {

InventoryItemData::InventoryItemData() {
    GenerateId();
}

InventoryItemData::InventoryItemData(const InventoryItemSO* item, int quantity, game::Rarity,
                                     float durability)
    : m_itemAndQuantity(item, quantity), m_durabilityNormalized(durability) {
    GenerateId();
}

InventoryItemData::InventoryItemData(const game::ItemAndQuantity& itemAndQuantity,
                                     game::Rarity rarity, float durability)
    : InventoryItemData(itemAndQuantity.InventoryItem(), itemAndQuantity.Quantity(), rarity,
                        durability) {}

void InventoryItemData::GenerateId() {
    if (!m_id.empty()) {
        platform::Debug::LogError(
            platform::Format("[ERROR] Can't generate a new id if one exist in: {0}", ToString()));
        return;
    }
    m_id = platform::Guid::NewGuid().ToString();
}

void InventoryItemData::CopyFrom(const InventoryItemData& otherData) {
    if (&otherData == this)
        return;
    m_id = otherData.m_id;
    // The id was just overwritten, so generation runs only on an empty one and never reaches the
    // logged refusal.
    if (m_id.empty())
        GenerateId();
    m_itemAndQuantity = otherData.m_itemAndQuantity;
    m_durabilityNormalized = otherData.m_durabilityNormalized;
    m_colorIndex = otherData.m_colorIndex;
    m_ammoProgress = otherData.m_ammoProgress;
}

bool InventoryItemData::CanMerge(const InventoryItemData& data) const {
    // Items match by pointer, so both stacks must refer to the same definition object; id,
    // quantity and ammunition progress play no part.
    return m_itemAndQuantity.InventoryItem() == data.m_itemAndQuantity.InventoryItem() &&
           std::fabs(m_durabilityNormalized - data.m_durabilityNormalized) < 0.01f &&
           m_colorIndex == data.m_colorIndex;
}

void InventoryItemData::ReduceDurability(float normalizedDurabilityReduction) {
    // The sign is dropped: 0.2 and -0.2 both take a durability of 1.0 to 0.8.
    const float reduction = std::fabs(normalizedDurabilityReduction);
    if (reduction > 1.0f) {
        platform::Debug::LogError(platform::Format(
            "[ERROR] Durability reduction must be normalized to be applied. {0}", reduction));
        return;
    }
    m_durabilityNormalized = platform::Mathf::Clamp01(m_durabilityNormalized - reduction);
}

void InventoryItemData::Recycle() {
    m_itemAndQuantity = {};
    // Zero, unlike the 1.0 of a new stack. The id and ammunition progress keep their values.
    m_durabilityNormalized = 0.0f;
    m_colorIndex = 0;
}

bool InventoryItemData::IsEmpty() const {
    return m_itemAndQuantity.InventoryItem() == nullptr || m_itemAndQuantity.Quantity() == 0;
}

}  // namespace game
