#include "combat/MeleeWeapon.h"

#include <algorithm>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DamageTarget.h"
#include "combat/MeleeAttackSO.h"
#include "items/definitions/WeaponSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(MeleeWeapon);

void MeleeWeapon::Deserialize(platform::JsonReader& reader) {
    Weapon::Deserialize(reader);
    std::vector<std::string> combos;
    if (reader.Optional("m_comboAttacks", combos)) {
        m_comboAttacks.clear();
        for (const std::string& key : combos) {
            if (const auto* attack =
                    platform::AssetDatabase::Load<MeleeAttackSO>(key, &reader.Errors()))
                m_comboAttacks.push_back(attack);
            else
                reader.Error("m_comboAttacks", "'" + key + "' couldn't be loaded");
        }
    }
    std::string charged;
    if (reader.Optional("m_chargedAttack", charged) && !charged.empty()) {
        m_chargedAttack = platform::AssetDatabase::Load<ChargedAttackSO>(charged, &reader.Errors());
        if (m_chargedAttack == nullptr)
            reader.Error("m_chargedAttack", "'" + charged + "' couldn't be loaded");
    }
    m_swingCUE.Deserialize(reader, "m_swingCUE");
    m_sneakAttakExecutionCUE.Deserialize(reader, "m_sneakAttakExecutionCUE");
    m_sneakAttackCriticalHitCUE.Deserialize(reader, "m_sneakAttackCriticalHitCUE");
    reader.Optional("m_hitParticles", m_hitParticles);
    reader.Optional("m_chargeParticlePoint", m_chargeParticlePoint);
}

void MeleeWeapon::SetUpItemStats() {
    Weapon::SetUpItemStats();
    m_meleeWeaponSO = dynamic_cast<const MeleeWeaponSO*>(InventoryItemSo());
    if (m_meleeWeaponSO == nullptr || !m_meleeWeaponSO->CanSneakAttack())
        return;
    ActorStatModule* stats = GetActorStatModule();
    m_sneakAttackMultiplierStat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::SneakAttackMultiplier, true)
                         : nullptr;
    if (m_sneakAttackMultiplierStat == nullptr) {
        platform::Debug::LogError("[ERROR] The weapon " + name() +
                                  " have to have the stat SneakAttackMultiplier.");
    }
}

bool MeleeWeapon::GetComboAttack(int index, const MeleeAttackSO*& meleeAttack) const {
    meleeAttack = nullptr;
    const int count = static_cast<int>(m_comboAttacks.size());
    if (index < 0 || index >= count) {
        platform::Debug::LogError(platform::Format(
            "Combo attack of index {0} is out of range max allowed: {1}", index, count));
        if (count == 0)
            return false;
        index = std::clamp(index, 0, count - 1);
    }
    meleeAttack = m_comboAttacks[static_cast<size_t>(index)];
    return meleeAttack != nullptr;
}

void MeleeWeapon::AttachChargeParticles(platform::Transform* particles) {
    if (particles == nullptr)
        return;
    particles->SetParent(transform(), false);
    particles->SetLocalPositionAndRotation(m_chargeParticlePoint, platform::Quaternion::identity());
}

platform::Vector3 MeleeWeapon::GetChargeParticlesOrigin() const {
    return transform()->TransformPoint(m_chargeParticlePoint);
}

float MeleeWeapon::GetSneakAttackMultiplier() const {
    return m_sneakAttackMultiplierStat != nullptr ? m_sneakAttackMultiplierStat->TotalValue()
                                                  : 1.0f;
}

void MeleeWeapon::SetOwner(IDamageDoer* owner) {
    Weapon::SetOwner(owner);
    if (owner == nullptr)
        return;
    ActorStatModule* stats = OwnerActorStatModule();
    m_meleeAttackSpeedMultiplierStat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::MeleeAttackSpeed, false) : nullptr;
    if (m_meleeAttackSpeedMultiplierStat == nullptr) {
        platform::GameObject* ownerObject = owner->GetGameObject();
        platform::Debug::LogError("[ERROR] The owner " +
                                  (ownerObject != nullptr ? ownerObject->name() : std::string()) +
                                  " have to have the stat MeleeAttackSpeed.");
    }
}

float MeleeWeapon::WeaponDamageQuantity() {
    if (m_strengthMultiplier == nullptr) {
        if (ActorStatModule* stats = OwnerActorStatModule())
            m_strengthMultiplier = stats->GetActorStat(ActorStatTypes::StrengthMultiplier, false);
    }
    // The owner's stats live with the owner: read only while its module does.
    const float strength = m_strengthMultiplier != nullptr && OwnerActorStatModule() != nullptr
                               ? m_strengthMultiplier->TotalValue()
                               : 1.0f;
    return Weapon::WeaponDamageQuantity() * strength;
}

float MeleeWeapon::OwnerModifiedDamage() {
    float damage = WeaponDamageQuantity();
    IDamageDoer* doer = nullptr;
    if (GetDamageDoer(doer))
        damage = doer->ModifyWeaponDamage(damage);
    return damage;
}

MeleeWeapon::ComboDamage MeleeWeapon::CalculatePartialDamageForCombo(
    const MeleeAttackSO& comboAttack) {
    return {OwnerModifiedDamage() * comboAttack.m_damageMultiplier,
            CalculateStoppingPower() * comboAttack.m_damageMultiplier};
}

MeleeWeapon::ChargedDamage MeleeWeapon::CalculateDamageQuantityForChargedAttack(
    float chargedAttackTime, const DamageTarget& target) {
    const ChargedAttackSO* charged = m_chargedAttack;
    if (charged == nullptr)
        return {};
    ChargedDamage result;
    const float range = charged->m_maxDamageTimeThreshold - charged->m_minDamageTimeThreshold;
    result.normalizedCharge =
        range == 0.0f ? 0.0f
                      : platform::Mathf::Clamp01(
                            (chargedAttackTime - charged->m_minDamageTimeThreshold) / range);
    const float curve = charged->m_chargedAttackTimeDamageCurve.Evaluate(result.normalizedCharge);
    const IDamageDoer* owner = Owner();
    const platform::Vector3 origin =
        owner != nullptr ? owner->GetDamageOrigin() : Weapon::GetDamageOrigin();
    const platform::Collider* collider = target.Collider();
    const platform::Vector3 closest =
        collider != nullptr ? collider->ClosestPoint(origin) : target.transform()->position();
    const float distance = platform::Vector3::Distance(origin, closest);
    result.perfectHit =
        charged->m_perfectHitDistanceStart <= distance && distance <= charged->m_maxAttackDistance;
    const float perfect = result.perfectHit ? charged->m_perfectDistanceDamageMultiplier : 1.0f;
    result.damage = curve * perfect * (OwnerModifiedDamage() * charged->m_damageMultiplier);
    result.stoppingPower = CalculateStoppingPower() * charged->m_damageMultiplier;
    return result;
}

float MeleeWeapon::GetAttackSpeedMultiplier() const {
    return m_meleeAttackSpeedMultiplierStat != nullptr && OwnerActorStatModule() != nullptr
               ? m_meleeAttackSpeedMultiplierStat->TotalValue()
               : 1.0f;
}

float MeleeWeapon::GetAttackDistance() const {
    return m_comboAttacks.empty() ? 1.0f : m_comboAttacks.front()->m_maxAttackDistance;
}

platform::Vector3 MeleeWeapon::GetDamageOrigin() const {
    if (const IDamageDoer* owner = Owner())
        return owner->GetDamageOrigin();
    return Weapon::GetDamageOrigin();
}

}  // namespace game
