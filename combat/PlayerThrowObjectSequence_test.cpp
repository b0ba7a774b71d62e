// The throw sequence on a small scene: a survivor holding a grenade (already
// in its hand, so binding is immediate), the aim input driven by hand. Also
// the throw strength, the state block and a remote copy fed it, a remote copy
// whose grenade still loads when the throw arrives, a cancelled throw and
// broken blocks.
#include "combat/PlayerThrowObjectSequence.h"
#include "combat/DamageDoerTesting.h"
#include "combat/SequenceTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "actors/actions/ActionContainer.h"
#include "actors/actions/ActionControllerPlayer.h"
#include "actors/actions/AnimationNotifier.h"
#include "actors/actions/AnimatorHelper.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/DamageManager.h"
#include "combat/Grenade.h"
#include "combat/IDamageDoer.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/Addressables.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/io/BinaryStream.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/testing/EngineFixture.h"
#include "player/EquipmentHelper.h"
#include "player/HumanController.h"
#include "player/HumanControllerMovementSpeed.h"
#include "player/Survivor.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// At this step RunUntil's 60 frames cover 3 s, and the 20 frames after a cancel cover 1 s, twice
// the 0.5 s throw.
constexpr float kFrame = 0.05f;

// The damage doer that owns the grenade. Its origin height of 1 is the y of the throw origin
// expected below: a survivor at (2, 0, 0) throws from y = 1.
struct TestThrower : game::testing::TestDamageDoer {
    TestThrower() {
        entityId = 4;
        originHeight = 1.0f;
    }
};

// The grenade's item, whose object the asset loader makes from the "Grenade"
// template.
class GrenadeItem : public ThrowableWeaponSO {
public:
    // The item is filled in directly instead of being read from a definition. Its id is the one
    // the state block carries, and its template path must match the file that SetUp writes for the
    // grenade.
    GrenadeItem() {
        m_id = ItemIds::M67Grenade;
        m_category = ItemCategories::Weapon;
        m_slotType = InventorySlotType::MainWeapon;
        m_weaponType = WeaponType::Throwable;
        m_subType = ThrowableWeaponType::Grenade;
        m_maxStackPerSlot = 5;
        m_itemTemplate = platform::AssetReference("templates/Grenade");
    }
};

// The key serves twice: SetUp turns it into the path "definitions/<key>.json", and the grenade
// template names its stats by the same key, so the two must stay equal.
struct Definition {
    const char* key;
    const char* body;
};
const Definition kStats[] = {
    {"stats/Damage", R"({ "type": "ActorStatSO", "m_actorStatType": "Damage" })"},
    {"stats/StoppingPower", R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower" })"},
    {"stats/ShootRatio",
     R"({ "type": "ActorStatSO", "m_actorStatType": "ShootRatio", "m_maxValue": 10 })"},
    {"stats/Timer", R"({ "type": "ActorStatSO", "m_actorStatType": "Timer", "m_maxValue": 10 })"},
    {"stats/DamageArea",
     R"({ "type": "ActorStatSO", "m_actorStatType": "DamageArea", "m_maxValue": 20 })"},
};

// A 0.5 s throw reaching 1 to 11 m, with a long fuse: nothing explodes here.
constexpr const char* kGrenade = R"({ "name": "Grenade", "components": [
  { "type": "ActorStatModule", "m_actorStats": [
      { "m_actorStatSo": "stats/Damage", "m_baseValue": 50 },
      { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 },
      { "m_actorStatSo": "stats/ShootRatio", "m_baseValue": 0.5 },
      { "m_actorStatSo": "stats/Timer", "m_baseValue": 9 },
      { "m_actorStatSo": "stats/DamageArea", "m_baseValue": 3 } ] },
  { "type": "Grenade", "m_damageType": "Explosion", "m_throwableObjectPrefab": "GrenadeBody",
    "m_minDistance": 1, "m_maxDistance": 11, "m_maxHeight": 2, "m_startTimerWhenHit": false,
    "m_hasTrajectoryLine": true, "m_originOffset": [0, 0, 0.5] } ] })";

// The name must equal the grenade's "m_throwableObjectPrefab", since this is the separate object
// that flies while the grenade itself stays the held item.
constexpr const char* kGrenadeBody = R"({ "name": "GrenadeBody", "components": [
  { "type": "Rigidbody" }, { "type": "SphereCollider", "radius": 0.05 },
  { "type": "ExplosionController", "m_recicleOnDetonate": false } ] })";

