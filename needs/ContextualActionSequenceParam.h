// The record that starts a contextual action: which source (by its server
// entity's local id and type) and, for tool gathering, which tool. Peers
// rebuild it from the sequence state stream, so everything the sequence
// needs is found from the local id alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "actors/sequences/SequenceParam.h"
#include "items/definitions/ItemIds.h"
#include "items/inventory/InventoryItemData.h"
#include "needs/ContextualActionTypes.h"

namespace game {

class ContextualActionSequenceParam : public SequenceParam {
public:
    ContextualActionSequenceParam() : SequenceParam(SequenceTypes::ContextualAction) {}
    ContextualActionSequenceParam(std::string_view localId, ContextualActionTypes type)
        : SequenceParam(SequenceTypes::ContextualAction),
          LocalId(localId),
          ContextualActionType(type) {}

    // The base comparison, then type, tool and local id; the item data is
    // not compared (peers never receive it).
    bool IsEqualTo(const SequenceParam* sequenceParam) const override;
    // All four fields emptied: tool None, type None.
    void Recycle(bool recycleAll) override;
    // "{base}, LocalId: {id}, ToolItemId: {tool}, ContextualActionType: {type}"
    std::string ToString() const override;

    // The local id of the source's server entity.
    std::string LocalId;
    // The tool of a tool gathering; None otherwise.
    ItemIds ToolItemId = ItemIds::None;
    ContextualActionTypes ContextualActionType = ContextualActionTypes::None;
    // The local player's tool stack, set only on the device that started the
    // action; never synced.
    InventoryItemDataPtr LocalPlayerItemData;
};

}  // namespace game
