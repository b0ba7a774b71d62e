// The explosion of an object that can blow up (a grenade, a trap or mine, a
// barrel): holds the blast's damage description, radius and hit-force table;
// detonates once when its fuse runs out, on impact or when told, then shows
// the effect that suits the ground, shakes the camera and queues a damage on
// every target in range that an unobstructed ray reaches, scaled by distance.
#pragma once

#include <string>
#include <vector>

#include "combat/HitForceByDistance.h"
#include "combat/PartialDamage.h"
#include "core/errors/IRecyclable.h"
#include "core/timing/Timer.h"
#include "platform/core/Event.h"
#include "platform/math/AnimationCurve.h"
#include "platform/object/Component.h"
#include "presentation/AudioCue.h"

namespace platform {
class Collider;
class GameObject;
}  // namespace platform

namespace game {

class Damage;
class DamageTarget;
class ExplosionInfoModule;

class ExplosionController : public platform::Component, public IRecyclable {
public:
    static constexpr float DEFAULT_RADIUS = 2.5f;
    // The area query reaches this far beyond the radius, so a target whose
    // collider pokes into the blast is still found.
    static constexpr float AREA_QUERY_MARGIN = 0.25f;
    // How far a stuck-on target's point is pulled towards the blast.
    static constexpr float ATTACHED_TARGET_OFFSET = 0.25f;
    // Above this height the air effect is used.
    static constexpr float AIR_EXPLOSION_HEIGHT = 0.25f;
    static constexpr float WATER_EFFECT_LIFT = 0.1f;

    ExplosionController();
    ~ExplosionController() override;

    // Lets the owner change each damage before it is queued.
    platform::Event<DamageTarget*, Damage&> OnDamage;

    // Stores the description with the default radius and table; no impact
    // detonation, no fuse; initialised.
    void Initialize(const game::PartialDamage& partialDamage);
    // The same with the given radius, impact flag and table.
    void Initialize(const game::PartialDamage& partialDamage, float damageArea, bool explodeOnHit,
                    const std::vector<HitForceByAreaDistance>& hitForcesByDistance);
    // Lights the fuse; with `startTimerWhenHit` it waits for the first
    // contact. A radius display, when there is one, shows the blast radius.
    void ActiveCustomTimer(float seconds, bool startTimerWhenHit);
    // Detonates; a second call does nothing. The description's origin
    // becomes the object's position.
    void Explode();

    // The force of the first table row whose share of the radius lies
    // strictly above magnitude / radius; the default when none does.
    HitForceTypes GetHitForce(float magnitude, HitForceTypes defaultHitForce) const;
    // The effect template for a blast at `position` (null when none is
    // set); a blast on water lifts `position` to just above the water.
    platform::GameObject* GetPrefab(platform::Vector3& position) const;
    // Emits the effect and plays its sound; nothing without a particle
    // manager or an effect.
    void PlayParticlesAndSound(const platform::Vector3& position,
                               const platform::Vector3& rotation);

    bool Initialized() const { return m_initialized; }
    bool HasExploded() const { return m_hasExploded; }
    float DamageArea() const { return m_damageArea; }
    bool ExplodeOnHit() const { return m_explodeOnHit; }
    bool CustomTimerActive() const { return m_customTimerActive; }
    bool StartTimerWhenHit() const { return m_startTimerWhenHit; }
    // A fuse is set and counting (it does not wait for a contact).
    bool FuseRunning() const;
    const Timer& CustomTimer() const { return m_customTimer; }
    const game::PartialDamage& PartialDamage() const { return m_partialDamage; }
    const std::vector<HitForceByAreaDistance>& HitForcesByDistance() const {
        return m_hitForcesByDistance;
    }
    // Recycled right after detonating; owners that dispose of the object
    // themselves turn it off.
    bool HandlesDestruction() const { return m_recicleOnDetonate; }
    void SetHandlesDestruction(bool handles) { m_recicleOnDetonate = handles; }
    // The side the blast's sound is heard as coming from.
    DamageGroups ThrownBy() const { return m_thrownBy; }
    void SetThrownBy(DamageGroups group) { m_thrownBy = group; }
    // The target the explosive is stuck to (a mine on a creature), or none.
    DamageTarget* AttachedTo() const;
    void SetAttachedTo(DamageTarget* target);
    // Height of the explosive above the ground.
    float Height() const { return m_height; }
    void SetHeight(float height) { m_height = height; }
    // Carried for the owners; nothing here reads it.
    bool OnlyDamageLocallyManaged() const { return m_onlyDamageLocallyManaged; }
    void SetOnlyDamageLocallyManaged(bool only) { m_onlyDamageLocallyManaged = only; }
    platform::Collider* MyCollider() const;
    ExplosionInfoModule* ExplosionInfo() const;
    float DamageDelayToOtherExplosiveControllers() const {
        return m_damageDelayToOtherExplosiveControllers;
    }