// A zero target offset keeps the expected points free of any shift. The minimum throw share is
// left out, so the step's default of 0.15 applies, and the strengths expected in the tests are
// built on it.
constexpr const char* kSequence = R"({ "name": "ThrowSequence", "components": [ {
  "type": "ThrowObjectSequence", "sequenceType": "ThrowGrenade",
  "sequencePriority": "LowestPriority1",
  "m_throwableAimStep": { "m_targetOffset": [0, 0, 0] },
  "m_throwOutStep": { "m_objectActionPrefab": "ThrowAction" } } ] })";

class ThrowObjectSequenceTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const Definition& d : kStats)
            WriteFile(std::string("definitions/") + d.key + ".json", d.body);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        platform::AnimatorController::SetFolder(Root() / "controllers");
        // Both the controller and the templates have to be on disk before MakeSurvivor runs at the
        // end of SetUp, because it builds the body with the "Thrower" controller and instantiates
        // the templates by name.
        WriteFile("controllers/Thrower.json", R"({ "parameters": [],
          "layers": [ { "name": "Base", "defaultState": "Idle", "states": [
            { "name": "Idle", "length": 1, "loop": true }, { "name": "Throw", "length": 1 } ] } ] })");
        WriteFile("templates/Grenade.json", kGrenade);
        WriteFile("templates/GrenadeBody.json", kGrenadeBody);
        WriteFile("templates/ThrowSequence.json", kSequence);
        // The throw moment lies part of the way through the throw, not at its start. The cancel
        // test relies on that gap: it ends the sequence when step 1 is already running but the
        // object has not left the hand.
        WriteFile("templates/ThrowAction.json",
                  R"({ "name": "Throw", "components": [ { "type": "ThrowObjectAction",
                       "m_progressToSyncThrowObject": 0.4 } ] })");

        GameObject* scene = GameObject::Create("SceneManagers");
        scene->AddComponent<ActionContainer>();
        scene->AddComponent<DamageManager>();
        scene->AddComponent<AssetLoader>();
        auto* database = scene->AddComponent<ItemDatabase>();
        // The database gets the address of a fixture member. That holds because gtest destroys the
        // fixture's members only after TearDown has finished.
        database->SetItems({&grenadeItem});
        database->Init();
        GameObject* floor = GameObject::Create("Floor");
        // The box is 1 m thick and centred at -0.5, so its top lies at y = 0, the height expected
        // of the aimed point. It reaches 30 m each way, well past the grenade's 11 m.
        floor->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<platform::BoxCollider>()->SetSize(Vector3(60.0f, 1.0f, 60.0f));
        local = MakeSurvivor("Local", true, true);
    }
    // These settings are static and would outlive the test, so both folders go back to their usual
    // paths before the base class tears the engine down.
    void TearDown() override {
        platform::Addressables::Reset();
        platform::AnimatorController::SetFolder("assets/controllers");
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    // The pointers only refer to objects that live in the scene; the parameter is the one thing an
    // Actor shares ownership of.
    struct Actor {
        GameObject* body = nullptr;
        InputController* input = nullptr;
        Grenade* grenade = nullptr;  // null while it loads
        ThrowObjectSequence* sequence = nullptr;
        std::shared_ptr<ItemSequenceParam> param;
    };

    // A survivor; `inHand` puts a grenade in its hand first, so that the
    // sequence binds it at once.
    Actor MakeSurvivor(const char* name, bool isLocal, bool inHand) {
        Actor actor;
        // Set by the callback while the body is being built, so that the grenade can be given its
        // owner further down.
        TestThrower* thrower = nullptr;
        const game::testing::SequenceTestBody made = game::testing::MakeSequenceTestBody(
            name, isLocal, "Thrower",
            [&](GameObject* body) { thrower = body->AddComponent<TestThrower>(); });
        actor.body = made.body;
        actor.input = made.input;
        actor.body->AddComponent<AnimatorHelper>();
        actor.body->AddComponent<ActionControllerPlayer>();
        auto* equipment = actor.body->AddComponent<EquipmentHelper>();

        // Three units, so one throw leaves some in the stack and the survivor can re-arm and aim
        // again. The grenade and the sequence's parameter share this one stack; a survivor with
        // empty hands gets a null stack in its parameter.
        auto stack = std::make_shared<InventoryItemData>(&grenadeItem, 3, Rarity::None, 1.0f);
        if (inHand) {
            actor.grenade = platform::Instantiate("Grenade")->GetComponent<Grenade>();
            actor.grenade->SetInventoryItemSo(&grenadeItem);
            actor.grenade->SetOwner(thrower);
            actor.grenade->SetItemData(stack);
            equipment->EquipPrimaryItem(actor.grenade);
        }
        actor.sequence =
            platform::Instantiate("ThrowSequence")->GetComponent<ThrowObjectSequence>();
        // The owner is set last, when the body already has its animator helper, action controller
        // and equipment and, with `inHand`, the equipped grenade.
        actor.sequence->SetOwner(actor.body);
        actor.param = std::make_shared<ItemSequenceParam>();
        actor.param->OverrideParams(SequenceTypes::ThrowGrenade, ItemIds::M67Grenade,
                                    inHand ? stack : nullptr);
        return actor;
    }

    // For a survivor with the grenade in hand only: the binding is checked right after Play with
    // no frame in between. A failed ASSERT here leaves just this helper, not the calling test.
    void Play(Actor& actor) {
        actor.sequence->Play(1, actor.param, nullptr);
        ASSERT_EQ(actor.sequence->BoundThrowable(), actor.grenade);
        ASSERT_EQ(actor.sequence->StepIndex(), 0) << "binding starts the aim";
    }

    // The stick pushed to `stick` (aiming) for a few frames, then let go.
    void AimAndRelease(platform::Vector2 stick) {
        // The aiming flag, the stick and the press are separate inputs, and a throw needs the flag
        // and the press to drop together. The last frame lets the step see the release. The stick
        // is back at zero by then, yet the throw keeps the strength and point of the last aiming
        // frame.
        local.input->SetAimAxisInput(stick);
        local.input->SetIsAiming(true);
        local.input->SetAimAxisIsPressed(true);
        Frames(3, kFrame);
        local.input->SetAimAxisInput({0, 0});
        local.input->SetIsAiming(false);
        local.input->SetAimAxisIsPressed(false);
        Frames(1, kFrame);
    }

    // Captures the state at the moment of the call, so a block with the throw's 28 extra bytes
    // needs the throw step to be running.
    static std::vector<uint8_t> Block(const ThrowObjectSequence& s) {
        platform::BinaryWriter writer;
        s.Serialize(writer);
        return writer.Data();
    }

    template <class F>
    bool RunUntil(F done) {
        // The condition is tested before each frame, so one that already holds costs no time. It
        // is evaluated once more for the result, which means it should have no side effects.
        for (int i = 0; i < 60 && !done(); ++i)
            Frames(1, kFrame);
        return done();
    }

    // Declared before `local` so that it is destroyed after it: the parameter in `local` holds a
    // stack that was made from this item's address.
    GrenadeItem grenadeItem;
    Actor local;
};

