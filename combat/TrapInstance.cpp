/*
 * Runs a placed trap from arming through its blast to its clean-up. OnEnable readies it from its
 * own settings, and Init then ties it to an owner, a carrier and a server entity. Contact, hard
 * triggers, the carrier's damage or death, its own death and server states lead to Trigger or
 * TriggerSnare, which m_isTriggered lets through once. The explosion counts down the delay and
 * calls back OnExplosionDamage for a target, where the blast arc, conditions and extra effects are
 * applied. State indexes and a binary record carry the same state to other devices and saves.
 */
#include "combat/TrapInstance.h"

#include <algorithm>
#include <cmath>

#include "actors/actions/BaseMovementController.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/MiniMap.h"
#include "combat/ExplosionController.h"
#include "combat/FlagNames.h"
#include "combat/ITrapEffect.h"
#include "combat/ProximityTrigger.h"
#include "core/grid/GridEntity.h"
#include "core/math/GroundPlane.h"
#include "core/pools/PoolInstances.h"
#include "needs/BaseGatherSource.h"
#include "needs/ConditionController.h"
#include "needs/ContextualActionUser.h"
#include "needs/PickupSource.h"
#include "online/NakamaSessionManager.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/RunState.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "player/Survivor.h"
#include "player/SurvivorPlayer.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_COMPONENT(TrapInstance);

REGISTER_RUN_STATE_RESET(TrapInstance::ResetStatics);

namespace {

// Short enough to count as at once. It stays at or below the limits for the warning and the arc
// flash, so a trap set off by damage shows neither, and GetServerStateIndex uses it to tell a
// delayed trigger from an immediate one.
constexpr float TRIGGERED_BY_DAMAGE_DELAY = 0.01f;
// Used twice: a delay must be longer than this to get a warning at all, and the warning ends this
// long before the blast.
constexpr float WARNING_MIN_DELAY = 0.1f;
constexpr float ARC_FLASH_MIN_DELAY = 0.05f;
constexpr float ARC_FLASH_PERIOD = 0.2f;
// Added to a squared distance in CheckSnare, so it is in square metres, not metres.
constexpr float SNARE_MOVE_AWAY_MARGIN = 0.01f;
// The range in which the blast height is packed into the record. Writing and reading must use the
// same two limits, or the height comes back scaled wrongly.
constexpr float HEIGHT_MIN = -1.0f;
constexpr float HEIGHT_MAX = 3.0f;
constexpr int GROUND_LAYER_15 = 1 << 15;
constexpr int DEFAULT_LAYER = 1 << 0;

// True when the two masks share at least one bit; they need not be equal.
bool HasAny(DamageGroups groups, DamageGroups flags) {
    return (static_cast<int>(groups) & static_cast<int>(flags)) != 0;
}

}  // namespace

TrapInstance::TrapInstance() {
    m_additionalEffects.reserve(3);
}

TrapInstance::~TrapInstance() = default;

void TrapInstance::Deserialize(platform::JsonReader& reader) {
    BasicDamageTarget::Deserialize(reader);
    std::string itemIds;
    // An unknown id is reported and leaves m_itemIds as it was. Absent and empty text are both
    // taken as "not set" without an error.
    if (reader.Optional("m_itemIds", itemIds) && !itemIds.empty()) {
        if (const auto parsed = ParseItemIds(itemIds))
            m_itemIds = *parsed;
        else
            reader.Error("m_itemIds", "unknown item id");
    }
    reader.Optional("m_isRemotelyTriggered", m_isRemotelyTriggered);
    reader.Optional("m_triggerOnDeath", m_triggerOnDeath);
    reader.Optional("m_isWallMounted", m_isWallMounted);
    reader.Optional("m_damage", m_damage);
    reader.Optional("m_damageRadius", m_damageRadius);
    reader.Optional("m_damageArc", m_damageArc);
    reader.Optional("m_triggerRadiusNormalized", m_triggerRadiusNormalized);
    reader.Optional("m_triggerArcNormalized", m_triggerArcNormalized);
    reader.Optional("m_triggerDelay", m_triggerDelay);
    reader.Optional("m_stoppingPower", m_stoppingPower);
    ReadFlagNames(reader, "m_triggerGroups", m_triggerGroups);
    reader.Records("m_conditions", m_conditions, false);
    reader.Records("m_hitForceByAreaDistances", m_hitForceByAreaDistances, false);
    reader.Optional("m_isSnareTrap", m_isSnareTrap);
    m_triggerSound.Deserialize(reader, "m_triggerSound");
    reader.Optional("m_maintainEnabledObjectsAfterTrigger", m_maintainEnabledObjectsAfterTrigger);
    reader.OptionalEnum("m_hitIntensity", m_hitIntensity, EnumNames(FXHitIntensities{}));
    ReadFlagNames(reader, "m_hitForce", m_hitForce);
    reader.Optional("m_wallMountedRotation", m_wallMountedRotation);
    reader.Optional("m_wallMountedOffset", m_wallMountedOffset);
}

// --- lifecycle -------------------------------------------------------------

void TrapInstance::Awake() {
    // The warning object starts hidden whatever the template says, since PlayTriggerActions is
    // what shows it.
    BasicDamageTarget::Awake();
    if (platform::GameObject* warning = m_enableObjectOnTrigger.Get())
        warning->SetActive(false);
    SetDontSendDamageToServer(true);
}

void TrapInstance::OnEnable() {
    BasicDamageTarget::OnEnable();
    // The set-up below runs at the first enabling alone. Enabling the trap again must not start it
    // over.
    if (m_firstEnabled)
        return;
    m_firstEnabled = true;
    CollectEffects();
    // One point of health: a trap is not worn down, and ApplyDamageFinal_ kills it on the first
    // hit that applies.
    Initialize(1.0f);
    ConfigureParent();
    // Without an owner the trigger groups stay as loaded; a later Init with an owner may replace
    // them.
    ConfigureTriggers(nullptr);
    ConfigureGizmos();
    SetGizmosActive(m_isOwnerByPlayerTeam);
    if (!m_attachableEntity)
        m_attachableEntity = GetComponent<ServerEntity>();
    ServerEntity* entity = m_attachableEntity.Get();
    // A trap the level placed comes with its local id.
    if (entity != nullptr && !entity->RegisteredInClient() && !entity->LocalId().empty()) {
        const std::string localId = entity->LocalId();
        entity->RegisterInClient(localId);
        if (!entity->IsLinkedWithServer())
            entity->RegisterInServer(localId, false);
        // Keeps RegisterServerEntity, should Init follow, from giving this trap a second id of the
        // ":tr" kind.
        m_isEntityRegistered = true;
    }
}

