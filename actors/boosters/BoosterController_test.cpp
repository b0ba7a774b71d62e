/*
 * Drives a booster controller on a survivor object frame by frame and checks the record list, the
 * stats and needs it changes, and the calls its listener gets. The base fixture pins the UTC clock
 * and builds the server clock, a stat module and the controller; a second fixture adds needs and
 * conditions so that each booster kind has something to act on. Two notions of time are kept
 * apart: quarter-second frames move the foreground countdown, while the pinned clock moves when a
 * test advances it and so drives background boosters. Most tests first hand the fixture's list to
 * Initialize, then grant, then run frames and compare exact values.
 */
#include "actors/boosters/BoosterController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "actors/boosters/RegenerationBooster.h"
#include "actors/boosters/ResistConditionBooster.h"
#include "actors/boosters/StatBooster.h"
#include "actors/boosters/VitalBooster.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/DamageTarget.h"
#include "items/definitions/ItemDatabase.h"
#include "items/tasks/TimeManager.h"
#include "needs/ConditionController.h"
#include "needs/VitalState.h"
#include "needs/VitalStatesController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"

using namespace game;
using platform::LogCapture;
using platform::LogType;

namespace {

// Writes each call down as a verb and a type name, so one vector comparison checks which calls
// came, how many, and in what order. The name is read during the callback, so a removed booster
// must still carry its type when listeners are told.
struct RecordingListener : IBoosterListener {
    void BoosterAdded(BoosterController&, BoosterData& booster) override {
        calls.push_back("Added " + std::string(BoosterTypeName(booster.BoosterType())));
    }
    void BoosterMerged(BoosterController&, BoosterData& booster) override {
        calls.push_back("Merged " + std::string(BoosterTypeName(booster.BoosterType())));
    }
    void BoosterRemoved(BoosterController&, BoosterData& booster) override {
        calls.push_back("Removed " + std::string(BoosterTypeName(booster.BoosterType())));
    }
    std::vector<std::string> calls;
};

// Grants hold raw pointers to the definitions and the controller holds a pointer to the list. All
// of these are fixture members, so they are still alive while TearDown runs.
class BoosterControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The clock is pinned before any object exists, so the end dates computed from grants can
        // be compared exactly with m_start plus a number of seconds. Running frames does not move
        // it.
        platform::Clock::SetUtcNow(m_start);
        m_speedStat.m_actorStatType = ActorStatTypes::Speed;
        m_speedStat.m_minValue = 0.0f;
        m_speedStat.m_maxValue = 100.0f;
        m_speed.m_boosterType = BoosterTypes::Speed;
        // With the base value of 1 set below, this Add of 2 makes the speed 3 while the booster
        // runs. A modifier applied twice would show as 5, and one left behind as 3 after the end.
        m_speed.m_statModifiers = {
            MakeActorStatModifier(ActorStatTypes::Speed, ActorStatOperators::Add, 2.0f)};
        m_vital.m_boosterType = BoosterTypes::Vital;
        m_background.m_boosterType = BoosterTypes::Regeneration;
        // The one fixture definition that counts against an end date. The speed and vital boosters
        // keep the frame countdown.
        m_background.m_runningInBackground = true;

        // The controller counts down only while this server clock exists, so without it no booster
        // in these tests would ever end.
        platform::GameObject::Create("Clock")->AddComponent<TimeManager>();
        auto* survivor = platform::GameObject::Create("Survivor");
        m_stats = survivor->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> stats = {{&m_speedStat, 1.0f}};
        m_stats->Initialize(&stats, nullptr);
        m_controller = survivor->AddComponent<BoosterController>();
    }
    // Time scale and clock are process-wide, so both are put back for the next test: a scale of 0
    // left over from the pause test would stop its countdowns. The system clock returns only after
    // the base teardown, which therefore still runs under the pinned time.
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
        platform::Clock::UseSystemClock();
    }

    // Reads the total with modifiers included: 1 with no booster, 3 with m_speed active.
    float Speed() const { return m_stats->GetTotalValue(ActorStatTypes::Speed); }
    // Frames of a quarter second: exact in floats, so the countdown is too.
    static void Quarters(int count) { Frames(count, 0.25f); }

    const platform::DateTime m_start{2026, 1, 1, 8, 0, 0, 0, platform::DateTimeKind::Utc};
    ActorStatSO m_speedStat;
    StatBooster m_speed;
    BoosterSO m_vital;
    BoosterSO m_background;
    ActorStatModule* m_stats = nullptr;
    BoosterController* m_controller = nullptr;
    BoosterDataList m_record;  // the player record's list
    RecordingListener m_listener;
};

