#include "creatures/NPCBrain.h"

#include <algorithm>
#include <vector>

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/BaseSequence.h"
#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/MiniMap.h"
#include "combat/BasicDamageTarget.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/FlagNames.h"
#include "combat/HealthComponent.h"
#include "combat/MeleeWeapon.h"
#include "core/grid/GridEntity.h"
#include "core/math/GroundPlane.h"
#include "creatures/EnemyMeleeAttackSequence.h"
#include "creatures/HearingListener.h"
#include "creatures/NPCMovementController.h"
#include "creatures/NpcInitBootstrap.h"
#include "creatures/OutlineSpline.h"
#include "creatures/SimpleAnimSequence.h"
#include "creatures/VisualTarget.h"
#include "creatures/WanderAreaManager.h"
#include "platform/behavior/BehaviorTree.h"
#include "platform/codec/JsonReader.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/navigation/GridGraph.h"
#include "platform/navigation/NavigationMesh.h"
#include "platform/navigation/Seeker.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/time/Time.h"
#include "realtime/RtNpcMovement.h"
#include "realtime/ServerEntity.h"

namespace game {

using platform::Quaternion;
using platform::Vector3;

REGISTER_COMPONENT(NPCBrain);

NPCBrain::NPCBrain()
    : m_simpleAnimSequenceParams(std::make_shared<SimpleAnimSequenceParam>()),
      m_enemyMeleeAttackSequenceParams(
          std::make_shared<EnemyMeleeAttackSequenceParams>(SequenceTypes::MeleeWeapon)) {}

NPCBrain::~NPCBrain() = default;

void NPCBrain::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_weapon", m_weaponTemplate);
    reader.Optional("m_timeBetweenThinks", m_timeBetweenThinks);
    ReadFlagNames(reader, "m_doDamageTo", m_doDamageTo);
    reader.Optional("m_canWander", m_canWander);
    reader.Optional("m_forceThinkOnEnable", m_forceThinkOnEnable);
    m_idleSound.Deserialize(reader, "m_idleSound");
    m_alertSound.Deserialize(reader, "m_alertSound");
    m_chaseSound.Deserialize(reader, "m_chaseSound");
    reader.Optional("m_isDangerousToPlayer", m_isDangerousToPlayer);
    reader.Optional("m_canFleeThroughWater", m_canFleeThroughWater);
    if (const nlohmann::json* raw = reader.Raw("m_maxWanderDistFromSpawn"); raw && raw->is_null())
        m_maxWanderDistFromSpawn = NO_WANDER_LIMIT;
    else
        reader.Optional("m_maxWanderDistFromSpawn", m_maxWanderDistFromSpawn);
    reader.Optional("m_aimHelperLayerMask", m_aimHelperLayerMask);
}

void NPCBrain::Awake() {
    m_serverEntity = GetComponent<ServerEntity>();
    m_actorStatModule = GetComponent<ActorStatModule>();
    m_myDamageTarget = GetComponent<DamageTarget>();
    m_collider = GetComponent<platform::Collider>();
    m_behaviorTree = GetComponent<platform::BehaviorTree>();
    m_health = GetComponent<HealthComponent>();
    m_actorStateSwitcher = GetComponent<game::ActorStateSwitcher>();
    m_gridEntity = GetComponent<GridEntity>();
    m_myVisualTarget = GetComponent<VisualTarget>();
    m_myHearingListener = GetComponent<HearingListener>();
    m_movementController = GetComponent<NPCMovementController>();
    m_seeker = GetComponent<platform::Seeker>();

    if (ActorStatModule* stats = m_actorStatModule.Get(); stats && !stats->Initialized())
        stats->Initialize(nullptr, nullptr);
    if (game::ActorStateSwitcher* switcher = m_actorStateSwitcher.Get())
        switcher->Initialize(gameObject());
    if (!m_weaponTemplate.empty() && !m_weapon) {
        platform::GameObject* instance = platform::Instantiate(m_weaponTemplate, transform());
        MeleeWeapon* weapon = instance != nullptr ? instance->GetComponent<MeleeWeapon>() : nullptr;
        if (weapon == nullptr) {
            platform::Debug::LogError("NPCBrain " + name() + ": weapon template \"" +
                                      m_weaponTemplate + "\" holds no MeleeWeapon");
            if (instance != nullptr)
                platform::Object::Destroy(instance);
        } else {
            weapon->SetOwner(this);
            instance->SetActive(false);
            m_weapon = weapon;
        }
    }
    m_realTimeMovement = GetComponent<RtNpcMovement>();
    if (RtNpcMovement* movement = m_realTimeMovement.Get())
        movement->Initialize(m_movementController.Get(), this);
    m_currentThinkTime = platform::Random::Range(0.0f, 1.0f);
    m_npcInitBootstrap = GetComponent<NpcInitBootstrap>();
    BindTree();
}

