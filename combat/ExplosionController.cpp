/*
 * Runs one blast from setup to clean-up. An owner calls Initialize and then, if it wants a fuse,
 * ActiveCustomTimer, in that order, because Initialize drops any fuse. The fuse, a contact or a
 * direct call leads to Explode, which plays the effect, shakes the camera and takes the targets
 * found by the DamageManager through a ray test, the distance curve, armour, the OnDamage handlers
 * and the hit-force table before queuing damage. m_hasExploded blocks a second blast until Recycle
 * clears it and gives the object to its pool or destroys it.
 */
#include "combat/ExplosionController.h"

#include "camera_hud/CameraShakeController.h"
#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/ExplosionInfoModule.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/math/PhysicsExt.h"
#include "core/pools/IPoolInstance.h"
#include "core/pools/Prefabs.h"
#include "platform/codec/CurveReader.h"
#include "platform/codec/JsonReader.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"

namespace game {

REGISTER_COMPONENT(ExplosionController);

ExplosionController::ExplosionController()
    : m_damageDistance(platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f)) {
    m_targetsAffectedByExplosion.reserve(10);
}

ExplosionController::~ExplosionController() = default;

void ExplosionController::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_defaultExplosionPrefab", m_defaultExplosionPrefab);
    reader.Optional("m_waterExplosionPrefab", m_waterExplosionPrefab);
    reader.Optional("m_airExplosion", m_airExplosion);
    reader.Optional("m_shakeForce", m_shakeForce);
    m_explosionCue.Deserialize(reader, "m_explosionCue");
    m_waterExplosionCue.Deserialize(reader, "m_waterExplosionCue");
    platform::ReadAnimationCurve(reader, "m_damageDistance", m_damageDistance);
    reader.Optional("m_snapFlashRingToGround", m_snapFlashRingToGround);
    reader.Optional("m_explosionInfoModulePrefab", m_explosionInfoModulePrefab);
    reader.Optional("m_recicleOnDetonate", m_recicleOnDetonate);
    reader.Records("m_defaultHitForcesByDistance", m_defaultHitForcesByDistance, false);
    reader.Optional("m_defaultRadius", m_defaultRadius);
    reader.Optional("m_damageDelayToOtherExplosiveControllers",
                    m_damageDelayToOtherExplosiveControllers);
    reader.Optional("m_isDirectionalExplosion", m_isDirectionalExplosion);
}

void ExplosionController::Awake() {
    m_myCollider = GetComponent<platform::Collider>();
    // A display that already exists is kept, so a repeated Awake does not add a second one.
    if (m_explosionInfoModulePrefab.empty() || m_explosionInfo)
        return;
    if (platform::GameObject* prefab = Prefabs::Get(m_explosionInfoModulePrefab)) {
        if (platform::GameObject* display = Prefabs::Instantiate(prefab, transform())) {
            display->transform()->SetLocalPosition(platform::Vector3::zero());
            m_explosionInfo = display->GetComponent<ExplosionInfoModule>();
        }
    }
}

void ExplosionController::Start() {
    if (m_defaultExplosionPrefab.empty() && m_waterExplosionPrefab.empty() &&
        m_airExplosion.empty())
        return;
    ParticleSystemManager* particles = ParticleSystemManager::Instance();
    if (particles == nullptr)
        return;
    for (const std::string* id :
         {&m_defaultExplosionPrefab, &m_waterExplosionPrefab, &m_airExplosion}) {
        if (platform::GameObject* effect = EffectPrefab(*id))
            particles->CacheParticleSystem(effect);
    }
}

void ExplosionController::Initialize(const game::PartialDamage& partialDamage) {
    Initialize(partialDamage, m_defaultRadius, false, m_defaultHitForcesByDistance);
}

// m_hasExploded is left as it is, so calling this on a spent explosive does not arm it again; only
// Recycle does.
void ExplosionController::Initialize(
    const game::PartialDamage& partialDamage, float damageArea, bool explodeOnHit,
    const std::vector<HitForceByAreaDistance>& hitForcesByDistance) {
    m_partialDamage = partialDamage;
    m_damageArea = damageArea;
    m_explodeOnHit = explodeOnHit;
    m_hitForcesByDistance = hitForcesByDistance;
    m_customTimerActive = false;
    m_initialized = true;
}

// The display gets m_damageArea and the height as they stand now, so Initialize and SetHeight
// belong before this call.
void ExplosionController::ActiveCustomTimer(float seconds, bool startTimerWhenHit) {
    m_customTimer.SetTime(seconds);
    m_customTimerActive = true;
    m_startTimerWhenHit = startTimerWhenHit;
    if (ExplosionInfoModule* info = m_explosionInfo.Get()) {
        info->WatchFuse(this);
        info->ActiveArea(true, m_damageArea, m_snapFlashRingToGround ? m_height : 0.0f);
    }
}

