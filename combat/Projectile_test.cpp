// Pooled projectiles: the manager's pool and physics step, bullets against
// real colliders (flight, range, piercing, the launch test, homing) and what
// a shot does once its weapon is gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "actors/stats/ActorAnchorModule.h"
#include "combat/ArrowProjectile.h"
#include "combat/BulletProjectile.h"
#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/LaserProjectile.h"
#include "combat/ProjectileManager.h"
#include "combat/RangedWeapon.h"
#include "core/pools/Prefabs.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "player/SpreadController.h"
#include "player/SpreadSO.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

constexpr int TARGET_LAYER = 8;
constexpr int OBSTACLE_LAYER = 9;
constexpr int SHOOTER_LAYER = 10;

// Keeps every damage queued on it, before merging.
class RecordingTarget : public DamageTarget {
public:
    // Set by a test to make the target count as dead without dealing it damage; the reported
    // health stays at 100 throughout.
    bool dead = false;
    std::vector<Damage> received;
    bool IsDead() const override { return dead; }
    bool IsReady() const override { return true; }
    Vector3 GetDamageCenter() const override { return transform()->position(); }
    float GetHealth() const override { return 100.0f; }
    void OverrideHealth(float, bool) override {}
    // Armour takes nothing off here, so quantities stay comparable with what the shot carried.
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes, float) const override {
        return rawDamage;
    }
    const std::vector<Damage>& MergeDamageBuffer(std::vector<Damage>& buffer, float elapsed,
                                                 int& mergedCount) override {
        // The copy comes before the base call, which gets the buffer by non-const reference and
        // may change it. The list grows over the whole test, so its size is the number of separate
        // hits, not of merged ones.
        received.insert(received.end(), buffer.begin(), buffer.end());
        return DamageTarget::MergeDamageBuffer(buffer, elapsed, mergedCount);
    }
};

// Gives each test a damage manager, a projectile manager with ten registered bullets and a weapon
// at the origin. Tests shoot through Fire, advance frames of 0.02 s and then read the bullet, the
// manager's count or what a RecordingTarget received. Hits are only queued at first, so a test
// must run some frames after the hit before it looks at the target.
class ProjectileTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* damage = GameObject::Create("SceneManagers")->AddComponent<DamageManager>();
        // Layers are given as bits: 1 << 8 and 1 << 10 make 256 + 1024 = 1280. The shooter's own
        // layer is in the target mask on purpose for BulletsNeverHitTheirShootersLayer, where the
        // mask alone would allow the hit.
        damage->SetHitDamageTargetsLayerMask((1 << TARGET_LAYER) | (1 << SHOOTER_LAYER));
        damage->SetHitObstaclesLayerMask(1 << OBSTACLE_LAYER);
        manager = GameObject::Create("Projectiles")->AddComponent<ProjectileManager>();
        // 50 m/s: one metre per physics step of 0.02 s.
        WriteFile("templates/Bullet.json", R"({ "name": "Bullet", "components": [
            { "type": "BulletProjectile", "m_poolQuantity": 10,
              "m_speedMetersPerSecond": 50 } ] })");
        // The file under this name has just been written, so cached templates are dropped before
        // the lookup below.
        platform::ObjectTemplate::ClearCache();
        prefab = Prefabs::Get("Bullet")->GetComponent<BulletProjectile>();
        manager->RegisterProjectile(prefab);
        GameObject* shooter = GameObject::Create("Shooter");
        shooter->SetLayer(SHOOTER_LAYER);
        weapon = shooter->AddComponent<RangedWeapon>();  // range 5 m by default
        // Distinctive values, so that a test can recognise this very shot in what its target
        // received.
        shot.AttackId = 77;
        shot.RawDamageQuantity = 12.0f;
    }

    // Sends the next pooled bullet off with its flight direction equal to its aim line, so there
    // is no angle between them for a spread curve to scale. The bullet may already be spent when
    // this returns, because Shoot also tests for a target at the muzzle.
    BulletProjectile* Fire(Vector3 origin = Vector3::zero(), Vector3 direction = Vector3::forward(),
                           int pierce = 1) {
        auto* bullet = static_cast<BulletProjectile*>(manager->UseProjectile(prefab));
        // Set before Shoot, since a hit at launch already uses up the piercing count.
        bullet->SetNumOfEnemiesToPierce(pierce);
        bullet->Shoot(weapon, origin, direction, direction, shot);
        return bullet;
    }
    // A target sphere of radius 0.3 on the target layer.
    RecordingTarget* Target(Vector3 at) {
        // The radius puts the near side 0.3 m before the given point: a target at z = 3 is touched
        // at z = 2.7, during the third one-metre step.
        GameObject* go = GameObject::Create("Target");
        go->SetLayer(TARGET_LAYER);
        go->transform()->SetPosition(at);
        go->AddComponent<platform::SphereCollider>()->SetRadius(0.3f);
        auto* target = go->AddComponent<RecordingTarget>();
        target->Initialize(100.0f);
        return target;
    }
    GameObject* Wall(Vector3 at) {
        GameObject* go = GameObject::Create("Wall");
        go->SetLayer(OBSTACLE_LAYER);
        go->transform()->SetPosition(at);
        // The box is 0.2 m thick around its centre, so its near face lies 0.1 m before the given
        // point: z = 5 gives a face at 4.9.
        go->AddComponent<platform::BoxCollider>()->SetSize(Vector3(2.0f, 2.0f, 0.2f));
        return go;
    }
    // The weapon takes up a spread controller over `asset` with no spread of
    // its own, so that only the spread-by-distance curve bends its shots.
    void GiveTheWeaponASpread(SpreadSO& asset) {
        // The controller must be on the weapon's object before SetOwner runs, as that call is what
        // finds it. The controller keeps using the caller's asset, so a test can swap the curve
        // between shots.
        auto* spread = weapon->gameObject()->AddComponent<SpreadController>();
        spread->SetSpreadSO(&asset);
        spread->Initialize(0.0f, 1, 0.0f, 1.0f, nullptr);
        weapon->SetOwner(nullptr);  // takes up the spread controller
        // A failed ASSERT leaves only this helper, not the test that called it, so callers check
        // HasFatalFailure afterwards.
        ASSERT_EQ(weapon->Spread(), spread);
    }

    ProjectileManager* manager = nullptr;
    BulletProjectile* prefab = nullptr;
    RangedWeapon* weapon = nullptr;
    PartialDamage shot;
};

