// The ranged weapon's trigger machine, its shots and ammunition, reloads and
// the hit rule that queues a projectile's damage on its target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "actors/stats/ActorStat.h"
#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/BaseProjectile.h"
#include "combat/DamageDoerTesting.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/IDamageDoer.h"
#include "combat/IRangeWeaponListener.h"
#include "combat/InfiniteAmmo.h"
#include "combat/LeftHandAnchorPositionsController.h"
#include "combat/MagazineAmmo.h"
#include "combat/ProgressiveAmmo.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "combat/ShootBurstModule.h"
#include "combat/ShootModule.h"
#include "combat/WarmUpOrCooldownModule.h"
#include "combat/WeaponTestSupport.h"
#include "core/effects/ParticleSystemManager.h"
#include "core/pools/IPoolInstance.h"
#include "core/pools/Pool.h"
#include "core/pools/PoolManager.h"
#include "core/pools/Prefabs.h"
#include "core/pools/SceneObjectCreatePoolInfo.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/SpreadController.h"
#include "player/ToggleAimIK.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

struct Shooter : game::testing::TestDamageDoer {
    Shooter() {
        entityId = 7;
        damageFactor = 2.0f;
    }
};

class User : public IWeaponUser {
public:
    bool ready = true;
    int prepared = 0;
    std::string name = "aiming";
    bool IsReadyToShoot() override { return ready; }
    void PrepareShoot(PartialDamage&) override { ++prepared; }
    std::string GetWeaponUserName() const override { return name; }
    bool HasAmmoForReload() override { return true; }
};

class Listener : public platform::Component, public IRangeWeaponListener {
public:
    int shots = 0;
    std::vector<bool> reloads;  // reloadEnded per call
    void Shoot(const PartialDamage&) override { ++shots; }
    void ReloadingStateChanged(bool reloadEnded) override { reloads.push_back(reloadEnded); }
    void AmmoChanged(AmmoModule*, bool) override {}
    void OnSkillsChanged() override {}
    void StopBeingUsed() override {}
    GameObject* GetGameObject() const override { return gameObject(); }
};

class Armoured : public DamageTarget {
public:
    bool IsDead() const override { return false; }
    bool IsReady() const override { return true; }
    Vector3 GetDamageCenter() const override { return transform()->position(); }
    float GetHealth() const override { return 1.0f; }
    void OverrideHealth(float, bool) override {}
    // Armour takes half.
    float GetDamageQuantityReducedByArmor(float raw, DamageTypes, float) const override {
        return raw * 0.5f;
    }
    std::vector<Damage> received;
    const std::vector<Damage>& MergeDamageBuffer(std::vector<Damage>& buffer, float elapsed,
                                                 int& mergedCount) override {
        received.insert(received.end(), buffer.begin(), buffer.end());
        return DamageTarget::MergeDamageBuffer(buffer, elapsed, mergedCount);
    }
};

struct Stats {
    float ammo = 30.0f;
    float shotCount = 1.0f;
    float timeBetweenShots = 0.1f;
    float shootRatio = 0.0f;
    float reloadTime = 2.0f;
    float pointBlank = 1.0f;
};

class RangedWeaponTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteFile("definitions/stats/rifle.json",
                  game::testing::StatTypesFile(game::testing::RangedWeaponStats().Names()));
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        GameObject::Create("DamageManager")->AddComponent<DamageManager>();
        shooter = GameObject::Create("Shooter")->AddComponent<Shooter>();
    }
    void TearDown() override {
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    // A rifle with a magazine and a burst module, its stats on an item
    // definition of its own; `modules` adds components before the weapon,
    // `fields` adds weapon fields.
    RangedWeapon* Rifle(const Stats& s = {}, const std::string& modules = "",
                        const std::string& fields = "") {
        const auto stats = game::testing::RangedWeaponStats()
                               .Set("ReloadTime", s.reloadTime)
                               .Set("ShootRatio", s.shootRatio)
                               .Set("PointBlankDamageMultiplier", s.pointBlank)
                               .Set("AmmoQuantity", s.ammo)
                               .Set("ShotCount", s.shotCount)
                               .Set("TimeBetweenShotsInABurst", s.timeBetweenShots);
        const std::string id = "Rifle" + std::to_string(++rifles);
        WriteFile("definitions/items/" + id + ".json",
                  game::testing::RangedWeaponItem("RangedRifleMP5", "Assault", stats));
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");  // sees the new file
        WriteFile("templates/" + id + ".json",
                  R"({ "name": ")" + id + R"(", "components": [ { "type": "ActorStatModule" },
                       )" +
                      ammoModule + R"(, { "type": "ShootBurstModule" } )" + modules +
                      R"(, { "type": "RangedWeapon", "m_inventoryItemSO": "items/)" + id + "\"" +
                      fields + " } ] }");
        auto* rifle = platform::Instantiate(id)->GetComponent<RangedWeapon>();
        rifle->SetOwner(shooter);
        rifle->ReloadAmmo(1.0f, true);
        listener = rifle->gameObject()->AddComponent<Listener>();
        rifle->RegisterListener(listener);
        return rifle;
    }
    Armoured* Target(float x, float y, float z) {
        GameObject* go = GameObject::Create("Zombie");
        go->transform()->SetPosition(Vector3(x, y, z));
        auto* target = go->AddComponent<Armoured>();
        target->SetDamageGroup(DamageGroups::Zombie);
        target->Initialize(1.0f);
        return target;
    }

    // Fires one-shot bursts (ShootRatio 0) while held, up to `limit` updates;
    // the shots fired, the trigger released after.
    int FireUntilDry(RangedWeapon* rifle, int limit = 20) {
        const int before = listener->shots;
        for (int i = 0; i < limit && rifle->Ammo()->HasAmmo(); ++i)
            rifle->UpdateWeapon(0.02f, true);
        rifle->UpdateWeapon(0.02f, false);
        rifle->UpdateWeapon(0.02f, false);
        return listener->shots - before;
    }

    Shooter* shooter = nullptr;
    Listener* listener = nullptr;
    int rifles = 0;
    // The ammo component of the next Rifle().
    std::string ammoModule = R"({ "type": "MagazineAmmo" })";
    User user;
};

