/*
 * Drives a ConditionController through its public calls and simulated frames, then checks the
 * queue, the timed immunities, the recorded damage, the stats and the log. The fixture registers
 * five condition definitions with an ItemDatabase and puts a controller on a bare actor; tests
 * edit those definitions, add or remove conditions, step time in fixed frames and read the
 * outcome. Adds and removals show at once, while expiry, takeover by an override condition, the
 * water check and damage need frames to run. Later tests feed changes in as condition packets, and
 * the last one loads definitions from JSON files without using the controller.
 */
#include "needs/ConditionController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/DamageTargetTesting.h"
#include "items/definitions/ItemDatabase.h"
#include "needs/Immunities.h"
#include "online/NakamaSessionManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Time.h"
#include "presentation/world/GroundRaycaster.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"
#include "save/SerializationExt.h"

namespace game {
namespace {

// The definitions are members of the fixture and the database gets their addresses, so a test can
// still change a definition after SetUp and the controller works with the changed values.
// GoogleTest builds a new fixture for each test, so such edits do not reach the next test; within
// one test they do carry over from case to case.
class ConditionControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_fire.m_conditionType = ConditionTypes::Fire;
        m_poison.m_conditionType = ConditionTypes::Poison;
        m_bleeding.m_conditionType = ConditionTypes::Bleeding;
        m_stun.m_conditionType = ConditionTypes::Stun;
        m_stun.m_isOverride = true;
        // Stun at 100 outranks nausea at 60, so with both queued stun stands first and takes the
        // actor over.
        m_stun.m_conditionOverridePriority = 100;
        m_nausea.m_conditionType = ConditionTypes::Nausea;
        m_nausea.m_isOverride = true;
        m_nausea.m_conditionOverridePriority = 60;
        // With this flag off, the time of nausea runs while it is the active condition instead of
        // from the moment it is added. The other definitions keep the default, which is on.
        m_nausea.m_startActiveTimeWhenAddCondition = false;
        auto* database = platform::GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetConditions({&m_fire, &m_poison, &m_bleeding, &m_stun, &m_nausea});
        // The definitions are set before Init and before any controller exists, since adding a
        // condition by type needs its definition from here.
        database->Init();
        m_controller =
            platform::GameObject::Create("Survivor")->AddComponent<ConditionController>();
    }
    void TearDown() override {
        // One test stops game time; putting the scale back here covers the case where that test
        // ends early on a failed ASSERT.
        platform::Time::SetTimeScale(1.0f);
        EngineTest::TearDown();
        // The server entity registry is static and outlives a test, so without this reset ids such
        // as 12 would still be registered when the next test runs.
        ServerEntities::ResetAll();
    }
    // A fresh actor with a controller and a damage target that keeps its hits.
    ConditionController* MakeActor(testing::TestDamageTarget** target = nullptr) {
        platform::GameObject* actor = platform::GameObject::Create("Actor");
        // The damage target joins the actor before the controller does, so it is already there
        // when the controller is created.
        auto* damageTarget = actor->AddComponent<testing::TestDamageTarget>();
        damageTarget->health = 1.0f;  // of the default maximum 1
        if (target != nullptr)
            *target = damageTarget;
        return actor->AddComponent<ConditionController>();
    }
    // The pointer leads into the controller's own queue vector, so it holds until the next add,
    // removal or expiry. The tests use it at once and do not keep it across frames.
    static const ConditionData* Find(const ConditionController& controller, ConditionTypes type) {
        for (const ConditionData& entry : controller.ActiveConditions()) {
            if (entry.Type() == type)
                return &entry;
        }
        return nullptr;
    }
    // Frames of a quarter second: exact in floats.
    static void Seconds(float seconds) { Frames(static_cast<int>(seconds * 4.0f), 0.25f); }

    ConditionSO m_fire;
    ConditionSO m_poison;
    ConditionSO m_bleeding;
    ConditionSO m_stun;
    ConditionSO m_nausea;
    // Belongs to its GameObject; the fixture keeps a plain pointer and does not delete it.
    ConditionController* m_controller = nullptr;
};

