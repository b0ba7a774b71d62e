// The survivor's pistol played headless on the shared survivor level: a
// pistol equipped from the inventory comes loaded as its stack left it, the
// aim stick aims and, pushed to the end, fires; bullets leave the magazine
// and hurt a zombie down range; the reload button refills the magazine and
// the stack follows; a pump-style action runs between shots; and a remote
// copy fed the survivor's state stream replays the reload.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "actors/sequences/SequencePlayer.h"
#include "actors/stats/ActorStatModule.h"
#include "combat/AmmoModule.h"
#include "combat/DamageManager.h"
#include "combat/PartialDamage.h"
#include "combat/PlayerRangeWeaponSequence.h"
#include "combat/ProjectileManager.h"
#include "combat/WeaponTestSupport.h"
#include "combat/ZombieDamageTarget.h"
#include "core/input/InputController.h"
#include "core/pools/AssetLoader.h"
#include "items/definitions/ItemDatabase.h"
#include "items/definitions/WeaponSO.h"
#include "items/inventory/Inventory.h"
#include "items/inventory/InventorySlot.h"
#include "platform/io/BinaryStream.h"
#include "platform/scene/ComponentRegistry.h"
#include "player/AimController.h"
#include "player/EquipmentHelper.h"
#include "player/HumanAnimatorHelper.h"
#include "player/SurvivorPlayFixture.h"
#include "player/ToggleAimIK.h"

namespace game {

// The weapon's action between shots, timed by the test: it runs for
// `duration` seconds of frames.
class TestPumpAction : public platform::Component, public IPostShootStateController {
public:
    float duration = 0.3f;
    float left = 0.0f;
    int started = 0;
    int stopped = 0;
    bool lastCameFromReload = false;
    float StartPostShootAction(bool, RangedWeapon*, bool cameFromReload) override {
        ++started;
        lastCameFromReload = cameFromReload;
        left = duration;
        return duration;
    }
    void ForceStop() override {
        ++stopped;
        left = 0.0f;
    }
    bool IsRunning() const override { return left > 0.0f; }
    bool AutoShootAfterPostShootStateIfTriggerIsPressed() const override { return true; }
    void Update() override { left -= platform::Time::deltaTime(); }
};
REGISTER_COMPONENT(TestPumpAction);

namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

constexpr int kSurvivorLayer = 8;
constexpr int kZombieLayer = 9;

// The pistol's stats: a six-round pistol, 0.2 s between shots, a 0.5 s
// reload, 10 damage, worn by every hit.
testing::RangedWeaponStats PistolStats() {
    return testing::RangedWeaponStats()
        .Set("SpreadDefaultAngle", 0)
        .Set("NumberOfShotsPerMaxSpread", 1)
        .Set("AimAmplitude", 30)
        .Set("ReloadTime", 0.5f)
        .Set("ShootRatio", 0.2f)
        .Set("MaxAdditionalSpread", 0)
        .Set("AmmoQuantity", 6)
        .Set("TimeBetweenShotsInABurst", 0.05f)
        .Set("ShakeForce", 0)
        .Set("StoppingPower", 0)
        .Set("Durability", 100)
        .Set("DegradationPerHit", 1)
        .Set("CriticalAimSpeedMultiplierWhileIdle", 1);
}

// Every stat type a firearm reads, with the fixture's own maxima; the
// damage is the fixture's own.
std::string ShootStats() {
    std::vector<std::string> names = PistolStats().Without({"Damage"}).Names();
    names.push_back("AimTimeForCritic");
    return testing::StatTypesFile(names, 1000.0f);
}

// The pistol as the item database knows it, with its stats.
std::string PistolItem() {
    return testing::RangedWeaponItem("RangedPistolP30", "Pistol", PistolStats(),
                                     R"(, "m_slotType": "MainWeapon",
                                        "m_itemTemplate": "templates/Pistol")");
}

// Its object: the muzzle at chest height in front of the hand.
constexpr const char* kPistol = R"({ "name": "Pistol", "components": [
  { "type": "ActorStatModule" },
  { "type": "MagazineAmmo" },
  { "type": "ShootBurstModule" },
  { "type": "RangedWeapon", "m_inventoryItemSO": "items/Pistol", "_mWeaponType": "Ranged", "m_requireIkAiming": true,
    "m_damageType": "Bullet", "m_damageSourceType": "RangeWeapon",
    "m_damagePoint": "Muzzle", "m_bulletSpawnPoint": "Muzzle",
    "m_weaponControlTypes": "ShootButtonPressed", "m_projectile": "Bullet",
    "m_maxBulletDistance": 20, "m_autoAimDistance": 10, "m_canBeDestroyed": true } ],
  "children": [ { "name": "Muzzle", "position": [0, 1.2, 0.4] } ] })";

