// The bear trap's clamp: which leg it takes, how the chain pulls, when the
// jaws break and vanish, and its record on another device.
#include "combat/BearTrapEffect.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/stats/ActorAnchor.h"
#include "actors/stats/ActorAnchorModule.h"
#include "combat/BasicDamageTarget.h"
#include "platform/physics/PhysicsTesting.h"
#include "platform/render/LineRenderer.h"
#include "platform/time/Engine.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// 50 frames make one second, which is how the frame counts below relate to the effect's timers.
constexpr float DT = 0.02f;

// Gives each test an empty entity registry and a world without gravity. The jaws still fall after
// breaking, because the effect applies its own gravity constant instead of the physics one.
class BearTrapEffectTest : public platform::physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        ServerEntities::ResetAll();
        platform::Physics::SetGravity(Vector3::zero());
    }
    void TearDown() override {
        ServerEntities::ResetAll();
        PhysicsTest::TearDown();
    }

    // Jaws at the origin with a stake and a chain.
    BearTrapEffect* MakeJaws() {
        GameObject* go = GameObject::Create("Jaws");
        auto* jaws = go->AddComponent<BearTrapEffect>();
        GameObject* peg = GameObject::Create("Peg");
        peg->transform()->SetParent(go->transform());
        // Hidden and parented to the jaws, so a test can tell that AttachTo detached the stake and
        // showed it.
        peg->SetActive(false);
        jaws->m_peg = peg;
        GameObject* chain = GameObject::Create("Chain");
        chain->transform()->SetParent(go->transform());
        jaws->m_tether = chain->AddComponent<platform::LineRenderer>();
        return jaws;
    }

    // A victim standing at `position` with its legs at the given offsets.
    BasicDamageTarget* MakeVictim(const Vector3& position, const Vector3& leftLeg,
                                  const Vector3& rightLeg, bool withBody = true) {
        GameObject* go = GameObject::Create("Victim");
        go->transform()->SetPosition(position);
        if (withBody) {
            // Kinematic, so victims standing in one place do not push apart.
            auto* body = go->AddComponent<platform::Rigidbody>();
            body->SetUseGravity(false);
            // Forces do not move a kinematic body, so these victims stay where a test puts them
            // and the pull itself is checked through TetherForce.
            body->SetIsKinematic(true);
            go->AddComponent<platform::CapsuleCollider>();
        }
        GameObject* hip = GameObject::Create("Hip");
        // The legs sit one level below the victim's root, so jaws on a leg are a deeper descendant
        // of the victim and the tests ask IsChildOf instead of comparing parents.
        hip->transform()->SetParent(go->transform(), false);
        for (const auto& [type, offset] : {std::pair{ActorAnchorTypes::LeftLeg, leftLeg},
                                           std::pair{ActorAnchorTypes::RightLeg, rightLeg}}) {
            GameObject* leg = GameObject::Create("Leg");
            leg->transform()->SetParent(hip->transform(), false);
            leg->transform()->SetLocalPosition(offset);
            leg->AddComponent<ActorAnchor>()->SetActorAnchorType(type);
        }
        // Called once both legs carry their anchors, so that Trigger can look them up.
        go->AddComponent<ActorAnchorModule>()->FindAnchors();
        auto* target = go->AddComponent<BasicDamageTarget>();
        target->SetDamageGroup(DamageGroups::Zombie);
        target->Initialize(100.0f);
        platform::Engine::RunFrame(DT);
        return target;
    }
    // The legs lie 0.2 m to either side, so a victim standing right on the trap is a tie and is
    // caught by the right leg.
    BasicDamageTarget* MakeVictim(const Vector3& position) {
        return MakeVictim(position, Vector3(-0.2f, 0.0f, 0.0f), Vector3(0.2f, 0.0f, 0.0f));
    }
};

TEST_F(BearTrapEffectTest, AnInvulnerableVictimSnapsTheJawsButIsNotCaught) {
    BearTrapEffect* jaws = MakeJaws();
    BasicDamageTarget* victim = MakeVictim(Vector3(0.3f, 0.0f, 0.0f));
    // Sets the flag directly, without the rules for a realtime match.
    victim->_SetInvulnerableWithoutServerSync(true);
    jaws->OnDamage(victim, Damage());
    EXPECT_TRUE(jaws->IsTriggered());
    EXPECT_FALSE(jaws->IsAttached());
    // Still the snap time of 1 s: Trigger returned before AttachTo could put m_duration in its
    // place.
    EXPECT_FLOAT_EQ(jaws->Timer(), BearTrapEffect::MIN_DURATION);
    // Caught nothing: broken after 1 s, gone 2 s later.
    platform::Ref<BearTrapEffect> ref(jaws);
    // 55 frames are 1.1 s, just past the snap time, so the jaws are broken but not yet gone.
    platform::Engine::RunFrames(55, DT);
    ASSERT_TRUE(ref);
    EXPECT_TRUE(jaws->IsBroken());
    // 160 frames in all, or 3.2 s, which is past the 1 s snap plus the 2 s fall. The reference
    // turns null once the object is destroyed.
    platform::Engine::RunFrames(105, DT);
    EXPECT_FALSE(ref);
}

