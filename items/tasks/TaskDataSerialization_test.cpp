#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "items/tasks/TaskData.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

using Bytes = std::vector<uint8_t>;

// 50 seconds after the compact dates' epoch: ten 5-second units.
platform::DateTime Start() {
    return SerializationExt::REF_DATE.AddSeconds(50).SpecifyKind(platform::DateTimeKind::Utc);
}

TaskData Task(double seconds, int target, int completed, int collected) {
    TaskData task;
    task.lengthInSeconds = seconds;
    task.startDate = Start();
    task.creationDate = 7;
    task.type = TaskTypes::CraftingBench;
    task.status = TaskStatus::Progress;
    task.targetId = static_cast<ItemIds>(0x0102);
    task.targetQuantity = target;
    task.quantityCompleted = completed;
    task.quantityCollected = collected;
    return task;
}

Bytes Encode(const ISerialize& record) {
    platform::BinaryWriter writer;
    record.Serialize(writer);
    return writer.TakeData();
}

TEST(TaskDataSerializationTest, WritesTheDocumentedBytes) {
    struct Case {
        const char* name;
        TaskData task;
        Bytes bytes;
    };
    const Bytes tail = {0x0A, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x11, 0x02, 0x01};
    const Case cases[] = {
        {"short task, one unit", Task(3600.7, 1, 0, 0), {0x70, 0x10, 0x0E}},
        {"long task", Task(100000.0, 1, 0, 0), {0xF0, 0xA0, 0x86, 0x01, 0x00}},
        {"counts written target, completed, collected", Task(10.0, 5, 4, 3), {0x00, 0x0A, 0x00}},
    };
    for (const Case& c : cases) {
        Bytes expected = c.bytes;
        expected.insert(expected.end(), tail.begin(), tail.end());
        if (c.task.targetQuantity != 1)
            expected.insert(expected.end(), {0x05, 0x04, 0x03});
        EXPECT_EQ(Encode(c.task), expected) << c.name;
    }
}

TEST(TaskDataSerializationTest, CountsAboveAByteAreSavedAs255WithoutChangingTheTask) {
    platform::LogCapture log;
    const TaskData task = Task(60.0, 300, 0, 0);
    const Bytes bytes = Encode(task);
    EXPECT_EQ(bytes[0], 0x30);
    EXPECT_EQ(bytes.back(), 0xFF);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] targetQuantity clamped to 255"));
    EXPECT_EQ(task.targetQuantity, 300) << "saving never changes the live task";
}

TEST(TaskDataSerializationTest, TaskListsReadBackThroughTheClassCode) {
    RecordList<ISerialize> tasks;
    auto first = std::make_shared<TaskData>(Task(100000.0, 5, 4, 3));
    first->status = TaskStatus::Completed;
    first->type = TaskTypes::CraftingPlayer;
    auto second = std::make_shared<TaskData>(Task(-20.0, 1, 0, 0));
    tasks.push_back(first);
    tasks.push_back(second);

    platform::BinaryWriter writer;
    SerializationExt::Write(writer, &tasks);
    writer.Write(uint8_t{0xAB});  // whatever follows stays aligned
    const Bytes bytes = writer.TakeData();
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 4), Bytes({0xFF, 0x01}));

    platform::BinaryReader reader(bytes);
    const RecordListPtr<ISerialize> read = SerializationExt::ReadList<ISerialize>(reader, 15, 15);
    ASSERT_TRUE(reader.Ok());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(reader.ReadByte(), 0xAB);
    for (size_t i = 0; i < 2; ++i) {
        const auto* written = static_cast<const TaskData*>(tasks[i].get());
        const auto* task = dynamic_cast<const TaskData*>((*read)[i].get());
        ASSERT_NE(task, nullptr);
        EXPECT_EQ(task->lengthInSeconds, std::trunc(written->lengthInSeconds));
        EXPECT_EQ(task->startDate, written->startDate);
        EXPECT_EQ(task->creationDate, written->creationDate);
        EXPECT_EQ(task->type, written->type);
        EXPECT_EQ(task->status, written->status);
        EXPECT_EQ(task->targetId, written->targetId);
        EXPECT_EQ(task->targetQuantity, written->targetQuantity);
        EXPECT_EQ(task->quantityCompleted, written->quantityCompleted);
        EXPECT_EQ(task->quantityCollected, written->quantityCollected);
    }
}

TEST(TaskDataSerializationTest, AStartOfZeroReadsAsNow) {
    TaskData task = Task(10.0, 1, 0, 0);
    task.startDate = platform::DateTime::MinValue();
    const Bytes bytes = Encode(task);
    platform::BinaryReader reader(bytes);
    TaskData read;
    read.Deserialize(reader, 15, 15);
    ASSERT_TRUE(reader.Ok());
    EXPECT_GT(read.startDate, SerializationExt::REF_DATE);
}

}  // namespace
}  // namespace game