void TrapInstance::Update() {
    BasicDamageTarget::Update();
    // A negative value means that no stop is pending. The count runs from zero or more to below
    // zero once, so the warning is stopped a single time.
    if (m_stopTriggerActionsIn >= 0.0f) {
        m_stopTriggerActionsIn -= platform::Time::deltaTime();
        if (m_stopTriggerActionsIn < 0.0f)
            StopTriggerActions();
    }
    if (m_arcFlashIsPlaying && m_damageArcGizmo && m_arcFlashMaterial != nullptr) {
        m_arcFlashTimer += platform::Time::deltaTime();
        // A triangle wave from 0 up to 1 and back every period.
        const float phase = std::fmod(m_arcFlashTimer, ARC_FLASH_PERIOD) / ARC_FLASH_PERIOD;
        // With a period of 0.2 s, a timer of 0.25 s gives phase 0.25 and a wave of 0.5 on the way
        // up; 0.35 s gives phase 0.75 and again 0.5, now on the way down.
        const float wave = phase < 0.5f ? phase * 2.0f : 2.0f - phase * 2.0f;
        // The base colour is read from the shared flash material, not from the gizmo's own,
        // because the gizmo already holds the dimmed colour of the last frame and would fade
        // further with each pass.
        const platform::Color base = m_arcFlashMaterial->GetColor(COLOR_PROPERTY);
        m_archFlashColor = platform::Color(base.r * wave, base.g * wave, base.b * wave, base.a);
        m_damageArcGizmo->material().SetColor(COLOR_PROPERTY, m_archFlashColor);
    }
}

void TrapInstance::OnDestroy() {
    BasicDamageTarget::OnDestroy();
    // The carrier may outlive the trap, so its events must let go of this object first. The hard
    // triggers and the pool locks are released below for the same reason.
    RemoveParentCallbacks();
    // A trap destroyed during its delay would otherwise leave its sound playing, as Update no
    // longer runs to stop it.
    if (m_isPlayingSound || m_stopTriggerActionsIn >= 0.0f) {
        m_stopTriggerActionsIn = -1.0f;
        StopTriggerActions();
    }
    if (Survivor* owner = m_survivor.Get()) {
        // Pairs with the increase in ConfigureSurvivor. The limit at zero covers a count that was
        // lowered or reset elsewhere.
        owner->SetAttachablesPlacedInScene(std::max(0, owner->AttachablesPlacedInScene() - 1));
        owner->UnregisterRemotelyTriggeredObject(this);
        m_isRegistered = false;
    }
    if (m_hardTriggersSubscribed) {
        for (const auto& hard : m_hardTriggers) {
            if (ProximityTrigger* trigger = hard.Get())
                trigger->CollisionEvent.Unsubscribe(this, &TrapInstance::OnHardTrigger);
        }
        m_hardTriggersSubscribed = false;
    }
    ReleaseParentLocks();
    ServerEntity* entity = m_attachableEntity.Get();
    if (entity != nullptr) {
        const std::string localId = entity->LocalId();
        if (ILocalEntityStorage* storage = ServerEntities::LocalEntityStorage();
            storage != nullptr && !localId.empty()) {
            // A trap that someone placed leaves the local storage for good. One without a placing
            // owner keeps its last state there. This has to happen before the entity is recycled
            // below, while its local id still belongs to this trap.
            if (m_placedByHuman)
                storage->RemoveEntity(localId);
            else
                entity->SaveLocalEntityState(storage);
        }
        entity->Recycle(false);
    }
}

void TrapInstance::OnTriggerEnter(platform::Collider* other) {
    // A snare waits for the best moment to close on one target, whereas the other traps go off at
    // the first valid contact.
    if (m_isSnareTrap)
        CheckSnare(other);
    else
        CheckTrigger(other, false);
}

void TrapInstance::OnTriggerStay(platform::Collider* other) {
    // Staying inside is handled like entering. A target may step into the trigger arc after it
    // came within the radius, and CheckSnare needs repeated distances to notice that its target
    // moves away.
    OnTriggerEnter(other);
}

// --- damage target ---------------------------------------------------------

void TrapInstance::Kill(const Damage& damage) {
    BasicDamageTarget::Kill(damage);
    // Tells ApplyDamageFinal_ that the kill has been handled. A trap already triggered stops just
    // below, so that its running countdown is left alone.
    m_isKilled = true;
    if (m_isTriggered)
        return;
    // A dead trap must not stay on the owner's list of things to set off remotely.
    if (Survivor* owner = m_survivor.Get())
        owner->UnregisterRemotelyTriggeredObject(this);
    m_isRegistered = false;
    if (m_triggerOnDeath) {
        Trigger(false, true);
        return;
    }
    // The first effect that handles destruction takes over the end of the trap. Marking it as
    // triggered keeps later contact from setting it off, and no target is passed because nobody
    // stepped on it. If no effect takes over, the trap is simply destroyed.
    for (ITrapEffect* effect : m_additionalEffects) {
        if (effect->HandlesDestruction()) {
            m_isTriggered = true;
            SetGizmosActive(false);
            effect->OnDamage(nullptr, damage);
            return;
        }
    }
    platform::Object::Destroy(gameObject());
}

bool TrapInstance::ApplyDamageFinal_(Damage& damage, bool removeHealth, bool showFx,
                                     bool affectMovement, bool sendPacketToServer,
                                     bool skipInvulnerability) {
    const bool applied = BasicDamageTarget::ApplyDamageFinal_(
        damage, removeHealth, showFx, affectMovement, sendPacketToServer, skipInvulnerability);
    // A hit that was applied ends the trap even when it did not remove health. The flag avoids a
    // second Kill if the base class has already called it.
    if (applied && !m_isKilled)
        Kill(damage);
    return applied;
}

// --- set-up ----------------------------------------------------------------

void TrapInstance::CollectEffects() {
    // Cleared first because the list is collected from several places. Its order matters too:
    // Serialize and Deserialize match effect records to effects by position.
    m_additionalEffects.clear();
    gameObject()->GetComponentsInChildren<ITrapEffect>(m_additionalEffects, true);
}