// --- ammunition -----------------------------------------------------------------

TEST_F(RangedWeaponTest, AMagazineCountsWholeBulletsFromTheFraction) {
    struct Case {
        float capacity;
        float reload;
        float consume;
        std::string before;
        std::string after;
        float progressAfter;
    };
    const Case cases[] = {
        {30.0f, 0.5f, 1.0f, "15/30", "14/30", 14.0f / 30.0f},
        // 0.5 rounds half to even to 0 bullets, yet the fraction still fires.
        {2.0f, 0.25f, 1.0f, "0/2", "0/2", 0.0f},
        // A capacity from modifiers rounds up; 1.9 takes one bullet.
        {7.2f, 1.0f, 1.9f, "7/8", "6/8", 6.0f / 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        Stats s;
        s.ammo = c.capacity;
        AmmoModule* ammo = Rifle(s)->Ammo();
        ammo->Reload(c.reload);
        EXPECT_EQ(ammo->GetAmmoText(), c.before);
        EXPECT_TRUE(ammo->HasAmmo());
        ammo->ConsumeAmmo(c.consume);
        EXPECT_EQ(ammo->GetAmmoText(), c.after);
        EXPECT_FLOAT_EQ(ammo->GetAmmoProgress(), c.progressAfter);
    }
}

// The stack's fraction comes from saved files: a damaged value loads as an
// empty or a full weapon and never overflows the count or stores NaN.
TEST_F(RangedWeaponTest, ADamagedStoredFractionLoadsEmptyOrFull) {
    struct Case {
        const char* name;
        float stored;
        bool loaded;
        // Bullets beyond the capacity are cut back to it by the first shot.
        float progressAfterShot;
    };
    const Case cases[] = {
        {"NaN", std::numeric_limits<float>::quiet_NaN(), false, 0.0f},
        {"infinite", std::numeric_limits<float>::infinity(), true, 1.0f},
        {"huge", 1e30f, true, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmmoModule* magazine = Rifle()->Ammo();
        magazine->Reload(c.stored);
        EXPECT_EQ(magazine->HasAmmo(), c.loaded);
        magazine->ConsumeAmmo(1.0f);
        EXPECT_FLOAT_EQ(magazine->GetAmmoProgress(), c.progressAfterShot);

        auto* beam = GameObject::Create("Beam")->AddComponent<ProgressiveAmmo>();
        beam->Reload(c.stored);
        beam->ConsumeAmmo(1.0f);
        EXPECT_FALSE(std::isnan(beam->GetAmmoProgress()));
        EXPECT_EQ(beam->HasAmmo(), c.loaded);
    }
}

TEST_F(RangedWeaponTest, AMagazineWithoutStatsKeepsItsCountAndReadsACapacityOfOne) {
    platform::LogCapture log;
    auto* ammo = GameObject::Create("Loose")->AddComponent<MagazineAmmo>();
    ammo->Reload(0.5f);
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "[ERROR] Actor Stat Module not found."));
    EXPECT_FLOAT_EQ(ammo->GetAmmoProgress(), 0.5f);
    EXPECT_EQ(ammo->GetRemainingBullets(), 0);
    EXPECT_EQ(ammo->GetMaxAmmo(), MagazineAmmo::AMMO_QUANTITY_DEFAULT);
}