constexpr const char* kBullet = R"({ "name": "Bullet", "components": [
  { "type": "BulletProjectile", "m_poolQuantity": 10, "m_speedMetersPerSecond": 100 } ] })";

constexpr const char* kRangeSequence = R"({ "name": "RangeSequence", "components": [ {
  "type": "PlayerRangeWeaponSequence", "sequenceType": "RangeWeapon",
  "sequencePriority": "LowestPriority1",
  "m_reloadingStep": { "m_stopAimingWhenReload": true } } ] })";

// The fixture's survivor with its aim: the aim IK switch, the aim
// controller and the ranged weapon behaviour.
std::string ShootingSurvivor() {
    return testing::WithSequencePlayer(
        testing::AimingSurvivor(),
        R"({ "type": "SequencePlayer", "sequenceTemplates": ["RangeSequence"] })");
}

class SurvivorShootPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        WriteFile("templates/Survivor Player.json", ShootingSurvivor());
        UseMainItemSlot();
        WriteLevelWithManagers(
            R"({ "type": "DamageManager" }, { "type": "ProjectileManager" }, { "type": "AssetLoader" })");
        WriteFile("definitions/stats/shoot.json", ShootStats());
        WriteFile("templates/Pistol.json", kPistol);
        WriteFile("definitions/items/Pistol.json", PistolItem());
        platform::AssetDatabase::SetDefinitionsFolder(Root() /
                                                      "definitions");  // sees the new files
        WriteFile("templates/Bullet.json", kBullet);
        WriteFile("templates/RangeSequence.json", kRangeSequence);
        WriteFile(
            "templates/Zombie.json",
            testing::ZombieTemplate(R"("useGravity": false, "isKinematic": true)", 0.4f, 1000));
    }

    void PlayLevel() {
        Play();
        ASSERT_FALSE(HasFatalFailure());
        pistolItem = platform::AssetDatabase::Load<RangeWeaponSO>("items/Pistol");
        ASSERT_NE(pistolItem, nullptr);
        auto* database = GameObject::Create("Items")->AddComponent<ItemDatabase>();
        database->SetItems({pistolItem});
        database->Init();
        player->OptionsData().SetUseSimpleControllers(false);  // aim with the stick
        survivor->gameObject()->SetLayer(kSurvivorLayer);
        DamageManager* damage = DamageManager::Instance();
        ASSERT_NE(damage, nullptr);
        damage->SetHitDamageTargetsLayerMask(1 << kZombieLayer);
        input = survivor->GetComponent<InputController>();
        ASSERT_NE(input, nullptr);
        input->SetShootWithAimAxis(true);  // the aim stick pushed to the end fires
    }
    static ZombieDamageTarget* Zombie(const Vector3& at) {
        return testing::PlaceZombie("Zombie", at, 1000.0f, kZombieLayer);
    }
    PlayerRangeWeaponSequence* Range() const { return Running<PlayerRangeWeaponSequence>(); }
    // Equips a pistol whose stack holds `ammo` of a magazine and waits for
    // the weapon to be bound.
    RangedWeapon* Equip(float ammo) {
        Inventory* equipment = player->Equipment();
        if (equipment == nullptr)
            return nullptr;
        stack = std::make_shared<InventoryItemData>(pistolItem, 1, Rarity::None, 1.0f);
        stack->SetAmmoProgress(ammo);
        equipment->GetSlot(1)->SetInventoryItemData(stack);
        survivor->UseInventorySlotItem(equipment->GetSlot(1), true);
        if (!platform::Engine::RunUntil(
                [&] { return Range() != nullptr && Range()->GetRangedWeapon() != nullptr; }, 20,
                kFrame))
            return nullptr;
        return Range()->GetRangedWeapon();
    }
    static void ReloadButton(bool down) {
        platform::Input::AddPlayer(0).SetButton(InputActions::Reload_Action, down);
    }
    static std::vector<uint8_t> Block(const PlayerRangeWeaponSequence& s) {
        platform::BinaryWriter writer;
        s.Serialize(writer);
        return writer.Data();
    }
    int Bullets(const RangedWeapon* weapon) const { return weapon->Ammo()->GetRemainingBullets(); }

    const RangeWeaponSO* pistolItem = nullptr;
    InventoryItemDataPtr stack;
    InputController* input = nullptr;
};