// The grant takes one of the 10 spare records, which leaves 9, and places it in the caller's own
// list. The end date is set for this foreground booster too, although its countdown runs on frame
// time.
TEST_F(BoosterControllerTest, GrantStartsTheBoosterInTheRecordListAndTellsListeners) {
    m_controller->Initialize(&m_record);
    m_controller->AddListener(&m_listener);
    LogCapture capture;
    m_controller->ApplyBooster({&m_speed, 10.0f, 5.0f});

    ASSERT_EQ(m_record.size(), 1u);
    const BoosterData& booster = *m_record[0];
    EXPECT_EQ(booster.BoosterType(), BoosterTypes::Speed);
    EXPECT_EQ(booster.RemainingTime(), 10.0f);
    EXPECT_EQ(booster.TotalBoosterValue(), 5.0f);
    EXPECT_EQ(booster.EndDate(), m_start.AddSeconds(10));
    EXPECT_FALSE(booster.HasFinished());
    EXPECT_EQ(Speed(), 3.0f);
    EXPECT_EQ(m_controller->PoolSize(), 9u);
    EXPECT_EQ(m_listener.calls, std::vector<std::string>{"Added Speed"});
    EXPECT_TRUE(capture.Contains(LogType::Log, "<color=orange>Speed Added</color>"));
}

// Forty quarter frames use up 10 of the 20 seconds, so a merge that added durations would give 70
// and one that kept the longer rest could not be told from a restart. The second total of 99 is
// there to show that the first one, 5, stays.
TEST_F(BoosterControllerTest, MergeRestartsWithTheNewDurationAndKeepsLogicAndTotal) {
    m_controller->Initialize(&m_record);
    m_controller->ApplyBooster({&m_speed, 20.0f, 5.0f});
    Quarters(40);
    ASSERT_EQ(m_record[0]->RemainingTime(), 10.0f);
    // The address is kept to show that the merge reuses the running logic object. A rebuilt one
    // would start its effect a second time.
    const BaseBoosterLogic* logic = m_record[0]->BoosterLogic();
    m_controller->AddListener(&m_listener);
    // Adding the listener has just replayed the active booster as an addition, so the list is
    // emptied to leave the merge call alone.
    m_listener.calls.clear();

    LogCapture capture;
    m_controller->ApplyBooster({&m_speed, 60.0f, 99.0f});

    ASSERT_EQ(m_record.size(), 1u);
    EXPECT_EQ(m_record[0]->RemainingTime(), 60.0f);
    EXPECT_EQ(m_record[0]->EffectDuration(), 60.0f);
    EXPECT_EQ(m_record[0]->TotalBoosterValue(), 5.0f);
    EXPECT_EQ(m_record[0]->BoosterLogic(), logic);
    // The pinned clock has not moved during the 40 frames, so the new end date is the start plus
    // the new 60 seconds.
    EXPECT_EQ(m_record[0]->EndDate(), m_start.AddSeconds(60));
    EXPECT_EQ(Speed(), 3.0f);  // the modifiers were not added twice
    EXPECT_EQ(m_listener.calls, std::vector<std::string>{"Merged Speed"});
    EXPECT_TRUE(capture.Contains(LogType::Log, "<color=orange>Speed Merged</color>"));
}