// Takes the values of the item's stats; a stat the item lacks leaves the present value. Colliders
// and gizmos are not resized here, so a new damage radius shows once ConfigureTriggers and
// ConfigureGizmos run, as Init does.
void TrapInstance::SetStats(ActorStatModule* stats) {
    CollectEffects();
    if (stats == nullptr)
        return;
    // The damage from a received record wins over the item's stat. Radius, delay and stopping
    // power are not in the record and are still taken from the stats.
    if (!m_isDeserialized) {
        if (const ActorStat* damage = stats->GetActorStat(ActorStatTypes::Damage, false))
            m_damage = damage->TotalValue();
    }
    if (const ActorStat* area = stats->GetActorStat(ActorStatTypes::DamageArea, false))
        m_damageRadius = area->TotalValue();
    if (const ActorStat* timer = stats->GetActorStat(ActorStatTypes::Timer, false))
        m_triggerDelay = timer->TotalValue();
    if (const ActorStat* power = stats->GetActorStat(ActorStatTypes::StoppingPower, false))
        m_stoppingPower = power->TotalValue();
    const ActorStat* duration = stats->GetActorStat(ActorStatTypes::EffectDuration, false);
    const ActorStat* probability = stats->GetActorStat(ActorStatTypes::Probability, false);
    // Both stats must be present, since a probability without a duration, or the reverse, would
    // leave conditions and effects half changed.
    if (duration != nullptr && probability != nullptr) {
        for (Condition& condition : m_conditions) {
            condition.m_probability = probability->TotalValue();
            condition.m_activeTime = duration->TotalValue();
        }
        for (ITrapEffect* effect : m_additionalEffects) {
            effect->SetProbability(probability->TotalValue());
            effect->SetDuration(duration->TotalValue());
        }
    }
}

// The order counts. The entity is needed by ConfigureSurvivor, which may raise the id counter that
// RegisterServerEntity then uses. ConfigureParent decides whether the carrier moves, which the
// gather source and the gizmos ask for. The wall flag is set early because Forward, and with it
// the arc outlines, depends on it.
void TrapInstance::Init(IDamageDoer* owner, bool isWallMounted) {
    m_attachableEntity = GetComponent<ServerEntity>();
    m_isWallMounted = isWallMounted;
    if (owner != nullptr)
        m_damageDoer = owner;
    // Decides in OnDestroy whether the stored record is removed or kept.
    m_placedByHuman = owner != nullptr;
    ConfigureSurvivor(owner);
    ConfigureParent();
    ConfigureGatherSource(owner, isWallMounted);
    ConfigureTriggers(owner);
    ConfigureGizmos();
    RegisterServerEntity(owner);
    SetWallMounted(isWallMounted);
    if (platform::GameObject* warning = m_enableObjectOnTrigger.Get())
        warning->SetActive(false);
}

void TrapInstance::ConfigureSurvivor(IDamageDoer* owner) {
    m_isOwnerByLocalPlayer = false;
    auto* survivor = dynamic_cast<Survivor*>(owner);
    // An owner that is not a survivor, or none, gets no gizmos, no place in a survivor's count and
    // no remote trigger.
    if (survivor == nullptr) {
        SetGizmosActive(false);
        return;
    }
    m_survivor = survivor;
    survivor->SetAttachablesPlacedInScene(survivor->AttachablesPlacedInScene() + 1);
    if (ServerEntity* entity = m_attachableEntity.Get()) {
        // A local id "{player}:tr{N}" made earlier keeps new ids above N.
        const std::string& localId = entity->LocalId();
        const size_t colon = localId.find(':');
        if (colon != std::string::npos && localId.compare(colon + 1, 2, "tr") == 0) {
            const std::string number = localId.substr(colon + 3);
            if (!number.empty() &&
                std::all_of(number.begin(), number.end(),
                            [](char c) { return c >= '0' && c <= '9'; }) &&
                number.size() < 10) {
                // At most nine digits get here, so the number fits an int and the conversion
                // cannot throw. For "p7:tr12" it is 12, and the counter moves to 13 unless it is
                // already higher.
                const int n = std::stoi(number);
                if (s_trapIndex <= n)
                    s_trapIndex = n + 1;
            }
        }
    }
    // The entity's owner is the part of its local id before ":", which
    // RegisterServerEntity builds from the survivor's player id.
    if (m_isRemotelyTriggered) {
        survivor->RegisterRemotelyTriggeredObject(this);
        // The owner's contextual button may now offer the trigger.
        if (ContextualActionUser* user = survivor->GetComponent<ContextualActionUser>())
            user->SampleNow();
        m_isRegistered = true;
    }
    m_isOwnerByLocalPlayer = survivor->IsLocalPlayer();
    const DamageGroups group = survivor->GetMyDamageGroup();
    // Friends of the player see the gizmos too. A local player sees them whatever group they are
    // in.
    m_isOwnerByPlayerTeam = HasAny(group, DamageGroups::Player | DamageGroups::PlayerFriendly)
                                ? true
                                : m_isOwnerByLocalPlayer;
    SetGizmosActive(m_isOwnerByPlayerTeam);
    // The local player's traps and those of allies differ in colour and material; the choice is by
    // owner, not by team.
    const platform::Color first = m_isOwnerByLocalPlayer ? m_playerGizmoColor : m_allyGizmoColor;
    const platform::Color second = m_isOwnerByLocalPlayer ? m_playerGizmoColor2 : m_allyGizmoColor2;
    const auto& material = m_isOwnerByLocalPlayer ? m_playerGizmoMaterial : m_allyGizmoMaterial;
    if (platform::Renderer* trigger = m_triggerGizmo.Get())
        trigger->material().SetColor(COLOR_PROPERTY, first);
    if (platform::Renderer* range = m_rangeGizmo.Get())
        range->material().SetColor(COLOR_PROPERTY, second);
    if (material != nullptr) {
        if (platform::LineRenderer* arc = m_damageArcGizmo.Get())
            arc->SetSharedMaterial(material);
        if (platform::LineRenderer* arc = m_triggerArcGizmo.Get())
            arc->SetSharedMaterial(material);
    }
}

void TrapInstance::ConfigureParent() {
    platform::Transform* parent = transform()->parent();
    if (parent == nullptr)
        return;
    // ConfigureParent runs from both OnEnable and Init, and this flag keeps the locks from being
    // counted twice. Every pooled ancestor is locked, not just the nearest, because recycling one
    // further up would take the trap with it.
    if (!m_isRecyclingLocked) {
        m_isRecyclingLocked = true;
        for (platform::Transform* t = parent; t != nullptr; t = t->parent()) {
            if (auto* pool = t->gameObject()->GetComponent<PoolInstanceComponent>()) {
                pool->SetRecycleLock(pool->RecycleLock() + 1);
                m_parentPoolInstances.emplace_back(pool);
            }
        }
    }
    m_parentHealth = parent->gameObject()->GetComponentInParent<BasicDamageTarget>(true);
    BasicDamageTarget* carrier = m_parentHealth.Get();
    if (carrier == nullptr)
        return;
    // A carrier that can move is treated differently throughout: damage to it sets off the trap,
    // it has no map icon, and picking it up is not restricted to the owner.
    m_isAttachedMobileObject = carrier->GetComponent<BaseMovementController>() != nullptr;
    if (!m_hasCallbacks) {
        m_hasCallbacks = true;
        // Damage matters on a moving carrier alone, while the death of either kind of carrier is
        // listened to, since it takes away what the trap is fixed to.
        if (m_isAttachedMobileObject)
            carrier->DamageApplied.Subscribe(this, &TrapInstance::OnParentDamageApplied);
        carrier->KilledEvent.Subscribe(this, &TrapInstance::OnParentKilled);
    }
    if (ExplosionController* explosion = Explosion())
        explosion->SetAttachedTo(carrier);
}

