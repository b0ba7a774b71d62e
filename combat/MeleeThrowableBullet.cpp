#include "combat/MeleeThrowableBullet.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "actors/stats/ActorAnchorModule.h"
#include "combat/Damage.h"
#include "combat/DamageTarget.h"
#include "combat/FXHitColliderMaterial.h"
#include "combat/FXHitLibrary.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/grid/GridEntity.h"
#include "core/math/ProjectileUtils.h"
#include "core/pools/Prefabs.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/time/Time.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(MeleeThrowableBullet);

const bool MeleeThrowableBullet::s_runStateReset =
    platform::RunState::Register([] { s_bulletCount = 0; });

namespace {
// How far along the normal a scenery hit effect is lifted off the surface.
constexpr float HIT_EFFECT_LIFT = 0.01f;
// The copy of a bullet looted elsewhere lingers this long.
constexpr float DESTROY_DELAY = 0.1f;
}  // namespace

void MeleeThrowableBullet::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_damageTarget", m_damageTargetPath);
    reader.Optional("m_hitLayerMask", m_hitLayerMask);
    reader.Optional("m_orientationPrecision", m_orientationPrecision);
    reader.Optional("m_rescaleOnHit", m_rescaleOnHit);
    reader.Optional("m_newScaleOnHit", m_newScaleOnHit);
    reader.Optional("m_offsetWhenEnemyPierced", m_offsetWhenEnemyPierced);
    reader.Optional("m_offsetWhenObstaclePierced", m_offsetWhenObstaclePierced);
    reader.Optional("m_destroyParticles", m_destroyParticles);
    m_destroySound.Deserialize(reader, "m_destroySound");
    m_pierceDecorationCUE.Deserialize(reader, "m_pierceDecorationCUE");
}

void MeleeThrowableBullet::Awake() {
    m_myRigidbody = GetComponent<platform::Rigidbody>();
    m_myCollider = gameObject()->GetComponentInChildren<platform::Collider>(true);
    if (platform::Collider* collider = m_myCollider.Get())
        collider->SetEnabled(false);
    m_contextualActionSource = GetComponent<ContextualActionSource>();
    m_lootableInventory = GetComponent<LootableInventory>();
    m_gridEntity = GetComponent<GridEntity>();
    m_serverEntity = GetComponent<ServerEntity>();
    if (GridEntity* grid = m_gridEntity.Get())
        grid->SetEnabled(false);
    if (!m_damageTargetPath.empty()) {
        m_damageTarget = transform()->Find(m_damageTargetPath);
        if (!m_damageTarget)
            platform::Debug::LogError("[ERROR] No blade point at " + m_damageTargetPath +
                                      " below " + name());
    }
}

void MeleeThrowableBullet::Initialize(std::string_view playerId,
                                      const game::PartialDamage& partialDamage,
                                      const ProjectileData& projectileData,
                                      const InventoryItemData& inventoryItemData,
                                      float degradationPerThrowNormalized,
                                      DamageTarget* targetToFollow) {
    m_playerId = playerId;
    m_partialDamage = partialDamage;
    m_projectileData = projectileData;
    m_inventoryItemData = inventoryItemData;
    m_degradationPerHitNormalized = degradationPerThrowNormalized;
    m_timer.SetTime(projectileData.TargetTime());
    m_followTarget = targetToFollow;
    m_followTargetMode = targetToFollow != nullptr;
    m_hit = false;
    m_isPickUp = false;
    m_waitDeadDamageTarget = false;
    m_initialized = true;
    RegisterNetworkEntity();
    if (LootableInventory* lootable = m_lootableInventory.Get())
        lootable->LimitPlayerInteraction(m_playerId);
}

void MeleeThrowableBullet::RegisterNetworkEntity() {
    m_networkId = name() + " " + m_playerId + "_" + std::to_string(s_bulletCount);
    std::replace(m_networkId.begin(), m_networkId.end(), ',', '.');
    ++s_bulletCount;
    ServerEntity* entity = m_serverEntity.Get();
    if (entity == nullptr)
        return;
    // A thrown weapon lives only as long as the level runs.
    entity->ToggleCanBeSavedLocally(false);
    entity->RegisterInClient(m_networkId);
}

void MeleeThrowableBullet::SetFollowTarget(DamageTarget* followTarget,
                                           const platform::Vector3& /*hitPositionOffset*/) {
    m_followTarget = followTarget;
    m_followTargetMode = followTarget != nullptr;
}

platform::Transform* MeleeThrowableBullet::BladePoint() const {
    platform::Transform* blade = m_damageTarget.Get();
    return blade != nullptr ? blade : transform();
}

platform::Vector3 MeleeThrowableBullet::GetDamageOrigin() const {
    return BladePoint()->position();
}