// The end is decided on the rounded remaining time, not on zero. Of 2 s, five frames leave 0.75,
// which rounds to 1 and keeps the booster; the sixth leaves 0.5, which rounds to 0 and ends it
// half a second early.
TEST_F(BoosterControllerTest, BoosterEndsInTheFrameInWhichAtMostHalfASecondRemains) {
    m_controller->Initialize(&m_record);
    m_controller->AddListener(&m_listener);
    m_controller->ApplyBooster({&m_speed, 2.0f, 0.0f});
    Quarters(5);  // 0.75 s left rounds to 1
    ASSERT_EQ(m_record.size(), 1u);
    EXPECT_EQ(m_record[0]->RemainingTime(), 0.75f);
    // Progress is the elapsed share: 1.25 s of 2 s gives 0.625.
    EXPECT_FLOAT_EQ(m_record[0]->GetProgress(), 0.625f);
    EXPECT_EQ(Speed(), 3.0f);

    LogCapture capture;
    Quarters(1);  // 0.5 s left rounds (to even) to 0
    EXPECT_TRUE(m_record.empty());
    EXPECT_EQ(Speed(), 1.0f);
    EXPECT_EQ(m_controller->PoolSize(), 10u);
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"Added Speed", "Removed Speed"}));
    EXPECT_TRUE(capture.Contains(LogType::Log, "Speed has been removed."));
}

// Removing an entry shifts the ones behind it, so a plain forward walk would skip the neighbour
// and end it a frame late. Here both one-second boosters stand side by side at 0.5 s in the second
// frame and must go in it, in list order.
TEST_F(BoosterControllerTest, TwoBoostersEndingInTheSameFrameAreBothRemovedInIt) {
    m_controller->Initialize(&m_record);
    m_controller->AddListener(&m_listener);
    m_controller->ApplyBooster({&m_speed, 1.0f, 0.0f});
    m_controller->ApplyBooster({&m_vital, 1.0f, 0.0f});
    // A survivor behind the two that end: it shows that the walk removes the right entries. Its
    // end date stays 30 s away because the clock stands still.
    m_controller->ApplyBooster({&m_background, 30.0f, 0.0f});
    Quarters(1);
    ASSERT_EQ(m_record.size(), 3u);
    m_listener.calls.clear();

    Quarters(1);
    ASSERT_EQ(m_record.size(), 1u);
    EXPECT_EQ(m_record[0]->BoosterType(), BoosterTypes::Regeneration);
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"Removed Speed", "Removed Vital"}));
}

TEST_F(BoosterControllerTest, PauseStopsForegroundBoostersButBackgroundOnesFollowRealTime) {
    m_controller->Initialize(&m_record);
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    m_controller->ApplyBooster({&m_background, 10.0f, 0.0f});
    // A scale of 0 makes the frame time 0, so the foreground booster cannot lose anything however
    // many frames run.
    platform::Time::SetTimeScale(0.0f);

    platform::Clock::Advance(platform::TimeSpan::FromSeconds(4));
    // The background value is refreshed by a frame, not by the clock itself, so one frame must
    // follow each advance: 10 - 4 = 6 here, and 10 - 7 = 3 after the next one.
    Quarters(1);
    EXPECT_EQ(m_record[0]->RemainingTime(), 10.0f);
    EXPECT_FLOAT_EQ(m_record[1]->RemainingTime(), 6.0f);

    // The app closed for three seconds: no frame ran meanwhile.
    platform::Clock::Advance(platform::TimeSpan::FromSeconds(3));
    Quarters(1);
    EXPECT_EQ(m_record[0]->RemainingTime(), 10.0f);
    EXPECT_FLOAT_EQ(m_record[1]->RemainingTime(), 3.0f);
}

TEST_F(BoosterControllerTest, BoostersDoNotCountWhileThereIsNoServerClock) {
    m_controller->Initialize(&m_record);
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    platform::Object::Destroy(TimeManager::Instance()->gameObject());
    Quarters(1);  // destruction happens at the end of this frame
    ASSERT_EQ(TimeManager::Instance(), nullptr);
    // Measured only now, because the frame that carried out the destruction may still have
    // counted. Eight more frames, 2 s, must then change nothing.
    const float remaining = m_record[0]->RemainingTime();
    Quarters(8);
    EXPECT_EQ(m_record[0]->RemainingTime(), remaining);
}

