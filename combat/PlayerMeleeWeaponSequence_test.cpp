// The melee weapon sequence on a small scene: a survivor holding a machete
// (already in its hand, so binding is immediate) or a throwing axe, zombies
// registered with the damage manager, input driven by hand. Also the state
// block per step, a remote copy fed it, and a remote copy whose weapon is
// still loading through the asset loader when a step change arrives.
#include "combat/PlayerMeleeWeaponSequence.h"
#include "combat/DamageDoerTesting.h"
#include "combat/SequenceTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/MeleeAttackSO.h"
#include "combat/MeleeThrowable.h"
#include "combat/MeleeWeapon.h"
#include "combat/ZombieDamageTarget.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/EquipableItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipmentHelper.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

constexpr float kFrame = 0.05f;
constexpr int kEntityId = 3;

struct TestFighter : game::testing::TestDamageDoer {
    TestFighter() {
        entityId = kEntityId;
        originHeight = 1.0f;
    }
};

// The machete's item, whose object the asset loader makes from the
// "Machete" template.
class MacheteItem : public EquipableItemSO {
public:
    MacheteItem() {
        m_id = ItemIds::MeleeSlashOnehandMachete;
        m_category = ItemCategories::Weapon;
        m_slotType = InventorySlotType::MainWeapon;
        m_itemTemplate = platform::AssetReference("templates/Machete");
    }
};

constexpr const char* kController = R"({
  "parameters": [ { "name": "MeleeAttackSpeed", "type": "Float", "default": 1 },
                  { "name": "SpeedMultiplier", "type": "Float", "default": 1 } ],
  "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
      { "name": "Idle", "length": 1, "loop": true },
      { "name": "Swing", "length": 1 }, { "name": "Charge", "length": 1 } ] } ] })";

struct Definition {
    const char* key;
    const char* body;
};
// A 1 s swing: damage in [0.2, 0.4], combo window [0.3, 0.6], next combo at
// 0.5. Two combo attacks linked 1 -> 2 -> (none); a charged attack of 0.5 to
// 1 s.
const Definition kDefinitions[] = {
    {"stats/Damage", R"({ "type": "ActorStatSO", "m_actorStatType": "Damage" })"},
    {"stats/StoppingPower", R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower" })"},
    {"stats/DistanceThrow", R"({ "type": "ActorStatSO", "m_actorStatType": "DistanceThrow",
        "m_maxValue": 100 })"},
    {"anim/Swing", R"({ "type": "MeleeAttackAnimationSO", "m_attackDurationSecs": 1,
        "m_damageStartSecs": 0.2, "m_damageEndSecs": 0.4, "m_comboWindowStartTime": 0.3,
        "m_comboWindowEndTime": 0.6, "m_nextComboStartTime": 0.5,
        "m_animatorStateName": "Swing", "m_attackDir": "Center" })"},
    {"attacks/Second", R"({ "type": "MeleeAttackSO", "m_animationSO": "anim/Swing",
        "m_damageArc": 120, "m_maxAttackDistance": 2 })"},
    {"attacks/First", R"({ "type": "MeleeAttackSO", "m_animationSO": "anim/Swing",
        "m_damageArc": 120, "m_maxAttackDistance": 2, "m_comboAttack": "attacks/Second" })"},
    {"attacks/Charged", R"({ "type": "ChargedAttackSO", "m_animationSO": "anim/Swing",
        "m_damageArc": 120, "m_maxAttackDistance": 2, "m_minDamageTimeThreshold": 0.5,
        "m_maxDamageTimeThreshold": 1, "m_toChargeAnimatorStateName": "Charge",
        "m_comboAttack1AnimTimeOffsetWhenChargeFails": 0.25 })"},
};

