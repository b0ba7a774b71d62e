#include "realtime/AliveEntity.h"

#include <cmath>
#include <cstdint>

#include "actors/stats/ActorStatModule.h"
#include "combat/BasicDamageTarget.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"
#include "realtime/IEntitySequenceState.h"

namespace game {

REGISTER_COMPONENT(AliveEntity);

// TODO: position, heading and invulnerability of the record come with the
// match's entity data.

void AliveEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                      ServerEntityModificationTypes modificationType,
                                      platform::BinaryWriter& writer) {
    ServerEntity::WriteBytesForServer(record, delta, modificationType, writer);
    if (!IsManagedLocally())
        return;
    if (auto* state = GetComponent<IEntitySequenceState>()) {
        state->WriteSequenceState(writer);
    } else {
        writer.Write(static_cast<uint8_t>(0));
    }
}

void AliveEntity::InitializeHealth() {
    auto* target = GetComponent<BasicDamageTarget>();
    const auto* stats = GetComponent<ActorStatModule>();
    if (target == nullptr || stats == nullptr || target->Initialized())
        return;
    const ActorStat* health = stats->GetActorStat(ActorStatTypes::Health, false);
    if (health == nullptr) {
        platform::Debug::LogError("[ERROR] Entity " + gameObject()->name() +
                                  " has no Health stat: its damage target stays uninitialised");
        return;
    }
    target->Initialize(std::trunc(health->TotalValue()));
    // A record that never stored a health keeps the full health.
    const float stored = ServerEntityData().health;
    if (stored >= 0.0f)
        target->OverrideHealth(stored, true);
}

bool AliveEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                      platform::BinaryReader* reader) {
    if (!ServerEntity::ReadBytesFromServer(record, isUpdate, reader))
        return false;
    if (!isUpdate)
        InitializeHealth();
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
