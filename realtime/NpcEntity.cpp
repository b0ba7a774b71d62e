#include "realtime/NpcEntity.h"

#include <cmath>
#include <cstdint>

#include "combat/BasicDamageTarget.h"
#include "creatures/EnemyDifficultyLevelModule.h"
#include "creatures/NpcInitBootstrap.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(NpcEntity);
REGISTER_COMPONENT(SurvivorNPCEntity);

void NpcEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                    ServerEntityModificationTypes modificationType,
                                    platform::BinaryWriter& writer) {
    AliveEntity::WriteBytesForServer(record, delta, modificationType, writer);
    const auto* difficulty = GetComponent<EnemyDifficultyLevelModule>();
    const auto* bootstrap = GetComponent<NpcInitBootstrap>();
    if (difficulty != nullptr && !difficulty->IsDifficultySet())
        platform::Debug::LogError(
            "[ERROR] Difficulty must be set before writing data to the server. We will sent 0");
    writer.Write(static_cast<uint8_t>(difficulty != nullptr ? difficulty->DifficultyLevel() : 0));
    writer.Write(
        static_cast<uint8_t>(difficulty != nullptr ? difficulty->PlayerCountWhenNpcSpawned() : 0));
    writer.Write(static_cast<uint8_t>(bootstrap != nullptr && bootstrap->AutoRecycle() ? 1 : 0));
}

bool NpcEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                    platform::BinaryReader* reader) {
    if (!AliveEntity::ReadBytesFromServer(record, isUpdate, reader))
        return false;
    if (reader == nullptr || IsManagedLocally())
        return true;
    const uint8_t level = reader->ReadByte();
    const uint8_t players = reader->ReadByte();
    const uint8_t autoRecycle = reader->ReadByte();
    if (!reader->Ok())
        return false;
    if (auto* bootstrap = GetComponent<NpcInitBootstrap>())
        bootstrap->SetAutoRecycle(autoRecycle != 0);
    auto* difficulty = GetComponent<EnemyDifficultyLevelModule>();
    if (difficulty == nullptr || !difficulty->Initialize(level, players))
        return true;
    if (BasicDamageTarget* target = AliveDamageTarget()) {
        if (target->Initialized())
            target->Recycle(false);
        target->Initialize(std::trunc(HealthStatTotal()));
        const float stored = ServerEntityData().health;
        if (stored != MatchEntityData::DEFAULT_HEALTH)
            target->OverrideHealth(stored, true);
    }
    return true;
}

}  // namespace game