TEST_F(BearTrapEffectTest, TheNearerLegIsTakenAndATieGoesRight) {
    struct Case {
        const char* name;
        Vector3 left;
        Vector3 right;
        bool isLeft;
    };
    const Case cases[] = {
        {"left nearer", Vector3(-0.1f, 0.0f, 0.0f), Vector3(0.4f, 0.0f, 0.0f), true},
        {"right nearer", Vector3(-0.4f, 0.0f, 0.0f), Vector3(0.1f, 0.0f, 0.0f), false},
        {"as near", Vector3(-0.2f, 0.0f, 0.0f), Vector3(0.2f, 0.0f, 0.0f), false},
    };
    // Earlier jaws and victims stay in the scene; each case checks only the pair it made.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BearTrapEffect* jaws = MakeJaws();
        BasicDamageTarget* victim = MakeVictim(Vector3::zero(), c.left, c.right);
        jaws->OnDamage(victim, Damage());
        ASSERT_TRUE(jaws->IsAttached());
        EXPECT_EQ(jaws->IsLeft(), c.isLeft);
        // The hold time has replaced the snap time of 1 s.
        EXPECT_FLOAT_EQ(jaws->Timer(), jaws->m_duration);
        EXPECT_TRUE(jaws->transform()->parent()->IsChildOf(victim->transform()));
        // The stake stays in the ground, shown, where the trap lay.
        EXPECT_EQ(jaws->m_peg->transform()->parent(), nullptr);
        EXPECT_TRUE(jaws->m_peg->activeSelf());
    }
}

TEST_F(BearTrapEffectTest, AVictimWithoutLegsOrBodyIsNotCaught) {
    BearTrapEffect* jaws = MakeJaws();
    // Both leg anchors are present and only the body is missing, so it is the rigidbody check in
    // Trigger that turns this victim away.
    BasicDamageTarget* victim =
        MakeVictim(Vector3::zero(), Vector3(-0.2f, 0, 0), Vector3(0.2f, 0, 0), false);
    jaws->OnDamage(victim, Damage());
    EXPECT_TRUE(jaws->IsTriggered());
    EXPECT_FALSE(jaws->IsAttached());
    // Its death still breaks the jaws.
    victim->Kill(Damage());
    // No frame is run in between: the kill event reaches the jaws directly, through the
    // subscription made before that check.
    EXPECT_TRUE(jaws->IsBroken());
}

TEST(BearTrapTetherTest, TheChainPullsWithTheSquareOfTheDistance) {
    struct Case {
        Vector3 jaws;
        Vector3 force;
    };
    // With a force of 100, 2 m gives 100 * 4 = 400 toward the stake and the height of 0.5 is
    // ignored; 1 m gives 100. At 0.03 m the squared distance is 0.0009, below the limit of 0.001,
    // so there is no pull.
    const Case cases[] = {
        {Vector3(2.0f, 0.5f, 0.0f), Vector3(-400.0f, 0.0f, 0.0f)},
        {Vector3(0.0f, 0.0f, -1.0f), Vector3(0.0f, 0.0f, 100.0f)},
        {Vector3(0.03f, 0.0f, 0.0f), Vector3::zero()},
    };
    for (const Case& c : cases) {
        const Vector3 force = BearTrapEffect::TetherForce(c.jaws, Vector3::zero(), 100.0f);
        EXPECT_NEAR(force.x, c.force.x, 1e-2f);
        EXPECT_NEAR(force.y, c.force.y, 1e-2f);
        EXPECT_NEAR(force.z, c.force.z, 1e-2f);
    }
}

