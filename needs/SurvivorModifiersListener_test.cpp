#include "needs/SurvivorModifiersListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "items/definitions/ItemDatabase.h"
#include "needs/ConditionController.h"
#include "needs/VitalState.h"
#include "needs/VitalStateSO.h"
#include "needs/VitalStatesController.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

namespace game {
namespace {

ActorStatSO Unbounded(ActorStatTypes type) {
    ActorStatSO so;
    so.m_actorStatType = type;
    so.m_forceFloatMin = true;
    so.m_forceFloatMax = true;
    return so;
}

VitalStateStatus Rung(VitalStateStatusTypes status, float threshold, float speed,
                      const ConditionSO* condition) {
    VitalStateStatus rung;
    rung.m_vitalStateStatusType = status;
    rung.m_threshold = threshold;
    rung.m_modifiers = {
        MakeActorStatModifier(ActorStatTypes::Speed, ActorStatOperators::Add, speed)};
    rung.m_condition.m_conditionSO = condition;
    rung.m_condition.m_activeTime = 1000.0f;
    return rung;
}

class SurvivorModifiersListenerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_thirstHunger.m_conditionType = ConditionTypes::ThirstHunger;
        m_extreme.m_conditionType = ConditionTypes::ExtremeThirstHunger;
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetConditions({&m_thirstHunger, &m_extreme});
        database->Init();

        // Thirst: Normal above 50, Critical below 50, Critical2 below 20.
        m_thirstSO.m_vitalStateType = VitalStateTypes::Thirst;
        m_thirstSO.m_min = 0.0f;
        m_thirstSO.m_max = 100.0f;
        m_thirstSO.m_vitalStatesStatusThreshold = {
            Rung(VitalStateStatusTypes::Critical, 50.0f, -1.0f, &m_thirstHunger),
            Rung(VitalStateStatusTypes::Critical2, 20.0f, -2.0f, &m_extreme)};

        platform::GameObject* go = platform::GameObject::Create("Survivor");
        m_stats = go->AddComponent<ActorStatModule>();
        const std::vector<SerializableActorStats> stats = {
            {&m_speedSo, 10.0f}, {&m_thirstMultiplierSo, 1.0f}, {&m_hungerMultiplierSo, 1.0f}};
        m_stats->Initialize(&stats, nullptr);
        m_conditions = go->AddComponent<ConditionController>();
        m_vitals = go->AddComponent<VitalStatesController>();
        std::vector<std::unique_ptr<VitalState>> needs;
        needs.push_back(std::make_unique<VitalState>(&m_thirstSO));
        needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Hungry, 0.0f, 100.0f));
        m_vitals->SetVitalStates(std::move(needs));
        m_vitals->Initialize();
        m_listener = go->AddComponent<SurvivorModifiersListener>();
        m_listener->Initialize(nullptr, m_stats, m_vitals, m_conditions);

        m_conditions->ConditionAdded.Subscribe(
            this, [this](const ConditionData& c) { m_added.push_back(c.Type()); });
        m_conditions->ConditionRemoved.Subscribe(
            this, [this](const ConditionData& c) { m_removed.push_back(c.Type()); });
    }

    VitalState* Thirst() const { return m_vitals->GetVitalState(VitalStateTypes::Thirst); }
    float Speed() const { return m_stats->GetTotalValue(ActorStatTypes::Speed); }
    size_t SpeedModifiers() const {
        return m_stats->GetActorStat(ActorStatTypes::Speed, true)->ActorStatModifiers().size();
    }

    ConditionSO m_thirstHunger;
    ConditionSO m_extreme;
    VitalStateSO m_thirstSO;
    ActorStatSO m_speedSo = Unbounded(ActorStatTypes::Speed);
    ActorStatSO m_thirstMultiplierSo = Unbounded(ActorStatTypes::ThirstMultiplier);
    ActorStatSO m_hungerMultiplierSo = Unbounded(ActorStatTypes::HungerMultiplier);
    ActorStatModule* m_stats = nullptr;
    ConditionController* m_conditions = nullptr;
    VitalStatesController* m_vitals = nullptr;
    SurvivorModifiersListener* m_listener = nullptr;
    std::vector<ConditionTypes> m_added;
    std::vector<ConditionTypes> m_removed;
};