TEST_F(ConditionControllerTest, ImmunityOfAHeldTypeRunsForTheLargerOfTimeLeftAndNewDuration) {
    // Both held for 6 s; 2 s later a longer grant of fire, a shorter of poison.
    m_controller->AddImmunity(ConditionTypes::Fire, 6.0f, true);
    m_controller->AddImmunity(ConditionTypes::Poison, 6.0f, true);
    // Leaves 4 s of each 6 s grant, a value between the two new durations, so one grant must
    // lengthen its immunity and the other must change nothing.
    Seconds(2.0f);
    m_controller->AddImmunity(ConditionTypes::Fire, 10.0f, true);
    m_controller->AddImmunity(ConditionTypes::Poison, 1.0f, true);

    struct Expected {
        ConditionTypes type;
        float timeLeft;
    };
    // Fire takes max(4, 10) = 10 and poison takes max(4, 1) = 4.
    const Expected expected[] = {{ConditionTypes::Fire, 10.0f}, {ConditionTypes::Poison, 4.0f}};
    // Four grants leave two entries: a second grant of a held type updates the entry in place,
    // which also keeps the order of the first grants.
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
    // Five seconds of frames at scale 0 are far more than the 1 s still left, so an immunity timed
    // by real time or by frame count would be gone here.
    Seconds(5.0f);
    ASSERT_EQ(m_controller->Resistances().size(), 1u);
    platform::Time::SetTimeScale(1.0f);
    // Brings the running time to exactly 2 s, so an immunity whose time left has just reached zero
    // must already count as expired.
    Seconds(1.0f);
    EXPECT_TRUE(m_controller->Resistances().empty());
}

TEST_F(ConditionControllerTest, AddingAQueuedTypeAgainKeepsTheLargerTimeLeftInEitherClockMode) {
    struct Case {
        bool clockMode;
        float second;    // duration of the second request, 4 s being left
        float expected;  // time left of the one entry afterwards
    };
    const Case cases[] = {
        {true, 10.0f, 10.0f}, {true, 3.0f, 4.0f}, {false, 10.0f, 10.0f}, {false, 3.0f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "clock " << c.clockMode << " second " << c.second);
        m_bleeding.m_startActiveTimeWhenAddCondition = c.clockMode;
        // Override, so that in active-time mode the entry is the active one
        // and its time runs; the first frame makes it active.
        m_bleeding.m_isOverride = true;
        ConditionController* controller = MakeActor();
        // The first frame costs the two modes different amounts. In clock mode it uses up 0.25 s,
        // so 6.25 becomes 6. In active-time mode Update advances the active condition before it
        // picks one, so that frame makes the entry active but takes nothing from its 6 s. After 2
        // s more both stand at 4 s.
        controller->AddCondition(ConditionTypes::Bleeding, c.clockMode ? 6.25f : 6.0f, -1, true);
        Frames(1, 0.25f);
        Seconds(2.0f);
        ASSERT_FLOAT_EQ(Find(*controller, ConditionTypes::Bleeding)->TimeLeft(), 4.0f);
        // Against 4 s left, a request of 10 s gives 10 and one of 3 s leaves 4. The doer is
        // replaced by 5 in both cases, even when the shorter request does not change the time.
        controller->AddCondition(ConditionTypes::Bleeding, c.second, 5, true);
        ASSERT_EQ(controller->ActiveConditions().size(), 1u);
        EXPECT_FLOAT_EQ(controller->ActiveConditions()[0].TimeLeft(), c.expected);
        EXPECT_EQ(controller->ActiveConditions()[0].DamageDoerId(), 5) << "the new doer";
    }
}

