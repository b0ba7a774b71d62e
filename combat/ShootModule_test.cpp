// The burst module's shots: their timing, the seeded pattern of a
// multi-projectile shot, the record sent to the peers and its replay on a
// remote player's copy of the weapon.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModifier.h"
#include "actors/stats/ActorStatModule.h"
#include "camera_hud/CameraShakeController.h"
#include "combat/AmmoModule.h"
#include "combat/BaseProjectile.h"
#include "combat/DamageDoerTesting.h"
#include "combat/DamageManager.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "combat/ShootBurstModule.h"
#include "combat/ShootContinuousModule.h"
#include "combat/WeaponTestSupport.h"
#include "items/definitions/GameItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/SpreadController.h"
#include "player/SpreadSO.h"
#include "presentation/SoundManager.h"
#include "realtime/MatchEntityData.h"
#include "realtime/RTPacketManager.h"
#include "realtime/ServerEntities.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// A weapon user that is ready at all times and writes its critic flag into each damage it is asked
// to prepare, so a test can choose critical shots instead of depending on chance.
class CriticUser : public IWeaponUser {
public:
    bool critic = false;
    bool IsReadyToShoot() override { return true; }
    void PrepareShoot(PartialDamage& damage) override { damage.IsCritic = critic; }
    std::string GetWeaponUserName() const override { return "user"; }
    bool HasAmmoForReload() override { return true; }
};

// Filled by position: {"RangedRifleMP5", 1, 3, 0.125f} is a gun with one projectile per shot and
// bursts of three shots 0.125 s apart.
struct Gun {
    const char* id;  // ItemIds name
    float projectiles = 1.0f;
    float shotCount = 1.0f;
    float timeBetweenShots = 0.1f;
};

