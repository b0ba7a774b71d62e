// The networked entity of an object a survivor places with an attachable item
// (a trap): where and how it stands (free on the ground or a wall, on a
// hardpoint of another entity, on a creature spawn point) and the placed
// object's own state, carried to the other devices of a match and kept in
// the level state for the next visit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"
#include "realtime/InteractiveEntity.h"

namespace platform {
class GameObject;
}

namespace game {

class AttachableItemSO;
class IAttachableObject;

class AttachableEntity : public InteractiveEntity {
public:
    // The box in which positions travel in compact form.
    static constexpr float MIN_X = -10.0f;
    static constexpr float MAX_X = 100.0f;
    static constexpr float MIN_Y = -10.0f;
    static constexpr float MAX_Y = 20.0f;
    static constexpr float MIN_Z = -10.0f;
    static constexpr float MAX_Z = 100.0f;

    // Flags of the placement payload's first byte.
    static constexpr uint8_t FLAG_WALL_MOUNTED = 0x80;
    static constexpr uint8_t FLAG_PARENT = 0x40;
    static constexpr uint8_t FLAG_FULL_ROTATION = 0x20;
    static constexpr uint8_t FLAG_COMPACT_POSITION = 0x10;
    static constexpr uint8_t HARDPOINT_MASK = 0x0F;

    AttachableEntity();

    // The local id of the survivor that placed it: the local id's part before
    // the colon.
    const std::string& OwnerId() const { return m_ownerId; }
    // Where it stands and its angles in degrees about x, y (heading) and z,
    // for a free placement.
    const platform::Vector3& SpawnPos() const { return m_spawnPos; }
    const platform::Vector3& Rotation() const { return m_rotation; }
    bool IsWallMounted() const { return m_isWallMounted; }
    // The entity or spawn point it is attached to; empty for a free placement.
    const std::string& ParentId() const { return m_parentId; }
    int HardpointIndex() const { return m_hardpointIndex; }

    // The placement payload of the object where it stands now: a flags byte,
    // then the parent's local id, or the heading (with the angles about x and
    // z when either is more than 0.1 degrees) and the position (compact
    // inside the box, else full floats), then the placed object's own bytes.
    void WriteBytes(platform::BinaryWriter& writer);
    // Reads a placement payload into the properties; nothing without a
    // reader. False when the payload is cut short.
    bool ReadBytes(platform::BinaryReader* reader);

    // The owner's object from a record's local id "{owner}:{suffix}": null
    // unless the id splits into exactly two parts and the owner is registered.
    static platform::GameObject* FindAttachableOwner(const MatchEntityData& record);
    // The local id's owner part: the part before the colon, the whole id
    // without one.
    static std::string OwnerIdOf(std::string_view localId);
    // Recreates the attachables saved in the active level's state that no
    // registered entity stands for (the player bootstrap calls it once the
    // local player is in the level).
    static void LoadAllFromLevelData();
    // Loads the carried item of `definition`, places its object as the record
    // says (free, on a registered entity's hardpoint, or waiting on a
    // creature spawn point) and gives it the record's state. Nothing for a
    // spent record (state 2, 4 to 7); a missing player, owner or parent is
    // logged and what was made for it destroyed.
    static void CreateAttachableFromData(const MatchEntityData& record,
                                         const AttachableItemSO* definition);
    // A placed object's state number that no longer stands: completed,
    // set off or gathered.
    static bool IsSpentState(int state) {
        return state == static_cast<int>(InteractionStates::InteractionCompleted) ||
               (state >= 4 && state <= 7);
    }
    // A placed object waiting on a creature spawn point goes onto its
    // creature's hardpoint once the creature exists.
    static void TryToAttachNow(platform::GameObject* placed, platform::GameObject* parent);

    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;
    bool ReadBytesFromLocal(const MatchEntityData& record, platform::BinaryReader* reader) override;

protected:
    // The payload takes the record's Base64 field, so the match names the
    // granted user in the record's user; a record without one (from a match
    // that does not name it) stands for the owner.
    int ServerUserFromRecord(const MatchEntityData& record) const override;
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;
    void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) override;

private:
    // The carried item is loaded: its object is made and placed.
    static void PlaceLoadedAttachable(const MatchEntityData& record, platform::GameObject* owner,
                                      bool ownerIsMain, platform::GameObject* loaded);
    IAttachableObject* PlacedObject() const;
    int PlacedStateIndex() const;

    std::string m_ownerId;
    platform::Vector3 m_spawnPos;
    platform::Vector3 m_rotation;
    bool m_isWallMounted = false;
    std::string m_parentId;
    int m_hardpointIndex = 0;
};

}  // namespace game
