// The controller of every non-player creature (zombies, animals, hostile and
// city survivors), and the creature's damage doer: weapons and damage records
// ask it for its identity, side and damage. It owns the creature's behaviour
// tree and ticks it by hand at its think interval, holds what the creature
// senses and fights, remembers where it left its normal path, switches its
// senses and thinking, and offers the tree's tasks the operations they need.
#pragma once

#include <limits>
#include <memory>
#include <string>

#include "combat/IDamageDoer.h"
#include "core/errors/IRecyclable.h"
#include "core/timing/Timer.h"
#include "creatures/HearingController.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Physics.h"
#include "presentation/AudioCue.h"

namespace platform {
class BehaviorTree;
class Collider;
class Seeker;
}  // namespace platform

namespace game {

class ActorStateSwitcher;
class ActorStatModule;
class BaseSequence;
class BasicDamageTarget;
class Damage;
class DamageTarget;
class EnemyMeleeAttackSequenceParams;
class GridEntity;
class HealthComponent;
class HearingListener;
class MeleeWeapon;
class NPCMovementController;
class NpcInitBootstrap;
class OutlineSpline;
class RtNpcMovement;
class ServerEntity;
class SimpleAnimSequenceParam;
class VisualTarget;
enum class SequenceTypes : int32_t;

class NPCBrain : public platform::Component, public IDamageDoer, public IRecyclable {
public:
    using HearingSound = HearingController::HearingSound;

    // Metres around the creature searched for enemies.
    static constexpr float ENEMY_CHECK_RADIUS = 30.0f;
    // The tree's shared boolean of the engage mode.
    static constexpr const char* IN_ENGAGE_MODE = "InEngageMode";
    // The tree's variable that holds the brain for its tasks.
    static constexpr const char* BRAIN_VARIABLE = "Brain";
    // An accumulator this large thinks on the next frame whatever the interval.
    static constexpr float FORCE_THINK_TIME = 2147483648.0f;
    static constexpr float NO_WANDER_LIMIT = std::numeric_limits<float>::max();

    NPCBrain();
    ~NPCBrain() override;

    // --- damage doer ---
    // Its damage target is not dead (its health component without one).
    bool IsAlive() const override;
    // The server id of the creature's entity; -1 without one.
    int32_t GetEntityId() const override;
    // Local when the creature's entity is managed on this device.
    DamageDoerTypes GetDamageDoerType() const override;
    // The creature's Damage stat total plus the weapon's damage (a sum).
    float ModifyWeaponDamage(float weaponDamage) const override;
    platform::GameObject* GetGameObject() const override { return gameObject(); }
    platform::Collider* GetCollider() const override;
    // Its position plus 1.5 m up.
    platform::Vector3 GetDamageOrigin() const override;
    DamageGroups GetWhichDamageGroupsDoIAffect() const override { return m_doDamageTo; }
    // The group of its own damage target.
    DamageGroups GetMyDamageGroup() const override;
    float SneakAttackModifier() const override { return 1.0f; }

    void SetDoDamageTo(DamageGroups groups) { m_doDamageTo = groups; }

    // The creature's own melee weapon instance; null without one.
    MeleeWeapon* GetWeapon() const;
    void SetWeapon(MeleeWeapon* weapon);

    // --- lifecycle ---
    // Creation: the sibling components, the stat module and state switcher
    // set up, the weapon template instantiated as an inactive child owned by
    // the brain, and a random [0, 1] s start of the think accumulator.
    void Awake() override;
    // The spawn position (the wander anchor) is where it starts.
    void Start() override;
    // Subscribes to its own damage, records the point before engaging and
    // turns the AI on (off under a bootstrap unless forced to think).
    void OnEnable() override;
    void OnDisable() override;
    // The think loop and the idle cue.
    void Update() override;
    // Back to the reusable initial state.
    void Recycle(bool recycleAll) override;
    // The creature died: AI off for good (until recycled), out of the grid,
    // movement stopped, its senses unregistered.
    void Death();
    bool IsDeathNotified() const { return m_dead; }

    // --- thinking ---
    // One decision step: a dead damage target is dropped (TargetDiedRecently
    // then holds), the tree ticks once, the damage flag is cleared.
    void Think();
    // The next frame thinks.
    void ForceThink();
    // How many thinks were forced (for tools and tests).
    int ThinkRequests() const { return m_thinkRequests; }
    // Nothing seen, heard or fought, not moving, no sequence playing.
    bool IsIdle() const;
    // Thinking, vision and hearing together; while locked only the last
    // request is kept, and applied on release.
    virtual void ToggleAllAi(bool toggle);
    void ToggleThink(bool toggle);
    void ToggleVision(bool toggle);
    void ToggleHearing(bool toggle);
    // Locks AI toggles under `key`; only the same key releases them.
    void LockToggleAllAiChanges(bool lockChanges, const void* key);
    bool IsThinking() const { return m_canThink; }
    bool AIChangesLocked() const { return m_toggleAiLock != nullptr; }
    // Earlier names of the switch: thinking, and a lock under the brain's own key.
    bool IsAIEnabled() const { return m_canThink; }
    void ToggleAI(bool enable) { ToggleAllAi(enable); }
    void LockAIChanges(bool locked) { LockToggleAllAiChanges(locked, this); }
    void ThinkNow() { ForceThink(); }
    // Handler of the own damage target's damage event.
    void DamageReceived(BasicDamageTarget& target, const Damage& damage, bool isDead);
    float CurrentThinkTime() const { return m_currentThinkTime; }
    float TimeBetweenThinks() const { return m_timeBetweenThinks; }
    void SetTimeBetweenThinks(float seconds) { m_timeBetweenThinks = seconds; }