TEST_F(ProjectileTest, RegisteringCreatesTheInactivePoolOnceUnderTheManager) {
    // SetUp has already registered this template, so this is the second call; the size of 10 below
    // shows that a known name adds nothing.
    manager->RegisterProjectile(prefab);
    ASSERT_EQ(manager->ProjectileInstances().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        BaseProjectile* instance = manager->ProjectileInstances()[i].Get();
        EXPECT_EQ(instance->PoolIndex(), i);
        // The suffix equals the index because Bullet is the first template registered with this
        // manager.
        EXPECT_EQ(instance->gameObject()->name(), "Bullet" + std::to_string(i));
        EXPECT_EQ(instance->OriginalPrefabName(), "Bullet");
        // Two separate states: the projectile's own flag, which the manager goes by, and the game
        // object's.
        EXPECT_FALSE(instance->Active());
        EXPECT_FALSE(instance->gameObject()->activeSelf());
        EXPECT_EQ(instance->transform()->parent(), manager->transform());
    }
}

TEST_F(ProjectileTest, TheEleventhShotOfAPoolOfTenTakesBackTheFirstWithAWarning) {
    std::vector<BaseProjectile*> fired;
    // No frame runs between the shots and there is nothing to hit, so all ten are still in flight
    // when the eleventh is asked for.
    for (int i = 0; i < 10; ++i)
        fired.push_back(Fire(Vector3(static_cast<float>(i) * 3.0f, 0.0f, 0.0f)));
    EXPECT_EQ(manager->ActiveCount(), 10);
    platform::LogCapture log;
    BaseProjectile* eleventh = Fire();
    EXPECT_EQ(eleventh, fired.front());
    EXPECT_TRUE(eleventh->Active());
    EXPECT_TRUE(
        log.Contains("[WARNING] No enough space for projectile: Bullet. A live "
                     "projectile will be recycled"));
    // Taking back the first lowers the count to 9 and lending it again restores 10.
    EXPECT_EQ(manager->ActiveCount(), 10);
    // The next one taken is the least recently used: the second fired.
    EXPECT_EQ(Fire(), fired[1]);
}

TEST_F(ProjectileTest, AnUnregisteredTemplateCannotBeUsed) {
    WriteFile("templates/Dart.json",
              R"({ "name": "Dart", "components": [ { "type": "BulletProjectile" } ] })");
    auto* dart = Prefabs::Get("Dart")->GetComponent<BulletProjectile>();
    platform::LogCapture log;
    // The template loads but was never given to RegisterProjectile, so the lookup by name finds no
    // ring, logs the name and returns null.
    EXPECT_EQ(manager->UseProjectile(dart), nullptr);
    EXPECT_TRUE(log.Contains("Dart"));
}

