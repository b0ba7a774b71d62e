// The held object of a placeable item (a trap, a mine, a charge): what the
// attach sequence reads to aim a placement (wall, creature, water, how long
// placing takes) and what it calls to put the placed object in the world.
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

    // The placed object at the item's own ground spawn point (the item's
    // position without one), facing away from the survivor; null when the
    // placed template does not instantiate (logged).
    platform::GameObject* Spawn(Survivor* survivor);
    // The placed object at the pose, parented to `attachParent` when given,
    // set up with the item's stats and the survivor as its damage doer.
    platform::GameObject* Spawn(Survivor* survivor, const platform::Vector3& position,
                                const platform::Quaternion& rotation, bool isWallMounted,
                                platform::Transform* attachParent);
    // Hides (or shows again) the parts listed to hide once placed.
    void Hide(bool hide);
    bool IsHidden() const { return m_isHidden; }

    // Placed on contact, never swung: no reach.
    float GetAttackDistance() const override { return 0.0f; }

    // The weapon's fields, then "m_canBeWallMounted", "m_canBeAttachedToNPCs",
    // "m_canBePlacedInWater", "m_placedObject" (an object template id),
    // "m_groundSpawnPoint" (a path below the item) and "m_hideOnSpawn"
    // (paths below the item).
    void Deserialize(platform::JsonReader& reader) override;

private:
    platform::GameObject* MakePlacedObject(Survivor* survivor, const platform::Vector3& position,
                                           const platform::Quaternion& rotation, bool isWallMounted,
                                           platform::Transform* attachParent);

    bool m_canBeWallMounted = false;
    bool m_canBeAttachedToNPCs = false;
    bool m_canBePlacedInWater = false;
    std::string m_placedObject;
    std::string m_groundSpawnPoint;
    std::vector<std::string> m_hideOnSpawn;
    bool m_isHidden = false;
};

}  // namespace game
