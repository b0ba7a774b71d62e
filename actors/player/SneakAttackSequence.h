// The survivor's takedown of an unaware creature from behind: a sneaking walk
// to the execution point behind the victim, then a paired execution or
// critical-hit animation that queues one precomputed heavy hit on the victim
// at a fixed moment of the animation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "actors/actions/GoToActionController.h"
#include "actors/actions/PlaySimpleAnimationActionController.h"
#include "actors/sequences/Sequence.h"
#include "combat/Damage.h"
#include "core/timing/Timer.h"
#include "items/definitions/ItemIds.h"
#include "needs/ContextualActionSource.h"
#include "platform/math/Vector3.h"
#include "presentation/AnimationSyncFX.h"

namespace game {

class ActionControllerPlayer;
class ActorStat;
class ActorStateSwitcher;
class BasicDamageTarget;
class ContextualActionUser;
class EquipmentHelper;
class FeetController;
class HumanController;
class InputController;
class InterruptSequenceParam;
class MeleeWeapon;
class ServerEntity;
class Survivor;
class SneakAttackReceivedSequence;
class SneakAttackReceivedSequenceParam;
class SneakAttackSequence;

enum class SneakAttackDeathType : uint8_t { None = 0, InstantKill = 1, CriticalHit = 2 };

class SneakAttackSequenceParam : public SequenceParam {
public:
    explicit SneakAttackSequenceParam(SequenceTypes sequenceType = SequenceTypes::SneakAttack)
        : SequenceParam(sequenceType) {}

    // Where the attacker stands for the takedown.
    platform::Vector3 m_executorPosition;
    // Unit vector from the executor point to the victim.
    platform::Vector3 m_direction;
    // The victim's server entity id; -1 for none.
    int m_damageTargetID = -1;
    SneakAttackDeathType m_sneakAttackDeathType = SneakAttackDeathType::None;
    // The unique item id of the attacker's hand weapon.
    ItemIds m_weaponId = ItemIds::None;

    // The source that offered the attack; none on a remote copy.
    game::ContextualActionSource* ContextualActionSource() const {
        return m_contextualActionSource.Get();
    }
    void SetContextualActionSource(game::ContextualActionSource* source) {
        m_contextualActionSource = source;
    }

    // Executor positions and directions each within a squared distance of
    // 0.1, and the same victim, death type and weapon.
    bool IsEqualTo(const SequenceParam* other) const override;
    void Recycle(bool recycleAll) override;

private:
    platform::Ref<game::ContextualActionSource> m_contextualActionSource;
};

// The sneak damage of a takedown. Without a living owner of the weapon: an
// all-zero record, logged. With death type None the hit force follows
// whether the armour-reduced damage reaches the victim's health.
namespace SneakAttackUtils {
Damage CalculateDamage(MeleeWeapon& meleeWeapon, BasicDamageTarget& enemyDamageTarget,
                       const platform::Vector3& executionDirection, float randomValue01,
                       SneakAttackDeathType calculatedDeathType);
// The weapon's SneakAttackMultiplier stat total; 1 without it.
float GetSneakAttackMultiplier(const MeleeWeapon& meleeWeapon);
}  // namespace SneakAttackUtils

// The sneaking walk to the executor point, facing the victim.
class SneakAttackGoTo : public SequenceStep<SneakAttackSequenceParam> {
public:
    static constexpr float REFERENCE_TIME = GoToActionControllerParameter::REFERENCE_TIME;
    static constexpr float MAX_ROTATION_ANGLE = GoToActionControllerParameter::MAX_ROTATION_ANGLE;
    static constexpr float MAX_MOVE_TIME = GoToActionControllerParameter::MAX_MOVE_TIME;

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void SetupBeforeStart(bool hasToMove, bool hasToRotate,
                          const platform::Vector3& interactPosition,
                          const platform::Vector3& directionToSource);
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;

