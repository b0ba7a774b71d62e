// Implemented by a placed object (a trap, a mine, a charge): what the attach
// sequence and the placed object's networked entity call to set it up, fire
// it and carry its record and state between devices and into the level.
#pragma once

#include "platform/io/BinaryStream.h"

namespace game {

class ActorStatModule;
class IDamageDoer;

class IAttachableObject {
public:
    virtual ~IAttachableObject() = default;

    // Set from the object's attachment scripts.
    virtual bool IsManaged() const = 0;
    virtual void SetIsManaged(bool isManaged) = 0;
    virtual bool IsWallMounted() const = 0;
    // After SetStats; `damageDoer` is the survivor that placed it, or none
    // for an object that another device or the level placed.
    virtual void Init(IDamageDoer* damageDoer, bool isWallMounted) = 0;
    // The placed item's stats; null leaves the configured values.
    virtual void SetStats(ActorStatModule* stats) = 0;
    virtual void Trigger(bool isServer, bool triggeredByDamage) = 0;
    // The object's record, after the entity's own header.
    virtual void Serialize(platform::BinaryWriter& writer) = 0;
    virtual void Deserialize(platform::BinaryReader& reader) = 0;
    // The entity state the networked entity carries for the object.
    virtual int GetServerStateIndex() const = 0;
    // `isUpdate` is false for the level's saved state and a match's first
    // state.
    virtual void ReadServerStateIndex(int index, bool isUpdate) = 0;
};

}  // namespace game
