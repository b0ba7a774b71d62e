// The networked entity of a living actor (a survivor or a creature). Its
// record carries the actor's position, heading, health and damage immunity,
// and its payload the actor's running sequence state block, so the copies of
// the actor on the other devices follow its behaviour. A dead actor's local
// record keeps where it died and what its body holds.
#pragma once

#include "realtime/ServerEntity.h"

namespace game {

class ActorStatModule;
class BasicDamageTarget;

class AliveEntity : public ServerEntity {
public:
    // A later record (isUpdate) turns the damage target's immunity on for
    // state 1 and off for a state below 1, without sending it back. The
    // binding record initialises the damage target with its Health stat's
    // total as maximum and the record's stored health, unclamped (a record
    // that never stored one keeps the full health). Then, on a device that
    // does not manage the entity, applies the received sequence state block;
    // false when the actor cannot apply it (malformed, unknown sequence, no
    // state switcher). A record without a payload applies no sequence state.
    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;
    // Applies nothing: a dead actor is never brought back from its record
    // (its creature bootstrap makes a loot bag instead).
    bool ReadBytesFromLocal(const MatchEntityData& record, platform::BinaryReader* reader) override;

protected:
    // For a match creation or a registration: heading (0 to below 360),
    // position and health (the current health for a match creation, the
    // Health stat's total for a registration, 1 without that stat). For
    // every type the damage target's immunity goes into the delta's state
    // when the record says otherwise. On the managing device: the sequence
    // state block, the single byte 0 for an actor without a state switcher.
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;
    // Only a dead actor writes: health 0, where it lies, and the contents of
    // its LootableInventory when it holds anything. A living actor leaves the
    // record as it is.
    void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) override;

    BasicDamageTarget* AliveDamageTarget();
    // The total of the Health stat; 1 without the stat or a stat module.
    float HealthStatTotal() const;

private:
    // Nothing for an actor without a damage target or stats, or one already
    // initialised (the survivor initialises its own).
    void InitializeHealth();
};

}  // namespace game