TEST_F(SurvivorShootPlayTest, AimingShootsTheZombieEmptiesTheMagazineAndTheReloadRefillsIt) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    const Vector3 start = survivor->transform()->position();
    ZombieDamageTarget* zombie = Zombie(start + Vector3(0, 0, 6));
    const float health = zombie->GetHealth();

    RangedWeapon* pistol = Equip(0.5f);
    ASSERT_NE(pistol, nullptr);
    PlayerRangeWeaponSequence* sequence = Range();
    EXPECT_EQ(sequence->StepIndex(), 0) << "the pistol in hand, aiming step";
    EXPECT_EQ(pistol->WeaponUser(), &sequence->AimingStep());
    EXPECT_EQ(Bullets(pistol), 3) << "it comes loaded as the stack left it";

    // Half a push aims without firing; the aim IK comes up.
    AimStick(0.0f, 0.5f);
    auto* aimIk = survivor->GetComponent<ToggleAimIK>();
    ASSERT_NE(aimIk, nullptr);
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return aimIk->GetProgress() > 0.95f; }, 60, kFrame));
    EXPECT_TRUE(sequence->AimingStep().IsReadyToShoot());
    EXPECT_EQ(Bullets(pistol), 3) << "aiming alone fires nothing";
    EXPECT_FLOAT_EQ(zombie->GetHealth(), health);

    // Pushed to the end it fires until the magazine runs dry.
    AimStick(0.0f, 1.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Bullets(pistol) == 0; }, 100, kFrame));
    Frames(10, kFrame);
    EXPECT_LT(zombie->GetHealth(), health) << "the bullets reached the zombie";
    EXPECT_FLOAT_EQ(stack->AmmoProgress(), 0.0f) << "the stack follows the magazine";
    EXPECT_EQ(sequence->StepIndex(), 0) << "a manual weapon waits for its reload";

    // The reload button refills it in one cycle of the reload time.
    AimStick(0.0f, 0.0f);
    ReloadButton(true);
    Frames(1, kFrame);
    ReloadButton(false);
    ASSERT_EQ(sequence->StepIndex(), 1) << "reloading";
    EXPECT_EQ(sequence->ReloadStep().ReloadCyclesCount(), 1);
    EXPECT_FLOAT_EQ(sequence->ReloadStep().WeaponReloadTime(), 0.5f);
    EXPECT_TRUE(aimIk->IsLocked()) << "the reload holds the aim IK";
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return sequence->StepIndex() == 0; }, 40, kFrame));
    EXPECT_FALSE(aimIk->IsLocked());
    EXPECT_EQ(Bullets(pistol), 6);
    EXPECT_FLOAT_EQ(stack->AmmoProgress(), 1.0f);
}