// Builds guns from files written into the test's own folder and hands them to one of two damage
// doers. The usual order in a test is Define, then Hold, then shooting through Module inside
// Fired.
class ShootModuleTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Only the stat names are taken from this default gun, so its null id does no harm here.
        WriteFile("definitions/stats/gun.json",
                  game::testing::StatTypesFile(GunStats({}).Names(), 1000.0f));
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        GameObject::Create("DamageManager")->AddComponent<DamageManager>();
        projectiles = GameObject::Create("Projectiles")->AddComponent<ProjectileManager>();
        // The pool has to outlast a whole test, as pellets from earlier shots are still flying
        // when later ones are fired. The largest demand here is two runs of 12, so 24 of the 64.
        WriteFile("templates/Pellet.json", R"({ "name": "Pellet", "components": [
            { "type": "BulletProjectile", "m_poolQuantity": 64, "m_speedMetersPerSecond": 50 } ] })");
        spreadAsset.m_spreadCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        spreadAsset.m_angleSegments = 4;
        spreadAsset.m_multipleProjectilesPerShot = true;
        spreadAsset.m_delayToDecreaseSpread = 10.0f;
        local = GameObject::Create("Shooter")->AddComponent<game::testing::TestDamageDoer>();
        // Both doers share entity id 7 on purpose: the remote one stands for the same player as
        // seen on another device, so a shot recorded by the local one names a shooter that the
        // remote copy accepts.
        local->entityId = 7;
        remote = GameObject::Create("Shooter")->AddComponent<game::testing::TestDamageDoer>();
        remote->entityId = 7;
        remote->type = DamageDoerTypes::RemoteDamageDoer;
    }
    void TearDown() override {
        // The definitions folder is a static setting that outlives the fixture, so it is pointed
        // back before the next test can read from this test's folder.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    // The plain rifle with a wider spread, a 1 s reload and the gun's
    // projectiles and bursts; no stopping power and no wear.
    static game::testing::RangedWeaponStats GunStats(const Gun& g) {
        return game::testing::RangedWeaponStats()
            .Set("SpreadDefaultAngle", 10)
            .Set("ReloadTime", 1)
            .Set("MaxAdditionalSpread", 20)
            .Set("ProjectilesPerShot", g.projectiles)
            .Set("ShotCount", g.shotCount)
            .Set("TimeBetweenShotsInABurst", g.timeBetweenShots)
            .Without({"StoppingPower", "Durability"});
    }
    // Writes an item and an object template under the same id, the template naming the item as
    // "items/" plus that id. Hold can then instantiate the gun by id, so Define has to come first.
    void Define(const Gun& g) {
        WriteFile(std::string("definitions/items/") + g.id + ".json",
                  game::testing::RangedWeaponItem(g.id, "Assault", GunStats(g)));
        WriteFile(std::string("templates/") + g.id + ".json",
                  std::string(R"({ "name": ")") + g.id + R"(", "components": [
                       { "type": "ActorStatModule" }, { "type": "MagazineAmmo" },
                       { "type": "ShootBurstModule" }, { "type": "SpreadController" },
                       { "type": "RangedWeapon", "m_inventoryItemSO": "items/)" +
                      g.id + R"(", "m_projectile": "Pellet", "m_maxBulletDistance": 20 } ] })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        // The list grows with each call and is handed over whole, so a gun defined earlier in the
        // same test stays in the database when another is added.
        definitions.push_back(
            platform::AssetDatabase::Load<GameItemSO>(std::string("items/") + g.id));
        // Created by the first Define and reused by later ones, which keeps a single database per
        // test.
        if (database == nullptr)
            database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
        database->SetItems(definitions);
        database->Init();
    }
    // A copy of a defined gun held as Primary by `owner`.
    RangedWeapon* Hold(const char* id, IDamageDoer* owner) {
        auto* weapon = platform::Instantiate(id)->GetComponent<RangedWeapon>();
        // Getting an owner is what makes the weapon initialise its shoot module, so this has to
        // happen before the first shot.
        weapon->SetOwner(owner);
        // Each gun starts loaded; the burst test relies on it, where three shots leave 27 rounds
        // and so the load was 30.
        weapon->ReloadAmmo(1.0f, true);
        weapon->OnEquipped(EquippedStates::Primary);
        SpreadController* spread = weapon->Spread();
        spread->SetSpreadSO(&spreadAsset);
        // Fed with the weapon's own figures, so a change in GunStats reaches the spread without a
        // second edit here.
        spread->Initialize(weapon->GetSpreadStatValue(), weapon->GetNumberOfProjectiles(),
                           weapon->GetMaxSpread(), 0.0f, nullptr);
        return weapon;
    }
    // Null for a weapon with another kind of shoot module, such as the beam gun further down,
    // whose tests cast for themselves.
    ShootBurstModule* Module(RangedWeapon* weapon) {
        return dynamic_cast<ShootBurstModule*>(weapon->GetShootModule());
    }
    // The directions of the projectiles that `act` set flying.
    std::vector<Vector3> Fired(const std::function<void()>& act) {
        // Compares the active projectiles before and after the act. One already flying is left
        // out, even if the act changes it, so shots of earlier cases do not disturb the count. The
        // result follows the manager's instance list, and tests that pair sent and replayed
        // pellets by index depend on that order.
        std::set<const BaseProjectile*> before;
        for (const auto& p : projectiles->ProjectileInstances())
            if (p->Active())
                before.insert(p.Get());
        act();
        std::vector<Vector3> fired;
        for (const auto& p : projectiles->ProjectileInstances())
            if (p->Active() && !before.count(p.Get()))
                fired.push_back(p->NormalizedDirection());
        return fired;
    }

    ProjectileManager* projectiles = nullptr;
    ItemDatabase* database = nullptr;
    std::vector<const GameItemSO*> definitions;
    SpreadSO spreadAsset;
    game::testing::TestDamageDoer* local = nullptr;
    game::testing::TestDamageDoer* remote = nullptr;
};

}  // namespace

