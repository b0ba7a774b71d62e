// The held object of a placeable item (a trap, a mine, a charge): what the
// attach sequence reads to aim a placement (wall, creature, water, how long
// placing takes) and what it calls to put the placed object in the world. It
// deals no damage itself.
#pragma once

#include <string>
#include <vector>

#include "combat/Weapon.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace game {

class Survivor;

class AttachableItem : public Weapon {
public:
    // Physics layers 0 and 11.
    static constexpr int LAYER_MASK = 2049;
    // Physics layers 0 and 15: what the ground test below the item hits.
    static constexpr int LAYER_MASK_GROUND = 32769;
    // The ground test starts this far above the item and reaches this far.
    static constexpr float GROUND_TEST_HEIGHT = 0.25f;
    static constexpr float GROUND_TEST_LENGTH = 2.5f;
    // A placed object sits this far above the ground it was placed on.
    static constexpr float GROUND_OFFSET = 0.025f;

    // The template id of the world object made when placed; "" for none.
    const std::string& ObjectToSpawn() const { return m_objectToSpawn; }
    void SetObjectToSpawn(const std::string& templateId) { m_objectToSpawn = templateId; }
    bool CanBeWallMounted() const { return m_canBeWallMounted; }
    bool CanBeAttachedToNPCs() const { return m_canBeAttachedToNPCs; }
    bool CanBePlacedInWater() const { return m_canBePlacedInWater; }
    void SetPlacementFlags(bool wallMounted, bool attachedToNPCs, bool placedInWater) {
        m_canBeWallMounted = wallMounted;
        m_canBeAttachedToNPCs = attachedToNPCs;
        m_canBePlacedInWater = placedInWater;
    }

    // The total of the item's PreparationTime stat; false without a stat
    // module or the stat.
    bool GetPreparationTime(float& seconds) const;

    // The placed object on the ground under the item (GetSpawnPoint), tilted
    // to the ground's normal, facing away from the survivor, and a child of
    // the building whose floor it stands on.
    platform::GameObject* Spawn(Survivor* survivor);
    // The placed object at the pose, parented to `attachParent` when given
    // (at the root without), snapped by that parent's attachment handler,
    // set up with the item's stats and the survivor as its damage doer. For
    // the local player in a level its networked entity's record goes into
    // the level's saved state. Null without a template or when it does not
    // instantiate (logged).
    platform::GameObject* Spawn(Survivor* survivor, const platform::Vector3& position,
                                const platform::Quaternion& rotation, bool isWallMounted,
                                platform::Transform* attachParent);
    // The ground hit from 0.25 m above the item straight down over 2.5 m,
    // raised by 0.025 m, and its normal; the item's own position and up
    // when no ground is found.
    void GetSpawnPoint(platform::Vector3& point, platform::Vector3& normal) const;
    // The building filed on the Other layer of the grid cell at the position
    // (snapped to the nearest cell); null without a grid or a building.
    static platform::Transform* FindParentObjectInFloor(const platform::Vector3& position);
    // True when the object's parent has an attachment handler that accepts
    // it (the handler then owns and snaps it).
    static bool ExecuteAttachmentScripts(platform::GameObject* object);
    // Hides (or shows again) the parts listed to hide once placed.
    void Hide(bool hide);
    bool IsHidden() const { return m_isHidden; }

    // Placed on contact, never swung: no reach.
    float GetAttackDistance() const override { return 0.0f; }

    // The weapon's fields, then "m_objectToSpawn" (an object template id;
    // "m_placedObject" is read as an older name of it), "m_hideAfterSpawning"
    // (paths below the item; older name "m_hideOnSpawn"),
    // "m_canBeWallMounted", "m_canBeAttachedToNPCs", "m_canBePlacedInWater".
    void Deserialize(platform::JsonReader& reader) override;

private:
    std::string m_objectToSpawn;
    std::vector<std::string> m_hideAfterSpawning;
    bool m_canBeWallMounted = false;
    bool m_canBeAttachedToNPCs = false;
    bool m_canBePlacedInWater = false;
    bool m_isHidden = false;
};

}  // namespace game