void NPCBrain::Start() {
    m_spawnPos = transform()->position();
    BindTree();
}

void NPCBrain::OnEnable() {
    SubscribeDamage(true);
    m_lastPositionBeforeEngage = transform()->position();
    m_lastRotationBeforeEngage = transform()->rotation();
    // Under a bootstrap the AI waits for the set-up, which turns it on.
    if (m_npcInitBootstrap) {
        ToggleAllAi(false);
        if (m_forceThinkOnEnable)
            ToggleAllAi(true);
    } else {
        ToggleAllAi(true);
    }
}

bool NPCBrain::IsReady() const {
    const NpcInitBootstrap* bootstrap = m_npcInitBootstrap.Get();
    return bootstrap == nullptr || bootstrap->HasFinished();
}

void NPCBrain::OnDisable() {
    if (m_canThink)
        ToggleAllAi(false);
    SubscribeDamage(false);
}

void NPCBrain::SubscribeDamage(bool subscribe) {
    auto* target = dynamic_cast<BasicDamageTarget*>(OwnDamageTarget());
    if (target == nullptr || subscribe == m_damageSubscribed)
        return;
    if (subscribe)
        target->DamageApplied.Subscribe(this, &NPCBrain::DamageReceived);
    else
        target->DamageApplied.Unsubscribe(this, &NPCBrain::DamageReceived);
    m_damageSubscribed = subscribe;
}

void NPCBrain::BindTree() {
    platform::BehaviorTree* tree = m_behaviorTree.Get();
    if (tree == nullptr)
        return;
    auto storage = tree->Variables().Find<platform::Ref<NPCBrain>>(BRAIN_VARIABLE);
    if (storage && storage->Get() != this)
        *storage = this;
}

void NPCBrain::Update() {
    const float deltaTime = platform::Time::deltaTime();
    if (m_canThink) {
        m_currentThinkTime += deltaTime;
        if (m_currentThinkTime > m_timeBetweenThinks) {
            m_currentThinkTime = 0.0f;
            Think();
        }
    }
    if (IsIdle() && m_idleSoundTimer.Update(deltaTime) && m_idleSound.GetAudioCueSO() != nullptr) {
        m_idleSoundTimer.SetTime(platform::Random::Range(4.0f, 8.0f));
        PlayCue(m_idleSound);
    }
}

void NPCBrain::Think() {
    if (BasicDamageTarget* target = m_currentDamageTarget.Get(); target && target->IsDead()) {
        SetSelectedVisualTarget(nullptr);
        SetCurrentDamageTarget(nullptr);
        m_targetDiedRecently = true;
    } else if (target == nullptr && m_hasTarget) {
        // The target's object was destroyed: it is gone as if it had died.
        SetSelectedVisualTarget(nullptr);
        SetCurrentDamageTarget(nullptr);
        m_targetDiedRecently = true;
    }
    if (platform::BehaviorTree* tree = m_behaviorTree.Get(); tree && tree->enabled()) {
        if (m_boundTree.Get() != tree || m_boundTreeVersion != tree->TreeVersion()) {
            BindTree();
            m_boundTree = tree;
            m_boundTreeVersion = tree->TreeVersion();
        }
        tree->Tick();
    }
    m_hasReceivedDamageRecently = false;
}

