#include "items/tasks/TaskManager.h"

#include <gtest/gtest.h>

#include "platform/io/Application.h"

#include <functional>
#include <string>
#include <vector>

#include "items/definitions/ItemDatabase.h"
#include "items/tasks/TasksTestSupport.h"
#include "platform/log/Debug.h"
#include "platform/math/Guid.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "player/SurvivorPlayer.h"
#include "save/SaveGameManager.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/AnalyticsTestSupport.h"

using namespace game;
using game::tasks_test::kStart;
using platform::LogCapture;
using platform::LogType;

namespace {

constexpr const char* kBench = "bench-1";

struct Heard {
    enum Kind { Status, NewUnits } kind;
    std::string taskId;
    TaskStatus status = TaskStatus::Pending;
    bool isNew = false;
    int quantityCompleted = 0;
    int second = 0;  // server seconds since the test's start
};

class RecordingListener : public ITaskListener {
public:
    void TaskStatusChanged(const TaskDataPtr& task, TaskStatus newStatus, bool isNew) override {
        heard.push_back(
            {Heard::Status, task->GetId(), newStatus, isNew, task->quantityCompleted, Now()});
        if (onStatus)
            onStatus(task, newStatus);
    }
    void TaskNewQuantityCompleted(const TaskDataPtr& task) override {
        heard.push_back(
            {Heard::NewUnits, task->GetId(), task->status, false, task->quantityCompleted, Now()});
    }
    static int Now() {
        return static_cast<int>((TimeManager::Instance()->GetServerTime() - kStart).TotalSeconds());
    }
    std::vector<Heard> Of(Heard::Kind kind) const {
        std::vector<Heard> out;
        for (const Heard& h : heard) {
            if (h.kind == kind)
                out.push_back(h);
        }
        return out;
    }

    std::vector<Heard> heard;
    std::function<void(const TaskDataPtr&, TaskStatus)> onStatus;
};

using game::testing::RecordingTracker;

class CategorisedItem : public GameItemSO {
public:
    CategorisedItem(ItemIds id, ItemCategories category) {
        m_id = id;
        m_category = category;
    }
};

std::string Text(const AnalyticsFields& f, size_t i) {
    return std::get<std::string>(f.at(i).second);
}
int Int(const AnalyticsFields& f, size_t i) {
    return std::get<int32_t>(f.at(i).second);
}

class TaskManagerTest : public tasks_test::ServerClockTest {
protected:
    void SetUp() override {
        ServerClockTest::SetUp();
        AnalyticsService::ResetForTests();
        AnalyticsService::Initialize(&m_tracker);
        AddTimeManager();
        m_tasks = platform::GameObject::Create("Task Manager")->AddComponent<TaskManager>();
        m_tasks->Initialize(nullptr);
        m_tasks->AddListener(&m_listener);
    }
    void TearDown() override {
        ServerClockTest::TearDown();
        AnalyticsService::ResetForTests();
    }

    // One frame per second of real time: the device clock and the frame loop
    // move together, as on a device.
    void Run(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            Advance(1.0);
            Frames(1, 1.0f);
        }
    }

    TaskDataPtr Create(int units, double seconds, TaskStatus status = TaskStatus::Progress,
                       ItemIds item = ItemIds::Apple, TaskTypes type = TaskTypes::CraftingBench) {
        return m_tasks->CreateTask(item, units, kBench, seconds, status, type, 0);
    }

    RecordingTracker m_tracker;
    RecordingListener m_listener;
    TaskManager* m_tasks = nullptr;
};

}  // namespace