TEST_F(ProjectileTest, ABulletFliesStraightAtItsSpeedAndEndsWithItsRange) {
    // Range 5 m at 50 m/s: a life of 0.1 s plus up to 0.3 s.
    BulletProjectile* bullet = Fire(Vector3(0.0f, 1.0f, 0.0f), Vector3(0.0f, 0.0f, 2.0f));
    EXPECT_GE(bullet->LifeTimer().Duration(), 0.1f);
    EXPECT_LE(bullet->LifeTimer().Duration(), 0.4f);
    // The direction was passed with length 2; it is normalized, so the bullet still covers 1 m per
    // step rather than 2.
    EXPECT_EQ(bullet->NormalizedDirection(), Vector3::forward());
    Frames(3);
    EXPECT_NEAR(bullet->transform()->position().z, 3.0f, 1e-4f);
    EXPECT_NEAR(bullet->transform()->position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(bullet->CurrentDistanceTravelled(), 3.0f, 1e-4f);
    // The duration is read while the bullet is in flight. The cast rounds down and the 1 makes up
    // for it: 0.25 s gives 12.5, then 12, then 13 steps. The three frames already run come on top.
    const int steps = static_cast<int>(bullet->LifeTimer().Duration() / 0.02f) + 1;
    Frames(steps);
    EXPECT_FALSE(bullet->Active());
    EXPECT_FALSE(bullet->gameObject()->activeSelf());
    EXPECT_EQ(bullet->CurrentDistanceTravelled(), 0.0f);
    // The manager counts a bullet before stepping it, so the count reaches 0 only in a step after
    // the one that ended it. The spare frames above leave room for that.
    EXPECT_EQ(manager->ActiveCount(), 0);
}

TEST_F(ProjectileTest, AHitReachesItsTargetOnceAndSpendsTheBullet) {
    RecordingTarget* target = Target(Vector3(0.0f, 0.0f, 3.0f));
    BulletProjectile* bullet = Fire();
    // Twenty steps of 0.02 s are 0.4 s, the longest life a bullet of this range can have. It ends
    // within them whether it hits or not, so the hit itself is proved by what the target received.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !bullet->Active(); }, 20, 0.02f));
    // Lets the queued damage reach the target's merge, and lets the manager recount without the
    // spent bullet.
    Frames(6);
    // An exact count: a second entry would mean the same bullet had struck the target twice.
    ASSERT_EQ(target->received.size(), 1u);
    EXPECT_EQ(target->received[0].AttackId(), 77);
    EXPECT_FLOAT_EQ(target->received[0].RawDamageQuantity(), 12.0f);
    EXPECT_EQ(manager->ActiveCount(), 0);
    EXPECT_EQ(bullet->transform()->parent(), manager->transform());
}

TEST_F(ProjectileTest, APiercingBulletHitsTheFirstThreeCollidersObstaclesIncluded) {
    // A range of 30 m keeps the bullet alive past the last target.
    platform::Object::DestroyImmediate(weapon->gameObject());
    WriteFile("templates/Rifle.json", R"({ "name": "Rifle", "layer": 10, "components": [
        { "type": "RangedWeapon", "m_maxBulletDistance": 30 } ] })");
    weapon = platform::Instantiate("Rifle")->GetComponent<RangedWeapon>();
    RecordingTarget* first = Target(Vector3(0.0f, 0.0f, 3.0f));
    Wall(Vector3(0.0f, 0.0f, 6.0f));
    RecordingTarget* third = Target(Vector3(0.0f, 0.0f, 9.0f));
    RecordingTarget* fourth = Target(Vector3(0.0f, 0.0f, 12.0f));
    // Three hits are allowed, and the wall takes one: target at 2.7, wall at 5.9, target at 8.7.
    // The fourth collider, at 11.7, is never reached.
    BulletProjectile* bullet = Fire(Vector3::zero(), Vector3::forward(), 3);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !bullet->Active(); }, 40, 0.02f));
    // Short of the third target's centre, so the bullet ended on that target and not by running
    // out of range, which lies at 30 m.
    EXPECT_LT(bullet->transform()->position().z, 9.0f);
    Frames(6);
    EXPECT_EQ(first->received.size(), 1u);
    EXPECT_EQ(third->received.size(), 1u);
    EXPECT_TRUE(fourth->received.empty());
}

// A weapon's spread-by-distance curve and the angle off the aim line (+z)
// that a bullet shot 10 degrees off it flies at after its first frame.
struct SpreadCase {
    // Printed with a failed check, to tell which case of the loop it was.
    const char* what;
    platform::AnimationCurve curve;
    float degreesOffAim;
};

Vector3 TenDegreesOffAim() {
    // A turn about the up axis keeps the direction level, so the offset from the aim line is
    // purely sideways.
    return platform::Quaternion::AngleAxis(10.0f, Vector3::up()) * Vector3::forward();
}