TEST_F(ConditionControllerTest, AnIndefiniteConditionCountsLocksAndRemoveAllIgnoresThem) {
    // Set after the database was initialised; the edit still takes effect because the database was
    // given the address of this definition.
    m_poison.m_isIndefinite = true;
    int removedEvents = 0;
    m_controller->ConditionRemoved.Subscribe(this, [&](const ConditionData&) { ++removedEvents; });
    m_controller->AddCondition(ConditionTypes::Poison, 1.0f, -1, true);
    m_controller->AddCondition(ConditionTypes::Poison, 1.0f, -1, true);
    // Three times the requested duration of 1 s, to show that the duration does not end an
    // indefinite condition.
    Seconds(3.0f);
    ASSERT_EQ(m_controller->ActiveConditions().size(), 1u) << "never expires";
    // The count holds the extra adds, not the holders: the first add leaves it at 0 and the second
    // raises it to 1. Two removals are therefore needed to undo two adds.
    EXPECT_EQ(m_controller->ActiveConditions()[0].LockCount(), 1);

    m_controller->RemoveCondition(ConditionTypes::Poison, true, false);
    ASSERT_TRUE(m_controller->HasCondition(ConditionTypes::Poison));
    EXPECT_EQ(m_controller->ActiveConditions()[0].LockCount(), 0);
    // Losing a lock is not a removal, so ConditionRemoved must stay silent until the entry really
    // leaves the queue.
    EXPECT_EQ(removedEvents, 0);
    m_controller->RemoveCondition(ConditionTypes::Poison, true, false);
    EXPECT_FALSE(m_controller->HasCondition(ConditionTypes::Poison));
    EXPECT_EQ(removedEvents, 1);

    // Three adds give one entry with two locks. A removal that honoured locks would leave it in
    // the queue, which is what RemoveAll must not do.
    for (int i = 0; i < 3; ++i)
        m_controller->AddCondition(ConditionTypes::Poison, 1.0f, -1, true);
    m_controller->AddCondition(ConditionTypes::Bleeding, 5.0f, -1, true);
    m_controller->AddImmunity(ConditionTypes::Fire, 5.0f, true);
    m_controller->RemoveAll(true);
    EXPECT_TRUE(m_controller->ActiveConditions().empty());
    // One event from the earlier poison removal, plus one each for poison and bleeding now. The
    // count goes by entries, not by locks.
    EXPECT_EQ(removedEvents, 3);
    EXPECT_EQ(m_controller->Resistances().size(), 1u) << "timed immunities stay";
}

TEST_F(ConditionControllerTest, AnActiveTimeConditionKeepsItsTimeUntilItBecomesTheActiveOne) {
    m_controller->AddCondition(ConditionTypes::Stun, 2.0f, -1, true);
    m_controller->AddCondition(ConditionTypes::Nausea, 3.0f, -1, true);
    ASSERT_EQ(m_controller->ActiveConditions()[0].Type(), ConditionTypes::Stun)
        << "highest priority first";
    // ActiveCondition reflects the last frame, so frames must run before it can be read. At 1.5 s
    // the stun still has 0.5 s left, and the waiting nausea must not have lost any of its 3 s.
    Seconds(1.5f);
    ASSERT_NE(m_controller->ActiveCondition(), nullptr);
    EXPECT_EQ(m_controller->ActiveCondition()->Type(), ConditionTypes::Stun);
    EXPECT_FLOAT_EQ(Find(*m_controller, ConditionTypes::Nausea)->TimeLeft(), 3.0f);
    Seconds(1.0f);  // the stun has run out
    ASSERT_EQ(m_controller->ActiveCondition()->Type(), ConditionTypes::Nausea);
    // The check that follows asks for less than 3 s rather than an exact value, because the frame
    // in which nausea takes over does not have to count against its time.
    Seconds(1.0f);
    EXPECT_LT(Find(*m_controller, ConditionTypes::Nausea)->TimeLeft(), 3.0f);
}