constexpr const char* kMachete = R"({ "name": "Machete", "components": [
  { "type": "ActorStatModule", "m_actorStats": [
      { "m_actorStatSo": "stats/Damage", "m_baseValue": 10 },
      { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 } ] },
  { "type": "MeleeWeapon", "m_damageType": "Melee", "m_hitType": "Slash",
    "m_playerBaseAnimationLayer": "Base", "m_comboAttacks": ["attacks/First", "attacks/Second"],
    "m_chargedAttack": "attacks/Charged" } ] })";

// A throwing axe: one combo attack, a charged throw of 0.5 to 1 s reaching 8
// m at full charge.
constexpr const char* kThrowingAxe = R"({ "name": "ThrowingAxe", "components": [
  { "type": "ActorStatModule", "m_actorStats": [
      { "m_actorStatSo": "stats/Damage", "m_baseValue": 10 },
      { "m_actorStatSo": "stats/DistanceThrow", "m_baseValue": 8 } ] },
  { "type": "MeleeWeapon", "m_damageType": "Melee", "m_hitType": "Slash",
    "m_playerBaseAnimationLayer": "Base", "m_comboAttacks": ["attacks/First"],
    "m_chargedAttack": "attacks/Charged" },
  { "type": "MeleeThrowable", "m_playerBaseAnimationLayer": "Base",
    "m_chargeAnimatorState": "Charge", "m_throwStateName": "Swing",
    "m_minTimeThreshold": 0.5, "m_maxTimeThreshold": 1,
    "m_distanceModifierBetweenThresholds": [ [0, 1], [1, 1] ] } ] })";

// Three combo steps, so the third is left without an attack.
constexpr const char* kSequence = R"({ "name": "MeleeSequence", "components": [ {
  "type": "PlayerMeleeWeaponSequence", "sequenceType": "MeleeWeapon",
  "sequencePriority": "LowestPriority1",
  "m_attackSteps": [ { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
                     { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
                     { "m_meleeAttackActionPrefab": "MeleeAttackAction" } ],
  "m_chargingStep": { "m_brakingTime": 0.5 },
  "m_chargedAttackStep": { "m_meleeAttackActionPrefab": "MeleeAttackAction" },
  "m_meleeThrowStep": { "m_meleeThrowActionPrefab": "MeleeThrowAction" } } ] })";

class PlayerMeleeWeaponSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const Definition& d : kDefinitions)
            WriteFile(std::string("definitions/") + d.key + ".json", d.body);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::AnimatorController::SetFolder(Root() / "controllers");
        WriteFile("controllers/Fighter.json", kController);
        WriteFile("templates/Machete.json", kMachete);
        WriteFile("templates/ThrowingAxe.json", kThrowingAxe);
        WriteFile("templates/MeleeSequence.json", kSequence);
        WriteFile("templates/MeleeAttackAction.json",
                  R"({ "name": "Attack", "components": [ { "type": "MeleeAttackAction" } ] })");
        WriteFile("templates/MeleeThrowAction.json",
                  R"({ "name": "Throw", "components": [ { "type": "MeleeThrowAction" } ] })");

        GameObject* scene = GameObject::Create("SceneManagers");
        scene->AddComponent<ActionContainer>();
        scene->AddComponent<DamageManager>();
        scene->AddComponent<AssetLoader>();
        auto* database = scene->AddComponent<ItemDatabase>();
        database->SetItems({&machete});
        database->Init();
        local = MakeSurvivor("Local", true);
        sequence = local.sequence;
    }
    void TearDown() override {
        PlayerMeleeWeaponSequence::LockMeleeAttacks = false;
        platform::Addressables::Reset();
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    struct Actor {
        GameObject* body = nullptr;
        InputController* input = nullptr;
        MeleeWeapon* weapon = nullptr;
        PlayerMeleeWeaponSequence* sequence = nullptr;
        std::shared_ptr<ItemSequenceParam> param;
    };

    Actor MakeSurvivor(const char* name, bool isLocal, const char* weapon = "Machete") {
        Actor actor;
        TestFighter* fighter = nullptr;
        const game::testing::SequenceTestBody made = game::testing::MakeSequenceTestBody(
            name, isLocal, "Fighter",
            [&](GameObject* body) { fighter = body->AddComponent<TestFighter>(); });
        actor.body = made.body;
        actor.input = made.input;
        actor.body->AddComponent<AnimatorHelper>();
        actor.body->AddComponent<ActionControllerPlayer>();
        auto* equipment = actor.body->AddComponent<EquipmentHelper>();

        actor.weapon = platform::Instantiate(weapon)->GetComponent<MeleeWeapon>();
        actor.weapon->SetOwner(fighter);
        auto stack = std::make_shared<InventoryItemData>();
        stack->GenerateId();
        actor.weapon->SetItemData(stack);
        equipment->EquipPrimaryItem(actor.weapon);

        actor.sequence =
            platform::Instantiate("MeleeSequence")->GetComponent<PlayerMeleeWeaponSequence>();
        actor.sequence->SetOwner(actor.body);
        actor.param = std::make_shared<ItemSequenceParam>();
        actor.param->OverrideParams(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete,
                                    stack);
        return actor;
    }

    void Play(Actor& actor) {
        actor.sequence->Play(1, actor.param, nullptr);
        ASSERT_EQ(actor.sequence->BoundWeapon(), actor.weapon);
    }

    // A zombie of the kind the game spawns: its health on a HealthComponent,
    // registered with its server id so that it takes damage.
    ZombieDamageTarget* Zombie(float x, float z, int serverId = 21) {
        GameObject* go = GameObject::Create("Zombie");
        go->transform()->SetPosition(Vector3(x, 0.0f, z));
        auto* entity = go->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        entity->SetServerId(serverId);
        go->AddComponent<HealthComponent>();
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* target = go->AddComponent<ZombieDamageTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(DamageGroups::Zombie);
        target->SetTargetRadius(0.4f);
        target->SetForceNoLoot(true);
        target->Initialize(100.0f);
        return target;
    }

    // Holds the button for `frames` frames, then releases it for one.
    void Tap(int frames = 1) {
        local.input->SetAttackButton(true);
        Frames(frames, kFrame);
        local.input->SetAttackButton(false);
        Frames(1, kFrame);
    }
    // Frames until the sequence's step index is `step` (limit 60).
    bool RunUntilStep(int step) {
        for (int i = 0; i < 60 && sequence->StepIndex() != step; ++i)
            Frames(1, kFrame);
        return sequence->StepIndex() == step;
    }

    static std::vector<uint8_t> Block(const PlayerMeleeWeaponSequence& s) {
        platform::BinaryWriter writer;
        s.Serialize(writer);
        return writer.Data();
    }

    // Frames until `done` holds (limit 60).
    template <class F>
    bool RunUntil(F done) {
        for (int i = 0; i < 60 && !done(); ++i)
            Frames(1, kFrame);
        return done();
    }

    MacheteItem machete;
    Actor local;
    PlayerMeleeWeaponSequence* sequence = nullptr;
};

TEST_F(PlayerMeleeWeaponSequenceTest, BindingTheWeaponBindsCombosAndTheChargedAttack) {
    platform::LogCapture log;
    Play(local);
    EXPECT_EQ(sequence->AttackStepsCount(), 3);
    EXPECT_EQ(sequence->AttackStep(0).GetMeleAttackSO(), local.weapon->ComboAttacks()[0]);
    EXPECT_EQ(sequence->AttackStep(1).GetMeleAttackSO(), local.weapon->ComboAttacks()[1]);
    EXPECT_EQ(sequence->AttackStep(2).GetMeleAttackSO(), nullptr);
    EXPECT_TRUE(sequence->HasChargedAttack());
    EXPECT_FALSE(sequence->IsThrowable());
    EXPECT_EQ(sequence->StepIndex(), -1) << "binding starts no step";
    EXPECT_EQ(sequence->RequestId(), -1);
}

