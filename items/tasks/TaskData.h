// One timed job (crafting, melting, construction, research) counted against
// server time, so it goes on while the game is closed: its length, when it
// started, how many units it makes and how many are done and handed out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "items/definitions/ItemIds.h"
#include "platform/time/DateTime.h"
#include "save/ISerialize.h"

namespace game {

enum class TaskTypes : int32_t {
    None = 0,
    CraftingBench = 1,
    Melting = 2,
    Construction = 3,
    Technology = 4,
    CraftingPlayer = 5,
};

// The names that templates write task types by.
inline constexpr std::pair<std::string_view, TaskTypes> kTaskTypesNames[] = {
    {"None", TaskTypes::None},
    {"CraftingBench", TaskTypes::CraftingBench},
    {"Melting", TaskTypes::Melting},
    {"Construction", TaskTypes::Construction},
    {"Technology", TaskTypes::Technology},
    {"CraftingPlayer", TaskTypes::CraftingPlayer},
};

enum class TaskStatus : int32_t {
    Pending = 0,    // waiting, progress frozen
    Progress = 1,   // running
    Completed = 2,  // length elapsed, units may still be uncollected
    Cancelled = 3,
    Finished = 4,  // removed after completion
};

std::string ToString(TaskTypes type);
std::string ToString(TaskStatus status);

// What the save file keeps of a task, as the record holds it: the length in
// whole seconds and each count in one byte. The id, the processor, the
// progress and the skip flag are not kept.
struct TaskSaveRecord {
    int32_t lengthInSeconds = 0;
    platform::DateTime startDate;
    int32_t creationDate = 0;
    TaskTypes type = TaskTypes::None;
    TaskStatus status = TaskStatus::Progress;
    ItemIds targetId = ItemIds::None;
    uint8_t targetQuantity = 1;
    uint8_t quantityCompleted = 0;
    uint8_t quantityCollected = 0;
};

class TaskData : public ISerialize {
public:
    // The most units a saved count can hold.
    static constexpr int MAX_SAVED_QUANTITY = 255;

    TaskData();
    // Starts now (server time) with a new id; a creation stamp of 0 takes the
    // low 32 bits of the server time's ticks.
    TaskData(ItemIds target, int quantity, double totalTimeInSeconds, TaskTypes taskType,
             std::string_view processorId, int32_t creationStamp);

    void SetStartDate(double offsetSeconds);
    void OverwriteStartDate(const platform::DateTime& date);
    // Logs a start date that was never set, and returns it anyway.
    platform::DateTime GetUtcStartDate() const;
    platform::DateTime GetUtcEndDate() const;
    double GetLength() const;
    // Headless there is no time zone: local time is UTC with the Local kind.
    platform::DateTime GetLocalStartDate() const;
    platform::DateTime GetLocalEndDate() const;

    // The stored progress while pending; otherwise the elapsed share of the
    // length, capped at 1 and stored. A start in the future (the clock was
    // moved back) restarts the task from zero.
    float GetProgress();
    // Progress of the unit being made, 0 to 1.
    float GetSplitProgress();
    double GetRemainingTime();
    int GetRemainingSeconds();
    int GetRemainingSplitSeconds(int secondOffset);
    double GetTimeSpent();

    // Pending to Progress resumes counting where the task stopped.
    void ChangeStatus(TaskStatus newStatus);
    void SetProgress(double p);
    void ChangeLength(double seconds) { lengthInSeconds = seconds; }
    void AddQuantity(int units, double extraSeconds);
    void SetQuantityCompleted(int n) { quantityCompleted = n; }
    int GetQuantityRemaining() const { return targetQuantity - quantityCollected; }
    int GetQuantityNoCollected() const { return quantityCompleted - quantityCollected; }
    void CollectQuantity() { quantityCollected = quantityCompleted; }

    const std::string& GetId() const { return id; }
    void SetId(std::string_view newId) { id = newId; }
    const std::string& GetWhoProcessTheTaskID() const { return m_whoProcessTheTaskID; }
    void SetWhoProcessTheTaskID(std::string_view processorId) {
        m_whoProcessTheTaskID = processorId;
    }
    bool SpeedUp() const { return m_speedUp; }
    void SetSpeedUp(bool speedUp) { m_speedUp = speedUp; }

    // The fields the save file keeps. A count above 255 is stored as 255
    // with an error log; the live task keeps its count.
    TaskSaveRecord ToSaveRecord() const;
    // A saved task back as a live one: a new id, `processorId` (its owner's
    // id) as processor, progress 0.
    static std::shared_ptr<TaskData> FromSaveRecord(const TaskSaveRecord& record,
                                                    std::string_view processorId);

    // The task record of the save (class "TaskData"): a flag byte, the
    // length in whole seconds (UInt16, or Int32 when flagged), the compact
    // UTC start, the creation stamp, type and status in one byte, the target
    // id, then the counts the flags do not imply. A count above 255 is
    // written as 255 with an error log; the live task keeps its count.
    void Serialize(platform::BinaryWriter& writer) const override;
    // A start of 0 reads as now. The id, processor and progress are left
    // as they are.
    void Deserialize(platform::BinaryReader& reader, int saveGameVersion,
                     int applicationSaveGameVersion) override;

    // "[Task] ID:{0} Type:{1} StartDate:{2} EndDate:{3} Progress:{4} Target:{5}"
    std::string ToString() const;

    std::string id;
    double lengthInSeconds = 0.0;
    platform::DateTime startDate;  // the minimum date until set
    int32_t creationDate = 0;
    TaskStatus status = TaskStatus::Progress;
    ItemIds targetId = ItemIds::None;
    int targetQuantity = 1;
    int quantityCompleted = 0;
    int quantityCollected = 0;
    double progress = 0.0;
    TaskTypes type = TaskTypes::None;

private:
    std::string m_whoProcessTheTaskID;
    bool m_speedUp = false;
};

using TaskDataPtr = std::shared_ptr<TaskData>;

// A task still to finish: pending or in progress.
inline bool IsPendingOrRunning(const TaskData& task) {
    return task.status == TaskStatus::Pending || task.status == TaskStatus::Progress;
}

}  // namespace game