void NPCBrain::ForceThink() {
    m_currentThinkTime = FORCE_THINK_TIME;
    ++m_thinkRequests;
}

bool NPCBrain::IsIdle() const {
    const game::ActorStateSwitcher* switcher = m_actorStateSwitcher.Get();
    return !m_selectedVisualTarget && !IsMoving() && m_selectedHearedSound == nullptr &&
           !HasTarget() &&
           (switcher == nullptr || switcher->GetCurrentStateType() == SequenceTypes::None);
}

void NPCBrain::DamageReceived(BasicDamageTarget& /*target*/, const Damage& /*damage*/,
                              bool /*isDead*/) {
    if (!enabled())
        return;
    m_hasReceivedDamageRecently = true;
    m_currentThinkTime = FORCE_THINK_TIME;
}

void NPCBrain::ToggleAllAi(bool toggle) {
    if (m_toggleAiLock != nullptr) {
        m_aiStateChangedWhileLocked = true;
        m_futureToggleAllAiState = toggle;
        return;
    }
    ToggleThink(toggle);
    ToggleVision(toggle);
    ToggleHearing(toggle);
}

void NPCBrain::ToggleThink(bool toggle) {
    // A dead creature stays off until it is recycled, whoever asks.
    if (toggle && m_dead)
        return;
    if (toggle) {
        if (platform::BehaviorTree* tree = m_behaviorTree.Get())
            tree->SetEnabled(true);
        if (!m_canThink)
            m_currentThinkTime = FORCE_THINK_TIME;
        m_canThink = true;
    } else {
        if (platform::BehaviorTree* tree = m_behaviorTree.Get())
            tree->SetEnabled(false);
        m_canThink = false;
    }
}

void NPCBrain::ToggleVision(bool toggle) {
    if (toggle && m_dead)
        return;
    if (VisualTarget* vision = m_myVisualTarget.Get())
        vision->Toggle(toggle);
}

void NPCBrain::ToggleHearing(bool toggle) {
    if (toggle && m_dead)
        return;
    if (HearingListener* hearing = m_myHearingListener.Get())
        hearing->Toggle(toggle);
}

void NPCBrain::LockToggleAllAiChanges(bool lockChanges, const void* key) {
    if (m_toggleAiLock == nullptr) {
        if (lockChanges) {
            m_toggleAiLock = key;
            return;
        }
        if (key != nullptr)
            return;
    } else if (key != m_toggleAiLock || lockChanges) {
        return;
    }
    m_toggleAiLock = nullptr;
    if (m_aiStateChangedWhileLocked) {
        const bool state = m_futureToggleAllAiState;
        m_aiStateChangedWhileLocked = false;
        m_futureToggleAllAiState = false;
        ToggleAllAi(state);
    }
}

VisualTarget* NPCBrain::SelectedVisualTarget() const {
    return m_selectedVisualTarget.Get();
}

void NPCBrain::SetSelectedVisualTarget(VisualTarget* target) {
    if (target != nullptr) {
        DesiredPosition = target->CachedTransformPosition();
        if (!HasTarget()) {
            GridEntity* grid = m_gridEntity.Get();
            if (grid != nullptr && grid->Type() == EntityType::Enemy)
                if (MiniMap* minimap = MiniMap::Instance())
                    minimap->Flash(grid, 1.25f, 3.0f, 40.0f, true, false);
            SetCurrentDamageTarget(target->GetComponent<BasicDamageTarget>());
        }
    }
    m_selectedVisualTarget = target;
}

void NPCBrain::SetSelectedHearedSound(const HearingSound* sound) {
    if (sound != nullptr && m_selectedHearedSound == nullptr)
        PlayCue(m_alertSound);
    m_selectedHearedSound = sound;
    if (sound != nullptr)
        DesiredPosition = sound->LastPosition();
}

