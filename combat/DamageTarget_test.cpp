// The damage record, the armour calculator and the damage targets' buffer:
// hits of one attack merge into one, are applied every third frame, kill once
// and respect invulnerability, thresholds and armour.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "combat/DamageCalculator.h"
#include "combat/DamageManager.h"
#include "combat/HealthComponent.h"
#include "combat/PartialDamage.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "player/StoppingPowerController.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// Builds a melee hit whose raw and armour-reduced quantities are the same number, so a test can
// predict health loss without the calculator.
Damage Hit(int attackId, float quantity, DamageDoerTypes doer = DamageDoerTypes::LocalDamageDoer,
           const Vector3& hitPoint = Vector3(), float stoppingPower = 0.0f) {
    return Damage(attackId, 9, doer, DamageGroups::All, Vector3(1, 0, 0),
                  DamageSourceTypes::MeleeWeapon, FXMaterials::Metal, FXHitTypes::Blunt,
                  DeathType::Normal, AmputableOptionTypes::Separate, nullptr, hitPoint,
                  Vector3(0, 0, 1), quantity, quantity, AttackDirections::Left,
                  HitForceTypes::Light, FXHitIntensities::Normal, DamageTypes::Melee,
                  DeathHitPresetTypes::Generic, false, stoppingPower, 0.5f);
}

TEST(DamageRecordTest, MergeSumsTheQuantitiesAndKeepsTheSmallerDelayAndTheFirstHitsFields) {
    Damage first = Hit(1, 2.0f, DamageDoerTypes::LocalDamageDoer, Vector3(1, 2, 3), 4.0f);
    first.SetDelay(0.3f);
    Damage second = Hit(1, 5.0f, DamageDoerTypes::RemoteDamageDoer, Vector3(7, 7, 7), 1.0f);
    // The second hit differs from the first in doer, hit point and force, so a field taken from
    // the wrong side would show below.
    second.SetHitForce(HitForceTypes::KnockBack);
    first.Merge(second);
    EXPECT_FLOAT_EQ(first.RawDamageQuantity(), 7.0f);
    EXPECT_FLOAT_EQ(first.DamageReducedByArmor(), 7.0f);
    // Stopping power is summed like the quantities: 4 + 1 = 5.
    EXPECT_FLOAT_EQ(first.StoppingPowerQuantity(), 5.0f);
    // The second hit has no delay, so the smaller of 0.3 and 0 wins and the merged damage is due
    // at once.
    EXPECT_FLOAT_EQ(first.Delay(), 0.0f);
    EXPECT_EQ(first.HitPoint(), Vector3(1, 2, 3));
    EXPECT_EQ(first.HitForce(), HitForceTypes::Light);
    EXPECT_EQ(first.DamageDoerType(), DamageDoerTypes::LocalDamageDoer);
}

TEST(DamageRecordTest, ASealedDamageRefusesANewQuantity) {
    // Must exist before the refused call, so that the error is captured.
    platform::LogCapture log;
    Damage damage = Hit(1, 10.0f);
    damage.OverrideDamage(4.0f);
    EXPECT_FLOAT_EQ(damage.DamageReducedByArmor(), 4.0f);
    damage.Seal();
    // The same call worked before Seal; now it logs an error and the quantity stays at 4.
    damage.OverrideDamage(1.0f);
    EXPECT_FLOAT_EQ(damage.DamageReducedByArmor(), 4.0f);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] The damage quantity is sealed. You can't modify it"));
}