void TrapInstance::ConfigureGatherSource(IDamageDoer* owner, bool isWallMounted) {
    BaseGatherSource* source = GetComponent<BaseGatherSource>();
    if (source == nullptr)
        return;
    // Only the owner picks the trap up again; on a moving carrier anyone may.
    const auto* survivor = dynamic_cast<Survivor*>(owner);
    ContextualActionUser* user =
        survivor != nullptr ? survivor->GetComponent<ContextualActionUser>() : nullptr;
    if (user != nullptr && !m_isAttachedMobileObject)
        source->RestrictGatheringToSingleUser(user);
    if (transform()->parent() != nullptr)
        source->SetIgnoreForBuildingPlacement(true);
    source->SetIgnoreForWallPlacment(true);
    if (auto* pickup = dynamic_cast<PickupSource*>(source))
        pickup->SetIsWallMounted(isWallMounted);
}

void TrapInstance::ConfigureTriggers(IDamageDoer* owner) {
    // Groups that came with a record are kept, because the sender has already worked them out from
    // the real owner.
    if (!m_isDeserialized && owner != nullptr)
        m_triggerGroups = owner->GetWhichDamageGroupsDoIAffect();
    if (platform::Collider* own = GetComponent<platform::Collider>()) {
        own->SetIsTrigger(true);
        // The trigger radius is a share of the blast radius: 4 m with a share of 0.5 gives 2 m.
        // Spheres and capsules are resized; a collider of another shape keeps its size and just
        // becomes a trigger.
        const float radius = m_damageRadius * m_triggerRadiusNormalized;
        if (auto* sphere = dynamic_cast<platform::SphereCollider*>(own))
            sphere->SetRadius(radius);
        else if (auto* capsule = dynamic_cast<platform::CapsuleCollider*>(own))
            capsule->SetRadius(radius);
    }
    // Once per trigger: the event refuses a second subscription.
    m_hardTriggersSubscribed = true;
    for (const auto& hard : m_hardTriggers) {
        if (ProximityTrigger* trigger = hard.Get())
            trigger->CollisionEvent.Subscribe(this, &TrapInstance::OnHardTrigger);
    }
}

void TrapInstance::RegisterServerEntity(IDamageDoer* owner) {
    // An id is made once for a trap. The flag is also set when the trap has no entity or one
    // already registered, so a second Init does not come back here.
    if (m_isEntityRegistered)
        return;
    m_isEntityRegistered = true;
    ServerEntity* entity = m_attachableEntity.Get();
    if (entity == nullptr || entity->RegisteredInClient())
        return;
    std::string playerId;
    if (auto* survivor = dynamic_cast<Survivor*>(owner)) {
        if (SurvivorPlayer* player = survivor->Player())
            playerId = player->PlayerId();
        // A trap this device's player just placed is this device's to
        // register and to change; a copy made from another device's record
        // is registered before it is set up and never comes here.
        if (survivor->IsLocalPlayer())
            entity->SetIsManagedLocally(true);
    }
    // Player "p7" with the counter at 5 gives "p7:tr5"; without a player the text starts with the
    // colon. The counter is raised afterwards so that the next trap gets a different id.
    const std::string localId = playerId + ":tr" + std::to_string(s_trapIndex);
    entity->RegisterInClient(localId);
    entity->RegisterInServer(localId, false);
    ++s_trapIndex;
}

void TrapInstance::SetWallMounted(bool isWallMounted) {
    for (const auto& object : m_wallMountedDisable) {
        // Both lists are switched in both directions, so calling this again with the other value
        // reverses them. The pose of the model is set for the wall case alone.
        if (platform::GameObject* go = object.Get())
            go->SetActive(!isWallMounted);
    }
    for (const auto& object : m_wallMountedShow) {
        if (platform::GameObject* go = object.Get())
            go->SetActive(isWallMounted);
    }
    if (isWallMounted) {
        if (platform::Transform* model = m_modelRoot.Get()) {
            model->SetLocalRotation(platform::Quaternion::Euler(m_wallMountedRotation));
            model->SetLocalPosition(m_wallMountedOffset);
        }
    }
}

platform::Vector3 TrapInstance::Forward() const {
    // On a wall the up axis points away from the surface, and it serves as the facing for arcs and
    // for the ground search.
    return m_isWallMounted ? transform()->up() : transform()->forward();
}

float TrapInstance::AngleTo(const platform::Vector3& point) const {
    const platform::Vector3 toTarget = Horizontal(point - transform()->position());
    const float length = toTarget.magnitude();
    // A point straight above or below has no direction on the ground. It counts as dead ahead,
    // which puts it inside the arc and avoids a division by zero.
    if (length <= 0.0f)
        return 0.0f;
    const float dot = platform::Vector3::Dot(Forward(), toTarget / length);
    // Rounding can push the dot product slightly past 1, for which acos would return NaN, and
    // comparisons with NaN would fail.
    return std::acos(std::clamp(dot, -1.0f, 1.0f)) * platform::Mathf::Rad2Deg;
}

// --- triggering ------------------------------------------------------------

bool TrapInstance::IsValidTarget(platform::Collider* other, bool isHardTrigger) const {
    // Contact counts when it comes from a rigidbody that carries a damage target of the trigger
    // groups, but not scenery. The body the trap is fixed to is left out, or the trap would go off
    // on its own carrier.
    if (m_isTriggered || other == nullptr)
        return false;
    platform::Rigidbody* body = other->attachedRigidbody();
    if (body == nullptr)
        return false;
    if (const BasicDamageTarget* carrier = m_parentHealth.Get();
        carrier != nullptr && body->gameObject() == carrier->gameObject())
        return false;
    const DamageTarget* target = body->GetComponent<DamageTarget>();
    if (target == nullptr || !target->CanReceiveDamageFrom(m_triggerGroups) ||
        HasAny(target->DamageGroup(), DamageGroups::Scenario))
        return false;
    if (m_triggerArcNormalized >= 1.0f || isHardTrigger)
        return true;
    // A blast arc of 120 degrees with a trigger share of 0.5 gives 60 degrees, so a target may be
    // up to 30 degrees to either side. Hard triggers and a full share skip this test.
    return AngleTo(body->transform()->position()) <= m_damageArc * m_triggerArcNormalized / 2.0f;
}

