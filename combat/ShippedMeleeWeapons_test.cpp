// The shipped melee weapons: every melee item's object carries its attack
// definitions, and the damage, reach, arc, timings, combo windows and hit
// stop of each attack come out of those definitions as a swing reads them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/DamageDoerTesting.h"
#include "combat/DamageTarget.h"
#include "combat/DamageTargetTesting.h"
#include "combat/MeleeAttackAnimationSO.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeWeapon.h"
#include "items/definitions/WeaponSO.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

using StandingTarget = game::testing::TestDamageTarget;

class ShippedMeleeWeaponsTest : public platform::testkit::EngineTest {
protected:
    // The base fixture starts first, then both folders are pointed at the shipped assets, because
    // the tests look up items, stats and templates by keys relative to them.
    void SetUp() override {
        EngineTest::SetUp();
        const std::string assets = SURVIVOR_ASSETS_DIR;
        platform::AssetDatabase::SetDefinitionsFolder(assets + "/definitions");
        platform::ObjectTemplate::SetTemplatesFolder(assets + "/templates");
    }
    void TearDown() override {
        // The asset database is emptied before the base fixture shuts down, the reverse of the
        // order in SetUp.
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
    }

    // An owner with the given attack speed and strength.
    game::testing::TestDamageDoer* Owner(float attackSpeed, float strength) {
        // The stats are filled in before the damage doer is added, so the doer joins a body whose
        // stat module is already initialized. The list holds just these two stats.
        GameObject* body = GameObject::Create("Owner");
        auto* stats = body->AddComponent<ActorStatModule>();
        std::vector<SerializableActorStats> list(2);
        list[0].m_actorStatSo =
            platform::AssetDatabase::Load<ActorStatSO>("stats/MeleeAttackSpeed");
        list[0].m_baseValue = attackSpeed;
        list[1].m_actorStatSo =
            platform::AssetDatabase::Load<ActorStatSO>("stats/StrengthMultiplier");
        list[1].m_baseValue = strength;
        stats->Initialize(&list, nullptr);
        return body->AddComponent<game::testing::TestDamageDoer>();
    }

    // Walks every key under "items" and keeps those that load as a melee weapon; for an item of
    // another type the load gives null and the key is skipped.
    static std::vector<const MeleeWeaponSO*> MeleeItems() {
        std::vector<const MeleeWeaponSO*> items;
        for (const std::string& key : platform::AssetDatabase::Keys("items")) {
            if (const auto* item = platform::AssetDatabase::Load<MeleeWeaponSO>(key))
                items.push_back(item);
        }
        return items;
    }

    // Gives the base value of the first entry of that type, before any owner's modifiers, and
    // skips entries without a stat definition. An item lacking the stat gives 0, which the damage
    // check below rejects but which is a valid expectation for stopping power.
    static float ItemStat(const MeleeWeaponSO& item, ActorStatTypes type) {
        for (const SerializableActorStats& stat : item.SerializableActorStatsList()) {
            if (stat.m_actorStatSo != nullptr && stat.m_actorStatSo->m_actorStatType == type)
                return stat.m_baseValue;
        }
        return 0.0f;
    }
};