platform::Collider* MeleeThrowableBullet::MyCollider() const {
    return m_myCollider.Get();
}

platform::Transform* MeleeThrowableBullet::PiercedObject() const {
    return m_piercedObject.Get();
}

void MeleeThrowableBullet::Update() {
    if (m_waitDeadDamageTarget) {
        const DamageTarget* pierced = m_damageTargetPierced.Get();
        if (pierced == nullptr || pierced->IsDead()) {
            m_waitDeadDamageTarget = false;
            ActiveContextualAction();
        }
    }
    if (m_hit || !m_initialized)
        return;
    m_timer.Update(platform::Time::deltaTime());
    const platform::Vector3 from = GetDamageOrigin();
    const float t = std::min(m_timer.GetTime(), m_timer.Duration());
    const platform::Rigidbody* body = m_myRigidbody.Get();
    if (body == nullptr || body->isKinematic()) {
        const DamageTarget* follow = m_followTarget.Get();
        if (m_followTargetMode && follow != nullptr && !follow->IsDead() &&
            follow->gameObject()->activeInHierarchy()) {
            platform::Vector3 heading = follow->transform()->position() - m_projectileData.Origin();
            heading.y = 0.0f;
            // Re-aimed every frame, so the horizontal speed is kept as it
            // is: handing it the whole former speed (vertical part
            // included) would make it grow every frame and carry the
            // weapon far past its reach and over the target's head.
            if (heading.sqrMagnitude() > 1e-10f) {
                const platform::Vector3 v = m_projectileData.LaunchVelocity();
                const float horizontal = std::sqrt(v.x * v.x + v.z * v.z);
                const platform::Vector3 d = heading.normalized();
                m_projectileData =
                    ProjectileData(m_projectileData.Origin(),
                                   platform::Vector3(d.x * horizontal, v.y, d.z * horizontal),
                                   m_projectileData.Gravity(), m_projectileData.PeakTime(),
                                   m_projectileData.TargetTime());
            }
        }
        platform::Vector3 position;
        platform::Vector3 forward;
        m_projectileData.GetPositionAndOrientationAtTime(t, m_orientationPrecision, position,
                                                         forward);
        transform()->SetPosition(position);
        if (forward.sqrMagnitude() > 0.0f)
            transform()->SetRotation(platform::Quaternion::LookRotation(forward));
    }
    if (HitTest(from, GetDamageOrigin()))
        return;
    if (m_timer.HasFinished())
        m_initialized = false;
}

bool MeleeThrowableBullet::HitTest(const platform::Vector3& from, const platform::Vector3& to) {
    platform::RaycastHit hit;
    if (!platform::Physics::Linecast(from, to, hit, m_hitLayerMask))
        return false;
    platform::GameObject* object = hit.gameObject();
    DamageTarget* target =
        object != nullptr ? object->GetComponentInParent<DamageTarget>(true) : nullptr;
    Hit(hit.point, transform()->forward(), hit.normal, target, hit.collider);
    return true;
}

void MeleeThrowableBullet::Hit(const platform::Vector3& point, const platform::Vector3& direction,
                               const platform::Vector3& normal, DamageTarget* damageTarget,
                               platform::Collider* hitCollider) {
    m_hit = true;
    m_piercedObject = hitCollider != nullptr ? hitCollider->transform() : nullptr;
    if (m_rescaleOnHit)
        transform()->SetLocalScale(transform()->localScale() * m_newScaleOnHit);
    platform::Vector3 at = point;
    if (damageTarget != nullptr) {
        const float low = damageTarget->transform()->position().y;
        const float high = damageTarget->GetDamageCenter().y;
        at.y = std::clamp(at.y, std::min(low, high), std::max(low, high));
    } else {
        m_pierceDecorationCUE.PlaySound(point, m_partialDamage.DamageGroup,
                                        HearingIntensities::None);
    }
    DoDamageAndPlayFX(at, direction, normal, damageTarget, hitCollider);

    if (platform::Collider* collider = m_myCollider.Get())
        collider->SetEnabled(false);
    if (platform::Rigidbody* body = m_myRigidbody.Get())
        body->SetIsKinematic(true);
    // A creature's skeleton holds it by the configured bone nearest the
    // blade; anything else by its own surface, a little deeper.
    platform::RaycastHit contact;
    contact.point = at;
    contact.normal = normal;
    contact.collider = hitCollider;
    const platform::Transform* parentBefore = transform()->parent();
    ProjectileUtils::PierceObstacle(transform(), at, direction, contact, m_offsetWhenEnemyPierced,
                                    m_offsetWhenObstaclePierced, true);
    const bool creature =
        damageTarget != nullptr && damageTarget->DamageGroup() != DamageGroups::Scenario;
    if (transform()->parent() == parentBefore) {
        // No bone took it: a skeleton without pierce bones still holds it at
        // the creature's depth, and whatever it is in carries it along, so
        // it never hangs in the air once that moves.
        const bool skeleton =
            hitCollider != nullptr && hitCollider->gameObject()->GetComponent<ActorAnchorModule>();
        if (skeleton)
            transform()->SetPosition(at + direction * m_offsetWhenEnemyPierced);
        if (creature)
            transform()->SetParent(damageTarget->transform(), true);
        else if (platform::Transform* pierced = m_piercedObject.Get())
            transform()->SetParent(pierced, true);
    }

    m_inventoryItemData.ReduceDurability(m_degradationPerHitNormalized);
    if (m_inventoryItemData.DurabilityNormalized() <= 0.0f) {
        Break();
        return;
    }
    if (!creature || damageTarget->IsDead()) {
        ActiveContextualAction();
    } else {
        m_damageTargetPierced = damageTarget;
        m_waitDeadDamageTarget = true;
    }
}