void TrapInstance::CheckTrigger(platform::Collider* other, bool isHardTrigger) {
    if (IsValidTarget(other, isHardTrigger))
        Trigger(false, false);
}

void TrapInstance::OnHardTrigger(platform::Collider* other, platform::GameObject* /*trigger*/) {
    // The contact skips the arc test, since the trigger's own shape already says where it counts.
    CheckTrigger(other, true);
}

void TrapInstance::CheckSnare(platform::Collider* other) {
    if (!IsValidTarget(other, false))
        return;
    DamageTarget* target = other->attachedRigidbody()->GetComponent<DamageTarget>();
    const float d = SqrHorizontalDistance(target->transform()->position(), transform()->position());
    // The first contact does not close the snare. It notes the target, its squared distance and
    // the time from which the longest wait is measured.
    if (!m_snareTarget) {
        m_snareTarget = target;
        m_minSnareDist = d;
        m_snareTimer = platform::Time::time();
        return;
    }
    // Whoever is nearest becomes the target, even if another was noted before, and the wait is not
    // started again. If the noted target was as near as 0.25 and is now beyond 0.26, it has passed
    // its closest point and the snare closes.
    if (d < m_minSnareDist) {
        m_snareTarget = target;
        m_minSnareDist = d;
    } else if (target == m_snareTarget.Get() && d > m_minSnareDist + SNARE_MOVE_AWAY_MARGIN) {
        TriggerSnare();
        return;
    }
    // The other two reasons to close: a target near enough to the middle, or one that has lingered
    // in range for too long.
    if (d < SNARE_MIN_DIST || platform::Time::time() - m_snareTimer > SNARE_TIMER)
        TriggerSnare();
}

void TrapInstance::TriggerSnare() {
    DamageTarget* target = m_snareTarget.Get();
    if (target == nullptr || m_isTriggered)
        return;
    PlayTriggerActions();
    m_isTriggered = true;
    SetGizmosActive(false);
    // A trap that fires without the explosion set up does so now, with the damage, radius and
    // facing it has at this moment.
    if (!m_isExplosionConfigured)
        ConfigureExplosion();
    if (ExplosionController* explosion = Explosion()) {
        SendEntityModified();
        explosion->ActiveCustomTimer(m_triggerDelay, false);
        return;
    }
    // Without an explosion the snare hurts its target itself.
    const PartialDamage partial = GeneratePartialDamage(m_damage, m_stoppingPower);
    const float reduced = target->GetDamageQuantityReducedByArmor(partial.RawDamageQuantity,
                                                                  partial.DamageType, 0.0f);
    Damage damage(partial, target, reduced, target->transform()->position(),
                  platform::Vector3::up(), AttackDirections::Center);
    // Run by hand here because no explosion raises the event. It may set the damage to zero for a
    // target outside the blast arc, which is why the amount is tested before it is handed on.
    OnExplosionDamage(target, damage);
    if (damage.DamageReducedByArmor() > 0.0f)
        target->AccumulateDamage(damage);
}

void TrapInstance::Trigger(bool receivedFromServer, bool triggeredByDamage) {
    if (m_isTriggered)
        return;
    // The delay must be shortened before the warning is considered: 0.01 s is below its limit, so
    // neither sound nor warning object starts. It also makes the reported state fit.
    if (triggeredByDamage)
        m_triggerDelay = TRIGGERED_BY_DAMAGE_DELAY;
    PlayTriggerActions();
    // The flags are set before the state is sent, because GetServerStateIndex reads them and would
    // otherwise still report an armed trap. A trigger that came from the server is not sent back.
    m_isTriggered = true;
    m_triggeredByDamage = triggeredByDamage;
    if (!receivedFromServer)
        SendEntityModified();
    // From here on the countdown decides; damage to the carrier, such as that of this very blast,
    // no longer needs to reach the trap.
    RemoveParentCallbacks();
    SetGizmosActive(false);
    if (!m_isExplosionConfigured)
        ConfigureExplosion();
    if (ExplosionController* explosion = Explosion()) {
        StartArcFlash();
        explosion->ActiveCustomTimer(m_triggerDelay, false);
    }
}

void TrapInstance::TriggeredByParentDamage() {
    if (m_isTriggered)
        return;
    // A trap that does not go off on death is lost along with its carrier.
    if (!m_triggerOnDeath) {
        platform::Object::Destroy(gameObject());
        return;
    }
    // Taken off the carrier so that it can finish its countdown after the carrier is gone, and
    // switched on in case the carrier had been switched off with it.
    transform()->SetParent(nullptr);
    gameObject()->SetActive(true);
    Trigger(false, true);
}

void TrapInstance::OnParentDamageApplied(BasicDamageTarget& /*target*/, const Damage& damage,
                                         bool /*isDead*/) {
    // A hit fully absorbed by armour leaves the trap in place.
    if (damage.DamageReducedByArmor() > 0.0f)
        TriggeredByParentDamage();
}

void TrapInstance::OnParentKilled(const Damage& /*damage*/) {
    TriggeredByParentDamage();
}

void TrapInstance::RemoveParentCallbacks() {
    if (!m_hasCallbacks)
        return;
    // Cleared first, which makes a second call harmless: Trigger and OnDestroy both come through
    // here.
    m_hasCallbacks = false;
    if (BasicDamageTarget* carrier = m_parentHealth.Get()) {
        carrier->DamageApplied.Unsubscribe(this, &TrapInstance::OnParentDamageApplied);
        carrier->KilledEvent.Unsubscribe(this, &TrapInstance::OnParentKilled);
    }
}

void TrapInstance::ReleaseParentLocks() {
    for (const auto& ref : m_parentPoolInstances) {
        if (PoolInstanceComponent* pool = ref.Get())
            pool->SetRecycleLock(std::max(0, pool->RecycleLock() - 1));
    }
    // Emptying the list keeps a second call from lowering the same locks twice; they may also be
    // held by others.
    m_parentPoolInstances.clear();
    m_isRecyclingLocked = false;
}

void TrapInstance::PlayTriggerActions() {
    // The warning object depends on the sound: without a cue, or with a delay of 0.1 s or less,
    // neither starts.
    if (m_isPlayingSound || m_triggerDelay <= WARNING_MIN_DELAY ||
        m_triggerSound.GetAudioCueSO() == nullptr)
        return;
    m_isPlayingSound = true;
    m_triggerSound.PlaySound(transform()->position(), DamageGroups::Scenario,
                             HearingIntensities::None);
    if (platform::GameObject* warning = m_enableObjectOnTrigger.Get())
        warning->SetActive(true);
    // A delay of 1 s stops the warning after 0.9 s, shortly before the blast.
    m_stopTriggerActionsIn = m_triggerDelay - WARNING_MIN_DELAY;
}