TEST_F(ConditionControllerTest, ImmunitiesKeepTheirTypeOutAndLapse) {
    m_controller->AddCondition(ConditionTypes::Fire, 10.0f, -1, true);
    // Granting the immunity also removes fire that is already queued; no frame runs before the
    // check, so this happens inside the call.
    m_controller->AddImmunity(ConditionTypes::Fire, 2.0f, true);
    EXPECT_FALSE(m_controller->HasCondition(ConditionTypes::Fire)) << "the immunity puts it out";
    m_controller->AddCondition(ConditionTypes::Fire, 10.0f, -1, true);
    EXPECT_FALSE(m_controller->HasCondition(ConditionTypes::Fire)) << "and keeps it out";
    m_controller->AddCondition(ConditionTypes::Poison, 10.0f, -1, true);
    EXPECT_TRUE(m_controller->HasCondition(ConditionTypes::Poison)) << "other types pass";
    // One frame beyond the 2 s immunity, so it has lapsed whichever way the boundary falls.
    Seconds(2.25f);
    EXPECT_TRUE(m_controller->Resistances().empty());
    m_controller->AddCondition(ConditionTypes::Fire, 10.0f, -1, true);
    EXPECT_TRUE(m_controller->HasCondition(ConditionTypes::Fire)) << "lapsed";
    // This grant also throws out the poison queued earlier, so the last check can pass only if the
    // add after RemoveImmunity succeeds. No time passes in between, so the immunity cannot simply
    // have run out.
    m_controller->AddImmunity(ConditionTypes::Poison, 2.0f, true);
    m_controller->RemoveImmunity(ConditionTypes::Poison, true);
    m_controller->AddCondition(ConditionTypes::Poison, 10.0f, -1, true);
    EXPECT_TRUE(m_controller->HasCondition(ConditionTypes::Poison));
}

TEST_F(ConditionControllerTest, DeepWaterPutsOutFireAndKeepsItOutWhileTheActorStandsInIt) {
    auto* probe = m_controller->gameObject()->AddComponent<GroundRaycaster>();
    // The water check is off by default, so without this call the depth would have no effect on
    // the fire.
    m_controller->SetCheckWaterDepth(true);
    m_controller->AddCondition(ConditionTypes::Fire, 30.0f, -1, true);
    probe->m_groundType = GroundType::Water;
    // Below WATER_MIN_DEPTH of 0.15, while the 0.2 used later is above it. The first second covers
    // two check intervals, so fire survives because of the depth and not because no check took
    // place.
    probe->m_currentDepth = 0.1f;  // too shallow
    Seconds(1.0f);
    ASSERT_TRUE(m_controller->HasCondition(ConditionTypes::Fire));
    probe->m_currentDepth = 0.2f;
    // Longer than the 0.5 s check interval, so at least one check sees the new depth.
    Seconds(0.75f);
    EXPECT_FALSE(m_controller->HasCondition(ConditionTypes::Fire));
    // A single grant lasts 2 s and would have lapsed by now. Fire is added and tested without a
    // frame in between, so it must be refused by an immunity that was renewed, not put out
    // afterwards by the next check.
    Seconds(3.0f);
    m_controller->AddCondition(ConditionTypes::Fire, 30.0f, -1, true);
    EXPECT_FALSE(m_controller->HasCondition(ConditionTypes::Fire)) << "renewed while in water";
}