void MeleeThrowableBullet::DoDamageAndPlayFX(const platform::Vector3& point,
                                             const platform::Vector3& direction,
                                             const platform::Vector3& normal,
                                             DamageTarget* damageTarget,
                                             platform::Collider* hitCollider) {
    if (damageTarget != nullptr) {
        const float quantity = damageTarget->GetDamageQuantityReducedByArmor(
            m_partialDamage.RawDamageQuantity, DamageTypes::Melee, 0.0f);
        damageTarget->AccumulateDamage(Damage(m_partialDamage, damageTarget, quantity, point,
                                              direction, AttackDirections::Center));
        return;
    }
    FXHitLibrary* library = FXHitLibrary::Instance();
    if (library == nullptr || hitCollider == nullptr)
        return;
    const FXHitColliderMaterial* surface =
        hitCollider->gameObject()->GetComponent<FXHitColliderMaterial>();
    const FXMaterials material = surface != nullptr ? surface->FXMaterial() : FXMaterials::Default;
    library->PlayFX(hitCollider->gameObject(), m_partialDamage.FXHitType,
                    m_partialDamage.FXHitIntensity, material, m_partialDamage.FXMaterial,
                    point + normal * HIT_EFFECT_LIFT, normal, m_partialDamage.DamageGroup);
}

void MeleeThrowableBullet::Break() {
    const platform::Vector3 at = transform()->position();
    m_destroySound.PlaySound(at, m_partialDamage.DamageGroup, HearingIntensities::None);
    if (!m_destroyParticles.empty()) {
        if (platform::GameObject* effect = Prefabs::Get(m_destroyParticles)) {
            if (ParticleSystemManager* particles = ParticleSystemManager::Instance())
                particles->Emit(effect, at, true);
        }
    }
    Recycle(false);
}

void MeleeThrowableBullet::ActiveContextualAction() {
    m_isPickUp = true;
    if (LootableInventory* lootable = m_lootableInventory.Get()) {
        Inventory weapon(InventoryTypes::PickableWeapon, 1, name(), 0);
        weapon.GetSlot(0)->SetInventoryItemData(
            std::make_shared<InventoryItemData>(m_inventoryItemData));
        lootable->SetInventory(weapon);
        // The slots are taken over; what kind of inventory it is is not.
        Inventory& content = lootable->GetInventory();
        content.SetInventoryType(InventoryTypes::PickableWeapon);
        content.SetInventoryName(name());
        content.ToggleAcceptItems(false);
        content.ToggleSendAnalytics(true);
    }
    // Enables the source too; one that registers itself may hold its slot.
    if (ContextualActionSource* source = m_contextualActionSource.Get();
        source != nullptr && !source->IsRegistered())
        source->EnableAndRegister();
    if (GridEntity* grid = m_gridEntity.Get())
        grid->SetEnabled(true);
}

void MeleeThrowableBullet::Recycle(bool /*recycleAll*/) {
    m_initialized = false;
    m_followTargetMode = false;
    m_hit = false;
    m_waitDeadDamageTarget = false;
    m_followTarget.Reset();
    m_damageTargetPierced.Reset();
    platform::Object::Destroy(gameObject());
}

void MeleeThrowableBullet::DestroyThisBullet() {
    platform::Object::Destroy(gameObject(), DESTROY_DELAY);
}

void MeleeThrowableBullet::SetBulletWithFreePhysics(const platform::Vector3& velocity) {
    if (platform::Rigidbody* body = m_myRigidbody.Get()) {
        body->SetIsKinematic(false);
        body->SetVelocity(velocity);
    }
}

}  // namespace game
