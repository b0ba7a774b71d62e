// The networked entity of a lootable container: what is left in it travels
// in the entity's record, so the saved level state brings a container back
// as the player left it.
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

protected:
    // The container's contents, for the match and for the level state alike.
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;
    void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) override;

private:
    LootableInventory* Lootable();
};

}  // namespace game