TEST_F(ConditionControllerTest, TheDamageTickHurtsEvery035SecondsAboveTheMinimumHealth) {
    m_bleeding.m_damagePerSecond = 10.0f;
    m_bleeding.m_damageType = DamageTypes::Poison;
    m_bleeding.m_minimumHealthNormalized = 0.5f;
    struct Case {
        const char* label;
        float health;  // of 1
        float armour;  // share that passes
        bool immune;
        float expected;  // per tick, 0 for none
    };
    // Each tick deals 10 per second times 0.35 s = 3.5 before armour, and half armour lets 1.75
    // through. The second case from the top that deals nothing does so because health 0.4 is under
    // the minimum of 0.5; when armour lets nothing through, no hit may be recorded at all.
    const Case cases[] = {{"healthy", 1.0f, 1.0f, false, 3.5f},
                          {"half armour", 1.0f, 0.5f, false, 1.75f},
                          {"below the minimum", 0.4f, 1.0f, false, 0.0f},
                          {"permanently immune", 1.0f, 1.0f, true, 0.0f},
                          {"armour takes it all", 1.0f, 0.0f, false, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TestDamageTarget* target = nullptr;
        ConditionController* controller = MakeActor(&target);
        target->health = c.health;
        target->armourFactor = c.armour;
        // Added before the condition, so the immunity is in place from the start. The case checks
        // that no damage arrives, not whether the condition was queued.
        if (c.immune)
            controller->gameObject()->AddComponent<Immunities>()->m_immuneTo = {
                ConditionTypes::Bleeding};
        controller->AddCondition(ConditionTypes::Bleeding, 100.0f, 42, true);
        std::vector<float> tickTimes;
        for (int frame = 0; frame < 72; ++frame) {  // 3.6 s
            // Comparing the number of recorded hits before and after one frame shows whether that
            // frame held a tick, which gives the tick times without access to the controller's
            // timer.
            const size_t before = target->DamageBuffer().size();
            Frames(1, 0.05f);
            if (target->DamageBuffer().size() > before)
                tickTimes.push_back(platform::Time::time());
        }
        if (c.expected == 0.0f) {
            EXPECT_TRUE(target->DamageBuffer().empty());
            continue;
        }
        // A tick needs 7 frames of 0.05 s, or 8 when float rounding puts the seventh just short of
        // 0.35 s. Even at 8 frames each, 72 frames hold 9 ticks.
        ASSERT_GE(tickTimes.size(), 9u);
        for (size_t i = 1; i < tickTimes.size(); ++i) {
            const float gap = tickTimes[i] - tickTimes[i - 1];
            // A gap may exceed 0.35 s by one frame, since a tick can fall only on a frame, but it
            // may not be shorter. The 1e-4 absorbs rounding in the summed times.
            EXPECT_GE(gap, 0.35f - 1e-4f) << i;
            EXPECT_LE(gap, 0.40f + 1e-4f) << i;
        }
        const Damage& hit = target->DamageBuffer()[0];
        // The raw amount stays 3.5 whatever the armour; the reduction shows up in the separate
        // reduced value below.
        EXPECT_FLOAT_EQ(hit.RawDamageQuantity(), 3.5f);
        EXPECT_FLOAT_EQ(hit.DamageReducedByArmor(), c.expected);
        EXPECT_EQ(hit.DamageDoerId(), 42);
        EXPECT_EQ(hit.DamageType(), DamageTypes::Poison);
        EXPECT_EQ(hit.DamageDoerType(), DamageDoerTypes::LocalDamageDoer);
        EXPECT_EQ(hit.AttackId(), 0);
    }
}

TEST_F(ConditionControllerTest, StatModifiersGoInOnceAndComeOutOnce) {
    ActorStatSO speed;
    speed.m_actorStatType = ActorStatTypes::GeneralSpeedModifier;
    // The range of 0 to 10 leaves room on both sides of the base value 1, so a modifier applied
    // twice (0.5) or taken out twice (1.25) would show and not be clamped away.
    speed.m_minValue = 0.0f;
    speed.m_maxValue = 10.0f;
    m_poison.m_statModifiers = {MakeActorStatModifier(ActorStatTypes::GeneralSpeedModifier,
                                                      ActorStatOperators::Add, -0.25f)};
    auto* stats = m_controller->gameObject()->AddComponent<ActorStatModule>();
    const std::vector<SerializableActorStats> base = {{&speed, 1.0f}};
    stats->Initialize(&base, nullptr);

    m_controller->AddCondition(ConditionTypes::Poison, 5.0f, -1, true);
    m_controller->AddCondition(ConditionTypes::Poison, 8.0f, -1, true);
    // The second add extends the queued entry, so the modifier counts once: 1 - 0.25 = 0.75, not
    // 0.5.
    EXPECT_FLOAT_EQ(stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier), 0.75f);
    m_controller->RemoveCondition(ConditionTypes::Poison, true, false);
    EXPECT_FLOAT_EQ(stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier), 1.0f);
    // Removing a type that is no longer queued must leave the stat at 1.
    m_controller->RemoveCondition(ConditionTypes::Poison, true, false);
    EXPECT_FLOAT_EQ(stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier), 1.0f);

    m_controller->AddCondition(ConditionTypes::Poison, 1.0f, -1, true);
    // Expiry takes another way out of the queue than RemoveCondition and has to take the modifier
    // back as well.
    Seconds(1.5f);  // expires
    EXPECT_FALSE(m_controller->HasCondition(ConditionTypes::Poison));
    EXPECT_FLOAT_EQ(stats->GetTotalValue(ActorStatTypes::GeneralSpeedModifier), 1.0f);
}

