// A zombie's strike on a small scene: a zombie with its claws, a sequence
// player and a state switcher, and a survivor registered as a server entity.
#include "creatures/EnemyMeleeAttackSequence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/sequences/ActorStateSwitcher.h"
#include "actors/sequences/SequencePlayer.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/DamageTargetTesting.h"
#include "combat/MeleeWeapon.h"
#include "creatures/NPCBrain.h"
#include "creatures/NPCMovementController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// At 0.05 s a frame the 1 s swipe lasts about 20 frames, well inside the 60 frames, or 3 s, that
// RunUntilEnded allows.
constexpr float kFrame = 0.05f;
// Larger than 255 on purpose of the state block test: 300 is 0x012C, so both bytes of the u16
// target id carry something and a lost or swapped byte shows.
constexpr int kSurvivorId = 300;

using QueueTarget = game::testing::TestDamageTarget;

// Pairs of asset id and JSON text. SetUp writes them to definitions/<id>.json, and the templates
// and the attack refer to one another by these ids, so renaming one means changing its references
// too.
constexpr const char* kDefinitions[][2] = {
    {"stats/Damage", R"({ "type": "ActorStatSO", "m_actorStatType": "Damage" })"},
    {"stats/StoppingPower", R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower" })"},
    {"stats/Durability", R"({ "type": "ActorStatSO", "m_actorStatType": "Durability" })"},
    {"stats/MeleeAttackSpeed",
     R"({ "type": "ActorStatSO", "m_actorStatType": "MeleeAttackSpeed" })"},
    // A 1 s swipe hurting in [0.2, 0.6]; the lunge factor is 0.5 throughout.
    {"attacks/SwipeAnim", R"({ "type": "MeleeAttackAnimationSO", "m_attackDurationSecs": 1,
        "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.6, "m_attackDir": "Center",
        "m_movementSpeedMultCurve": [[0, 0.5], [1, 0.5]] })"},
    {"attacks/Swipe", R"({ "type": "MeleeAttackSO", "m_animationSO": "attacks/SwipeAnim",
        "m_damageArc": 120, "m_maxAttackDistance": 4 })"},
};

