/*
 * Reads a weapon's settings, caches pointers to its stats, and answers hit queries from those
 * stats and the current owner. Until stat setup has run, stopping power and armour piercing read
 * as 0 and wear falls back to the caller's amount; the damage stat is fetched separately on first
 * use. The owner is asked for at each call, so a new owner counts from the next query on.
 */
#include "combat/Weapon.h"

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/CameraManager.h"
#include "combat/FlagNames.h"
#include "combat/IDamageDoer.h"
#include "platform/codec/JsonReader.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace game {
Weapon::Weapon() = default;
Weapon::~Weapon() = default;

void Weapon::Deserialize(platform::JsonReader& reader) {
    EquipableItem::Deserialize(reader);
    reader.OptionalEnum("m_damageType", m_damageType, EnumNames(game::DamageTypes{}));
    reader.OptionalEnum("m_hitType", m_hitType, EnumNames(FXHitTypes{}));
    reader.OptionalEnum("m_fxHitMaterial", m_fxHitMaterial, EnumNames(FXMaterials{}));
    reader.OptionalEnum("m_damageSourceType", m_damageSourceType, EnumNames(DamageSourceTypes{}));
    ReadFlagNames(reader, "m_deathType", m_deathType);
    ReadFlagNames(reader, "m_amputableOptionType", m_amputableOptionType);
    ReadFlagNames(reader, "m_damageGroupsToAdd", m_damageGroupsToAdd);
    reader.OptionalEnum("m_camerasType", m_camerasType, EnumNames(CamerasTypes{}));
}

void Weapon::SetUpItemStats() {
    EquipableItem::SetUpItemStats();
    ActorStatModule* stats = GetActorStatModule();
    // The lookups here tolerate a missing stat module: the pointers become null, the required
    // stats are logged as errors, and setup carries on.
    m_stoppingPowerStat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::StoppingPower, false) : nullptr;
    if (m_stoppingPowerStat == nullptr) {
        platform::Debug::LogError(
            "[ERROR] The weapon " + name() +
            " have to have the stat StoppingPower added in order to calculate stoppingpower");
    }
    // An item that cannot break skips this lookup, so a missing wear stat is no error for it.
    if (CanBeDestroyed()) {
        m_degradationPerHit = stats != nullptr
                                  ? stats->GetActorStat(ActorStatTypes::DegradationPerHit, false)
                                  : nullptr;
        if (m_degradationPerHit == nullptr) {
            platform::Debug::LogError("[ERROR] The weapon " + name() +
                                      " have to have the stat DegradationPerHit.");
        }
    }
    m_armorPiercingStat =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::ArmorPiercing, false) : nullptr;
}

CamerasTypes Weapon::CamerasType() const {
    switch (m_camerasType) {
        case CamerasTypes::CombatDefault:
        case CamerasTypes::CombatNear:
        case CamerasTypes::CombatFar:
            return m_camerasType;
        default:
            break;
    }
    std::string_view configured = "";
    // The name found here serves only the log message; the result is CombatNear whether or not a
    // name matches.
    for (const auto& [name, value] : EnumNames(CamerasTypes{})) {
        if (value == m_camerasType)
            configured = name;
    }
    platform::Debug::LogError(platform::Format(
        "[ERROR] {0}: Camera type <b>{1}</b> is not valid for a weapon! Using {2} instead.", name(),
        std::string(configured), "CombatNear"));
    return CamerasTypes::CombatNear;
}

void Weapon::OnEquipped(EquippedStates equippedState) {
    EquipableItem::OnEquipped(equippedState);
    platform::Rigidbody* body = VisualRigidbody();
    if (body == nullptr)
        return;
    if (auto* collider = body->gameObject()->GetComponent<platform::Collider>())
        collider->SetEnabled(false);
    // A kinematic body is not moved by forces or gravity, so physics does not pull the weapon away
    // from its holder.
    body->SetIsKinematic(true);
    body->gameObject()->SetLayer(EQUIPPED_WEAPON_LAYER);
}

void Weapon::Recycle(bool /*recycleAll*/) {
    if (platform::Rigidbody* body = VisualRigidbody()) {
        if (auto* collider = body->gameObject()->GetComponent<platform::Collider>())
            collider->SetEnabled(true);
        body->SetIsKinematic(true);
    }
    // Template instances hold no handle of their own in the asset system, so
    // releasing the instance is destroying it.
    platform::Object::Destroy(gameObject());
}

bool Weapon::GetDamageDoer(IDamageDoer*& damageDoer) const {
    IDamageDoer* owner = Owner();
    // The out parameter is written on both paths, so a caller's old pointer is replaced by null
    // when the owner is missing or dead.
    damageDoer = owner != nullptr && owner->IsAlive() ? owner : nullptr;
    return damageDoer != nullptr;
}

DamageGroups Weapon::GetDamageGroup() const {
    const IDamageDoer* owner = Owner();
    if (owner == nullptr)
        return DamageGroups::All;
    // Unlike GetDamageDoer, this does not ask whether the owner is alive: a dead owner's groups
    // still count.
    return owner->GetWhichDamageGroupsDoIAffect() | m_damageGroupsToAdd;
}

float Weapon::WeaponDamageQuantity() {
    if (!m_damageStatLookedUp) {
        if (ActorStatModule* stats = GetActorStatModule())
            m_damageStat = stats->GetActorStat(ActorStatTypes::Damage, true);
        // The flag is set only once the stat is found, so a call made too early returns 0 and the
        // next one looks again.
        m_damageStatLookedUp = m_damageStat != nullptr;
    }
    return m_damageStat != nullptr ? m_damageStat->TotalValue() : 0.0f;
}

platform::GameObject* Weapon::GetGameObject() const {
    return gameObject();
}

platform::Transform* Weapon::GetDamageOriginTransform() const {
    return GetEquipableData().GetDamagePoint(transform());
}

platform::Vector3 Weapon::GetDamageOrigin() const {
    return GetDamageOriginTransform()->position();
}

float Weapon::CalculateStoppingPower() const {
    return m_stoppingPowerStat != nullptr ? m_stoppingPowerStat->TotalValue() : 0.0f;
}

float Weapon::GetArmorPiercingNormalizedValue() const {
    return m_armorPiercingStat != nullptr ? m_armorPiercingStat->TotalValue() : 0.0f;
}

bool Weapon::IsPlayerControlled() const {
    IDamageDoer* doer = nullptr;
    // The doer is read only after GetDamageDoer returned true, which guarantees it is not null.
    return GetDamageDoer(doer) && doer->GetDamageDoerType() == DamageDoerTypes::LocalDamageDoer;
}

bool Weapon::DegradeItemPerHit(bool useDefaultStat, float degradationValue) {
    const IDamageDoer* owner = Owner();
    if ((owner != nullptr && owner->GetDamageDoerType() == DamageDoerTypes::RemoteDamageDoer) ||
        !CanBeDestroyed())
        return false;
    float amount = degradationValue;
    // A missing wear stat leaves the caller's amount in force, even when the default was asked
    // for.
    if (useDefaultStat && m_degradationPerHit != nullptr)
        amount = m_degradationPerHit->TotalValue();
    // Durability is reduced by a share of the maximum: an amount of 2 on a maximum of 50 passes
    // 0.04. A zero amount changes nothing, but the test below still reports an item that was
    // already broken.
    if (!platform::Mathf::Approximately(amount, 0.0f))
        ReduceDurability(amount / GetMaxDurability());
    return DurabilityNormalized() <= 0.0f;
}

}  // namespace game
