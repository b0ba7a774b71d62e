// The road of a hit through a target: the sides that may hurt it, armour,
// the buffer that turns every attack into one application every third
// frame, the single kill, invulnerability, and what a match changes about
// where health is removed and what is forwarded to the peers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "combat/DamageCalculator.h"
#include "combat/DamageManager.h"
#include "combat/FXHitLibrary.h"
#include "combat/HealthComponent.h"
#include "combat/ProxyDamageTarget.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// The quantity is passed twice and the tests read it back unchanged through DamageReducedByArmor,
// so expected health losses are plain sums of the quantities given here. Hits with the same
// attackId are meant to merge in the target's buffer, so a test chooses between one attack and
// several by the id alone.
Damage Hit(int attackId, float quantity, const Vector3& hitPoint = Vector3(),
           DamageDoerTypes doer = DamageDoerTypes::LocalDamageDoer) {
    return Damage(attackId, 9, doer, DamageGroups::Zombie, Vector3(),
                  DamageSourceTypes::MeleeWeapon, FXMaterials::Metal, FXHitTypes::Blunt,
                  DeathType::Normal, AmputableOptionTypes::Separate, nullptr, hitPoint,
                  Vector3(0, 0, 1), quantity, quantity, AttackDirections::Center,
                  HitForceTypes::Light, FXHitIntensities::Normal, DamageTypes::Melee,
                  DeathHitPresetTypes::Generic, false, 0.0f, 0.5f);
}

// A linked zombie target whose every applied damage, kill, health change and
// hit effect is counted. The hit-effect table has no effects, so each hit
// effect the target asks for leaves one warning naming the hit.
class DamagePipelineTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* managerObject = GameObject::Create("DamageManager");
        managerObject->AddComponent<DamageManager>();
        calculator = managerObject->AddComponent<DamageCalculator>();
        // Full armour is 100 here and the curve falls from 1 at no armour to 0.5 at full armour,
        // so a target with armour 100 lets half of the reducible damage through.
        calculator->m_maxArmor = 100.0f;
        calculator->m_damageReductionCurves = {
            platform::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.5f)};
        HitType blunt;
        // The type has to match the Blunt that Hit passes. The material pairs stay at their
        // defaults, which is what makes the lookup log the warning that HitEffects counts.
        blunt.m_fxHitType = FXHitTypes::Blunt;
        blunt.m_materialPairs.resize(15);
        table.m_hitTypes.push_back(blunt);
        GameObject::Create("FX")->AddComponent<FXHitLibrary>()->SetLibrary(&table);

        GameObject* body = GameObject::Create("Zombie");
        auto* entity = body->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        // The forwarding test expects this 7 back as the TargetId of the packet parameter.
        entity->SetServerId(7);
        health = body->AddComponent<HealthComponent>();
        target = body->AddComponent<BasicDamageTarget>();
        target->SetDamageGroup(DamageGroups::Zombie);
        // The health arithmetic of the tests starts from these 10 points: 12 damage kills, 2.5 + 2
        // leaves 5.5.
        target->Initialize(10.0f);
        // Tests that check healthChanges set it to zero just before the frames run, so nothing
        // counted during set-up reaches their expectation.
        health->RegisterCallback(
            OnHealthModified(this, [this](HealthComponent&, float, float) { ++healthChanges; }));
        // Each Damage is stored as a copy, so a test can still read it after the target has
        // emptied its buffer.
        target->DamageApplied.Subscribe(
            this, [this](BasicDamageTarget&, const Damage& d, bool) { applied.push_back(d); });
        target->KilledEvent.Subscribe(this, [this](const Damage&) { ++kills; });
    }

    // Counts from the last log.Clear() on, or from the start of the test. A test that loops over
    // cases must clear the log for each case to get a count per hit.
    size_t HitEffects() const {
        size_t count = 0;
        for (const platform::LogEntry& entry : log.Entries())
            count += entry.message.find("No Fxs set for hit") != std::string::npos ? 1 : 0;
        return count;
    }

    platform::LogCapture log;
    // The library is given the address of this table. As a fixture member it lives until after
    // TearDown, so it outlasts the use the tests make of it.
    FXHitLibrarySO table;
    DamageCalculator* calculator = nullptr;
    HealthComponent* health = nullptr;
    BasicDamageTarget* target = nullptr;
    std::vector<Damage> applied;
    int kills = 0;
    int healthChanges = 0;
};

