// The networked entity of a lootable container or loot bag: what is left in
// it travels in its local record, so the saved level state brings a
// container back as the player left it.
#pragma once

#include "realtime/ServerEntity.h"

namespace game {

class LootableInventory;

class LootableEntity : public ServerEntity {
public:
    // Restores the container from its local record: the saved items replace
    // the inventory's contents, then consumption is checked as a load
    // (CheckIfConsumed(true)) and the one-time event (CheckOneTimeEvent).
    // False, with nothing changed, when the record holds no contents or is
    // malformed (logged) or the object has no LootableInventory (logged).
    bool RestoreFromLocalState();
    // Stores the local record with the container's contents in the level
    // store (SaveLocalEntityState).
    void SaveLootState(ILocalEntityStorage* entityStorage);

    void Awake() override;

    // The container from its saved record: a non-empty payload's items
    // replace the contents and consumption is checked as a load
    // (CheckIfConsumed(true)); in every case the one-time event is checked
    // (CheckOneTimeEvent). False, with the contents kept, for a payload that
    // is not an inventory; an object without a LootableInventory is logged.
    bool ReadBytesFromLocal(const MatchEntityData& record, platform::BinaryReader* reader) override;

protected:
    // The container's contents, for the level state only (the match carries
    // none); an emptied container writes its empty inventory, so it stays
    // empty after a reload.
    void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) override;

private:
    LootableInventory* Lootable();
    void LogMissingLootable();
    // The payload's items into the container, then the one-time event check.
    bool ApplySavedContents(LootableInventory& lootable, platform::BinaryReader* reader);
};

}  // namespace game