// Builds the same scene for each test: the JSON goes to disk first, then the objects are
// instantiated from it, and the tests drive the zombie through its state switcher or call the
// sequence directly.
class EnemyMeleeAttackSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const auto& d : kDefinitions)
            WriteFile(std::string("definitions/") + d[0] + ".json", d[1]);
        // Definitions and templates must be on disk, and the folder set, before the Instantiate
        // calls below, because the components name their stats, attacks and sequence by id.
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/Claws.json", R"({ "name": "Claws", "components": [
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/Damage", "m_baseValue": 10 },
              { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 },
              { "m_actorStatSo": "stats/Durability", "m_baseValue": 1 } ] },
          { "type": "MeleeWeapon", "m_damageType": "Melee", "m_comboAttacks": ["attacks/Swipe"] }
        ] })");
        WriteFile("templates/MeleeAttackAction.json",
                  R"({ "name": "Attack", "components": [ { "type": "MeleeAttackAction" } ] })");
        // The speed of 3 differs from the default of 2, so the lunge test also proves that the
        // field is read from the template.
        WriteFile("templates/EnemyMeleeAttack.json", R"({ "name": "EnemyMeleeAttack",
          "components": [ { "type": "EnemyMeleeAttackSequence", "sequenceType": "MeleeWeapon",
            "sequencePriority": "Priority3", "m_speedWhileAttacking": 3,
            "m_attackStep": { "m_meleeAttackActionPrefab": "MeleeAttackAction" } } ] })");
        WriteFile("templates/Zombie.json", R"({ "name": "Zombie", "components": [
          { "type": "ServerEntity" },
          { "type": "ActorStatModule", "m_actorStats": [
              { "m_actorStatSo": "stats/MeleeAttackSpeed", "m_baseValue": 1 } ] },
          { "type": "NPCBrain", "m_doDamageTo": ["Player"] },
          { "type": "NPCMovementController" },
          { "type": "ActionControllerPlayer" },
          { "type": "SequencePlayer", "sequenceTemplates": ["EnemyMeleeAttack"] },
          { "type": "ActorStateSwitcher" } ] })");
        // The action container and the damage manager go into the scene before the zombie, whose
        // strikes play an action and deal damage.
        GameObject* managers = GameObject::Create("Managers");
        managers->AddComponent<ActionContainer>();
        managers->AddComponent<DamageManager>();

        zombie = platform::Instantiate("Zombie");
        // The strike test expects this 42 back as DamageDoerId, which ties the queued damage to
        // the zombie rather than to its claws.
        zombie->GetComponent<ServerEntity>()->SetServerId(42);
        zombie->GetComponent<ServerEntity>()->SetIsManagedLocally(true);
        // The zombie is a damage target as well, but in the Zombie group, while its brain's
        // m_doDamageTo lists just Player, the group given to the survivor below.
        zombie->AddComponent<QueueTarget>()->SetDamageGroup(DamageGroups::Zombie);
        brain = zombie->GetComponent<NPCBrain>();
        movement = zombie->GetComponent<NPCMovementController>();
        switcher = zombie->GetComponent<ActorStateSwitcher>();
        switcher->Initialize(zombie);
        claws = platform::Instantiate("Claws")->GetComponent<MeleeWeapon>();
        // The link is made in both directions: the claws learn their owner, and the brain learns
        // the weapon that the sequence will ask it for.
        claws->SetOwner(brain);
        brain->SetWeapon(claws);
        auto [found, base] =
            zombie->GetComponent<SequencePlayer>()->GetSequence(SequenceTypes::MeleeWeapon);
        // Stays null when the player holds no melee sequence or one of another class; the first
        // test asserts that it was found.
        sequence = found ? dynamic_cast<EnemyMeleeAttackSequence*>(base) : nullptr;

        survivor = GameObject::Create("Survivor");
        auto* capsule = survivor->AddComponent<platform::CapsuleCollider>();
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* entity = survivor->AddComponent<ServerEntity>();
        entity->RegisterInClient("survivor");
        entity->SetServerId(kSurvivorId);
        target = survivor->AddComponent<QueueTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(DamageGroups::Player);
        target->Initialize(100.0f);
        // The default distance of 3 m is under the swipe's 4 m maximum and beyond the 1 m at which
        // the lunge starts; tests that need another distance move the survivor themselves.
        Place(3.0f);
    }
    void TearDown() override {
        // The entity registry and the definitions folder are static state that outlives the scene,
        // so ids 42 and 300 and this test's folder would otherwise carry over into the next test.
        ServerEntities::ResetAll();
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    // The survivor `distance` m in front of the zombie (at the origin, facing +z).
    void Place(float distance) {
        survivor->transform()->SetPosition(Vector3(0.0f, 0.0f, distance));
    }
    std::shared_ptr<EnemyMeleeAttackSequenceParams> Param(int index, int targetId) {
        auto param = std::make_shared<EnemyMeleeAttackSequenceParams>();
        param->AttackIndex = index;
        param->DamageTargetId = targetId;
        return param;
    }
    bool Running() const { return sequence->RunningMode() != SequenceRunningModes::None; }
    // Frames until the sequence ends (limit 60).
    bool RunUntilEnded() {
        // The frame limit turns a strike that never finishes into a false result, and so a failed
        // assertion, instead of an endless loop.
        for (int i = 0; i < 60 && Running(); ++i)
            Frames(1, kFrame);
        return !Running();
    }

    GameObject* zombie = nullptr;
    GameObject* survivor = nullptr;
    NPCBrain* brain = nullptr;
    NPCMovementController* movement = nullptr;
    ActorStateSwitcher* switcher = nullptr;
    MeleeWeapon* claws = nullptr;
    EnemyMeleeAttackSequence* sequence = nullptr;
    QueueTarget* target = nullptr;
};

// Striking twice with the same sequence shows that the first end left it playable again. The
// buffer is not emptied in between, so its size must equal the strike number: a swing that hurt on
// several frames of its damage window would make it larger.
TEST_F(EnemyMeleeAttackSequenceTest, EachStrikeQueuesOneDamageOnTheTarget) {
    ASSERT_NE(sequence, nullptr);
    Place(1.2f);
    for (size_t strike = 1; strike <= 2; ++strike) {
        ASSERT_TRUE(switcher->TryToChangeState(Param(0, kSurvivorId))) << strike;
        ASSERT_TRUE(Running());
        EXPECT_FALSE(movement->CanApplyAnimatorMovement()) << "locked while striking";
        ASSERT_TRUE(RunUntilEnded()) << strike;
        EXPECT_FALSE(sequence->LastTimePlayedWasCancelled());
        ASSERT_EQ(target->DamageBuffer().size(), strike) << "one damage per strike";
        EXPECT_EQ(target->DamageBuffer().back().DamageDoerId(), 42);
        // Both locks must be free after a normal end, otherwise the zombie could not be moved by
        // its animator or steered between strikes.
        EXPECT_TRUE(movement->CanApplyAnimatorMovement());
        EXPECT_FALSE(movement->IsOverridingMovementDirection());
    }
    // The two hits must carry different attack ids, which tells a second strike apart from a
    // repeat of the first.
    EXPECT_NE(target->DamageBuffer()[0].AttackId(), target->DamageBuffer()[1].AttackId());
}