    // The walk-to action's template id.
    void SetGoToActionTemplate(std::string templateId) {
        m_goToActionControllerTemplate = std::move(templateId);
    }
    const GoToActionControllerParameter& GoToActionParam() const { return m_goToActionParam; }
    GoToActionController* GoToActionInstance() const { return m_goToActionInstance.Get(); }

private:
    std::string m_goToActionControllerTemplate = "GoToActionController";
    platform::Ref<GoToActionController> m_goToActionInstance;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<HumanController> m_movementController;
    platform::Ref<FeetController> m_feetController;
    GoToActionControllerParameter m_goToActionParam;
};

// The paired takedown animation; the hit lands at a fraction of it.
class SneakAttackAnimStep : public SequenceStep<SneakAttackSequenceParam> {
public:
    explicit SneakAttackAnimStep(bool isExecutionStep) : m_isExecutionStep(isExecutionStep) {}

    void SetOwner(platform::GameObject* owner, StepSequence* sequence) override;
    void Start() override;
    void Update() override;
    void End(SequenceEndModes endMode) override;

    // Binds the victim's received sequence (running or in background) and
    // its entity; anything else is logged and binds nothing.
    void SetNpcReceiveAttackSequence(SneakAttackReceivedSequence* sequence,
                                     ServerEntity* serverEntity);
    SneakAttackReceivedSequence* BoundVictimSequence() const {
        return m_enemyReceiveSneakAttackSequence.Get();
    }
    AnimationSyncFX& AnimationSyncFx() { return m_animationSyncFx; }

    // The hit has been delivered.
    bool Beaten() const { return m_beaten; }
    bool IsExecutionStep() const { return m_isExecutionStep; }

    void SetAnimationTemplate(std::string templateId) {
        m_playSimpleAnimationActionTemplate = std::move(templateId);
    }
    void SetAnimName(std::string name) { m_sneakAttackAnimName = std::move(name); }
    void SetTotalAnimationTime(float seconds) { m_totalAnimationTime = seconds; }
    float TotalAnimationTime() const { return m_totalAnimationTime; }
    void SetHitSyncNormalized(float fraction) { m_hitSyncNormalized = fraction; }

    // Fields, all optional: "m_playSimpleAnimationActionPrefab" (the action's
    // template id), "m_sneakAttackAnimName" (the animator state),
    // "m_totalAnimationTime" (above 0) and "m_hitSyncNormalized" (the hit's
    // moment as a fraction of it, 0 to 1).
    void Deserialize(platform::JsonReader& reader);

private:
    // canBreakTheItem: the hit wears the weapon.
    void Hit(bool canBreakTheItem);

    std::string m_playSimpleAnimationActionTemplate = "PlaySimpleAnimationActionController";
    std::string m_sneakAttackAnimName = "Sneak Attack";
    bool m_isExecutionStep = false;
    float m_totalAnimationTime = 1.0f;
    float m_hitSyncNormalized = 0.6f;
    AnimationSyncFX m_animationSyncFx;
    Timer m_timer;
    std::shared_ptr<InterruptSequenceParam> m_interruptSequenceParam;
    SneakAttackSequence* m_mySequence = nullptr;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<ActionControllerPlayer> m_actionControllerPlayer;
    platform::Ref<PlaySimpleAnimationActionController> m_playSimpleAnimationActionInstance;
    bool m_thereIsActionInstance = false;
    ActorStat* m_sneakAttackDegradation = nullptr;  // owned by the weapon's stat module
    PlaySimpleAnimationActionParameters m_playSimpleAnimationActionParameters;
    platform::Ref<MeleeWeapon> m_meleeWeapon;
    platform::Ref<SneakAttackReceivedSequence> m_enemyReceiveSneakAttackSequence;
    platform::Ref<ServerEntity> m_enemyServerEntity;
    platform::Ref<ActorStateSwitcher> m_actorStateSwitcher;
    bool m_beaten = false;
};

// State block after the generic bytes: the victim id as Int16, the direction
// and the executor position as three floats each, the death type as one byte
// and the weapon id as UInt16. A victim id that does not fit the Int16 is
// written as -1 (no victim) so that it can never name another entity.
class SneakAttackSequence : public Sequence<SneakAttackSequenceParam> {
public:
    static constexpr int GO_TO_STEP = 0;
    static constexpr int EXECUTION_STEP = 1;
    static constexpr int CRITICAL_HIT_STEP = 2;