    // --- senses and targets ---
    VisualTarget* SelectedVisualTarget() const;
    // Also moves DesiredPosition to it and, without a target yet, makes its
    // damage target the current one (flashing an enemy on the minimap).
    void SetSelectedVisualTarget(VisualTarget* target);
    const HearingSound* SelectedHearedSound() const { return m_selectedHearedSound; }
    // A first sound plays the alert cue; DesiredPosition follows the sound.
    void SetSelectedHearedSound(const HearingSound* sound);
    BasicDamageTarget* CurrentDamageTarget() const;
    // Clears TargetDiedRecently; acquiring a target plays the alert and chase cues.
    void SetCurrentDamageTarget(BasicDamageTarget* target);
    bool HasTarget() const;
    void ResetTarget();
    // Makes the nearest enemy within 30 m (any distance with IgnoreVision)
    // the damage target; whether one is now set.
    bool GetClosestEnemyTarget();
    // The object the creature pursues: its damage target's, else one set by
    // a script that has no damage target; null while it is unaware.
    platform::GameObject* Target() const;
    void SetTarget(platform::GameObject* target);

    bool TargetDiedRecently() const { return m_targetDiedRecently; }
    void SetTargetDiedRecently(bool value) { m_targetDiedRecently = value; }
    bool HasReceivedDamageRecently() const { return m_hasReceivedDamageRecently; }

    // --- movement ---
    virtual void MoveToPoint(const platform::Vector3& position, bool walking);
    void StopMovement();
    bool HasReachedDestination() const;
    bool IsMoving() const;
    // An active path-finding graph exists in the scene.
    static bool CheckCanUsePathfinding();
    // The last destination while one is set, else the current position.
    platform::Vector3 MoveToPosition() const;
    // speed -1: the movement controller's own rate; instant turns at once.
    void Rotate(const platform::Quaternion& lookDirection, float speed, bool instant);
    void SetDesiredRotationToPreEngage() { DesiredRotation = m_lastRotationBeforeEngage; }

    // --- actions ---
    // A melee attack sequence on the target; the state playing then, or None
    // when the switcher refused it.
    virtual SequenceTypes Attack(DamageTarget* target);
    // The damage target of the strike being played, null between strikes. On
    // a device that does not run the creature this is the strike replayed
    // from the one that does, the only sign there of whom it fights.
    DamageTarget* StrikeTarget() const;
    bool TryPlaySimpleAnimation(const std::string& state, BaseSequence*& playing, bool isLoop,
                                const std::string& stopTrigger);
    void StopSimpleAnimation(bool cancelled);

    // --- engage and return ---
    void TargetFound();
    virtual void ReturnToNormalPath();
    virtual void ReachedNormalPathStartPoint();
    const platform::Vector3& LastPositionBeforeEngage() const { return m_lastPositionBeforeEngage; }
    const platform::Quaternion& LastRotationBeforeEngage() const {
        return m_lastRotationBeforeEngage;
    }
    bool OutOfNormalPath() const { return m_outOfNormalPath; }

    // --- wandering ---
    platform::Vector3 GetWanderingPoint(float maxDist, float arcSize, int arcAttempts, bool raycast,
                                        bool searchForNewZone);
    platform::Vector3 Wander(OutlineSpline& spline, float minDist, float maxDist, float arcSize,
                             int arcAttempts, bool raycast);
    bool CanWander() const { return m_canWander; }
    void SetCanWander(bool canWander) { m_canWander = canWander; }
    const platform::Vector3& SpawnPos() const { return m_spawnPos; }
    void SetSpawnPos(const platform::Vector3& position) { m_spawnPos = position; }
    float MaxWanderDistFromSpawn() const { return m_maxWanderDistFromSpawn; }
    void SetMaxWanderDistFromSpawn(float metres) { m_maxWanderDistFromSpawn = metres; }
    // The spline of the zone it wanders in; null without one.
    OutlineSpline* CurrentWanderZone() const;

    // A horde member: no wandering, the nearest enemy at any distance seen
    // and faced at once, vision ignored, and a think now.
    void ActivateHordeZombie();
    // Its NpcInitBootstrap has finished the set-up; true without one.
    bool IsReady() const;