TEST_F(PlayerMeleeWeaponSequenceTest, AttackGateLetsTheFirstSwingOutOnlyWithTheRightTargets) {
    // The survivor stands at the origin facing +z.
    struct Case {
        const char* what;
        float x, z;
        bool allowed;
    };
    const Case cases[] = {
        {"nobody around", 100.0f, 100.0f, true},
        {"a zombie in front within 3 m", 0.0f, 2.5f, true},
        {"a zombie close behind and none in front", 0.0f, -1.0f, false},
        {"a zombie behind beyond 1.55 m", 0.0f, -2.5f, true},
    };
    Play(local);
    for (const Case& c : cases) {
        GameObject* zombie = Zombie(c.x, c.z)->gameObject();
        Tap();
        EXPECT_EQ(sequence->StepIndex() == 0, c.allowed) << c.what;
        sequence->End(SequenceEndModes::Overriden);
        platform::Object::DestroyImmediate(zombie);
        Play(local);
    }
}

TEST_F(PlayerMeleeWeaponSequenceTest, ZombieInFrontLosesHealthOncePerSwing) {
    ZombieDamageTarget* zombie = Zombie(0.0f, 1.2f);
    Play(local);
    const MeleeAttackSO* first = local.weapon->ComboAttacks()[0];
    const float perHit = zombie->GetDamageQuantityReducedByArmor(
        local.weapon->CalculatePartialDamageForCombo(*first).damage, DamageTypes::Melee, 0.0f);
    ASSERT_GT(perHit, 0.0f);
    for (int swing = 1; swing <= 2; ++swing) {
        Tap();
        ASSERT_EQ(sequence->StepIndex(), 0) << "swing " << swing;
        ASSERT_TRUE(RunUntilStep(-1)) << "swing " << swing;
        Frames(4, kFrame);  // the target merges its buffer every third frame
        EXPECT_FLOAT_EQ(zombie->GetHealth(), 100.0f - perHit * static_cast<float>(swing))
            << "swing " << swing;
    }
}

// The swing reaches 2 m from the survivor (at the origin, facing +z) within
// its 120 degree arc, widened toward 90 degrees a side at close range. The
// zombies stand clear of each other's line to the survivor.
TEST_F(PlayerMeleeWeaponSequenceTest, ASwingHitsTheZombiesInFrontAndSparesThoseBehindOrAway) {
    struct Case {
        const char* what;
        float x, z;
        bool hit;
    };
    const Case cases[] = {
        {"straight ahead", 0.0f, 1.2f, true},
        {"ahead to the left, inside the arc", -1.3f, 1.0f, true},
        {"farther ahead to the right", 0.8f, 1.7f, true},
        {"ahead but out of reach", 0.0f, 2.6f, false},
        {"square to the side", 1.8f, 0.0f, false},
        {"close behind", 0.0f, -1.2f, false},
        {"behind to the right", 0.9f, -1.0f, false},
    };
    std::vector<ZombieDamageTarget*> zombies;
    for (size_t i = 0; i < std::size(cases); ++i)
        zombies.push_back(Zombie(cases[i].x, cases[i].z, 30 + static_cast<int>(i)));
    Play(local);
    Tap();
    ASSERT_EQ(sequence->StepIndex(), 0);
    ASSERT_TRUE(RunUntilStep(-1));
    Frames(4, kFrame);  // the targets merge their buffers every third frame
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(zombies[i]->GetHealth() < 100.0f, cases[i].hit) << cases[i].what;
}