void TrapInstance::StopTriggerActions() {
    // The setting keeps the warning object on after the trigger; the sound is stopped in either
    // case.
    if (!m_maintainEnabledObjectsAfterTrigger) {
        if (platform::GameObject* warning = m_enableObjectOnTrigger.Get())
            warning->SetActive(false);
    }
    if (m_isPlayingSound)
        m_triggerSound.StopSound();
    m_isPlayingSound = false;
}

void TrapInstance::StartArcFlash() {
    if (m_triggerDelay <= ARC_FLASH_MIN_DELAY || m_damageArc >= 360.0f || !m_damageArcGizmo)
        return;
    if (m_arcFlashMaterial != nullptr)
        m_damageArcGizmo->SetSharedMaterial(m_arcFlashMaterial);
    // Trigger has just hidden the gizmos, so the arc is shown again here. Starting the flash
    // before SetGizmosActive(false) would leave it invisible. A full circle has no arc to flash.
    m_damageArcGizmo->gameObject()->SetActive(true);
    m_arcFlashIsPlaying = true;
    m_arcFlashTimer = 0.0f;
}

void TrapInstance::SendEntityModified() {
    if (ServerEntity* entity = m_attachableEntity.Get())
        entity->ModifyEntity(ServerEntityModificationTypes::Modification, -1);
}

// --- the blast ---------------------------------------------------------------

ExplosionController* TrapInstance::Explosion() const {
    // The component is looked up at first use and remembered. While none is found, later calls
    // look again.
    if (!m_explosion)
        m_explosion = GetComponent<ExplosionController>();
    return m_explosion.Get();
}

void TrapInstance::ConfigureExplosion() {
    m_isExplosionConfigured = true;
    ExplosionController* explosion = Explosion();
    if (explosion == nullptr)
        return;
    for (ITrapEffect* effect : m_additionalEffects) {
        // If one effect handles destruction, the explosion must not end the trap itself, or the
        // effect would lose the object it still works on.
        if (effect->HandlesDestruction())
            explosion->SetHandlesDestruction(false);
    }
    explosion->Initialize(GeneratePartialDamage(m_damage, m_stoppingPower), m_damageRadius, false,
                          m_hitForceByAreaDistances);
    // A trap from a record keeps the side and height that Deserialize put on the explosion. A
    // local one searches the ground 0.25 m in front of itself, clear of the wall when mounted on
    // one; if nothing is found the height is 0.
    if (!m_isDeserialized) {
        float height = 0.0f;
        GroundHeight(transform()->position() + Forward() * 0.25f, height);
        explosion->SetHeight(height);
        explosion->SetThrownBy(DamageGroups::Scenario);
    }
    if (!m_explosionSubscribed) {
        m_explosionSubscribed = true;
        explosion->OnDamage.Subscribe(this, &TrapInstance::OnExplosionDamage);
    }
}

PartialDamage TrapInstance::GeneratePartialDamage(float rawDamage, float stoppingPower) const {
    // The damage carries the trap's entity id, not the owner's. It is meant for all groups:
    // m_triggerGroups decides who sets the trap off, not who gets hurt, so the owner can be hit
    // too.
    const DeathType deathTypes = DeathType::Normal | DeathType::Ragdoll |
                                 DeathType::Ragdoll_Amputations | DeathType::Explode |
                                 DeathType::KnockDown;
    return PartialDamage(GetEntityId(), GetEntityId(), GetDamageDoerType(), transform()->position(),
                         DamageSourceTypes::Trap, FXMaterials::Metal, FXHitTypes::Explosion,
                         deathTypes, AmputableOptionTypes::Separate | AmputableOptionTypes::Explode,
                         rawDamage, m_hitForce, m_hitIntensity, DamageTypes::Explosion,
                         DamageGroups::All, DeathHitPresetTypes::Explosion, false, stoppingPower,
                         platform::Random::value());
}

void TrapInstance::OnExplosionDamage(DamageTarget* target, Damage& damage) {
    if (target == nullptr)
        return;
    // With an arc of 120 degrees a target at 59 degrees is hit and one at exactly 60 is not. Both
    // amounts are set to zero, and leaving here also spares the target the conditions and effects.
    if (m_damageArc < 360.0f && AngleTo(target->transform()->position()) >= m_damageArc / 2.0f) {
        damage.SetRawDamageQuantity(0.0f);
        damage.SetDamageReducedByArmor(0.0f);
        return;
    }
    if (ConditionController* conditions = target->GetComponent<ConditionController>()) {
        for (const Condition& condition : m_conditions) {
            // A condition without an active time would end as it begins, so it is not added.
            if (condition.m_activeTime > 0.0f)
                conditions->AddCondition(condition, GetEntityId(), true);
        }
    }
    bool applied = false;
    for (ITrapEffect* effect : m_additionalEffects) {
        if (effect->Duration() <= 0.0f || effect->Probability() <= 0.0f)
            continue;
        // A probability of 0.25 lets the effect through when the roll is at most 0.25. At 1 or
        // more no roll is made. Effects roll separately, so one target can get several.
        if (effect->Probability() < 1.0f && platform::Random::value() > effect->Probability())
            continue;
        effect->OnDamage(target, damage);
        applied = true;
    }
    // Effects write into the trap's record, so their change is sent, once for the target and not
    // once for each effect.
    if (applied)
        SendEntityModified();
}

// --- doer --------------------------------------------------------------------

int32_t TrapInstance::GetEntityId() const {
    // A trap without an entity reports -1 as its id.
    int serverId = -1;
    if (const ServerEntity* entity = m_attachableEntity.Get())
        entity->TryToGetServerId(serverId);
    return serverId;
}

DamageDoerTypes TrapInstance::GetDamageDoerType() const {
    // The local player's own trap comes first, then whatever the placing doer says. For a trap
    // without one, in an online match, a device that is not the host treats the damage as remote;
    // everywhere else it is local.
    if (m_isOwnerByLocalPlayer)
        return DamageDoerTypes::LocalDamageDoer;
    if (const IDamageDoer* doer = m_damageDoer.Get())
        return doer->GetDamageDoerType();
    const NakamaSessionManager* session = NakamaSessionManager::Instance();
    if (NakamaSessionManager::IsOnlineMatch() && session != nullptr && !session->IsHost())
        return DamageDoerTypes::RemoteDamageDoer;
    return DamageDoerTypes::LocalDamageDoer;
}

platform::Vector3 TrapInstance::GetDamageOrigin() const {
    return transform()->position() + platform::Vector3::up() * 0.25f;
}

ServerEntity* TrapInstance::AttachableEntity() const {
    return m_attachableEntity.Get();
}

void TrapInstance::SetAttachableEntity(ServerEntity* entity) {
    m_attachableEntity = entity;
}

