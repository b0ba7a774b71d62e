// The parameter of the shot packet (op code Shot): one shot of a local
// player's ranged weapon, carried to the peers so that the shooter's copy of
// the weapon on every other device fires the same projectiles. The burst
// module fills it; the packet layer writes and reads the binary payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "items/definitions/ItemIds.h"
#include "platform/math/Vector3.h"
#include "realtime/RTPacket.h"

namespace platform {
class BinaryWriter;
}

namespace game {

class ShotPacketParameter : public RTPacketParameter {
public:
    // Int32 shooter, Int32 weapon, two vectors and the target flag.
    static constexpr size_t BASE_SIZE = 4 + 4 + 12 + 12 + 1;
    // Plus Int16 random value and Int16 spread.
    static constexpr size_t MULTISHOT_SIZE = BASE_SIZE + 2 + 2;
    // Plus UInt16 target id and the target offset.
    static constexpr size_t TARGET_SIZE = BASE_SIZE + 2 + 12;

    int32_t ShooterId = -1;
    ItemIds WeaponId = ItemIds::None;
    platform::Vector3 ShotOrigin;
    platform::Vector3 ShotDirection;
    // Both travel as hundredths, rounded half to even.
    float RandomValue = 0.0f;
    float Spread = 0.0f;
    // Chooses the layout: set it from UsesMultishotLayout, never from the
    // shot's own projectile count, or peers misread the payload.
    bool Multishot = false;
    bool HasTarget = false;
    // Travels in 16 bits: -1 arrives as 65535.
    int32_t TargetId = -1;
    platform::Vector3 TargetOffset;

    // Shooter and target -1, no weapon, every vector and value zero, no
    // flags, no sender.
    void Recycle(bool recycleAll) override;

    // The rule both ends share: a weapon whose item definition has a
    // ProjectilesPerShot stat with a base value above 1 sends the multishot
    // layout. Modifiers do not count, as the reader cannot see them. False
    // without an item database or a definition for the id.
    static bool UsesMultishotLayout(ItemIds weaponId);
    // The payload length of a layout.
    static size_t PayloadSize(bool multishot, bool hasTarget);

    // The payload, little-endian: Int32 shooter, Int32 weapon, origin and
    // direction (3 floats each), Boolean target flag; then for a multishot
    // Int16 random value x 100 and Int16 spread x 100, else with a target
    // UInt16 target id and the offset (3 floats). A multishot carries no
    // target bytes, though its flag travels as it is.
    void Serialize(platform::BinaryWriter& writer) const;
    std::vector<uint8_t> ToBytes() const;
    // Reads a payload laid out by UsesMultishotLayout(weapon id). False,
    // with the parameter unchanged and `error` naming the fault, for a
    // length that matches no layout (33, 37 or 47 bytes) or not the one the
    // weapon and the target flag call for, or a vector that is not finite.
    bool FromBytes(std::span<const uint8_t> payload, std::string& error);
    // The same with the layout given (for a reader that already knows it).
    bool FromBytes(std::span<const uint8_t> payload, bool multishot, std::string& error);
};

// The packet asset of op code Shot (binary).
class ShotPacketSO : public RTPacketSO<ShotPacketParameter> {
public:
    ShotPacketSO() : RTPacketSO(RTOpCodes::Shot, RTPacketContentType::Bytes, "ShotPacketSO") {}

protected:
    void WriteBytes(const ShotPacketParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override;
    bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                   ShotPacketParameter& parameterInbox, std::string& error) override;
};

}  // namespace game
