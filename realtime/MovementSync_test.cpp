// The movement sync of survivors and creatures: what a driving device sends
// and when, how a receiving device steps through the samples it keeps
// (on time, catching up, jumping to the newest when far behind), and a
// survivor and a creature moved on a second device from the bytes the first
// one sent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/actions/BaseMovementController.h"
#include "combat/BasicDamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/HitFeedbackController.h"
#include "core/input/InputController.h"
#include "creatures/NPCBrain.h"
#include "creatures/NPCMovementController.h"
#include "creatures/NpcInitBootstrap.h"
#include "online/NakamaSessionManager.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Clock.h"
#include "platform/time/Time.h"
#include "player/HumanController.h"
#include "player/Survivor.h"
#include "realtime/RTPacketManager.h"
#include "realtime/RTPlayerMovement.h"
#include "realtime/RtNpcMovement.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::Quaternion;
using platform::Vector2;
using platform::Vector3;

namespace {

// Movement syncs that act as if the session stood in a match.
class MatchNpcMovement : public RtNpcMovement {
protected:
    bool MatchRunning() const override { return true; }
};
class MatchPlayerMovement : public RTPlayerMovement {
protected:
    bool MatchRunning() const override { return true; }
};

// A creature bootstrap whose view of the match the test sets.
class MatchViewNpcBootstrap : public NpcInitBootstrap {
public:
    MatchView m_view;

protected:
    MatchView CurrentMatchView() const override { return m_view; }
};

struct WirePacket {
    RTOpCodes op;
    std::vector<uint8_t> payload;
};

struct Creature {
    platform::GameObject* object = nullptr;
    platform::Rigidbody* body = nullptr;
    ServerEntity* entity = nullptr;
    HealthComponent* health = nullptr;
    NPCMovementController* controller = nullptr;
    HitFeedbackController* feedback = nullptr;
    RtNpcMovement* movement = nullptr;
};

struct SurvivorCopy {
    platform::GameObject* object = nullptr;
    platform::Rigidbody* body = nullptr;
    InputController* input = nullptr;
    HumanController* human = nullptr;
    RTPlayerMovement* movement = nullptr;
};

NPCMovementParameter NpcSample(int index, float x, float seconds, int entityId = 7) {
    NPCMovementParameter sample;
    sample.EntityId = entityId;
    sample.Index = index;
    sample.SecondsSincePreviousSent = seconds;
    sample.HasPositionChanged = true;
    sample.Position = Vector3(x, 0.0f, 0.0f);
    sample.HasRotationChanged = true;
    return sample;
}

class MovementSyncTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        platform::Clock::SetUtcNow(platform::DateTime::FromUnixTimeMilliseconds(1'700'000'000'000));
        // No player joined lately, unless a test says so.
        NakamaSessionManager::LastPlayerJoined = platform::Time::unscaledTime() - 100.0f;
        manager = platform::GameObject::Create("Packets")->AddComponent<RTPacketManager>();
        manager->SetSender([this](RTOpCodes op, std::span<const uint8_t> bytes) {
            wire.push_back({op, std::vector<uint8_t>(bytes.begin(), bytes.end())});
            return true;
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        NakamaSessionManager::LastPlayerJoined = 0.0f;
        platform::Clock::UseSystemClock();
    }

    // A creature bound to server id `serverId`; the brain sets its movement
    // sync up when it is created.
    static Creature MakeCreature(const std::string& name, int serverId) {
        Creature c;
        c.object = platform::GameObject::Create(name);
        c.body = c.object->AddComponent<platform::Rigidbody>();
        c.entity = c.object->AddComponent<ServerEntity>();
        c.entity->SetServerId(serverId);
        c.health = c.object->AddComponent<HealthComponent>();
        c.object->AddComponent<BasicDamageTarget>()->Initialize(100.0f);
        c.controller = c.object->AddComponent<NPCMovementController>();
        c.feedback = c.object->AddComponent<HitFeedbackController>();
        c.movement = c.object->AddComponent<MatchNpcMovement>();
        c.object->AddComponent<NPCBrain>();
        return c;
    }
    // A survivor of the local player (sender) or a copy of another
    // player's (receiver), bound to server id `serverId`.
    static SurvivorCopy MakeSurvivor(const std::string& name, int serverId, bool localPlayer) {
        SurvivorCopy s;
        s.object = platform::GameObject::Create(name);
        s.body = s.object->AddComponent<platform::Rigidbody>();
        s.object->AddComponent<ServerEntity>()->SetServerId(serverId);
        s.input = s.object->AddComponent<InputController>();
        s.human = s.object->AddComponent<HumanController>();
        s.human->Initialize(s.input, nullptr, s.body, nullptr);
        auto* survivor = s.object->AddComponent<Survivor>();
        survivor->SetIsLocalPlayer(localPlayer);
        s.movement = s.object->AddComponent<MatchPlayerMovement>();
        s.movement->Initialize(s.human, survivor);
        return s;
    }
    // The packets of one op code the first device sent reach the second.
    void Deliver(RTOpCodes op) {
        for (const WirePacket& packet : wire)
            if (packet.op == op)
                manager->ReceivePacket(packet.payload, static_cast<int64_t>(op), "peer-1", true);
        wire.clear();
    }
    std::vector<NPCMovementParameter> SentNpcSamples() const {
        std::vector<NPCMovementParameter> samples;
        for (const WirePacket& packet : wire) {
            if (packet.op != RTOpCodes::NPCMovement)
                continue;
            NPCMovementParameter sample;
            std::string error;
            EXPECT_TRUE(sample.FromBytes(packet.payload, error)) << error;
            samples.push_back(sample);
        }
        return samples;
    }

    RTPacketManager* manager = nullptr;
    std::vector<WirePacket> wire;
};

}  // namespace

