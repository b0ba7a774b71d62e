// The record an item sequence (melee, ranged, throw, attach) is played with:
// which sequence, and which item it works with. The survivor keeps one record
// per user and refills it on every change of the held item, so the record is
// reused, never copied. ItemSequenceParamsSO holds one as configured content.
//
// The item sequences' state blocks continue after the generic three bytes
// (see Sequence.h) with:
//   4  i32  the item's ItemIds number
// and then each sequence's own fields.
#pragma once

#include <string>

#include "actors/sequences/SequenceParam.h"
#include "core/util/DefinitionAssetContainer.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/InventoryItemData.h"

namespace platform {
class BinaryReader;
class BinaryWriter;
class JsonReader;
}  // namespace platform

namespace game {

class ItemSequenceParam : public SequenceParam {
public:
    // Sequence type None, item None, no stack.
    ItemSequenceParam() = default;
    explicit ItemSequenceParam(SequenceTypes sequenceType) : SequenceParam(sequenceType) {}

    // The stack is left as it is.
    void OverrideParams(SequenceTypes sequenceType, ItemIds itemId);
    void OverrideParams(SequenceTypes sequenceType, ItemIds itemId, InventoryItemDataPtr data);

    ItemIds GetItemId() const { return m_itemId; }
    // The inventory stack in use; null in records read from a state block,
    // so every consumer on a remote copy must accept null.
    const InventoryItemDataPtr& ItemData() const { return m_itemData; }
    void SetItemData(InventoryItemDataPtr data) { m_itemData = std::move(data); }

    // "{0}, ItemId: {1}": the base text and the item's member name.
    std::string ToString() const override;
    // Same sequence type, also an item record, same item; the stack is not
    // compared, so a remote copy is not restarted for another stack.
    bool IsEqualTo(const SequenceParam* other) const override;
    // Drops the stack and clears the item; the sequence type stays.
    void Recycle(bool recycleAll) override;

    // The shared part of the item sequences' state blocks: the item id.
    void WriteItemId(platform::BinaryWriter& writer) const;
    // A new record of `sequenceType` with the item id read and no stack.
    static std::shared_ptr<ItemSequenceParam> ReadItemId(platform::BinaryReader& reader,
                                                         SequenceTypes sequenceType);

    // Content: "m_sequenceType" (a sequence type name) and "m_itemId" (an
    // item's member name), both optional.
    void Deserialize(platform::JsonReader& reader);

private:
    ItemIds m_itemId = ItemIds::None;
    InventoryItemDataPtr m_itemData;
};

// A configured item sequence record.
class ItemSequenceParamsSO : public DefinitionAssetContainer<ItemSequenceParam> {
public:
    bool CanBeCancelled() const { return m_canBeCancelled; }

    // The container's record, then "m_canBeCancelled".
    void Deserialize(platform::JsonReader& reader) override;

private:
    bool m_canBeCancelled = false;
};

}  // namespace game