TEST_F(ConditionControllerTest, ARequestTakesEffectWithItsProbability) {
    // A fixed seed makes the draws the same on each run, so the count below cannot pass one time
    // and fail the next.
    platform::Random::InitState(7);
    Condition request(ConditionTypes::Poison, 5.0f);
    request.m_probability = 0.25f;
    int took = 0;
    for (int i = 0; i < 400; ++i) {
        m_controller->AddCondition(request, -1, true);
        if (m_controller->HasCondition(ConditionTypes::Poison))
            ++took;
        // Empties the queue before the next draw; otherwise one success would make HasCondition
        // true for all later rounds.
        m_controller->RemoveAll(true);
    }
    // The expected count is 400 * 0.25 = 100 with a standard deviation of sqrt(400 * 0.25 * 0.75),
    // about 8.7, so 30 allows roughly three and a half deviations.
    EXPECT_NEAR(took, 100, 30);
}

TEST_F(ConditionControllerTest, AChangeInAMatchIsSentOnlyWhenItCanBeAndOtherwiseAppliedHere) {
    struct Case {
        bool local, inMatch, packet, entity;
        bool send, apply, warn;
    };
    const Case cases[] = {
        {true, false, false, false, false, true, false},  // offline
        {false, true, true, true, false, true, false},    // came in a packet
        {true, true, true, true, true, false, false},     // sent, applied on return
        {true, true, false, true, false, true, true},     // no packet definition
        {true, true, true, false, false, true, true},     // no networked entity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.local << c.inMatch << c.packet << c.entity);
        const ConditionChangeRoute route =
            ConditionController::DecideConditionChange(c.local, c.inMatch, c.packet, c.entity);
        // In these rows exactly one of send and applyLocally is set. With both, a change would
        // take effect here and again when its packet came back, giving an indefinite condition an
        // extra lock; with neither, it would be lost.
        EXPECT_EQ(route.send, c.send);
        EXPECT_EQ(route.applyLocally, c.apply);
        EXPECT_EQ(route.warnNoPacket, c.warn);
    }
}