// The replay comes in list order, so a late listener can build its picture from the same addition
// calls as an early one. The refused duplicate gets no second replay, which is why the call count
// stays at 2.
TEST_F(BoosterControllerTest, NewListenerHearsOfEveryActiveBoosterAndDuplicatesAreRefused) {
    m_controller->Initialize(&m_record);
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    m_controller->ApplyBooster({&m_vital, 10.0f, 0.0f});

    m_controller->AddListener(&m_listener);
    EXPECT_EQ(m_listener.calls, (std::vector<std::string>{"Added Speed", "Added Vital"}));

    LogCapture capture;
    m_controller->AddListener(&m_listener);
    EXPECT_TRUE(capture.Contains(LogType::Error, "Duplicated listener."));
    EXPECT_EQ(m_controller->BoosterListeners().size(), 1u);
    EXPECT_EQ(m_listener.calls.size(), 2u);

    EXPECT_TRUE(m_controller->RemoveListener(&m_listener));
    // The false result on the second removal shows that the listener had been stored once.
    EXPECT_FALSE(m_controller->RemoveListener(&m_listener));
}

TEST_F(BoosterControllerTest, RecycleEndsTheBoostersSoTheirModifiersLeave) {
    m_controller->Initialize(&m_record);
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    m_controller->AddListener(&m_listener);
    m_listener.calls.clear();
    ASSERT_EQ(Speed(), 3.0f);

    m_controller->Recycle(true);

    EXPECT_FALSE(m_controller->Initialized());
    EXPECT_TRUE(m_record.empty());
    EXPECT_TRUE(m_controller->BoostersData().empty());
    EXPECT_EQ(Speed(), 1.0f) << "the booster's modifier leaves with it";
    EXPECT_EQ(m_listener.calls.size(), 1u) << "listeners hear of the removal";
    EXPECT_EQ(m_controller->PoolSize(), 10u) << "the record returns to the spare pool";
}

// Before Initialize the controller reads its own empty list, so BoostersData can be called even
// then. A null list leaves it in that state, and a later Initialize with a real list still works.
TEST_F(BoosterControllerTest, GrantsBeforeInitializeAreRefusedAndANullListIsIgnored) {
    m_controller->ApplyBooster({&m_speed, 10.0f, 0.0f});
    m_controller->Initialize(nullptr);
    EXPECT_FALSE(m_controller->Initialized());
    EXPECT_TRUE(m_controller->BoostersData().empty());
    EXPECT_EQ(Speed(), 1.0f);

    m_controller->Initialize(&m_record);
    m_controller->ApplyBooster({nullptr, 10.0f, 0.0f});
    EXPECT_TRUE(m_record.empty());
}

// The saved record resumes from its stored remainder instead of its full duration: 12.5 s less two
// frames is 12, not 29.5. The background one takes its remainder from the end date, 20 s ahead of
// a clock that stands still. The speed of 3 shows that the modifier is applied anew.
TEST_F(BoosterControllerTest, InitializeRestartsRestoredBoostersAndResumesTheirClocks) {
    auto foreground = std::make_unique<BoosterData>();
    ASSERT_TRUE(foreground->FromJson(
        R"({"m_boosterType": "Speed", "m_totalBoosterValue": 0, "m_effectDuration": 30,
            "m_runInBackground": false, "m_remainingTime": 12.5})"));
    // The JSON names just the booster type, so the definition has to be attached before the record
    // reaches Initialize, which starts the logic again.
    foreground->RestoreLogic(&m_speed);
    auto background = std::make_unique<BoosterData>();
    ASSERT_TRUE(background->FromJson(
        R"({"m_boosterType": "Regeneration", "m_totalBoosterValue": 0, "m_effectDuration": 30,
            "m_runInBackground": true, "m_endDate": )" +
        std::to_string(m_start.AddSeconds(20).Ticks()) + "}"));
    background->RestoreLogic(&m_background);
    m_record.push_back(std::move(foreground));
    m_record.push_back(std::move(background));

    m_controller->Initialize(&m_record);
    EXPECT_TRUE(m_controller->Initialized());
    EXPECT_EQ(Speed(), 3.0f);
    // Restored records arrive with the list and are not drawn from the spares, so the pool is
    // still full.
    EXPECT_EQ(m_controller->PoolSize(), 10u);

    Quarters(2);
    EXPECT_EQ(m_record[0]->RemainingTime(), 12.0f);
    EXPECT_FLOAT_EQ(m_record[1]->RemainingTime(), 20.0f);
}

