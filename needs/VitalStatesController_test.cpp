#include "needs/VitalStatesController.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "needs/ConditionController.h"
#include "needs/SurvivorModifiersListener.h"
#include "needs/VitalState.h"
#include "needs/VitalStateSO.h"
#include "needs/VitalStatesConsumableTrigger.h"
#include "needs/VitalStatesNPCController.h"
#include "needs/VitalStatesStayTrigger.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/EngineFixture.h"
#include "save/SerializableActorData.h"
#include "services/FeatureConfig.h"

namespace game {
namespace {

using S = VitalStateStatusTypes;

VitalStateStatus Rung(S status, float threshold, float ratePerSecond) {
    VitalStateStatus rung;
    rung.m_vitalStateStatusType = status;
    rung.m_threshold = threshold;
    rung.m_ratioPerSecond = ratePerSecond;
    return rung;
}

// Range [0, 1], base rate 0.001/s; below 0.6 Critical (+0.001), below 0.3
// Critical2 (+0.002), below 0.1 Critical3 (+0.004); Critical3 at the minimum.
std::unique_ptr<VitalStateSO> Ladder(VitalStateTypes type, float min = 0.0f, float max = 1.0f) {
    auto so = std::make_unique<VitalStateSO>();
    so->m_vitalStateType = type;
    so->m_min = min;
    so->m_max = max;
    so->m_vitalStateStatusMaxLimit = Rung(S::Normal, 0.0f, 0.001f);
    so->m_vitalStateStatusMinLimit = Rung(S::Critical3, 0.0f, 0.0f);
    so->m_vitalStatesStatusThreshold = {Rung(S::Critical, 0.6f, 0.001f),
                                        Rung(S::Critical2, 0.3f, 0.002f),
                                        Rung(S::Critical3, 0.1f, 0.004f)};
    return so;
}

TEST(VitalStateSOTest, StatusAndRateFollowTheLadder) {
    const auto so = Ladder(VitalStateTypes::Hungry);
    struct Case {
        float value;
        S status;
        float rate;
    };
    const Case cases[] = {
        {1.0f, S::Normal, 0.001f},    {0.7f, S::Normal, 0.001f},
        {0.6f, S::Normal, 0.002f},  // at a threshold: its rate, not yet its status
        {0.5f, S::Critical, 0.002f},  {0.3f, S::Critical, 0.004f},
        {0.2f, S::Critical2, 0.004f}, {0.05f, S::Critical3, 0.008f},
        {0.0f, S::Critical3, 0.008f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(so->GetPhysiologicStatus(c.value), c.status) << c.value;
        EXPECT_FLOAT_EQ(so->GetRatioPerSecond(c.value), c.rate) << c.value;
    }
}

TEST(VitalStateTest, CurrentLevelIsTheHighestLevelStillGranted) {
    using L = VitalStateLevel;
    struct Step {
        bool add;
        L level;
        bool removed;  // what a removal answers
        L current;
    };
    const Step steps[] = {
        {true, L::Level02, true, L::Level02},   {true, L::Level01, true, L::Level02},
        {true, L::Level02, true, L::Level02},   {false, L::Level02, true, L::Level02},
        {false, L::Level03, false, L::Level02}, {false, L::Level02, true, L::Level01},
        {false, L::Level01, true, L::None},     {false, L::Level01, false, L::None},
    };
    VitalState thirst(VitalStateTypes::Thirst);
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        if (step.add)
            thirst.AddVitalStateLevel(step.level);
        else
            EXPECT_EQ(thirst.RemoveVitalStateLevel(step.level), step.removed);
        EXPECT_EQ(thirst.VitalStateLevel(), step.current);
    }
}

TEST(VitalStateTest, ValueStartsFullAndStaysWithinTheRange) {
    VitalState stamina(VitalStateTypes::Stamina, 0.2f, 1.0f);
    EXPECT_FLOAT_EQ(stamina.ActualValue(), 1.0f);
    struct Step {
        float delta;
        float value;
    };
    const Step steps[] = {
        {-0.5f, 0.5f},
        {-5.0f, 0.2f},  // spending more than is left stops at the minimum
        {std::numeric_limits<float>::quiet_NaN(), 0.2f},
        {9.0f, 1.0f},
    };
    for (const Step& step : steps) {
        stamina.AddValue(step.delta);
        EXPECT_FLOAT_EQ(stamina.ActualValue(), step.value) << "after adding " << step.delta;
    }
    stamina.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(stamina.ActualValue(), 1.0f);
}
class VitalStatesControllerTest : public platform::testkit::EngineTest {};

TEST_F(VitalStatesControllerTest, GetVitalStateGivesTheLastNeedOfTheTypeOrWarns) {
    auto* controller =
        platform::GameObject::Create("Survivor")->AddComponent<VitalStatesController>();
    std::vector<std::unique_ptr<VitalState>> needs;
    needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Hungry));
    needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Thirst));
    needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Hungry));
    VitalState* lastHunger = needs[2].get();
    controller->SetVitalStates(std::move(needs));

    EXPECT_EQ(controller->GetVitalState(VitalStateTypes::Hungry), lastHunger);
    platform::LogCapture log;
    EXPECT_EQ(controller->GetVitalState(VitalStateTypes::Stamina), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Warning, "The type Stamina do not exist."));
}