TEST_F(ConditionControllerTest, AReceivedPacketIsAppliedToItsTargetAsARemoteChange) {
    auto* entity = m_controller->gameObject()->AddComponent<ServerEntity>();
    entity->SetLocalId("actor-1");
    ASSERT_TRUE(entity->RegisterInClient(""));
    entity->SetServerId(12);

    // A packet carries the moment a condition ends, not its duration, so the receiver works out
    // the time left from the current UTC time.
    const platform::DateTime inTenSeconds = NakamaSessionManager::UtcNow().AddSeconds(10.0);
    ConditionPacketParameter packet;
    std::string error;
    // Sends each change through ToBytes and FromBytes first, so the controller gets what survives
    // the encoding. The same packet object is refilled each time. A failed ASSERT in here leaves
    // the lambda but not the test.
    auto receive = [&](ConditionTypes type, ConditionPacketModes mode, int target) {
        ConditionPacketParameter sent;
        sent.SetData(type, mode, 3, target, inTenSeconds);
        ASSERT_TRUE(packet.FromBytes(sent.ToBytes(), error)) << error;
        ConditionController::ReceiveConditionPacket(packet);
    };
    receive(ConditionTypes::Bleeding, ConditionPacketModes::Add, 12);
    ASSERT_TRUE(m_controller->HasCondition(ConditionTypes::Bleeding));
    EXPECT_NEAR(m_controller->ActiveConditions()[0].TimeLeft(), 10.0f, 0.01f)
        << "the end travels in milliseconds";
    EXPECT_EQ(m_controller->ActiveConditions()[0].DamageDoerId(), 3);
    receive(ConditionTypes::Fire, ConditionPacketModes::Immunity, 12);
    receive(ConditionTypes::Poison, ConditionPacketModes::Immunity, 12);
    ASSERT_EQ(m_controller->Resistances().size(), 2u);
    receive(ConditionTypes::Fire, ConditionPacketModes::RemoveImmunity, 12);
    ASSERT_EQ(m_controller->Resistances().size(), 1u);
    EXPECT_EQ(m_controller->Resistances()[0].Type(), ConditionTypes::Poison);
    // The type is None because this mode concerns the whole queue. The poison immunity stays, as
    // it does with a local RemoveAll.
    receive(ConditionTypes::None, ConditionPacketModes::RemoveAll, 12);
    EXPECT_TRUE(m_controller->ActiveConditions().empty());
    EXPECT_EQ(m_controller->Resistances().size(), 1u);

    platform::LogCapture log;
    // No entity has id 99, while the next part registers id 13 on an object without a controller.
    // These are two separate failures with their own messages, and neither may touch the actor
    // with id 12.
    receive(ConditionTypes::Bleeding, ConditionPacketModes::Add, 99);
    EXPECT_TRUE(log.Contains("[ERROR] Target with server Id 99 not found!"));
    auto* bare = platform::GameObject::Create("Crate")->AddComponent<ServerEntity>();
    bare->SetLocalId("crate-1");
    ASSERT_TRUE(bare->RegisterInClient(""));
    bare->SetServerId(13);
    receive(ConditionTypes::Bleeding, ConditionPacketModes::Add, 13);
    EXPECT_TRUE(
        log.Contains("[ERROR] Target with server Id 13 does not have a condition controller"));
    EXPECT_TRUE(m_controller->ActiveConditions().empty());
}

TEST_F(ConditionControllerTest, AConditionPacketTravelsToThePeerAndIsAppliedThere) {
    auto* entity = m_controller->gameObject()->AddComponent<ServerEntity>();
    entity->SetLocalId("actor-1");
    ASSERT_TRUE(entity->RegisterInClient(""));
    entity->SetServerId(12);
    // This device's manager sends; the peer's reads what it sent.
    auto* mine = platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
    auto* peer = platform::GameObject::Create("Peer packets")->AddComponent<RTPacketManager>();
    std::vector<std::vector<uint8_t>> wire;
    mine->SetSender([&wire](RTOpCodes op, std::span<const uint8_t> bytes) {
        EXPECT_EQ(op, RTOpCodes::Condition);
        // The span is a view of the sender's bytes, so they are copied to be delivered and altered
        // after the call.
        wire.emplace_back(bytes.begin(), bytes.end());
        return true;
    });
    auto* packet = RTPacketManager::GetRTPacketOf<ConditionPacketSO>(RTOpCodes::Condition);
    ASSERT_NE(packet, nullptr);
    auto send = [&](ConditionTypes type, ConditionPacketModes mode) {
        ConditionPacketParameter change;
        change.SetData(type, mode, 3, 12, NakamaSessionManager::UtcNow().AddSeconds(20.0));
        ASSERT_TRUE(packet->Send(change));
        // Delivery is done by hand: the sender above just records the bytes, so nothing changes on
        // the controller until the peer is given them.
        peer->ReceivePacket(wire.back(), static_cast<int64_t>(RTOpCodes::Condition), "peer-a",
                            true);
    };
    send(ConditionTypes::Bleeding, ConditionPacketModes::Add);
    ASSERT_TRUE(m_controller->HasCondition(ConditionTypes::Bleeding));
    EXPECT_EQ(m_controller->ActiveConditions()[0].DamageDoerId(), 3);
    send(ConditionTypes::Bleeding, ConditionPacketModes::Remove);
    EXPECT_FALSE(m_controller->HasCondition(ConditionTypes::Bleeding));

    send(ConditionTypes::Fire, ConditionPacketModes::Add);
    // Starts from a packet that was accepted a moment ago and changes a single byte, so the
    // refusal can come from that byte alone.
    std::vector<uint8_t> badMode = wire.back();
    badMode[1] = 9;
    const std::vector<uint8_t> refused[] = {{}, {4, 1, 3, 0}, badMode};
    for (const std::vector<uint8_t>& bytes : refused) {
        // A new capture for each input, so that the error of an earlier one cannot satisfy the
        // check.
        platform::LogCapture log;
        peer->ReceivePacket(bytes, static_cast<int64_t>(RTOpCodes::Condition), "peer-a", true);
        EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                 "[ERROR] Packet of op code 7 from peer-a refused: "));
        // Fire was queued by the last good packet and must outlast each refusal, which shows that
        // a refused packet is not partly applied.
        EXPECT_TRUE(m_controller->HasCondition(ConditionTypes::Fire));
    }
}