// Skipping is the default, so the first Initialize leaves the list empty although a grant is set.
// Recycle clears the initialised state in between, and the grants set earlier are still there for
// the second Initialize.
TEST_F(BoosterControllerTest, StartGrantsAreAppliedAtInitializeUnlessSkipped) {
    m_controller->SetBoostersAtStart({{&m_speed, 10.0f, 0.0f}});
    m_controller->Initialize(&m_record);
    EXPECT_TRUE(m_record.empty());

    m_controller->Recycle(false);
    m_controller->SetSkipBoostersAtStart(false);
    LogCapture capture;
    m_controller->Initialize(&m_record);
    ASSERT_EQ(m_record.size(), 1u);
    EXPECT_EQ(m_record[0]->BoosterType(), BoosterTypes::Speed);
    EXPECT_TRUE(capture.Contains(LogType::Log, "Speed"));
}

// The file's modifier multiplies the total, 1 x 3 = 3, and the one-second booster ends after two
// frames with 0.5 s left, which brings the speed back to 1. An unknown key makes the whole load
// fail and is named in the log, so a misspelt modifier list cannot pass as a booster without
// effect.
TEST_F(BoosterControllerTest, StatBoosterDefinitionFileGivesTheModifiersItAddsAndRemoves) {
    WriteFile("definitions/boosters/Sprint.json",
              R"({"type": "StatBooster", "m_boosterType": "Speed", "m_icon": "icon_sprint",
                  "m_statModifiers": [{"m_actorStatType": "Speed",
                      "m_actorStatOperator": "TotalMultiplication", "m_value": 3}]})");
    WriteFile("definitions/boosters/Typo.json",
              R"({"type": "StatBooster", "m_boosterType": "Speed", "m_statModifers": []})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    const auto* sprint = platform::AssetDatabase::Load<StatBooster>("boosters/Sprint");
    ASSERT_NE(sprint, nullptr);
    m_controller->Initialize(&m_record);
    m_controller->ApplyBooster({sprint, 1.0f, 0.0f});
    EXPECT_EQ(Speed(), 3.0f);
    EXPECT_EQ(m_record[0]->Icon(), "icon_sprint");
    Quarters(2);
    EXPECT_TRUE(m_record.empty());
    EXPECT_EQ(Speed(), 1.0f);

    LogCapture capture;
    EXPECT_EQ(platform::AssetDatabase::Load<StatBooster>("boosters/Typo"), nullptr);
    EXPECT_TRUE(capture.Contains("m_statModifers"));
    // The definitions folder is shared state, so it is reset before another test can look into
    // this one's files.
    platform::AssetDatabase::Reset();
}