// The same sequence answers all the cases in turn. The playable ones come after the refused ones,
// so an error kept from an earlier call would make them fail.
TEST_F(EnemyMeleeAttackSequenceTest, TheCheckRefusesAMissingTargetWeaponOrAttack) {
    struct Case {
        const char* what;
        int index, targetId;
        bool armed;
        int errorCode;  // -1: playable
        const char* message;
    };
    const Case cases[] = {
        {"an unknown target", 0, 999, true, 0, "[ERROR] Server entity not found with id 999"},
        {"a target without server id", 0, -1, true, 0,
         "[ERROR] Server entity not found with id -1"},
        {"a brain without weapon", 0, kSurvivorId, false, 2,
         "[ERROR] m_npcBrain Zombie doesn't have a weapon"},
        {"an index past the attacks takes the last", 5, kSurvivorId, true, -1, ""},
        {"the first attack", 0, kSurvivorId, true, -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::LogCapture log;
        // Set again for each case, so that the claws return after the case that takes them away.
        brain->SetWeapon(c.armed ? claws : nullptr);
        ErrorRegistry& errors = sequence->CanBePlayed(Param(c.index, c.targetId));
        // An errorCode of -1 makes the right side false, so those cases demand an empty error
        // list; code 0 is a real error, hence the comparison with >= 0.
        ASSERT_EQ(errors.HasErrors(), c.errorCode >= 0);
        if (c.errorCode >= 0) {
            EXPECT_EQ(errors.GetError(0).Code, c.errorCode);
            EXPECT_EQ(errors.GetError(0).Description, c.message);
        }
    }
    // A weapon without attacks has none to give at any index.
    WriteFile("templates/Bare.json", R"({ "name": "Bare", "components": [
      { "type": "ActorStatModule", "m_actorStats": [
          { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 },
          { "m_actorStatSo": "stats/Durability", "m_baseValue": 1 } ] },
      { "type": "MeleeWeapon", "m_damageType": "Melee" } ] })");
    platform::LogCapture log;
    auto* bare = platform::Instantiate("Bare")->GetComponent<MeleeWeapon>();
    bare->SetOwner(brain);
    brain->SetWeapon(bare);
    // Index 5 on the claws could fall back to their last attack, but here there is no attack to
    // fall back to. The code is 2, as for a missing weapon, so the message is what separates the
    // two.
    ErrorRegistry& errors = sequence->CanBePlayed(Param(0, kSurvivorId));
    ASSERT_TRUE(errors.HasErrors());
    EXPECT_EQ(errors.GetError(0).Code, 2);
    EXPECT_EQ(errors.GetError(0).Description,
              "[ERROR] Attack index 0 doesn't exist in weapon: Bare");
    // The switcher must refuse the same parameters that the check refused, and must leave the
    // sequence idle.
    EXPECT_FALSE(switcher->TryToChangeState(Param(0, kSurvivorId)));
    EXPECT_FALSE(Running());
}

TEST_F(EnemyMeleeAttackSequenceTest, TheCreatureTurnsToItsTargetAndLungesOnlyBeyondAMetre) {
    struct Case {
        float distance;
        float speed;  // clamp01(d^2 - 1) x 0.5 (curve) x 3 (speed while attacking)
    };
    // 0.8 m gives 0.64 - 1, which clamps to 0, so no lunge; 1.2 m gives 1.44 - 1 = 0.44, times 1.5
    // is 0.66; 3 m gives 8, which clamps to 1, so the full 1.5.
    for (const Case c : {Case{0.8f, 0.0f}, Case{1.2f, 0.44f * 1.5f}, Case{3.0f, 1.5f}}) {
        SCOPED_TRACE(c.distance);
        // The zombie faces +z, so a target on +x is a quarter turn away; one straight ahead would
        // pass the direction checks even if the zombie never turned.
        survivor->transform()->SetPosition(Vector3(c.distance, 0.0f, 0.0f));  // to the right
        ASSERT_TRUE(switcher->TryToChangeState(Param(0, kSurvivorId)));
        // The curve is flat at 0.5, so the expected speed does not depend on the moment of the
        // swing at which it is read.
        Frames(2, kFrame);
        ASSERT_TRUE(Running());
        EXPECT_NEAR(movement->CustomMovementSpeed(), c.speed, 1e-4f);
        // The direction is overridden in the 0.8 m case too: standing close stops the drift, not
        // the steering.
        EXPECT_TRUE(movement->IsOverridingMovementDirection());
        EXPECT_NEAR(Vector3::Distance(movement->OverrideDirection(), Vector3::right()), 0.0f,
                    1e-4f);
        // This compares the rotation the creature is heading for, in degrees, and not the one it
        // has reached after two frames.
        EXPECT_NEAR(
            Vector3::Angle(movement->TargetRotation() * Vector3::forward(), Vector3::right()), 0.0f,
            0.1f);
        // The swing has to finish before the next case, which plays the same sequence again.
        ASSERT_TRUE(RunUntilEnded());
    }
}