TEST_F(RangedWeaponTest, ProgressiveAndInfiniteAmmunition) {
    auto* beam = GameObject::Create("Beam")->AddComponent<ProgressiveAmmo>();
    beam->Reload(1.0f);
    beam->ConsumeAmmo(2.5f);
    EXPECT_EQ(beam->GetAmmoText(), "50%");
    EXPECT_EQ(beam->GetRemainingBullets(), 1);
    beam->ConsumeAmmo(2.46f);  // 0.8 % left
    EXPECT_EQ(beam->GetRemainingBullets(), 0);
    EXPECT_TRUE(beam->HasAmmo());
    beam->ConsumeAmmo(1.0f);
    EXPECT_FALSE(beam->HasAmmo());

    auto* endless = GameObject::Create("Endless")->AddComponent<InfiniteAmmo>();
    endless->ConsumeAmmo(1000.0f);
    EXPECT_EQ(endless->GetAmmoText(), "\xE2\x88\x9E");
    EXPECT_TRUE(endless->HasAmmo());
    EXPECT_EQ(endless->GetRemainingBullets(), 1);
    EXPECT_EQ(endless->GetMaxAmmo(), 1);
}

TEST_F(RangedWeaponTest, MissingModulesAreReplacedByInfiniteAmmoAndABurstModule) {
    WriteFile("templates/Bare.json",
              R"({ "name": "Bare", "components": [ { "type": "RangedWeapon" } ] })");
    platform::LogCapture log;
    auto* bare = platform::Instantiate("Bare")->GetComponent<RangedWeapon>();
    bare->SetOwner(shooter);
    EXPECT_NE(dynamic_cast<InfiniteAmmo*>(bare->Ammo()), nullptr);
    EXPECT_NE(dynamic_cast<ShootBurstModule*>(bare->GetShootModule()), nullptr);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] All weapons need a ShootModule component added. Adding "
                             "ShootBurstModule as default"));
}

// Each kind of ammunition fired through the weapon until it stops (each shot
// takes one bullet, or one second of a beam), then refilled part way and
// fully, as the reload step and the stack's restore do.
TEST_F(RangedWeaponTest, EachAmmunitionFiresUntilEmptyAndRefillsByFraction) {
    struct Case {
        const char* name;
        const char* ammo;
        float restored;  // the stack's fraction, restored silently at equip
        int shots;       // fired before the weapon runs dry (20: never dry)
        float partial;
        std::string partialText;
        int partialShots;
        std::string fullText;
        int fullShots;
    };
    const std::string infinity = "\xE2\x88\x9E";
    const Case cases[] = {
        {"full magazine", R"({ "type": "MagazineAmmo" })", 1.0f, 5, 0.4f, "2/5", 2, "5/5", 5},
        // 0.6 of 5 is 3 bullets; 0.5 rounds half to even to 2.
        {"part magazine", R"({ "type": "MagazineAmmo" })", 0.6f, 3, 0.5f, "2/5", 2, "5/5", 5},
        // 2.5 s of a 5 s load: the last shot drives it below 0, so three.
        {"beam", R"({ "type": "ProgressiveAmmo", "m_consumptionTime": 5 })", 1.0f, 5, 0.5f, "50%",
         3, "100%", 5},
        {"endless", R"({ "type": "InfiniteAmmo" })", 1.0f, 20, 0.5f, infinity, 20, infinity, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stats s;
        s.ammo = 5.0f;
        ammoModule = c.ammo;
        RangedWeapon* rifle = Rifle(s);
        rifle->SetWeaponUser(&user);
        rifle->ReloadAmmo(c.restored, true);
        EXPECT_EQ(FireUntilDry(rifle), c.shots);
        if (c.shots < 20) {
            EXPECT_FALSE(rifle->Ammo()->HasAmmo());
            EXPECT_FLOAT_EQ(rifle->Ammo()->GetAmmoProgress(), 0.0f);
        }
        EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);

        rifle->ReloadAmmo(c.partial, false);
        EXPECT_EQ(rifle->Ammo()->GetAmmoText(), c.partialText);
        EXPECT_EQ(FireUntilDry(rifle), c.partialShots);

        rifle->ReloadStart(1.0f);
        rifle->ReloadAmmo(1.0f, true);
        rifle->ReloadEnd();
        EXPECT_EQ(rifle->Ammo()->GetAmmoText(), c.fullText);
        EXPECT_FLOAT_EQ(rifle->Ammo()->GetAmmoProgress(), 1.0f);
        EXPECT_EQ(FireUntilDry(rifle), c.fullShots);
    }
}