TEST(VitalStateTest, LimitsMultiplierAndRefillFollowTheRange) {
    const auto so = Ladder(VitalStateTypes::Thirst);
    VitalState thirst(so.get());
    thirst.Initialize(nullptr);
    thirst.AddValue(-5.0f);
    EXPECT_FLOAT_EQ(thirst.ActualValue(), 0.0f);
    EXPECT_TRUE(thirst.CriticalLimitReached());
    EXPECT_FALSE(thirst.UpdateValueByTime(100.0f));
    EXPECT_FLOAT_EQ(thirst.ActualValue(), 0.0f) << "a positive rate leaves it at the minimum";
    // A multiplier below -1 acts as -1: time refills the need.
    thirst.SetMultiplierRatioPerSecond(-3.0f);
    EXPECT_FLOAT_EQ(thirst.RatioPerSecondTotal(), -0.008f);
    thirst.UpdateValueByTime(10.0f);
    EXPECT_FLOAT_EQ(thirst.ActualValue(), 0.08f);
    EXPECT_FALSE(thirst.CriticalLimitReached());

    const auto narrow = Ladder(VitalStateTypes::Stamina, 0.2f, 1.0f);
    VitalState stamina(narrow.get());
    stamina.Initialize(nullptr);
    stamina.Refill(0.5f);
    EXPECT_FLOAT_EQ(stamina.ActualValue(), 0.5f) << "max x progress, not min + range x progress";
    stamina.Refill(1.0f);
    EXPECT_TRUE(stamina.Fill());
}

TEST(VitalStateTest, BladderAndBowelsStandStillWhileTheirFeatureIsOff) {
    struct Restore {
        ~Restore() { FeatureConfig::SetPooAndWeeEnabled(true); }
    } restore;
    FeatureConfig::SetPooAndWeeEnabled(false);
    for (VitalStateTypes type :
         {VitalStateTypes::Poo, VitalStateTypes::Pee, VitalStateTypes::Hungry}) {
        const auto so = Ladder(type);
        VitalState need(so.get());
        need.Initialize(nullptr);
        need.UpdateValueByTime(100.0f);
        need.AddValue(-0.2f);
        need.SetValue(0.5f);
        need.Refill(0.25f);
        const bool frozen = type != VitalStateTypes::Hungry;
        EXPECT_FLOAT_EQ(need.ActualValue(), frozen ? 1.0f : 0.25f) << static_cast<int>(type);
    }
}