TEST_F(ConditionControllerTest, ABrokenDefinitionFileIsReportedWithItsFieldAndSkipped) {
    WriteFile("definitions/conditions/Good.json",
              R"({"type": "ConditionSO", "m_conditionType": "Fire", "m_isOverride": true,
                  "m_damagePerSecond": 10, "m_damageType": "Fire",
                  "m_statModifiers": [{"m_actorStatType": "GeneralSpeedModifier",
                                       "m_actorStatOperator": "TotalMultiplication",
                                       "m_value": 0.5}]})");
    struct Case {
        const char* key;
        const char* text;
        const char* field;
    };
    // One fault per file: an unknown key, a missing required key, an unknown enum name and a
    // normalized value of 2, above its range. For the misspelt key the reported field is the
    // misspelling itself.
    const Case cases[] = {
        {"Typo", R"({"type": "ConditionSO", "m_conditionType": "Fire", "m_isOveride": true})",
         "m_isOveride"},
        {"NoType", R"({"type": "ConditionSO"})", "m_conditionType"},
        {"BadType", R"({"type": "ConditionSO", "m_conditionType": "Burning"})", "m_conditionType"},
        {"BadMinimum",
         R"({"type": "ConditionSO", "m_conditionType": "Fire", "m_minimumHealthNormalized": 2})",
         "m_minimumHealthNormalized"},
    };
    for (const Case& c : cases)
        WriteFile(std::string("definitions/conditions/") + c.key + ".json", c.text);
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");

    platform::ContentErrors errors;
    // A valid file loads although broken ones lie in the same folder.
    const auto* good = platform::AssetDatabase::Load<ConditionSO>("conditions/Good", &errors);
    ASSERT_NE(good, nullptr) << errors.ToString();
    EXPECT_TRUE(good->IsOverride());
    EXPECT_EQ(good->DamageType(), DamageTypes::Fire);
    EXPECT_EQ(good->StatModifiers().size(), 1u);
    EXPECT_TRUE(good->StartActiveTimeWhenAddCondition()) << "clock mode unless set";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A fresh list for each case matters because two cases expect the same field name, and a
        // leftover message from the first would hide a missing one in the second.
        platform::ContentErrors broken;
        EXPECT_EQ(
            platform::AssetDatabase::Load<ConditionSO>(std::string("conditions/") + c.key, &broken),
            nullptr);
        // The message has to name the file as well as the field, so that whoever edits the content
        // can find the faulty entry.
        EXPECT_NE(broken.ToString().find(c.key), std::string::npos) << broken.ToString();
        EXPECT_NE(broken.ToString().find(c.field), std::string::npos) << broken.ToString();
    }
}

}  // namespace
}  // namespace game