// --- network -----------------------------------------------------------------

bool TrapInstance::GatherSourceConsumed() const {
    const BaseGatherSource* source = GetComponent<BaseGatherSource>();
    return source != nullptr && source->m_consumed;
}

int TrapInstance::GetServerStateIndex() const {
    if (m_isTriggered) {
        if (m_triggeredByDamage)
            return STATE_TRIGGERED_BY_DAMAGE;
        // The delay tells the cases apart: 0.01 s or less is reported as triggered at once,
        // anything longer as a normal trigger whose countdown the receiver runs as well.
        return m_triggerDelay > TRIGGERED_BY_DAMAGE_DELAY ? STATE_TRIGGERED
                                                          : STATE_TRIGGERED_AT_ONCE;
    }
    return GatherSourceConsumed() ? STATE_GATHER_CONSUMED : STATE_ARMED;
}

void TrapInstance::ReadServerStateIndex(int index, bool isUpdate) {
    // A trap already triggered here ignores later states, which keeps a countdown from being
    // started over.
    if (m_isTriggered)
        return;
    if (!isUpdate) {
        // A spent trap stays spent after a reload or on joining.
        if (index == STATE_PICKED_UP || index == STATE_TRIGGERED ||
            index == STATE_TRIGGERED_AT_ONCE || index == STATE_GATHER_CONSUMED ||
            index == STATE_TRIGGERED_BY_DAMAGE)
            gameObject()->SetActive(false);
        return;
    }
    switch (index) {
        case STATE_TRIGGERED:
            if (m_isSnareTrap)
                TriggerSnare();
            else
                Trigger(true, false);
            break;
        case STATE_TRIGGERED_AT_ONCE:
            TriggeredByParentDamage();
            break;
        case STATE_GATHER_CONSUMED:
            if (auto* source = GetComponent<BaseGatherSource>();
                source != nullptr && !source->m_consumed)
                source->SetAsConsumed(false);
            break;
        case STATE_TRIGGERED_BY_DAMAGE:
            // The first argument marks the trigger as received, so it is not sent out again; the
            // second brings the same short delay as on the sending side.
            Trigger(true, true);
            break;
        default:
            break;
    }
}

void TrapInstance::Serialize(platform::BinaryWriter& writer) {
    writer.Write(RECORD_MARKER);
    // The damage travels as a whole number from 0 to 65535: 80.6 is sent as 81 and a negative
    // value as 0. The upper limit is applied while it is still a float, because converting a float
    // that is too large for an int is undefined.
    const float rounded = std::nearbyint(m_damage);
    const int damage =
        rounded <= 0.0f
            ? 0
            : SerializationExt::ClampToUShort(static_cast<int>(std::min(rounded, 65535.0f)));
    writer.Write(static_cast<uint16_t>(damage));
    writer.Write(static_cast<uint16_t>(static_cast<int>(m_triggerGroups)));
    const ExplosionController* explosion = Explosion();
    writer.Write(
        static_cast<uint16_t>(explosion != nullptr ? static_cast<int>(explosion->ThrownBy()) : 0));
    SerializationExt::WriteLowPrecisionFloat(
        writer, explosion != nullptr ? explosion->Height() : 0.0f, HEIGHT_MIN, HEIGHT_MAX);
    // The count lets the reader compare before it touches the effect records, which carry no
    // length of their own.
    writer.Write(static_cast<uint8_t>(m_additionalEffects.size()));
    for (ITrapEffect* effect : m_additionalEffects)
        effect->Serialize(writer);
}

void TrapInstance::Deserialize(platform::BinaryReader& reader) {
    // From here on SetStats, ConfigureTriggers and ConfigureExplosion leave the recorded damage,
    // groups, side and height alone.
    m_isDeserialized = true;
    if (reader.ReadByte() != RECORD_MARKER || !reader.Ok())
        return;
    // The fixed part is read as a whole before anything is stored, so a truncated record changes
    // none of these values.
    const uint16_t damage = reader.ReadUInt16();
    const uint16_t triggerGroups = reader.ReadUInt16();
    const uint16_t thrownBy = reader.ReadUInt16();
    const float height = SerializationExt::ReadLowPrecisionFloat(reader, HEIGHT_MIN, HEIGHT_MAX);
    const uint8_t effects = reader.ReadByte();
    if (!reader.Ok()) {
        platform::Debug::LogError("Trap record of " + gameObject()->name() + " is truncated");
        return;
    }
    // The record can arrive before OnEnable has collected the effects, so they are collected here
    // if the list is too short. A trap with more effects than the record is accepted, and the
    // extra ones keep their values.
    if (m_additionalEffects.size() < effects)
        CollectEffects();
    if (m_additionalEffects.size() < effects) {
        // The records of effects this trap does not have cannot be skipped,
        // so nothing of the record is taken.
        platform::Debug::LogError("Trap record of " + gameObject()->name() + " holds " +
                                  std::to_string(effects) + " effects, the trap has " +
                                  std::to_string(m_additionalEffects.size()));
        reader.Fail();
        return;
    }
    m_damage = damage;
    m_triggerGroups = static_cast<DamageGroups>(triggerGroups);
    // Kept on the explosion even before it is configured, so the blast of a
    // remote copy has the sender's side and height.
    if (ExplosionController* explosion = Explosion()) {
        explosion->SetThrownBy(static_cast<DamageGroups>(thrownBy));
        explosion->SetHeight(height);
    }
    for (size_t i = 0; i < effects && reader.Ok(); ++i)
        m_additionalEffects[i]->Deserialize(reader);
}

// --- display -----------------------------------------------------------------

EntityIconType TrapInstance::GetMiniMapIcon(ItemIds itemIds, bool ownedByLocalPlayer) {
    switch (itemIds) {
        case ItemIds::BearTrap:
            return ownedByLocalPlayer ? EntityIconType::BearTrapPlayer
                                      : EntityIconType::BearTrapAlly;
        case ItemIds::AntipersonnelMine:
            return ownedByLocalPlayer ? EntityIconType::AntiPersonalMinePlayer
                                      : EntityIconType::AntiPersonalMineAlly;
        case ItemIds::C4:
            return ownedByLocalPlayer ? EntityIconType::C4Player : EntityIconType::C4Ally;
        case ItemIds::ClaymoreMine:
            return ownedByLocalPlayer ? EntityIconType::ClaymorePlayer
                                      : EntityIconType::ClaymoreAlly;
        default:
            return ownedByLocalPlayer ? EntityIconType::PlayerAttachable
                                      : EntityIconType::AllyAttachable;
    }
}