TEST_F(DamagePipelineTest, ASideIsAcceptedWhenItIsAllOrSharesAFlagAndNoneNever) {
    struct Case {
        DamageGroups own, source;
        bool accepted;
    };
    // All has its special meaning only on the source's side: a target of side None accepts it,
    // while a target whose own side is All still refuses a Zombie source. For other sources one
    // shared flag is enough, as with Zombie against Zombie | Animal.
    const Case cases[] = {
        {DamageGroups::Zombie, DamageGroups::All, true},
        {DamageGroups::None, DamageGroups::All, true},
        {DamageGroups::Zombie, DamageGroups::Zombie, true},
        {DamageGroups::Zombie, DamageGroups::Zombie | DamageGroups::Animal, true},
        {DamageGroups::Player | DamageGroups::PlayerFriendly, DamageGroups::PlayerFriendly, true},
        {DamageGroups::Zombie, DamageGroups::Player, false},
        {DamageGroups::None, DamageGroups::Zombie, false},
        {DamageGroups::All, DamageGroups::Zombie, false},
        {DamageGroups::Zombie, DamageGroups::None, false},
    };
    for (const Case& c : cases) {
        target->SetDamageGroup(c.own);
        // Without this a warning left by an earlier case would satisfy the check below. Only a
        // source of None may warn; a target of side None refuses a Zombie source silently.
        log.Clear();
        EXPECT_EQ(target->CanReceiveDamageFrom(c.source), c.accepted)
            << static_cast<int>(c.own) << " from " << static_cast<int>(c.source);
        EXPECT_EQ(log.Contains(platform::LogType::Warning,
                               "[WARNING] Can't apply damage if the damageGroup is NONE"),
                  c.source == DamageGroups::None);
    }
}

TEST_F(DamagePipelineTest, ArmourAndTheReceivedMultiplierReduceOnlyTheUnpiercedShare) {
    // Only fire gets a multiplier stat. Melee and explosion have none, which lets the table check
    // that a missing stat counts as 1.
    for (const char* stat : {"Armor", "ReceivedDamageMultiplierFire"}) {
        WriteFile(std::string("definitions/stats/") + stat + ".json",
                  std::string(R"({ "type": "ActorStatSO", "m_actorStatType": ")") + stat + "\" }");
    }
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    auto* stats = target->gameObject()->AddComponent<ActorStatModule>();
    std::vector<SerializableActorStats> list(2);
    list[0].m_actorStatSo = platform::AssetDatabase::Load<ActorStatSO>("stats/Armor");
    list[0].m_baseValue = 100.0f;  // full armour: half of the unpierced share passes
    list[1].m_actorStatSo =
        platform::AssetDatabase::Load<ActorStatSO>("stats/ReceivedDamageMultiplierFire");
    list[1].m_baseValue = 3.0f;
    stats->Initialize(&list, nullptr);

    struct Case {
        DamageTypes type;
        float piercing, expected;
    };
    // With p as the piercing clamped to 0..1, the result is quantity x p plus quantity x (1 - p) x
    // armour factor x multiplier. Fire at 0.5 splits 20 into 10 pierced and 10 reduced: 10 + 10 x
    // 0.5 x 3 = 25. Poison and vital damage skip the armour factor altogether.
    const Case cases[] = {
        {DamageTypes::Melee, 0.0f, 10.0f},      // no melee stat: multiplier 1
        {DamageTypes::Melee, 0.5f, 15.0f},      // 10 pierced + 10 x 0.5
        {DamageTypes::Melee, 1.0f, 20.0f},      // all pierced
        {DamageTypes::Melee, 4.0f, 20.0f},      // clamped to 1
        {DamageTypes::Melee, -1.0f, 10.0f},     // clamped to 0
        {DamageTypes::Fire, 0.0f, 30.0f},       // 20 x 0.5 x 3
        {DamageTypes::Fire, 0.5f, 25.0f},       // the pierced 10 escape the multiplier
        {DamageTypes::Poison, 0.0f, 20.0f},     // armour ignored
        {DamageTypes::Vital, 0.5f, 20.0f},      // armour ignored
        {DamageTypes::Explosion, 0.0f, 10.0f},  // no explosion stat
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(target->GetDamageQuantityReducedByArmor(20.0f, c.type, c.piercing),
                        c.expected)
            << static_cast<int>(c.type) << " " << c.piercing;
    }
    // The definitions folder is static state that later tests would inherit. The checks above are
    // EXPECTs, which do not leave the test, so this line is reached even when a case fails.
    platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
}