TEST(DamageRecordTest, APartialDamageBecomesTheTargetsHalfWithItsRandomValue) {
    PartialDamage partial(5, 6, DamageDoerTypes::RemoteDamageDoer, Vector3(1, 1, 1),
                          DamageSourceTypes::RangeWeapon, FXMaterials::Wood, FXHitTypes::Bullet,
                          DeathType::Ragdoll, AmputableOptionTypes::Explode, 20.0f,
                          HitForceTypes::KnockBack, FXHitIntensities::Heavy, DamageTypes::Bullet,
                          DamageGroups::Zombie, DeathHitPresetTypes::CenterUp, true, 3.0f, 0.25f);
    EXPECT_FLOAT_EQ(partial.PointBlankMultiplier, 1.0f);
    // The copy is independent: lightening its force and zeroing its damage must leave the original
    // alone, which is why the damage built from `partial` below still reads a raw quantity of 20.
    PartialDamage copy = partial;
    copy.HitForce = HitForceTypes::Light;
    copy.ModifyDamage(0.0f);
    EXPECT_EQ(partial.HitForce, HitForceTypes::KnockBack);
    EXPECT_FLOAT_EQ(copy.RawDamageQuantity, 0.0f);

    // The 12 is the amount already reduced by the target's armour, passed beside the partial's raw
    // 20. The constructor keeps both and does not work one out from the other.
    const Damage damage(partial, nullptr, 12.0f, Vector3(2, 0, 0), Vector3(0, 0, 1),
                        AttackDirections::Right);
    EXPECT_EQ(damage.AttackId(), 5);
    EXPECT_FLOAT_EQ(damage.RandomValue(), 0.25f);
    EXPECT_FLOAT_EQ(damage.RawDamageQuantity(), 20.0f);
    EXPECT_FLOAT_EQ(damage.DamageReducedByArmor(), 12.0f);
    EXPECT_EQ(damage.WeaponDamageOrigin(), Vector3(1, 1, 1));
    EXPECT_EQ(damage.WeaponType(), DamageSourceTypes::RangeWeapon);
    EXPECT_EQ(damage.WeaponDeathType(), DeathType::Ragdoll);
    EXPECT_EQ(damage.WeaponAmputableOptionTypes(), AmputableOptionTypes::Explode);
    EXPECT_EQ(damage.DamageGroups(), DamageGroups::Zombie);
    EXPECT_EQ(damage.DeathDeathHitPresetType(), DeathHitPresetTypes::CenterUp);
    // A new damage claims no health removal and has no delay; DamageTarget::Update sets the first
    // for each damage it applies.
    EXPECT_FALSE(damage.HealthRemoved());
    EXPECT_FLOAT_EQ(damage.Delay(), 0.0f);
}

class DamageCalculatorTest : public platform::testkit::EngineTest {
protected:
    // Two reduction curves: at low damage full armour lets half through, at
    // high damage nothing.
    DamageCalculator* MakeCalculator() {
        auto* calculator = GameObject::Create("Calc")->AddComponent<DamageCalculator>();
        // With both maxima at 100, armour and damage in the tests read as percentages of their
        // range.
        calculator->m_maxArmor = 100.0f;
        calculator->m_maxDamage = 100.0f;
        calculator->m_damageReductionCurves = {
            platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f),
            platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f)};
        // Each entry equals its index, so the wear a test sees is simply the damage times the
        // number of parts used for the lookup.
        calculator->m_damageToArmorModifierByNumberOfParts = {0, 1, 2, 3, 4};
        return calculator;
    }
};

TEST_F(DamageCalculatorTest, ReductionBlendsTheCurvesChosenByTheUnpiercedDamage) {
    const DamageCalculator* calculator = MakeCalculator();
    struct Case {
        float damage, armor, piercing, factor;
    };
    // Row four: half armour reads 0.75 on the first curve and 0.5 on the second, and damage 50
    // lies midway, giving 0.625. Row five: half of 100 is pierced, the remaining 50 picks the
    // midpoint, and full armour there lets 0.25 through.
    const Case cases[] = {
        {0.0f, 100.0f, 0.0f, 0.5f},     // on the first curve alone
        {100.0f, 100.0f, 0.0f, 0.0f},   // on the last curve alone
        {50.0f, 100.0f, 0.0f, 0.25f},   // half way between them
        {50.0f, 50.0f, 0.0f, 0.625f},   // half armour on both
        {100.0f, 100.0f, 0.5f, 0.25f},  // only the unpierced 50 choose
        {0.0f, 300.0f, 0.0f, 0.5f},     // armour beyond the maximum is clamped
        {0.0f, 0.0f, 0.0f, 1.0f},       // no armour lets everything through
    };
    for (const Case& c : cases) {
        // The factor comes from blending floats, hence the tolerance. The streamed values name the
        // row that failed.
        EXPECT_NEAR(calculator->GetDamageReductionByArmor(c.damage, c.armor, c.piercing), c.factor,
                    1e-4f)
            << c.damage << " " << c.armor << " " << c.piercing;
    }
}