TEST_F(TaskManagerTest, UnitsBecomeAvailableOneByOneAndTheTaskCompletesAtItsEnd) {
    CategorisedItem apple(ItemIds::Apple, ItemCategories::Consumable);
    auto* database = platform::GameObject::Create("Items")->AddComponent<ItemDatabase>();
    database->SetItems({&apple});
    database->Init();
    const TaskDataPtr task = Create(3, 30.0);
    ASSERT_EQ(m_listener.heard.size(), 1u);
    EXPECT_EQ(m_listener.heard[0].status, TaskStatus::Progress);
    EXPECT_TRUE(m_listener.heard[0].isNew);

    Run(35);
    const std::vector<Heard> units = m_listener.Of(Heard::NewUnits);
    ASSERT_EQ(units.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(units[i].second, 10 * (i + 1));
        EXPECT_EQ(units[i].quantityCompleted, i + 1);
    }
    const std::vector<Heard> statuses = m_listener.Of(Heard::Status);
    ASSERT_EQ(statuses.size(), 2u);
    EXPECT_EQ(statuses[1].status, TaskStatus::Completed);
    EXPECT_EQ(statuses[1].second, 30);
    EXPECT_EQ(task->status, TaskStatus::Completed);

    ASSERT_EQ(m_tracker.FieldsOf("finish_task").size(), 1u);
    const AnalyticsFields f = m_tracker.FieldsOf("finish_task")[0];
    EXPECT_EQ(Text(f, 0), "Apple");
    EXPECT_EQ(Text(f, 1), "Consumable");
    EXPECT_EQ(Int(f, 2), 30);
    EXPECT_EQ(Text(f, 3), "CRAFT");
    EXPECT_EQ(Int(f, 4), 0);
}

TEST_F(TaskManagerTest, TasksCountOnWhileTheAppIsClosed) {
    const TaskDataPtr task = Create(3, 30.0);
    Advance(3600.0);  // closed: no frames
    Run(1);
    const std::vector<Heard> units = m_listener.Of(Heard::NewUnits);
    ASSERT_EQ(units.size(), 1u) << "all units in one call";
    EXPECT_EQ(units[0].quantityCompleted, 3);
    EXPECT_EQ(task->status, TaskStatus::Completed);
}

TEST_F(TaskManagerTest, CollectedUnitsAreNotAnnouncedAgainAndAFinishedTaskSendsNoAnalytics) {
    const TaskDataPtr task = Create(3, 30.0);
    Run(20);
    task->CollectQuantity();
    EXPECT_EQ(task->quantityCollected, 2);
    EXPECT_EQ(task->GetQuantityNoCollected(), 0);
    EXPECT_EQ(task->GetQuantityRemaining(), 1);
    Run(10);
    const std::vector<Heard> units = m_listener.Of(Heard::NewUnits);
    ASSERT_EQ(units.size(), 3u);
    EXPECT_EQ(units[2].quantityCompleted, 3);
    ASSERT_EQ(m_tracker.FieldsOf("finish_task").size(), 1u) << "completion";

    m_tasks->RemoveTask(task);
    EXPECT_EQ(task->status, TaskStatus::Finished);
    EXPECT_EQ(m_listener.heard.back().status, TaskStatus::Finished);
    EXPECT_EQ(m_tracker.FieldsOf("finish_task").size(), 1u)
        << "removing a completed task sends nothing";
    EXPECT_TRUE(m_tasks->GetAllActiveTasks().empty());
}

TEST_F(TaskManagerTest, CancellingARunningTaskStartsTheNextFromItsFrozenProgress) {
    const TaskDataPtr running =
        Create(1, 100.0, TaskStatus::Progress, ItemIds::Apple, TaskTypes::Construction);
    const TaskDataPtr queued = Create(1, 40.0, TaskStatus::Pending);
    queued->progress = 0.25;  // worked on before it was queued
    Run(60);
    EXPECT_FLOAT_EQ(queued->GetProgress(), 0.25f) << "a pending task keeps its progress";

    m_tasks->CancelTask(running);
    EXPECT_EQ(running->status, TaskStatus::Cancelled);
    ASSERT_EQ(m_tracker.FieldsOf("finish_task").size(), 1u);
    EXPECT_EQ(Text(m_tracker.FieldsOf("finish_task")[0], 3), "BUILD");
    EXPECT_EQ(Int(m_tracker.FieldsOf("finish_task")[0], 4), 1);
    EXPECT_EQ(Int(m_tracker.FieldsOf("finish_task")[0], 2), 60);

    const std::vector<Heard> statuses = m_listener.Of(Heard::Status);
    ASSERT_GE(statuses.size(), 4u);
    EXPECT_EQ(statuses[2].status, TaskStatus::Cancelled);
    EXPECT_EQ(statuses[3].status, TaskStatus::Progress);
    EXPECT_EQ(statuses[3].taskId, queued->GetId());
    EXPECT_EQ(queued->status, TaskStatus::Progress);
    Run(10);
    EXPECT_FLOAT_EQ(queued->GetProgress(), 0.5f) << "resumed where it stopped";
}