TEST_F(ShippedMeleeWeaponsTest, EveryMeleeItemHoldsACoherentChainOfAttacks) {
    const std::vector<const MeleeWeaponSO*> items = MeleeItems();
    // With no items the loop below would pass without checking anything.
    ASSERT_FALSE(items.empty());
    for (const MeleeWeaponSO* item : items) {
        SCOPED_TRACE(item->name());
        // The capture opens before the object is made, so errors logged while its components start
        // are counted. Each item gets its own capture and one item's errors don't show up under
        // the next.
        platform::LogCapture log;
        GameObject* object = platform::Instantiate(item->ItemTemplate().TemplateId());
        ASSERT_NE(object, nullptr);
        auto* weapon = object->GetComponent<MeleeWeapon>();
        ASSERT_NE(weapon, nullptr);
        // Compares pointers: the weapon on the object must lead back to the very definition that
        // named its template.
        EXPECT_EQ(weapon->GetMeleeWeaponSO(), item);
        EXPECT_EQ(log.Count(platform::LogType::Error), 0u) << "stats the weapon requires";

        const auto& combos = weapon->ComboAttacks();
        ASSERT_FALSE(combos.empty());
        EXPECT_FLOAT_EQ(weapon->GetAttackDistance(), combos[0]->m_maxAttackDistance);
        // The chain from the first attack stays inside the weapon's list and ends.
        std::set<const MeleeAttackSO*> listed(combos.begin(), combos.end()), seen;
        // A link to an attack outside the list fails the first check, and a loop fails the second.
        // With A leading to B and B back to A, the third step finds A already in `seen` and the
        // assertion leaves the test, where a plain walk would never end.
        for (const MeleeAttackSO* a = combos[0]; a != nullptr; a = a->m_comboAttack) {
            ASSERT_TRUE(listed.count(a)) << a->name();
            ASSERT_TRUE(seen.insert(a).second) << "the chain loops at " << a->name();
        }

        // The chain need not reach every listed attack, so the checks below run over the whole
        // list, with the charged attack added when the weapon has one.
        std::vector<const MeleeAttackSO*> attacks(combos.begin(), combos.end());
        if (weapon->ChargedAttack() != nullptr)
            attacks.push_back(weapon->ChargedAttack());
        for (const MeleeAttackSO* attack : attacks) {
            SCOPED_TRACE(attack->name());
            // Asserted rather than expected, since the next line dereferences it.
            ASSERT_NE(attack->m_animationSO, nullptr);
            const MeleeAttackAnimationSO& anim = *attack->m_animationSO;
            EXPECT_GT(attack->m_maxAttackDistance, 0.0f);
            EXPECT_GT(attack->m_damageArc, 0.0f);
            EXPECT_LE(attack->m_damageArc, 360.0f);
            EXPECT_GT(attack->m_damageMultiplier, 0.0f);
            EXPECT_FALSE(anim.m_animatorStateName.empty());
            // A damage window inside the swing.
            EXPECT_LT(0.0f, anim.m_damageStartSecs);
            // With its neighbours this gives 0 < start < end <= duration: the window can't be
            // empty, but it may close exactly as the swing ends.
            EXPECT_LT(anim.m_damageStartSecs, anim.m_damageEndSecs);
            EXPECT_LE(anim.m_damageEndSecs, anim.m_attackDurationSecs);
            EXPECT_LT(anim.m_trailStartTime, anim.m_attackDurationSecs);
            EXPECT_GE(anim.m_hitStopTime, 0.0f);
            // Delay and stop together must be shorter than the swing: a delay of 0.1 s and a stop
            // of 0.2 s need an attack longer than 0.3 s.
            EXPECT_LT(anim.m_hitStopTime + anim.m_hitStopTimeDelay, anim.m_attackDurationSecs);
            // An attack that chains opens its combo window before it ends, and
            // the next attack may start inside that window.
            if (attack->m_comboAttack != nullptr) {
                // The window must have some length, while the next attack's start may fall on
                // either edge of it. An attack that leads nowhere skips these checks, so its
                // window values are free.
                EXPECT_LT(anim.m_comboWindowStartTime, anim.m_comboWindowEndTime);
                EXPECT_LE(anim.m_comboWindowEndTime, anim.m_attackDurationSecs);
                EXPECT_LE(anim.m_comboWindowStartTime, anim.m_nextComboStartTime);
                EXPECT_LE(anim.m_nextComboStartTime, anim.m_comboWindowEndTime);
            }
        }
        if (const ChargedAttackSO* charged = weapon->ChargedAttack()) {
            // The two charge times must differ, or there would be no range to charge through.
            EXPECT_LT(charged->m_minDamageTimeThreshold, charged->m_maxDamageTimeThreshold);
            EXPECT_LT(charged->m_perfectHitDistanceStart, charged->m_maxAttackDistance)
                << "a perfect hit must be reachable";
            EXPECT_FALSE(charged->m_toChargeAnimatorStateName.empty());
        }
        platform::Object::DestroyImmediate(object);
    }
}

