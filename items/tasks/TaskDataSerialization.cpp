// The save bytes of a task. Kept apart from the task's timing so the record
// format can be read on its own; registering the class here lets record
// lists that carry the class code "TaskData" create tasks again.
#include <cstdint>

#include "items/tasks/TaskData.h"
#include "save/SerializationExt.h"

namespace game {

REGISTER_SERIALIZABLE(TaskData);

namespace {

constexpr uint8_t kWideLength = 0x80;
constexpr uint8_t kSingleTarget = 0x40;
constexpr uint8_t kNoneCompleted = 0x20;
constexpr uint8_t kNoneCollected = 0x10;

}  // namespace

void TaskData::Serialize(platform::BinaryWriter& writer) const {
    const TaskSaveRecord record = ToSaveRecord();
    // A negative length cannot be a UInt16: it takes the Int32 form so it
    // reads back unchanged.
    const bool wide = record.lengthInSeconds >= 65536 || record.lengthInSeconds < 0;
    uint8_t flags = 0;
    if (wide)
        flags |= kWideLength;
    if (record.targetQuantity == 1)
        flags |= kSingleTarget;
    if (record.quantityCompleted == 0)
        flags |= kNoneCompleted;
    if (record.quantityCollected == 0)
        flags |= kNoneCollected;
    writer.Write(flags);
    if (wide)
        writer.Write(record.lengthInSeconds);
    else
        writer.Write(static_cast<uint16_t>(record.lengthInSeconds));
    SerializationExt::WriteLowPrecisionUtc(writer, record.startDate);
    writer.Write(record.creationDate);
    writer.Write(static_cast<uint8_t>((static_cast<int>(record.type) & 0x0F) * 16 +
                                      (static_cast<int>(record.status) & 0x0F)));
    writer.Write(static_cast<uint16_t>(record.targetId));
    if ((flags & kSingleTarget) == 0)
        writer.Write(record.targetQuantity);
    if ((flags & kNoneCompleted) == 0)
        writer.Write(record.quantityCompleted);
    if ((flags & kNoneCollected) == 0)
        writer.Write(record.quantityCollected);
}

void TaskData::Deserialize(platform::BinaryReader& reader, int /*saveGameVersion*/,
                           int /*applicationSaveGameVersion*/) {
    const uint8_t flags = reader.ReadByte();
    lengthInSeconds = (flags & kWideLength) != 0 ? static_cast<double>(reader.ReadInt32())
                                                 : static_cast<double>(reader.ReadUInt16());
    startDate = SerializationExt::ReadLowPrecisionUtc(reader);
    creationDate = reader.ReadInt32();
    const uint8_t typeAndStatus = reader.ReadByte();
    type = static_cast<TaskTypes>(typeAndStatus >> 4);
    status = static_cast<TaskStatus>(typeAndStatus & 0x0F);
    targetId = static_cast<ItemIds>(reader.ReadUInt16());
    targetQuantity = (flags & kSingleTarget) != 0 ? 1 : reader.ReadByte();
    quantityCompleted = (flags & kNoneCompleted) != 0 ? 0 : reader.ReadByte();
    quantityCollected = (flags & kNoneCollected) != 0 ? 0 : reader.ReadByte();
}

}  // namespace game
