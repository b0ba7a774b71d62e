// The parameter of the interaction packet (op code EntityInteraction): a
// local user's step of an interaction with an interactive world entity (a
// door, a crate), sent to the game server, which settles who interacts and
// tells every device through entity modifications.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "realtime/InteractiveEntity.h"
#include "realtime/MatchEntityData.h"
#include "realtime/RTPacket.h"

namespace game {

class InteractionPacketParameter : public RTPacketParameter {
public:
    // The server id of the interactive entity.
    int32_t EntityId = -1;
    // The server id of the entity that interacts.
    int32_t UserEntityId = -1;
    InteractionStates State = InteractionStates::None;
    // Empty when none is given.
    std::string EntityLocalId;
    std::optional<MatchEntityData> EntityData;

    // Ids -1, state None, no local id, no entity record, no sender.
    void Recycle(bool recycleAll) override;

    // {"id": EntityId, "lid": EntityLocalId, "uid": UserEntityId, "st":
    // State, "ed": the entity record}, appended to `out`; a missing local id
    // or record is written as null.
    void AppendJson(std::string& out) const;
};

// The packet asset of op code EntityInteraction (JSON text). Nothing is
// decoded on receipt: the outcome reaches the devices as entity
// modifications, so the recycled inbox is handed on unchanged.
class InteractionPacketSO : public RTPacketSO<InteractionPacketParameter> {
public:
    InteractionPacketSO()
        : RTPacketSO(RTOpCodes::EntityInteraction, RTPacketContentType::Json,
                     "InteractionPacketSO") {}

protected:
    void WriteBytes(const InteractionPacketParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override;
    bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                   InteractionPacketParameter& parameterInbox, std::string& error) override;
};

}  // namespace game