TEST_F(DamagePipelineTest, ASwingThroughThreeCollidersIsOneHealthChangeOneEffectAndOneKill) {
    auto* arm = GameObject::Create("Arm")->AddComponent<ProxyDamageTarget>();
    arm->SetDamageTarget(target);
    arm->transform()->SetParent(target->transform());
    auto* head = GameObject::Create("Head")->AddComponent<ProxyDamageTarget>();
    head->SetDamageTarget(target);
    head->transform()->SetParent(target->transform());
    IDamageTarget* touched[] = {target, arm, head};
    // The proxies resolve to the one real target, so all three hits land in the same buffer under
    // attack id 5. Their hit points differ in x (0, 1, 2) to show below which of them the merged
    // damage keeps.
    for (int i = 0; i < 3; ++i)
        touched[i]->GetDamageTarget()->AccumulateDamage(Hit(5, 4.0f, Vector3(float(i), 0, 0)));
    healthChanges = 0;

    // Nothing may leave the buffer in the first two frames; the third one applies it.
    Frames(2);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(HitEffects(), 0u);
    Frames(1);
    ASSERT_EQ(applied.size(), 1u);
    // The three hits merge into 3 x 4 = 12, more than the 10 health, and the merged damage keeps
    // the hit point of the first hit.
    EXPECT_FLOAT_EQ(applied[0].DamageReducedByArmor(), 12.0f);
    EXPECT_EQ(applied[0].HitPoint(), Vector3(0, 0, 0));
    EXPECT_EQ(healthChanges, 1);
    EXPECT_EQ(HitEffects(), 1u);
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(target->IsDead());
    EXPECT_EQ(target->DamageBufferSize(), 0);
    EXPECT_TRUE(target->DamageBuffer().empty());
}

TEST_F(DamagePipelineTest, TwoAttacksInOneCycleAreAppliedSeparatelyInTheOrderOfTheirFirstHit) {
    target->AccumulateDamage(Hit(8, 1.0f));
    target->AccumulateDamage(Hit(3, 2.0f));
    // This hit joins the entry that attack 8 opened, giving 1 + 1.5 = 2.5, and does not move it
    // behind attack 3. Health ends at 10 - 2.5 - 2 = 5.5.
    target->AccumulateDamage(Hit(8, 1.5f));
    healthChanges = 0;
    Frames(3);
    ASSERT_EQ(applied.size(), 2u);
    EXPECT_EQ(applied[0].AttackId(), 8);
    EXPECT_FLOAT_EQ(applied[0].DamageReducedByArmor(), 2.5f);
    EXPECT_EQ(applied[1].AttackId(), 3);
    EXPECT_EQ(healthChanges, 2);
    EXPECT_EQ(HitEffects(), 2u);
    EXPECT_FLOAT_EQ(target->GetHealth(), 5.5f);
}

TEST_F(DamagePipelineTest, ATargetDiesOnceHoweverManyLethalAttacksReachItsLastCycle) {
    // Each of the six attacks would kill on its own. Only the first may be applied; the other five
    // must leave no application, hit effect or kill behind.
    for (int attack = 1; attack <= 6; ++attack)
        target->AccumulateDamage(Hit(attack, 25.0f));
    Frames(3);
    EXPECT_EQ(kills, 1);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].AttackId(), 1);
    EXPECT_EQ(HitEffects(), 1u);
    // A hit on a target that is already dead. Six frames cover two full cycles, so a hit that was
    // merely delayed would show up as well.
    target->AccumulateDamage(Hit(7, 25.0f));
    Frames(6);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(applied.size(), 1u);
    EXPECT_TRUE(target->DamageBuffer().empty());
}