TEST_F(ProjectileTest, TheSpreadByDistanceCurveBendsABulletFromOrTowardsTheAimLine) {
    // Shot 10 degrees off its aim line (+z), with a full curve value from the
    // first metre: +1 doubles the angle, -1 pulls it onto the aim line.
    SpreadSO asset;
    GiveTheWeaponASpread(asset);
    // An ASSERT that failed inside the helper has not stopped this test. Without the spread
    // controller the angles below would mean nothing.
    if (HasFatalFailure())
        return;
    const Vector3 off = TenDegreesOffAim();
    // The curve gives the share of the offset to add: 10 + 1 × 10 = 20 degrees, 10 - 1 × 10 = 0.
    // The last case reads 0 at the muzzle but 1 from a millimetre on, so a bullet that judged the
    // curve by its first value alone would stay at 10 and fail.
    const SpreadCase cases[] = {
        {"+1", platform::AnimationCurve::Constant(0.0f, 100.0f, 1.0f), 20.0f},
        {"-1", platform::AnimationCurve::Constant(0.0f, 100.0f, -1.0f), 0.0f},
        {"0", platform::AnimationCurve::Constant(0.0f, 100.0f, 0.0f), 10.0f},
        // Flat at 0 where it starts, but not everywhere.
        {"0 then +1",
         platform::AnimationCurve(
             {platform::Keyframe(0.0f, 0.0f), platform::Keyframe(1e-3f, 1.0f)}),
         20.0f},
    };
    for (const SpreadCase& c : cases) {
        asset.m_spreadByDistance = c.curve;
        auto* bullet = static_cast<BulletProjectile*>(manager->UseProjectile(prefab));
        // Flight direction and aim line differ here, unlike in Fire; the curve scales the angle
        // between the two.
        bullet->Shoot(weapon, Vector3::zero(), off, Vector3::forward(), shot);
        Frames(1);
        // The shot left from the origin, so the position after one frame is also the way it flew,
        // and its angle to +z can be measured directly.
        const Vector3 moved = bullet->transform()->position();
        EXPECT_NEAR(Vector3::Angle(Vector3::forward(), moved), c.degreesOffAim, 0.05f) << c.what;
        // The bullet is still in flight. The next case then takes the next of the ten instances,
        // so no case depends on what an earlier flight left behind.
        manager->RecycleProjectile(bullet);
    }
}

TEST_F(ProjectileTest, ABulletShotAgainBendsByItsWeaponsCurveAsItReadsAtTheNewShot) {
    // A pool of one: every shot is the same instance, and each flight bends
    // as the curve reads when it is shot, not as it read for the last one.
    WriteFile("templates/Slug.json", R"({ "name": "Slug", "components": [
        { "type": "BulletProjectile", "m_poolQuantity": 1, "m_speedMetersPerSecond": 50 } ] })");
    platform::ObjectTemplate::ClearCache();
    auto* slug = Prefabs::Get("Slug")->GetComponent<BulletProjectile>();
    manager->RegisterProjectile(slug);
    SpreadSO asset;
    GiveTheWeaponASpread(asset);
    if (HasFatalFailure())
        return;
    const Vector3 off = TenDegreesOffAim();
    // The order matters: each case differs from the one before, going from flat to bent, back to
    // flat and to bent the other way. State kept from the previous flight would show up as the
    // previous case's angle.
    const SpreadCase cases[] = {
        {"0", platform::AnimationCurve::Constant(0.0f, 100.0f, 0.0f), 10.0f},
        {"+1 after 0", platform::AnimationCurve::Constant(0.0f, 100.0f, 1.0f), 20.0f},
        {"0 after +1", platform::AnimationCurve::Constant(0.0f, 100.0f, 0.0f), 10.0f},
        {"-1 after 0", platform::AnimationCurve::Constant(0.0f, 100.0f, -1.0f), 0.0f},
    };
    BulletProjectile* first = nullptr;
    for (const SpreadCase& c : cases) {
        // Replaced before Shoot, because the flight follows the curve as it reads at that moment.
        asset.m_spreadByDistance = c.curve;
        auto* bullet = static_cast<BulletProjectile*>(manager->UseProjectile(slug));
        if (first == nullptr)
            first = bullet;
        // Fatal, because the angles prove nothing about reuse unless every shot is the same
        // instance.
        ASSERT_EQ(bullet, first) << c.what;
        bullet->Shoot(weapon, Vector3::zero(), off, Vector3::forward(), shot);
        Frames(1);
        const Vector3 moved = bullet->transform()->position();
        EXPECT_NEAR(Vector3::Angle(Vector3::forward(), moved), c.degreesOffAim, 0.05f) << c.what;
        // Frees the only instance; otherwise the next UseProjectile would find it in flight and
        // take it back with a warning.
        manager->RecycleProjectile(bullet);
    }
}