TEST_F(ShootModuleTest, ABurstFiresAtItsOwnPaceKeepingTheOvershoot) {
    // These times are sums of powers of two, so the float additions are exact and a shot due at
    // 0.125 s is not missed through rounding.
    Define({"RangedRifleMP5", 1, 3, 0.125f});
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::vector<int> shotsAfter;
    };
    // The trigger is never read: a started burst completes.
    const Case cases[] = {
        {"steady", {0.0625f, 0.0625f, 0.0625f, 0.0625f, 0.0625f}, {1, 2, 2, 3, 3}},
        {"a long frame fires once and keeps the overshoot", {0.3125f, 0.0f, 0.125f}, {2, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rifle for each case gives a full magazine and an unused timer, so neither case
        // depends on the other.
        RangedWeapon* rifle = Hold("RangedRifleMP5", local);
        ShootBurstModule* module = Module(rifle);
        module->StartShooting();
        EXPECT_EQ(module->ShotCount(), 1) << "the first shot at once";
        for (size_t i = 0; i < c.frames.size(); ++i) {
            module->CustomUpdate(c.frames[i], false);
            EXPECT_EQ(module->ShotCount(), c.shotsAfter[i]) << i;
        }
        EXPECT_FALSE(module->IsShooting());
        // One round for each of the three shots: 30 - 3 = 27.
        EXPECT_EQ(rifle->Ammo()->GetRemainingBullets(), 27);
    }
}

TEST_F(ShootModuleTest, OneSeedGivesTheSameMultiProjectileShots) {
    Define({"RangedShotgunSPAS12", 6, 2, 0.1f});
    std::vector<std::vector<Vector3>> runs;
    for (int run = 0; run < 2; ++run) {
        // Seeded before the gun is built, so random draws made while it is set up are repeated
        // along with those of the shots.
        platform::Random::InitState(1234);
        RangedWeapon* shotgun = Hold("RangedShotgunSPAS12", local);
        // Two shots of six pellets: the first comes at once from StartShooting, the second when
        // 0.1 s completes the interval. Together they give the 12 directions expected below.
        std::vector<Vector3> shots = Fired([&] {
            Module(shotgun)->StartShooting();
            Module(shotgun)->CustomUpdate(0.1f, true);
        });
        runs.push_back(shots);
    }
    ASSERT_EQ(runs[0].size(), 12u);
    // Compared exactly, without a tolerance: the same draws must give the same floats. The check
    // after it keeps this from passing merely because the pellets all fly one way.
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0][0], runs[0][1]) << "the pellets spread";
}