TEST_F(TaskManagerTest, ActivatingByItemWaitsUntilNoTaskOfTheProcessorRuns) {
    const TaskDataPtr running = Create(1, 100.0);
    const TaskDataPtr queued = Create(1, 10.0, TaskStatus::Pending, ItemIds::Rope);
    TaskDataPtr activated;
    EXPECT_FALSE(m_tasks->TryToActiveNextTask(kBench, ItemIds::Rope, activated));
    EXPECT_EQ(queued->status, TaskStatus::Pending);

    m_tasks->RemoveTask(running);
    EXPECT_FALSE(m_tasks->TryToActiveNextTask(kBench, ItemIds::Apple, activated))
        << "no pending task makes that item";
    EXPECT_FALSE(m_tasks->TryToActiveNextTask(kBench, ItemIds::None, activated));
    EXPECT_TRUE(m_tasks->TryToActiveNextTask(kBench, ItemIds::Rope, activated));
    EXPECT_EQ(activated, queued);
    EXPECT_EQ(queued->status, TaskStatus::Progress);
}

TEST_F(TaskManagerTest, AClockSetBackRestartsTheRunningTaskFromZero) {
    const TaskDataPtr task = Create(1, 100.0);
    Run(30);
    LogCapture log;
    Advance(-3600.0);
    EXPECT_EQ(task->GetProgress(), 0.0f);
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] The clock has been changed or TimeZone change, resetting "
                             "task " +
                                 task->GetId() + " "));
    EXPECT_EQ(task->status, TaskStatus::Progress);
    Run(50);
    EXPECT_FLOAT_EQ(task->GetProgress(), 0.5f) << "counting again from the new start";
}

TEST_F(TaskManagerTest, ATaskWithoutLengthCompletesAtTheFirstEvaluation) {
    const TaskDataPtr task = Create(2, 0.0);
    Run(1);
    EXPECT_EQ(task->status, TaskStatus::Completed);
    EXPECT_EQ(task->quantityCompleted, 2);
    EXPECT_EQ(task->progress, 1.0);
}

TEST_F(TaskManagerTest, SkippingOrQuickCompletingFinishesATaskAtOnce) {
    const TaskDataPtr skipped = Create(2, 1000.0);
    m_tasks->SkipTimeTask(skipped);
    EXPECT_TRUE(skipped->SpeedUp());
    EXPECT_EQ(skipped->status, TaskStatus::Progress) << "the next evaluation completes it";
    Run(1);
    EXPECT_EQ(skipped->status, TaskStatus::Completed);

    const TaskDataPtr quick = m_tasks->CreateTask(ItemIds::Rope, 1, "other", 1000.0,
                                                  TaskStatus::Progress, TaskTypes::Melting, 0);
    const TaskDataPtr next = m_tasks->CreateTask(ItemIds::Rope, 1, "other", 10.0,
                                                 TaskStatus::Pending, TaskTypes::Melting, 0);
    m_listener.heard.clear();
    m_tasks->QuickCompleteTask(quick);
    ASSERT_EQ(m_listener.heard.size(), 2u);
    EXPECT_EQ(m_listener.heard[0].taskId, next->GetId()) << "the next task starts first";
    EXPECT_EQ(m_listener.heard[1].status, TaskStatus::Completed);
    EXPECT_EQ(quick->status, TaskStatus::Progress) << "the status waits for the evaluation";
    Run(1);
    EXPECT_EQ(quick->status, TaskStatus::Completed);
}

TEST_F(TaskManagerTest, ATaskThatMovesIntoARemovedTasksPlaceWaitsForTheNextPass) {
    const TaskDataPtr first = Create(1, 5.0);
    const TaskDataPtr second = Create(1, 5.0);
    m_listener.onStatus = [this](const TaskDataPtr& task, TaskStatus status) {
        if (status == TaskStatus::Completed)
            m_tasks->RemoveTask(task);
    };
    Run(5);
    EXPECT_EQ(first->status, TaskStatus::Finished);
    EXPECT_EQ(second->status, TaskStatus::Progress);
    Run(1);
    EXPECT_EQ(second->status, TaskStatus::Finished);
}