TEST_F(ProjectileTest, ATargetBetweenTheHolderAndTheMuzzleIsHitAtLaunch) {
    // The sphere spans z from -0.8 to -0.2, wholly behind the point the bullet starts from, so
    // flying forward could never touch it.
    RecordingTarget* close = Target(Vector3(0.0f, 0.0f, -0.5f));
    BulletProjectile* bullet = Fire();
    // No frame has run yet, so the bullet was spent inside Shoot.
    EXPECT_FALSE(bullet->Active());
    // The hit was immediate, but its damage is queued like any other and needs these frames to
    // arrive.
    Frames(6);
    EXPECT_EQ(close->received.size(), 1u);
}

TEST_F(ProjectileTest, BulletsNeverHitTheirShootersLayer) {
    // The sphere covers z from 1.7 to 2.3, right across the path. Its layer is one the damage
    // manager lets bullets hit, so what spares it is sharing the shooter's layer.
    GameObject* buddy = GameObject::Create("Buddy");
    buddy->SetLayer(SHOOTER_LAYER);
    buddy->transform()->SetPosition(Vector3(0.0f, 0.0f, 2.0f));
    buddy->AddComponent<platform::SphereCollider>()->SetRadius(0.3f);
    BulletProjectile* bullet = Fire();
    Frames(3);
    EXPECT_TRUE(bullet->Active());
    // After three frames the bullet is at about z = 3, past the far side of the sphere.
    EXPECT_GT(bullet->transform()->position().z, 2.5f);
}

TEST_F(ProjectileTest, AHomingBulletEndsWhenItsTargetDiesNearItOrIsDestroyed) {
    // Targets without colliders: only the homing rules end these bullets.
    struct Case {
        const char* what;
        bool destroy;
    };
    for (const Case c : {Case{"target destroyed", true}, Case{"target dead", false}}) {
        GameObject* go = GameObject::Create("Quarry");
        go->transform()->SetPosition(Vector3(4.0f, 0.0f, 4.0f));
        auto* target = go->AddComponent<RecordingTarget>();
        BulletProjectile* bullet = Fire();
        // The aim point is about 5.7 m away, nearly six steps, while a range of 5 m can end a
        // bullet after 0.1 s, or five steps. With the timer off, its end must come from homing.
        bullet->SetUseSecurityTimer(false);
        bullet->SetFollowTarget(target, Vector3(0.0f, 1.0f, 0.0f));
        Frames(1);
        // A step with the target alive and present must not end the bullet; otherwise the checks
        // below would pass for the wrong reason.
        ASSERT_TRUE(bullet->Active()) << c.what;
        if (c.destroy) {
            platform::Object::DestroyImmediate(go);
            // A destroyed target ends the bullet at the next step, however far it still had to
            // fly.
            Frames(1);
            EXPECT_FALSE(bullet->Active()) << c.what;
            continue;
        }
        // A dead target that still exists is flown to all the same; the bullet ends only on
        // arriving.
        target->dead = true;
        // The target's position plus the offset given to SetFollowTarget, (4, 0, 4) + (0, 1, 0).
        const Vector3 aim(4.0f, 1.0f, 4.0f);
        ASSERT_TRUE(platform::Engine::RunUntil([&] { return !bullet->Active(); }, 20, 0.02f))
            << c.what;
        // Recycled where the step found it within the reach of the aim point.
        EXPECT_LT((bullet->transform()->position() - aim).sqrMagnitude(), 0.1f) << c.what;
    }
}

TEST_F(ProjectileTest, AShotWhoseWeaponIsGoneFliesOnButDealsNoDamage) {
    // The same target and shot as in AHitReachesItsTargetOnceAndSpendsTheBullet, so the missing
    // weapon is the only difference.
    RecordingTarget* target = Target(Vector3(0.0f, 0.0f, 3.0f));
    BulletProjectile* bullet = Fire();
    // Destroyed before the first step, while the bullet is already in flight.
    platform::Object::DestroyImmediate(weapon->gameObject());
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !bullet->Active(); }, 20, 0.02f));
    Frames(6);
    EXPECT_TRUE(target->received.empty());
    // The bullet's link to its weapon reads as null once the weapon is destroyed.
    EXPECT_EQ(bullet->Weapon(), nullptr);
}