BasicDamageTarget* NPCBrain::CurrentDamageTarget() const {
    return m_currentDamageTarget.Get();
}

void NPCBrain::SetCurrentDamageTarget(BasicDamageTarget* target) {
    m_currentDamageTarget = target;
    m_scriptedTarget = nullptr;
    m_targetDiedRecently = false;
    SetHasTarget(target != nullptr);
}

void NPCBrain::SetHasTarget(bool hasTarget) {
    const bool acquired = hasTarget && !m_hasTarget;
    m_hasTarget = hasTarget;
    if (acquired) {
        PlayCue(m_alertSound);
        PlayCue(m_chaseSound);
    }
}

bool NPCBrain::HasTarget() const {
    return m_hasTarget && m_currentDamageTarget.Get() != nullptr;
}

void NPCBrain::ResetTarget() {
    SetSelectedVisualTarget(nullptr);
    SetCurrentDamageTarget(nullptr);
}

platform::GameObject* NPCBrain::Target() const {
    if (HasTarget())
        return m_currentDamageTarget->gameObject();
    return m_scriptedTarget.Get();
}

void NPCBrain::SetTarget(platform::GameObject* target) {
    auto* damageTarget = target != nullptr ? target->GetComponent<BasicDamageTarget>() : nullptr;
    SetCurrentDamageTarget(damageTarget);
    if (damageTarget == nullptr)
        m_scriptedTarget = target;
}

void NPCBrain::PlayCue(AudioCue& cue) {
    if (cue.GetAudioCueSO() != nullptr)
        cue.PlaySound(transform()->position(), DamageGroups::None, HearingIntensities::None);
}

bool NPCBrain::GetClosestEnemyTarget() {
    DamageManager* manager = DamageManager::Instance();
    if (manager == nullptr) {
        SetCurrentDamageTarget(nullptr);
        return false;
    }
    const std::vector<DamageTarget*>* targets = nullptr;
    DamageTarget* nearest = nullptr;
    const float radius = IgnoreVision ? std::numeric_limits<float>::max() : ENEMY_CHECK_RADIUS;
    manager->GetDamageTargetsInArea(transform()->position(), radius, m_doDamageTo, targets, nearest,
                                    gameObject(), false, false);
    SetCurrentDamageTarget(dynamic_cast<BasicDamageTarget*>(nearest));
    return m_currentDamageTarget.Get() != nullptr;
}

void NPCBrain::MoveToPoint(const Vector3& position, bool walking) {
    m_hasMoveTo = true;
    m_moveToPosition = position;
    if (NPCMovementController* movement = m_movementController.Get()) {
        movement->SetWalk(walking);
        movement->SetDestination(position);
    }
    // In a match the other devices follow the pose samples of the
    // creature's movement sync, never the destination.
}

void NPCBrain::StopMovement() {
    m_hasMoveTo = false;
    if (NPCMovementController* movement = m_movementController.Get())
        movement->StopMovement();
}

bool NPCBrain::HasReachedDestination() const {
    const NPCMovementController* movement = m_movementController.Get();
    return movement != nullptr && movement->HasReachedDestination();
}

bool NPCBrain::IsMoving() const {
    const NPCMovementController* movement = m_movementController.Get();
    return movement != nullptr && movement->IsMoving();
}

bool NPCBrain::CheckCanUsePathfinding() {
    // The city walks on its construction grid's graph and has no mesh.
    return platform::NavigationMesh::Active() != nullptr ||
           platform::GridGraph::Active() != nullptr;
}

Vector3 NPCBrain::MoveToPosition() const {
    return m_hasMoveTo ? m_moveToPosition : transform()->position();
}

