// The networked entity of a player's survivor: the living actor's record
// and, after it, what the survivor wears and how it looks, so the copies of
// a survivor on the other devices carry the same equipment and appearance.
// The survivor registers it itself, under its player id: the local one
// registers its own record (the match's overrideData, which makes it this
// device's own entity), another player's asks the match for its record.
#pragma once

#include <memory>

#include "platform/object/Object.h"
#include "realtime/AliveEntity.h"
#include "save/SerializableItemData.h"

namespace game {

class Inventory;
class Survivor;

class PlayerEntity : public AliveEntity {
public:
    // A player never registers by itself: automatic registration is off.
    PlayerEntity();
    ~PlayerEntity() override;

    // The alive part; then, on a device that does not manage the survivor:
    // when binding, the damage target (set up already by the survivor)
    // takes the record's health; the equipment list, the male flag and the four appearance indices:
    // the worn items follow the list (SyncEquipment) and a different
    // appearance is stored in the player record and rebuilds the visual
    // model. False when the payload ends early.
    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;

    // Brings the survivor's equipment to the received list: a slot with the
    // same item takes the received quantity, durability, colour and
    // ammunition; worn clothes (head, chest, feet, legs, bag) that differ
    // are taken off and the received ones put on; a different weapon or
    // usable item is left as it is. Logged and skipped: no list, a list of
    // another slot count, a slot of another type.
    void SyncEquipment(const ItemList* items);

    // The survivor's pending record of another match is dropped on client
    // registration (players ask for their record afresh); Recycle keeps it
    // so.
    void Recycle(bool recycleAll) override;
    void Awake() override;
    // An object template that turns either automatic registration on is
    // logged and both are turned off again.
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The alive part; then, on the managing device: for a registration the
    // record's overrideData and its health scaled by the survivor's health
    // fraction; bytes: the equipment list (SerializationExt::WriteEquipment),
    // 1 for a male survivor else 0, skin colour, hair colour, hair and beard
    // indices.
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;
    // Notes when the last player joined the match (LastPlayerJoined).
    void OnBoundWithServer(const MatchEntityData& record) override;

private:
    Survivor* OwnSurvivor();
    // The received equipment as an inventory, made on first use from the
    // survivor's equipment template.
    Inventory* ReceivedInventory(const ItemList& items);

    platform::Ref<Survivor> m_survivor;
    ItemListPtr m_serializableItems;
    std::unique_ptr<Inventory> m_receivedInventory;
};

}  // namespace game