// Adds an arrow template with a pool of two and two child models, whole and half, that trade
// places on a hit. The base SetUp must run first, since it creates the manager the arrow is
// registered with and the weapon it is shot from.
class ArrowTest : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        WriteFile("templates/Arrow.json", R"({ "name": "Arrow", "components": [
            { "type": "ArrowProjectile", "m_poolQuantity": 2, "m_speedMetersPerSecond": 50,
              "m_fullArrow": "Full", "m_halfArrow": "Half" } ],
            "children": [ { "name": "Full" }, { "name": "Half" } ] })");
        arrowPrefab = Prefabs::Get("Arrow")->GetComponent<ArrowProjectile>();
        manager->RegisterProjectile(arrowPrefab);
    }
    ArrowProjectile* Loose() {
        auto* arrow = static_cast<ArrowProjectile*>(manager->UseProjectile(arrowPrefab));
        arrow->Shoot(weapon, Vector3::zero(), Vector3::forward(), Vector3::forward(), shot);
        return arrow;
    }
    static bool FullShown(const ArrowProjectile* arrow) {
        // Both children are checked, so this is true only if the whole model is the one on show. A
        // false result alone does not say that the half model is visible.
        return arrow->transform()->Find("Full")->gameObject()->activeSelf() &&
               !arrow->transform()->Find("Half")->gameObject()->activeSelf();
    }

    ArrowProjectile* arrowPrefab = nullptr;
};

TEST_F(ArrowTest, AnArrowSticksInAnObstacleAndGoesAfterTenSeconds) {
    Wall(Vector3(0.0f, 0.0f, 5.0f));  // its face at z = 4.9
    ArrowProjectile* arrow = Loose();
    EXPECT_TRUE(arrow->SwapModelsOnHit());
    EXPECT_TRUE(FullShown(arrow));
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return arrow->HasHit(); }, 10, 0.02f));
    // The arrow comes to rest 0.3 m beyond the face: 4.9 + 0.3 = 5.2.
    EXPECT_NEAR(arrow->transform()->position().z, 5.2f, 1e-4f);
    EXPECT_FALSE(FullShown(arrow));
    // At 1 m per step a free arrow would be 5 m further on by now; an unchanged position shows
    // that it is stuck.
    Frames(5);
    EXPECT_NEAR(arrow->transform()->position().z, 5.2f, 1e-4f);
    EXPECT_TRUE(arrow->Active());
    // 520 steps of 0.02 s are 10.4 s, just enough for the ten seconds the arrow stays in the wall.
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !arrow->Active(); }, 520, 0.02f));
    EXPECT_GT(platform::Time::time(), 10.0f);
    // Recycling also restores the whole model and clears the hit, so the next shot with this
    // instance starts fresh.
    EXPECT_TRUE(FullShown(arrow));
    EXPECT_FALSE(arrow->HasHit());
    EXPECT_EQ(arrow->transform()->parent(), manager->transform());
}

TEST_F(ArrowTest, AnArrowInAnActorRidesItsNearestBoneUntilTheActorIsDisabled) {
    RecordingTarget* zombie = Target(Vector3(0.0f, 0.0f, 3.0f));
    platform::Transform* spine = GameObject::Create("Spine")->transform();
    // With false the local position is kept, so the bone sits at the actor's centre, (0, 0, 3).
    // The foot is then set 1 m below it. The arrow flies at y = 0, which makes the spine the
    // nearer of the two.
    spine->SetParent(zombie->transform(), false);
    platform::Transform* foot = GameObject::Create("Foot")->transform();
    foot->SetParent(zombie->transform(), false);
    foot->SetLocalPosition(Vector3(0.0f, -1.0f, 0.0f));
    zombie->gameObject()->AddComponent<ActorAnchorModule>()->SetActorBones({spine, foot});
    ArrowProjectile* arrow = Loose();
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return arrow->HasHit(); }, 10, 0.02f));
    EXPECT_EQ(arrow->transform()->parent(), spine);
    // The parent is the bone, but the pierced object is the actor itself.
    EXPECT_EQ(arrow->PiercedObject(), zombie->transform());
    const Vector3 stuck = arrow->transform()->position();
    zombie->transform()->SetPosition(Vector3(2.0f, 0.0f, 3.0f));
    // No frame has run since the move: the arrow follows through its parent alone.
    EXPECT_NEAR(arrow->transform()->position().x, stuck.x + 2.0f, 1e-4f);
    Frames(6);
    EXPECT_EQ(zombie->received.size(), 1u);
    zombie->gameObject()->SetActive(false);
    // Disabling the actor recycles the arrow at once, without waiting for a step.
    EXPECT_FALSE(arrow->Active());
    Frames(1);
    // Taken again from the pool, it flies from under the manager.
    ArrowProjectile* again = Loose();
    // The pool holds two, so two shots take both instances and one of them must be the recycled
    // arrow, whichever comes first.
    ArrowProjectile* other = Loose();
    EXPECT_TRUE(again == arrow || other == arrow);
    EXPECT_EQ(arrow->transform()->parent(), manager->transform());
}