TEST_F(SurvivorShootPlayTest, APumpActionRunsAfterEachShotAndAfterTheReload) {
    // The same pistol worked like a pump gun: the action runs after every
    // shot and after a reload.
    std::string pumped = kPistol;
    const std::string control = R"("m_weaponControlTypes": "ShootButtonPressed",)";
    pumped.replace(pumped.find(control), control.size(),
                   control + R"( "m_postShootStateAfterShot": true,
    "m_postShootStateAfterReload": true,)");
    const std::string ammo = R"({ "type": "MagazineAmmo" },)";
    pumped.replace(pumped.find(ammo), ammo.size(), ammo + R"( { "type": "TestPumpAction" },)");
    WriteFile("templates/Pistol.json", pumped);
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    RangedWeapon* pistol = Equip(1.0f);
    ASSERT_NE(pistol, nullptr);
    auto* pump = pistol->GetComponent<TestPumpAction>();
    ASSERT_NE(pump, nullptr);
    PlayerRangeWeaponSequence* sequence = Range();

    AimStick(0.0f, 1.0f);
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return sequence->StepIndex() == 2; }, 100, kFrame));
    EXPECT_EQ(Bullets(pistol), 5) << "one shot, then the action";
    EXPECT_FALSE(pump->lastCameFromReload);
    // The trigger held late in the action fires again as soon as it ends.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return sequence->StepIndex() == 0; }, 40, kFrame));
    EXPECT_TRUE(sequence->AutoShotTriggerAfterPostShotState());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Bullets(pistol) == 4; }, 40, kFrame));

    // After a reload the action runs once more, marked as coming from it.
    AimStick(0.0f, 0.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return sequence->StepIndex() == 0; }, 40, kFrame));
    Frames(10, kFrame);
    const int before = pump->started;
    ReloadButton(true);
    Frames(1, kFrame);
    ReloadButton(false);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return sequence->StepIndex() == 2; }, 60, kFrame));
    EXPECT_EQ(pump->started, before + 1);
    EXPECT_TRUE(pump->lastCameFromReload);
    EXPECT_EQ(Bullets(pistol), 6);
}

// --- the trigger's rules, the shot's changes and the state stream ------------

TEST_F(SurvivorShootPlayTest, TheReloadWaitsAfterAShotNeedsAMissingRoundAndFollowsDryPulls) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    RangedWeapon* pistol = Equip(1.0f);
    ASSERT_NE(pistol, nullptr);
    PlayerRangeWeaponSequence* sequence = Range();
    auto* aimIk = survivor->GetComponent<ToggleAimIK>();

    // A full magazine is not reloaded.
    ReloadButton(true);
    Frames(1, kFrame);
    ReloadButton(false);
    Frames(1, kFrame);
    EXPECT_EQ(sequence->StepIndex(), 0) << "nothing to reload";

    // Right after a shot the reload button is ignored for 0.15 s.
    AimStick(0.0f, 0.5f);
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return aimIk->GetProgress() > 0.95f; }, 60, kFrame));
    AimStick(0.0f, 1.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return Bullets(pistol) == 5; }, 40, kFrame));
    AimStick(0.0f, 0.5f);
    EXPECT_GT(sequence->AimingStep().ReloadTimerLock(), 0.0f);
    ReloadButton(true);
    Frames(1, kFrame);
    ReloadButton(false);
    EXPECT_EQ(sequence->StepIndex(), 0) << "locked just after the shot";
    Frames(10, kFrame);
    ReloadButton(true);
    Frames(1, kFrame);
    ReloadButton(false);
    EXPECT_EQ(sequence->StepIndex(), 1) << "free once the lock ran out";
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return sequence->StepIndex() == 0; }, 40, kFrame));

    // Empty, the second dry pull of the trigger asks for the reload.
    pistol->ReloadAmmo(0.0f, true);
    Frames(12, kFrame);
    for (int pull = 1; pull <= 2; ++pull) {
        SCOPED_TRACE(pull);
        AimStick(0.0f, 1.0f);
        Frames(2, kFrame);
        AimStick(0.0f, 0.5f);
        Frames(2, kFrame);
        EXPECT_EQ(pistol->EmptyShoots(), pull);
    }
    EXPECT_EQ(sequence->StepIndex(), 1) << "reloading after two dry pulls";
}

