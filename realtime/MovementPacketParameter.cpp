/*
 * Turns the movement updates of players and creatures into binary payloads and back. The player
 * form opens with a flag byte and an index word that tell which groups follow, so its length
 * varies, and writer, reader and size table must agree on the groups and their order; the creature
 * form has one fixed length. Both readers fill a local record, check it, and replace the target as
 * the last step, so a refused payload leaves the target as it was and puts the reason in error.
 * The packet assets at the end pass their calls on to these methods.
 */
#include "realtime/MovementPacketParameter.h"

#include <cmath>
#include <utility>

#include "platform/core/Format.h"
#include "platform/io/BinaryStream.h"
#include "realtime/PacketVector3.h"
#include "save/SerializationExt.h"

namespace game {

namespace {

// The bit positions are part of the wire format: moving one makes devices with different builds
// misread each other. Six of the bits announce a group of bytes further on in the payload.
constexpr uint8_t kMovementPositionBit = 1 << 0;
// Crouching and aiming are complete in their bits; no bytes follow for them, so they play no part
// in the payload's length.
constexpr uint8_t kMovementCrouchingBit = 1 << 1;
constexpr uint8_t kMovementAimingBit = 1 << 2;
constexpr uint8_t kMovementDirectionOverriddenBit = 1 << 3;
constexpr uint8_t kMovementAimingAxisBit = 1 << 4;
constexpr uint8_t kMovementAxisBit = 1 << 5;
constexpr uint8_t kMovementVelocityBit = 1 << 6;
constexpr uint8_t kMovementRotationBit = 1 << 7;
// All eight flag bits are taken, so this one borrows the top bit of the index word. That leaves 31
// bits for the index, and values from 0 to 2147483647 survive the trip.
constexpr uint32_t kMovementFullRotationBit = 0x80000000u;

// The engine's vector text: components with two decimals.
std::string MovementVectorText(const platform::Vector3& v) {
    return platform::Format("({0:F2}, {1:F2}, {2:F2})", v.x, v.y, v.z);
}

// NaN and both infinities fail this test.
bool IsFiniteMovementAxis(const platform::Vector2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The payload length the flag byte and the index word announce.
size_t PlayerMovementSize(uint8_t flags, bool fullRotation) {
    // Starts from the part that is present in every packet and adds the announced groups. Position
    // and a rotation about y alone add 12 + 2 = 14 bytes; with all three angles it is 12 + 6 = 18.
    // The numbers must match what Serialize writes, because FromBytes refuses any other length.
    size_t size = PlayerMovementParameter::MIN_SIZE;
    if (flags & kMovementPositionBit)
        size += 12;
    if (flags & kMovementRotationBit)
        size += fullRotation ? 6 : 2;
    // Three components of two bytes, against four bytes per component for the position and the
    // movement axis.
    if (flags & kMovementVelocityBit)
        size += 6;
    if (flags & kMovementAxisBit)
        size += 8;
    // Five two-byte values: two for the aiming axis and three for the aiming direction.
    if (flags & kMovementAimingAxisBit)
        size += 10;
    // Two full floats, x and z; the y component does not travel.
    if (flags & kMovementDirectionOverriddenBit)
        size += 8;
    return size;
}

}  // namespace

// ---- BaseMovementParameter ----

void BaseMovementParameter::Recycle(bool recycleAll) {
    RTPacketParameter::Recycle(recycleAll);
    // Marks the parameter as holding no numbered update yet, since 0 is an index that can be sent.
    Index = -1;
    Position = platform::Vector3();
    Rotation = platform::Vector3();
    HasRotationChanged = false;
    SecondsSincePreviousSent = 0.0f;
    TimeStamp = 0;
}

// Copies the shared movement state along with the sender and receive time. The Clone methods of
// both derived types build on it and add their own fields, so a new field here reaches them
// without further change.
void BaseMovementParameter::CopyFrom(const BaseMovementParameter& source) {
    SenderPeerId = source.SenderPeerId;
    ReceivedDate = source.ReceivedDate;
    Index = source.Index;
    Position = source.Position;
    HasRotationChanged = source.HasRotationChanged;
    Rotation = source.Rotation;
    SecondsSincePreviousSent = source.SecondsSincePreviousSent;
    HasPositionChanged = source.HasPositionChanged;
    TimeStamp = source.TimeStamp;
}

std::string BaseMovementParameter::ToString() const {
    return platform::Format(
        "{0}: {1}, {2}: {3}, {4}: {5}, {6}: {7}, {8}: {9}, {10}: {11}, {12}: {13}", "Index", Index,
        "SecondsSincePreviousSent", SecondsSincePreviousSent, "TimeStamp", TimeStamp, "Position",
        MovementVectorText(Position), "HasRotationChanged", HasRotationChanged, "Rotation",
        MovementVectorText(Rotation), "EntityId", EntityId);
}

// ---- PlayerMovementParameter ----

void PlayerMovementParameter::Recycle(bool recycleAll) {
    // The base part goes first, then the player's own fields. A parameter that is used again would
    // otherwise show the previous update's aim or velocity in groups the next one does not set.
    BaseMovementParameter::Recycle(recycleAll);
    HasVelocityChanged = false;
    Velocity = platform::Vector3();
    HasMovementAxisChanged = false;
    MovementAxis = platform::Vector2();
    IsAiming = false;
    HasAimingAxisChanged = false;
    AimingAxis = platform::Vector2();
    AimingDirection = platform::Vector3();
    IsMovementDirectionOverriden = false;
    OverrideMovementDirection = platform::Vector3();
    IsCrouching = false;
}

// Flags and values are copied together: a value without its flag would not be sent, and a flag
// without its value would announce stale data.
void PlayerMovementParameter::Clone(const PlayerMovementParameter& source) {
    CopyFrom(source);
    HasVelocityChanged = source.HasVelocityChanged;
    Velocity = source.Velocity;
    HasMovementAxisChanged = source.HasMovementAxisChanged;
    MovementAxis = source.MovementAxis;
    IsAiming = source.IsAiming;
    HasAimingAxisChanged = source.HasAimingAxisChanged;
    AimingAxis = source.AimingAxis;
    AimingDirection = source.AimingDirection;
    IsMovementDirectionOverriden = source.IsMovementDirectionOverriden;
    OverrideMovementDirection = source.OverrideMovementDirection;
    IsCrouching = source.IsCrouching;
}

// A tilt about x or z beyond the threshold needs all three angles; below it both are dropped and
// the receiver sees them as untilted. Because the test is negated, a NaN angle also counts as a
// full rotation.
bool PlayerMovementParameter::SendsFullRotation() const {
    // Decided by the angles alone, whether or not the rotation travels.
    return !(std::fabs(Rotation.x) <= ROTATION_XZ_THRESHOLD &&
             std::fabs(Rotation.z) <= ROTATION_XZ_THRESHOLD);
}

// Gives the length Serialize would produce without writing anything. Crouching and aiming are left
// out because they add no bytes. A new group has to be added here, in PlayerMovementSize, in
// Serialize and in FromBytes.
size_t PlayerMovementParameter::PayloadSize() const {
    uint8_t flags = 0;
    if (HasPositionChanged)
        flags |= kMovementPositionBit;
    if (HasRotationChanged)
        flags |= kMovementRotationBit;
    if (HasVelocityChanged)
        flags |= kMovementVelocityBit;
    if (HasMovementAxisChanged)
        flags |= kMovementAxisBit;
    if (HasAimingAxisChanged)
        flags |= kMovementAimingAxisBit;
    if (IsMovementDirectionOverriden)
        flags |= kMovementDirectionOverriddenBit;
    return PlayerMovementSize(flags, SendsFullRotation());
}

void PlayerMovementParameter::Serialize(platform::BinaryWriter& writer) const {
    uint8_t flags = 0;
    if (HasPositionChanged)
        flags |= kMovementPositionBit;
    if (IsCrouching)
        flags |= kMovementCrouchingBit;
    if (IsAiming)
        flags |= kMovementAimingBit;
    if (IsMovementDirectionOverriden)
        flags |= kMovementDirectionOverriddenBit;
    if (HasAimingAxisChanged)
        flags |= kMovementAimingAxisBit;
    if (HasMovementAxisChanged)
        flags |= kMovementAxisBit;
    if (HasVelocityChanged)
        flags |= kMovementVelocityBit;
    if (HasRotationChanged)
        flags |= kMovementRotationBit;
    const bool fullRotation = SendsFullRotation();
    // Clears the top bit before it may be set again, so a negative index cannot pass for the full
    // rotation mark.
    uint32_t indexWord = static_cast<uint32_t>(Index) & ~kMovementFullRotationBit;
    if (fullRotation)
        indexWord |= kMovementFullRotationBit;

    // Flags and index word must come first: the reader needs both to work out the length before it
    // reads anything else.
    writer.Write(flags);
    writer.Write(indexWord);
    // Two bytes hold ids from 0 to 65535; a larger one would wrap around, 65536 becoming 0.
    writer.Write(static_cast<uint16_t>(EntityId));
    // Packed against a fixed range. The reader has to pass the same two limits, or the value comes
    // out on a different scale; the same holds for velocity and aim below.
    SerializationExt::WriteLowPrecisionFloat(writer, SecondsSincePreviousSent, 0.0f,
                                             MAX_SECONDS_SINCE_PREVIOUS_SENT);
    writer.Write(TimeStamp);
    if (HasPositionChanged)
        WriteVector3(writer, Position);
    if (HasRotationChanged) {
        // The y angle leads, so the short form is simply the start of the full one and the reader
        // can stop after it.
        SerializationExt::WriteLowPrecisionAngle(writer, Rotation.y);
        if (fullRotation) {
            SerializationExt::WriteLowPrecisionAngle(writer, Rotation.x);
            SerializationExt::WriteLowPrecisionAngle(writer, Rotation.z);
        }
    }
    if (HasVelocityChanged) {
        SerializationExt::WriteLowPrecisionFloat(writer, Velocity.x, -MAX_VELOCITY, MAX_VELOCITY);
        SerializationExt::WriteLowPrecisionFloat(writer, Velocity.y, -MAX_VELOCITY, MAX_VELOCITY);
        SerializationExt::WriteLowPrecisionFloat(writer, Velocity.z, -MAX_VELOCITY, MAX_VELOCITY);
    }
    if (HasMovementAxisChanged) {
        // Sent as full floats, unlike velocity and aim, so nothing is rounded or bound to a range
        // here; the reader has to test these for finiteness in return.
        writer.Write(MovementAxis.x);
        writer.Write(MovementAxis.y);
    }
    if (HasAimingAxisChanged) {
        SerializationExt::WriteLowPrecisionFloat(writer, AimingAxis.x, -MAX_AIMING, MAX_AIMING);
        SerializationExt::WriteLowPrecisionFloat(writer, AimingAxis.y, -MAX_AIMING, MAX_AIMING);
        // The direction shares the axis's flag, so a change of direction travels just when
        // HasAimingAxisChanged is set.
        SerializationExt::WriteLowPrecisionFloat(writer, AimingDirection.x, -MAX_AIMING,
                                                 MAX_AIMING);
        SerializationExt::WriteLowPrecisionFloat(writer, AimingDirection.y, -MAX_AIMING,
                                                 MAX_AIMING);
        SerializationExt::WriteLowPrecisionFloat(writer, AimingDirection.z, -MAX_AIMING,
                                                 MAX_AIMING);
    }
    if (IsMovementDirectionOverriden) {
        // The y component is left out; the receiver keeps the value of a new record for it.
        writer.Write(OverrideMovementDirection.x);
        writer.Write(OverrideMovementDirection.z);
    }
}

bool PlayerMovementParameter::FromBytes(std::span<const uint8_t> payload, std::string& error) {
    // Must come before the reads below, since the expected length is itself computed from the flag
    // byte and the index word.
    if (payload.size() < MIN_SIZE) {
        error = "the survivor movement payload has " + std::to_string(payload.size()) +
                " bytes, fewer than the " + std::to_string(MIN_SIZE) + " every packet carries";
        return false;
    }
    platform::BinaryReader reader(payload);
    const uint8_t flags = reader.ReadByte();
    const uint32_t indexWord = reader.ReadUInt32();
    const bool fullRotation = (indexWord & kMovementFullRotationBit) != 0;
    const size_t expected = PlayerMovementSize(flags, fullRotation);
    // An exact match is required, so surplus bytes are refused as well as missing ones. With the
    // position bit alone, for example, the payload must be MIN_SIZE + 12 bytes.
    if (payload.size() != expected) {
        error = "the survivor movement payload has " + std::to_string(payload.size()) +
                " bytes where its flags announce " + std::to_string(expected);
        return false;
    }

    // Starts from the recycled values, which absent groups keep.
    PlayerMovementParameter read;
    // Takes the rotation mark off again; left in, it would turn the index negative.
    read.Index = static_cast<int32_t>(indexWord & ~kMovementFullRotationBit);
    read.EntityId = reader.ReadUInt16();
    read.SecondsSincePreviousSent =
        SerializationExt::ReadLowPrecisionFloat(reader, 0.0f, MAX_SECONDS_SINCE_PREVIOUS_SENT);
    read.TimeStamp = reader.ReadInt64();
    read.HasPositionChanged = (flags & kMovementPositionBit) != 0;
    read.IsCrouching = (flags & kMovementCrouchingBit) != 0;
    read.IsAiming = (flags & kMovementAimingBit) != 0;
    read.IsMovementDirectionOverriden = (flags & kMovementDirectionOverriddenBit) != 0;
    read.HasAimingAxisChanged = (flags & kMovementAimingAxisBit) != 0;
    read.HasMovementAxisChanged = (flags & kMovementAxisBit) != 0;
    read.HasVelocityChanged = (flags & kMovementVelocityBit) != 0;
    read.HasRotationChanged = (flags & kMovementRotationBit) != 0;
    // From here on the groups must be read in the order Serialize writes them. Nothing in the
    // payload marks where one begins, so a swapped pair would decode to wrong values without an
    // error.
    if (read.HasPositionChanged)
        read.Position = ReadVector3(reader);
    if (read.HasRotationChanged) {
        read.Rotation.y = SerializationExt::ReadLowPrecisionAngle(reader);
        // Without the mark, x and z stay at the new record's values, which stand for no tilt.
        if (fullRotation) {
            read.Rotation.x = SerializationExt::ReadLowPrecisionAngle(reader);
            read.Rotation.z = SerializationExt::ReadLowPrecisionAngle(reader);
        }
    }
    if (read.HasVelocityChanged) {
        read.Velocity.x =
            SerializationExt::ReadLowPrecisionFloat(reader, -MAX_VELOCITY, MAX_VELOCITY);
        read.Velocity.y =
            SerializationExt::ReadLowPrecisionFloat(reader, -MAX_VELOCITY, MAX_VELOCITY);
        read.Velocity.z =
            SerializationExt::ReadLowPrecisionFloat(reader, -MAX_VELOCITY, MAX_VELOCITY);
    }
    if (read.HasMovementAxisChanged) {
        read.MovementAxis.x = reader.ReadSingle();
        read.MovementAxis.y = reader.ReadSingle();
    }
    if (read.HasAimingAxisChanged) {
        read.AimingAxis.x =
            SerializationExt::ReadLowPrecisionFloat(reader, -MAX_AIMING, MAX_AIMING);
        read.AimingAxis.y =
            SerializationExt::ReadLowPrecisionFloat(reader, -MAX_AIMING, MAX_AIMING);
        read.AimingDirection.x =
            SerializationExt::ReadLowPrecisionFloat(reader, -MAX_AIMING, MAX_AIMING);
        read.AimingDirection.y =
            SerializationExt::ReadLowPrecisionFloat(reader, -MAX_AIMING, MAX_AIMING);
        read.AimingDirection.z =
            SerializationExt::ReadLowPrecisionFloat(reader, -MAX_AIMING, MAX_AIMING);
    }
    if (read.IsMovementDirectionOverriden) {
        read.OverrideMovementDirection.x = reader.ReadSingle();
        read.OverrideMovementDirection.z = reader.ReadSingle();
    }
    // The length was checked above, so this catches a disagreement between PlayerMovementSize and
    // the reads, should one group be changed in just one place.
    if (!reader.Ok()) {
        error = "the survivor movement payload is truncated";
        return false;
    }
    // These are the groups sent as raw floats, where any bit pattern can arrive, NaN included. A
    // group that was absent still has its initial value and passes.
    if (!IsFiniteVector3(read.Position) || !IsFiniteMovementAxis(read.MovementAxis) ||
        !IsFiniteVector3(read.OverrideMovementDirection)) {
        error = "the survivor movement payload holds a float that is not finite";
        return false;
    }
    // The sender and receive time the packet layer set stay, moved rather
    // than copied: a received movement allocates nothing.
    read.SenderPeerId = std::move(SenderPeerId);
    read.ReceivedDate = ReceivedDate;
    *this = std::move(read);
    return true;
}

// ---- NPCMovementParameter ----

void NPCMovementParameter::Recycle(bool recycleAll) {
    // Resets the shared fields first, then the two that creatures add.
    BaseMovementParameter::Recycle(recycleAll);
    Velocity = platform::Vector3();
    IsMoving = false;
}

// The shared fields go through CopyFrom, so just the creature's own are listed here.
void NPCMovementParameter::Clone(const NPCMovementParameter& source) {
    CopyFrom(source);
    Velocity = source.Velocity;
    IsMoving = source.IsMoving;
}

// Covers the creature's own two fields; index, position and the other shared ones are not part of
// this text.
std::string NPCMovementParameter::ToString() const {
    return platform::Format("{0}: {1}, {2}: {3}", "Velocity", MovementVectorText(Velocity),
                            "IsMoving", IsMoving);
}

// There are no optional groups: position, rotation and velocity are written in full even when
// nothing changed, which keeps the length constant and needs no flag byte.
void NPCMovementParameter::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(Index);
    writer.Write(static_cast<uint16_t>(EntityId));
    // A full float here, where the player form packs the same value into two bytes; the reader
    // therefore checks it for finiteness.
    writer.Write(SecondsSincePreviousSent);
    writer.Write(TimeStamp);
    WriteVector3(writer, Position);
    // Passed on as information for the receiver; the rotation follows whether it is true or false.
    writer.Write(HasRotationChanged);
    WriteVector3(writer, Rotation);
    writer.Write(IsMoving);
    WriteVector3(writer, Velocity);
}

bool NPCMovementParameter::FromBytes(std::span<const uint8_t> payload, std::string& error) {
    // With a constant length one comparison settles it, and longer payloads are refused like
    // shorter ones.
    if (payload.size() != PAYLOAD_SIZE) {
        error = "the creature movement payload has " + std::to_string(payload.size()) +
                " bytes, not " + std::to_string(PAYLOAD_SIZE);
        return false;
    }
    platform::BinaryReader reader(payload);
    NPCMovementParameter read;
    read.Index = reader.ReadInt32();
    read.EntityId = reader.ReadUInt16();
    read.SecondsSincePreviousSent = reader.ReadSingle();
    read.TimeStamp = reader.ReadInt64();
    read.Position = ReadVector3(reader);
    // The format has no bit for this, and the position is in every creature payload, so it is set
    // by hand.
    read.HasPositionChanged = true;
    read.HasRotationChanged = reader.ReadBoolean();
    read.Rotation = ReadVector3(reader);
    read.IsMoving = reader.ReadBoolean();
    read.Velocity = ReadVector3(reader);
    if (!reader.Ok()) {
        error = "the creature movement payload is truncated";
        return false;
    }
    if (!std::isfinite(read.SecondsSincePreviousSent) || !IsFiniteVector3(read.Position) ||
        !IsFiniteVector3(read.Rotation) || !IsFiniteVector3(read.Velocity)) {
        error = "the creature movement payload holds a float that is not finite";
        return false;
    }
    // Done after the last check, because moving empties the target's sender id; a refusal after
    // this point would lose it. The assignment that follows would otherwise overwrite sender and
    // time with the blank ones of the local record.
    read.SenderPeerId = std::move(SenderPeerId);
    read.ReceivedDate = ReceivedDate;
    *this = std::move(read);
    return true;
}

// ---- The assets ----

void PlayerMovementPacketSO::WriteBytes(const PlayerMovementParameter& parameter,
                                        platform::BinaryWriter& writer, std::string& json) {
    (void)json;
    // Movement travels as bytes alone, so the JSON text is left untouched.
    parameter.Serialize(writer);
}

bool PlayerMovementPacketSO::ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                                       PlayerMovementParameter& parameterInbox,
                                       std::string& error) {
    (void)senderId;
    // The sender is not taken from this argument: FromBytes keeps the one already set in the inbox
    // parameter.
    return parameterInbox.FromBytes(bytes, error);
}

void NpcMovementPacketSO::WriteBytes(const NPCMovementParameter& parameter,
                                     platform::BinaryWriter& writer, std::string& json) {
    (void)json;
    parameter.Serialize(writer);
}

bool NpcMovementPacketSO::ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                                    NPCMovementParameter& parameterInbox, std::string& error) {
    (void)senderId;
    // On false the inbox parameter still holds its earlier contents, so the caller must look at
    // the result before using it.
    return parameterInbox.FromBytes(bytes, error);
}

}  // namespace game