TEST_F(PlayerMeleeWeaponSequenceTest, ReleaseTimingQueuesChainsOrRestartsTheCombo) {
    Play(local);
    Tap();
    ASSERT_EQ(sequence->StepIndex(), 0);
    PlayerMeleeAttackStep& first = sequence->AttackStep(0);
    // Before the window: ignored.
    ASSERT_FALSE(first.CanDoCombo());
    Tap();
    EXPECT_FALSE(sequence->ComboAttackQueued());
    EXPECT_EQ(sequence->StepIndex(), 0);
    // Inside the window but before the next combo time: queued, and the
    // link starts once the swing reaches that time.
    ASSERT_TRUE(RunUntil([&] { return first.CanDoCombo(); }));
    ASSERT_FALSE(first.CanStartNextComboAttack());
    Tap();
    EXPECT_TRUE(sequence->ComboAttackQueued());
    EXPECT_EQ(sequence->StepIndex(), 0) << "the queued attack waits for its chaining time";
    ASSERT_TRUE(RunUntilStep(1));
    EXPECT_FALSE(sequence->ComboAttackQueued());
    EXPECT_EQ(sequence->OldStepEndMode(), SequenceEndModes::Overriden);
    // The second attack links to none: the chain goes back to attack 0.
    PlayerMeleeAttackStep& second = sequence->AttackStep(1);
    ASSERT_TRUE(RunUntil([&] { return second.CanDoCombo(); }));
    Tap();
    ASSERT_TRUE(RunUntilStep(0));
    // A release after the window restarts at attack 0 at once, without
    // waiting for the swing to end.
    ASSERT_TRUE(RunUntil([&] { return first.ComboWindowLeftBehind(); }));
    ASSERT_EQ(sequence->StepIndex(), 0);
    Tap();
    EXPECT_EQ(sequence->StepIndex(), 0);
    EXPECT_EQ(sequence->OldStepIndex(), 0);
    EXPECT_EQ(sequence->OldStepEndMode(), SequenceEndModes::Overriden);
    EXPECT_FALSE(first.ComboWindowLeftBehind()) << "a fresh swing";
}

TEST_F(PlayerMeleeWeaponSequenceTest, HoldingChargesAndTheReleaseTimePicksTheSwing) {
    const int charging = sequence->AttackStepsCount();
    // Held 0.3 s (past 0.27): charging; released at once: a failed charge
    // swings attack 0 part-way in.
    Play(local);
    local.input->SetAttackButton(true);
    Frames(7, kFrame);
    ASSERT_EQ(sequence->StepIndex(), charging);
    local.input->SetAttackButton(false);
    Frames(1, kFrame);
    EXPECT_EQ(sequence->StepIndex(), 0);
    EXPECT_FLOAT_EQ(
        sequence->AttackStep(0).ActionInstance()->Parameter()->AttackAnimationTimeOffset, 0.25f);

    // Held past the 0.5 s minimum: the charged swing.
    sequence->End(SequenceEndModes::Overriden);
    Play(local);
    local.input->SetAttackButton(true);
    Frames(7, kFrame);
    ASSERT_EQ(sequence->StepIndex(), charging);
    Frames(12, kFrame);
    local.input->SetAttackButton(false);
    Frames(1, kFrame);
    EXPECT_EQ(sequence->StepIndex(), charging + 1);
    EXPECT_TRUE(sequence->ChargedAttackStep().ActionInstance()->Parameter()->IsChargedAttack);
}

TEST_F(PlayerMeleeWeaponSequenceTest, LockMeleeAttacksBlocksOnlyTheLocalPlayer) {
    Play(local);
    PlayerMeleeWeaponSequence::LockMeleeAttacks = true;
    Tap();
    EXPECT_EQ(sequence->StepIndex(), -1);
    // A remote copy still follows a received step.
    Actor remote = MakeSurvivor("Remote", false);
    Play(remote);
    remote.sequence->SyncStep(0, SequenceEndModes::OnlineSync, -1, SequenceEndModes::None);
    EXPECT_EQ(remote.sequence->StepIndex(), 0);
}

