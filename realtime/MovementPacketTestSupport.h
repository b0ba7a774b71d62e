// Test support: a survivor's and a creature's movement packets written as a
// device's movement sync writes them, for tests that send or replay them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "realtime/MovementPacketParameter.h"

namespace game {

template <class PacketSO, class Parameter>
class MovementBytes : public PacketSO {
public:
    std::vector<uint8_t> Bytes(const Parameter& sample) {
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        std::string json;
        this->WriteBytes(sample, writer, json);
        return bytes;
    }
};

using PlayerMovementBytes = MovementBytes<PlayerMovementPacketSO, PlayerMovementParameter>;
using NpcMovementBytes = MovementBytes<NpcMovementPacketSO, NPCMovementParameter>;

}  // namespace game
