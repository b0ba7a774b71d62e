// Health stays within its bounds and every change reaches the observers, also
// a silent one or one that changes nothing.
#include "combat/HealthComponent.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"

using namespace game;

namespace {

// Gives each test a way to build a body with a chosen health, and a log of observer calls to
// compare against.
class HealthComponentTest : public platform::testkit::EngineTest {
protected:
    // Initialize fills the current health to the maximum, so the wanted start value is set
    // afterwards, through the setter that does not clamp. The cast drops a fraction.
    HealthComponent* Make(int maxHealth, float current) {
        auto* health = platform::GameObject::Create("Body")->AddComponent<HealthComponent>();
        health->Initialize(maxHealth);
        health->SetCurrentHealth(static_cast<int>(current));
        return health;
    }

public:
    // Public because each TEST_F body lives in a derived class, and C++ would not let it form
    // &HealthComponentTest::Watched for a protected member.
    void Watched(HealthComponent& health, float newHealth, float oldHealth) {
        calls.emplace_back(&health, newHealth, oldHealth);
    }
    std::vector<std::tuple<HealthComponent*, float, float>> calls;
};

TEST_F(HealthComponentTest, ChangesAreClampedAndTheSignOfDamageAndHealIsIgnored) {
    struct Case {
        const char* what;
        int max;
        float current;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(HealthComponent&);
        float expected;
    };
    const Case cases[] = {
        {"damage past zero", 100, 20, [](HealthComponent& h) { h.DoDamage(30); }, 0},
        {"negative damage still hurts", 100, 50, [](HealthComponent& h) { h.DoDamage(-10); }, 40},
        {"negative heal still heals", 100, 50, [](HealthComponent& h) { h.AddHealth(-10); }, 60},
        {"unclamped overheal", 100, 80,
         [](HealthComponent& h) { h.ModifyHealth(50, false, false); }, 130},
        {"clamped overheal", 100, 80, [](HealthComponent& h) { h.ModifyHealth(50, false, true); },
         100},
        {"refill", 100, 10, [](HealthComponent& h) { h.RefillHealth(); }, 100},
        {"lowered maximum keeps health", 100, 80,
         [](HealthComponent& h) { h.ModifyMaxHealth(50, false); }, 80},
        {"raised maximum with reset", 100, 80,
         [](HealthComponent& h) { h.ModifyMaxHealth(150, true); }, 150},
    };
    for (const Case& c : cases) {
        HealthComponent* health = Make(c.max, c.current);
        c.change(*health);
        EXPECT_FLOAT_EQ(health->GetCurrentHealth(), c.expected) << c.what;
    }
    // Health stays at 80 above the lowered maximum of 50, so the raw ratio is 1.6 and the progress
    // is cut to 1.
    HealthComponent* lowered = Make(100, 80);
    lowered->ModifyMaxHealth(50, false);
    EXPECT_FLOAT_EQ(lowered->GetHealthProgress(), 1.0f);
}

TEST_F(HealthComponentTest, ObserversHearEveryChangeInOrderEvenSilentAndEmptyOnes) {
    HealthComponent* health = Make(100, 20);
    health->RegisterCallback(OnHealthModified(
        this, [this](HealthComponent& h, float n, float o) { calls.emplace_back(&h, n, o); }));
    // 20 - 30 is held at 0, and the observer must get that stored 0 and the old 20, not -10.
    health->DoDamage(30);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_tuple(health, 0.0f, 20.0f));
    EXPECT_TRUE(health->IsDead());
    // A change of 0 on a dead body, flagged silent, must still add a call with equal new and old
    // values.
    health->ModifyHealth(0, true, true);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], std::make_tuple(health, 0.0f, 0.0f));
    // Initialising and the unclamped setters tell nobody.
    health->Initialize(10);
    // Twice the maximum of 10 gives 20, which shows that this setter does not clamp.
    health->SetCurrentHealthNormalized(2.0f);
    EXPECT_FLOAT_EQ(health->GetCurrentHealth(), 20.0f);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(HealthComponentTest, ACallbackMadeAnewFromTheSameMethodUnregistersTheFirst) {
    HealthComponent* health = Make(100, 100);
    health->RegisterCallback(OnHealthModified(this, &HealthComponentTest::Watched));
    health->RegisterCallback(OnHealthModified(this, &HealthComponentTest::Watched));
    health->DoDamage(1);
    EXPECT_EQ(calls.size(), 2u);
    // A newly built callback equals the registered ones by receiver and method. Only one of the
    // two is removed, so the next damage adds one call: 2 becomes 3.
    health->UnregisterCallback(OnHealthModified(this, &HealthComponentTest::Watched));
    health->DoDamage(1);
    EXPECT_EQ(calls.size(), 3u);
    health->Recycle(false);
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(health->MaxHealth(), 0);
    // The maximum is 0 after the recycle, so the heal is clamped to 0, yet the call is counted.
    health->AddHealth(5);
    EXPECT_EQ(calls.size(), 4u);  // the observer outlives the recycle
    health->ClearAllCallbacks();
    health->AddHealth(5);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(HealthComponentTest, ProgressOfAZeroMaximumIsZeroAndNotAvailable) {
    HealthComponent* health = Make(0, 0);
    // Starts at 1 so the 0 written on failure can be told from an untouched variable.
    float progress = 1.0f;
    EXPECT_FALSE(health->TryToGetHealthProgress(progress));
    EXPECT_FLOAT_EQ(progress, 0.0f);
    EXPECT_FLOAT_EQ(health->GetHealthProgress(), 0.0f);
}

}  // namespace