TEST(VitalStateTest, WhatTheNeedImposesFollowsItsRungOrItsLimit) {
    ActorStatSO speed;
    speed.m_actorStatType = ActorStatTypes::Damage;
    speed.m_minValue = -100.0f;
    speed.m_maxValue = 100.0f;
    auto so = Ladder(VitalStateTypes::Hungry);
    so->m_vitalStatesStatusThreshold[1].m_modifiers = {
        MakeActorStatModifier(ActorStatTypes::Damage, ActorStatOperators::Add, -2.0f)};
    so->m_vitalStateStatusMinLimit.m_modifiers = {
        MakeActorStatModifier(ActorStatTypes::Damage, ActorStatOperators::Add, -5.0f)};
    VitalState hunger(so.get());
    hunger.Initialize(nullptr);
    struct Case {
        float value;
        float modifier;  // 0: none
    };
    const Case cases[] = {{0.9f, 0.0f}, {0.5f, 0.0f}, {0.2f, -2.0f}, {0.0f, -5.0f}, {0.2f, -2.0f}};
    for (const Case& c : cases) {
        hunger.SetValue(c.value);
        const auto modifiers = hunger.GetModifiers();
        EXPECT_EQ(modifiers.size(), c.modifier != 0.0f ? 1u : 0u) << c.value;
        if (!modifiers.empty()) {
            EXPECT_FLOAT_EQ(modifiers[0]->m_value, c.modifier) << c.value;
        }
        EXPECT_EQ(hunger.GetCondition().m_conditionSO, nullptr);
    }
}

TEST(VitalStateTest, AutoStartOffStaysUntilUnpaused) {
    const auto so = Ladder(VitalStateTypes::Cold);
    VitalState cold(so.get(), false);
    EXPECT_FALSE(cold.UpdateValueByTime(10.0f));
    cold.Initialize(nullptr);
    cold.UpdateValueByTime(10.0f);
    EXPECT_FLOAT_EQ(cold.ActualValue(), 1.0f);
    cold.SetPause(false);
    cold.UpdateValueByTime(10.0f);
    EXPECT_FLOAT_EQ(cold.ActualValue(), 0.99f);
}

class VitalStatesTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Large steps so that hours of game time take few frames.
        platform::Time::SetMaximumDeltaTime(60.0f);
        platform::Time::SetFixedDeltaTime(60.0f);
    }
    VitalStatesController* Survivor(std::initializer_list<VitalStateTypes> types,
                                    bool autoStart = true) {
        platform::GameObject* go = platform::GameObject::Create("Survivor");
        go->SetTag("Player");
        go->AddComponent<SurvivorModifiersListener>();
        auto* controller = go->AddComponent<VitalStatesController>();
        std::vector<std::unique_ptr<VitalState>> needs;
        for (VitalStateTypes type : types) {
            m_definitions.push_back(Ladder(type));
            needs.push_back(std::make_unique<VitalState>(m_definitions.back().get(), autoStart));
        }
        controller->SetVitalStates(std::move(needs));
        return controller;
    }
    std::vector<std::unique_ptr<VitalStateSO>> m_definitions;
};

TEST_F(VitalStatesTest, NeedsDrainAtTheLaddersRateOverHoursAndReportEachStatus) {
    VitalStatesController* vitals = Survivor({VitalStateTypes::Hungry});
    std::vector<std::pair<float, S>> changes;  // (game seconds, status)
    float seconds = 0.0f;
    vitals->VitalStateStatusUpdated.Subscribe(
        this, [&](VitalState* need) { changes.emplace_back(seconds, need->VitalStateStatus()); });
    vitals->Initialize();
    for (int frame = 0; frame < 24 * 60 && seconds < 3 * 3600.0f; ++frame) {
        seconds += 10.0f;
        Frames(1, 10.0f);
    }
    // 1 -> 0.6 at 0.001/s takes 400 s; 0.6 -> 0.3 at 0.002/s 150 s; 0.3 ->
    // 0.1 at 0.004/s 50 s; 0.1 -> 0 at 0.008/s 12.5 s: the minimum by 612.5 s.
    const std::vector<std::pair<float, S>> expected = {
        {410.0f, S::Critical}, {560.0f, S::Critical2}, {610.0f, S::Critical3}};
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(changes[i].first, expected[i].first, 10.0f) << i;
        EXPECT_EQ(changes[i].second, expected[i].second) << i;
    }
    VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 0.0f);
    EXPECT_TRUE(hunger->CriticalLimitReached());
}