TEST_F(DamageCalculatorTest, PiercingPassesInFullAndEqualBoundsDoNotDivideByZero) {
    DamageCalculator* calculator = MakeCalculator();
    EXPECT_FLOAT_EQ(calculator->GetDamage(100.0f, 100.0f, 1.0f, 1.0f), 100.0f);
    // Piercing is clamped to 0..1: 3 behaves like 1 and passes all 100, while -1 behaves like 0
    // and leaves the whole hit to full armour on the last curve, which stops it.
    EXPECT_FLOAT_EQ(calculator->GetDamage(100.0f, 100.0f, 1.0f, 3.0f), 100.0f);
    EXPECT_FLOAT_EQ(calculator->GetDamage(100.0f, 100.0f, 1.0f, -1.0f), 0.0f);
    // The third argument multiplies the unpierced share: 50 times the blended factor 0.25 is 12.5,
    // doubled to 25.
    EXPECT_FLOAT_EQ(calculator->GetDamage(50.0f, 100.0f, 2.0f, 0.0f), 25.0f);
    // Minimum equal to maximum leaves no range to scale by. The expected factor of 1 is the value
    // both curves have at zero armour, even though 500 is passed in.
    calculator->m_minArmor = calculator->m_maxArmor = 100.0f;
    calculator->m_minDamage = calculator->m_maxDamage = 100.0f;
    EXPECT_FLOAT_EQ(calculator->GetDamageReductionByArmor(50.0f, 500.0f, 0.0f), 1.0f);
}

TEST_F(DamageCalculatorTest, ArmourWearIsIndexedByTheClampedNumberOfParts) {
    const DamageCalculator* calculator = MakeCalculator();
    EXPECT_FLOAT_EQ(calculator->GetDurabilityReductionToArmorParts(10.0f, 2), 20.0f);
    // Seven parts fall back to the last entry, 4, giving 40; a negative count uses entry 0 and so
    // causes no wear.
    EXPECT_FLOAT_EQ(calculator->GetDurabilityReductionToArmorParts(10.0f, 7), 40.0f);
    EXPECT_FLOAT_EQ(calculator->GetDurabilityReductionToArmorParts(10.0f, -1), 0.0f);
}

