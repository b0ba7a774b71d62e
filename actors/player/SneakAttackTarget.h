// The takedown offer of a creature that can be executed from behind: it sits
// beside the creature's SneakAttack contextual source, makes the source
// usable only while the creature is unaware and the survivor holds a melee
// weapon that can execute, predicts the outcome (instant kill or critical
// hit) and tints the source's icon with it, and turns the choice of the
// action into the survivor's sneak-attack sequence.
#pragma once

#include <memory>

#include "actors/player/SneakAttackSequence.h"
#include "combat/Damage.h"
#include "core/errors/ErrorRegistry.h"
#include "core/errors/IRecyclable.h"
#include "needs/IContextualActionTarget.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/Object.h"

namespace game {

class ActorStateSwitcher;
class BasicDamageTarget;
class ContextualActionSource;
class ContextualActionUser;
class DeathController;
class EquipmentHelper;
class MeleeWeapon;
class NPCBrain;

class SneakAttackTarget : public platform::Component,
                          public IContextualActionTarget,
                          public IRecyclable {
public:
    // The offer stands: the creature has a death controller that allows
    // executions, is neither invulnerable nor dead nor already receiving a
    // takedown, has a state switcher and a brain whose AI has no target,
    // and the user holds a melee weapon whose death types include Execution.
    bool CanBeInteracted(const ContextualActionUser* user) const override;
    // Always the emptied registry: the offer's conditions are all checked by
    // CanBeInteracted.
    const ErrorRegistry& CheckForErrorsBeforeTriggered(platform::GameObject* who) override;
    // Only SneakAttack sources.
    bool BindWithContextualActionSource(ContextualActionTypes type) const override {
        return type == ContextualActionTypes::SneakAttack;
    }
    // At every sample in which the source is usable: predicts the takedown's
    // damage with a fresh random value, chooses InstantKill when it reaches
    // the creature's health (after armour), else CriticalHit, and tints the
    // source's icon to match. Nothing for a user without a melee weapon.
    void ReadyToStartInteraction(ContextualActionSource* source,
                                 ContextualActionUser* user) override;
    void InteractionWithSourceStarted(ContextualActionUser* /*user*/) override {}
    void InteractionWithSourceFinished(ContextualActionUser* /*user*/, bool /*success*/) override {}

    // The action is chosen: a new parameter record from this target (see
    // MakeSequenceParam) goes to the user's state switcher. False when the
    // offer no longer stands (CanBeInteracted), the user has no switcher or
    // the switcher refuses.
    bool PlaySneakAttack(ContextualActionUser& user, ContextualActionSource* source);
    // Executor point and direction, the creature's entity id, the predicted
    // death type, the unique id of the attacker's hand item (None without
    // one) and the offering source.
    std::shared_ptr<SneakAttackSequenceParam> MakeSequenceParam(
        const EquipmentHelper* attackerEquipment, ContextualActionSource* source) const;
    // Fills a reused record the same way.
    void FillSequenceParam(SneakAttackSequenceParam& param,
                           const EquipmentHelper* attackerEquipment,
                           ContextualActionSource* source) const;

    // This object's transform applied to (its local position + the offset).
    platform::Vector3 GetExecutorPosition() const;
    // Unit vector from the executor point to this object; zero when they are
    // 1e-5 or less apart.
    platform::Vector3 GetExecutorDirection() const;

    BasicDamageTarget* DamageTarget() const { return m_damageTarget.Get(); }
    // Also takes the state switcher, brain and death controller of the
    // target's object.
    void SetDamageTarget(BasicDamageTarget* damageTarget);
    game::SneakAttackDeathType SneakAttackDeathType() const { return m_sneakAttackDeathType; }
    ActorStateSwitcher* OwnerActorStateSwitcher() const { return m_ownerActorStateSwitcher.Get(); }
    // The prediction of the last sample.
    const game::Damage& Damage() const { return m_damage; }
    const platform::Vector3& ExecutorPositionOffset() const { return m_executorPositionOffset; }
    void SetExecutorPositionOffset(const platform::Vector3& offset) {
        m_executorPositionOffset = offset;
    }
    const platform::Color& InstantKillColor() const { return m_instantKillColor; }
    const platform::Color& CriticalHitColor() const { return m_criticalHitColor; }

    // Nothing to undo: the prediction is renewed at every sample.
    void Recycle(bool /*recycleAll*/) override {}

    // Without a damage target set, the one on this object or above it.
    void Awake() override;
    // Fields, all optional: "m_executorPositionOffset", "m_instantKillColor",
    // "m_criticalHitColor".
    void Deserialize(platform::JsonReader& reader) override;

private:
    static MeleeWeapon* HandWeaponOf(const ContextualActionUser* user);

    platform::Ref<BasicDamageTarget> m_damageTarget;
    platform::Vector3 m_executorPositionOffset;
    platform::Color m_instantKillColor{1.0f, 0.0f, 0.0f, 1.0f};
    platform::Color m_criticalHitColor{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    game::SneakAttackDeathType m_sneakAttackDeathType = game::SneakAttackDeathType::None;
    platform::Ref<ActorStateSwitcher> m_ownerActorStateSwitcher;
    platform::Ref<DeathController> m_deathController;
    platform::Ref<NPCBrain> m_npcBrain;
    game::Damage m_damage;
    platform::Ref<ContextualActionUser> m_damageUser;
    ErrorRegistry m_errorRegistry;
};

}  // namespace game