void NPCBrain::Rotate(const Quaternion& lookDirection, float speed, bool instant) {
    DesiredRotation = lookDirection;
    if (NPCMovementController* movement = m_movementController.Get())
        movement->SetOverrideRotationTarget(lookDirection, speed, instant);
    else if (instant)
        transform()->SetRotation(lookDirection);
}

SequenceTypes NPCBrain::Attack(DamageTarget* target) {
    StopMovement();
    EnemyMeleeAttackSequenceParams& param = *m_enemyMeleeAttackSequenceParams;
    param.Recycle(false);
    param.SetSequenceType(SequenceTypes::MeleeWeapon);
    const MeleeWeapon* weapon = m_weapon.Get();
    const int attacks = weapon != nullptr ? static_cast<int>(weapon->ComboAttacks().size()) : 0;
    param.AttackIndex = platform::Random::Range(0, attacks);
    param.DamageTargetId = target != nullptr ? target->Id() : -1;
    if (param.DamageTargetId < 0)
        platform::Debug::LogError("[ERROR] NPCBrain " + name() + " can't attack to: " +
                                  (target != nullptr ? target->name() : std::string("null")) +
                                  " because its server id is null. (isn't initialized)");
    game::ActorStateSwitcher* switcher = m_actorStateSwitcher.Get();
    if (switcher != nullptr && switcher->TryToChangeState(m_enemyMeleeAttackSequenceParams))
        return switcher->GetCurrentStateType();
    return SequenceTypes::None;
}

DamageTarget* NPCBrain::StrikeTarget() const {
    const game::ActorStateSwitcher* switcher = m_actorStateSwitcher.Get();
    const SequencePlayer* sequences = switcher != nullptr ? switcher->Player() : nullptr;
    EnemyMeleeAttackSequence* strike = nullptr;
    if (sequences == nullptr ||
        !sequences->TryGetRunningSequence(SequenceTypes::MeleeWeapon, strike))
        return nullptr;
    return strike->StrikeTarget();
}

bool NPCBrain::TryPlaySimpleAnimation(const std::string& state, BaseSequence*& playing, bool isLoop,
                                      const std::string& stopTrigger) {
    playing = nullptr;
    SimpleAnimSequenceParam& param = *m_simpleAnimSequenceParams;
    param.Recycle(false);
    param.AnimatorStateName = state;
    param.SetSequenceType(SequenceTypes::SimpleAnim);
    param.StopTriggerParameter = stopTrigger;
    param.IsLoop = isLoop;
    game::ActorStateSwitcher* switcher = m_actorStateSwitcher.Get();
    if (switcher == nullptr ||
        !switcher->TryToChangeState(m_simpleAnimSequenceParams, false, playing)) {
        playing = nullptr;
        return false;
    }
    playing = switcher->RunningSequence();
    return true;
}

void NPCBrain::StopSimpleAnimation(bool /*cancelled*/) {
    if (game::ActorStateSwitcher* switcher = m_actorStateSwitcher.Get())
        switcher->TryToStopState(SequenceTypes::SimpleAnim);
}

void NPCBrain::TargetFound() {
    if (m_outOfNormalPath)
        return;
    m_lastPositionBeforeEngage = transform()->position();
    m_lastRotationBeforeEngage = transform()->rotation();
    m_outOfNormalPath = true;
}

void NPCBrain::ReturnToNormalPath() {
    ResetTarget();
    DesiredPosition = m_lastPositionBeforeEngage;
    if (BasicDamageTarget* own = MyDamageTarget())
        own->SetAsInvulnerable(true, true, false);
}

void NPCBrain::ReachedNormalPathStartPoint() {
    m_outOfNormalPath = false;
    if (BasicDamageTarget* own = MyDamageTarget()) {
        own->RefillHealth();
        own->SetAsInvulnerable(false, true, false);
    }
}

OutlineSpline* NPCBrain::CurrentWanderZone() const {
    return m_wanderZone.Get();
}