    SneakAttackSequence();
    ~SneakAttackSequence() override;

    void SetOwner(platform::GameObject* owner) override;
    ErrorRegistry& CanBePlayed(const std::shared_ptr<SneakAttackSequenceParam>& param) override;
    void Play(int sequencePlayId, std::shared_ptr<SneakAttackSequenceParam> sequenceParam,
              SequencePlayer* sequencePlayer) override;
    void Update() override;
    void StepEnded(SequenceStepBase* step, SequenceEndModes endMode) override;
    void End(SequenceEndModes endMode) override;
    void RegisterSteps() override;

    void Serialize(platform::BinaryWriter& writer) const override;
    SequenceState Deserialize(platform::BinaryReader& reader) const override;
    using StepSequence::Deserialize;
    // The generic settings, then "m_goToActionControllerPrefab" (the walk's
    // action template id), "m_sneakAttackExecutionAnimStep" and
    // "m_sneakAttackCriticalHitAnim" (each animation step's fields).
    void Deserialize(platform::JsonReader& reader) override;
    // Remote copies never replay the walk.
    SequenceSyncReason HaveToSyncSequence(const SequenceParam* newParams,
                                          int newStepIndex) const override;

    // Queues a copy of the precomputed hit on a living victim.
    void ApplyDamage(bool isExecution);

    SneakAttackGoTo& GoToStep() { return m_sneakAttackGoTo; }
    SneakAttackAnimStep& ExecutionStep() { return m_sneakAttackExecutionAnimStep; }
    SneakAttackAnimStep& CriticalHitStep() { return m_sneakAttackCriticalHitAnim; }
    const Damage& PrecomputedDamage() const { return m_damage; }
    bool DamageApplied() const { return m_damageApplied; }
    bool IsLocalPlayer() const;
    const std::shared_ptr<InterruptSequenceParam>& InterruptParam() const {
        return m_interruptSequenceParam;
    }
    // The victim's received sequence while this device drives it.
    SneakAttackReceivedSequence* EnemyRunningSequence() const {
        return m_enemyRunningSequence.Get();
    }
    // The victim is managed on this device.
    bool IsVictimManagedLocally() const;

private:
    SneakAttackGoTo m_sneakAttackGoTo;
    SneakAttackAnimStep m_sneakAttackExecutionAnimStep{true};
    SneakAttackAnimStep m_sneakAttackCriticalHitAnim{false};
    platform::Ref<Survivor> m_survivor;
    platform::Ref<InputController> m_inputController;
    platform::Ref<BasicDamageTarget> m_myBasicDamageTarget;
    platform::Ref<BasicDamageTarget> m_enemyDamageTarget;
    platform::Ref<ActorStateSwitcher> m_myActorStateSwitcher;
    platform::Ref<ActorStateSwitcher> m_npcActorStateSwitcher;
    platform::Ref<SneakAttackReceivedSequence> m_enemyRunningSequence;
    platform::Ref<MeleeWeapon> m_meleeWeapon;
    Damage m_damage;
    SneakAttackDeathType m_sneakAttackDeathType = SneakAttackDeathType::None;
    bool m_playerLocked = false;
    bool m_isCrouching = false;
    bool m_damageApplied = false;
    platform::Ref<EquipmentHelper> m_equipmentHelper;
    platform::Ref<ServerEntity> m_enemyServerEntity;
    platform::Ref<ContextualActionUser> m_contextualActionUser;
    std::shared_ptr<SneakAttackReceivedSequenceParam> m_sneakAttackReceivedSequenceParam;
    std::shared_ptr<InterruptSequenceParam> m_interruptSequenceParam;
};

}  // namespace game
