#include "realtime/ShotPacketParameter.h"

#include <cmath>
#include <limits>
#include <utility>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatTypes.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/io/BinaryStream.h"
#include "realtime/PacketVector3.h"

namespace game {

namespace {

// Hundredths rounded half to even, saturated to the Int16 range; a value
// that is not a number travels as 0. The product is taken in single
// precision, as every peer takes it: 0.015 is 1.5 hundredths there and
// rounds to 2, where the double product rounds to 1.
int16_t Hundredths(float value) {
    const float scaled = std::nearbyint(value * 100.0f);
    if (!std::isfinite(scaled))
        return 0;
    if (scaled >= std::numeric_limits<int16_t>::max())
        return std::numeric_limits<int16_t>::max();
    if (scaled <= std::numeric_limits<int16_t>::min())
        return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(scaled);
}

}  // namespace

void ShotPacketParameter::Recycle(bool recycleAll) {
    (void)recycleAll;
    *this = ShotPacketParameter();
}

bool ShotPacketParameter::UsesMultishotLayout(ItemIds weaponId) {
    const ItemDatabase* database = ItemDatabase::Instance();
    const auto* definition =
        database != nullptr ? database->GetItem<EquipableItemSO>(weaponId) : nullptr;
    const SerializableActorStats* stat = nullptr;
    return definition != nullptr &&
           definition->SearchStat(ActorStatTypes::ProjectilesPerShot, stat) && stat != nullptr &&
           stat->m_baseValue > 1.0f;
}

size_t ShotPacketParameter::PayloadSize(bool multishot, bool hasTarget) {
    if (multishot)
        return MULTISHOT_SIZE;
    return hasTarget ? TARGET_SIZE : BASE_SIZE;
}

void ShotPacketParameter::Serialize(platform::BinaryWriter& writer) const {
    writer.Write(ShooterId);
    writer.Write(static_cast<int32_t>(WeaponId));
    WriteVector3(writer, ShotOrigin);
    WriteVector3(writer, ShotDirection);
    writer.Write(HasTarget);
    if (Multishot) {
        writer.Write(Hundredths(RandomValue));
        writer.Write(Hundredths(Spread));
    } else if (HasTarget) {
        writer.Write(static_cast<uint16_t>(TargetId));
        WriteVector3(writer, TargetOffset);
    }
}

std::vector<uint8_t> ShotPacketParameter::ToBytes() const {
    platform::BinaryWriter writer;
    Serialize(writer);
    return writer.TakeData();
}

bool ShotPacketParameter::FromBytes(std::span<const uint8_t> payload, std::string& error) {
    if (payload.size() < BASE_SIZE) {
        error = "the shot payload has " + std::to_string(payload.size()) +
                " bytes, which matches no layout (33, 37 or 47)";
        return false;
    }
    platform::BinaryReader peek(payload);
    peek.ReadInt32();
    const auto weaponId = static_cast<ItemIds>(peek.ReadInt32());
    return FromBytes(payload, UsesMultishotLayout(weaponId), error);
}

bool ShotPacketParameter::FromBytes(std::span<const uint8_t> payload, bool multishot,
                                    std::string& error) {
    const size_t size = payload.size();
    if (size != BASE_SIZE && size != MULTISHOT_SIZE && size != TARGET_SIZE) {
        error = "the shot payload has " + std::to_string(size) +
                " bytes, which matches no layout (33, 37 or 47)";
        return false;
    }
    platform::BinaryReader reader(payload);
    ShotPacketParameter read;
    read.ShooterId = reader.ReadInt32();
    read.WeaponId = static_cast<ItemIds>(reader.ReadInt32());
    read.ShotOrigin = ReadVector3(reader);
    read.ShotDirection = ReadVector3(reader);
    read.HasTarget = reader.ReadBoolean();
    read.Multishot = multishot;
    const size_t expected = PayloadSize(multishot, read.HasTarget);
    if (size != expected) {
        error = "the shot payload has " + std::to_string(size) + " bytes where weapon " +
                std::to_string(static_cast<int>(read.WeaponId)) + " sends " +
                std::to_string(expected);
        return false;
    }
    if (multishot) {
        read.RandomValue = reader.ReadInt16() / 100.0f;
        read.Spread = reader.ReadInt16() / 100.0f;
    } else if (read.HasTarget) {
        read.TargetId = reader.ReadUInt16();
        read.TargetOffset = ReadVector3(reader);
    }
    if (!reader.Ok()) {
        error = "the shot payload is truncated";
        return false;
    }
    if (!IsFiniteVector3(read.ShotOrigin) || !IsFiniteVector3(read.ShotDirection) ||
        !IsFiniteVector3(read.TargetOffset)) {
        error = "the shot payload holds a vector that is not finite";
        return false;
    }
    // The sender and receive time the packet layer set stay, moved rather
    // than copied: a received shot allocates nothing.
    read.SenderPeerId = std::move(SenderPeerId);
    read.ReceivedDate = ReceivedDate;
    *this = std::move(read);
    return true;
}

void ShotPacketSO::WriteBytes(const ShotPacketParameter& parameter, platform::BinaryWriter& writer,
                              std::string& json) {
    (void)json;
    parameter.Serialize(writer);
}

bool ShotPacketSO::ReadBytes(std::span<const uint8_t> bytes, const std::string& senderId,
                             ShotPacketParameter& parameterInbox, std::string& error) {
    (void)senderId;
    return parameterInbox.FromBytes(bytes, error);
}

}  // namespace game
