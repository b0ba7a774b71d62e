#include "save/SerializableCityItemData.h"

#include <algorithm>

#include "platform/core/Format.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_SERIALIZABLE(SerializableCityItemData);

namespace {

constexpr uint8_t kHasTasks = 0x80;
constexpr uint8_t kHasAnchors = 0x40;
constexpr uint8_t kHasDoor = 0x20;
constexpr uint8_t kDestroyed = 0x10;
constexpr uint8_t kWideDoorId = 0x08;
constexpr uint8_t kFullDoorLife = 0x04;
constexpr uint8_t kWideDoorLife = 0x02;
constexpr uint8_t kFirstDoor = 0x01;

constexpr int kFirstDoorId = static_cast<int>(ItemIds::BuildingDoorLevel1);

int ToUShortRange(int value) {
    return std::clamp(value, 0, 65535);
}

void WriteDoorValue(platform::BinaryWriter& writer, int value) {
    const int stored = ToUShortRange(value);
    if (stored > 255)
        writer.Write(static_cast<uint16_t>(stored));
    else
        writer.Write(static_cast<uint8_t>(stored));
}

bool AnyAnchorFilled(const ItemList* anchors) {
    if (anchors == nullptr)
        return false;
    return std::any_of(anchors->begin(), anchors->end(), [](const auto& anchor) {
        return anchor != nullptr && anchor->Type() != ItemIds::None;
    });
}

}  // namespace

void SerializableCityItemData::Clear() {
    SerializableItemData::Clear();
    if (m_tasks != nullptr)
        m_tasks->clear();
    if (m_anchors != nullptr)
        m_anchors->clear();
}

void SerializableCityItemData::Serialize(platform::BinaryWriter& writer) const {
    SerializableItemData::Serialize(writer);

    const int doorId = ToUShortRange(m_buildingDoorId);
    const int doorLife = ToUShortRange(m_buildingDoorLife);
    uint8_t flags = 0;
    if (m_buildingTaskCount > 0)
        flags |= kHasTasks;
    if (AnyAnchorFilled(m_anchors.get()))
        flags |= kHasAnchors;
    if (m_buildingDoorId >= 1)
        flags |= kHasDoor;
    if (m_isDestroyed)
        flags |= kDestroyed;
    // The door bits only count with a door, and a record read without one
    // keeps no door life: written without a door they would make a record
    // read back write other bytes than the one it was read from.
    if ((flags & kHasDoor) != 0) {
        if (doorId > 255)
            flags |= kWideDoorId;
        if (doorLife == FULL_DOOR_LIFE)
            flags |= kFullDoorLife;
        if (doorLife > 255)
            flags |= kWideDoorLife;
        if (doorId == kFirstDoorId)
            flags |= kFirstDoor;
    }
    writer.Write(flags);

    if ((flags & kHasTasks) != 0) {
        writer.Write(static_cast<uint8_t>(std::min(m_buildingTaskCount, 255)));
        SerializationExt::Write(writer, m_tasks);
    }
    if ((flags & kHasAnchors) != 0)
        SerializationExt::Write(writer, m_anchors);
    if ((flags & kHasDoor) != 0) {
        if ((flags & kFirstDoor) == 0)
            WriteDoorValue(writer, doorId);
        if ((flags & kFullDoorLife) == 0)
            WriteDoorValue(writer, doorLife);
    }
}

void SerializableCityItemData::Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                                           int applicationSaveGameVersion) {
    SerializableItemData::Deserialize(reader, saveGameVersion, applicationSaveGameVersion);
    const uint8_t flags = reader.ReadByte();
    if (!reader.Ok())
        return;
    m_isDestroyed = (flags & kDestroyed) != 0;
    if ((flags & kHasTasks) != 0) {
        m_buildingTaskCount = reader.ReadByte();
        m_tasks = SerializationExt::ReadList<ISerialize>(reader, saveGameVersion,
                                                         applicationSaveGameVersion);
    }
    if ((flags & kHasAnchors) != 0)
        m_anchors =
            SerializationExt::ReadItemList(reader, saveGameVersion, applicationSaveGameVersion);
    if ((flags & kHasDoor) != 0) {
        if ((flags & kFirstDoor) != 0)
            m_buildingDoorId = kFirstDoorId;
        else
            m_buildingDoorId = (flags & kWideDoorId) != 0 ? reader.ReadUInt16() : reader.ReadByte();
        if ((flags & kFullDoorLife) != 0)
            m_buildingDoorLife = FULL_DOOR_LIFE;
        else
            m_buildingDoorLife =
                (flags & kWideDoorLife) != 0 ? reader.ReadUInt16() : reader.ReadByte();
    }
}

std::string SerializableCityItemData::ToString() const {
    return platform::Format("Building: {0}, x: {1}, y: {2}, level: {3}", game::ToString(m_type),
                            m_gridX, m_gridY, m_quantity);
}

RecordListPtr<SerializableCityItemData> SerializationExt::ReadBuildingItemList(
    platform::BinaryReader& reader, int saveGameVersion, int applicationSaveGameVersion) {
    return ReadList<SerializableCityItemData>(reader, saveGameVersion, applicationSaveGameVersion);
}

}  // namespace game