TEST_F(RangedWeaponTest, ACapacityChangedBySkillsKeepsTheLoadedFraction) {
    RangedWeapon* rifle = Rifle();  // 30 rounds
    rifle->ReloadAmmo(0.5f, true);
    EXPECT_EQ(rifle->Ammo()->GetAmmoText(), "15/30");
    ActorStat* capacity =
        rifle->GetActorStatModule()->GetActorStat(ActorStatTypes::AmmoQuantity, true);
    ASSERT_NE(capacity, nullptr);
    SerializableActorStats smaller{capacity->ActorStatSo(), 20.0f};
    capacity->UpdateData(smaller);
    rifle->OnSkillsChanged();
    EXPECT_EQ(rifle->Ammo()->GetAmmoText(), "10/20");
    EXPECT_FLOAT_EQ(rifle->Ammo()->GetAmmoProgress(), 0.5f);
}

// A capacity brought to 0 must not turn the stored fraction into NaN.
TEST_F(RangedWeaponTest, AMagazineOfNoCapacityEmptiesInsteadOfStoringNaN) {
    Stats s;
    s.ammo = 0.0f;
    AmmoModule* ammo = Rifle(s)->Ammo();
    ammo->Reload(1.0f);
    EXPECT_EQ(ammo->GetAmmoText(), "0/0");
    EXPECT_TRUE(ammo->HasAmmo()) << "the fraction alone decides";
    ammo->ConsumeAmmo(1.0f);
    EXPECT_FLOAT_EQ(ammo->GetAmmoProgress(), 0.0f);
    EXPECT_FALSE(ammo->HasAmmo());
}

// --- the trigger machine ------------------------------------------------------

TEST_F(RangedWeaponTest, APressFiresInTheSameUpdateAndEachShotTakesABullet) {
    RangedWeapon* rifle = Rifle();
    rifle->SetWeaponUser(&user);
    rifle->UpdateWeapon(0.02f, true);
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Shooting);
    EXPECT_EQ(listener->shots, 1);
    EXPECT_EQ(user.prepared, 1);
    EXPECT_EQ(rifle->Ammo()->GetRemainingBullets(), 29);
    // ShootRatio 0: each update while held starts the next one-shot burst.
    rifle->UpdateWeapon(0.02f, true);
    rifle->UpdateWeapon(0.02f, true);
    EXPECT_EQ(listener->shots, 3);
    EXPECT_EQ(rifle->Ammo()->GetRemainingBullets(), 27);
    rifle->UpdateWeapon(0.02f, false);
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);
}

TEST_F(RangedWeaponTest, ABurstCompletesAfterTheReleaseAtItsOwnPace) {
    Stats s;
    s.shotCount = 3;
    s.timeBetweenShots = 0.125f;
    s.shootRatio = 1.0f;
    RangedWeapon* rifle = Rifle(s);
    rifle->SetWeaponUser(&user);
    rifle->UpdateWeapon(0.0625f, true);  // shot at 0
    EXPECT_EQ(listener->shots, 1);
    rifle->UpdateWeapon(0.0625f, false);
    EXPECT_EQ(listener->shots, 1);
    rifle->UpdateWeapon(0.0625f, false);  // 0.125 after the start
    EXPECT_EQ(listener->shots, 2);
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Shooting);
    // One late frame fires one shot; the burst is over and the released
    // trigger lets the weapon rest.
    rifle->UpdateWeapon(0.25f, false);
    EXPECT_EQ(listener->shots, 3);
    rifle->UpdateWeapon(0.0625f, false);
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);
    // Held again, the next burst waits for the shoot ratio since the last start.
    rifle->UpdateWeapon(0.0625f, true);
    EXPECT_EQ(listener->shots, 3);
    rifle->UpdateWeapon(0.5f, true);
    EXPECT_EQ(listener->shots, 4);
    EXPECT_EQ(rifle->Ammo()->GetRemainingBullets(), 26);
}

TEST_F(RangedWeaponTest, AnUnreadyUserHoldsTheWeaponReady) {
    RangedWeapon* rifle = Rifle();
    user.ready = false;
    rifle->SetWeaponUser(&user);
    rifle->UpdateWeapon(0.02f, true);
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::ReadyToShoot);
    EXPECT_EQ(listener->shots, 0);
    user.ready = true;
    rifle->UpdateWeapon(0.02f, true);
    EXPECT_EQ(listener->shots, 1);
}

TEST_F(RangedWeaponTest, DryPullsGiveFeedbackOncePerPressAndAskForAReload) {
    struct Case {
        const char* fields;
        bool asksAfterTwo;
    };
    const Case cases[] = {{"", true}, {R"(, "m_emptyShootToActiveAutoReload": 0)", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        RangedWeapon* rifle = Rifle({}, "", c.fields);
        rifle->ReloadAmmo(0.0f, true);
        rifle->SetWeaponUser(&user);
        rifle->UpdateWeapon(0.02f, true);
        rifle->UpdateWeapon(0.02f, true);  // held: nothing more
        EXPECT_EQ(rifle->EmptyShoots(), 1);
        EXPECT_FALSE(rifle->AutoReloadNow());
        rifle->UpdateWeapon(0.02f, false);
        rifle->UpdateWeapon(0.02f, true);
        EXPECT_EQ(rifle->EmptyShoots(), 2);
        EXPECT_EQ(rifle->AutoReloadNow(), c.asksAfterTwo);
        EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);
        EXPECT_EQ(listener->shots, 0);
    }
}