// The survivor also has needs and conditions, so every booster kind acts.
class BoosterKindsTest : public BoosterControllerTest {
protected:
    void SetUp() override {
        BoosterControllerTest::SetUp();
        m_fire.m_conditionType = ConditionTypes::Fire;
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        // The conditions are handed over before Init runs on the database.
        database->SetConditions({&m_fire});
        database->Init();

        m_thirstBooster.m_boosterType = BoosterTypes::Vital;
        m_thirstBooster.m_vitalStateType = VitalStateTypes::Thirst;
        m_thirstBooster.m_temporalLevel = VitalStateLevel::Level02;
        m_fireproof.m_boosterType = BoosterTypes::Condition;
        Condition fire;
        fire.m_conditionSO = &m_fire;
        m_fireproof.m_conditions = {fire};

        platform::GameObject* survivor = m_controller->gameObject();
        std::vector<std::unique_ptr<VitalState>> needs;
        needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Thirst));
        // The raw pointer is taken before the list is moved away. Moving the vector passes on
        // ownership but leaves the VitalState at its address, so the pointer stays usable as long
        // as the component keeps the need.
        m_thirst = needs.back().get();
        survivor->AddComponent<VitalStatesController>()->SetVitalStates(std::move(needs));
        m_conditions = survivor->AddComponent<ConditionController>();
        // Called last, when the needs and conditions components are already on the survivor. Tests
        // of this fixture therefore begin with an initialised controller and an empty list.
        m_controller->Initialize(&m_record);
    }

    // An entry in the list is not enough, since a finished immunity can still be listed; it has to
    // be unfinished as well.
    bool FireImmune() const {
        for (const ConditionData& immunity : m_conditions->Resistances()) {
            if (immunity.Type() == ConditionTypes::Fire && !immunity.IsFinished())
                return true;
        }
        return false;
    }

    // Each kind with the effect it has on the survivor while it runs.
    struct Kind {
        const char* name;
        const BoosterSO* booster;
        std::function<bool()> effectOn;
        // A condition booster's immunity runs out by itself: it outlasts the
        // end of its booster by up to half a second and is left by recycling.
        bool lingers;
    };
    // The probes capture the fixture and read its state when called, so the same probe gives the
    // effect before, during and after the booster. The order here is also the order in which the
    // restored records are added below.
    std::vector<Kind> Kinds() {
        return {
            {"stat", &m_speed, [this] { return Speed() == 3.0f; }, false},
            {"vital", &m_thirstBooster,
             [this] { return m_thirst->VitalStateLevel() == VitalStateLevel::Level02; }, false},
            {"condition", &m_fireproof, [this] { return FireImmune(); }, true},
        };
    }

    ConditionSO m_fire;
    VitalBooster m_thirstBooster;
    ResistConditionBooster m_fireproof;
    VitalState* m_thirst = nullptr;
    ConditionController* m_conditions = nullptr;
};

// Each pass must leave nothing behind, as the next kind uses the same survivor. The 2 s booster
// ends after six frames; the immunity, granted for the same 2 s on its own clock, still has 0.5 s
// then, and the last two frames use that up.
TEST_F(BoosterKindsTest, EveryKindActsWhileItRunsAndStopsWithItsEnd) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        m_controller->ApplyBooster({kind.booster, 2.0f, 0.0f});
        EXPECT_TRUE(kind.effectOn());
        Quarters(5);
        EXPECT_TRUE(kind.effectOn());
        Quarters(1);  // the booster ends: 0.5 s remain
        ASSERT_TRUE(m_record.empty());
        EXPECT_EQ(kind.effectOn(), kind.lingers);
        Quarters(2);
        EXPECT_FALSE(kind.effectOn());
    }
}

TEST_F(BoosterKindsTest, RecyclingTheControllerEndsEveryKind) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Needed in each pass because Recycle at the end of the previous one leaves the controller
        // uninitialised, and grants would be refused.
        m_controller->Initialize(&m_record);
        m_controller->ApplyBooster({kind.booster, 10.0f, 0.0f});
        ASSERT_TRUE(kind.effectOn());
        m_controller->Recycle(true);
        EXPECT_TRUE(m_record.empty());
        EXPECT_EQ(kind.effectOn(), kind.lingers);
        // 41 frames make 10.25 s, just past the 10 s for which the immunity was granted. It runs
        // out on the condition controller's clock, without any help from the recycled booster
        // controller.
        Quarters(41);
        EXPECT_FALSE(kind.effectOn());
    }
}

// Timeline per kind: 2 s pass, the merge sets 10 s, 3 s more pass, then 6.5 s. At 5 s the 4 s
// immunity is over while the booster still runs, so the expectation is the reverse of the
// lingering flag. At 9.5 s after the merge 0.5 s remain and the booster ends.
TEST_F(BoosterKindsTest, MergedGrantRestartsTheBoosterWithoutApplyingItsEffectAgain) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        m_controller->ApplyBooster({kind.booster, 4.0f, 0.0f});
        Quarters(8);
        m_controller->ApplyBooster({kind.booster, 10.0f, 0.0f});
        ASSERT_EQ(m_record.size(), 1u);
        EXPECT_EQ(m_record[0]->RemainingTime(), 10.0f);
        // A merge leaves the effect as the first grant made it: the immunity
        // keeps its own 4 s, the level and the modifiers are not doubled.
        Quarters(12);
        EXPECT_EQ(kind.effectOn(), !kind.lingers);
        Quarters(26);
        ASSERT_TRUE(m_record.empty());
        EXPECT_FALSE(kind.effectOn()) << "a single end takes the whole effect away";
    }
}

