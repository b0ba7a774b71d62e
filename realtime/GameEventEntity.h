// The networked entity of a scripted game event (a horde): the event's state
// number travels in the record's state, so every device of the match and the
// saved level state follow the event.
#pragma once

#include <cstdint>

#include "platform/core/Event.h"
#include "realtime/ServerEntity.h"

namespace game {

class GameEventEntity : public ServerEntity {
public:
    int32_t State() const { return m_state; }
    // A different state is stored, raised through OnStateChange and sent to
    // the match as a Modification with no source; the same state does
    // nothing.
    void SetState(int32_t state);

    // Raised with the new state when it is set here and whenever a record
    // (from the match or the level state) brings one, changed or not.
    platform::Event<int32_t> OnStateChange;

    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;
    bool ReadBytesFromLocal(const MatchEntityData& record, platform::BinaryReader* reader) override;

protected:
    // The record's state is the event's; a Modification puts it into the
    // delta as well, so the change reaches the match. No bytes.
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;
    void WriteBytesForLocal(MatchEntityData& record, platform::BinaryWriter& writer) override;

private:
    void TakeStateFrom(const MatchEntityData& record);

    int32_t m_state = MatchEntityData::DEFAULT_STATE;
};

}  // namespace game