// Sets up a beam weapon whose damage comes from a stat, and the single pooled laser, taken but not
// yet shot. The stat definition must be written and the definitions folder redirected before the
// weapon is instantiated, because its template refers to the stat by path.
class LaserTest : public ProjectileTest {
protected:
    void SetUp() override {
        ProjectileTest::SetUp();
        WriteFile("definitions/stats/Damage.json",
                  R"({ "type": "ActorStatSO", "m_actorStatType": "Damage" })");
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/Beam.json", R"({ "name": "Beam", "layer": 10, "components": [
            { "type": "ActorStatModule", "m_actorStats": [
                { "m_actorStatSo": "stats/Damage", "m_baseValue": 50 } ] },
            { "type": "RangedWeapon", "m_maxBulletDistance": 10 } ] })");
        WriteFile("templates/Laser.json", R"({ "name": "Laser", "components": [
            { "type": "LaserProjectile", "m_poolQuantity": 1, "m_damageRateSeconds": 0.2 } ] })");
        beam = platform::Instantiate("Beam")->GetComponent<RangedWeapon>();
        // Hides the fixture's bullet prefab of the same name within this function.
        auto* prefab = Prefabs::Get("Laser")->GetComponent<LaserProjectile>();
        manager->RegisterProjectile(prefab);
        laser = static_cast<LaserProjectile*>(manager->UseProjectile(prefab));
    }
    void TearDown() override {
        // The folder is a setting shared by the whole process, so it is put back for the tests
        // that run after this one.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        ProjectileTest::TearDown();
    }

    RangedWeapon* beam = nullptr;
    LaserProjectile* laser = nullptr;
};

TEST_F(LaserTest, ABeamDealsTheWeaponsDamagePerSecondInTicksFromItsFirstTouch) {
    RecordingTarget* target = Target(Vector3(0.0f, 0.0f, 4.0f));
    laser->Shoot(beam, Vector3::zero(), Vector3::forward(), beam->GeneratePartialDamage());
    Frames(3);
    // The beam stops at the near side of the sphere: 4 - 0.3 = 3.7.
    EXPECT_NEAR(laser->BeamLength(), 3.7f, 1e-3f);
    // Three frames are 0.06 s, less than the 0.2 s between ticks, so only the tick of the first
    // touch has been dealt.
    ASSERT_EQ(target->received.size(), 1u);
    Frames(47);  // one second in all
    // Ticks fall at about 0, 0.2, 0.4, 0.6 and 0.8 s after the first touch, five within the
    // second.
    ASSERT_EQ(target->received.size(), 5u);
    for (size_t i = 0; i < target->received.size(); ++i) {
        // Each tick carries the rate times the interval, 50 × 0.2 = 10, so five ticks add up to
        // the weapon's 50 per second.
        EXPECT_FLOAT_EQ(target->received[i].RawDamageQuantity(), 10.0f);
        if (i > 0) {
            // Each tick has to be an attack of its own, with an id different from the tick before.
            EXPECT_NE(target->received[i].AttackId(), target->received[i - 1].AttackId());
        }
    }

    platform::Object::DestroyImmediate(target->gameObject());
    Frames(1);
    // With nothing in the way the beam extends to the weapon's full range.
    EXPECT_FLOAT_EQ(laser->BeamLength(), 10.0f);
    platform::Object::DestroyImmediate(beam->gameObject());
    Frames(1);
    // A beam ends with its weapon, whereas a bullet already shot flies on.
    EXPECT_FALSE(laser->Active());
}

