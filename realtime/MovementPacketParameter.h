// The movement packets of a match: a survivor's movement (op code
// PlayerMovement) and a creature's (op code NPCMovement), sent up to 30 times
// a second per moving entity by the device that runs it and read by the
// movement sync of its copies on the other devices. Decoding allocates
// nothing: the asset's inbox is refilled in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/math/Vector3.h"
#include "realtime/RTPacket.h"

namespace platform {
class BinaryReader;
class BinaryWriter;
}  // namespace platform

namespace game {

// What both movement records carry: the stream position, the timing and the
// pose of the moving entity.
class BaseMovementParameter : public RTPacketParameter {
public:
    // The packet's place in its sender's stream (0, 1, 2, ...); -1 before one
    // is set.
    int32_t Index = -1;
    // The sender's send timer when it sent: the receivers' interpolation step.
    float SecondsSincePreviousSent = 0.0f;
    // The server time of sending, Unix milliseconds.
    int64_t TimeStamp = 0;
    bool HasPositionChanged = false;
    platform::Vector3 Position;
    bool HasRotationChanged = false;
    // Euler angles in degrees, each in [0, 360) as the sender takes them.
    platform::Vector3 Rotation;
    // The moving entity's server id; travels in 16 bits, so -1 arrives as 65535.
    int32_t EntityId = -1;

    // Index -1, no timing, zero position and rotation, rotation flag off; the
    // position flag and the entity id stay.
    void Recycle(bool recycleAll) override;
    // Everything but EntityId, the sender and receive time included.
    void CopyFrom(const BaseMovementParameter& source);
    std::string ToString() const;
};

// A survivor's movement: the pose plus what the animation of its copies needs
// (velocity, both sticks, aiming, crouching, a forced movement direction).
class PlayerMovementParameter : public BaseMovementParameter {
public:
    // The mandatory part: flag byte, index word, UInt16 entity id, the
    // compact send interval and the Int64 time stamp.
    static constexpr size_t MIN_SIZE = 1 + 4 + 2 + 2 + 8;
    // Every group present and all three rotation angles.
    static constexpr size_t FULL_SIZE = MIN_SIZE + 12 + 2 + 4 + 6 + 8 + 10 + 8;
    // The range of the compact send interval, of the velocity components and
    // of the aiming stick and direction components.
    static constexpr float MAX_SECONDS_SINCE_PREVIOUS_SENT = 3.0f;
    static constexpr float MAX_VELOCITY = 10.0f;
    static constexpr float MAX_AIMING = 3.0f;
    // The x and z rotations travel only when one of them is further than this
    // from 0 degrees.
    static constexpr float ROTATION_XZ_THRESHOLD = 0.01f;

    bool HasVelocityChanged = false;
    // Metres per second.
    platform::Vector3 Velocity;
    bool HasMovementAxisChanged = false;
    // The movement stick.
    platform::Vector2 MovementAxis;
    bool IsAiming = false;
    // Covers AimingDirection too.
    bool HasAimingAxisChanged = false;
    // The aiming stick.
    platform::Vector2 AimingAxis;
    platform::Vector3 AimingDirection;
    bool IsMovementDirectionOverriden = false;
    // Only x and z travel; y reads back as 0.
    platform::Vector3 OverrideMovementDirection;
    bool IsCrouching = false;

    // The base's recycling, and every added field cleared.
    void Recycle(bool recycleAll) override;
    // CopyFrom plus every added field.
    void Clone(const PlayerMovementParameter& source);

    // Whether the index word announces the x and z rotations.
    bool SendsFullRotation() const;
    // The payload length of this record as it would be written.
    size_t PayloadSize() const;
    // Flag byte (bit 0 position, 1 crouching, 2 aiming, 3 direction
    // overridden, 4 aiming axis, 5 movement axis, 6 velocity, 7 rotation),
    // Int32 index with bit 31 announcing the x and z rotations, UInt16 entity
    // id, the send interval as a compact float over [0, 3], Int64 time stamp;
    // then the groups the flags announce: position (3 floats), rotation y as
    // a compact angle (then x and z when bit 31), velocity (3 compact floats
    // over [-10, 10]), movement axis (2 floats), aiming axis and direction
    // (5 compact floats over [-3, 3]), overridden direction x and z (floats).
    void Serialize(platform::BinaryWriter& writer) const;
    // False, with the record unchanged and `error` naming the fault, for a
    // payload whose length is not the one its flags announce or that holds a
    // float that is not finite. Absent groups keep their recycled values.
    bool FromBytes(std::span<const uint8_t> payload, std::string& error);
};

// A creature's movement: always the full pose and velocity.
class NPCMovementParameter : public BaseMovementParameter {
public:
    // Int32 index, UInt16 entity id, float interval, Int64 time stamp,
    // position, rotation flag, rotation, moving flag, velocity.
    static constexpr size_t PAYLOAD_SIZE = 4 + 2 + 4 + 8 + 12 + 1 + 12 + 1 + 12;

    platform::Vector3 Velocity;
    bool IsMoving = false;

    void Recycle(bool recycleAll) override;
    // CopyFrom plus the velocity and the moving flag.
    void Clone(const NPCMovementParameter& source);
    std::string ToString() const;

    // The rotation is written whatever its flag says; the position flag does
    // not travel.
    void Serialize(platform::BinaryWriter& writer) const;
    // Reading sets HasPositionChanged. False, with the record unchanged and
    // `error` naming the fault, for a payload that is not PAYLOAD_SIZE bytes
    // or holds a float that is not finite.
    bool FromBytes(std::span<const uint8_t> payload, std::string& error);
};

// The packet asset of op code PlayerMovement (binary).
class PlayerMovementPacketSO : public RTPacketSO<PlayerMovementParameter> {
public:
    PlayerMovementPacketSO()
        : RTPacketSO(RTOpCodes::PlayerMovement, RTPacketContentType::Bytes,
                     "PlayerMovementPacketSO") {}

protected:
    void WriteBytes(const PlayerMovementParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override;
    bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                   PlayerMovementParameter& parameterInbox, std::string& error) override;
};

// The packet asset of op code NPCMovement (binary).
class NpcMovementPacketSO : public RTPacketSO<NPCMovementParameter> {
public:
    NpcMovementPacketSO()
        : RTPacketSO(RTOpCodes::NPCMovement, RTPacketContentType::Bytes, "NpcMovementPacketSO") {}

protected:
    void WriteBytes(const NPCMovementParameter& parameter, platform::BinaryWriter& writer,
                    std::string& json) override;
    bool ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                   NPCMovementParameter& parameterInbox, std::string& error) override;
};

}  // namespace game