Vector3 NPCBrain::GetWanderingPoint(float maxDist, float arcSize, int arcAttempts, bool raycast,
                                    bool searchForNewZone) {
    const Vector3 p0 = transform()->position();
    if (!m_canWander)
        return p0;
    if (searchForNewZone || !m_wanderZone) {
        WanderAreaManager* manager = WanderAreaManager::Instance();
        if (manager == nullptr) {
            m_wanderZone = nullptr;
            return p0;
        }
        Vector3 closest;
        game::WanderZone* zone = manager->GetClosestAreaModule(p0, closest);
        m_wanderZone = zone != nullptr ? zone->Spline() : nullptr;
        if (!m_wanderZone)
            return p0;
        if (m_maxWanderDistFromSpawn < NO_WANDER_LIMIT &&
            HorizontalDistance(closest, m_spawnPos) > m_maxWanderDistFromSpawn) {
            m_wanderZone = nullptr;
            m_canWander = false;
            return p0;
        }
    }
    const float minDist = std::min(maxDist - 1.0f, 1.0f);
    Vector3 p = Wander(*m_wanderZone, minDist, maxDist, arcSize, arcAttempts, raycast);
    const Vector3 offset = p - p0;
    const float distance = offset.magnitude();
    if (distance > maxDist && distance > 0.0f)
        p = p0 + offset * (maxDist / distance);
    return p;
}

Vector3 NPCBrain::Wander(OutlineSpline& spline, float minDist, float maxDist, float arcSize,
                         int arcAttempts, bool raycast) {
    const int attempts = arcAttempts < 0 ? 1 : arcAttempts;
    if (maxDist - minDist < 0.1f)
        maxDist = minDist + 0.1f;
    const Vector3 position = transform()->position();
    if (arcSize >= 180.0f)
        return spline.GetRandomPoint(position, m_spawnPos, minDist, maxDist, raycast,
                                     m_maxWanderDistFromSpawn);
    const Vector3 forward = transform()->forward();
    Vector3 best = position;
    float bestAngle = std::numeric_limits<float>::max();
    for (int i = 0; i < attempts; ++i) {
        const Vector3 point = spline.GetRandomPoint(position, m_spawnPos, minDist, maxDist, raycast,
                                                    m_maxWanderDistFromSpawn);
        Vector3 direction(point.x - position.x, 0.0f, point.z - position.z);
        direction = direction.magnitude() < 1e-5f ? Vector3::zero() : direction.normalized();
        const float angle = Vector3::Angle(forward, direction);
        if (angle <= arcSize)
            return point;
        if (angle < bestAngle) {
            bestAngle = angle;
            best = point;
        }
    }
    return best;
}

void NPCBrain::ActivateHordeZombie() {
    m_canWander = false;
    m_spawnPos = transform()->position();
    DamageManager* manager = DamageManager::Instance();
    if (manager == nullptr)
        return;
    const std::vector<DamageTarget*>* targets = nullptr;
    DamageTarget* nearest = nullptr;
    manager->GetDamageTargetsInArea(transform()->position(), std::numeric_limits<float>::max(),
                                    m_doDamageTo, targets, nearest, gameObject(), false, false);
    if (nearest == nullptr)
        return;
    SetSelectedVisualTarget(nearest->GetComponent<VisualTarget>());
    SetCurrentDamageTarget(dynamic_cast<BasicDamageTarget*>(nearest));
    const Vector3 toTarget = nearest->transform()->position() - transform()->position();
    if (toTarget.sqrMagnitude() > 1e-10f)
        Rotate(Quaternion::LookRotation(toTarget, Vector3::up()), -1.0f, true);
    IgnoreVision = true;
    if (m_behaviorTree)
        Think();
}

void NPCBrain::Death() {
    // A lock held by a playing sequence must not keep a dead creature thinking.
    m_toggleAiLock = nullptr;
    m_aiStateChangedWhileLocked = false;
    m_futureToggleAllAiState = false;
    ToggleAllAi(false);
    m_dead = true;
    if (GridEntity* grid = m_gridEntity.Get())
        grid->RemoveFromGrid();
    StopMovement();
    if (HearingListener* hearing = m_myHearingListener.Get())
        hearing->UnRegister();
    if (VisualTarget* vision = m_myVisualTarget.Get())
        vision->UnRegister();
}