TEST_F(SurvivorModifiersListenerTest, StatusChangesSwapModifiersAndConditionOnceEachWay) {
    using S = VitalStateStatusTypes;
    using C = ConditionTypes;
    struct Step {
        float value;
        S status;
        float speed;             // the Speed total: 10 plus the rung's modifier
        std::vector<C> added;    // conditions that entered the queue at this step
        std::vector<C> removed;  // conditions that left it
        C held;                  // the one condition held afterwards
    };
    const Step steps[] = {
        {40.0f, S::Critical, 9.0f, {C::ThirstHunger}, {}, C::ThirstHunger},
        {30.0f, S::Critical, 9.0f, {}, {}, C::ThirstHunger},  // no status change
        {10.0f,
         S::Critical2,
         8.0f,
         {C::ExtremeThirstHunger},
         {C::ThirstHunger},
         C::ExtremeThirstHunger},
        {45.0f, S::Critical, 9.0f, {C::ThirstHunger}, {C::ExtremeThirstHunger}, C::ThirstHunger},
        {90.0f, S::Normal, 10.0f, {}, {C::ThirstHunger}, C::None},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        m_added.clear();
        m_removed.clear();
        Thirst()->SetValue(step.value);
        EXPECT_EQ(Thirst()->VitalStateStatus(), step.status);
        EXPECT_FLOAT_EQ(Speed(), step.speed);
        EXPECT_EQ(SpeedModifiers(), step.status == S::Normal ? 0u : 1u);
        EXPECT_EQ(m_added, step.added);
        EXPECT_EQ(m_removed, step.removed);
        EXPECT_EQ(m_conditions->ActiveConditions().size(), step.held == C::None ? 0u : 1u);
        if (step.held != C::None) {
            EXPECT_TRUE(m_conditions->HasCondition(step.held));
        }
    }
}

TEST_F(SurvivorModifiersListenerTest, ResetTakesAwayTheConditionRaisedBeforeIt) {
    Thirst()->SetValue(10.0f);
    ASSERT_TRUE(m_conditions->HasCondition(ConditionTypes::ExtremeThirstHunger));
    m_vitals->ResetVitalState(VitalStateTypes::Thirst);
    EXPECT_EQ(Thirst()->VitalStateStatus(), VitalStateStatusTypes::Normal);
    EXPECT_FLOAT_EQ(Speed(), 10.0f);
    EXPECT_TRUE(m_conditions->ActiveConditions().empty());
}

TEST_F(SurvivorModifiersListenerTest, MultiplierStatsSetTheirNeedsRateAtOnce) {
    struct Case {
        ActorStatTypes stat;
        VitalStateTypes need;
        float modifier;  // added to the base of 1
    };
    const Case cases[] = {
        {ActorStatTypes::ThirstMultiplier, VitalStateTypes::Thirst, 0.5f},
        {ActorStatTypes::HungerMultiplier, VitalStateTypes::Hungry, -0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stat));
        VitalState* need = m_vitals->GetVitalState(c.need);
        EXPECT_FLOAT_EQ(need->ModifierForRatioPerSecond(), 1.0f);
        const auto modifier = MakeActorStatModifier(c.stat, ActorStatOperators::Add, c.modifier);
        m_stats->AddModifier(modifier, ActorStatModifierType::Clothes);
        EXPECT_FLOAT_EQ(need->ModifierForRatioPerSecond(), 1.0f + c.modifier);
        m_stats->RemoveModifier(modifier);
        EXPECT_FLOAT_EQ(need->ModifierForRatioPerSecond(), 1.0f);
    }
    // Another stat changes no rate.
    m_stats->AddModifier(
        MakeActorStatModifier(ActorStatTypes::Speed, ActorStatOperators::Add, 3.0f),
        ActorStatModifierType::Clothes);
    EXPECT_FLOAT_EQ(Thirst()->ModifierForRatioPerSecond(), 1.0f);
}

TEST_F(SurvivorModifiersListenerTest, InitializeTakesTheMultipliersAndRunsOnceUntilRecycled) {
    platform::GameObject* go = platform::GameObject::Create("Other");
    auto* stats = go->AddComponent<ActorStatModule>();
    const std::vector<SerializableActorStats> list = {{&m_thirstMultiplierSo, 1.5f},
                                                      {&m_hungerMultiplierSo, 2.0f}};
    stats->Initialize(&list, nullptr);
    auto* vitals = go->AddComponent<VitalStatesController>();
    std::vector<std::unique_ptr<VitalState>> needs;
    needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Thirst, 0.0f, 100.0f));
    needs.push_back(std::make_unique<VitalState>(VitalStateTypes::Hungry, 0.0f, 100.0f));
    vitals->SetVitalStates(std::move(needs));
    auto* listener = go->AddComponent<SurvivorModifiersListener>();

    listener->Initialize(nullptr, stats, vitals, nullptr);
    EXPECT_FLOAT_EQ(vitals->GetVitalState(VitalStateTypes::Thirst)->ModifierForRatioPerSecond(),
                    1.5f);
    EXPECT_FLOAT_EQ(vitals->GetVitalState(VitalStateTypes::Hungry)->ModifierForRatioPerSecond(),
                    2.0f);
    EXPECT_EQ(listener->VitalStatesController(), vitals);
    EXPECT_EQ(listener->ActorStatModule(), stats);

    // A second call while initialised changes nothing.
    listener->Initialize(nullptr, m_stats, m_vitals, m_conditions);
    EXPECT_EQ(listener->VitalStatesController(), vitals);
    listener->Recycle(false);
    EXPECT_FALSE(listener->Initialized());
    listener->Initialize(nullptr, m_stats, m_vitals, m_conditions);
    EXPECT_EQ(listener->ConditionController(), m_conditions);
}

}  // namespace
}  // namespace game
