/*
 * Holds a game event's state number and moves it in and out of records. A local change is stored,
 * raised to listeners and sent on; the writers copy the stored number out. Both readers go through
 * one step that overwrites the number and raises it without sending, so a received state is not
 * sent back.
 */
#include "realtime/GameEventEntity.h"

#include "platform/scene/ComponentRegistry.h"

namespace game {

REGISTER_COMPONENT(GameEventEntity);

void GameEventEntity::SetState(int32_t state) {
    if (state == m_state)
        return;
    // Stored before the two calls below, so listeners and writers see the new number.
    m_state = state;
    OnStateChange.Invoke(m_state);
    ModifyEntity(ServerEntityModificationTypes::Modification, -1);
}

void GameEventEntity::WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                                          ServerEntityModificationTypes modificationType,
                                          platform::BinaryWriter& writer) {
    ServerEntity::WriteBytesForServer(record, delta, modificationType, writer);
    record.state = m_state;
    if (modificationType == ServerEntityModificationTypes::Modification)
        delta.SetState(m_state);
}

void GameEventEntity::WriteBytesForLocal(MatchEntityData& record,
                                         platform::BinaryWriter& /*writer*/) {
    record.state = m_state;
}

void GameEventEntity::TakeStateFrom(const MatchEntityData& record) {
    m_state = record.state;
    OnStateChange.Invoke(m_state);
}

bool GameEventEntity::ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                                          platform::BinaryReader* reader) {
    // The base has to take the record first, as the merged data is read next; if it refuses, the
    // state stays.
    if (!ServerEntity::ReadBytesFromServer(record, isUpdate, reader))
        return false;
    // The merged record: an update that carries no state keeps the known one.
    TakeStateFrom(ServerEntityData());
    return true;
}

bool GameEventEntity::ReadBytesFromLocal(const MatchEntityData& record,
                                         platform::BinaryReader* /*reader*/) {
    TakeStateFrom(record);
    return true;
}

}  // namespace game