    // Back to a fresh state (not initialised, no fuse, not exploded, table
    // cleared, thrown by Scenario, the ring hidden); then back to its pool
    // when the object is pooled, else destroyed.
    void Recycle(bool recycleAll) override;

    // "m_defaultExplosionPrefab", "m_waterExplosionPrefab", "m_airExplosion"
    // (effect template ids), "m_shakeForce", "m_explosionCue",
    // "m_waterExplosionCue" (cue keys), "m_damageDistance" (a curve of the
    // damage factor by distance / radius; without one the damage falls
    // linearly from full at the centre to none at the radius),
    // "m_snapFlashRingToGround",
    // "m_explosionInfoModulePrefab" (a template id), "m_recicleOnDetonate",
    // "m_defaultHitForcesByDistance" (rows of "m_areaPercent" and
    // "m_hitForceType"), "m_defaultRadius",
    // "m_damageDelayToOtherExplosiveControllers", "m_isDirectionalExplosion".
    void Deserialize(platform::JsonReader& reader) override;
    // Finds its collider and creates the radius display.
    void Awake() override;
    // Pre-caches the effects in the particle manager.
    void Start() override;
    // Runs the fuse.
    void Update() override;
    // Starts a fuse that waits for contact; detonates on impact when asked.
    void OnCollisionEnter(const platform::Collision& collision) override;

private:
    platform::GameObject* EffectPrefab(const std::string& id) const;
    // Frees the object once exploded: its pool takes it back, else it goes.
    void ReleaseObject();

    std::string m_defaultExplosionPrefab;
    std::string m_waterExplosionPrefab;
    std::string m_airExplosion;
    float m_shakeForce = 2.0f;
    AudioCue m_explosionCue;
    AudioCue m_waterExplosionCue;
    platform::AnimationCurve m_damageDistance;
    bool m_snapFlashRingToGround = true;
    std::string m_explosionInfoModulePrefab;
    bool m_recicleOnDetonate = true;
    std::vector<HitForceByAreaDistance> m_defaultHitForcesByDistance;
    float m_defaultRadius = DEFAULT_RADIUS;
    float m_damageDelayToOtherExplosiveControllers = 0.0f;
    bool m_isDirectionalExplosion = false;
    bool m_explodeOnHit = false;
    bool m_customTimerActive = false;
    bool m_startTimerWhenHit = false;
    bool m_hasExploded = false;
    float m_damageArea = 0.0f;
    std::vector<platform::Ref<DamageTarget>> m_targetsAffectedByExplosion;
    platform::Ref<ExplosionInfoModule> m_explosionInfo;
    platform::Ref<platform::Collider> m_myCollider;
    game::PartialDamage m_partialDamage;
    DamageGroups m_thrownBy = DamageGroups::Scenario;
    std::vector<HitForceByAreaDistance> m_hitForcesByDistance;
    Timer m_customTimer;
    platform::Ref<DamageTarget> m_attachedTo;
    float m_height = 0.0f;
    bool m_initialized = false;
    bool m_onlyDamageLocallyManaged = false;
    bool m_recycling = false;
};

}  // namespace game