TEST_F(TaskManagerTest, EveryNoticeRequestsAForcedDebouncedSaveButNewUnitsDoNot) {
    auto* player = platform::GameObject::Create("Game Controller")->AddComponent<SurvivorPlayer>();
    {
        LogCapture quiet;
        player->SetupPlayer(true, 0, "Ann", "ann", 1, 0.0f, Teams::None);
    }
    auto* saves = platform::GameObject::Create("Saves")->AddComponent<SaveGameManager>();
    int writes = 0;
    saves->SaveGameApplied().Subscribe(this, [&writes](bool, bool) { ++writes; });

    Create(2, 20.0);
    EXPECT_TRUE(saves->HasPendingSave());
    Run(1);
    EXPECT_EQ(writes, 1) << "written 0.2 s later";
    Run(9);
    EXPECT_EQ(m_listener.Of(Heard::NewUnits).size(), 1u);
    EXPECT_FALSE(saves->HasPendingSave()) << "a new unit saves nothing by itself";
    EXPECT_EQ(writes, 1);
}

TEST_F(TaskManagerTest, SavingClampsCountsInTheRecordOnly) {
    const TaskDataPtr task = Create(300, 3600.7);
    task->quantityCompleted = 280;
    task->quantityCollected = 260;
    LogCapture log;
    const TaskSaveRecord record = task->ToSaveRecord();
    EXPECT_EQ(record.targetQuantity, 255);
    EXPECT_EQ(record.quantityCompleted, 255);
    EXPECT_EQ(record.quantityCollected, 255);
    EXPECT_EQ(record.lengthInSeconds, 3600) << "whole seconds";
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] targetQuantity clamped to 255"));
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] quantityCompleted clamped to 255"));
    EXPECT_TRUE(log.Contains(LogType::Error, "[ERROR] quantityCollected clamped to 255"));
    EXPECT_EQ(task->targetQuantity, 300) << "the live task keeps its counts";
    EXPECT_EQ(task->quantityCompleted, 280);
    EXPECT_EQ(task->quantityCollected, 260);

    const TaskDataPtr loaded = TaskData::FromSaveRecord(record, "building-9");
    EXPECT_NE(loaded->GetId(), task->GetId()) << "a new id";
    EXPECT_EQ(loaded->GetWhoProcessTheTaskID(), "building-9");
    EXPECT_EQ(loaded->startDate, task->startDate);
    EXPECT_EQ(loaded->creationDate, task->creationDate);
    EXPECT_EQ(loaded->targetQuantity, 255);
}

TEST_F(TaskManagerTest, RemainingTimesFollowProgress) {
    const TaskDataPtr task = Create(3, 30.0);
    struct Case {
        int at;  // seconds since creation
        float split;
        int remainingSeconds;
        int remainingSplit;  // with offset 1
    };
    // A whole unit left reads 0 in the unit's countdown, as the remainder does.
    const Case cases[] = {
        {0, 0.0f, 31, 1}, {15, 0.5f, 16, 6}, {21, 0.1f, 10, 10}, {30, 0.0f, 1, 1}};
    int now = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Advance(c.at - now);
        now = c.at;
        EXPECT_NEAR(task->GetSplitProgress(), c.split, 1e-5);
        EXPECT_EQ(task->GetRemainingSeconds(), c.remainingSeconds);
        EXPECT_EQ(task->GetRemainingSplitSeconds(1), c.remainingSplit);
        EXPECT_NEAR(task->GetTimeSpent(), c.at, 1e-4);
    }
}

