// Test support: a survivor's and a creature's movement packets written as a
// device's movement sync writes them, for tests that send or replay them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/BinaryStream.h"
#include "realtime/MovementPacketParameter.h"

namespace game {

class PlayerMovementBytes : public PlayerMovementPacketSO {
public:
    std::vector<uint8_t> Bytes(const PlayerMovementParameter& sample) {
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        std::string json;
        WriteBytes(sample, writer, json);
        return bytes;
    }
};

class NpcMovementBytes : public NpcMovementPacketSO {
public:
    std::vector<uint8_t> Bytes(const NPCMovementParameter& sample) {
        std::vector<uint8_t> bytes;
        platform::BinaryWriter writer(bytes);
        std::string json;
        WriteBytes(sample, writer, json);
        return bytes;
    }
};

}  // namespace game