TEST_F(RangedWeaponTest, RunningDryWhileShootingCountsADryPullOnlyForTheHeldButton) {
    struct Case {
        const char* control;
        int dryPulls;
    };
    const Case cases[] = {{"ShootButtonPressed", 1}, {"AimRelease", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        Stats s;
        s.ammo = 2;
        RangedWeapon* rifle =
            Rifle(s, "", std::string(R"(, "m_weaponControlTypes": ")") + c.control + "\"");
        rifle->SetWeaponUser(&user);
        rifle->UpdateWeapon(0.02f, true);
        rifle->UpdateWeapon(0.02f, true);
        EXPECT_FALSE(rifle->Ammo()->HasAmmo());
        rifle->UpdateWeapon(0.02f, true);
        EXPECT_EQ(listener->shots, 2);
        EXPECT_EQ(rifle->EmptyShoots(), c.dryPulls);
        EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);
    }
}

TEST_F(RangedWeaponTest, AWarmUpDelaysTheFirstShotAndAReleaseCancelsIt) {
    const std::string warmUp = R"(, { "type": "WarmUpOrCooldownModule", "m_durationSecs": 0.5 })";
    RangedWeapon* rifle = Rifle({}, warmUp);
    rifle->SetWeaponUser(&user);
    rifle->UpdateWeapon(0.125f, true);  // started
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::WarmingUp);
    rifle->UpdateWeapon(0.25f, true);
    rifle->UpdateWeapon(0.125f, false);  // released before the end
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);
    EXPECT_FALSE(rifle->WarmUpModule()->HasStarted());

    rifle->UpdateWeapon(0.125f, true);  // started again
    for (int i = 0; i < 4; ++i)
        rifle->UpdateWeapon(0.125f, true);
    EXPECT_EQ(listener->shots, 0);
    rifle->UpdateWeapon(0.125f, true);  // ended: ready, shooting
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Shooting);
    EXPECT_EQ(listener->shots, 1);
}

TEST_F(RangedWeaponTest, ACoolDownRunsOutBeforeIdleUnlessTheTriggerReturns) {
    const std::string coolDown =
        R"(, { "type": "WarmUpOrCooldownModule", "m_isWarmUp": false, "m_durationSecs": 0.25 })";
    RangedWeapon* rifle = Rifle({}, coolDown);
    rifle->SetWeaponUser(&user);
    rifle->UpdateWeapon(0.125f, true);
    rifle->UpdateWeapon(0.125f, false);  // cool-down starts
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::CoolingDown);
    rifle->UpdateWeapon(0.125f, true);  // back to shooting at once
    EXPECT_EQ(listener->shots, 2);
    rifle->UpdateWeapon(0.125f, false);  // a fresh cool-down
    rifle->UpdateWeapon(0.125f, false);
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::CoolingDown);
    rifle->UpdateWeapon(0.125f, false);
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);
}

TEST_F(RangedWeaponTest, WeaponUsersAreHandedOverExplicitly) {
    RangedWeapon* rifle = Rifle();
    User other;
    other.name = "other";
    platform::LogCapture log;
    rifle->SetWeaponUser(&user);
    rifle->SetWeaponUser(&other);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Before set a new Weapon user you should release the current "
                             "one aiming mew other"));
    rifle->ReleaseWeaponUser(&user);
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] You are releasing the weapon user but there is one already "
                             "set. Current: other New: aiming"));
    EXPECT_EQ(rifle->WeaponUser(), nullptr);
}

// --- reloads ------------------------------------------------------------------

TEST_F(RangedWeaponTest, ReloadStatesNotifyOnceAndRefuseTheWrongOrder) {
    RangedWeapon* rifle = Rifle();
    std::vector<std::pair<bool, float>> events;
    rifle->ReloadEvent.Subscribe(
        &events, [&](bool started, float time) { events.emplace_back(started, time); });
    platform::LogCapture log;
    rifle->ReloadEnd();
    EXPECT_TRUE(log.Contains(platform::LogType::Error,
                             "[ERROR] Can't finish a reload action in the current state: Idle"));
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);

    rifle->ReloadStart(2.0f);
    rifle->ReloadStart(2.0f);
    EXPECT_TRUE(
        log.Contains(platform::LogType::Error, "[ERROR] Can't start a reload while reloading."));
    rifle->SetWeaponUser(&user);
    rifle->UpdateWeapon(0.1f, true);  // a reload ignores the trigger
    EXPECT_EQ(listener->shots, 0);
    rifle->ReloadEnd();
    EXPECT_EQ(rifle->WeaponState(), WeaponStates::Idle);
    EXPECT_EQ(listener->reloads, (std::vector<bool>{false, true}));
    EXPECT_EQ(events, (std::vector<std::pair<bool, float>>{{true, 2.0f}, {false, 0.0f}}));
}

