/*
 * Describes a timed job by its start date and length and works out its progress from the server
 * clock when asked, so nothing has to tick. GetProgress is the centre: the split, remaining and
 * spent figures call it, and it stores what it finds. A pending task instead holds its stored
 * progress until ChangeStatus moves the start to match. Save records keep the start and leave the
 * progress out.
 */
#include "items/tasks/TaskData.h"

#include <algorithm>
#include <cmath>

#include "items/tasks/TimeManager.h"
#include "platform/core/Format.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/time/Clock.h"

namespace game {
namespace {

// Truncated toward zero into the int range; NaN gives 0.
int ToInt(double value) {
    // Converting NaN or an out-of-range double to int is undefined, so NaN leaves here and the
    // rest is clamped before the cast: 3.9 gives 3, 1e12 gives 2147483647.
    if (std::isnan(value))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Fits a count into one byte: 300 is logged and becomes 255, while -2 becomes 0 without a log.
uint8_t SavedCount(int count, const char* clampLog) {
    if (count > TaskData::MAX_SAVED_QUANTITY) {
        platform::Debug::LogError(clampLog);
        return TaskData::MAX_SAVED_QUANTITY;
    }
    return static_cast<uint8_t>(std::max(count, 0));
}

}  // namespace

std::string ToString(TaskTypes type) {
    switch (type) {
        case TaskTypes::None:
            return "None";
        case TaskTypes::CraftingBench:
            return "CraftingBench";
        case TaskTypes::Melting:
            return "Melting";
        case TaskTypes::Construction:
            return "Construction";
        case TaskTypes::Technology:
            return "Technology";
        case TaskTypes::CraftingPlayer:
            return "CraftingPlayer";
    }
    return std::to_string(static_cast<int32_t>(type));
}

std::string ToString(TaskStatus status) {
    switch (status) {
        case TaskStatus::Pending:
            return "Pending";
        case TaskStatus::Progress:
            return "Progress";
        case TaskStatus::Completed:
            return "Completed";
        case TaskStatus::Cancelled:
            return "Cancelled";
        case TaskStatus::Finished:
            return "Finished";
    }
    return std::to_string(static_cast<int32_t>(status));
}

TaskData::TaskData() : id(platform::Guid::NewGuid().ToString()) {}

TaskData::TaskData(ItemIds target, int quantity, double totalTimeInSeconds, TaskTypes taskType,
                   std::string_view processorId, int32_t creationStamp)
    : id(platform::Guid::NewGuid().ToString()),
      lengthInSeconds(totalTimeInSeconds),
      startDate(TimeManager::ServerNow()),
      creationDate(creationStamp),
      status(TaskStatus::Progress),
      targetId(target),
      targetQuantity(quantity),
      progress(0.0),
      type(taskType),
      m_whoProcessTheTaskID(processorId) {
    if (creationDate == 0) {
        // The low 32 bits of the ticks, as the stamp has always been taken.
        creationDate =
            static_cast<int32_t>(static_cast<uint32_t>(TimeManager::ServerNow().Ticks()));
    }
}

// A negative offset makes a running task partly done already; a positive one lies in the future,
// which GetProgress answers by restarting the task from now.
void TaskData::SetStartDate(double offsetSeconds) {
    startDate = TimeManager::ServerNow().AddSeconds(offsetSeconds);
}

void TaskData::OverwriteStartDate(const platform::DateTime& date) {
    startDate = date;
}

platform::DateTime TaskData::GetUtcStartDate() const {
    if (startDate == platform::DateTime::MinValue())
        platform::Debug::LogError("Bad date format for date: " + startDate.ToString());
    return startDate;
}

platform::DateTime TaskData::GetUtcEndDate() const {
    return startDate.AddSeconds(lengthInSeconds);
}

double TaskData::GetLength() const {
    return (GetUtcEndDate() - startDate).TotalSeconds();
}

platform::DateTime TaskData::GetLocalStartDate() const {
    return startDate.SpecifyKind(platform::DateTimeKind::Local);
}

platform::DateTime TaskData::GetLocalEndDate() const {
    return GetUtcEndDate().SpecifyKind(platform::DateTimeKind::Local);
}

float TaskData::GetProgress() {
    if (status == TaskStatus::Pending)
        return static_cast<float>(progress);

    const platform::DateTime now = TimeManager::ServerNow();
    const platform::DateTime start = GetUtcStartDate();
    const platform::TimeSpan elapsed = now - start;
    if (elapsed.Ticks() < 0) {
        platform::Debug::LogWarning(platform::Format(
            "[WARNING] The clock has been changed or TimeZone change, resetting task {0} ", id));
        startDate = now;
        progress = 0.0;
        status = TaskStatus::Progress;
        return 0.0f;
    }
    // With a length of 200 s, 50 s after the start give 0.25. Reaching 1 does not change the
    // status here.
    const auto length = static_cast<float>((GetUtcEndDate() - start).TotalSeconds());
    // A task without length is done as soon as it starts (0 / 0 would be NaN).
    float p = length > 0.0f ? static_cast<float>(elapsed.TotalSeconds()) / length : 1.0f;
    p = std::min(p, 1.0f);
    progress = p;
    return p;
}

float TaskData::GetSplitProgress() {
    // 4 units at 0.625 make 2.5, so the current one is at 0.5. At a whole count, a finished task
    // included, the result is 0.
    const float units = GetProgress() * static_cast<float>(targetQuantity);
    return std::clamp(units - std::floor(units), 0.0f, 1.0f);
}

double TaskData::GetRemainingTime() {
    // The added second makes up for the truncation in GetRemainingSeconds: 7.5 s left become 8.5
    // and show as 8. A finished task gives 1.
    return lengthInSeconds * (1.0 - GetProgress()) + 1.0;
}

int TaskData::GetRemainingSeconds() {
    return ToInt(GetRemainingTime());
}

int TaskData::GetRemainingSplitSeconds(int secondOffset) {
    const double remaining = lengthInSeconds * (1.0 - GetProgress());
    // 40 s for 4 units is 10 s each; with 15 s left, one whole unit is still to come and 5 s
    // remain of the current one. A quantity of 0 turns a positive length into infinity, handled
    // below.
    const double unit = lengthInSeconds / targetQuantity;
    double inUnit = 0.0;
    if (unit > 0.0 && std::isfinite(unit))
        inUnit = remaining - std::floor(remaining / unit) * unit;
    else if (unit > 0.0)
        inUnit = remaining;  // no units: the whole remainder is the current one
    // The inner maximum keeps the upper bound from falling below 0, as std::clamp requires.
    inUnit = std::clamp(inUnit, 0.0, std::max(unit, 0.0));
    return ToInt(inUnit) + secondOffset;
}

double TaskData::GetTimeSpent() {
    return lengthInSeconds * GetProgress();
}

void TaskData::ChangeStatus(TaskStatus newStatus) {
    // At 0.25 of 200 s the start is set 50 s before now, so the time spent waiting does not count.
    // Going to Pending keeps the progress last stored.
    if (status == TaskStatus::Pending && newStatus == TaskStatus::Progress)
        startDate = TimeManager::ServerNow().AddSeconds(-progress * lengthInSeconds);
    status = newStatus;
}

void TaskData::SetProgress(double p) {
    // Both are set because a pending task reads the progress and a running one the start.
    progress = p;
    startDate = TimeManager::ServerNow().AddSeconds(-p * lengthInSeconds);
}

void TaskData::AddQuantity(int units, double extraSeconds) {
    // The start stays, so a running task 50 s into 100 s falls from 0.5 to 0.25 when 100 s are
    // added.
    targetQuantity += units;
    lengthInSeconds += extraSeconds;
}

TaskSaveRecord TaskData::ToSaveRecord() const {
    TaskSaveRecord record;
    record.lengthInSeconds = ToInt(lengthInSeconds);
    record.startDate = startDate;
    record.creationDate = creationDate;
    record.type = type;
    record.status = status;
    record.targetId = targetId;
    record.targetQuantity = SavedCount(targetQuantity, "[ERROR] targetQuantity clamped to 255");
    record.quantityCollected =
        SavedCount(quantityCollected, "[ERROR] quantityCollected clamped to 255");
    record.quantityCompleted =
        SavedCount(quantityCompleted, "[ERROR] quantityCompleted clamped to 255");
    return record;
}

std::shared_ptr<TaskData> TaskData::FromSaveRecord(const TaskSaveRecord& record,
                                                   std::string_view processorId) {
    // The default constructor supplies the new id. For a task that is not pending, GetProgress
    // works the progress out again from the saved start.
    auto task = std::make_shared<TaskData>();
    task->lengthInSeconds = record.lengthInSeconds;
    task->startDate = record.startDate;
    task->creationDate = record.creationDate;
    task->type = record.type;
    task->status = record.status;
    task->targetId = record.targetId;
    task->targetQuantity = record.targetQuantity;
    task->quantityCompleted = record.quantityCompleted;
    task->quantityCollected = record.quantityCollected;
    task->progress = 0.0;
    task->m_whoProcessTheTaskID = processorId;
    return task;
}

std::string TaskData::ToString() const {
    // The call is qualified because the member ToString hides the free functions of that name.
    // Progress is printed as last stored, without asking the clock.
    return platform::Format(
        "[Task] ID:{0} Type:{1} StartDate:{2} EndDate:{3} Progress:{4} Target:{5}", id,
        game::ToString(type), startDate, GetUtcEndDate(), progress, m_whoProcessTheTaskID);
}

}  // namespace game
