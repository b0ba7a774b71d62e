// The networked entity of a living actor (a survivor or a creature). Its
// record carries the actor's running sequence state block, so the copies of
// the actor on the other devices follow its behaviour.
#pragma once

#include "realtime/ServerEntity.h"

namespace game {

class AliveEntity : public ServerEntity {
public:
    // The first record read (the binding one) initialises the actor's damage
    // target with its Health stat's total, then the record's stored health
    // when it has one. Then, on a device that does not manage the entity,
    // applies the received sequence state block; false when the actor cannot
    // apply it (malformed, unknown sequence, no state switcher).
    // A record without a payload applies no sequence state.
    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;

protected:
    // On the managing device: the sequence state block, the single byte 0
    // for an actor without a state switcher.
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;

private:
    // Nothing for an actor without a damage target or stats, or one already
    // initialised (the survivor initialises its own).
    void InitializeHealth();
};

}  // namespace game