bool ExplosionController::FuseRunning() const {
    return m_customTimerActive && !m_startTimerWhenHit;
}

void ExplosionController::Update() {
    if (!m_initialized || m_hasExploded || !FuseRunning())
        return;
    // Checked before the timer advances, so the frame that fills the timer does not detonate and
    // the next one does. The return matters because Explode may already have recycled this object.
    if (m_customTimer.HasFinished()) {
        Explode();
        return;
    }
    m_customTimer.Update(platform::Time::deltaTime());
}

void ExplosionController::OnCollisionEnter(const platform::Collision& /*collision*/) {
    if (m_hasExploded)
        return;
    // Any contact lets a waiting fuse run from the next Update. Without a fuse this changes
    // nothing, as FuseRunning also needs m_customTimerActive.
    m_startTimerWhenHit = false;
    if (m_explodeOnHit)
        Explode();
}

HitForceTypes ExplosionController::GetHitForce(float magnitude,
                                               HitForceTypes defaultHitForce) const {
    // Without a positive radius there is no share to compute, so the default is returned before
    // the division. With radius 4, a magnitude of 2 is a share of 0.5: a 0.3 row is passed over
    // and a 0.7 row is picked.
    if (m_hitForcesByDistance.empty() || m_damageArea <= 0.0f)
        return defaultHitForce;
    return HitForceByAreaDistance::Pick(m_hitForcesByDistance, magnitude / m_damageArea,
                                        defaultHitForce);
}

void ExplosionController::Explode() {
    if (m_hasExploded)
        return;
    // Set before any effect or handler runs, so a call to Explode from inside this one returns at
    // once.
    m_hasExploded = true;
    const platform::Vector3 position = transform()->position();

    PlayParticlesAndSound(
        position, m_isDirectionalExplosion ? transform()->forward() : platform::Vector3::up());
    if (CameraShakeController* shake = CameraShakeController::Instance())
        shake->DoImpulse(position, platform::Vector3::down(), CameraImpulseType::Explosion,
                         m_shakeForce);

    DamageManager* manager = DamageManager::Instance();
    // Each Damage below is built from this description, so the origin has to be in place first.
    m_partialDamage.DamageOrigin = position;
    // Cleared even without a manager: the loop below calls the manager unchecked and relies on the
    // list being empty then.
    m_targetsAffectedByExplosion.clear();
    if (manager != nullptr) {
        const std::vector<DamageTarget*>* found = nullptr;
        DamageTarget* nearest = nullptr;
        manager->GetDamageTargetsInArea(position, m_damageArea + AREA_QUERY_MARGIN,
                                        m_partialDamage.DamageGroup, found, nearest, gameObject(),
                                        false, false);
        if (found != nullptr)
            m_targetsAffectedByExplosion.assign(found->begin(), found->end());
    }

    // The list is copied: damage handlers may run other queries meanwhile.
    for (const platform::Ref<DamageTarget>& ref : m_targetsAffectedByExplosion) {
        // Looked up per target, because a handler run for an earlier one may have destroyed it.
        DamageTarget* target = ref.Get();
        if (target == nullptr || target->gameObject() == gameObject())
            continue;
        const MeleeLineCastResult ray =
            manager->DoRaycastAgainstTarget(transform(), position, *target, m_damageArea);
        platform::Vector3 point = ray.hitPoint;
        if (!ray.reached) {
            // A mine stuck to a creature is shielded by that creature's own
            // body: it is struck just beside the blast.
            if (target != m_attachedTo.Get())
                continue;
            // For a blast at x 0 and a carrier at x 1, the point lands at x 0.75. Its height is
            // the carrier's own, so the vertical part of the pull is dropped.
            const platform::Vector3 targetPosition = target->transform()->position();
            point =
                targetPosition + (position - targetPosition).normalized() * ATTACHED_TARGET_OFFSET;
            point.y = targetPosition.y;
        }
        platform::Vector3 direction = point - position;
        // Only horizontal distance counts, for the curve and for the force table: a target
        // straight above the blast is at distance 0 and takes the curve's starting value. The
        // flattened direction also goes into the damage.
        direction.y = 0.0f;
        const float distance = direction.magnitude();
        const float ratio = m_damageArea > 0.0f ? distance / m_damageArea : 0.0f;
        const float quantity = target->GetDamageQuantityReducedByArmor(
            m_partialDamage.RawDamageQuantity * m_damageDistance.Evaluate(ratio),
            m_partialDamage.DamageType, 0.0f);
        Damage damage(m_partialDamage, target, quantity, point, direction,
                      AttackDirections::Center);
        if (target->gameObject()->GetComponent<ExplosionController>() != nullptr)
            damage.SetDelay(m_damageDelayToOtherExplosiveControllers);
        // Handlers run after armour and before the zero check, so one can cancel the damage by
        // bringing it to zero.
        OnDamage.Invoke(target, damage);
        if (damage.DamageReducedByArmor() <= 0.0f)
            continue;
        // Set after the handlers, so a force chosen by a handler stands only where no table row
        // covers the distance.
        damage.SetHitForce(GetHitForce(distance, damage.HitForce()));
        target->AccumulateDamage(damage);
    }

    // Comes last because Recycle empties the target list and zeroes the radius that the loop works
    // with. It also clears m_hasExploded, so HasExploded reads false after a blast that recycles
    // itself.
    if (m_recicleOnDetonate)
        Recycle(false);
}