TEST_F(ThrowObjectSequenceTest, ThrowStrengthFollowsTheSquaredStickWithAFloorOfTheMinimumShare) {
    Play(local);
    ThrowableAimStep& aim = local.sequence->AimStep();
    struct Case {
        const char* what;
        bool aiming;
        platform::Vector2 stick;
        bool useDeadZone;
        float deadZone;
        float strength;
    };
    // The strength is 0.15 + (d² - 0.1) / 0.9, kept between 0.15 and 1. Half deflection gives 0.15
    // + 0.15 / 0.9 = 0.31667, a touch of 0.1 has d² = 0.01 and falls to the floor, and (0.6, 0.8)
    // has length 1 and hits the cap. The first case pushes the stick fully, so it shows that the
    // aiming flag decides, not the stick.
    const Case cases[] = {
        {"no aim input", false, {0, 1}, false, 0.0f, 0.0f},
        {"a touch gives the minimum share", true, {0.1f, 0.0f}, false, 0.0f, 0.15f},
        {"half deflection", true, {0.0f, 0.5f}, false, 0.0f, 0.31667f},
        {"full deflection", true, {0.6f, 0.8f}, false, 0.0f, 1.0f},
        {"the input's dead zone is ignored by the step", true, {0.0f, 0.5f}, true, 0.2f, 0.31667f},
    };
    for (const Case& c : cases) {
        // Set anew for each case, so no dead zone carries over. No frame runs before the check,
        // because GetAimProgress reads the input at the time of the call.
        local.input->SetJoystickDeadZone(c.deadZone, c.useDeadZone);
        local.input->SetIsAiming(c.aiming);
        local.input->SetAimAxisInput(c.stick);
        EXPECT_NEAR(aim.GetAimProgress(), c.strength, 1e-4f) << c.what;
    }
}

