// The shipped firearms and bows: each item definition names its weapon
// object, which loads its magazine from the item's stats, carries its spread
// definition and its projectile, fires its magazine dry one shot (or one
// handful of pellets) at a time, and loses damage with distance by its own
// curve.
#include <gtest/gtest.h>

#include <string>

#include "actors/stats/ActorStatModule.h"
#include "combat/AmmoModule.h"
#include "combat/BaseProjectile.h"
#include "combat/DamageDoerTesting.h"
#include "combat/DamageManager.h"
#include "combat/DamageTargetTesting.h"
#include "combat/MagazineAmmo.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "items/definitions/GameItemSO.h"
#include "platform/animation/AnimatorController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/SpreadController.h"
#include "player/ToggleAimIK.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// A user that is ready at every call and reports ammo for a reload, so whether a shot goes out
// depends on the weapon's own timing and magazine.
class ReadyUser : public IWeaponUser {
public:
    bool IsReadyToShoot() override { return true; }
    // Leaves the damage as the weapon generated it.
    void PrepareShoot(PartialDamage&) override {}
    std::string GetWeaponUserName() const override { return "test"; }
    bool HasAmmoForReload() override { return true; }
};

class ShippedRangedWeaponsTest : public platform::testkit::EngineTest {
protected:
    // The managers are created before any weapon, since shots take their projectiles from the
    // ProjectileManager instance and get none without it.
    void SetUp() override {
        EngineTest::SetUp();
        const std::string assets = SURVIVOR_ASSETS_DIR;
        platform::AssetDatabase::SetDefinitionsFolder(assets + "/definitions");
        platform::ObjectTemplate::SetTemplatesFolder(assets + "/templates");
        // The bows' own animators.
        platform::AnimatorController::SetFolder(assets + "/controllers");
        GameObject::Create("DamageManager")->AddComponent<DamageManager>();
        projectiles = GameObject::Create("Projectiles")->AddComponent<ProjectileManager>();
        owner = GameObject::Create("Owner")->AddComponent<game::testing::TestDamageDoer>();
        owner->gameObject()->AddComponent<ToggleAimIK>();
    }
    void TearDown() override {
        platform::AssetDatabase::Reset();
        EngineTest::TearDown();
        // The controllers folder is a static setting that would outlive the test, so it is set
        // back by hand.
        platform::AnimatorController::SetFolder("assets/controllers");
    }

    ProjectileManager* projectiles = nullptr;
    game::testing::TestDamageDoer* owner = nullptr;
    ReadyUser user;
};

// One row of expectations per weapon. A null `spread` means that the weapon's spread isn't looked
// at.
struct Shipped {
    const char* item;
    const char* weaponTemplate;
    const char* projectile;
    const char* spread;
    int capacity;
    int pelletsPerShot;
    bool oneByOne;
    float reloadTime;  // the item's ReloadTime stat
};

// Capacity counts shots, not pellets: the MP133 holds 6 shots of 6 pellets each. Its reload time
// is per shell, so the full tube takes 6 * 0.55 = 3.3 s.
const Shipped kShipped[] = {
    {"RangedPistolP30", "P30", "PistolBullet", nullptr, 12, 1, false, 1.4f},
    {"RangedRifleAK47", "AK47", "RifleBullet", "spread/Rifle", 30, 1, false, 2.2f},
    {"RangedShotgunMP133", "MP133", "ShotgunPellet", "spread/Shotgun", 6, 6, true, 0.55f},
    {"RangedRifleMosin", "Mosin", "SniperBullet", "spread/Sniper", 5, 1, false, 2.8f},
    {"RangedBow", "Bow", "Arrow", "spread/Bow", 1, 1, false, 0.6f},
    {"RangedRifleCrossbow", "Crossbow", "Bolt", "spread/Bow", 1, 1, false, 1.8f},
};

}  // namespace