TEST_F(VitalStatesTest, PausesAndAZeroTimeScaleStopEveryNeed) {
    VitalStatesController* vitals = Survivor({VitalStateTypes::Hungry, VitalStateTypes::Thirst});
    VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
    VitalState* thirst = vitals->GetVitalState(VitalStateTypes::Thirst);
    const float unset = hunger->ActualValue();
    Frames(1, 10.0f);
    EXPECT_EQ(hunger->ActualValue(), unset) << "nothing moves before Initialize";
    vitals->Initialize();
    vitals->PauseAll(true);
    Frames(1, 10.0f);
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 1.0f);
    vitals->PauseAll(false);
    vitals->PauseVitalStates(VitalStateTypes::Thirst, true);
    Frames(1, 10.0f);
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 0.99f);
    EXPECT_FLOAT_EQ(thirst->ActualValue(), 1.0f);
    platform::Time::SetTimeScale(0.0f);
    Frames(3, 10.0f);
    platform::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 0.99f);
}

TEST_F(VitalStatesTest, AddRefillAndResetGoThroughTheController) {
    VitalStatesController* vitals = Survivor({VitalStateTypes::Hungry});
    vitals->Initialize();
    std::vector<VitalState*> consumed;
    int updates = 0;
    vitals->VitalStateStatusObjectConsumed.Subscribe(
        this, [&](VitalState* need) { consumed.push_back(need); });
    vitals->VitalStateStatusUpdated.Subscribe(this, [&](VitalState*) { ++updates; });
    VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);

    vitals->AddValueToVitalState(
        VitalStateConsumable{VitalStateTypes::Hungry, VitalStateLevel::None, -0.75f});
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 0.25f);
    EXPECT_EQ(hunger->VitalStateStatus(), S::Critical2);
    EXPECT_EQ(updates, 1);
    vitals->RefillValueToVitalState(VitalStateTypes::Hungry, 0.5f);
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 0.5f);
    EXPECT_EQ(consumed, (std::vector<VitalState*>{hunger, hunger}));

    hunger->AddVitalStateLevel(VitalStateLevel::Level02);
    vitals->ResetVitalState(VitalStateTypes::Hungry);
    EXPECT_FLOAT_EQ(hunger->ActualValue(), 1.0f);
    EXPECT_EQ(hunger->VitalStateStatus(), S::Normal);
    EXPECT_EQ(hunger->VitalStateLevel(), VitalStateLevel::None);
    EXPECT_EQ(updates, 3) << "the reset is reported for the listener";

    platform::LogCapture log;
    vitals->AddValueToVitalState(VitalStateTypes::Cold, 1.0f);
    vitals->RefillValueToVitalState(VitalStateTypes::Cold, 1.0f);
    vitals->ResetVitalState(VitalStateTypes::Cold);
    EXPECT_EQ(log.Count(platform::LogType::Error), 2u);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Vital state is null"));
    EXPECT_EQ(consumed.size(), 2u);
}

