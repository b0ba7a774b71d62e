/*
 * Offers a creature as the victim of a sneak attack and starts the takedown on the attacker.
 * CanBeInteracted decides whether the offer stands, ReadyToStartInteraction rolls the damage and
 * fixes the death type and icon colour, and PlaySneakAttack checks again and passes the parameters
 * to the attacker's state switcher. The death type is kept in a member between those calls, so the
 * roll has to come before the parameters are built. The execution point and direction follow from
 * this object's transform.
 */
#include "actors/player/SneakAttackTarget.h"

#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/BasicDamageTarget.h"
#include "combat/DeathController.h"
#include "combat/MeleeWeapon.h"
#include "creatures/NPCBrain.h"
#include "creatures/SneakAttackReceivedSequence.h"
#include "needs/ContextualActionSource.h"
#include "needs/ContextualActionUser.h"
#include "platform/codec/JsonReader.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/EquipmentHelper.h"

namespace game {

REGISTER_COMPONENT(SneakAttackTarget);

// Gives null for a missing user, a user without equipment, an empty hand or an item that is not a
// melee weapon, so callers need just one check.
MeleeWeapon* SneakAttackTarget::HandWeaponOf(const ContextualActionUser* user) {
    if (user == nullptr)
        return nullptr;
    const EquipmentHelper* equipment = user->GetComponent<EquipmentHelper>();
    return equipment != nullptr ? dynamic_cast<MeleeWeapon*>(equipment->PrimaryItem()) : nullptr;
}

// A target that was set earlier is kept; otherwise the search goes up through the parents.
void SneakAttackTarget::Awake() {
    if (!m_damageTarget)
        SetDamageTarget(gameObject()->GetComponentInParent<BasicDamageTarget>());
}

// The three cached components are cleared first, so passing null leaves none of them pointing at
// the previous creature.
void SneakAttackTarget::SetDamageTarget(BasicDamageTarget* damageTarget) {
    m_damageTarget = damageTarget;
    m_ownerActorStateSwitcher.Reset();
    m_npcBrain.Reset();
    m_deathController.Reset();
    if (damageTarget == nullptr)
        return;
    m_ownerActorStateSwitcher = damageTarget->GetComponent<ActorStateSwitcher>();
    m_npcBrain = damageTarget->GetComponent<NPCBrain>();
    m_deathController = damageTarget->GetComponent<DeathController>();
}

bool SneakAttackTarget::CanBeInteracted(const ContextualActionUser* user) const {
    if (!m_damageTarget || !m_deathController || !m_deathController->AllowedExecution())
        return false;
    if (m_damageTarget->IsInvulnerable() || m_damageTarget->IsDead())
        return false;
    // A creature already in a takedown is refused, which keeps a second attacker from starting
    // another on it.
    if (m_ownerActorStateSwitcher &&
        m_ownerActorStateSwitcher->GetCurrentStateType() == SequenceTypes::SneakAttackReceived)
        return false;
    if (user == nullptr || !m_ownerActorStateSwitcher || !m_npcBrain)
        return false;
    const MeleeWeapon* weapon = HandWeaponOf(user);
    if (weapon == nullptr ||
        !DeathController::IsDeathTypeAvailable(weapon->GetDeathType(), DeathType::Execution))
        return false;
    // A creature that has a target has noticed someone, so it can no longer be surprised.
    return m_npcBrain->Target() == nullptr;
}

const ErrorRegistry& SneakAttackTarget::CheckForErrorsBeforeTriggered(
    platform::GameObject* /*who*/) {
    // Adds no errors of its own; the conditions for refusing are in CanBeInteracted.
    m_errorRegistry.Recycle(false);
    return m_errorRegistry;
}

void SneakAttackTarget::ReadyToStartInteraction(ContextualActionSource* source,
                                                ContextualActionUser* user) {
    m_damageUser = user;
    MeleeWeapon* weapon = HandWeaponOf(user);
    if (weapon == nullptr || !m_damageTarget)
        return;
    // The death type passed in is None because it is this result that decides it.
    m_damage =
        SneakAttackUtils::CalculateDamage(*weapon, *m_damageTarget, GetExecutorDirection(),
                                          platform::Random::value(), SneakAttackDeathType::None);
    // Damage after armor equal to the health already kills: 50 against 50 health is an instant
    // kill, 49 is a critical hit.
    const bool kills = m_damage.DamageReducedByArmor() >= m_damageTarget->GetHealth();
    m_sneakAttackDeathType =
        kills ? SneakAttackDeathType::InstantKill : SneakAttackDeathType::CriticalHit;
    if (source != nullptr)
        source->SetIconColor(kills ? m_instantKillColor : m_criticalHitColor);
}

std::shared_ptr<SneakAttackSequenceParam> SneakAttackTarget::MakeSequenceParam(
    const EquipmentHelper* attackerEquipment, ContextualActionSource* source) const {
    auto param = std::make_shared<SneakAttackSequenceParam>(SequenceTypes::SneakAttack);
    FillSequenceParam(*param, attackerEquipment, source);
    return param;
}

void SneakAttackTarget::FillSequenceParam(SneakAttackSequenceParam& param,
                                          const EquipmentHelper* attackerEquipment,
                                          ContextualActionSource* source) const {
    param.m_executorPosition = GetExecutorPosition();
    param.m_direction = GetExecutorDirection();
    // -1 stands for no victim.
    param.m_damageTargetID = m_damageTarget ? m_damageTarget->Id() : -1;
    // Uses the stored result; a new random roll here could contradict the icon colour the player
    // was shown.
    param.m_sneakAttackDeathType = m_sneakAttackDeathType;
    const EquipableItem* hand =
        attackerEquipment != nullptr ? attackerEquipment->PrimaryItem() : nullptr;
    param.m_weaponId = hand != nullptr ? hand->GetUniqueItemId() : ItemIds::None;
    param.SetContextualActionSource(source);
}

bool SneakAttackTarget::PlaySneakAttack(ContextualActionUser& user,
                                        ContextualActionSource* source) {
    // The offer may be up to one sample old: a creature that noticed someone
    // or died since then is not executed on it.
    if (!CanBeInteracted(&user))
        return false;
    // The switcher belongs to the attacker, whose sequence then brings in the victim by its id.
    ActorStateSwitcher* switcher = user.GetComponent<ActorStateSwitcher>();
    if (switcher == nullptr)
        return false;
    return switcher->TryToChangeState(
        MakeSequenceParam(user.GetComponent<EquipmentHelper>(), source));
}

// The offset is in this object's own space, so the point turns with the creature. With a parent at
// (0, 0, 5), no rotation, a local position of zero and an offset of (0, 0, -1), it is (0, 0, 4).
platform::Vector3 SneakAttackTarget::GetExecutorPosition() const {
    const platform::Transform* t = transform();
    return t->TransformPoint(t->localPosition() + m_executorPositionOffset);
}

platform::Vector3 SneakAttackTarget::GetExecutorDirection() const {
    // Points from the execution point to this object, the way the attacker has to face: (0, 0, 5)
    // minus (0, 0, 4) gives (0, 0, 1).
    return (transform()->position() - GetExecutorPosition()).normalized();
}

void SneakAttackTarget::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_executorPositionOffset", m_executorPositionOffset);
    reader.Optional("m_instantKillColor", m_instantKillColor);
    reader.Optional("m_criticalHitColor", m_criticalHitColor);
}

}  // namespace game
