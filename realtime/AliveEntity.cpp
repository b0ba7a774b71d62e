/*
 * Moves a living actor's state between its components and its match record. Going out, a creation
 * or registration fills in place and health, whereas a modification adds just immunity and the
 * sequence block. Coming in, the binding record sets up health and later ones switch immunity,
 * after which a device that does not manage the actor applies the sequence block that the managing
 * one wrote. The damage target, stat module and state switcher are optional, so they are looked up
 * on use and tested for null.
 */
#include "realtime/AliveEntity.h"

#include <cmath>
#include <cstdint>

#include "actors/stats/ActorStatModule.h"
#include "combat/BasicDamageTarget.h"
#include "items/inventory/Inventory.h"
#include "needs/LootableInventory.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/IEntitySequenceState.h"

namespace game {

REGISTER_COMPONENT(AliveEntity);

// The record's state while the actor's damage immunity is on.
static constexpr int ALIVE_ENTITY_IMMUNE_STATE = 1;

BasicDamageTarget* AliveEntity::AliveDamageTarget() {
    return GetComponent<BasicDamageTarget>();
}

float AliveEntity::HealthStatTotal() const {
    const auto* stats = GetComponent<ActorStatModule>();
    const ActorStat* health =
        stats != nullptr ? stats->GetActorStat(ActorStatTypes::Health, false) : nullptr;
    return health != nullptr ? health->TotalValue() : 1.0f;
}

void AliveEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                      ServerEntityModificationTypes modificationType,
                                      platform::BinaryWriter& writer) {
    ServerEntity::WriteBytesForServer(record, delta, modificationType, writer);
    BasicDamageTarget* target = AliveDamageTarget();
    if (modificationType != ServerEntityModificationTypes::Modification) {
        // fmod keeps the sign: 725 becomes 5, and -90 stays -90 until the step below makes it 270.
        float heading = std::fmod(transform()->rotation().eulerAngles().y, 360.0f);
        if (heading < 0.0f)
            heading += 360.0f;
        // Adding 360 to a tiny negative angle such as -0.000001 rounds to exactly 360 in a float,
        // which would break the below-360 range.
        if (heading >= 360.0f)
            heading = 0.0f;
        const platform::Vector3 position = transform()->position();
        record.th = heading;
        record.x = position.x;
        record.y = position.y;
        record.z = position.z;
        // Without a stat module the record's health is left as it came, even if there is a damage
        // target.
        if (GetComponent<ActorStatModule>() != nullptr) {
            if (modificationType == ServerEntityModificationTypes::MatchCreation)
                record.health = target != nullptr ? target->GetHealth() : HealthStatTotal();
            else
                record.health = HealthStatTotal();
        }
    }
    if (target != nullptr) {
        // The delta is touched just when record and target disagree: immune at state 0 sends 1,
        // not immune at state 1 sends 0. A state of 2 or more is left alone in either case.
        if (target->IsInvulnerable() && record.state < ALIVE_ENTITY_IMMUNE_STATE)
            delta.SetState(ALIVE_ENTITY_IMMUNE_STATE);
        else if (!target->IsInvulnerable() && record.state == ALIVE_ENTITY_IMMUNE_STATE)
            delta.SetState(0);
    }
    // The managing device is the one source of the sequence block; ReadBytesFromServer skips the
    // block under the same test.
    if (!IsManagedLocally())
        return;
    if (auto* state = GetComponent<IEntitySequenceState>()) {
        state->WriteSequenceState(writer);
    } else {
        writer.Write(static_cast<uint8_t>(0));
    }
}

void AliveEntity::WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) {
    const BasicDamageTarget* target = AliveDamageTarget();
    if (target == nullptr || !target->IsDead())
        return;
    const platform::Vector3 position = transform()->position();
    record.health = 0.0f;
    record.x = position.x;
    record.y = position.y;
    record.z = position.z;
    const auto* lootable = GetComponent<LootableInventory>();
    if (lootable != nullptr && !lootable->m_inventory.IsEmpty())
        Inventory::WriteInventory(&lootable->m_inventory, writer);
}

bool AliveEntity::ReadBytesFromLocal(const MatchEntityData& /*record*/,
                                     platform::BinaryReader* /*reader*/) {
    return true;
}

void AliveEntity::InitializeHealth() {
    auto* target = AliveDamageTarget();
    const auto* stats = GetComponent<ActorStatModule>();
    if (target == nullptr || stats == nullptr || target->Initialized())
        return;
    const ActorStat* health = stats->GetActorStat(ActorStatTypes::Health, false);
    if (health == nullptr) {
        platform::Debug::LogError("[ERROR] Entity " + gameObject()->name() +
                                  " has no Health stat: its damage target stays uninitialised");
        return;
    }
    // The maximum is a whole number: a total of 120.7 gives 120. The stored health goes in
    // afterwards, since it overrides the health that initialising sets up.
    target->Initialize(std::trunc(health->TotalValue()));
    // A record that never stored a health keeps the full health.
    const float stored = ServerEntityData().health;
    if (stored != MatchEntityData::DEFAULT_HEALTH)
        target->OverrideHealth(stored, false);
}

bool AliveEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                      platform::BinaryReader* reader) {
    if (!ServerEntity::ReadBytesFromServer(record, isUpdate, reader))
        return false;
    if (isUpdate) {
        if (BasicDamageTarget* target = AliveDamageTarget()) {
            // Testing the present immunity first keeps repeated records from setting it again. A
            // state above 1 changes nothing.
            if (record.state == ALIVE_ENTITY_IMMUNE_STATE && !target->IsInvulnerable())
                target->_SetInvulnerableWithoutServerSync(true);
            else if (record.state < ALIVE_ENTITY_IMMUNE_STATE && target->IsInvulnerable())
                target->_SetInvulnerableWithoutServerSync(false);
        }
    } else {
        InitializeHealth();
    }
    if (IsManagedLocally() || reader == nullptr)
        return true;
    auto* state = GetComponent<IEntitySequenceState>();
    if (state == nullptr) {
        platform::Debug::LogError("[ERROR] Entity " + gameObject()->name() +
                                  " received a sequence state but has no state switcher");
        return false;
    }
    return state->ReadSequenceState(*reader);
}

}  // namespace game