TEST_F(RangedWeaponTest, AReloadClearsTheDryPulls) {
    RangedWeapon* rifle = Rifle();
    rifle->ReloadAmmo(0.0f, true);
    rifle->SetWeaponUser(&user);
    rifle->UpdateWeapon(0.02f, true);
    rifle->UpdateWeapon(0.02f, false);
    rifle->UpdateWeapon(0.02f, true);
    ASSERT_TRUE(rifle->AutoReloadNow());
    rifle->ReloadStart(1.0f);
    rifle->ReloadEnd();
    EXPECT_EQ(rifle->EmptyShoots(), 0);
}

TEST_F(RangedWeaponTest, ReloadTimeIsPerMissingBulletWhenLoadingOneByOne) {
    Stats s;
    s.ammo = 8;
    s.reloadTime = 0.5f;
    RangedWeapon* whole = Rifle(s);
    whole->ReloadAmmo(5.0f / 8.0f, true);
    EXPECT_FLOAT_EQ(whole->GetTotalReloadTime(), 0.5f);
    RangedWeapon* shotgun = Rifle(s, "", R"(, "m_reloadBulletsOneByOne": true)");
    shotgun->ReloadAmmo(5.0f / 8.0f, true);
    EXPECT_FLOAT_EQ(shotgun->GetTotalReloadTime(), 1.5f);
}

// --- the hit rule -------------------------------------------------------------

TEST_F(RangedWeaponTest, HitForceBandsPickTheNarrowestThatHoldsTheTarget) {
    RangedWeapon* rifle = Rifle({}, "", R"(, "m_hitForcesByDistances": [
        { "m_distanceMeters": 10, "m_forceType": "Light" },
        { "m_distanceMeters": 5, "m_forceType": "KnockBack" } ])");
    struct Case {
        float distance;
        HitForceTypes force;
    };
    const Case cases[] = {{3.0f, HitForceTypes::KnockBack},
                          {7.0f, HitForceTypes::Light},
                          {12.0f, HitForceTypes::LightAdditive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        EXPECT_EQ(rifle->GetHitForceTypeByDistance(*Target(c.distance, 9.0f, 0.0f)), c.force);
    }
}

TEST_F(RangedWeaponTest, AHitQueuesTheArmourReducedDamageOnItsTarget) {
    Stats s;
    s.pointBlank = 1.5f;
    RangedWeapon* rifle = Rifle(s);
    struct Case {
        Vector3 at;
        float raw;  // owner doubles 10; point blank adds half again
    };
    const Case cases[] = {{{2.0f, 0.0f, 0.0f}, 30.0f},
                          {{2.5f, 0.0f, 0.0f}, 20.0f},
                          {{0.0f, 6.0f, 0.0f}, 30.0f}};  // straight above
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.x);
        Armoured* target = Target(c.at.x, c.at.y, c.at.z);
        const PartialDamage partial = rifle->GeneratePartialDamage();
        const std::optional<Damage> damage =
            rifle->DoDamage(partial, c.at, Vector3(1.0f, 0.0f, 0.0f), target);
        ASSERT_TRUE(damage.has_value());
        EXPECT_FLOAT_EQ(damage->RawDamageQuantity(), c.raw);
        EXPECT_FLOAT_EQ(damage->DamageReducedByArmor(), 10.0f);
        EXPECT_EQ(damage->DamageDoerId(), 7);
        ASSERT_EQ(target->DamageBufferSize(), 1);
        EXPECT_EQ(target->DamageBuffer()[0].AttackId(), partial.AttackId);
    }
    EXPECT_FALSE(
        rifle->DoDamage(rifle->GeneratePartialDamage(), Vector3::zero(), Vector3::zero(), nullptr)
            .has_value());
}