TEST_F(VitalStatesTest, ResetSwapsTheNeedsModifiersOnTheActorsStats) {
    ActorStatSO damage;
    damage.m_actorStatType = ActorStatTypes::Damage;
    damage.m_minValue = -100.0f;
    damage.m_maxValue = 100.0f;
    platform::GameObject* go = platform::GameObject::Create("Survivor");
    auto* stats = go->AddComponent<ActorStatModule>();
    const std::vector<SerializableActorStats> base = {{&damage, 10.0f}};
    stats->Initialize(&base, nullptr);
    auto* vitals = go->AddComponent<VitalStatesController>();
    auto so = Ladder(VitalStateTypes::Hungry);
    so->m_vitalStatesStatusThreshold[1].m_modifiers = {
        MakeActorStatModifier(ActorStatTypes::Damage, ActorStatOperators::Add, -3.0f)};
    std::vector<std::unique_ptr<VitalState>> needs;
    needs.push_back(std::make_unique<VitalState>(so.get()));
    vitals->SetVitalStates(std::move(needs));
    vitals->Initialize();
    VitalState* hunger = vitals->GetVitalState(VitalStateTypes::Hungry);
    hunger->SetValue(0.2f);
    // What the listener does on the status change: the rung's modifiers join.
    hunger->UpdateCurrentModifierApplied(hunger->GetModifiers());
    stats->AddModifiers(hunger->ModifiersCurrentlyApplied(), ActorStatModifierType::Default);
    ASSERT_FLOAT_EQ(stats->GetTotalValue(ActorStatTypes::Damage), 7.0f);
    for (int i = 0; i < 2; ++i) {
        vitals->ResetVitalState(hunger);
        EXPECT_FLOAT_EQ(stats->GetTotalValue(ActorStatTypes::Damage), 10.0f)
            << "the full need imposes nothing";
        EXPECT_TRUE(hunger->ModifiersCurrentlyApplied().empty());
    }
}

TEST_F(VitalStatesTest, BindingToTheSaveRecordMakesItsValuesLive) {
    VitalStatesController* vitals =
        Survivor({VitalStateTypes::Hungry, VitalStateTypes::Thirst, VitalStateTypes::Stamina});
    VitalStatesData record;
    record.States() = {{VitalStateTypes::Hungry, 0.5f},
                       {VitalStateTypes::Thirst, 0.25f},
                       {VitalStateTypes::Thirst, 0.9f}};
    vitals->Initialize(&record);
    ASSERT_TRUE(vitals->Initialized());
    EXPECT_FLOAT_EQ(vitals->GetVitalState(VitalStateTypes::Hungry)->ActualValue(), 0.5f);
    EXPECT_FLOAT_EQ(vitals->GetVitalState(VitalStateTypes::Thirst)->ActualValue(), 0.25f)
        << "the first record of a type binds";
    EXPECT_FLOAT_EQ(vitals->GetVitalState(VitalStateTypes::Stamina)->ActualValue(), 1.0f);
    ASSERT_EQ(record.States().size(), 4u);
    EXPECT_EQ(record.States()[3].VitalStateType(), VitalStateTypes::Stamina);
    EXPECT_FLOAT_EQ(record.States()[2].Value(), 0.9f) << "the second Thirst stays";

    vitals->AddValueToVitalState(VitalStateTypes::Hungry, -0.1f);
    Frames(1, 10.0f);  // 0.4 falls at 0.002 a second
    EXPECT_NEAR(record.States()[0].Value(), 0.38f, 1e-5f) << "the record is the live state";
    // A record read over the bound one (a loaded save) is what the needs show,
    // each by its type whatever the order.
    VitalStatesData loaded;
    loaded.States() = {{VitalStateTypes::Thirst, 0.4f}, {VitalStateTypes::Hungry, 0.7f}};
    record = loaded;
    EXPECT_FLOAT_EQ(vitals->GetVitalState(VitalStateTypes::Hungry)->ActualValue(), 0.7f);
    EXPECT_FLOAT_EQ(vitals->GetVitalState(VitalStateTypes::Thirst)->ActualValue(), 0.4f);
    EXPECT_FLOAT_EQ(vitals->GetVitalState(VitalStateTypes::Stamina)->ActualValue(), 1.0f)
        << "an entry gone from the record falls back to the need's own";

    auto* unbound = Survivor({VitalStateTypes::Hungry});
    unbound->Initialize(nullptr);
    EXPECT_FALSE(unbound->Initialized());
}