TEST_F(DamagePipelineTest, TheBufferIsEmptyAfterEveryCycleAndNeverGrows) {
    target->SetAsInvulnerable(true, true, true);  // hits keep coming, nobody dies
    // Read before the first hit, so that growth caused by the very first insertion would be
    // noticed too.
    const size_t capacity = target->DamageBuffer().capacity();
    for (int cycle = 0; cycle < 100; ++cycle) {
        for (int frame = 0; frame < 3; ++frame) {
            // The four pellets of a frame share an id and merge, while the three frames of a cycle
            // use different ids: cycle 2 uses 6, 7 and 8. Each cycle therefore holds three
            // entries, and no id returns in a later cycle.
            for (int pellet = 0; pellet < 4; ++pellet)
                target->AccumulateDamage(Hit(cycle * 3 + frame, 1.0f));
            Frames(1);
        }
        ASSERT_EQ(target->DamageBufferSize(), 0) << cycle;
        ASSERT_TRUE(target->DamageBuffer().empty()) << cycle;
    }
    EXPECT_EQ(target->DamageBuffer().capacity(), capacity);
    // 100 cycles x 3 frames x 4 pellets make 1200 points of damage, none of which may reach the
    // health.
    EXPECT_FLOAT_EQ(target->GetHealth(), 10.0f);
}

TEST_F(DamagePipelineTest, InvulnerabilityAndItsSkipFlagsDecideWhatAHitStillDoes) {
    struct Case {
        bool invulnerable, skipFX, skipLabel, skipInvulnerability;
        bool result;
        float health;
        size_t effects;
    };
    const Case cases[] = {
        {false, false, false, false, true, 7.0f, 1},
        {true, true, false, false, false, 10.0f, 0},   // only the invulnerability label
        {true, true, true, false, false, 10.0f, 0},    // nothing at all
        {true, false, false, false, false, 10.0f, 1},  // number and effect, no health loss
        {true, true, false, true, true, 7.0f, 1},      // a packet's damage goes through
    };
    for (const Case& c : cases) {
        // Two of the cases take 3 health, so each one starts again from 10 to keep its expectation
        // independent of the order of the table.
        target->OverrideHealth(10.0f, true);
        target->SetAsInvulnerable(c.invulnerable, c.skipFX, c.skipLabel);
        log.Clear();
        Damage hit = Hit(1, 3.0f);
        // Called directly, so the hit bypasses the buffer and no frames are needed. The flags
        // after the hit are: remove health, show effects, affect movement, send to the server,
        // skip invulnerability.
        EXPECT_EQ(target->ApplyDamageFinal_(hit, true, true, true, false, c.skipInvulnerability),
                  c.result);
        EXPECT_FLOAT_EQ(target->GetHealth(), c.health);
        EXPECT_EQ(HitEffects(), c.effects);
        // The damage must be sealed in the refused cases as well, which is why each case builds a
        // new one.
        EXPECT_TRUE(hit.Sealed());
    }
    // Switching invulnerability off with both skip flags set must leave both cleared: they apply
    // only while the target is invulnerable.
    target->SetAsInvulnerable(false, true, true);
    EXPECT_FALSE(target->SkipFX());
    EXPECT_FALSE(target->SkipLabel());
}

TEST_F(DamagePipelineTest, DamageBelowOneIsShownOnlyOnceItsSumPassesOne) {
    // What is still waiting to be shown after each hit of 0.3. The fourth brings the sum to 1.2,
    // so 1 is shown and 0.2 stays.
    const float remaining[] = {0.3f, 0.6f, 0.9f, 0.2f};
    for (int i = 0; i < 4; ++i) {
        Damage hit = Hit(i, 0.3f);
        target->ApplyDamageFinal_(hit, true, true, true, false, false);
        EXPECT_NEAR(target->FractionalDamage(), remaining[i], 1e-5f) << i;
    }
    // Health does not wait for the sum: each hit takes its 0.3 at once, so 10 - 4 x 0.3 = 8.8.
    EXPECT_NEAR(target->GetHealth(), 8.8f, 1e-5f);
}