TEST_F(BoosterKindsTest, RestoredBoostersApplyTheirEffectAgainAtInitialize) {
    // Undoes the Initialize of SetUp, so that the records added below are found by a fresh
    // Initialize as restored ones. It also has to come before they are added, because recycling
    // empties the list.
    m_controller->Recycle(true);
    for (const Kind& kind : Kinds()) {
        auto restored = std::make_unique<BoosterData>();
        ASSERT_TRUE(restored->FromJson(R"({"m_boosterType": ")" +
                                       std::string(BoosterTypeName(kind.booster->m_boosterType)) +
                                       R"(", "m_totalBoosterValue": 0, "m_effectDuration": 30,
                "m_runInBackground": false, "m_remainingTime": 5})"));
        restored->RestoreLogic(kind.booster);
        m_record.push_back(std::move(restored));
    }
    m_controller->Initialize(&m_record);
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_TRUE(kind.effectOn());
    }
    // The immunity is granted for the whole effect duration again.
    ASSERT_FALSE(m_conditions->Resistances().empty());
    // The booster itself has 5 s left, yet the immunity gets 30 s: starting the logic again uses
    // the effect duration and not the remainder.
    EXPECT_FLOAT_EQ(m_conditions->Resistances()[0].TimeLeft(), 30.0f);
}

// The bare object has no stats, needs, conditions or health, yet the four boosters are listed,
// count down and end like others. The last two checks look at the survivor, to show that no effect
// landed on another object instead.
TEST_F(BoosterKindsTest, KindsWithoutTheirOwnerComponentActOnNothing) {
    platform::GameObject* bare = platform::GameObject::Create("Bare");
    auto* controller = bare->AddComponent<BoosterController>();
    BoosterDataList record;
    controller->Initialize(&record);
    RegenerationBooster regeneration;
    regeneration.m_boosterType = BoosterTypes::Regeneration;
    controller->ApplyBoosters(std::vector<SerializableBooster>{
        {&m_speed, 1.0f, 0.0f},
        {&m_thirstBooster, 1.0f, 0.0f},
        {&m_fireproof, 1.0f, 0.0f},
        {&regeneration, 1.0f, 30.0f},
    });
    EXPECT_EQ(record.size(), 4u);
    Quarters(8);
    EXPECT_TRUE(record.empty());
    EXPECT_FALSE(FireImmune());
    EXPECT_EQ(m_thirst->VitalStateLevel(), VitalStateLevel::None);
}

// A body whose health the regeneration can raise.
class HealthDouble : public DamageTarget {
public:
    bool IsDead() const override { return false; }
    bool IsReady() const override { return true; }
    platform::Vector3 GetDamageCenter() const override { return {}; }
    float GetHealth() const override { return health; }
    void OverrideHealth(float newHealth, bool clamp) override {
        health = clamp ? std::min(newHealth, maxHealth) : newHealth;
    }
    float GetDamageQuantityReducedByArmor(float raw, DamageTypes, float) const override {
        return raw;
    }
    float health = 50.0f;
    float maxHealth = 100.0f;
};

// 30 over 10 s is 3 a second. The one-second timer fills in the fourth quarter frame and the heal
// follows in the fifth, then again in the ninth and thirteenth: 50, 53, 56.
TEST_F(BoosterKindsTest, RegenerationHealsItsTotalOverItsDurationOnceASecond) {
    auto* body = m_controller->gameObject()->AddComponent<HealthDouble>();
    RegenerationBooster regeneration;
    regeneration.m_boosterType = BoosterTypes::Regeneration;
    m_controller->Initialize(&m_record);
    m_controller->ApplyBooster({&regeneration, 10.0f, 30.0f});

    // The finished timer is seen in the frame after the one that filled it.
    Quarters(5);
    EXPECT_FLOAT_EQ(body->health, 53.0f);
    Quarters(3);
    EXPECT_FLOAT_EQ(body->health, 53.0f) << "no heal between ticks";
    Quarters(1);
    EXPECT_FLOAT_EQ(body->health, 56.0f);

    // Set just below the maximum so that the next heal of 3 would reach 102 and has to be cut to
    // 100.
    body->health = 99.0f;
    Quarters(4);
    EXPECT_FLOAT_EQ(body->health, 100.0f) << "never above the maximum";
}