TEST_F(PlayerMeleeWeaponSequenceTest, StateBlockIsByteExactPerStepAndARemoteCopyReachesTheStep) {
    const int n = sequence->AttackStepsCount();
    const uint8_t id = static_cast<uint8_t>(ItemIds::MeleeSlashOnehandMachete);
    struct Case {
        const char* what;
        int step, oldStep;
        SequenceEndModes oldMode;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"combo attack 1", 0, -1, SequenceEndModes::None, {0x00, 0xFF, 0x00, id, 0, 0, 0}},
        {"combo attack 2", 1, 0, SequenceEndModes::Success, {0x01, 0x00, 0x01, id, 0, 0, 0}},
        {"charging", n, 1, SequenceEndModes::Overriden, {0x03, 0x01, 0x03, id, 0, 0, 0}},
        {"charged attack", n + 1, n, SequenceEndModes::Success, {0x04, 0x03, 0x01, id, 0, 0, 0}},
    };
    Actor remote = MakeSurvivor("Remote", false);
    for (const Case& c : cases) {
        Play(local);
        sequence->SyncStep(c.step, SequenceEndModes::Overriden, c.oldStep, c.oldMode);
        const std::vector<uint8_t> block = Block(*sequence);
        EXPECT_EQ(block, c.bytes) << c.what;

        platform::BinaryReader reader(block);
        const SequenceState state = remote.sequence->Deserialize(reader);
        ASSERT_TRUE(reader.Ok()) << c.what;
        ASSERT_NE(state.Params, nullptr);
        EXPECT_TRUE(state.Params->IsEqualTo(local.param.get())) << c.what;
        Play(remote);
        remote.sequence->SyncStep(state.StepIndex, SequenceEndModes::OnlineSync, state.OldStepIndex,
                                  state.OldStepEndMode);
        EXPECT_EQ(remote.sequence->StepIndex(), c.step) << c.what;
        EXPECT_EQ(Block(*remote.sequence), block) << c.what;
        sequence->End(SequenceEndModes::Overriden);
        remote.sequence->End(SequenceEndModes::Overriden);
    }
}

TEST_F(PlayerMeleeWeaponSequenceTest, ThrowStepBlockCarriesTargetAndTrajectory) {
    local = MakeSurvivor("Thrower", true, "ThrowingAxe");
    sequence = local.sequence;
    Play(local);
    ASSERT_TRUE(sequence->IsThrowable());
    const int throwStep = sequence->AttackStepsCount() + 2;
    sequence->SetupThrowMeleeStep(Vector3(1.0f, 2.0f, 3.0f), Vector3(0.0f, 0.0f, 5.0f), nullptr);
    sequence->SyncStep(throwStep, SequenceEndModes::Overriden, throwStep - 2,
                       SequenceEndModes::Success);
    ASSERT_EQ(sequence->StepIndex(), throwStep);
    std::vector<uint8_t> expected = {0x05, 0x03, 0x01, 37, 0, 0, 0, 0xFF, 0xFF};
    for (float f : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 5.0f}) {
        uint8_t raw[4];
        std::memcpy(raw, &f, 4);
        expected.insert(expected.end(), raw, raw + 4);
    }
    const std::vector<uint8_t> block = Block(*sequence);
    EXPECT_EQ(block, expected);

    // A remote reader hands the trajectory to its throw step; an unknown
    // target id is reported and leaves no target.
    Actor remote = MakeSurvivor("Remote", false);
    std::vector<uint8_t> unknownTarget = block;
    unknownTarget[7] = 42;
    unknownTarget[8] = 0;
    platform::LogCapture log;
    platform::BinaryReader reader(unknownTarget);
    const SequenceState state = remote.sequence->Deserialize(reader);
    EXPECT_TRUE(reader.Ok());
    EXPECT_EQ(state.StepIndex, throwStep);
    EXPECT_TRUE(log.Contains("[ERROR] The received damage target with id: 42 doesn't exist."));
    EXPECT_EQ(remote.sequence->ThrowStep().DamageTargetToFollow(), nullptr);
    EXPECT_FLOAT_EQ(remote.sequence->ThrowStep().EndBullet.z, 5.0f);

    platform::BinaryReader cut(std::span<const uint8_t>(block.data(), 12));
    remote.sequence->Deserialize(cut);
    EXPECT_FALSE(cut.Ok()) << "a cut block is reported through the reader";
}