TEST_F(SurvivorShootPlayTest, AnAimReleaseWeaponFiresOnceWhenTheStickIsLetGo) {
    std::string released = kPistol;
    const std::string control = R"("m_weaponControlTypes": "ShootButtonPressed")";
    released.replace(released.find(control), control.size(),
                     R"("m_weaponControlTypes": "AimRelease")");
    WriteFile("templates/Pistol.json", released);
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    RangedWeapon* pistol = Equip(1.0f);
    ASSERT_NE(pistol, nullptr);
    auto* aimIk = survivor->GetComponent<ToggleAimIK>();

    // Held beyond 0.4 (even to the end) it only aims; held for a second the
    // aim outlasts the release for a moment.
    AimStick(0.0f, 1.0f);
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return aimIk->GetProgress() > 0.95f; }, 60, kFrame));
    Frames(40, kFrame);
    EXPECT_EQ(Bullets(pistol), 6) << "no shot while the stick is held";
    // Let go, the survivor keeps aiming for a moment and one shot leaves.
    AimStick(0.0f, 0.0f);
    Frames(20, kFrame);
    EXPECT_EQ(Bullets(pistol), 5);
}

TEST_F(SurvivorShootPlayTest, AShotIsGatedByTheAimAndMadeCriticalAndWornByTheUser) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    RangedWeapon* pistol = Equip(1.0f);
    ASSERT_NE(pistol, nullptr);
    PlayerRangeWeaponSequence* sequence = Range();
    AimingAndShootingStep& user = sequence->AimingStep();
    EXPECT_EQ(user.GetWeaponUserName(), "AimingAndShootingStep " + survivor->gameObject()->name());
    EXPECT_FALSE(user.IsReadyToShoot()) << "not aiming";
    AimStick(0.0f, 0.5f);
    Frames(2, kFrame);
    EXPECT_FALSE(user.IsReadyToShoot()) << "aiming, the aim IK still coming up";
    auto* aimIk = survivor->GetComponent<ToggleAimIK>();
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return aimIk->GetProgress() > 0.9f; }, 60, kFrame));
    EXPECT_TRUE(user.IsReadyToShoot());

    auto* aim = survivor->GetComponent<AimController>();
    struct Case {
        const char* name;
        bool critical;
        bool ftueDone;
        float damage;
        HitForceTypes force;
        bool worn;
    };
    const Case cases[] = {
        {"plain, in the tutorial", false, false, 10.0f, HitForceTypes::LightAdditive, false},
        {"critical, in the tutorial", true, false, 20.0f, HitForceTypes::KnockBack, false},
        {"plain, after the tutorial", false, true, 10.0f, HitForceTypes::LightAdditive, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->SetFtueCompleted(c.ftueDone);
        aim->SetIsCriticalShoot(c.critical);
        const float durability = stack->DurabilityNormalized();
        PartialDamage shot;
        shot.RawDamageQuantity = 10.0f;
        shot.HitForce = HitForceTypes::LightAdditive;
        shot.FXHitIntensity = FXHitIntensities::Normal;
        user.PrepareShoot(shot);
        EXPECT_FLOAT_EQ(user.ReloadTimerLock(), AimingAndShootingStep::AUTO_RELOAD_DELAY);
        EXPECT_FLOAT_EQ(shot.RawDamageQuantity, c.damage);
        EXPECT_EQ(shot.IsCritic, c.critical);
        EXPECT_EQ(shot.HitForce, c.force);
        EXPECT_EQ(shot.FXHitIntensity,
                  c.critical ? FXHitIntensities::Heavy : FXHitIntensities::Normal);
        EXPECT_FALSE(aim->IsCriticalShoot()) << "one critical in a row, then the charge restarts";
        EXPECT_EQ(stack->DurabilityNormalized() < durability, c.worn);
    }
}