TEST_F(BearTrapEffectTest, AVictimDraggedPastTheLimitBreaksTheJawsWhichVanishLater) {
    BearTrapEffect* jaws = MakeJaws();
    BasicDamageTarget* victim = MakeVictim(Vector3::zero());
    jaws->OnDamage(victim, Damage());
    ASSERT_TRUE(jaws->IsAttached());
    platform::Engine::RunFrames(5, DT);
    EXPECT_FALSE(jaws->IsBroken());
    // A line with fewer than two points is given TETHER_POINTS by the first DrawTether.
    EXPECT_GE(jaws->m_tether->positionCount(), 2);
    // The jaws hang on a leg and are carried the same 3.5 m, past MAX_DIST of 3, so the next step
    // breaks them.
    victim->transform()->SetPosition(Vector3(3.5f, 0.0f, 0.0f));
    platform::Engine::RunFrame(DT);
    EXPECT_TRUE(jaws->IsBroken());
    EXPECT_EQ(jaws->transform()->parent(), nullptr);
    EXPECT_FALSE(jaws->m_tether->enabled());
    platform::Ref<BearTrapEffect> ref(jaws);
    // The stake is no longer a child of the jaws, so its destruction has to be followed
    // separately.
    platform::Ref<GameObject> peg(jaws->m_peg.Get());
    // 1.8 s after the break the jaws still exist, and they have been below their starting height
    // since about 1.3 s.
    platform::Engine::RunFrames(90, DT);
    ASSERT_TRUE(ref);
    EXPECT_LT(jaws->transform()->position().y, 0.0f);  // fell
    // Brings the time since the break to 2.1 s, past the 2 s after which the jaws and the stake
    // are destroyed.
    platform::Engine::RunFrames(15, DT);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(peg);
}

TEST_F(BearTrapEffectTest, AVictimThatStaysNearIsReleasedWhenTheTimeRunsOut) {
    BearTrapEffect* jaws = MakeJaws();
    BasicDamageTarget* victim = MakeVictim(Vector3(0.1f, 0.0f, 0.0f));
    jaws->OnDamage(victim, Damage());
    // The hold lasts 5 s, or 250 frames. 245 frames are 4.9 s, and the ten that follow bring it to
    // 5.1 s.
    platform::Engine::RunFrames(245, DT);
    EXPECT_FALSE(jaws->IsBroken());
    platform::Engine::RunFrames(10, DT);
    EXPECT_TRUE(jaws->IsBroken());
}

TEST_F(BearTrapEffectTest, TheRecordCatchesTheSameVictimOnceOnAnotherDevice) {
    BasicDamageTarget* victim = MakeVictim(Vector3::zero());
    auto* victimEntity = victim->gameObject()->AddComponent<ServerEntity>();
    // The record names its victim by this id, and the copy finds the victim through the entity
    // registry.
    ASSERT_TRUE(victimEntity->RegisterInClient("npc:7"));
    BearTrapEffect* jaws = MakeJaws();
    jaws->transform()->SetPosition(Vector3(0.1f, 0.0f, 0.2f));
    jaws->OnDamage(victim, Damage());
    platform::BinaryWriter writer;
    jaws->Serialize(writer);

    // The copy lies at the world origin, so the 0.1 and 0.2 expected below can only come from the
    // record.
    BearTrapEffect* copy = MakeJaws();
    // The second pass meets a trap that has already snapped: it must still read the record to its
    // end but leave the catch as it is.
    for (int read = 0; read < 2; ++read) {
        platform::BinaryReader reader(writer.Data());
        copy->Deserialize(reader);
        EXPECT_TRUE(reader.Ok());
        EXPECT_EQ(reader.Remaining(), 0u);
    }
    EXPECT_TRUE(copy->IsAttached());
    EXPECT_NEAR(copy->TrapOrigin().x, 0.1f, 1e-6f);
    EXPECT_NEAR(copy->TrapOrigin().z, 0.2f, 1e-6f);
    EXPECT_TRUE(copy->transform()->IsChildOf(victim->transform()));

    // An idle trap writes only its flag; a truncated record changes nothing.
    BearTrapEffect* idle = MakeJaws();
    platform::BinaryWriter idleWriter;
    idle->Serialize(idleWriter);
    EXPECT_EQ(idleWriter.Data(), std::vector<uint8_t>{0});
    // Four bytes hold the snapped flag and end before the victim's id is complete, so the read
    // fails after the flag has already said snapped. The trap must stay idle all the same.
    const std::vector<uint8_t> truncated(writer.Data().begin(), writer.Data().begin() + 4);
    platform::BinaryReader reader(truncated);
    idle->Deserialize(reader);
    EXPECT_FALSE(reader.Ok());
    EXPECT_FALSE(idle->IsTriggered());
}

}  // namespace