// The shipped projectiles as the weapons name them: each loads as its kind
// with its pool, bullets fly at their speed, arrows and bolts stick showing
// their half model, and every shipped weapon's projectile exists.
class ShippedProjectileTest : public ProjectileTest {
protected:
    static std::string ReadShipped(const std::string& relative) {
        // A file that cannot be opened gives an empty string, not an error, so the caller has to
        // check for that.
        std::ifstream in(std::string(SURVIVOR_ASSETS_DIR) + "/" + relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ShippedProjectileTest, EveryShippedProjectileLoadsFliesAndLandsAsItsKind) {
    enum class Kind { Bullet, Arrow, Laser };
    struct Case {
        const char* name;
        Kind kind;
        int pool;
        float speed;  // metres per second; 0 for a beam
    };
    const Case cases[] = {
        {"PistolBullet", Kind::Bullet, 12, 60.0f},  {"RifleBullet", Kind::Bullet, 30, 90.0f},
        {"ShotgunPellet", Kind::Bullet, 48, 70.0f}, {"SniperBullet", Kind::Bullet, 6, 150.0f},
        {"Arrow", Kind::Arrow, 10, 40.0f},          {"Bolt", Kind::Arrow, 8, 55.0f},
        {"LaserBeam", Kind::Laser, 2, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = ReadShipped(std::string("templates/") + c.name + ".json");
        ASSERT_FALSE(text.empty());
        // Copies the shipped template into the test's own folder, where Prefabs::Get looks it up.
        WriteFile(std::string("templates/") + c.name + ".json", text);
        GameObject* prefabObject = Prefabs::Get(c.name);
        ASSERT_NE(prefabObject, nullptr);
        auto* projectile = prefabObject->GetComponent<BaseProjectile>();
        ASSERT_NE(projectile, nullptr);
        // Together the two casts settle the kind: a plain bullet must fail both.
        EXPECT_EQ(dynamic_cast<LaserProjectile*>(projectile) != nullptr, c.kind == Kind::Laser);
        EXPECT_EQ(dynamic_cast<ArrowProjectile*>(projectile) != nullptr, c.kind == Kind::Arrow);
        // Taken as a difference, since the pool already holds the fixture's ten bullets and those
        // of earlier cases.
        const size_t before = manager->ProjectileInstances().size();
        manager->RegisterProjectile(projectile);
        EXPECT_EQ(manager->ProjectileInstances().size() - before, static_cast<size_t>(c.pool));
        // A beam has no flight speed and nothing to land, so loading and pooling are all that is
        // checked for it.
        if (c.kind == Kind::Laser)
            continue;
        // Valid for arrows too, since an arrow is a kind of bullet.
        auto* bullet = static_cast<BulletProjectile*>(manager->UseProjectile(projectile));
        EXPECT_FLOAT_EQ(bullet->SpeedMetersPerSecond(), c.speed);
        // The face is at z = 3.9, beyond the longest first step, 150 × 0.02 = 3 m, so the first
        // check below measures free flight for every case.
        GameObject* wall = Wall(Vector3(0.0f, 0.0f, 4.0f));
        bullet->Shoot(weapon, Vector3::zero(), Vector3::forward(), Vector3::forward(), shot);
        Frames(1);
        EXPECT_NEAR(bullet->transform()->position().z, c.speed * 0.02f, 1e-3f);
        if (c.kind == Kind::Arrow) {
            auto* arrow = static_cast<ArrowProjectile*>(bullet);
            EXPECT_TRUE(arrow->SwapModelsOnHit());
            ASSERT_TRUE(platform::Engine::RunUntil([&] { return arrow->HasHit(); }, 20, 0.02f));
            const std::string name = c.name;
            // The shipped child models are named after their template, as in FullBolt and
            // HalfBolt.
            EXPECT_FALSE(arrow->transform()->Find("Full" + name)->gameObject()->activeSelf());
            EXPECT_TRUE(arrow->transform()->Find("Half" + name)->gameObject()->activeSelf());
            EXPECT_TRUE(arrow->Active());
        } else {
            ASSERT_TRUE(platform::Engine::RunUntil([&] { return !bullet->Active(); }, 20, 0.02f));
            // A bullet ends at the face, 3.9, with 0.05 m to spare, while an arrow goes on into
            // the wall.
            EXPECT_LT(bullet->transform()->position().z, 3.95f);
        }
        // A stuck arrow is still active and is taken back here before its wall goes. For a bullet
        // already spent the call does nothing.
        manager->RecycleProjectile(bullet);
        // Removed at once, so that the next case does not meet this wall as well as its own.
        platform::Object::DestroyImmediate(wall);
    }
    // Every shipped weapon's projectile is one of the shipped templates.
    const std::regex named(R"re("m_projectile"\s*:\s*"([^"]+)")re");
    // Counts the references found. If the pattern matched nothing, the loop would check nothing
    // and still pass; the final check rules that out.
    int weapons = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SURVIVOR_ASSETS_DIR) + "/templates")) {
        const std::string text = ReadShipped("templates/" + entry.path().filename().string());
        // Goes through every match, as one template may name more than one projectile; a template
        // that names none is passed over. Group 1 is the name between the quotes.
        for (auto it = std::sregex_iterator(text.begin(), text.end(), named);
             it != std::sregex_iterator(); ++it) {
            ++weapons;
            EXPECT_TRUE(std::filesystem::exists(std::string(SURVIVOR_ASSETS_DIR) + "/templates/" +
                                                (*it)[1].str() + ".json"))
                << entry.path().filename() << " fires " << (*it)[1].str();
        }
    }
    EXPECT_GT(weapons, 0);
}

}  // namespace