TEST_F(VitalStatesTest, CitySurvivorsStartAtRandomValuesAndNameTheirWorstNeed) {
    platform::Random::InitState(7);
    platform::GameObject* go = platform::GameObject::Create("CitySurvivor");
    go->SetActive(false);
    auto* vitals = go->AddComponent<VitalStatesNPCController>();
    std::vector<std::unique_ptr<VitalState>> needs;
    for (VitalStateTypes type :
         {VitalStateTypes::Hungry, VitalStateTypes::Thirst, VitalStateTypes::NPCWork}) {
        m_definitions.push_back(Ladder(type));
        needs.push_back(std::make_unique<VitalState>(m_definitions.back().get()));
    }
    vitals->SetVitalStates(std::move(needs));
    go->SetActive(true);
    ASSERT_TRUE(vitals->Initialized());
    float lowest = 2.0f;
    VitalStateTypes worst = VitalStateTypes::None;
    for (const auto& need : vitals->GetAllVitalStates()) {
        EXPECT_GE(need->ActualValue(), 0.0f);
        EXPECT_LE(need->ActualValue(), 1.0f);
        if (need->ActualValue() < lowest) {
            lowest = need->ActualValue();
            worst = need->VitalStateType();
        }
    }
    EXPECT_EQ(vitals->GetWorstVital(), worst);
    vitals->GetVitalState(VitalStateTypes::Hungry)->SetValue(0.3f);
    vitals->GetVitalState(VitalStateTypes::Thirst)->SetValue(0.3f);
    vitals->GetVitalState(VitalStateTypes::NPCWork)->SetValue(0.8f);
    EXPECT_EQ(vitals->GetWorstVital(), VitalStateTypes::Hungry) << "the first of equal values";
}

TEST_F(VitalStatesTest, APickupZoneAppliesOnceToThePlayerOnly) {
    VitalStatesController* vitals = Survivor({VitalStateTypes::Hungry, VitalStateTypes::Thirst});
    vitals->Initialize();
    vitals->GetVitalState(VitalStateTypes::Hungry)->SetValue(0.2f);
    vitals->GetVitalState(VitalStateTypes::Thirst)->SetValue(0.2f);
    auto* playerCollider = vitals->gameObject()->AddComponent<platform::BoxCollider>();
    auto* stranger = platform::GameObject::Create("Crate")->AddComponent<platform::BoxCollider>();

    platform::GameObject* zone = platform::GameObject::Create("Berries");
    auto* trigger = zone->AddComponent<VitalStatesConsumableTrigger>();
    trigger->SetVitalStateConsumables({{VitalStateTypes::Hungry, VitalStateLevel::None, 0.3f},
                                       {VitalStateTypes::Thirst, VitalStateLevel::None, 0.1f}});
    platform::Ref<platform::GameObject> zoneRef(zone);
    trigger->OnTriggerEnter(stranger);
    Frames(1, 0.0f);
    ASSERT_TRUE(zoneRef) << "an untagged collider leaves the zone";
    trigger->OnTriggerEnter(playerCollider);
    trigger->OnTriggerEnter(playerCollider);
    Frames(1, 0.0f);
    EXPECT_FALSE(zoneRef);
    EXPECT_NEAR(vitals->GetVitalState(VitalStateTypes::Hungry)->ActualValue(), 0.5f, 1e-5f);
    EXPECT_NEAR(vitals->GetVitalState(VitalStateTypes::Thirst)->ActualValue(), 0.3f, 1e-5f);
}