TEST_F(ShootModuleTest, APeerReplaysTheSentShotFromItsPayload) {
    struct Case {
        const char* name;
        const char* id;
        float projectiles;
        size_t payload;
    };
    // The last number is the size of the record in bytes: 37 in the multishot layout and 33 in the
    // single-shot one.
    const Case cases[] = {{"shotgun", "RangedShotgunSPAS12", 6, 37},
                          {"rifle", "RangedRifleMP5", 1, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Define({c.id, c.projectiles, 1, 0.1f});
        RangedWeapon* sender = Hold(c.id, local);
        // The copy has fired nothing, so its own spread is still unraised. If the shotgun's
        // directions match, the replay must have used the spread in the record and not the copy's.
        RangedWeapon* copy = Hold(c.id, remote);
        Module(sender)->StartShooting();  // raises the spread to 0.2 for the next shot
        const std::vector<Vector3> sent = Fired([&] { Module(sender)->StartShooting(); });
        // The module reuses one record for all its shots, so this holds the second shot, the one
        // whose directions were captured.
        const std::vector<uint8_t> bytes = Module(sender)->ShotPacket().ToBytes();
        ASSERT_EQ(bytes.size(), c.payload);

        // Filled from the bytes alone, so the replay can use only what survives the trip to a
        // peer.
        ShotPacketParameter received;
        std::string error;
        ASSERT_TRUE(received.FromBytes(bytes, error)) << error;
        // Only the multishot layout carries the spread: a lone bullet travels
        // with its spread-turned direction instead.
        EXPECT_FLOAT_EQ(received.Spread, c.projectiles > 1 ? 0.2f : 0.0f);
        const int ammo = copy->Ammo()->GetRemainingBullets();
        // Handed straight to the copy's module without a packet manager, so guns left over from
        // the previous case do not take part.
        const std::vector<Vector3> replayed =
            Fired([&] { Module(copy)->PacketReceivedFromServer(received); });
        ASSERT_EQ(replayed.size(), sent.size());
        for (size_t k = 0; k < sent.size(); ++k)
            EXPECT_LT(Vector3::Distance(replayed[k], sent[k]), 1e-4f) << k;
        EXPECT_EQ(copy->Ammo()->GetRemainingBullets(), ammo) << "a replay consumes no ammo";
    }
}

TEST_F(ShootModuleTest, ACriticalShotsFirstPelletFliesStraight) {
    Define({"RangedShotgunSPAS12", 6, 1, 0.1f});
    RangedWeapon* shotgun = Hold("RangedShotgunSPAS12", local);
    CriticUser user;
    user.critic = true;
    shotgun->SetWeaponUser(&user);
    // Taken before the shot, as the unspread line that the first pellet is measured against.
    const Vector3 aim = shotgun->GetNextShootDirection(false).first;
    const std::vector<Vector3> shots = Fired([&] { Module(shotgun)->StartShooting(); });
    ASSERT_EQ(shots.size(), 6u);
    // The two limits lie a factor of ten apart: the first pellet must be within 1e-5 of the aim
    // and the second more than 1e-4 away. A shot without spread would therefore fail the second
    // check.
    EXPECT_LT(Vector3::Distance(shots[0], aim), 1e-5f);
    EXPECT_GT(Vector3::Distance(shots[1], aim), 1e-4f);
    // The user lives on this function's stack while the weapon stays until teardown, so the weapon
    // has to let go of it here.
    shotgun->ReleaseWeaponUser(&user);
}

// The layout follows the definition's base count, whatever modifiers do to
// the shot, so the reader (which sees only the definition) reads it right.
TEST_F(ShootModuleTest, ModifiersThatMoveTheCountAcrossOneKeepTheDefinitionsLayout) {
    struct Case {
        const char* id;
        float base;
        float modified;
        size_t payload;
    };
    // The two cases cross one in opposite directions: the rifle goes from 1 up to 3 and keeps 33
    // bytes, the shotgun from 6 down to 1 and keeps 37.
    const Case cases[] = {{"RangedRifleMP5", 1, 3, 33}, {"RangedShotgunSPAS12", 6, 1, 37}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Define({c.id, c.base, 1, 0.1f});
        RangedWeapon* weapon = Hold(c.id, local);
        ActorStat* count = weapon->GetComponent<ActorStatModule>()->GetActorStat(
            ActorStatTypes::ProjectilesPerShot, true);
        // The modifier adds the difference: 3 - 1 = 2 for the rifle and 1 - 6 = -5 for the
        // shotgun.
        count->AddActorStatModifier(MakeActorStatModifier(
            ActorStatTypes::ProjectilesPerShot, ActorStatOperators::Add, c.modified - c.base));
        // Makes sure that the module sees the modified count; otherwise the layout checks below
        // would pass without testing a change.
        ASSERT_EQ(Module(weapon)->Burst().ProjectilesPerShot(), static_cast<int>(c.modified));
        const std::vector<Vector3> shots = Fired([&] { Module(weapon)->StartShooting(); });
        // The number of projectiles follows the modified count, while the payload checked next
        // follows the base count.
        EXPECT_EQ(shots.size(), static_cast<size_t>(c.modified));
        const std::vector<uint8_t> bytes = Module(weapon)->ShotPacket().ToBytes();
        EXPECT_EQ(bytes.size(), c.payload);
        ShotPacketParameter received;
        std::string error;
        EXPECT_TRUE(received.FromBytes(bytes, error)) << error;
    }
}

TEST_F(ShootModuleTest, AReceivedShotIsReplayedOnlyByTheShootersOwnWeapon) {
    // Both guns are defined because the shotgun's id is used as a mismatch in the table and the
    // gun itself is held at the end.
    Define({"RangedRifleMP5", 1, 1, 0.1f});
    Define({"RangedShotgunSPAS12", 6, 1, 0.1f});
    RangedWeapon* copy = Hold("RangedRifleMP5", remote);
    // Written by hand instead of fired, so that each case can change a single field of an
    // otherwise acceptable shot.
    ShotPacketParameter shot;
    shot.ShooterId = 7;
    shot.WeaponId = ItemIds::RangedRifleMP5;
    shot.ShotDirection = Vector3(0.0f, 0.0f, 1.0f);
    struct Case {
        const char* name;
        int shooter;
        ItemIds weapon;
        EquippedStates held;
        bool hasTarget;
        size_t fired;
        const char* log;
    };
    // In the expected error, 3 and 7 are the item ids of the shotgun and the rifle; that 7 is not
    // the shooter's id, which happens to be equal. Target 42 is not registered with the match, so
    // its case fires the bullet and only warns.
    const Case cases[] = {
        {"another shooter", 8, ItemIds::RangedRifleMP5, EquippedStates::Primary, false, 0, ""},
        {"holstered", 7, ItemIds::RangedRifleMP5, EquippedStates::Secondary, false, 0, ""},
        {"another weapon", 7, ItemIds::RangedShotgunSPAS12, EquippedStates::Primary, false, 0,
         "[ERROR] We are receiving shots from a weapon 3 that its different to the equipped one "
         "7 in Shooter"},
        {"a target that is gone", 7, ItemIds::RangedRifleMP5, EquippedStates::Primary, true, 1,
         "[WARNING] Received a shot with a target but it doesn't exist. TargetId: 42 "},
        {"the shooter's weapon", 7, ItemIds::RangedRifleMP5, EquippedStates::Primary, false, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, because the holstered one leaves the weapon as Secondary and
        // the cases after it need Primary.
        copy->OnEquipped(c.held);
        shot.ShooterId = c.shooter;
        shot.WeaponId = c.weapon;
        shot.HasTarget = c.hasTarget;
        shot.TargetId = 42;
        platform::LogCapture log;
        const std::vector<Vector3> fired =
            Fired([&] { Module(copy)->PacketReceivedFromServer(shot); });
        EXPECT_EQ(fired.size(), c.fired);
        if (c.fired == 1) {
            // Exact equality, as the received direction is used as it stands and is not turned by
            // the copy's own spread.
            EXPECT_EQ(fired[0], shot.ShotDirection) << "a lone replayed bullet is not spread";
        }
        // An empty text means that the log is not checked in that case, not that it has to be
        // silent.
        if (*c.log != '\0') {
            EXPECT_TRUE(log.Contains(c.log));
        }
    }

    // A target the match knows that this device has not made yet (a
    // creature far from its survivor) is no fault: the bullet flies on
    // without it and nothing is logged.
    {
        MatchEntityData far;
        far.id = 43;
        far.localId = "ZM43";
        far.type = ItemIds::ZombieMale0;
        ServerEntities::FakeEntityModification(far);
        ASSERT_NE(ServerEntities::GetPendingEntityByServerId(43), nullptr);
        shot.TargetId = 43;
        platform::LogCapture log;
        const std::vector<Vector3> fired =
            Fired([&] { Module(copy)->PacketReceivedFromServer(shot); });
        EXPECT_EQ(fired.size(), 1u);
        EXPECT_FALSE(log.Contains("Received a shot with a target"));
    }

    // A multishot record has no room for a target: its flag alone names
    // none, so the replay warns of nothing.
    RangedWeapon* shotgun = Hold("RangedShotgunSPAS12", remote);
    shotgun->OnEquipped(EquippedStates::Primary);
    shot.ShooterId = 7;
    shot.WeaponId = ItemIds::RangedShotgunSPAS12;
    // Set by hand because this record does not come from a sender's weapon, which would have
    // chosen the layout itself.
    shot.Multishot = true;
    shot.HasTarget = true;
    shot.TargetId = 0;
    platform::LogCapture log;
    const std::vector<Vector3> fired =
        Fired([&] { Module(shotgun)->PacketReceivedFromServer(shot); });
    // One record stands for the whole shot, so a single packet brings out all six pellets.
    EXPECT_EQ(fired.size(), 6u);
    EXPECT_FALSE(log.Contains("Received a shot with a target"));
}

// The whole path between two devices: the sender's weapon writes the shot
// into the packet manager's Shot asset, and the bytes fed back into the
// manager reach the shooter's copy of the weapon, which fires the same
// projectiles. A payload the reader refuses replays nothing.
TEST_F(ShootModuleTest, AShotSentThroughTheMatchIsReplayedByThePeersCopy) {
    // Created before the guns, since a module takes up the manager's Shot asset while it is being
    // set up.
    auto* packets = GameObject::Create("Packets")->AddComponent<RTPacketManager>();
    std::vector<std::vector<uint8_t>> wire;
    packets->SetSender([&wire](RTOpCodes op, std::span<const uint8_t> bytes) {
        EXPECT_EQ(op, RTOpCodes::Shot);
        // The span is only a view of the sender's bytes, so they are copied to stay readable after
        // the callback returns.
        wire.emplace_back(bytes.begin(), bytes.end());
        return true;
    });
    const int64_t shotCode = static_cast<int64_t>(RTOpCodes::Shot);
    struct Case {
        const char* id;
        float projectiles;
        size_t payload;
    };
    const Case cases[] = {{"RangedShotgunSPAS12", 6, 37}, {"RangedRifleMP5", 1, 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Define({c.id, c.projectiles, 1, 0.1f});
        RangedWeapon* sender = Hold(c.id, local);
        RangedWeapon* copy = Hold(c.id, remote);
        // Drops the packets of the previous case, so that the count and the index below refer to
        // this gun alone.
        wire.clear();
        // An extra shot ahead of the measured one raises the spread, so the shotgun's record
        // carries a value other than zero. It is wire[0]; the shot compared below is wire[1].
        Module(sender)->StartShooting();
        const std::vector<Vector3> sent = Fired([&] { Module(sender)->StartShooting(); });
        ASSERT_EQ(wire.size(), 2u) << "every local shot goes out";
        ASSERT_EQ(wire[1].size(), c.payload);
        EXPECT_EQ(wire[1], Module(sender)->ShotPacket().ToBytes());

        const std::vector<Vector3> replayed =
            Fired([&] { packets->ReceivePacket(wire[1], shotCode, "peer", true); });
        // Equal counts also show that one weapon alone replays the packet, although the sender and
        // the copy share shooter id 7.
        ASSERT_EQ(replayed.size(), sent.size());
        for (size_t k = 0; k < sent.size(); ++k)
            EXPECT_LT(Vector3::Distance(replayed[k], sent[k]), 1e-4f) << k;
        EXPECT_EQ(wire.size(), 2u) << "a replay sends nothing";

        std::vector<uint8_t> broken = wire[1];
        // One byte too many is enough for the reader to refuse the payload, as it matches neither
        // layout's length.
        broken.push_back(0);
        platform::LogCapture log;
        // The capture starts after the good packet was handled, so the error checked next belongs
        // to the broken one.
        EXPECT_TRUE(Fired([&] { packets->ReceivePacket(broken, shotCode, "peer", true); }).empty());
        EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Packet of op code 3"));
        // Left as Primary, this shotgun would count as the shooter's held weapon when the rifle's
        // packet arrives, and would report a mismatch.
        copy->OnEquipped(EquippedStates::Secondary);  // out of the next case
    }
}

// A beam weapon: the stats of the guns above, a progressive load of 10 s
// and a pooled laser.
class ShootContinuousModuleTest : public ShootModuleTest {
protected:
    // `sounds`: further fields of the shoot module.
    RangedWeapon* HoldBeam(const std::string& sounds = "") {
        // The beam gun has no item of its own; its template below points to this rifle's item,
        // which supplies the stats.
        Define({"RangedRifleMP5", 1, 1, 0.1f});
        WriteFile("templates/Beam.json", R"({ "name": "Beam", "components": [
            { "type": "LaserProjectile", "m_poolQuantity": 2, "m_damageRateSeconds": 0.2 } ] })");
        // The extra fields are pasted in right after the module's type, so a non-empty text has to
        // begin with a comma.
        WriteFile("templates/BeamGun.json", R"({ "name": "BeamGun", "components": [
            { "type": "ActorStatModule" },
            { "type": "ProgressiveAmmo", "m_consumptionTime": 10 },
            { "type": "ShootContinuousModule" )" +
                                                sounds + R"( }, { "type": "SpreadController" },
            { "type": "RangedWeapon", "m_inventoryItemSO": "items/RangedRifleMP5",
              "m_projectile": "Beam", "m_maxBulletDistance": 20 } ] })");
        // Hold takes the name of a template, so it also accepts one that Define did not write.
        RangedWeapon* gun = Hold("BeamGun", local);
        // Placed away from the world origin, so a beam left at zero cannot pass for one at the
        // muzzle.
        gun->transform()->SetPosition(Vector3(1.0f, 1.5f, 0.0f));
        return gun;
    }
    // Filtered by template name, so that pellets flying at the same time would not be taken for
    // beams.
    std::vector<const BaseProjectile*> LiveBeams() const {
        std::vector<const BaseProjectile*> live;
        for (const auto& p : projectiles->ProjectileInstances())
            if (p->Active() && p->OriginalPrefabName() == "Beam")
                live.push_back(p.Get());
        return live;
    }
};