TEST_F(RangedWeaponTest, DamageFollowsTheWeaponsCurveOfDistance) {
    RangedWeapon* rifle =
        Rifle({}, "", R"(, "m_damageModifierByDistance": [[0, 1], [10, 1], [20, 0.5]])");
    struct Case {
        float distance;
        float raw;  // the owner doubles 10
    };
    const Case cases[] = {{5.0f, 20.0f}, {15.0f, 15.0f}, {20.0f, 10.0f}, {30.0f, 10.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Armoured* target = Target(c.distance, 0.0f, 0.0f);
        const std::optional<Damage> damage =
            rifle->DoDamage(rifle->GeneratePartialDamage(), Vector3(c.distance, 0.0f, 0.0f),
                            Vector3(1.0f, 0.0f, 0.0f), target);
        ASSERT_TRUE(damage.has_value());
        EXPECT_FLOAT_EQ(damage->RawDamageQuantity(), c.raw);
        EXPECT_FLOAT_EQ(damage->DamageReducedByArmor(), c.raw * 0.5f);
    }
}

// The aim controller's values come from the weapon's stats; the spread angle
// adds what the spread controller has grown by the shots.
TEST_F(RangedWeaponTest, AimAssistCriticalAimAndSpreadReadTheWeaponsStats) {
    WriteFile("definitions/spread/Rifle.json", R"({ "type": "SpreadSO",
        "m_spreadCurve": [[0, 0], [1, 1]], "m_delayToDecreaseSpread": 10,
        "m_angleSegments": 1 })");
    platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
    shooter->gameObject()->AddComponent<ToggleAimIK>();
    RangedWeapon* rifle =
        Rifle({}, R"(, { "type": "SpreadController", "m_spreadSO": "spread/Rifle" })");
    EXPECT_FLOAT_EQ(rifle->GetAimAssistValue(), 1.0f);
    EXPECT_FLOAT_EQ(rifle->GetCriticalMultiplier(), 2.0f);
    EXPECT_EQ(rifle->GetMaxConsecutiveCritics(), 1);
    EXPECT_FLOAT_EQ(rifle->CriticalAimTime(), 0.0f) << "AimTimeForCritic is optional";
    EXPECT_FLOAT_EQ(rifle->GetMaxSpread(), 3.0f);
    EXPECT_EQ(rifle->GetNumberOfShotsPerMaxSpread(), 5);
    EXPECT_EQ(rifle->GetNumberOfProjectiles(), 1);
    ASSERT_NE(rifle->Spread(), nullptr);
    ASSERT_TRUE(rifle->Spread()->Initialized()) << "the owner has an aiming IK";
    EXPECT_FLOAT_EQ(rifle->GetSpreadAngleValue(), 1.0f);

    rifle->SetWeaponUser(&user);
    rifle->UpdateWeapon(0.02f, true);
    rifle->UpdateWeapon(0.02f, true);
    rifle->UpdateWeapon(0.02f, false);
    ASSERT_EQ(listener->shots, 2);
    // Two of five shots to the maximum.
    EXPECT_NEAR(rifle->Spread()->CurrentSpreadNormalized(), 2.0f / 5.0f, 1e-4f);
    EXPECT_GT(rifle->Spread()->CurrentSpread(), 0.0f);
    EXPECT_FLOAT_EQ(rifle->GetSpreadAngleValue(), 1.0f + rifle->Spread()->CurrentSpread());
    EXPECT_FLOAT_EQ(rifle->GetSpreadStatValue(), 1.0f);
}

// The reload step's throw: the empty magazine appears at the anchor with a
// spin about the world's up axis, and the anchor bursts one particle per
// round of the magazine, from the effect cached when the weapon was made.
TEST_F(RangedWeaponTest, TheEmptyMagazineDropsAtTheAnchorSpinningWithItsParticles) {
    auto* pools = GameObject::Create("Pools")->AddComponent<PoolManager>();
    auto* particles = GameObject::Create("Effects")->AddComponent<ParticleSystemManager>();
    WriteFile("templates/EmptyClip.json", R"({ "name": "EmptyClip", "components": [
        { "type": "Rigidbody", "useGravity": false, "angularDrag": 0 },
        { "type": "BoxCollider" }, { "type": "SceneObjectPoolInstance" },
        { "type": "SceneObjectCreatePoolInfo", "m_defaultPoolSize": 2 } ] })");
    WriteFile("templates/ClipDust.json", R"({ "name": "ClipDust", "components": [
        { "type": "ParticleSystem", "playOnAwake": false, "startLifetime": 100,
          "rateOverTime": 0, "maxParticles": 1000 },
        { "type": "ParticleBurstQuantity", "burstQuantity": 1 } ] })");
    GameObject* clipPrefab = Prefabs::Get("EmptyClip");
    ASSERT_NE(clipPrefab, nullptr);
    pools->CreatePool(*clipPrefab->GetComponent<SceneObjectCreatePoolInfo>());
    RangedWeapon* rifle = Rifle({}, "", R"(, "m_hasMagazineClipPrefab": true,
        "m_magazineClipPrefab": "EmptyClip", "m_magazineParticle": "ClipDust",
        "m_magazineAnchor": ".")");
    GameObject* dust = Prefabs::Get("ClipDust");
    ASSERT_EQ(particles->ParticleObjectReferences().count(dust->GetInstanceID()), 1u)
        << "cached at creation";
    rifle->transform()->SetPositionAndRotation(Vector3(1.0f, 2.0f, 3.0f),
                                               platform::Quaternion::Euler(90.0f, 0.0f, 0.0f));

    rifle->DropEmptyMagazine();
    GameObject* clip = nullptr;
    for (IPoolInstance* instance : pools->GetPool("EmptyClip")->Instances())
        if (instance->GetSceneObject()->activeSelf())
            clip = instance->GetSceneObject();
    ASSERT_NE(clip, nullptr) << "taken from the pool";
    EXPECT_EQ(clip->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
    platform::Engine::RunFrame(0.02f);
    const Vector3 spin = clip->GetComponent<platform::Rigidbody>()->angularVelocity();
    EXPECT_GT(spin.y, 0.0f);
    EXPECT_NEAR(spin.x, 0.0f, 1e-3f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-3f);

    const auto& copy = particles->ParticleObjectReferences().at(dust->GetInstanceID());
    auto* system = copy.instantiatedObject->GetComponent<platform::ParticleSystem>();
    EXPECT_EQ(system->particleCount(), 30);
}

