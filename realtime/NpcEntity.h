// The networked entity of a creature: the living actor's record and, after
// it, the creature's difficulty level, the number of players when it spawned
// and whether its bootstrap recycles it by itself, so a creature the host
// spawned is as strong on every device of the match.
#pragma once

#include "realtime/AliveEntity.h"

namespace game {

class NpcEntity : public AliveEntity {
public:
    // The alive part; then, on a device that does not manage the creature,
    // the bootstrap takes the received recycling flag, and when the received
    // difficulty changes the creature's (EnemyDifficultyLevelModule::
    // Initialize) its damage target starts again from the Health stat's new
    // total with the record's health, clamped. False when the three bytes
    // are missing.
    bool ReadBytesFromServer(const MatchEntityData& record, bool isUpdate,
                             platform::BinaryReader* reader) override;

protected:
    // The alive part, then three bytes: difficulty level, player count when
    // spawned, automatic recycling (1 or 0). An unset difficulty is logged
    // and written as it stands.
    void WriteBytesForServer(MatchEntityData& record, MatchEntityDelta& delta,
                             ServerEntityModificationTypes modificationType,
                             platform::BinaryWriter& writer) override;
};

// The networked entity of a human NPC: exactly the living actor's record.
class SurvivorNPCEntity : public AliveEntity {};

}  // namespace game