TEST_F(ShootContinuousModuleTest, AHeldBeamDrainsItsHeldTimeAndStaysOneProjectileAtTheMuzzle) {
    RangedWeapon* gun = HoldBeam();
    auto* module = dynamic_cast<ShootContinuousModule*>(gun->GetShootModule());
    ASSERT_NE(module, nullptr);
    const float full = gun->Ammo()->GetAmmoProgress();
    const int liveBefore = projectiles->ActiveCount();
    module->StartShooting();
    EXPECT_TRUE(module->IsShooting());
    // 100 frames of 0.02 s hold the trigger for 2 s, which is 0.2 of the 10 s load. The gun moves
    // 0.01 a frame and ends at x = 1.99.
    for (int frame = 0; frame < 100; ++frame) {
        // The holder moves: the beam follows the muzzle.
        gun->transform()->SetPosition(Vector3(1.0f + 0.01f * frame, 1.5f, 0.0f));
        module->CustomUpdate(0.02f, true);
        ASSERT_EQ(LiveBeams().size(), 1u) << frame;
    }
    const platform::Transform* muzzle = gun->GetDamageOriginTransform();
    EXPECT_LT(
        Vector3::Distance(module->LiveProjectile()->transform()->position(), muzzle->position()),
        1e-5f);
    EXPECT_NEAR(full - gun->Ammo()->GetAmmoProgress(), 0.2f, 1e-4f) << "2 s of a 10 s load";
    EXPECT_EQ(projectiles->ActiveCount(), liveBefore + 1);

    // Releasing the trigger stops the beam and gives the laser back.
    module->CustomUpdate(0.02f, false);
    EXPECT_FALSE(module->IsShooting());
    EXPECT_TRUE(LiveBeams().empty());
    EXPECT_EQ(module->LiveProjectile(), nullptr);
    // The manager's count is checked as well as the active flags, because a projectile that
    // switched itself off without the manager would leave the count too high.
    EXPECT_EQ(projectiles->ActiveCount(), liveBefore) << "counted out of the pool";
    EXPECT_NEAR(full - gun->Ammo()->GetAmmoProgress(), 0.2f, 1e-4f) << "a release drains nothing";

    // The pool serves the next beam again, and again only one.
    module->StartShooting();
    module->CustomUpdate(0.02f, true);
    EXPECT_EQ(LiveBeams().size(), 1u);
    module->StopShooting();
    module->StopShooting();  // a second stop changes nothing
    // Back to the starting count and not below it, so the second stop did not count the beam out
    // twice.
    EXPECT_EQ(projectiles->ActiveCount(), liveBefore);
}