TEST_F(TaskManagerTest, ProcessorQueriesSeeOnlyTheirOwnTasks) {
    const TaskDataPtr a = Create(1, 10.0, TaskStatus::Progress, ItemIds::Apple, TaskTypes::Melting);
    const TaskDataPtr b = Create(1, 10.0, TaskStatus::Pending, ItemIds::Rope, TaskTypes::Melting);
    const TaskDataPtr c = m_tasks->CreateTask(ItemIds::Rope, 1, "player", 10.0,
                                              TaskStatus::Progress, TaskTypes::CraftingPlayer, 0);
    Run(10);  // a and c complete
    std::vector<TaskDataPtr> list;
    m_tasks->GetActiveTasks(kBench, TaskTypes::Melting, list);
    EXPECT_EQ(list, std::vector<TaskDataPtr>{b}) << "pending or running only";
    m_tasks->GetActiveTasks(kBench, list);
    EXPECT_EQ(list, (std::vector<TaskDataPtr>{a, b}));
    m_tasks->GetActiveTasks("player", list, false);
    EXPECT_EQ(list.size(), 3u) << "appended";
    EXPECT_EQ(m_tasks->GetActiveTasks(kBench, TaskStatus::Completed), std::vector<TaskDataPtr>{a});
    EXPECT_EQ(m_tasks->GetActiveTasksCount(kBench), 2);
    EXPECT_TRUE(m_tasks->HasTheProcessorTasksInTaskStatus("player", TaskStatus::Completed));
    EXPECT_EQ(m_tasks->GetFirstActiveTask(kBench, TaskTypes::Melting), b);
    EXPECT_TRUE(m_tasks->HasTaskType("player", TaskTypes::CraftingPlayer));
    EXPECT_FALSE(
        m_tasks->IsFirstActiveTaskProgressGreaterOrEqualThan(kBench, TaskTypes::Melting, 0.1f));
    EXPECT_EQ(m_tasks->GetFirstTask(ItemIds::Rope), b);
    EXPECT_EQ(m_tasks->GetTask(c->GetId()), c);
    EXPECT_EQ(m_tasks->GetTask("missing"), nullptr);
    std::vector<std::string> processors;
    m_tasks->GetAllTaskProcessors(processors);
    EXPECT_EQ(processors, (std::vector<std::string>{kBench, "player"}));
}

TEST_F(TaskManagerTest, ANewTaskGetsAFreshIdAndTheServerTicksAsItsStamp) {
    const TaskDataPtr task = Create(1, 10.0);
    platform::Guid parsed;
    EXPECT_TRUE(platform::Guid::TryParse(task->GetId(), parsed));
    EXPECT_EQ(task->GetId().size(), 36u);
    EXPECT_EQ(task->creationDate, static_cast<int32_t>(static_cast<uint32_t>(kStart.Ticks())));
    EXPECT_EQ(task->startDate, kStart);
    const TaskDataPtr merged = m_tasks->CreateTask(
        ItemIds::Apple, 1, kBench, 10.0, TaskStatus::Pending, TaskTypes::CraftingBench, 1234);
    EXPECT_EQ(merged->creationDate, 1234);
    EXPECT_EQ(task->ToString(),
              "[Task] ID:" + task->GetId() +
                  " Type:CraftingBench StartDate:05/01/2024 12:00:00 EndDate:05/01/2024 12:00:10 "
                  "Progress:0 Target:bench-1");
}

TEST_F(TaskManagerTest, CheatModeShortensNewTasksOnlyInDevelopmentBuilds) {
    WriteFile(
        "templates/Tasks.json",
        R"({"name": "Cheat Tasks", "components": [{"type": "TaskManager", "m_cheatMode": true}]})");
    const bool wasDebug = platform::Application::isDebugBuild();
    for (bool debug : {false, true}) {
        platform::Application::SetDebugBuild(debug);
        platform::GameObject* go = platform::Instantiate("Tasks");
        ASSERT_NE(go, nullptr);
        auto* cheat = go->GetComponent<TaskManager>();
        EXPECT_EQ(cheat->CheatMode(), debug) << "forced off outside development builds";
        EXPECT_EQ(cheat
                      ->CreateTask(ItemIds::Apple, 1, "x", 600.0, TaskStatus::Progress,
                                   TaskTypes::CraftingBench, 0)
                      ->lengthInSeconds,
                  debug ? 2.0 : 600.0);
        platform::Object::DestroyImmediate(go);
    }
    platform::Application::SetDebugBuild(wasDebug);
    EXPECT_EQ(TaskManager::Instance(), m_tasks) << "the first manager stays registered";
}

TEST_F(TaskManagerTest, AnUninitialisedManagerWarnsAndEvaluatesNothing) {
    auto* idle = platform::GameObject::Create("Idle Tasks")->AddComponent<TaskManager>();
    LogCapture log;
    idle->EvaluateTasks();
    EXPECT_TRUE(log.Contains(LogType::Warning,
                             "[WARNING] Idle Tasks isn't initialize yet. Can't evaluate tasks"));
}