void NPCBrain::Recycle(bool /*recycleAll*/) {
    m_toggleAiLock = nullptr;
    m_aiStateChangedWhileLocked = false;
    m_futureToggleAllAiState = false;
    ToggleAllAi(false);
    m_dead = false;
    if (platform::BehaviorTree* tree = m_behaviorTree.Get())
        tree->SetVariableValue<bool>(IN_ENGAGE_MODE, false);
    m_idleSoundTimer.SetTime(4.0f);
    SetSelectedVisualTarget(nullptr);
    m_selectedHearedSound = nullptr;
    SetCurrentDamageTarget(nullptr);
    m_lastPositionBeforeEngage = Vector3::zero();
    m_lastRotationBeforeEngage = Quaternion::identity();
    m_targetDiedRecently = false;
    m_hasReceivedDamageRecently = false;
    m_wanderZone = nullptr;
    m_outOfNormalPath = false;
    IgnoreVision = false;
}

game::ActorStateSwitcher* NPCBrain::ActorStateSwitcher() const {
    return m_actorStateSwitcher.Get();
}
NPCMovementController* NPCBrain::MovementController() const {
    return m_movementController.Get();
}
platform::BehaviorTree* NPCBrain::BehaviorTree() const {
    return m_behaviorTree.Get();
}
platform::Seeker* NPCBrain::Seeker() const {
    return m_seeker.Get();
}

ServerEntity* NPCBrain::GetServerEntity() const {
    return m_serverEntity.Get();
}

BasicDamageTarget* NPCBrain::MyDamageTarget() const {
    return dynamic_cast<BasicDamageTarget*>(OwnDamageTarget());
}

DamageTarget* NPCBrain::OwnDamageTarget() const {
    if (!m_myDamageTarget)
        m_myDamageTarget = GetComponent<DamageTarget>();
    return m_myDamageTarget.Get();
}

bool NPCBrain::IsAlive() const {
    // The damage target reads the health component once it is initialised;
    // a health component not yet filled by its target is not a death.
    if (const DamageTarget* target = OwnDamageTarget())
        return !target->IsDead();
    const HealthComponent* health = m_health.Get();
    return health != nullptr && !health->IsDead();
}

int32_t NPCBrain::GetEntityId() const {
    int id = -1;
    if (const ServerEntity* entity = m_serverEntity.Get())
        entity->TryToGetServerId(id);
    return id;
}

DamageDoerTypes NPCBrain::GetDamageDoerType() const {
    const ServerEntity* entity = m_serverEntity.Get();
    return entity != nullptr && entity->IsManagedLocally() ? DamageDoerTypes::LocalDamageDoer
                                                           : DamageDoerTypes::RemoteDamageDoer;
}

MeleeWeapon* NPCBrain::GetWeapon() const {
    return m_weapon.Get();
}

void NPCBrain::SetWeapon(MeleeWeapon* weapon) {
    m_weapon = weapon;
}

float NPCBrain::ModifyWeaponDamage(float weaponDamage) const {
    const ActorStatModule* stats = m_actorStatModule.Get();
    const ActorStat* damage =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::Damage, false) : nullptr;
    return (damage != nullptr ? damage->TotalValue() : 0.0f) + weaponDamage;
}

platform::Collider* NPCBrain::GetCollider() const {
    return m_collider.Get();
}

Vector3 NPCBrain::GetDamageOrigin() const {
    return transform()->position() + Vector3::up() * 1.5f;
}

DamageGroups NPCBrain::GetMyDamageGroup() const {
    const DamageTarget* target = OwnDamageTarget();
    return target != nullptr ? target->DamageGroup() : DamageGroups::None;
}

}  // namespace game