TEST_F(ShootContinuousModuleTest, ItsClipsPlayIn3DOnTheNormalGroupAndTheLoopEndsWithTheBeam) {
    // Without a manager in the scene the module plays nothing, so it has to exist before the
    // shooting starts.
    GameObject::Create("Sounds")->AddComponent<SoundManager>();
    // Written before the gun is built, because the module loads its clips while its template is
    // being read.
    WriteFile("definitions/audio/beam.json", R"({ "assets": [
        { "id": "BeamStart", "type": "AudioClip", "m_length": 0.3 },
        { "id": "BeamHum", "type": "AudioClip", "m_length": 0.5 },
        { "id": "BeamEnd", "type": "AudioClip", "m_length": 0.3 } ] })");
    RangedWeapon* gun = HoldBeam(R"(, "m_startSound": "audio/BeamStart",
        "m_loopSound": "audio/BeamHum", "m_endSound": "audio/BeamEnd")");
    auto* module = dynamic_cast<ShootContinuousModule*>(gun->GetShootModule());
    ASSERT_NE(module, nullptr);
    // Finds the source now playing a clip, or null. It matches by asset address, so it relies on a
    // repeated load giving the same clip object that the module holds.
    const auto playing = [](const char* clip) -> platform::AudioSource* {
        const auto* wanted = platform::AssetDatabase::Load<platform::AudioClip>(clip);
        for (const auto& source : SoundManager::Instance()->GeneralPool().GetPool())
            if (source && source->clip() == wanted && source->isPlaying())
                return source.Get();
        return nullptr;
    };
    const platform::AudioMixerGroup* normal = SoundManager::Mixer().FindGroup("Normal");

    module->StartShooting();
    const Vector3 muzzle = gun->GetDamageOriginTransform()->position();
    for (const char* clip : {"audio/BeamStart", "audio/BeamHum"}) {
        SCOPED_TRACE(clip);
        platform::AudioSource* source = playing(clip);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->outputAudioMixerGroup(), normal);
        EXPECT_FLOAT_EQ(source->spatialBlend(), 1.0f);
        EXPECT_LT(Vector3::Distance(source->transform()->position(), muzzle), 1e-5f);
    }
    // Kept from before the release, since the search skips sources that have stopped and could not
    // find it afterwards.
    platform::AudioSource* hum = playing("audio/BeamHum");
    EXPECT_TRUE(hum->loop());

    // Released through the update, the way a weapon does it, so the passage to StopShooting is
    // tested too.
    module->CustomUpdate(0.02f, false);
    EXPECT_FALSE(hum->isPlaying());
    platform::AudioSource* end = playing("audio/BeamEnd");
    ASSERT_NE(end, nullptr);
    // The end clip plays at the module's own transform, unlike the other two, which play at the
    // damage origin.
    EXPECT_EQ(end->transform()->position(), module->transform()->position());
}