// The receiver's first step over the samples stored so far, each 0.1 s
// after the one before: with one sample it waits; on time it takes the next
// sample over the full interval; from 3 waiting it shortens the step; from
// 10 waiting it jumps onto the newest sample, also once the ring has wrapped.
TEST_F(MovementSyncTest, AReceiverStepsTowardsTheNextSampleShorterWhenBehindAndJumpsWhenFarBehind) {
    struct Case {
        const char* name;
        int stored;
        int origin;
        int target;
        float duration;
    };
    const Case cases[] = {
        {"one sample: waits", 1, 0, 0, 0.0f},
        {"on time", 2, 0, 1, 0.1f},
        {"3 waiting", 3, 0, 1, 0.0705f},
        {"9 waiting", 9, 0, 1, 0.0315f},
        {"10 waiting: jump", 10, 8, 9, 0.1f},
        {"12 waiting: jump", 12, 10, 11, 0.1f},
        {"20 waiting, ring wrapped: jump", 20, 18, 19, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Creature copy = MakeCreature(std::string("Copy ") + c.name, 7);
        copy.movement->SetAsSender(false, true);
        copy.body->SetPosition(Vector3(-5.0f, 0.0f, 0.0f));
        for (int i = 0; i < c.stored; ++i)
            copy.movement->ReceiveMovement(NpcSample(i, static_cast<float>(i), 0.1f));
        platform::LogCapture log;
        copy.movement->PhysicsStep(0.0f);
        EXPECT_EQ(copy.movement->CurrentOriginIndex(), c.origin);
        EXPECT_EQ(copy.movement->CurrentTargetIndex(), c.target);
        EXPECT_NEAR(copy.movement->InterpolationTimer().Duration(), c.duration, 1e-6f);
        EXPECT_EQ(log.Contains("Teleport. We are"), c.stored >= 10);
        if (c.stored < 2) {
            EXPECT_FLOAT_EQ(copy.body->position().x, -5.0f);
            continue;
        }
        // The step starts on the origin and ends on the target.
        EXPECT_FLOAT_EQ(copy.body->position().x, static_cast<float>(c.origin));
        copy.movement->PhysicsStep(c.duration / 2.0f);
        EXPECT_NEAR(copy.body->position().x, c.origin + 0.5f, 1e-4f);
        copy.movement->PhysicsStep(c.duration / 2.0f);
        EXPECT_NEAR(copy.body->position().x, static_cast<float>(c.target), 1e-4f);
    }
}

// A receiver that was following the stream gets a burst that puts it 13
// samples behind with the ring wrapped: it lands on the newest sample, never
// on the slot the next packet fills (which holds a sample 15 older).
TEST_F(MovementSyncTest, AJumpLandsOnTheNewestSampleNotOnTheSlotTheNextPacketFills) {
    Creature copy = MakeCreature("Copy", 7);
    copy.movement->SetAsSender(false, true);
    for (int i = 0; i < 6; ++i)
        copy.movement->ReceiveMovement(NpcSample(i, static_cast<float>(i), 0.1f));
    for (int step = 0; step < 60 && copy.movement->CurrentTargetIndex() < 5; ++step)
        copy.movement->PhysicsStep(0.05f);
    ASSERT_EQ(copy.movement->CurrentTargetIndex(), 5);
    copy.movement->PhysicsStep(0.1f);  // resting on sample 5
    for (int i = 6; i < 18; ++i)
        copy.movement->ReceiveMovement(NpcSample(i, static_cast<float>(i), 0.1f));
    platform::LogCapture log;
    float lowest = 1000.0f;
    for (int step = 0; step < 4; ++step) {
        copy.movement->PhysicsStep(0.05f);
        lowest = std::min(lowest, copy.body->position().x);
    }
    EXPECT_TRUE(log.Contains("Teleport. We are 13 packets behind"));
    EXPECT_EQ(copy.movement->CurrentTargetIndex(), 17);
    EXPECT_GE(lowest, 16.0f);
    EXPECT_NEAR(copy.body->position().x, 17.0f, 1e-4f);
}

// Bad or stray samples: one of another entity leaves the ring as it was; a
// first sample without position or rotation takes the entity's server record;
// an interval of 0 or less is reported and the step ends at once instead of
// holding the copy forever.
TEST_F(MovementSyncTest,
       AReceiverIgnoresOtherEntitiesFillsTheFirstPoseFromTheRecordAndSurvivesBadIntervals) {
    Creature copy = MakeCreature("Copy", 7);
    copy.movement->SetAsSender(false, true);
    copy.movement->ReceiveMovement(NpcSample(0, 1.0f, 0.1f, 8));
    EXPECT_EQ(copy.movement->BufferIndex(), 0);
    EXPECT_FALSE(copy.movement->FirstPacketReceived());

    copy.entity->LocalEntityData().x = 4.0f;
    copy.entity->LocalEntityData().y = 1.0f;
    copy.entity->LocalEntityData().z = -2.0f;
    copy.entity->LocalEntityData().th = 90.0f;
    NPCMovementParameter first = NpcSample(0, 9.0f, 0.1f);
    first.HasPositionChanged = false;
    first.HasRotationChanged = false;
    copy.movement->ReceiveMovement(first);
    const NPCMovementParameter& stored = copy.movement->GetMovParameterFromBuffer(0);
    EXPECT_EQ(stored.Position, Vector3(4.0f, 1.0f, -2.0f));
    EXPECT_EQ(stored.Rotation, Vector3(0.0f, 90.0f, 0.0f));

    for (const float seconds : {0.0f, -0.5f}) {
        SCOPED_TRACE(seconds);
        const int next = copy.movement->BufferIndex();
        copy.movement->ReceiveMovement(NpcSample(next, 10.0f + next, seconds));
        platform::LogCapture log;
        copy.movement->PhysicsStep(0.02f);
        EXPECT_TRUE(log.Contains("[WARNING] timeDiffSeconds can't be negative"));
        EXPECT_TRUE(log.Contains("[WARNING] Latency can't be negative"));
        EXPECT_EQ(copy.movement->CurrentTargetIndex(), next);
        EXPECT_FLOAT_EQ(copy.body->position().x, 10.0f + next);
    }
}

// A managing device's creature at rest, then shifted or turned, at one send
// tick: only more than 0.1 m or more than 3 degrees sends, with the flag of
// what changed; during the 3 s after a player joined every tick sends with
// both flags.
TEST_F(MovementSyncTest, ACreatureIsSentWhenItMovedEnoughOrAPlayerJustJoined) {
    struct Case {
        const char* name;
        float shift;
        float turn;
        float joinedAgo;
        bool sent;
        bool positionFlag;
        bool rotationFlag;
    };
    const Case cases[] = {
        {"at rest", 0.0f, 0.0f, 100.0f, false, false, false},
        {"0.09 m", 0.09f, 0.0f, 100.0f, false, false, false},
        {"0.11 m", 0.11f, 0.0f, 100.0f, true, true, false},
        {"2.9 degrees", 0.0f, 2.9f, 100.0f, false, false, false},
        {"3.1 degrees", 0.0f, 3.1f, 100.0f, true, false, true},
        {"both", 0.2f, 10.0f, 100.0f, true, true, true},
        {"at rest, a player joined 2.9 s ago", 0.0f, 0.0f, 2.9f, true, true, true},
        {"at rest, a player joined 3.1 s ago", 0.0f, 0.0f, 3.1f, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wire.clear();
        NakamaSessionManager::LastPlayerJoined = platform::Time::unscaledTime() - 100.0f;
        Creature host = MakeCreature(std::string("Host ") + c.name, 7);
        host.movement->SetAsSender(true, true);
        host.movement->PhysicsStep(0.1f);  // at rest at the origin: nothing
        ASSERT_TRUE(wire.empty());
        NakamaSessionManager::LastPlayerJoined = platform::Time::unscaledTime() - c.joinedAgo;
        host.body->SetPosition(Vector3(c.shift, 0.0f, 0.0f));
        host.body->SetRotation(Quaternion::Euler(0.0f, c.turn, 0.0f));
        host.movement->PhysicsStep(0.1f);
        const std::vector<NPCMovementParameter> sent = SentNpcSamples();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
        if (!c.sent)
            continue;
        EXPECT_EQ(sent[0].EntityId, 7);
        EXPECT_EQ(sent[0].Index, 0);
        EXPECT_NEAR(sent[0].Position.x, c.shift, 1e-6f);
        EXPECT_NEAR(sent[0].Rotation.y, c.turn, 1e-3f);
        EXPECT_NEAR(sent[0].SecondsSincePreviousSent, 0.1f, 1e-6f);
        EXPECT_EQ(sent[0].TimeStamp, 1'700'000'000'000);
        EXPECT_EQ(sent[0].HasRotationChanged, c.rotationFlag);
        // The position flag does not travel: check it on the sender's record.
        EXPECT_EQ(host.movement->GetMovParameterFromBuffer(0).HasPositionChanged, c.positionFlag);
    }

    // A slow walk (0.06 m a tick) and a slow turn (2 degrees a tick) count
    // from the pose last sent: every second tick sends, where measuring from
    // the previous tick would send only every 5 s.
    for (const bool walking : {true, false}) {
        SCOPED_TRACE(walking ? "walking" : "turning");
        wire.clear();
        NakamaSessionManager::LastPlayerJoined = platform::Time::unscaledTime() - 100.0f;
        Creature host = MakeCreature(walking ? "Walker" : "Turner", 7);
        host.movement->SetAsSender(true, true);
        host.movement->PhysicsStep(0.1f);
        std::vector<int> sendingTicks;
        for (int tick = 1; tick <= 6; ++tick) {
            host.body->SetPosition(Vector3(walking ? 0.06f * tick : 0.0f, 0.0f, 0.0f));
            host.body->SetRotation(Quaternion::Euler(0.0f, walking ? 0.0f : 2.0f * tick, 0.0f));
            const size_t before = wire.size();
            host.movement->PhysicsStep(0.1f);
            if (wire.size() > before)
                sendingTicks.push_back(tick);
        }
        EXPECT_EQ(sendingTicks, (std::vector<int>{2, 4, 6}));
        const std::vector<NPCMovementParameter> sent = SentNpcSamples();
        ASSERT_EQ(sent.size(), 3u);
        EXPECT_NEAR(walking ? sent[2].Position.x : sent[2].Rotation.y, walking ? 0.36f : 12.0f,
                    1e-3f);
    }
}

// A creature standing still sends once every 5 s; switching the high rate on
// sends at once and shortens the interval; a dead creature sends nothing and
// stops listening.
TEST_F(MovementSyncTest,
       AStillCreatureSendsEveryFiveSecondsTheHighRateSendsAtOnceAndTheDeadAreSilent) {
    Creature host = MakeCreature("Host", 7);
    host.movement->SetAsSender(true, true);
    int firstTick = -1;
    int count = 0;
    for (int tick = 1; tick <= 60; ++tick) {
        host.movement->PhysicsStep(0.1f);
        if (!wire.empty() && firstTick < 0)
            firstTick = tick;
        count = static_cast<int>(wire.size());
    }
    EXPECT_EQ(count, 1);
    EXPECT_GE(firstTick, 50);
    EXPECT_LE(firstTick, 51);

    wire.clear();
    host.movement->SetHighSendRate(true);
    EXPECT_EQ(wire.size(), 1u);
    EXPECT_FLOAT_EQ(host.movement->SendTimerState().Duration(), RtNpcMovement::HIGH_SEND_RATE_TIME);

    wire.clear();
    Creature copy = MakeCreature("Copy", 8);
    copy.movement->SetAsSender(false, true);
    host.health->SetCurrentHealth(0);
    copy.health->SetCurrentHealth(0);
    host.body->SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    host.movement->PhysicsStep(0.1f);
    EXPECT_TRUE(wire.empty());
    EXPECT_FALSE(host.movement->IsListening());
    EXPECT_FALSE(copy.movement->IsListening());
}

// The bootstrap's choices in turn: the listener subscription follows the
// side, and the movement lock, the hit reactions' movement and the body's
// kinematic state follow the permission to move, also across a change of
// side while the creature may not move.
TEST_F(MovementSyncTest, ChoosingTheSenderSetsTheSubscriptionAndThePermissionToMove) {
    Creature creature = MakeCreature("Creature", 7);
    // As the creature's set-up leaves its hit reactions.
    creature.feedback->SetApplyMovement(true);
    struct Step {
        bool send;
        bool move;
    };
    const Step steps[] = {{false, true}, {true, true}, {false, false},
                          {true, false}, {true, true}, {false, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "send " << step.send << " move " << step.move);
        creature.movement->SetAsSender(step.send, step.move);
        EXPECT_EQ(creature.movement->IsSender(), step.send);
        EXPECT_EQ(creature.movement->CanMove(), step.move);
        EXPECT_EQ(creature.controller->CanApplyMovement(), step.move);
        EXPECT_EQ(creature.feedback->HitReactionLight().ApplyMovement(), step.move);
        EXPECT_EQ(creature.body->isKinematic(), !step.move);
        // A receiver gets the creatures' packets, a sender does not.
        const int before = creature.movement->BufferIndex();
        manager->DeliverPacketToListeners(RTOpCodes::NPCMovement, NpcSample(0, 1.0f, 0.1f));
        EXPECT_EQ(creature.movement->BufferIndex(), before + (step.send ? 0 : 1));
    }
}

// The managing device moves its creature; the bytes it sends move the copy
// on the other device along the same path, one interval behind.
TEST_F(MovementSyncTest, ACreatureIsMovedOnASecondDeviceFromTheSamplesItReceives) {
    Creature host = MakeCreature("Host", 7);
    host.movement->SetAsSender(true, true);
    Creature copy = MakeCreature("Copy", 7);
    copy.movement->SetAsSender(false, false);
    // Both devices start from the creature's record.
    for (Creature* c : {&host, &copy}) {
        c->body->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
        c->body->SetRotation(Quaternion::identity());
    }
    std::vector<Vector3> hostPath;
    for (int tick = 0; tick < 40; ++tick) {
        // Two metres a second along x, facing +x.
        const Vector3 at(0.1f * static_cast<float>(tick + 1), 0.0f, 0.0f);
        host.body->SetPosition(at);
        host.body->SetRotation(Quaternion::Euler(0.0f, 90.0f, 0.0f));
        hostPath.push_back(at);
        host.movement->PhysicsStep(0.05f);
        Deliver(RTOpCodes::NPCMovement);
        copy.movement->PhysicsStep(0.05f);
    }
    EXPECT_GT(copy.movement->BufferIndex(), 15);  // the ring wrapped on the way
    const float behind = hostPath.back().x - copy.body->position().x;
    EXPECT_GE(behind, 0.0f);
    EXPECT_LE(behind, 0.31f);
    EXPECT_NEAR(Quaternion::Angle(copy.body->rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)),
                0.0f, 0.1f);
}

// The local player's survivor sends at its rate and at every change of its
// input state; the copy on the other device, locked and without gravity,
// follows the pose and takes the sticks, aiming and crouching.
TEST_F(MovementSyncTest, ASurvivorIsMovedOnASecondDeviceFromTheSamplesItReceives) {
    SurvivorCopy local = MakeSurvivor("Local", 3, true);
    SurvivorCopy remote = MakeSurvivor("Remote", 3, false);
    EXPECT_TRUE(local.movement->IsSender());
    EXPECT_FALSE(local.movement->IsSubscribed());
    EXPECT_FALSE(remote.movement->IsSender());
    EXPECT_TRUE(remote.movement->IsSubscribed());
    EXPECT_FALSE(remote.human->CanApplyMovement());
    EXPECT_FALSE(remote.human->CanApplyRotation());
    EXPECT_FALSE(remote.human->ApplyGravity());
    EXPECT_TRUE(local.human->CanApplyMovement());
    EXPECT_TRUE(local.human->ApplyGravity());

    // Standing: one packet once 0.1 s have passed, that is every fourth
    // step of 1/32 s. Pushing the stick sends at the next step.
    int sent = 0;
    for (int tick = 0; tick < 16; ++tick) {
        local.movement->PhysicsStep(0.03125f);
        sent += static_cast<int>(wire.size());
        Deliver(RTOpCodes::PlayerMovement);
    }
    EXPECT_EQ(sent, 4);
    local.input->SetMovementAxisInput(Vector2(0.0f, 1.0f));
    local.movement->PhysicsStep(0.02f);
    EXPECT_EQ(wire.size(), 1u);
    local.input->SetIsAiming(true);
    local.input->SetAimAxisInput(Vector2(0.5f, 0.5f));
    local.movement->PhysicsStep(0.02f);
    EXPECT_EQ(wire.size(), 2u);
    Deliver(RTOpCodes::PlayerMovement);

    local.input->SetIsCrouching(true);
    for (int tick = 0; tick < 50; ++tick) {
        local.body->SetPosition(Vector3(0.0f, 0.0f, 0.02f * static_cast<float>(tick + 1)));
        local.body->SetRotation(Quaternion::Euler(0.0f, 45.0f, 0.0f));
        local.movement->PhysicsStep(0.02f);
        Deliver(RTOpCodes::PlayerMovement);
        remote.movement->PhysicsStep(0.02f);
    }
    for (int tick = 0; tick < 20; ++tick)
        remote.movement->PhysicsStep(0.02f);  // the last samples played out
    EXPECT_NEAR(remote.body->position().z, local.body->position().z, 0.021f);
    EXPECT_NEAR(Quaternion::Angle(remote.body->rotation(), local.body->rotation()), 0.0f, 0.1f);
    EXPECT_EQ(remote.input->MovementAxisInput(), Vector2(0.0f, 1.0f));
    EXPECT_NEAR(remote.input->AimAxisInput().x, 0.5f, 0.01f);
    EXPECT_NEAR(remote.input->AimAxisInput().y, 0.5f, 0.01f);
    EXPECT_TRUE(remote.input->IsAiming());
    EXPECT_TRUE(remote.input->IsCrouching());
}

// The creature's bootstrap, at each refresh of who manages the creature: an
// entity not linked with the match moves by itself and sends nothing; once
// linked, the host sends and moves it, a guest follows the host's samples and
// its own physics leaves it alone.
TEST_F(MovementSyncTest, TheCreatureBootstrapChoosesTheSideFromWhoManagesTheCreature) {
    struct Case {
        const char* name;
        int serverId;
        NpcInitBootstrap::MatchView view;
        bool sends;
        bool moves;
    };
    const Case cases[] = {
        {"not linked, match host", -1, {true, RTState::InMatch, true}, false, true},
        {"linked, no match", 7, {}, true, true},
        {"linked, match host", 7, {true, RTState::InMatch, true}, true, true},
        {"linked, match guest", 7, {true, RTState::InMatch, false}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Creature creature = MakeCreature(std::string("Creature ") + c.name, c.serverId);
        auto* bootstrap = creature.object->AddComponent<MatchViewNpcBootstrap>();
        bootstrap->m_view = c.view;
        bootstrap->RefreshEntityIsLocallyManagedState();
        EXPECT_EQ(creature.movement->IsSender(), c.sends);
        EXPECT_EQ(creature.movement->CanMove(), c.moves);
        EXPECT_EQ(creature.body->isKinematic(), !c.moves);
    }
}
