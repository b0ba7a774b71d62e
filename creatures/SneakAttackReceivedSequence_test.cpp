/*
 * Checks the creature's side of a takedown on a zombie built in code, with no level or attacker.
 * The fixture wires the sequence to the zombie, and its Play helper starts a takedown with a
 * chosen scale. The cases cover who loses the AI and gets it back, the cancel on death, and the
 * exact bytes of the state block with their way back.
 */
#include "creatures/SneakAttackReceivedSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "combat/BasicDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

class SneakAttackReceivedSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        zombie = GameObject::Create("Zombie");
        // Differs from both one and the takedown's 1.2, so a scale that was reset to one instead
        // of restored would show.
        zombie->transform()->SetLocalScale(Vector3(0.9f, 0.9f, 0.9f));
        entity = zombie->AddComponent<ServerEntity>();
        target = zombie->AddComponent<BasicDamageTarget>();
        target->Initialize(100.0f);
        brain = zombie->AddComponent<NPCBrain>();
        received = GameObject::Create("Received")->AddComponent<SneakAttackReceivedSequence>();
        // Comes after the components are added, because SetOwner looks them up on the zombie at
        // this moment.
        received->SetOwner(zombie);
    }
    void Play(const Vector3& scale) {
        auto param = std::make_shared<SneakAttackReceivedSequenceParam>();
        param->ZombieScale = scale;
        received->Play(1, param, nullptr);
    }
    bool Running() const { return received->RunningMode() != SequenceRunningModes::None; }

    GameObject* zombie = nullptr;
    ServerEntity* entity = nullptr;
    BasicDamageTarget* target = nullptr;
    NPCBrain* brain = nullptr;
    SneakAttackReceivedSequence* received = nullptr;
};

TEST_F(SneakAttackReceivedSequenceTest, OnlyTheManagingDeviceTakesTheAIButEveryDeviceScales) {
    struct Case {
        bool managedLocally;
        bool aiTaken;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        entity->SetIsManagedLocally(c.managedLocally);
        // The count runs on across both cases, so each compares against its own starting value.
        const int thinks = brain->ThinkRequests();
        Play(Vector3(1.2f, 1.2f, 1.2f));
        EXPECT_EQ(brain->IsAIEnabled(), !c.aiTaken) << c.managedLocally;
        EXPECT_EQ(brain->AIChangesLocked(), c.aiTaken) << c.managedLocally;
        brain->ToggleAI(true);  // refused while held
        EXPECT_EQ(brain->IsAIEnabled(), !c.aiTaken) << c.managedLocally;
        EXPECT_EQ(zombie->transform()->localScale(), Vector3(1.2f, 1.2f, 1.2f));
        received->End(SequenceEndModes::Success);
        EXPECT_TRUE(brain->IsAIEnabled());
        EXPECT_FALSE(brain->AIChangesLocked());
        EXPECT_EQ(brain->ThinkRequests(), thinks + (c.aiTaken ? 1 : 0)) << c.managedLocally;
        EXPECT_EQ(zombie->transform()->localScale(), Vector3(0.9f, 0.9f, 0.9f));
    }
}

TEST_F(SneakAttackReceivedSequenceTest, ADeadCreatureEndsItsTakedownAsCancelled) {
    entity->SetIsManagedLocally(true);
    Play(Vector3::one());
    // The fixture adds no ActionControllerPlayer, so the step holds without an animation and the
    // death is what ends the takedown.
    received->PlayStepExecutionAnim();
    EXPECT_EQ(received->GetCurrentStepIndex(), SneakAttackReceivedSequence::EXECUTION_ANIM_STEP);
    Frames(2);
    EXPECT_TRUE(Running());
    target->OverrideHealth(0.0f, false);
    // One frame is enough, as the sequence looks at the damage target in each Update while it
    // runs.
    Frames(1);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(received->LastTimePlayedWasCancelled());
    EXPECT_TRUE(brain->IsAIEnabled());
}

TEST_F(SneakAttackReceivedSequenceTest, StateBlockWritesTheScaleAfterTheGenericBytes) {
    // Three different components, one of them negative, expose a swapped axis or a lost sign.
    Play(Vector3(1.0f, 2.0f, -1.0f));
    received->PlayStepExecutionAnim();
    std::vector<uint8_t> bytes;
    platform::BinaryWriter writer(bytes);
    received->Serialize(writer);
    // Floats are stored low byte first: 1.0 is 0x3F800000 and becomes 00 00 80 3F, 2.0 ends in 40
    // and -1.0 in 80 BF. Three generic bytes and twelve for the scale make fifteen.
    const std::vector<uint8_t> expected = {0x00, 0xFF, 0x00,  // step 0, old step -1, None
                                           0x00, 0x00, 0x80, 0x3F, 0x00, 0x00,
                                           0x00, 0x40, 0x00, 0x00, 0x80, 0xBF};  // scale
    EXPECT_EQ(bytes, expected);
    platform::BinaryReader reader(bytes);
    const SequenceState state = received->Deserialize(reader);
    auto read = std::dynamic_pointer_cast<SneakAttackReceivedSequenceParam>(state.Params);
    ASSERT_NE(read, nullptr);
    // The type is not among the scale's bytes; it comes from the default argument of the record's
    // constructor.
    EXPECT_EQ(read->SequenceType(), SequenceTypes::SneakAttackReceived);
    EXPECT_EQ(read->ZombieScale, Vector3(1.0f, 2.0f, -1.0f));
    EXPECT_EQ(state.StepIndex, 0);
    EXPECT_EQ(reader.Remaining(), 0u);
}

}  // namespace
}  // namespace game