TEST_F(ShootContinuousModuleTest, TwoRunsOfOneSeedHoldTheSameBeam) {
    std::vector<std::pair<Vector3, Vector3>> runs;
    for (int run = 0; run < 2; ++run) {
        // Seeded before the gun is built, so both runs start from the same random state, including
        // its set-up.
        platform::Random::InitState(99);
        RangedWeapon* gun = HoldBeam();
        auto* module = dynamic_cast<ShootContinuousModule*>(gun->GetShootModule());
        module->StartShooting();
        module->CustomUpdate(0.1f, true);
        // Read before the stop, which clears the module's reference to the beam.
        const BaseProjectile* beam = module->LiveProjectile();
        ASSERT_NE(beam, nullptr);
        runs.emplace_back(beam->transform()->position(), beam->NormalizedDirection());
        // Gives the beam back, so that the second run starts with the pool as the first one found
        // it.
        module->StopShooting();
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// Every shot shakes the camera with the weapon's ShakeForce along the aim.
TEST_F(ShootModuleTest, EveryShotShakesTheCameraAlongTheAim) {
    Define({"RangedRifleMP5", 1, 1, 0.1f});
    auto* shake = GameObject::Create("Shake")->AddComponent<CameraShakeController>();
    constexpr float kFrame = 0.02f;
    // A wave that peaks one frame after the shot, felt everywhere: the offset
    // felt then is the impulse's velocity.
    auto* shots = GameObject::Create("Shots")->AddComponent<platform::ImpulseSource>();
    // 0.25 / 0.02 = 12.5 cycles per second, a period of 0.08 s. A quarter of it is one 0.02 s
    // frame, which is where a sine wave first peaks.
    shots->frequency = 0.25f / kFrame;
    // A long sustain keeps the wave at full strength when it is measured one frame later.
    shots->sustainTime = 10.0f;
    shots->decayTime = 0.0f;
    shots->impactRadius = 1000.0f;
    // Registered under Shots, the impulse type a burst module uses when its template names no
    // other.
    shake->SetImpulseSource(CameraImpulseType::Shots, shots);
    RangedWeapon* rifle = Hold("RangedRifleMP5", local);
    const Vector3 aim = rifle->GetNextShootDirection(false).first;
    Module(rifle)->StartShooting();
    // One frame takes the wave from zero to its peak; measured straight after the shot, the offset
    // would still be near zero.
    Frames(1, kFrame);
    Vector3 offset;
    platform::Quaternion rotation;
    ASSERT_TRUE(platform::CameraImpulse::GetImpulseAt(Vector3::zero(), false, 1, offset, rotation));
    EXPECT_LT(Vector3::Distance(offset, aim * 1.0f), 1e-3f) << "ShakeForce 1";
}
