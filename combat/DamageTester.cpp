/*
 * Runs a configurable test hit, or a health refill, on the targets around the component's own
 * position. Update polls one button and calls DealDamageAround, while RefillHealth is a separate
 * entry point that makes the same area query but overrides health instead of queuing a hit. Both
 * copy the manager's result into Refs before touching a target, and both do nothing when there is
 * no DamageManager instance. The settings that shape the hit are members filled by Deserialize or
 * the setters and read afresh on each call, so a change applies to the next hit.
 */
#include "combat/DamageTester.h"

#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "platform/codec/JsonReader.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/Survivor.h"
#include "player/SurvivorUtils.h"
#include "realtime/ServerEntity.h"

namespace game {

REGISTER_COMPONENT(DamageTester);

namespace {

// The names that "m_damageDoerType" may have in the serialized data. The other enums get their
// tables from EnumNames, so a new doer type has to be added here by hand to be readable.
constexpr std::pair<std::string_view, DamageDoerTypes> kDoerTypeNames[] = {
    {"None", DamageDoerTypes::None},
    {"LocalDamageDoer", DamageDoerTypes::LocalDamageDoer},
    {"RemoteDamageDoer", DamageDoerTypes::RemoteDamageDoer},
};

}  // namespace

int32_t DamageTester::GetEntityId() const {
    int serverId = -1;
    if (const ServerEntity* entity = GetComponent<ServerEntity>())
        entity->TryToGetServerId(serverId);
    return serverId;
}

platform::Vector3 DamageTester::GetDamageOrigin() const {
    return transform()->position();
}

int DamageTester::DealDamageAround() {
    DamageManager* manager = DamageManager::Instance();
    if (manager == nullptr)
        return 0;
    const std::vector<DamageTarget*>* found = nullptr;
    DamageTarget* nearest = nullptr;
    // The list comes back through found, which starts as null so that a query that sets nothing
    // ends in the early return. The nearest target is also handed back but plays no part here.
    manager->GetDamageTargetsInArea(transform()->position(), DAMAGE_AREA, m_damageGroups, found,
                                    nearest, gameObject(), false, false);
    if (found == nullptr)
        return 0;
    // Queuing may run other queries: the reusable list is copied first.
    std::vector<platform::Ref<DamageTarget>> targets(found->begin(), found->end());
    int queued = 0;
    for (const auto& ref : targets) {
        // The Ref is resolved on each turn, so a target that went away while earlier ones were
        // being hit is skipped rather than dereferenced.
        DamageTarget* target = ref.Get();
        if (target == nullptr)
            continue;
        // The search goes up through the parents, so a target on a body part still finds its
        // survivor. Targets without a Survivor pass this test.
        if (const Survivor* survivor = target->gameObject()->GetComponentInParent<Survivor>(true);
            survivor != nullptr && !survivor->IsLocalPlayer())
            continue;
        // Worked out per target, since armor differs between them. The damage carries both this
        // reduced amount and the raw one.
        const float reduced =
            target->GetDamageQuantityReducedByArmor(m_rawDamage, m_damageType, m_armorPiercing);
        const Damage damage(
            TEST_ATTACK_ID, target->Id(), m_damageDoerType, m_damageGroups, transform()->position(),
            m_weaponType, m_fxMaterial, m_fxHitType, m_weaponDeathType, m_amputableOptionType,
            target, target->GetDamageCenter(), m_direction, reduced, m_rawDamage, m_attackDirection,
            m_hitForce, m_fxHitIntensity, m_damageType, m_deathHitPresetType, m_isCritic,
            m_stoppingPowerQuantity, platform::Random::value());
        target->AccumulateDamage(damage);
        ++queued;
    }
    return queued;
}

void DamageTester::RefillHealth() {
    DamageManager* manager = DamageManager::Instance();
    if (manager == nullptr)
        return;
    const std::vector<DamageTarget*>* found = nullptr;
    DamageTarget* nearest = nullptr;
    // The same groups and radius as for a hit, but without the survivor test of DealDamageAround,
    // so survivors other than the local player are refilled too.
    manager->GetDamageTargetsInArea(transform()->position(), DAMAGE_AREA, m_damageGroups, found,
                                    nearest, gameObject(), false, false);
    if (found == nullptr)
        return;
    std::vector<platform::Ref<DamageTarget>> targets(found->begin(), found->end());
    for (const auto& ref : targets) {
        // The override sets the health it carries: the maximum refills it
        // (the missing amount alone would set the health to that amount).
        if (DamageTarget* target = ref.Get())
            SurvivorUtils::OnlineOverrideHealth(*target, target->GetMaxHealth(), false);
    }
}

void DamageTester::Update() {
    const platform::InputPlayer* system =
        platform::Input::GetPlayer(platform::Input::SYSTEM_PLAYER_ID);
    // GetButtonDown reports the press and not the hold, so one key press gives one round of
    // damage.
    if (system != nullptr && system->GetButtonDown(DAMAGE_KEY_ACTION))
        DealDamageAround();
}

void DamageTester::Deserialize(platform::JsonReader& reader) {
    reader.Optional("m_rawDamage", m_rawDamage);
    reader.Optional("m_armorPiercing", m_armorPiercing);
    reader.OptionalEnum("m_damageDoerType", m_damageDoerType, kDoerTypeNames);
    reader.Optional("m_direction", m_direction);
    reader.OptionalEnum("m_attackDirection", m_attackDirection, EnumNames(AttackDirections{}));
    reader.OptionalEnum("m_hitForce", m_hitForce, EnumNames(HitForceTypes{}));
    reader.OptionalEnum("m_fxHitIntensity", m_fxHitIntensity, EnumNames(FXHitIntensities{}));
    reader.OptionalEnum("m_damageType", m_damageType, EnumNames(DamageTypes{}));
    reader.OptionalEnum("m_deathHitPresetType", m_deathHitPresetType,
                        EnumNames(DeathHitPresetTypes{}));
    reader.Optional("m_isCritic", m_isCritic);
    reader.Optional("m_stoppingPowerQuantity", m_stoppingPowerQuantity);
    reader.OptionalEnum("m_damageGroups", m_damageGroups, EnumNames(DamageGroups{}));
    reader.OptionalEnum("m_weaponType", m_weaponType, EnumNames(DamageSourceTypes{}));
    reader.OptionalEnum("m_fxMaterial", m_fxMaterial, EnumNames(FXMaterials{}));
    reader.OptionalEnum("m_fxHitType", m_fxHitType, EnumNames(FXHitTypes{}));
    reader.OptionalEnum("m_weaponDeathType", m_weaponDeathType, EnumNames(DeathType{}));
    reader.OptionalEnum("m_amputableOptionType", m_amputableOptionType,
                        EnumNames(AmputableOptionTypes{}));
    reader.OptionalEnum("m_myDamageGroup", m_myDamageGroup, EnumNames(DamageGroups{}));
}

}  // namespace game