// A linked target with health and, when asked, stats from definitions.
class BasicDamageTargetTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The manager has to exist before MakeTarget runs, because Initialize registers a target
        // only when it finds an instance.
        manager = GameObject::Create("DamageManager")->AddComponent<DamageManager>();
        calculator = manager->gameObject()->AddComponent<DamageCalculator>();
        calculator->m_maxArmor = 100.0f;
        // With a single curve the size of a hit cannot change the reduction; armour alone decides
        // it, from 1 at none to 0.5 at 100.
        calculator->m_damageReductionCurves = {
            platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f)};
    }

    BasicDamageTarget* MakeTarget(float maxHealth = 100.0f, bool linked = true) {
        // The entity and the health component are added before the target, whose Awake looks for
        // the entity. Initialize comes last, when the parts it may need are in place.
        GameObject* go = GameObject::Create("Zombie");
        auto* entity = go->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        if (linked)
            entity->SetServerId(7);
        go->AddComponent<HealthComponent>();
        auto* target = go->AddComponent<BasicDamageTarget>();
        target->SetDamageGroup(DamageGroups::Zombie);
        target->Initialize(maxHealth);
        // The three lists grow together, so index i in each describes the same event. Health is
        // read inside the callback, and so shows the value at that moment and not at the end of
        // the test.
        target->DamageApplied.Subscribe(this,
                                        [this](BasicDamageTarget& t, const Damage& d, bool dead) {
                                            applied.push_back(d);
                                            appliedDead.push_back(dead);
                                            healthWhenApplied.push_back(t.GetHealth());
                                        });
        target->KilledEvent.Subscribe(this, [this](const Damage&) {
            ++kills;
            // Stores how many damages had been reported when the kill fired. A 0 for a killing
            // first hit proves that the kill is announced ahead of DamageApplied.
            killedBeforeApplied = applied.size();
        });
        return target;
    }

    void AddStats(BasicDamageTarget* target, float armor, float meleeMultiplier) {
        // The stats are loaded as definition assets, so each needs a small file in the test's own
        // folder, and the database must point there before the first Load. A stat not written
        // here, such as a bullet multiplier, is simply absent for the target.
        for (const char* stat : {"Armor", "ReceivedDamageMultiplierMelee"}) {
            WriteFile(
                std::string("definitions/stats/") + stat + ".json",
                std::string(R"({ "type": "ActorStatSO", "m_actorStatType": ")") + stat + "\" }");
        }
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        auto* stats = target->gameObject()->AddComponent<ActorStatModule>();
        std::vector<SerializableActorStats> list(2);
        list[0].m_actorStatSo = platform::AssetDatabase::Load<ActorStatSO>("stats/Armor");
        list[0].m_baseValue = armor;
        list[1].m_actorStatSo =
            platform::AssetDatabase::Load<ActorStatSO>("stats/ReceivedDamageMultiplierMelee");
        list[1].m_baseValue = meleeMultiplier;
        stats->Initialize(&list, nullptr);
    }

    void TearDown() override {
        // The folder is a static setting that outlives the fixture; without this, later tests
        // would look for definitions in this test's folder.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    DamageManager* manager = nullptr;
    DamageCalculator* calculator = nullptr;
    std::vector<Damage> applied;
    std::vector<bool> appliedDead;
    std::vector<float> healthWhenApplied;
    int kills = 0;
    size_t killedBeforeApplied = 0;
};

TEST_F(BasicDamageTargetTest, HitsOfOneAttackMergeAndEachAttackIsAppliedOnceEveryThirdFrame) {
    BasicDamageTarget* target = MakeTarget();
    target->AccumulateDamage(Hit(1, 2.0f, DamageDoerTypes::LocalDamageDoer, Vector3(1, 0, 0), 1));
    target->AccumulateDamage(Hit(2, 1.0f, DamageDoerTypes::LocalDamageDoer, Vector3(2, 0, 0), 1));
    target->AccumulateDamage(Hit(1, 3.0f, DamageDoerTypes::LocalDamageDoer, Vector3(3, 0, 0), 1));
    target->AccumulateDamage(Hit(1, 5.0f, DamageDoerTypes::LocalDamageDoer, Vector3(4, 0, 0), 1));
    // Two updates bring the frame counter to 2, one short of a merge; the third applies everything
    // queued.
    Frames(2);
    EXPECT_TRUE(applied.empty());
    Frames(1);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].AttackId(), 1);
    // The three hits of attack 1 add up to 2 + 3 + 5 = 10 and attack 2 adds 1, so health ends at
    // 100 - 11 = 89. The order of the results follows the first hit of each attack.
    EXPECT_FLOAT_EQ(applied[0].DamageReducedByArmor(), 10.0f);
    EXPECT_FLOAT_EQ(applied[0].RawDamageQuantity(), 10.0f);
    EXPECT_FLOAT_EQ(applied[0].StoppingPowerQuantity(), 3.0f);
    EXPECT_EQ(applied[0].HitPoint(), Vector3(1, 0, 0));
    EXPECT_TRUE(applied[0].Sealed());
    // The target is outside a match, where the default DamageApplication removes health locally.
    EXPECT_TRUE(applied[0].HealthRemoved());
    EXPECT_EQ(applied[1].AttackId(), 2);
    EXPECT_FLOAT_EQ(target->GetHealth(), 89.0f);
    EXPECT_EQ(target->DamageBufferSize(), 0);
    // A further full cycle finds the buffer empty, which shows that no hit is applied twice.
    Frames(3);
    EXPECT_EQ(applied.size(), 2u);
}