TEST_F(ShippedRangedWeaponsTest, EachWeaponLoadsItsMagazineAndFiresItDry) {
    for (const Shipped& w : kShipped) {
        SCOPED_TRACE(w.weaponTemplate);
        const auto* item =
            platform::AssetDatabase::Load<GameItemSO>(std::string("items/") + w.item);
        ASSERT_NE(item, nullptr);
        // The item's key carries the "templates/" prefix, while Instantiate below takes the bare
        // template name.
        EXPECT_EQ(item->ItemTemplate().RuntimeKey(), std::string("templates/") + w.weaponTemplate);

        // Opened before the object is made and read after SetOwner, so errors from both steps fail
        // the row, with their text in the message.
        platform::LogCapture log;
        GameObject* object = platform::Instantiate(w.weaponTemplate);
        ASSERT_NE(object, nullptr);
        auto* weapon = object->GetComponent<RangedWeapon>();
        ASSERT_NE(weapon, nullptr);
        weapon->SetOwner(owner);
        for (const platform::LogEntry& entry : log.Entries())
            EXPECT_NE(entry.type, platform::LogType::Error) << entry.message;
        ASSERT_NE(weapon->Projectile(), nullptr);
        EXPECT_EQ(weapon->Projectile()->gameObject()->name(), w.projectile);
        if (w.spread != nullptr) {
            ASSERT_NE(weapon->Spread(), nullptr);
            EXPECT_TRUE(weapon->Spread()->Initialized());
        }

        ASSERT_NE(dynamic_cast<MagazineAmmo*>(weapon->Ammo()), nullptr);
        weapon->ReloadAmmo(1.0f, true);
        // The text has the form remaining/capacity, so a loaded P30 must read "12/12".
        const std::string full = std::to_string(w.capacity) + "/" + std::to_string(w.capacity);
        EXPECT_EQ(weapon->Ammo()->GetAmmoText(), full);
        EXPECT_EQ(weapon->GetNumberOfProjectiles(), w.pelletsPerShot);

        weapon->SetWeaponUser(&user);
        // Projectiles of earlier rows may still be in flight, so the shot is measured as a
        // difference.
        const int activeBefore = projectiles->ActiveCount();
        weapon->UpdateWeapon(0.02f, true);
        EXPECT_EQ(projectiles->ActiveCount() - activeBefore, w.pelletsPerShot)
            << "one shot, its pellets out of the pool";
        // Presses spaced past the shoot ratio and the burst; a press per
        // shot suits both trigger kinds.
        for (int i = 0; i < 2 * w.capacity && weapon->Ammo()->HasAmmo(); ++i) {
            // The trigger is released before each press, so a weapon that fires once per press
            // shoots again too.
            weapon->UpdateWeapon(2.0f, false);
            weapon->UpdateWeapon(2.0f, true);
        }
        // One more long step without the trigger gives the weapon time to leave its last shot
        // before the Idle check.
        weapon->UpdateWeapon(2.0f, false);
        EXPECT_EQ(weapon->Ammo()->GetRemainingBullets(), 0);
        EXPECT_FALSE(weapon->Ammo()->HasAmmo());
        EXPECT_EQ(weapon->WeaponState(), WeaponStates::Idle);
        // A shotgun loads shell by shell: a reload of the whole tube.
        EXPECT_FLOAT_EQ(weapon->GetTotalReloadTime(),
                        w.oneByOne ? w.reloadTime * w.capacity : w.reloadTime);
        // The next row gives the same user to another weapon, so this one lets go of it first.
        weapon->ReleaseWeaponUser(&user);
    }
}

// The shotgun's pellets lose most of their damage past a few metres; the
// sniper rifle is at its best past ten.
TEST_F(ShippedRangedWeaponsTest, DamageFallsWithDistanceByEachWeaponsCurve) {
    // `far` is merely the second distance and can be the shorter one: the Mosin is compared at 0
    // m, where it must do 0.8 of its damage at 10 m.
    struct Case {
        const char* weaponTemplate;
        float near;
        float far;
        float farShare;  // of the damage at `near`
    };
    const Case cases[] = {
        {"MP133", 2.0f, 12.0f, 0.25f},
        {"AK47", 10.0f, 30.0f, 0.7f},
        {"Mosin", 10.0f, 0.0f, 0.8f},
        {"Bow", 5.0f, 18.0f, 0.6f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weaponTemplate);
        auto* weapon = platform::Instantiate(c.weaponTemplate)->GetComponent<RangedWeapon>();
        weapon->SetOwner(owner);
        // Each call makes a new target, so the first hit leaves nothing behind that could alter
        // the second.
        const auto damageAt = [&](float distance) {
            GameObject* body = GameObject::Create("Target");
            // The body stands 3 m behind the hit point. The distance under test is the one to the
            // hit point, passed to DoDamage below.
            body->transform()->SetPosition(Vector3(0.0f, 0.0f, distance + 3.0f));
            auto* target = body->AddComponent<game::testing::TestDamageTarget>();
            target->Initialize(100.0f);
            const std::optional<Damage> damage =
                weapon->DoDamage(weapon->GeneratePartialDamage(), Vector3(0.0f, 0.0f, distance),
                                 Vector3::forward(), target);
            // No damage comes back as -1, which fails the check on `near` and, as a negative
            // share, can't match `farShare` either.
            return damage.has_value() ? damage->RawDamageQuantity() : -1.0f;
        };
        const float near = damageAt(c.near);
        ASSERT_GT(near, 0.0f);
        // A ratio cancels the weapon's base damage and leaves the curve: a MP133 doing 40 at 2 m
        // must do 10 at 12 m.
        EXPECT_NEAR(damageAt(c.far) / near, c.farShare, 1e-4f);
    }
}