platform::GameObject* ExplosionController::EffectPrefab(const std::string& id) const {
    return id.empty() ? nullptr : Prefabs::Get(id);
}

platform::GameObject* ExplosionController::GetPrefab(platform::Vector3& position) const {
    platform::GameObject* ground = EffectPrefab(m_defaultExplosionPrefab);
    RayHitData hit;
    if (!PhysicsExt::GroundRaycast(position, hit, gameObject()))
        return ground;
    // Tested before water, so a blast high above water gets the air effect and keeps its position.
    // m_height is the value set by the owner, not one measured by the ray.
    if (m_height > AIR_EXPLOSION_HEIGHT) {
        platform::GameObject* air = EffectPrefab(m_airExplosion);
        return air != nullptr ? air : ground;
    }
    if (hit.SurfaceType() == GroundType::Water) {
        position.y = hit.Height() + WATER_EFFECT_LIFT;
        platform::GameObject* water = EffectPrefab(m_waterExplosionPrefab);
        return water != nullptr ? water : ground;
    }
    return ground;
}

void ExplosionController::PlayParticlesAndSound(const platform::Vector3& position,
                                                const platform::Vector3& rotation) {
    // A copy, since GetPrefab may lift it onto the water; the position Explode uses for damage
    // stays unchanged.
    platform::Vector3 at = position;
    platform::GameObject* effect = GetPrefab(at);
    if (effect == nullptr)
        return;
    ParticleSystemManager* particles = ParticleSystemManager::Instance();
    if (particles == nullptr)
        return;
    particles->Emit(effect, at, rotation, true);
    // The sound follows the chosen effect and not the surface: on water with no water effect set,
    // the ordinary cue plays.
    const bool water =
        !m_waterExplosionPrefab.empty() && effect == EffectPrefab(m_waterExplosionPrefab);
    AudioCue& cue = water ? m_waterExplosionCue : m_explosionCue;
    cue.PlaySound(at, m_thrownBy, HearingIntensities::None);
}

DamageTarget* ExplosionController::AttachedTo() const {
    return m_attachedTo.Get();
}

void ExplosionController::SetAttachedTo(DamageTarget* target) {
    m_attachedTo = target;
}

platform::Collider* ExplosionController::MyCollider() const {
    return m_myCollider.Get();
}

ExplosionInfoModule* ExplosionController::ExplosionInfo() const {
    return m_explosionInfo.Get();
}

void ExplosionController::Recycle(bool /*recycleAll*/) {
    if (m_recycling)
        return;
    m_damageArea = 0.0f;
    m_initialized = false;
    m_explodeOnHit = false;
    m_customTimerActive = false;
    m_startTimerWhenHit = false;
    m_hasExploded = false;
    m_customTimer.Reset();
    m_targetsAffectedByExplosion.clear();
    m_hitForcesByDistance.clear();
    m_thrownBy = DamageGroups::Scenario;
    if (ExplosionInfoModule* info = m_explosionInfo.Get())
        info->ActiveArea(false, 0.0f, 0.0f);
    // State is reset before the release, as the object may be back in its pool or due for
    // destruction afterwards.
    ReleaseObject();
}

void ExplosionController::ReleaseObject() {
    // The pool's recycling may come back here through the object's other
    // recyclables.
    m_recycling = true;
    if (auto* pooled = gameObject()->GetComponent<IPoolInstance>())
        pooled->Recycle(false);
    else
        platform::Object::Destroy(gameObject());
    // Lowered again so that a pooled object can be recycled after its next use.
    m_recycling = false;
}

}  // namespace game