TEST_F(BasicDamageTargetTest, ADelayedHitWaitsAndIsSummedWithItsAttackWhenItsTimeComes) {
    BasicDamageTarget* target = MakeTarget();
    Damage late = Hit(4, 6.0f);
    late.SetDelay(0.1f);  // three frames of 0.02 s take 0.06 per merge
    target->AccumulateDamage(late);
    Frames(3);
    EXPECT_TRUE(applied.empty());
    // An assertion that stops the test, because the next line reads the first element.
    ASSERT_EQ(target->DamageBufferSize(), 1);
    EXPECT_NEAR(target->DamageBuffer()[0].Delay(), 0.04f, 1e-5f);
    // Shares the waiting hit's attack id. At the next merge the remaining 0.04 drops to -0.02, so
    // both are due together and join as 6 + 1 = 7.
    target->AccumulateDamage(Hit(4, 1.0f));
    Frames(3);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_FLOAT_EQ(applied[0].DamageReducedByArmor(), 7.0f);
    EXPECT_EQ(target->DamageBufferSize(), 0);
}

TEST_F(BasicDamageTargetTest, LocalHitsHeatTheTargetUpAndItCoolsDownAfterOneAndAHalfSeconds) {
    BasicDamageTarget* target = MakeTarget();
    // Zero-quantity hits still raise the heat, so the target takes no harm during the test.
    target->AccumulateDamage(Hit(1, 0.0f));
    EXPECT_FLOAT_EQ(target->CurrentDamageHeat(), 0.5f);
    target->AccumulateDamage(Hit(1, 0.0f));
    // The heat goes 0.5, 1.0 and then stays at 1.0, as the third hit meets the clamp.
    target->AccumulateDamage(Hit(1, 0.0f));
    EXPECT_FLOAT_EQ(target->CurrentDamageHeat(), 1.0f);
    Frames(50);  // 1 s
    // A remote hit neither adds heat nor restarts the countdown. If it did restart it, the heat
    // would outlast the final check.
    target->AccumulateDamage(Hit(2, 0.0f, DamageDoerTypes::RemoteDamageDoer));
    EXPECT_FLOAT_EQ(target->CurrentDamageHeat(), 1.0f);
    Frames(24);  // 1.48 s since the last local hit
    EXPECT_FLOAT_EQ(target->CurrentDamageHeat(), 1.0f);
    // One frame more would land on exactly 1.5 s, where float rounding decides the outcome; the
    // second frame takes the total to 1.52 s.
    Frames(2);
    EXPECT_FLOAT_EQ(target->CurrentDamageHeat(), 0.0f);
}

