#include "needs/ConditionController.h"

#include <gtest/gtest.h>

#include "items/definitions/ItemDatabase.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"

namespace game {
namespace {

class ConditionControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_fire.m_conditionType = ConditionTypes::Fire;
        m_poison.m_conditionType = ConditionTypes::Poison;
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetConditions({&m_fire, &m_poison});
        database->Init();
        m_controller =
            platform::GameObject::Create("Survivor")->AddComponent<ConditionController>();
    }
    void TearDown() override {
        platform::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
    }
    // Frames of a quarter second: exact in floats.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 4.0f), 0.25f); }

    ConditionSO m_fire;
    ConditionSO m_poison;
    ConditionController* m_controller = nullptr;
};

TEST_F(ConditionControllerTest, ImmunityOfAHeldTypeRunsForTheLargerOfTimeLeftAndNewDuration) {
    // Both held for 6 s; 2 s later a longer grant of fire, a shorter of poison.
    m_controller->AddImmunity(ConditionTypes::Fire, 6.0f, true);
    m_controller->AddImmunity(ConditionTypes::Poison, 6.0f, true);
    Seconds(2.0f);
    m_controller->AddImmunity(ConditionTypes::Fire, 10.0f, true);
    m_controller->AddImmunity(ConditionTypes::Poison, 1.0f, true);

    struct Expected {
        ConditionTypes type;
        float timeLeft;
    };
    const Expected expected[] = {{ConditionTypes::Fire, 10.0f}, {ConditionTypes::Poison, 4.0f}};
    ASSERT_EQ(m_controller->Resistances().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ConditionData& immunity = m_controller->Resistances()[i];
        EXPECT_EQ(immunity.Type(), expected[i].type);
        EXPECT_FLOAT_EQ(immunity.TimeLeft(), expected[i].timeLeft);
        EXPECT_EQ(immunity.DamageDoerId(), 0);
    }
}

TEST_F(ConditionControllerTest, ImmunityExpiresInGameTimeAndWaitsWhileThePauseLasts) {
    m_controller->AddImmunity(ConditionTypes::Fire, 2.0f, true);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(m_controller->Resistances()[0].GetProgress(), 0.5f);

    platform::Time::SetTimeScale(0.0f);
    Seconds(5.0f);
    ASSERT_EQ(m_controller->Resistances().size(), 1u);
    platform::Time::SetTimeScale(1.0f);
    Seconds(1.0f);
    EXPECT_TRUE(m_controller->Resistances().empty());
}

}  // namespace
}  // namespace game