    // --- settings and components ---
    bool IsDangerousToPlayer() const { return m_isDangerousToPlayer; }
    void SetIsDangerousToPlayer(bool dangerous) { m_isDangerousToPlayer = dangerous; }
    bool CanFleeThroughWater() const { return m_canFleeThroughWater; }
    int AimHelperLayerMask() const { return m_aimHelperLayerMask; }
    game::ActorStateSwitcher* ActorStateSwitcher() const;
    NPCMovementController* MovementController() const;
    platform::BehaviorTree* BehaviorTree() const;
    BasicDamageTarget* MyDamageTarget() const;
    platform::Seeker* Seeker() const;
    AudioCue& IdleSound() { return m_idleSound; }
    AudioCue& AlertSound() { return m_alertSound; }
    AudioCue& ChaseSound() { return m_chaseSound; }

    platform::Quaternion DesiredRotation = platform::Quaternion::identity();
    platform::Vector3 DesiredPosition;
    // Keeps a seen target without seeing it; searches enemies without radius.
    bool IgnoreVision = false;

    // Fields: "m_weapon" (template id), "m_timeBetweenThinks",
    // "m_doDamageTo" (group names), "m_canWander", "m_forceThinkOnEnable",
    // "m_idleSound", "m_alertSound", "m_chaseSound" (cue keys),
    // "m_isDangerousToPlayer", "m_canFleeThroughWater",
    // "m_maxWanderDistFromSpawn" (absent: 10; null: no limit),
    // "m_aimHelperLayerMask".
    void Deserialize(platform::JsonReader& reader) override;

protected:
    // The tree's "Brain" variable holds this brain; variants also fill the
    // variables of their own brain type. Runs before every tick.
    virtual void BindTree();
    // The creature's networked entity; null without one.
    game::ServerEntity* GetServerEntity() const;

private:
    // Looked up as long as none is held: the creature's target may be set up
    // after its brain.
    DamageTarget* OwnDamageTarget() const;
    void SetHasTarget(bool hasTarget);
    void PlayCue(AudioCue& cue);
    void SubscribeDamage(bool subscribe);

    std::string m_weaponTemplate;
    float m_timeBetweenThinks = 0.1f;
    DamageGroups m_doDamageTo = DamageGroups::All;
    bool m_canWander = false;
    bool m_forceThinkOnEnable = false;
    AudioCue m_idleSound;
    AudioCue m_alertSound;
    AudioCue m_chaseSound;
    bool m_isDangerousToPlayer = true;
    bool m_canThink = false;
    bool m_hasTarget = false;
    bool m_canFleeThroughWater = true;
    float m_maxWanderDistFromSpawn = 10.0f;
    int m_aimHelperLayerMask = platform::Physics::AllLayers;
    platform::Ref<ServerEntity> m_serverEntity;
    std::shared_ptr<SimpleAnimSequenceParam> m_simpleAnimSequenceParams;
    std::shared_ptr<EnemyMeleeAttackSequenceParams> m_enemyMeleeAttackSequenceParams;
    Timer m_idleSoundTimer{4.0f};
    platform::Ref<VisualTarget> m_selectedVisualTarget;
    // A record of the scene's hearing controller, which reuses its records
    // and never frees them while it lives.
    const HearingSound* m_selectedHearedSound = nullptr;
    platform::Ref<BasicDamageTarget> m_currentDamageTarget;
    platform::Ref<platform::GameObject> m_scriptedTarget;
    platform::Ref<platform::BehaviorTree> m_behaviorTree;
    // The tree and tree version last bound: a think binds again only when
    // the tree was rebuilt or replaced.
    platform::Ref<platform::BehaviorTree> m_boundTree;
    unsigned int m_boundTreeVersion = 0;
    platform::Ref<HealthComponent> m_health;
    platform::Ref<ActorStatModule> m_actorStatModule;
    platform::Ref<platform::Collider> m_collider;
    platform::Ref<game::ActorStateSwitcher> m_actorStateSwitcher;
    platform::Ref<GridEntity> m_gridEntity;
    platform::Ref<VisualTarget> m_myVisualTarget;
    platform::Ref<HearingListener> m_myHearingListener;
    mutable platform::Ref<DamageTarget> m_myDamageTarget;
    platform::Ref<NPCMovementController> m_movementController;
    platform::Ref<MeleeWeapon> m_weapon;
    float m_currentThinkTime = 0.0f;
    platform::Vector3 m_lastPositionBeforeEngage;
    platform::Quaternion m_lastRotationBeforeEngage = platform::Quaternion::identity();
    platform::Ref<platform::Seeker> m_seeker;
    bool m_targetDiedRecently = false;
    bool m_hasReceivedDamageRecently = false;
    platform::Ref<OutlineSpline> m_wanderZone;
    bool m_outOfNormalPath = false;
    bool m_hasMoveTo = false;
    // The optional online movement sync.
    platform::Ref<RtNpcMovement> m_realTimeMovement;
    platform::Ref<NpcInitBootstrap> m_npcInitBootstrap;
    // The key that locks AI toggles; null while unlocked.
    const void* m_toggleAiLock = nullptr;
    bool m_futureToggleAllAiState = false;
    bool m_aiStateChangedWhileLocked = false;
    platform::Vector3 m_spawnPos;
    platform::Vector3 m_moveToPosition;
    bool m_dead = false;
    bool m_damageSubscribed = false;
    int m_thinkRequests = 0;
};

}  // namespace game