TEST_F(ThrowObjectSequenceTest, ReleasingAnAimThrowsAlongTheArcAndTheBlockReplaysIt) {
    Play(local);
    // Moved after binding, so the x = 2 in both expected points shows that they follow the
    // survivor's position while aiming.
    local.body->transform()->SetPosition(Vector3(2, 0, 0));
    AimAndRelease({0.0f, 0.5f});  // straight ahead, strength 0.31667
    ThrowOutStep& out = local.sequence->OutStep();
    ASSERT_EQ(local.sequence->StepIndex(), 1) << "the release starts the throw";
    const float strength = 0.15f + (0.25f - 0.1f) / 0.9f;
    // The grenade reaches 1 to 11 m, so the strength is spread over 10 m: 1 + 0.31667 * 10 =
    // 4.1667 m straight ahead.
    const float distance = 1.0f + strength * 10.0f;
    EXPECT_NEAR(out.ForceNormalized(), strength, 1e-5f);
    EXPECT_NEAR((out.TargetPosition() - Vector3(2, 0, distance)).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((out.OriginPosition() - Vector3(2, 1, 0.5f)).magnitude(), 0.0f, 1e-4f)
        << "the damage origin with its offset turned to the target";

    // The block, byte for byte.
    const std::vector<uint8_t> block = Block(*local.sequence);
    // Three generic bytes, the item id and seven floats make 35 bytes. Offsets here count from 0
    // while the header's field numbers count from 1, so the id is at 3 and the floats start at 7.
    ASSERT_EQ(block.size(), 3u + 4u + 28u);
    EXPECT_EQ(block[0], 1);                                                // the throw step
    EXPECT_EQ(block[1], 0);                                                // after the aim step ...
    EXPECT_EQ(block[2], static_cast<uint8_t>(SequenceEndModes::Success));  // ... succeeded
    int32_t id = 0;
    std::memcpy(&id, block.data() + 3, 4);
    EXPECT_EQ(id, static_cast<int32_t>(ItemIds::M67Grenade));
    const float expected[] = {2.0f, 1.0f, 0.5f, 2.0f, 0.0f, distance, strength};
    for (size_t i = 0; i < 7; ++i) {
        float value = 0.0f;
        std::memcpy(&value, block.data() + 7 + 4 * i, 4);
        EXPECT_NEAR(value, expected[i], 1e-5f) << "float " << i;
    }

    // A remote copy whose grenade still loads gets the block, binds the
    // grenade later and then throws the same arc, spending nothing.
    Actor remote = MakeSurvivor("Remote", false, false);
    platform::BinaryReader reader(block);
    // Deserialize is const but also hands the throw to this sequence's throw step, so it has to be
    // called on the very copy that will replay it.
    const SequenceState state = remote.sequence->Deserialize(reader);
    ASSERT_TRUE(reader.Ok());
    remote.sequence->Play(1, std::dynamic_pointer_cast<ItemSequenceParam>(state.Params), nullptr);
    ASSERT_EQ(remote.sequence->BoundThrowable(), nullptr) << "the object loads on a later frame";
    // The sync comes before the grenade is bound, so it is kept. Binding first starts the aim and
    // then applies the kept step, which is why the copy is found in step 1 and no longer in step
    // 0.
    remote.sequence->SyncStep(state.StepIndex, SequenceEndModes::OnlineSync, state.OldStepIndex,
                              state.OldStepEndMode);
    EXPECT_TRUE(remote.sequence->HasPendingSyncStep());
    ASSERT_TRUE(RunUntil([&] { return remote.sequence->BoundThrowable() != nullptr; }));
    EXPECT_EQ(remote.sequence->StepIndex(), 1);
    EXPECT_FALSE(remote.sequence->HasPendingSyncStep());

    ASSERT_TRUE(RunUntil([&] { return local.sequence->StepIndex() == 0; }))
        << "the re-armed survivor aims again";
    EXPECT_TRUE(local.grenade->IsThrown());
    EXPECT_NE(local.grenade->LastThrowableObjectInstance(), nullptr);
    EXPECT_EQ(local.grenade->ThrowTarget(), out.TargetPosition());
    ASSERT_TRUE(RunUntil([&] { return remote.sequence->StepIndex() == 0; }));
    const ThrowableObject* copy = remote.sequence->BoundThrowable();
    ASSERT_TRUE(copy->IsThrown());
    // Compared exactly, not within a tolerance: the block carries the floats' own 32 bits, so the
    // copy must end up with identical points.
    EXPECT_EQ(copy->ThrowOrigin(), local.grenade->ThrowOrigin());
    EXPECT_EQ(copy->ThrowTarget(), local.grenade->ThrowTarget());
    EXPECT_FLOAT_EQ(copy->ThrowForceHeight(), local.grenade->ThrowForceHeight());
}

TEST_F(ThrowObjectSequenceTest, AbandonedAimsAndCancelledThrowsThrowNothing) {
    Play(local);
    // Touching the stick inside its threshold after aiming abandons the aim.
    local.input->SetAimAxisInput({0, 1});
    local.input->SetIsAiming(true);
    local.input->SetAimAxisIsPressed(true);
    Frames(2, kFrame);
    EXPECT_TRUE(local.sequence->AimStep().AimingStarted());
    // Only the aiming flag drops while the press stays, unlike in AimAndRelease. That clears
    // AimingStarted, so lifting the finger afterwards has no aim left to turn into a throw.
    local.input->SetIsAiming(false);
    Frames(1, kFrame);
    EXPECT_FALSE(local.sequence->AimStep().AimingStarted());
    local.input->SetAimAxisIsPressed(false);
    Frames(2, kFrame);
    EXPECT_EQ(local.sequence->StepIndex(), 0) << "no throw";

    // A throw whose step another sequence ends before the object leaves.
    AimAndRelease({0, 1});
    ASSERT_EQ(local.sequence->StepIndex(), 1);
    local.sequence->End(SequenceEndModes::Cancel);
    // Runs well past the time the throw would have taken, so a throw moment that still arrived
    // after the cancel would show up here.
    Frames(20, kFrame);
    EXPECT_FALSE(local.grenade->IsThrown());
    EXPECT_EQ(local.sequence->BoundThrowable(), nullptr);
}

TEST_F(ThrowObjectSequenceTest, BrokenBlocksAndFailedLoadsAreReportedAndChangeNothing) {
    Play(local);
    AimAndRelease({0, 1});
    const std::vector<uint8_t> block = Block(*local.sequence);
    // This one holds a grenade, so the Play calls at the end bind at once. Its throw step has not
    // been configured yet, and `before` records that untouched state.
    Actor remote = MakeSurvivor("Remote", false, true);
    const Vector3 before = remote.sequence->OutStep().TargetPosition();

    // Two bytes short cuts only the last float, the strength; both points are still complete. The
    // unchanged target shows that nothing is applied until the whole throw has been read.
    platform::BinaryReader cut(std::span<const uint8_t>(block.data(), block.size() - 2));
    remote.sequence->Deserialize(cut);
    EXPECT_FALSE(cut.Ok()) << "a cut block is reported through the reader";
    EXPECT_EQ(remote.sequence->OutStep().TargetPosition(), before);

    std::vector<uint8_t> corrupt = block;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Byte 19 is the x of the aimed point: 7 bytes of header and id, then 12 of the origin. The
    // block keeps its full length, so only the check for finite numbers can reject it.
    std::memcpy(corrupt.data() + 7 + 12, &nan, 4);
    platform::LogCapture log;
    platform::BinaryReader bad(corrupt);
    remote.sequence->Deserialize(bad);
    EXPECT_FALSE(bad.Ok());
    EXPECT_TRUE(log.Contains("[ERROR] The received throw is not a finite trajectory."));
    EXPECT_EQ(remote.sequence->OutStep().TargetPosition(), before);

    remote.sequence->Play(2, remote.param, nullptr);
    remote.sequence->End(SequenceEndModes::Cancel);
    remote.sequence->Play(3, remote.param, nullptr);
    // The failure is delivered by hand, since the grenade in hand would bind without one. The
    // sequence must stop running altogether and not stay in its aiming step.
    remote.sequence->WeaponLoadedCallback(nullptr, false);
    EXPECT_TRUE(log.Contains("[ERROR] Failed to load weapon in sequence: "));
    EXPECT_EQ(remote.sequence->RunningMode(), SequenceRunningModes::None);
    EXPECT_TRUE(remote.sequence->LastTimePlayedWasCancelled());
}

}  // namespace