TEST_F(BasicDamageTargetTest, AKillHappensOnceBeforeDamageAppliedAndLaterHitsAreDropped) {
    BasicDamageTarget* target = MakeTarget(1.0f);
    Damage hit = Hit(1, 0.995f);
    // Called directly, without the buffer, so the result does not depend on the frame count.
    EXPECT_TRUE(target->ApplyDamageFinal_(hit, true, true, true, false, false));
    EXPECT_NEAR(target->GetHealth(), 0.005f, 1e-4f);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(killedBeforeApplied, 0u);
    ASSERT_EQ(appliedDead.size(), 1u);
    // 0.005 health is left and the target still counts as dead: death is tested with a small
    // margin above zero.
    EXPECT_TRUE(appliedDead[0]);
    EXPECT_TRUE(target->IsDead());
    Damage again = Hit(2, 0.001f);
    EXPECT_FALSE(target->ApplyDamageFinal_(again, true, true, true, false, false));
    EXPECT_EQ(kills, 1);
    // Queuing does not ask whether the target is dead. The next Update does, and empties the
    // buffer without waiting for the third frame.
    target->AccumulateDamage(Hit(3, 5.0f));
    Frames(1);
    EXPECT_EQ(target->DamageBufferSize(), 0);
}

TEST_F(BasicDamageTargetTest, TheIgnoreThresholdHoldsHealthAtItsShareRoundedToEven) {
    BasicDamageTarget* target = MakeTarget(10.0f);
    target->SetIgnoreDamageHealthThreshold(0.25f);
    Damage hit = Hit(1, 100.0f);
    target->ApplyDamageFinal_(hit, true, false, false, false, false);
    // A quarter of 10 is 2.5, which rounds to the even neighbour 2; rounding halves upwards would
    // give 3.
    EXPECT_FLOAT_EQ(target->GetHealth(), 2.0f);
    EXPECT_FALSE(target->IsDead());
    EXPECT_EQ(kills, 0);
}

TEST_F(BasicDamageTargetTest, InvulnerabilityKeepsHealthUnlessSkippedAndItsFlagsFollowIt) {
    BasicDamageTarget* target = MakeTarget();
    // The second argument asks for effects to be skipped and the third for labels; both matter
    // only while the target is invulnerable.
    target->SetAsInvulnerable(true, true, false);
    EXPECT_TRUE(target->SkipFX());
    Damage shielded = Hit(1, 10.0f);
    EXPECT_FALSE(target->ApplyDamageFinal_(shielded, true, true, true, false, false));
    EXPECT_FLOAT_EQ(target->GetHealth(), 100.0f);
    EXPECT_TRUE(applied.empty());

    // Allowing effects changes what is shown, not the outcome: the call still returns false and
    // health does not move.
    target->SetAsInvulnerable(true, false, false);
    Damage shown = Hit(2, 10.0f);
    EXPECT_FALSE(target->ApplyDamageFinal_(shown, true, true, true, false, false));
    EXPECT_FLOAT_EQ(target->GetHealth(), 100.0f);

    Damage forced = Hit(3, 10.0f);
    // The last argument skips invulnerability, so the hit takes its 10 although the shield is
    // still up.
    EXPECT_TRUE(target->ApplyDamageFinal_(forced, true, false, false, false, true));
    EXPECT_FLOAT_EQ(target->GetHealth(), 90.0f);

    // Both skip flags are passed as true here, yet read false afterwards, since they cannot stay
    // set without invulnerability.
    target->SetAsInvulnerable(false, true, true);
    EXPECT_FALSE(target->Invulnerable());
    EXPECT_FALSE(target->SkipFX());
    EXPECT_FALSE(target->SkipLabel());
}

TEST_F(BasicDamageTargetTest, OnlyHitsThatAffectMovementSlowALivingTargetDown) {
    BasicDamageTarget* target = MakeTarget();
    auto* stopping = target->gameObject()->AddComponent<StoppingPowerController>();
    // Both hits carry the same stopping power of 50 and differ in the affectMovement argument, so
    // the fall from 1 to 0.5 can come from nothing else.
    Damage still = Hit(1, 1.0f, DamageDoerTypes::LocalDamageDoer, Vector3(), 50.0f);
    target->ApplyDamageFinal_(still, true, true, false, false, false);
    EXPECT_FLOAT_EQ(stopping->CurrentStoppingForce(), 1.0f);
    Damage slowing = Hit(2, 1.0f, DamageDoerTypes::LocalDamageDoer, Vector3(), 50.0f);
    target->ApplyDamageFinal_(slowing, true, true, true, false, false);
    EXPECT_FLOAT_EQ(stopping->CurrentStoppingForce(), 0.5f);
}

