// The networked entity of a world object that can be destroyed (an explosive
// barrel): the match knows its maximum health, the level state its current
// one, and a received health reaches the object's behaviour.
#pragma once

#include "realtime/ServerEntity.h"

namespace game {

class BasicDamageTarget;
class IDestroyableEntityBehaviour;

class DestroyableEntity : public ServerEntity {
public:
    // Finds the object's IDestroyableEntityBehaviour (logged when missing).
    void Awake() override;

    // A later record hands its health to the behaviour; the binding record
    // initialises the damage target with the behaviour's maximum health and
    // the record's health, clamped.
    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;
    // The behaviour takes the saved health.
    bool ReadBytesFromLocal(const MatchEntityData& record, platform::BinaryReader* reader) override;

protected:
    // For a match creation or a registration the record's health is the
    // behaviour's maximum health. No bytes.
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;
    // Once the behaviour's state changed, the record's health is its
    // current health. No bytes.
    void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) override;

private:
    // The object's behaviour, looked up on every use: it lives and dies with
    // the object.
    IDestroyableEntityBehaviour* Behaviour();
};

}  // namespace game