TEST_F(EnemyMeleeAttackSequenceTest, EndingEarlyCancelsTheSwingAndReleasesTheLocks) {
    ASSERT_TRUE(switcher->TryToChangeState(Param(0, kSurvivorId)));
    // One frame puts the swing at about 0.05 s, before its damage window opens at 0.2 s, so the
    // cancel comes before any hit is due.
    Frames(1, kFrame);
    // Taken before the end so that the same action can be examined afterwards; the step makes its
    // action once, in SetOwner, and does not replace it for each strike.
    MeleeAttackAction* action = sequence->AttackStep().ActionInstance();
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->IsRunning());
    sequence->End(SequenceEndModes::Overriden);
    EXPECT_FALSE(Running());
    EXPECT_TRUE(sequence->LastTimePlayedWasCancelled());
    EXPECT_FALSE(action->IsRunning());
    EXPECT_TRUE(movement->CanApplyAnimatorMovement());
    EXPECT_FALSE(movement->IsOverridingMovementDirection());
    EXPECT_FALSE(movement->IsRotating());
    // Another 20 frames are 1 s, past the window's end at 0.6 s, so a swing that had kept running
    // would have had its chance to hurt.
    Frames(20, kFrame);
    EXPECT_TRUE(target->DamageBuffer().empty()) << "the cancelled swing never hurt";
}

TEST_F(EnemyMeleeAttackSequenceTest, StateBlockCarriesIndexAndTargetAndAShortBlockIsRefused) {
    // The index travels as sent even though the play clamps it to the one attack.
    ASSERT_TRUE(switcher->TryToChangeState(Param(2, kSurvivorId)));
    // The test writes the sequence type itself, because Serialize starts after it. With this byte
    // in front the block has the form that ReadSequenceState takes.
    std::vector<uint8_t> block = {static_cast<uint8_t>(SequenceTypes::MeleeWeapon)};
    {
        platform::BinaryWriter writer(block);
        sequence->Serialize(writer);
    }
    // Ended here so that the sequence is idle and the Running checks below speak about the blocks
    // being read, not about this first play.
    sequence->End(SequenceEndModes::Overriden);
    ASSERT_EQ(block.size(), 7u);
    // Bytes 0 to 3 are the type and the generic part. Then come the index 2 and the target id, low
    // byte first: 0x2C + 0x01 x 256 = 44 + 256 = 300.
    EXPECT_EQ(std::vector<uint8_t>(block.begin() + 4, block.end()),
              (std::vector<uint8_t>{0x02, 0x2C, 0x01}));

    // Skips the type byte, which the sequence's own Deserialize does not read; having nothing
    // remaining afterwards proves that it reads exactly what Serialize wrote.
    platform::BinaryReader reader(std::span<const uint8_t>(block).subspan(1));
    const SequenceState state = sequence->Deserialize(reader);
    ASSERT_TRUE(reader.Ok());
    auto read = std::dynamic_pointer_cast<EnemyMeleeAttackSequenceParams>(state.Params);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->SequenceType(), SequenceTypes::MeleeWeapon);
    EXPECT_EQ(read->AttackIndex, 2);
    EXPECT_EQ(read->DamageTargetId, kSurvivorId);
    EXPECT_EQ(state.StepIndex, 0);
    EXPECT_EQ(reader.Remaining(), 0u);

    // On a remote copy a block cut short anywhere is dropped with a log and
    // plays nothing; so is one naming a target it does not know (-1 travels
    // as 65535); the whole block plays.
    for (size_t size = 1; size < block.size(); ++size) {
        SCOPED_TRACE(size);
        platform::LogCapture log;
        platform::BinaryReader cut(std::span<const uint8_t>(block.data(), size));
        EXPECT_FALSE(switcher->ReadSequenceState(cut));
        EXPECT_FALSE(Running());
        EXPECT_GE(log.Count(platform::LogType::Error), 1u);
    }
    {
        platform::LogCapture log;
        std::vector<uint8_t> unknown = block;
        // Bytes 5 and 6 hold the target id. 0xFFFF is read back as 65535 and not as -1, which is
        // why the message names 65535.
        unknown[5] = 0xFF;
        unknown[6] = 0xFF;
        platform::BinaryReader noTarget(unknown);
        EXPECT_FALSE(switcher->ReadSequenceState(noTarget));
        EXPECT_FALSE(Running());
        EXPECT_TRUE(log.Contains("Server entity not found with id 65535"));
    }
    // Played last, on the same switcher, to show that the refused blocks left nothing behind that
    // stops a good one.
    platform::BinaryReader whole(block);
    EXPECT_TRUE(switcher->ReadSequenceState(whole));
    EXPECT_TRUE(Running());
}

}  // namespace