// References between files are paths below the definitions folder without an extension, as in the
// condition named by the fireproof booster. The background flag belongs to the definition, and the
// record takes it over when the start grant is applied.
TEST_F(BoosterKindsTest, DefinitionFilesOfTheKindsAndStartGrantsAreRead) {
    WriteFile("definitions/conditions/Fire.json",
              R"({"type": "ConditionSO", "m_conditionType": "Fire"})");
    WriteFile("definitions/boosters/Water.json",
              R"({"type": "VitalBooster", "m_boosterType": "Vital",
                  "m_vitalStateType": "Thirst", "m_temporalLevel": "Level03"})");
    WriteFile("definitions/boosters/Fireproof.json",
              R"({"type": "ResistConditionBooster", "m_boosterType": "Condition",
                  "m_conditions": [{"m_conditionSO": "conditions/Fire", "m_activeTime": 5}]})");
    WriteFile("definitions/boosters/Heal.json",
              R"({"type": "RegenerationBooster", "m_boosterType": "Regeneration",
                  "m_runningInBackground": true})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

    const auto* water = platform::AssetDatabase::Load<VitalBooster>("boosters/Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->m_vitalStateType, VitalStateTypes::Thirst);
    EXPECT_EQ(water->m_temporalLevel, VitalStateLevel::Level03);
    const auto* fireproof =
        platform::AssetDatabase::Load<ResistConditionBooster>("boosters/Fireproof");
    ASSERT_NE(fireproof, nullptr);
    ASSERT_EQ(fireproof->m_conditions.size(), 1u);
    EXPECT_EQ(fireproof->m_conditions[0].ConditionType(), ConditionTypes::Fire);
    const auto* heal = platform::AssetDatabase::Load<RegenerationBooster>("boosters/Heal");
    ASSERT_NE(heal, nullptr);
    EXPECT_TRUE(heal->m_runningInBackground);

    WriteFile("templates/Survivor.json", R"({"name": "Survivor", "components": [
        {"type": "BoosterController", "m_skipBoostersAtStart": false, "m_boostersAtStart": [
            {"m_boosterSO": "boosters/Water", "m_effectDuration": 20},
            {"m_boosterSO": "boosters/Heal", "m_effectDuration": 10, "m_totalEffectValue": 30}]}]})");
    platform::GameObject* survivor = platform::Instantiate("Survivor");
    ASSERT_NE(survivor, nullptr);
    BoosterDataList record;
    survivor->GetComponent<BoosterController>()->Initialize(&record);
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0]->BoosterType(), BoosterTypes::Vital);
    EXPECT_EQ(record[1]->TotalBoosterValue(), 30.0f);
    EXPECT_TRUE(record[1]->RunInBackground());

    // One fault each: a definition that does not exist, a duration of 0 where it must be above 0,
    // and no definition key at all. One bad grant is enough to make the whole object fail to
    // instantiate, with an error that names the list.
    const char* broken[] = {
        R"({"m_boosterSO": "boosters/Nothing", "m_effectDuration": 10})",
        R"({"m_boosterSO": "boosters/Water", "m_effectDuration": 0})",
        R"({"m_effectDuration": 10})",
    };
    for (const char* grant : broken) {
        SCOPED_TRACE(grant);
        WriteFile("templates/Broken.json",
                  std::string(R"({"name": "Broken", "components": [{"type": "BoosterController",
                      "m_boostersAtStart": [)") +
                      grant + "]}]}");
        // The three passes reuse one template name, so the cached template has to go or a later
        // pass could be judged on an earlier file.
        platform::ObjectTemplate::ClearCache();
        LogCapture capture;
        EXPECT_EQ(platform::Instantiate("Broken"), nullptr);
        EXPECT_TRUE(capture.Contains(LogType::Error, "m_boostersAtStart"));
    }
    platform::AssetDatabase::Reset();
}

}  // namespace
