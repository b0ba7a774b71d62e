// The flying form of a thrown melee weapon: it moves exactly along its arc
// (homing in on a target when given one), runs a hit test along the blade's
// path, damages the creature it strikes, sticks in, wears, and then lies
// where it stuck as a pick-up that only its thrower can loot, or breaks.
#pragma once

#include <string>

#include "combat/PartialDamage.h"
#include "combat/ProjectileData.h"
#include "core/errors/IRecyclable.h"
#include "core/timing/Timer.h"
#include "items/inventory/InventoryItemData.h"
#include "platform/object/Component.h"
#include "presentation/AudioCue.h"

namespace platform {
class Collider;
class Rigidbody;
class Transform;
}  // namespace platform

namespace game {

class ContextualActionSource;
class DamageTarget;
class GridEntity;
class LootableInventory;
class ServerEntity;

class MeleeThrowableBullet : public platform::Component, public IRecyclable {
public:
    // Readies the flight: the damage, the arc (flown for its target time),
    // a copy of the thrown stack and its wear per impact; homing when
    // `targetToFollow` is given. The object becomes a network entity of this
    // client only (never stored in the level state), under
    // "{object name} {player id}_{count}" with every "," turned into ".",
    // and only that player may loot it.
    void Initialize(std::string_view playerId, const game::PartialDamage& partialDamage,
                    const ProjectileData& projectileData,
                    const InventoryItemData& inventoryItemData, float degradationPerThrowNormalized,
                    DamageTarget* targetToFollow);
    void SetFollowTarget(DamageTarget* followTarget, const platform::Vector3& hitPositionOffset);

    // A line cast from `from` to `to` against the hit mask; a hit ends the flight.
    bool HitTest(const platform::Vector3& from, const platform::Vector3& to);
    // The impact: damage or the scenery's effect, sticking in, wear, then a
    // pick-up, a wait for the creature's death, or breaking.
    void Hit(const platform::Vector3& point, const platform::Vector3& direction,
             const platform::Vector3& normal, DamageTarget* damageTarget,
             platform::Collider* hitCollider);
    void DoDamageAndPlayFX(const platform::Vector3& point, const platform::Vector3& direction,
                           const platform::Vector3& normal, DamageTarget* damageTarget,
                           platform::Collider* hitCollider);
    // Plays the destroy sound and particles, then recycles.
    void Break();
    // Lying still after the impact, ready to be picked up by its thrower:
    // the lootable inventory holds a one-slot PickableWeapon inventory with
    // the thrown stack, the contextual source is enabled and registered and
    // the grid entity is switched on.
    void ActiveContextualAction();
    // Clears the flight and the targets and destroys the object.
    void Recycle(bool recycleAll) override;
    // The machines that did not loot it drop their copy shortly after.
    void DestroyThisBullet();
    // Hands the body to the physics with that velocity.
    void SetBulletWithFreePhysics(const platform::Vector3& velocity);

    // The blade point's position (the object's own without one).
    platform::Vector3 GetDamageOrigin() const;
    platform::Collider* MyCollider() const;
    bool Initialized() const { return m_initialized; }
    bool HasHit() const { return m_hit; }
    bool WaitingForDeadTarget() const { return m_waitDeadDamageTarget; }
    bool IsPickUp() const { return m_isPickUp; }
    const InventoryItemData& ItemData() const { return m_inventoryItemData; }
    const std::string& ThrowerPlayerId() const { return m_playerId; }
    platform::Transform* PiercedObject() const;
    // The network id given at the last initialisation; empty before.
    const std::string& NetworkId() const { return m_networkId; }

    // "m_damageTarget" (the blade point, a child path), "m_hitLayerMask"
    // (layer bits), "m_orientationPrecision", "m_rescaleOnHit",
    // "m_newScaleOnHit", "m_offsetWhenEnemyPierced",
    // "m_offsetWhenObstaclePierced", "m_destroyParticles" (a template id),
    // "m_destroySound", "m_pierceDecorationCUE" (cue keys).
    void Deserialize(platform::JsonReader& reader) override;
    // Finds the body, the collider, the blade point and the pick-up
    // machinery; the collider and the grid entity stay off until needed.
    void Awake() override;
    void Update() override;

private:
    // Counts the bullets initialised on this device, for their network ids.
    static inline int s_bulletCount = 0;
    // Puts the class-wide state above back as a new run finds it; registered
    // with RunState, run by Engine::Reset.
    static const bool s_runStateReset;

    platform::Transform* BladePoint() const;
    void RegisterNetworkEntity();

    std::string m_damageTargetPath;
    int m_hitLayerMask = 0;
    float m_orientationPrecision = 1.0f;
    bool m_rescaleOnHit = false;
    float m_newScaleOnHit = 0.8f;
    float m_offsetWhenEnemyPierced = 0.2f;
    float m_offsetWhenObstaclePierced = 0.3f;
    std::string m_destroyParticles;
    AudioCue m_destroySound;
    AudioCue m_pierceDecorationCUE;

    bool m_initialized = false;
    bool m_followTargetMode = false;
    bool m_hit = false;
    bool m_waitDeadDamageTarget = false;
    bool m_isPickUp = false;
    float m_degradationPerHitNormalized = 0.0f;
    std::string m_playerId;
    std::string m_networkId;
    platform::Ref<platform::Transform> m_damageTarget;
    platform::Ref<platform::Rigidbody> m_myRigidbody;
    platform::Ref<platform::Collider> m_myCollider;
    platform::Ref<DamageTarget> m_followTarget;
    platform::Ref<DamageTarget> m_damageTargetPierced;
    platform::Ref<platform::Transform> m_piercedObject;
    platform::Ref<ContextualActionSource> m_contextualActionSource;
    platform::Ref<LootableInventory> m_lootableInventory;
    platform::Ref<GridEntity> m_gridEntity;
    platform::Ref<ServerEntity> m_serverEntity;
    InventoryItemData m_inventoryItemData;
    game::PartialDamage m_partialDamage;
    ProjectileData m_projectileData;
    Timer m_timer;
};

}  // namespace game