TEST_F(PlayerMeleeWeaponSequenceTest, HeldThrowableIsThrownAlongTheChargedDistance) {
    local = MakeSurvivor("Thrower", true, "ThrowingAxe");
    sequence = local.sequence;
    Play(local);
    ASSERT_TRUE(sequence->IsThrowable());
    const int charging = sequence->AttackStepsCount();
    local.input->SetAttackButton(true);
    ASSERT_TRUE(RunUntilStep(charging));
    Frames(12, kFrame);  // past the throwable's 0.5 s minimum
    local.input->SetAttackButton(false);
    Frames(1, kFrame);
    ASSERT_EQ(sequence->StepIndex(), charging + 2);

    auto* throwable = local.weapon->GetComponent<MeleeThrowable>();
    ASSERT_TRUE(RunUntil([&] { return throwable->IsThrown(); }));
    // Straight ahead (+z) by the full distance the curve allows: 8 m.
    EXPECT_NEAR(throwable->ThrowTarget().z, 8.0f, 1e-4f);
    EXPECT_NEAR(throwable->ThrowTarget().x, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(throwable->ThrowForceHeight(), 1.0f);
    EXPECT_EQ(throwable->DamageTargetToFollow(), nullptr);
}

TEST_F(PlayerMeleeWeaponSequenceTest, StepChangeArrivingBeforeTheWeaponIsBoundWaitsForIt) {
    // A remote copy whose play names the item only: the machete's object is
    // loaded through the asset loader and bound some frames later.
    platform::Addressables::SetLatencyFrames(3);
    Actor remote = MakeSurvivor("Remote", false);
    platform::Object::DestroyImmediate(remote.weapon->gameObject());
    auto param = std::make_shared<ItemSequenceParam>();
    param->OverrideParams(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete);
    remote.sequence->Play(2, param, nullptr);
    ASSERT_NE(remote.sequence->RunningMode(), SequenceRunningModes::None);
    ASSERT_EQ(remote.sequence->BoundWeapon(), nullptr);
    EXPECT_NE(remote.sequence->RequestId(), -1);

    remote.sequence->SyncStep(0, SequenceEndModes::OnlineSync, -1, SequenceEndModes::None);
    remote.sequence->SyncStep(1, SequenceEndModes::OnlineSync, 0, SequenceEndModes::Success);
    EXPECT_EQ(remote.sequence->StepIndex(), -1);
    EXPECT_TRUE(remote.sequence->HasPendingSyncStep());

    ASSERT_TRUE(RunUntil([&] { return remote.sequence->BoundWeapon() != nullptr; }));
    EXPECT_EQ(remote.sequence->RequestId(), -1);
    EXPECT_FALSE(remote.sequence->HasPendingSyncStep());
    EXPECT_EQ(remote.sequence->StepIndex(), 1) << "the later change replaced the earlier one";
    EXPECT_EQ(remote.sequence->OldStepIndex(), 0);
    EXPECT_EQ(remote.sequence->OldStepEndMode(), SequenceEndModes::Success);
}

TEST_F(PlayerMeleeWeaponSequenceTest, EndingWhileTheWeaponLoadsCancelsTheLoad) {
    Actor remote = MakeSurvivor("Remote", false);
    platform::Object::DestroyImmediate(remote.weapon->gameObject());
    auto param = std::make_shared<ItemSequenceParam>();
    param->OverrideParams(SequenceTypes::MeleeWeapon, ItemIds::MeleeSlashOnehandMachete);
    remote.sequence->Play(2, param, nullptr);
    ASSERT_NE(remote.sequence->RequestId(), -1);
    remote.sequence->End(SequenceEndModes::Overriden);
    Frames(10, kFrame);
    EXPECT_EQ(remote.sequence->BoundWeapon(), nullptr);
    auto* equipment = remote.body->GetComponent<EquipmentHelper>();
    EXPECT_EQ(equipment->PrimaryItem(), nullptr) << "a cancelled load equips nothing";
}

}  // namespace