TEST_F(RangedWeaponTest, AHeldTriggerFiresABulletThatDamagesTheTargetAhead) {
    constexpr int kTargetLayer = 9;
    DamageManager::Instance()->SetHitDamageTargetsLayerMask(1 << kTargetLayer);
    auto* projectiles = GameObject::Create("Projectiles")->AddComponent<ProjectileManager>();
    WriteFile("templates/Bullet.json", R"({ "name": "Bullet", "components": [
        { "type": "BulletProjectile", "m_poolQuantity": 2, "m_speedMetersPerSecond": 50 } ] })");
    RangedWeapon* rifle = Rifle({}, "", R"(, "m_projectile": "Bullet", "m_maxBulletDistance": 20)");
    ASSERT_NE(rifle->Projectile(), nullptr);
    Armoured* target = Target(0.0f, 0.0f, 5.0f);
    target->gameObject()->SetLayer(kTargetLayer);
    target->gameObject()->AddComponent<platform::SphereCollider>()->SetRadius(0.3f);

    rifle->SetWeaponUser(&user);
    rifle->GetShootModule()->SetPriorityTarget(target);
    rifle->ToggleWeaponTrigger(true);
    platform::Engine::RunFrame(0.02f);
    rifle->ToggleWeaponTrigger(false);
    EXPECT_EQ(projectiles->ActiveCount(), 1);
    EXPECT_EQ(rifle->GetShootModule()->PriorityTarget(), nullptr) << "used by one shot only";
    bool homing = false;
    for (const auto& bullet : projectiles->ProjectileInstances())
        homing = homing || (bullet->Active() && bullet->FollowTargetMode());
    EXPECT_TRUE(homing) << "the aimed-at target was in the line of fire";
    platform::Engine::RunFrames(15, 0.02f);
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_FLOAT_EQ(target->received[0].DamageReducedByArmor(), 10.0f);
    EXPECT_EQ(target->received[0].DamageDoerId(), 7);
    EXPECT_EQ(listener->shots, 1);
    EXPECT_EQ(rifle->Ammo()->GetRemainingBullets(), 29);
}

// The holder's aim reaches the left-hand rig, which blends and then rests;
// a weapon without one ignores it.
TEST_F(RangedWeaponTest, AimingTogglesTheLeftHandRigOfAWeaponThatHasOne) {
    RangedWeapon* plain = Rifle();
    EXPECT_EQ(plain->LeftHandAnchorPositionController(), nullptr);
    plain->ToggleAim(true);

    RangedWeapon* rifle = Rifle({}, R"(, { "type": "LeftHandAnchorPositionsController" })",
                                R"(, "m_leftHandAnchorPositionController": ".")");
    LeftHandAnchorPositionsController* hand = rifle->LeftHandAnchorPositionController();
    ASSERT_NE(hand, nullptr);
    EXPECT_FALSE(hand->enabled()) << "at rest until the holder aims";
    rifle->ToggleAim(true);
    EXPECT_TRUE(hand->enabled());
    EXPECT_TRUE(hand->Aiming());
    rifle->ToggleAim(false);
    EXPECT_FALSE(hand->Aiming());
}

TEST_F(RangedWeaponTest, AnOverriddenShotDirectionIsUsedOnce) {
    RangedWeapon* rifle = Rifle();
    rifle->SetNextShootDirection(Vector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(rifle->GetNextShootDirection(true), std::make_pair(Vector3(1.0f, 0.0f, 0.0f), true));
    EXPECT_FALSE(rifle->GetNextShootDirection(true).second);
}

}  // namespace