TEST_F(VitalStatesTest, AnExposureZoneRunsTheNeedOnlyWithoutEnoughProtection) {
    struct Case {
        VitalStateLevel protection;
        bool runs;
    };
    const Case cases[] = {{VitalStateLevel::Level02, false}, {VitalStateLevel::Level01, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.protection));
        VitalStatesController* vitals = Survivor({VitalStateTypes::Cold}, false);
        vitals->Initialize();
        VitalState* cold = vitals->GetVitalState(VitalStateTypes::Cold);
        cold->AddVitalStateLevel(c.protection);
        auto* body = vitals->gameObject()->AddComponent<platform::BoxCollider>();
        auto* zone = platform::GameObject::Create("Snow")->AddComponent<VitalStatesStayTrigger>();
        zone->SetVitalStateConsumables({{VitalStateTypes::Cold, VitalStateLevel::Level02, -0.1f}});

        zone->OnTriggerEnter(body);
        EXPECT_FLOAT_EQ(cold->ActualValue(), c.runs ? 0.9f : 1.0f);
        Frames(1, 10.0f);
        EXPECT_FLOAT_EQ(cold->ActualValue(), c.runs ? 0.89f : 1.0f);
        zone->OnTriggerExit(body);
        EXPECT_FLOAT_EQ(cold->ActualValue(), 1.0f);
        Frames(1, 10.0f);
        EXPECT_FLOAT_EQ(cold->ActualValue(), 1.0f) << "paused again after leaving";
    }
}

class VitalStateDefinitionTest : public platform::testkit::EngineTest {};

TEST_F(VitalStateDefinitionTest, ABrokenDefinitionIsReportedWithItsFieldAndSkipped) {
    WriteFile("definitions/needs/needs.json", R"({"assets": [
      {"id": "Hunger", "type": "VitalStateSO", "m_vitalStateType": "Hungry",
       "m_min": 0, "m_max": 1,
       "m_vitalStateStatusMaxLimit": {"m_vitalStateStatusType": "Normal", "m_ratioPerSecond": 0.001},
       "m_vitalStateStatusMinLimit": {"m_vitalStateStatusType": "Critical3"},
       "m_vitalStatesStatusThreshold": [
         {"m_vitalStateStatusType": "Critical", "m_threshold": 0.5, "m_ratioPerSecond": 0.002,
          "m_modifiers": [{"m_actorStatType": "Damage", "m_actorStatOperator": "Add", "m_value": -1}]}]},
      {"id": "Upside", "type": "VitalStateSO", "m_vitalStateType": "Thirst", "m_min": 1, "m_max": 0,
       "m_vitalStateStatusMaxLimit": {"m_vitalStateStatusType": "Normal"},
       "m_vitalStateStatusMinLimit": {"m_vitalStateStatusType": "Critical3"}},
      {"id": "Typo", "type": "VitalStateSO", "m_vitalStateType": "Cold",
       "m_vitalStateStatusMaxLimit": {"m_vitalStateStatusType": "Normal", "m_ratePerSecond": 1},
       "m_vitalStateStatusMinLimit": {"m_vitalStateStatusType": "Critical3"}}
    ]})");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    struct Restore {
        ~Restore() { platform::AssetDatabase::SetDefinitionsFolder("assets/definitions"); }
    } restore;
    const auto* hunger = platform::AssetDatabase::Load<VitalStateSO>("needs/Hunger");
    ASSERT_NE(hunger, nullptr);
    EXPECT_EQ(hunger->VitalStatesStatusThreshold().size(), 1u);
    EXPECT_FLOAT_EQ(hunger->GetRatioPerSecond(0.4f), 0.003f);
    ASSERT_EQ(hunger->GetModifiersThreshold(S::Critical)->size(), 1u);
    struct Broken {
        const char* key;
        const char* field;
    };
    for (const Broken b :
         {Broken{"needs/Upside", "m_max"}, Broken{"needs/Typo", "m_ratePerSecond"}}) {
        platform::ContentErrors errors;
        EXPECT_EQ(platform::AssetDatabase::Load<VitalStateSO>(b.key, &errors), nullptr) << b.key;
        EXPECT_NE(errors.ToString().find(b.field), std::string::npos) << errors.ToString();
        EXPECT_NE(errors.ToString().find("needs.json"), std::string::npos);
    }
}

}  // namespace
}  // namespace game
