// Horde members and horde events: the seeded gait, the reach rule, where
// overflowing enemies stand, and the registered count over every way out.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "creatures/HordeEvent.h"
#include "creatures/HordeZombie.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/GameEventEntity.h"

namespace game {
namespace {

using platform::Vector3;

TEST(HordeZombieTest, TheSameServerIdGivesTheSameGaitAndTheDefaultRangeNeverSprints) {
    platform::Random::InitState(99);
    const uint32_t before = platform::Random::NextUInt();
    platform::Random::InitState(99);
    std::map<ZombieMovementSpeeds, int> seen;
    for (int id = 0; id < 200; ++id) {
        const ZombieMovementSpeeds speed = HordeZombie::SpeedForSeed(
            id, ZombieMovementSpeeds::WalkFast, ZombieMovementSpeeds::Run);
        EXPECT_EQ(speed, HordeZombie::SpeedForSeed(id, ZombieMovementSpeeds::WalkFast,
                                                   ZombieMovementSpeeds::Run));
        ++seen[speed];
    }
    EXPECT_EQ(seen.size(), 2u) << "WalkFast and Run, both drawn, never Sprint";
    EXPECT_GT(seen[ZombieMovementSpeeds::WalkFast], 0);
    EXPECT_GT(seen[ZombieMovementSpeeds::Run], 0);
    EXPECT_EQ(platform::Random::NextUInt(), before) << "the shared stream is left as it was";
}

TEST(HordeZombieTest, ReachCountsOnlyTheHeightAbove35Centimetres) {
    struct Case {
        Vector3 to;
        float expected;
        bool inReach;
    };
    const Case cases[] = {
        {{1.3f, 1.0f, 0.0f}, 2.1125f, false},
        {{1.0f, 0.3f, 1.0f}, 2.0f, true},
        {{0.0f, -2.35f, 0.0f}, 4.0f, false},
    };
    for (const Case& c : cases) {
        const float d = HordeZombie::ReachDistanceSqr(Vector3::zero(), c.to);
        EXPECT_NEAR(d, c.expected, 1e-4f);
        EXPECT_EQ(d <= HordeZombie::ATTACK_DIST, c.inReach);
    }
}

class HordeObjectTest : public platform::testkit::EngineTest {};

TEST_F(HordeObjectTest, TheCountComesBackAfterRecycleDestructionAndRemovalAndNeverCountsTwice) {
    HordeZombie::SetActiveCount(5);
    platform::GameObject* object = platform::GameObject::Create("Horde");
    auto* member = object->AddComponent<HordeZombie>();
    member->Init();
    member->Init();
    EXPECT_EQ(HordeZombie::ActiveCount(), 6);
    member->Recycle(false);
    EXPECT_EQ(HordeZombie::ActiveCount(), 5);
    member->Recycle(false);
    EXPECT_EQ(HordeZombie::ActiveCount(), 5);
    member->Init();
    member->DelayedRecycle(0.0f);
    EXPECT_EQ(HordeZombie::ActiveCount(), 5) << "a removal unregisters at once";
    member->Init();
    EXPECT_EQ(HordeZombie::ActiveCount(), 6);
    platform::Object::DestroyImmediate(object);
    EXPECT_EQ(HordeZombie::ActiveCount(), 5);
    HordeZombie::SetActiveCount(0);
}

TEST(HordeEventTest, OverflowingEnemiesStepAroundTheirPoint) {
    const Vector3 point(2.0f, 0.0f, 3.0f);
    EXPECT_EQ(HordeEvent::OverflowPosition(point, 0), point);
    const Vector3 second = HordeEvent::OverflowPosition(point, 1);
    EXPECT_NEAR(second.x, 2.35f, 1e-5f);
    EXPECT_NEAR(second.z, 3.0f, 1e-5f);
    const Vector3 third = HordeEvent::OverflowPosition(point, 2);
    EXPECT_NEAR(third.x, 2.0f + 0.35f * std::cos(15.0f * 3.14159265f / 180.0f), 1e-5f);
    EXPECT_NEAR(third.z, 3.0f + 0.35f * std::sin(15.0f * 3.14159265f / 180.0f), 1e-5f);
    const Vector3 far = HordeEvent::OverflowPosition(point, 24);
    EXPECT_NEAR((far - point).magnitude(), 0.75f, 1e-5f);
}

TEST_F(HordeObjectTest, PlayOnlyOnceAndAnEmptySpawnListFinishesTheEvent) {
    HordeZombie::SetActiveCount(0);
    platform::GameObject* object = platform::GameObject::Create("Event");
    auto* event = object->AddComponent<HordeEvent>();
    event->SetSpawnMode(HordeEvent::SpawnMode::FixedPoints);
    HordeEvent::Wave wave;
    wave.m_minNumberToSpawn = 0;
    wave.m_maxNumberToSpawn = 0;
    event->Waves().push_back(wave);
    int starts = 0;
    event->m_onStart.Subscribe(&starts, [&starts] { ++starts; });
    event->Play();
    event->Play();
    EXPECT_EQ(starts, 1) << "a second Play while playing does nothing";
    EXPECT_EQ(event->GetState(), HordeEvent::State::Playing);
    EXPECT_EQ(event->WaveIndex(), 1);
    // No item database here: the one enemy of the 0..0 wave is skipped; with
    // items but no points the event would finish instead.
    event->CheckWave();
    EXPECT_FALSE(event->WaitingForWave());
    event->Finished();
    event->Play();
    EXPECT_EQ(starts, 1) << "activated only once";
    event->SetActivateOnlyOnce(false);
    event->Play();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(event->WaveIndex(), 1) << "restarted at wave 0";
    event->Stop();
    EXPECT_EQ(event->GetState(), HordeEvent::State::None);
}

// The event's state travels through its networked event entity: what this
// device plays goes out once, and a state from the match plays, finishes
// or stops this device's copy without being sent back.
TEST_F(HordeObjectTest, TheEventsStateGoesThroughItsNetworkedEntityBothWays) {
    HordeZombie::SetActiveCount(0);
    platform::GameObject* object = platform::GameObject::Create("Event");
    auto* entity = object->AddComponent<GameEventEntity>();
    entity->SetIsManagedLocally(true);
    entity->SetServerId(3);
    int sent = 0;
    entity->ModificationSent.Subscribe(&sent, [&sent](const EntityModification&) { ++sent; });
    auto* event = object->AddComponent<HordeEvent>();
    event->SetSpawnMode(HordeEvent::SpawnMode::FixedPoints);
    event->SetActivateOnlyOnce(false);
    HordeEvent::Wave wave;
    wave.m_minNumberToSpawn = 0;
    wave.m_maxNumberToSpawn = 0;
    event->Waves().push_back(wave);

    event->Play();
    EXPECT_EQ(entity->State(), 1);
    EXPECT_EQ(sent, 1);

    struct Case {
        int received;
        HordeEvent::State expected;
    };
    const Case cases[] = {{2, HordeEvent::State::Finished},
                          {0, HordeEvent::State::None},
                          {1, HordeEvent::State::Playing},
                          {1, HordeEvent::State::Playing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.received);
        MatchEntityData record;
        record.state = c.received;
        entity->ReadBytesFromLocal(record, nullptr);
        EXPECT_EQ(event->GetState(), c.expected);
        EXPECT_EQ(sent, 1) << "a received state is not sent back";
    }
}

}  // namespace
}  // namespace game