TEST_F(SurvivorShootPlayTest, TheStateStreamCarriesTheReloadAndARemoteCopyReplaysIt) {
    PlayLevel();
    ASSERT_FALSE(HasFatalFailure());
    RangedWeapon* pistol = Equip(0.5f);
    ASSERT_NE(pistol, nullptr);
    PlayerRangeWeaponSequence* sequence = Range();
    // Aiming: the generic bytes (step 0, none ended yet) and the item id.
    const std::vector<uint8_t> aiming = Block(*sequence);
    const int32_t id = static_cast<int32_t>(ItemIds::RangedPistolP30);
    const auto b = [id](int shift) { return static_cast<uint8_t>((id >> shift) & 0xFF); };
    EXPECT_EQ(aiming, (std::vector<uint8_t>{0, 0xFF, 0, b(0), b(8), b(16), b(24)}));

    ReloadButton(true);
    Frames(1, kFrame);
    ReloadButton(false);
    ASSERT_EQ(sequence->StepIndex(), 1);
    const std::vector<uint8_t> reloading = Block(*sequence);
    // Step 1 after step 0 was overridden; 0.5 s as 5 tenths, one cycle.
    EXPECT_EQ(reloading,
              (std::vector<uint8_t>{1, 0, static_cast<uint8_t>(SequenceEndModes::Overriden), b(0),
                                    b(8), b(16), b(24), 5, 1}));

    // A remote copy of the survivor, fed the block, reloads as long.
    GameObject* remoteBody = GameObject::Create("Remote");
    remoteBody->AddComponent<ActorStatModule>();
    remoteBody->AddComponent<Survivor>()->SetIsLocalPlayer(false);
    remoteBody->AddComponent<HumanControllerMovementSpeed>();
    remoteBody->AddComponent<HumanController>();
    remoteBody->AddComponent<platform::Animator>()->SetController("Survivor");
    remoteBody->AddComponent<HumanAnimatorHelper>();
    remoteBody->AddComponent<EquipmentHelper>();
    auto* remote =
        platform::Instantiate("RangeSequence")->GetComponent<PlayerRangeWeaponSequence>();
    remote->SetOwner(remoteBody);

    // A cut block is a failed read that hands nothing to the reload.
    std::vector<uint8_t> cut = reloading;
    cut.pop_back();
    platform::BinaryReader cutReader(cut);
    (void)remote->Deserialize(cutReader);
    EXPECT_FALSE(cutReader.Ok());
    EXPECT_FLOAT_EQ(remote->ReloadStep().WeaponReloadTime(), 0.0f);

    platform::BinaryReader reader(reloading);
    const SequenceState state = remote->Deserialize(reader);
    ASSERT_TRUE(reader.Ok());
    ASSERT_NE(state.Params, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<ItemSequenceParam>(state.Params)->GetItemId(),
              ItemIds::RangedPistolP30);
    remote->Play(1, std::dynamic_pointer_cast<ItemSequenceParam>(state.Params), nullptr);
    remote->SyncStep(state.StepIndex, SequenceEndModes::OnlineSync, state.OldStepIndex,
                     state.OldStepEndMode);
    EXPECT_TRUE(remote->HasPendingSyncStep()) << "kept until the weapon is bound";
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return remote->GetRangedWeapon() != nullptr; }, 20,
                                           kFrame));
    EXPECT_EQ(remote->StepIndex(), 1) << "the pending change applied once bound";
    EXPECT_FLOAT_EQ(remote->ReloadStep().WeaponReloadTime(), 0.5f);
    EXPECT_EQ(remote->ReloadStep().ReloadCyclesCount(), 1);
    // Going back to aiming needs no sync: the copy returns by itself.
    EXPECT_EQ(remote->HaveToSyncSequence(state.Params.get(), 0),
              BaseSequence::SequenceSyncReason::NoNeedToSync);
    EXPECT_EQ(remote->HaveToSyncSequence(state.Params.get(), 2),
              BaseSequence::SequenceSyncReason::DifferentStepIndex);

    // Times are sent in tenths, half to even: 1.25 s goes as 12.
    remote->ReloadStep().SetReloadPropertiesForRemotePlayer(1.25f, 3);
    const std::vector<uint8_t> rounded = Block(*remote);
    ASSERT_EQ(rounded.size(), 9u);
    EXPECT_EQ(rounded[7], 12);
    EXPECT_EQ(rounded[8], 3);
    platform::BinaryReader back(rounded);
    (void)remote->Deserialize(back);
    EXPECT_FLOAT_EQ(remote->ReloadStep().WeaponReloadTime(), 1.2f);

    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return sequence->StepIndex() == 0 && remote->StepIndex() == 0; }, 100, kFrame))
        << "both back to aiming by themselves";
}

}  // namespace
}  // namespace game