TEST_F(DamagePipelineTest, AReviveRestoresAFifthOnlyToADeadTarget) {
    // On a living target this must change nothing; the health stays at 10 instead of dropping to a
    // fifth.
    target->Revive(false);
    EXPECT_FLOAT_EQ(target->GetHealth(), 10.0f);
    target->AccumulateDamage(Hit(1, 50.0f));
    Frames(3);
    ASSERT_TRUE(target->IsDead());
    target->Revive(false);
    // A fifth of the 10 points. The next hit then takes 1 of these 2, which shows that a revived
    // target can be hurt again, and being survivable it adds no second kill.
    EXPECT_FLOAT_EQ(target->GetHealth(), 2.0f);
    EXPECT_FALSE(target->IsDead());
    target->AccumulateDamage(Hit(2, 1.0f));
    Frames(3);
    EXPECT_FLOAT_EQ(target->GetHealth(), 1.0f);
    EXPECT_EQ(kills, 1);
}

TEST_F(DamagePipelineTest, WhereHealthIsRemovedAndWhatIsForwardedFollowsTheMatchAndTheDoer) {
    using L = DamageDoerTypes;
    struct Case {
        bool inMatch, authoritative;
        DamageDoerTypes doer;
        bool nonAuthoritativeTarget;
        bool removeHealth, effectsAndMovement, send;
    };
    // Outside a match health is removed here for either doer and nothing is sent. In a match a hit
    // by the local doer is shown and sent, and removes health here only when this side is not
    // authoritative and the target is a non-authoritative one. A remote doer's hit does nothing
    // here.
    const Case cases[] = {
        {false, true, L::LocalDamageDoer, false, true, true, false},
        {false, true, L::RemoteDamageDoer, false, true, true, false},
        {true, true, L::LocalDamageDoer, true, false, true, true},
        {true, false, L::LocalDamageDoer, true, true, true, true},
        {true, false, L::LocalDamageDoer, false, false, true, true},
        {true, false, L::RemoteDamageDoer, true, false, false, false},
        {true, true, L::RemoteDamageDoer, true, false, false, false},
    };
    for (const Case& c : cases) {
        const DamageApplication how = DamageTarget::DecideDamageApplication(
            c.inMatch, c.authoritative, c.doer, c.nonAuthoritativeTarget);
        // The first four fields of the case as digits, so that a failed check names its row.
        const std::string label = std::to_string(c.inMatch) + std::to_string(c.authoritative) +
                                  std::to_string(static_cast<int>(c.doer)) +
                                  std::to_string(c.nonAuthoritativeTarget);
        EXPECT_EQ(how.removeHealth, c.removeHealth) << label;
        EXPECT_EQ(how.showFx, c.effectsAndMovement) << label;
        EXPECT_EQ(how.affectMovement, c.effectsAndMovement) << label;
        EXPECT_EQ(how.sendPacketToServer, c.send) << label;
    }
}

TEST_F(DamagePipelineTest, AForwardedDamageFillsThePacketParameterUnlessTheTargetSendsNothing) {
    Damage hit = Hit(4, 2.0f);
    hit.SetDamageTarget(target);
    hit.SetHealthRemoved(false);
    // Health removal is off and sending is on, so the health stays at 10 while the packet
    // parameter is filled. The error checked below shows that the parameter is filled even when
    // the target has no packet to send it with.
    EXPECT_TRUE(target->ApplyDamageFinal_(hit, false, true, true, true, false));
    EXPECT_FLOAT_EQ(target->GetHealth(), 10.0f);
    EXPECT_EQ(target->DamagePacketParameter().TargetId(), 7);
    EXPECT_EQ(target->DamagePacketParameter().GetDamage().AttackId(), 4);
    EXPECT_TRUE(target->DamagePacketParameter().GetDamage().Sealed());
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Damage Packet not found in: Zombie"));

    target->SetDontSendDamageToServer(true);
    // The error of the first half would otherwise still be found by the check below.
    log.Clear();
    Damage trapped = Hit(5, 2.0f);
    target->ApplyDamageFinal_(trapped, true, true, true, true, false);
    // Attack 4 is still in the parameter, so the second hit never reached it although sending was
    // asked for. Its damage counts locally all the same: 10 - 2 = 8.
    EXPECT_EQ(target->DamagePacketParameter().GetDamage().AttackId(), 4);
    EXPECT_FALSE(log.Contains(platform::LogType::Error, "Damage Packet not found"));
    EXPECT_FLOAT_EQ(target->GetHealth(), 8.0f);
}

}  // namespace