std::vector<platform::Vector3> TrapInstance::ArcOutlinePoints(float radius, float arc,
                                                              bool wallMarker, float wallHeight) {
    // At least 7 points: the centre at both ends and 5 on the curve. An arc of 120 degrees with 5
    // curve points has them at -60, -30, 0, 30 and 60 degrees. The wall marker adds one point in
    // front, which draws the line from the trap down to the ground.
    int count = std::max(7, static_cast<int>(std::nearbyint(arc / ARC_STEP)) + 4);
    if (wallMarker)
        ++count;
    std::vector<platform::Vector3> points(static_cast<size_t>(count));
    int first = 0;
    if (wallMarker) {
        points[0] = platform::Vector3(0.0f, wallHeight, 0.0f);
        first = 1;
    }
    points[static_cast<size_t>(first)] = platform::Vector3::zero();
    points.back() = platform::Vector3::zero();
    const int arcPoints = count - first - 2;
    for (int i = 0; i < arcPoints; ++i) {
        const float t =
            arcPoints > 1 ? static_cast<float>(i) / static_cast<float>(arcPoints - 1) : 0.5f;
        const float angle = (-arc / 2.0f + arc * t) * platform::Mathf::Deg2Rad;
        // Sine goes to x and cosine to z, so angle 0 lies straight ahead on +z, the axis
        // OutlineArc turns towards the trap's facing.
        points[static_cast<size_t>(first + 1 + i)] =
            platform::Vector3(std::sin(angle) * radius, 0.0f, std::cos(angle) * radius);
    }
    return points;
}

bool TrapInstance::GroundHeight(const platform::Vector3& from, float& height) {
    platform::RaycastHit hit;
    // The ray starts 2 m above the point and is 5 m long, so it finds ground down to 3 m below it,
    // and also ground that lies slightly higher than the trap.
    if (platform::Physics::Raycast(from + platform::Vector3::up() * 2.0f, platform::Vector3::down(),
                                   hit, 5.0f, DEFAULT_LAYER | GROUND_LAYER_15)) {
        height = hit.point.y;
        return true;
    }
    height = 0.0f;
    return false;
}

float TrapInstance::GroundLevel() const {
    platform::Vector3 from = transform()->position();
    // A wall trap searches a little way out from the wall, so that the ray comes down on the
    // ground in front of it and not on the wall.
    if (m_isWallMounted)
        from += Forward() * 0.25f;
    float height = 0.0f;
    // The extra 0.05 m lifts the outline off the ground it is drawn on. Without ground the trap's
    // own height is used instead.
    if (GroundHeight(from, height))
        return height + 0.05f;
    return transform()->position().y + 0.05f;
}

void TrapInstance::OutlineArc(platform::LineRenderer& line, float radius, float arc,
                              bool wallMarker) {
    const float ground = GroundLevel();
    // For a trap lying on the ground the difference is negative, as the level was raised by 0.05
    // m, so it is limited to zero.
    const float wallHeight = std::max(0.0f, transform()->position().y - ground);
    const std::vector<platform::Vector3> local =
        ArcOutlinePoints(radius, arc, wallMarker, wallHeight);
    platform::Vector3 forward = Horizontal(Forward());
    // A trap that faces straight up or down has no direction on the ground, and a rotation cannot
    // be made from a zero vector, so the world's forward axis is used.
    if (forward.sqrMagnitude() <= 0.0f)
        forward = platform::Vector3::forward();
    const platform::Quaternion facing = platform::Quaternion::LookRotation(forward.normalized());
    platform::Vector3 origin = transform()->position() + forward.normalized() * 0.11f;
    origin.y = ground;
    std::vector<platform::Vector3> world;
    world.reserve(local.size());
    // The points are turned and moved into world space here, once. An outline for another place or
    // facing needs another call.
    for (const platform::Vector3& p : local)
        world.push_back(origin + facing * p);
    line.SetPositions(std::move(world));
}

void TrapInstance::ConfigureGizmos() {
    const float triggerRadius = m_damageRadius * m_triggerRadiusNormalized;
    if (platform::Renderer* range = m_rangeGizmo.Get())
        range->transform()->SetLocalScale(platform::Vector3(m_damageRadius, m_damageRadius, 1.0f));
    if (platform::Renderer* trigger = m_triggerGizmo.Get())
        trigger->transform()->SetLocalScale(platform::Vector3(triggerRadius, triggerRadius, 1.0f));
    if (platform::GameObject* view = m_commanderView.Get())
        view->SetActive(transform()->parent() == nullptr &&
                        platform::SceneManager::GetActiveScene().name() == "City");
    // Undoes the icon that SetGizmosActive may have set in ConfigureSurvivor, which Init runs
    // before it is known that the carrier moves.
    if (m_isAttachedMobileObject) {
        if (auto* grid = GetComponent<GridEntity>())
            grid->SetIcon(EntityIconType::None);
    }
    if (platform::LineRenderer* arc = m_damageArcGizmo.Get())
        OutlineArc(*arc, m_damageRadius, m_damageArc, false);
    if (platform::LineRenderer* arc = m_triggerArcGizmo.Get())
        OutlineArc(*arc, triggerRadius, m_damageArc * m_triggerArcNormalized, m_isWallMounted);
}

void TrapInstance::SetGizmosActive(bool state) {
    const bool fullBlast = m_damageArc >= 360.0f;
    const bool fullTrigger = m_damageArc * m_triggerArcNormalized >= 360.0f;
    // A full blast is shown by the round range gizmo and a partial one by the arc, so the two are
    // not shown together.
    const bool hasBlastArc = state && !fullBlast && m_damageArcGizmo;
    if (platform::Renderer* range = m_rangeGizmo.Get())
        range->gameObject()->SetActive(state && fullBlast);
    if (platform::Renderer* trigger = m_triggerGizmo.Get())
        trigger->gameObject()->SetActive(state && fullTrigger);
    if (platform::LineRenderer* arc = m_damageArcGizmo.Get())
        arc->gameObject()->SetActive(hasBlastArc);
    // With a blast arc on show, the trigger arc appears only if its radius or angle is smaller;
    // otherwise it would lie exactly on the blast arc.
    if (platform::LineRenderer* arc = m_triggerArcGizmo.Get())
        arc->gameObject()->SetActive(state && (!hasBlastArc || m_triggerRadiusNormalized < 1.0f ||
                                               m_triggerArcNormalized < 1.0f));
    if (auto* grid = GetComponent<GridEntity>()) {
        grid->SetIcon(state && !m_isAttachedMobileObject
                          ? GetMiniMapIcon(m_itemIds, m_isOwnerByLocalPlayer)
                          : EntityIconType::None);
        // The map is told after the icon has been set, so it picks up the new one.
        if (MiniMap* map = MiniMap::Instance())
            map->IconChanged(grid);
    }
}

}  // namespace game
