/*
 * Turns the death of a damageable object into an explosion and remembers it, so a destroyed barrel
 * stays gone when its level is loaded again. The damage target's killed event leads to Explode,
 * which fires the blast, saves a health of 0 under the entity's local id and deactivates the
 * object. Registration, from Start or from a spawn point, reads that record back and hides the
 * barrel if it was destroyed. Spawn points use the remaining methods to ask for its state and to
 * recycle it.
 */
#include "flow/ExplosiveBarrel.h"

#include <cmath>

#include "combat/BasicDamageTarget.h"
#include "combat/DamageManager.h"
#include "combat/ExplosionController.h"
#include "core/util/PeltoExtensionMethods.h"
#include "creatures/BaseSpawnPoint.h"
#include "creatures/GenericAutoRecycleController.h"
#include "flow/LevelInitBootstrap.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {

// Lets scene data create the component by its type name.
REGISTER_COMPONENT(ExplosiveBarrel);

void ExplosiveBarrel::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_explosionDamage", m_explosionDamage);
    reader.Optional("m_maxHealth", m_maxHealth);
}

void ExplosiveBarrel::Awake() {
    PeltoExtensionMethods::GetRequiredComponent(this, m_damageTarget);
    PeltoExtensionMethods::GetRequiredComponent(this, m_explosionController);
    PeltoExtensionMethods::GetRequiredComponent(this, m_serverEntity);
    PeltoExtensionMethods::GetRequiredComponent(this, m_autoRecycleController);
}

void ExplosiveBarrel::Start() {
    // Nothing else gives the barrel its health.
    if (m_damageTarget && !m_damageTarget->IsReady())
        m_damageTarget->Initialize(m_maxHealth);
    // A barrel placed by a spawn point may already be registered when Start runs.
    // EntityRegistration then skips the client part and does not read the saved record again.
    if (m_serverEntity)
        EntityRegistration(m_serverEntity->LocalId());
}

// Subscribing here and unsubscribing in OnDisable keeps one subscription per active period, so a
// reused barrel does not explode twice for one death.
void ExplosiveBarrel::OnEnable() {
    if (m_damageTarget)
        m_damageTarget->KilledEvent.Subscribe(this, &ExplosiveBarrel::Explode);
}

void ExplosiveBarrel::OnDisable() {
    if (m_damageTarget)
        m_damageTarget->KilledEvent.Unsubscribe(this, &ExplosiveBarrel::Explode);
}

void ExplosiveBarrel::EntityRegistration(std::string_view localId) {
    if (!m_serverEntity)
        return;
    // Client and server registration are checked separately, so a repeated call completes only
    // what is still open. A refused client registration ends the call before the server is
    // involved.
    if (!m_serverEntity->RegisteredInClient()) {
        if (!m_serverEntity->RegisterInClient(localId))
            return;
        // A record saved for this barrel restores its destroyed state.
        MatchEntityData saved;
        const ILocalEntityStorage* storage = ServerEntities::LocalEntityStorage();
        if (storage != nullptr && storage->GetEntity(m_serverEntity->LocalId(), saved))
            SetHealthFromDataSource(saved.health);
    }
    if (!m_serverEntity->IsLinkedWithServer())
        m_serverEntity->RegisterInServer(std::string_view(), false);
}

void ExplosiveBarrel::Explode(const Damage& damage) {
    PartialDamage blast;
    // The blast gets an attack id of its own but keeps the doer of the killing damage, so its
    // victims count for whoever destroyed the barrel.
    blast.AttackId = DamageManager::NewAttackId(damage.DamageDoerId());
    blast.DamageDoerId = damage.DamageDoerId();
    blast.DamageDoerType = damage.DamageDoerType();
    blast.DamageOrigin =
        m_damageTarget ? m_damageTarget->GetDamageCenter() : transform()->position();
    blast.DamageSourceType = DamageSourceTypes::Scenario;
    blast.FXMaterial = FXMaterials::Metal;
    blast.FXHitType = FXHitTypes::Explosion;
    blast.DeathType = DeathType::Explode;
    blast.AmputableOptionType = AmputableOptionTypes::Separate | AmputableOptionTypes::Explode;
    blast.RawDamageQuantity = m_explosionDamage;
    blast.HitForce = HitForceTypes::LightAdditive;
    blast.FXHitIntensity = FXHitIntensities::Heavy;
    blast.DamageType = DamageTypes::Explosion;
    blast.DamageGroup = DamageGroups::All;
    blast.DeathHitPresetType = damage.DeathDeathHitPresetType();
    blast.IsCritic = false;
    blast.StoppingPowerQuantity = 1.0f;
    blast.RandomValue = platform::Random::Range(0.0f, 1.0f);
    if (m_explosionController) {
        // The controller needs the blast's data before it is told to explode.
        m_explosionController->Initialize(blast);
        m_explosionController->Explode();
    }
    // The state is saved only while a level is active. The record's health is set before saving,
    // since the save takes what the record holds.
    if (LevelInitBootstrap::Active() != nullptr && m_serverEntity) {
        // The record carries the destroyed state (health 0, which spawn
        // points read as used up): a reloaded level reads it.
        m_serverEntity->LocalEntityData().health = 0.0f;
        m_serverEntity->SaveLocalEntityState(ServerEntities::LocalEntityStorage());
    }
    // Comes last, because deactivating runs OnDisable, which drops the subscription to the event
    // being handled.
    gameObject()->SetActive(false);
}

bool ExplosiveBarrel::StateHasChanged() const {
    return GetHealth() <= 0.0f;
}

float ExplosiveBarrel::GetHealth() const {
    return m_damageTarget ? m_damageTarget->GetHealth() : 0.0f;
}

// Hides the barrel without a blast, since no killed event is involved: a saved 0 deactivates it, a
// saved 20 leaves it standing.
void ExplosiveBarrel::SetHealthFromDataSource(float health) {
    // A destroyed barrel is saved with its health at 0 (or below): both
    // keep it destroyed, not only a negative one.
    if (health < 0.01f)
        gameObject()->SetActive(false);
}

bool ExplosiveBarrel::IsConsumed(const MatchEntityData& entityData) const {
    // The live health decides once the target is ready; before that the saved record does. A
    // record without a local id does not count, so an empty one with health 0 is not taken for a
    // destroyed barrel.
    if (m_damageTarget && m_damageTarget->IsReady())
        return m_damageTarget->GetHealth() <= 0.0f;
    return !entityData.localId.empty() && std::fabs(entityData.health) < 0.01f;
}

bool ExplosiveBarrel::InUse() const {
    const platform::GameObject* object = gameObject();
    // Looks at the object's own switch, so an inactive parent does not make the barrel count as
    // free.
    return object != nullptr && object->scene().IsValid() && object->activeSelf();
}

void ExplosiveBarrel::Spawned(BaseSpawnPoint* spawnPoint, std::string_view localId) {
    m_spawnPoint = spawnPoint;
    EntityRegistration(localId);
}

void ExplosiveBarrel::Recycle(bool recycleAll) {
    gameObject()->SetActive(false);
    m_spawnPoint.Reset();
    // When everything is being recycled the barrel only hides and forgets its spawn point; a
    // single recycle also goes through the auto-recycle controller.
    if (!recycleAll && m_autoRecycleController)
        m_autoRecycleController->RecycleEntityNow(false);
}

}  // namespace game