// What a swing reads of its definition: the item's Damage stat scaled by the
// owner's strength and the attack, the windows scaled by the owner's attack
// speed, and the charged attack's perfect-distance bonus.
TEST_F(ShippedMeleeWeaponsTest, SwingsTakeDamageAndTimingFromTheirDefinitions) {
    // The two factors differ from each other and from 1, so one left out or swapped shows up. A
    // Damage of 20 with an attack multiplier of 1 must give 30; using the speed by mistake would
    // give 25.
    constexpr float kSpeed = 1.25f, kStrength = 1.5f;
    for (const MeleeWeaponSO* item : MeleeItems()) {
        SCOPED_TRACE(item->name());
        GameObject* object = platform::Instantiate(item->ItemTemplate().TemplateId());
        ASSERT_NE(object, nullptr);
        auto* weapon = object->GetComponent<MeleeWeapon>();
        ASSERT_NE(weapon, nullptr);
        game::testing::TestDamageDoer* owner = Owner(kSpeed, kStrength);
        weapon->SetOwner(owner);
        EXPECT_FLOAT_EQ(weapon->GetAttackSpeedMultiplier(), kSpeed);
        // Compares two booleans, so it fails both ways: a bonus on an item that can't sneak
        // attack, and a missing bonus on one that can.
        EXPECT_EQ(weapon->GetSneakAttackMultiplier() > 1.0f, item->CanSneakAttack());

        const float damage = ItemStat(*item, ActorStatTypes::Damage);
        const float stopping = ItemStat(*item, ActorStatTypes::StoppingPower);
        // With zero damage the products below would match whatever the factors were.
        ASSERT_GT(damage, 0.0f);
        for (size_t i = 0; i < weapon->ComboAttacks().size(); ++i) {
            const MeleeAttackSO* attack = nullptr;
            ASSERT_TRUE(weapon->GetComboAttack(static_cast<int>(i), attack));
            SCOPED_TRACE(attack->name());
            const auto combo = weapon->CalculatePartialDamageForCombo(*attack);
            EXPECT_FLOAT_EQ(combo.damage, damage * kStrength * attack->m_damageMultiplier);
            // Unlike damage, stopping power takes the attack's multiplier but not the owner's
            // strength.
            EXPECT_FLOAT_EQ(combo.stoppingPower, stopping * attack->m_damageMultiplier);
            const MeleeAttackAnimationSO& anim = *attack->m_animationSO;
            // Times are divided by the animation's own multiplier times the owner's speed. With 1
            // and 1.25, a swing of 1 s lasts 0.8 s, and its windows shrink by the same ratio.
            const float scale = anim.m_speedMultiplayer * kSpeed;
            EXPECT_FLOAT_EQ(anim.GetAttackDurationSecs(kSpeed), anim.m_attackDurationSecs / scale);
            EXPECT_FLOAT_EQ(anim.GetDamageStartSecs(kSpeed), anim.m_damageStartSecs / scale);
            EXPECT_FLOAT_EQ(anim.GetDamageEndSecs(kSpeed), anim.m_damageEndSecs / scale);
            EXPECT_FLOAT_EQ(anim.GetComboWindowStartTime(kSpeed),
                            anim.m_comboWindowStartTime / scale);
            EXPECT_FLOAT_EQ(anim.GetComboWindowEndTime(kSpeed), anim.m_comboWindowEndTime / scale);
            EXPECT_FLOAT_EQ(anim.GetNextComboStartTime(kSpeed), anim.m_nextComboStartTime / scale);
        }

        const ChargedAttackSO* charged = weapon->ChargedAttack();
        if (charged == nullptr)
            continue;
        // A sphere whose surface lies just beyond the perfect start, then just
        // short of it.
        GameObject* dummy = GameObject::Create("Dummy");
        auto* sphere = dummy->AddComponent<platform::SphereCollider>();
        sphere->SetRadius(0.3f);
        auto* target = dummy->AddComponent<StandingTarget>();
        target->centerHeight = 0.0f;
        target->SetCollider(sphere);
        const Vector3 origin = owner->GetDamageOrigin();
        struct Case {
            float distance;
            bool perfect;
        };
        // The damage of a full charge before any distance bonus. The curve is read at 1 because
        // the calls below pass the maximum charge time, which must normalize to 1.
        const float full = damage * kStrength * charged->m_damageMultiplier *
                           charged->m_chargedAttackTimeDamageCurve.Evaluate(1.0f);
        for (const Case c : {Case{charged->m_perfectHitDistanceStart + 0.01f, true},
                             Case{charged->m_perfectHitDistanceStart - 0.05f, false}}) {
            // The centre is put one radius beyond the wanted distance, so the near surface lies at
            // c.distance. For a perfect start of 1.5 the centre goes to 1.81 and then 1.75, with
            // the surface at 1.51 and 1.45.
            dummy->transform()->SetPosition(origin + Vector3::forward() * (c.distance + 0.3f));
            const auto result = weapon->CalculateDamageQuantityForChargedAttack(
                charged->m_maxDamageTimeThreshold, *target);
            EXPECT_FLOAT_EQ(result.normalizedCharge, 1.0f);
            EXPECT_EQ(result.perfectHit, c.perfect) << c.distance;
            EXPECT_NEAR(result.damage,
                        full * (c.perfect ? charged->m_perfectDistanceDamageMultiplier : 1.0f),
                        1e-3f);
        }
        // Removed at once so that this target isn't still standing there for the next item.
        platform::Object::DestroyImmediate(dummy);
    }
}

}  // namespace