TEST_F(BasicDamageTargetTest, ATargetWithoutAServerIdIsNotHurt) {
    // Without a server id ReadyToReceiveDamage is false, which is enough to refuse the hit.
    BasicDamageTarget* target = MakeTarget(100.0f, false);
    Damage hit = Hit(1, 10.0f);
    EXPECT_FALSE(target->ApplyDamageFinal_(hit, true, true, true, false, false));
    EXPECT_FLOAT_EQ(target->GetHealth(), 100.0f);
    // The damage is sealed even though it was refused, so sealing must come before the readiness
    // test.
    EXPECT_TRUE(hit.Sealed());
}

TEST_F(BasicDamageTargetTest, ArmourReducesTheUnpiercedShareAndPoisonIgnoresIt) {
    BasicDamageTarget* target = MakeTarget();
    AddStats(target, 100.0f, 2.0f);
    // Full armour lets half through, doubled by the melee multiplier.
    EXPECT_FLOAT_EQ(target->GetDamageQuantityReducedByArmor(10.0f, DamageTypes::Melee, 0.0f),
                    10.0f);
    // Half of the 10 pierces and passes as 5. The other 5 is doubled by the melee multiplier and
    // halved by armour, giving 5 more. A multiplier applied to the pierced share too would make it
    // 15.
    EXPECT_FLOAT_EQ(target->GetDamageQuantityReducedByArmor(10.0f, DamageTypes::Melee, 0.5f),
                    5.0f + 2.0f * 5.0f * 0.5f);
    // The melee multiplier does not touch bullets, so only the halving by armour remains.
    EXPECT_FLOAT_EQ(target->GetDamageQuantityReducedByArmor(10.0f, DamageTypes::Bullet, 0.0f),
                    5.0f);
    EXPECT_FLOAT_EQ(target->GetDamageQuantityReducedByArmor(10.0f, DamageTypes::Poison, 0.0f),
                    10.0f);
}

TEST_F(BasicDamageTargetTest, ReviveBringsADeadTargetBackAtAFifthAndLeavesTheLivingAlone) {
    BasicDamageTarget* target = MakeTarget(50.0f);
    // The target is alive at full health, so this call must change nothing.
    target->Revive(true);
    EXPECT_FLOAT_EQ(target->GetHealth(), 50.0f);
    Damage hit = Hit(1, 80.0f);
    target->ApplyDamageFinal_(hit, true, false, false, false, false);
    ASSERT_TRUE(target->IsDead());
    target->Revive(true);
    // A fifth of the maximum of 50 is 10; the overkill of the 80-point hit does not carry over.
    EXPECT_FLOAT_EQ(target->GetHealth(), 10.0f);
    EXPECT_FALSE(target->IsDead());
}

TEST_F(BasicDamageTargetTest, RecycleClearsTheFlagsAndASecondInitialiseIsIgnored) {
    BasicDamageTarget* target = MakeTarget();
    target->SetAsInvulnerable(true, true, true);
    target->ConfigureForExecutionDeath(true);
    // Refused because the target is still initialised, so the maximum stays at 100 instead of
    // becoming 20.
    target->Initialize(20.0f);
    EXPECT_FLOAT_EQ(target->GetMaxHealth(), 100.0f);
    target->Recycle(false);
    EXPECT_FALSE(target->Initialized());
    EXPECT_FALSE(target->Invulnerable());
    EXPECT_FALSE(target->IsExecution());
    // Accepted this time, because this target's Recycle cleared the initialised flag. The new
    // maximum also refills health to 20, as a reused object needs.
    target->Initialize(20.0f);
    EXPECT_FLOAT_EQ(target->GetHealth(), 20.0f);
}

}  // namespace
