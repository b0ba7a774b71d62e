/*
 * Fills, compares, resets and transfers the record an item sequence is played with. The item id
 * takes part in the text, the comparison, the binary block and the JSON, while the stack lives in
 * memory only and is not written or read here.
 */
#include "combat/ItemSequenceParam.h"

#include "items/definitions/ItemDefinitionReader.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"

namespace game {

REGISTER_ASSET(ItemSequenceParamsSO);

void ItemSequenceParam::OverrideParams(SequenceTypes sequenceType, ItemIds itemId) {
    m_sequenceType = sequenceType;
    m_itemId = itemId;
}

void ItemSequenceParam::OverrideParams(SequenceTypes sequenceType, ItemIds itemId,
                                       InventoryItemDataPtr data) {
    OverrideParams(sequenceType, itemId);
    m_itemData = std::move(data);
}

std::string ItemSequenceParam::ToString() const {
    return platform::Format("{0}, ItemId: {1}", SequenceParam::ToString(), m_itemId);
}

bool ItemSequenceParam::IsEqualTo(const SequenceParam* other) const {
    // The cast yields null both for a null `other` and for a record of another class, so either
    // one compares as unequal.
    const auto* item = dynamic_cast<const ItemSequenceParam*>(other);
    return SequenceParam::IsEqualTo(other) && item != nullptr && item->m_itemId == m_itemId;
}

void ItemSequenceParam::Recycle(bool recycleAll) {
    SequenceParam::Recycle(recycleAll);
    m_itemData.reset();
    m_itemId = ItemIds::None;
}

// Writes the id alone, as four bytes. The sequence type is not in them, so whoever calls
// ReadItemId has to supply it.
void ItemSequenceParam::WriteItemId(platform::BinaryWriter& writer) const {
    writer.Write(static_cast<int32_t>(m_itemId));
}

std::shared_ptr<ItemSequenceParam> ItemSequenceParam::ReadItemId(platform::BinaryReader& reader,
                                                                 SequenceTypes sequenceType) {
    auto params = std::make_shared<ItemSequenceParam>(sequenceType);
    // A short buffer shows in the reader's Ok(), not in the result, which is a record either way.
    params->m_itemId = static_cast<ItemIds>(reader.ReadInt32());
    return params;
}

void ItemSequenceParam::Deserialize(platform::JsonReader& reader) {
    reader.OptionalEnum("m_sequenceType", m_sequenceType, SequenceTypeNames());
    ReadItemIdField(reader, "m_itemId", m_itemId, false);
}

void ItemSequenceParamsSO::Deserialize(platform::JsonReader& reader) {
    DefinitionAssetContainer::Deserialize(reader);
    reader.Optional("m_canBeCancelled", m_canBeCancelled);
}

}  // namespace game
