/*
 * Moves the health of a destroyable object between its behaviour and the match or level records.
 * On the way out the behaviour fills the record's health; on the way in the base class reads a
 * server record first, and the resulting health goes to the damage target on binding or to the
 * behaviour on an update. DEFAULT_HEALTH marks a record without a stored health.
 */
#include "realtime/DestroyableEntity.h"

#include "combat/BasicDamageTarget.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/IDestroyableEntityBehaviour.h"

namespace game {

REGISTER_COMPONENT(DestroyableEntity);

IDestroyableEntityBehaviour* DestroyableEntity::Behaviour() {
    return GetComponent<IDestroyableEntityBehaviour>();
}

void DestroyableEntity::Awake() {
    ServerEntity::Awake();
    if (Behaviour() == nullptr)
        platform::Debug::LogError(
            platform::Format("[ERROR] A {0} require a component which implement: {1}",
                             "DestroyableEntity", "IDestroyableEntityBehaviour"));
}

void DestroyableEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                            ServerEntityModificationTypes modificationType,
                                            platform::BinaryWriter& writer) {
    ServerEntity::WriteBytesForServer(record, delta, modificationType, writer);
    const IDestroyableEntityBehaviour* behaviour = Behaviour();
    // A plain modification skips this, so the record's health is not reset to the maximum.
    if (behaviour != nullptr && modificationType != ServerEntityModificationTypes::Modification)
        record.health = behaviour->GetMaxHealth();
}

void DestroyableEntity::WriteBytesForLocal(MatchEntityData& record,
                                           platform::BinaryWriter& /*writer*/) {
    const IDestroyableEntityBehaviour* behaviour = Behaviour();
    // An untouched object leaves the record's health as it was, so a default there still reads
    // back as whole.
    if (behaviour != nullptr && behaviour->StateHasChanged())
        record.health = behaviour->GetHealth();
}

bool DestroyableEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                            platform::BinaryReader* reader) {
    if (!ServerEntity::ReadBytesFromServer(record, isUpdate, reader))
        return false;
    IDestroyableEntityBehaviour* behaviour = Behaviour();
    if (behaviour == nullptr)
        return true;
    const float health = ServerEntityData().health;
    if (isUpdate) {
        behaviour->SetHealthFromDataSource(health);
        return true;
    }
    if (BasicDamageTarget* target = GetComponent<BasicDamageTarget>()) {
        // The maximum has to be set before the override: with a maximum of 100 and a stored 40,
        // the target is initialised with 100 and then set to 40.
        target->Initialize(behaviour->GetMaxHealth());
        // A record that never stored a health keeps the full health.
        if (health != MatchEntityData::DEFAULT_HEALTH)
            target->OverrideHealth(health, true);
    }
    return true;
}

bool DestroyableEntity::ReadBytesFromLocal(const MatchEntityData& record,
                                           platform::BinaryReader* /*reader*/) {
    // A record nothing was saved in leaves the object whole.
    if (IDestroyableEntityBehaviour* behaviour = Behaviour();
        behaviour != nullptr && record.health != MatchEntityData::DEFAULT_HEALTH)
        behaviour->SetHealthFromDataSource(record.health);
    return true;
}

}  // namespace game
