// Thrown weapons: the arc for a peak height, the aim preview, and a grenade
// that flies the arc, waits for its first bounce and blows up.
#include "combat/ThrowableObject.h"
#include "combat/DamageDoerTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/ExplosionController.h"
#include "combat/Grenade.h"
#include "combat/IDamageDoer.h"
#include "combat/ProjectileData.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// The thrower and the zombie are put on this layer, while the floor keeps the layer it is created
// with, which is the one the grenade's floor mask is meant to find.
constexpr int TARGET_LAYER = 8;

// The thrower: a survivor-sized capsule that deals damage as the Player side.
struct Thrower : game::testing::TestDamageDoer {
    // The throw starts 1 m above the feet, which is inside the 2 m capsule that MakeThrower
    // builds, so a throw from here also covers the grenade leaving its owner's own collider.
    Thrower() {
        originHeight = 1.0f;
        ownCapsule = true;
    }
};

// A target that stands still and takes what it is given. Armour takes nothing off, so the 80 raw
// damage of the grenade must arrive as 80 in the damage buffer.
class Standing : public DamageTarget {
public:
    bool IsDead() const override { return false; }
    bool IsReady() const override { return true; }
    Vector3 GetDamageCenter() const override { return transform()->position() + Vector3::up(); }
    float GetHealth() const override { return 100.0f; }
    // Does nothing, so the health read back stays at 100 whatever is applied and the tests judge
    // hits by the damage buffer instead.
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes, float) const override {
        return rawDamage;
    }
};

void AddStanding(GameObject* go, DamageGroups group) {
    auto* target = go->AddComponent<Standing>();
    target->SetDamageGroup(group);
    target->SetTargetRadius(0.4f);
    target->Initialize(100.0f);
}

struct Definition {
    const char* key;
    const char* body;
};
// SetUp writes each body to definitions/<key>.json, and the key is the name by which the templates
// refer to the stat in "m_actorStatSo". The two spellings have to match.
const Definition kStats[] = {
    {"stats/Damage",
     R"({ "type": "ActorStatSO", "m_actorStatType": "Damage", "m_maxValue": 1000 })"},
    {"stats/StoppingPower",
     R"({ "type": "ActorStatSO", "m_actorStatType": "StoppingPower", "m_maxValue": 10 })"},
    {"stats/ShootRatio",
     R"({ "type": "ActorStatSO", "m_actorStatType": "ShootRatio", "m_maxValue": 10 })"},
    {"stats/Timer", R"({ "type": "ActorStatSO", "m_actorStatType": "Timer", "m_maxValue": 10 })"},
    {"stats/DamageArea",
     R"({ "type": "ActorStatSO", "m_actorStatType": "DamageArea", "m_maxValue": 20 })"},
};

// The height curve is the straight line from (0, 0) to (1, 1), so force 1 asks for the full 2 m
// peak. Half of the 7 m damage area is 3.5 m: a target nearer than that is knocked down, one
// further out gets the default KnockBack.
constexpr const char* kGrenade = R"({ "name": "Grenade", "components": [
  { "type": "ActorStatModule", "m_actorStats": [
      { "m_actorStatSo": "stats/Damage", "m_baseValue": 80 },
      { "m_actorStatSo": "stats/StoppingPower", "m_baseValue": 1 },
      { "m_actorStatSo": "stats/ShootRatio", "m_baseValue": 1.5 },
      { "m_actorStatSo": "stats/Timer", "m_baseValue": 1 },
      { "m_actorStatSo": "stats/DamageArea", "m_baseValue": 7 } ] },
  { "type": "Grenade", "m_damageType": "Explosion", "m_throwableObjectPrefab": "GrenadeBody",
    "m_maxHeight": 2, "m_heightPerDistance": [ [0, 0], [1, 1] ], "m_defaultHitForce": "KnockBack",
    "m_hasTrajectoryLine": true, "m_hasFloorPoint": true, "m_targetFloor": "Marker",
    "m_layerFloor": 1, "m_originOffset": [0, 0, 0.5],
    "m_hitForcesByAreaDistance": [ { "m_areaPercent": 0.5, "m_hitForceType": "KnockDown" } ] } ] })";

// The damage curve stays at 1 from the centre to the edge, so distance takes nothing off the 80
// damage. Recycling is switched off because the fuse test still reads the explosion after it went
// off.
constexpr const char* kGrenadeBody = R"({ "name": "GrenadeBody", "components": [
  { "type": "Rigidbody" }, { "type": "SphereCollider", "radius": 0.05 },
  { "type": "ExplosionController", "m_recicleOnDetonate": false,
    "m_damageDistance": [ [0, 1], [1, 1] ] } ] })";

class ThrowableObjectTest : public platform::testkit::EngineTest {
protected:
    // Definitions, templates and the damage manager have to be in place before a test instantiates
    // a grenade, because its stats are looked up by name from these files.
    void SetUp() override {
        EngineTest::SetUp();
        for (const Definition& d : kStats)
            WriteFile(std::string("definitions/") + d.key + ".json", d.body);
        platform::AssetDatabase::SetDefinitionsFolder(Root() / "definitions");
        WriteFile("templates/Grenade.json", kGrenade);
        WriteFile("templates/GrenadeBody.json", kGrenadeBody);
        WriteFile("templates/Marker.json", R"({ "name": "Marker", "components": [] })");
        GameObject::Create("SceneManagers")->AddComponent<DamageManager>();

        GameObject* floor = GameObject::Create("Floor");
        // The box is 1 m thick and centred at -0.5, so its top lies at y = 0. It is 40 m wide and
        // ends at x = 20, which leaves x = 30 without a floor for the aim test.
        floor->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));
        floor->AddComponent<platform::BoxCollider>()->SetSize(Vector3(40.0f, 1.0f, 40.0f));
    }
    void TearDown() override {
        // The definitions folder is set through a static call and would outlast this fixture, so
        // it is put back for the tests that run afterwards.
        platform::AssetDatabase::SetDefinitionsFolder("assets/definitions");
        EngineTest::TearDown();
    }

    Grenade* MakeGrenade(Vector3 at) {
        GameObject* go = platform::Instantiate("Grenade");
        go->transform()->SetPosition(at);
        return go->GetComponent<Grenade>();
    }

    // The capsule is centred 1 m up with a height of 2 m, so it stands on y = 0. Its radius equals
    // the target radius that AddStanding sets.
    Thrower* MakeThrower() {
        GameObject* go = GameObject::Create("Thrower");
        go->SetLayer(TARGET_LAYER);
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        AddStanding(go, DamageGroups::Player);
        return go->AddComponent<Thrower>();
    }
};

// The first case by hand, with gravity 9.81: rising 2 m needs sqrt(2 * 9.81 * 2) = 6.264 m/s and
// takes 0.6386 s. The fall from 3 m to 0 takes 0.7821 s, so the flight lasts 1.4206 s and 6 m ask
// for 4.2236 m/s along the ground.
TEST(ProjectileDataTest, ThePeakHeightArcReachesItsTarget) {
    struct Case {
        const char* what;
        Vector3 origin, target;
        float peak, vy, peakTime, targetTime, horizontalSpeed;
    };
    const Case cases[] = {
        {"down 1 m over 6 m", {0, 1, 0}, {6, 0, 0}, 2.0f, 6.264f, 0.6386f, 1.4206f, 4.2236f},
        {"flat throw falls only", {0, 1, 0}, {0, 0, 3}, 0.0f, 0.0f, 0.0f, 0.4515f, 6.644f},
        // Targets at or above the peak: the arc tops out 0.1 m above them
        // rather than computing with the root of a negative number.
        {"a target above the peak", {0, 0, 0}, {2, 3, 0}, 1.0f, 7.7988f, 0.7950f, 0.9378f, 2.1327f},
        {"a level target with no rise",
         {0, 1, 0},
         {3, 1, 0},
         0.0f,
         1.4007f,
         0.1428f,
         0.2856f,
         10.505f},
        {"straight up past the peak", {0, 0, 0}, {0, 2, 0}, 0.5f, 6.4189f, 0.6543f, 0.7971f, 0.0f},
    };
    for (const Case& c : cases) {
        const ProjectileData arc = ThrowableObject::ComputeArc(c.origin, c.target, c.peak);
        ASSERT_TRUE(std::isfinite(arc.TargetTime()) && std::isfinite(arc.LaunchVelocity().x))
            << c.what;
        EXPECT_NEAR(arc.LaunchVelocity().y, c.vy, 2e-3f) << c.what;
        EXPECT_NEAR(arc.PeakTime(), c.peakTime, 1e-3f) << c.what;
        EXPECT_NEAR(arc.TargetTime(), c.targetTime, 1e-3f) << c.what;
        Vector3 horizontal = arc.LaunchVelocity();
        horizontal.y = 0.0f;
        EXPECT_NEAR(horizontal.magnitude(), c.horizontalSpeed, 2e-3f) << c.what;
        // Ties the velocity, the gravity and the flight time together: following the arc for its
        // own target time has to end on the target, whichever peak was used.
        const Vector3 landing = arc.GetPositionAtTime(arc.TargetTime());
        EXPECT_NEAR((landing - c.target).magnitude(), 0.0f, 1e-3f) << c.what;
        // Heights are absolute, not relative to the launch point, so time 0 gives the origin's own
        // y.
        EXPECT_FLOAT_EQ(arc.GetHeightAtTime(0.0f), c.origin.y) << c.what;
    }
}

// The numbers agree with each other: a rise of 4 m/s under -10 peaks after 0.4 s and is back at
// launch height after 0.8 s, and the speed is sqrt(9 + 16) = 5.
TEST(ProjectileDataTest, ReorientingKeepsTheRiseAndGivesTheWholeSpeedToTheNewHeading) {
    ProjectileData arc({0, 0, 0}, {3, 4, 0}, -10.0f, 0.4f, 0.8f);
    EXPECT_FLOAT_EQ(arc.GetInitialSpeed(), 5.0f);
    Vector3 position;
    Vector3 forward;
    arc.GetPositionAndOrientationAtTime(0.0f, 0.25f, position, forward);
    EXPECT_EQ(position, Vector3::zero());
    // Along the chord to the point 0.25 / |v|² = 0.01 s on: (0.03, 0.0395).
    EXPECT_NEAR(forward.x, 0.6048f, 1e-4f);
    EXPECT_NEAR(forward.y, 0.7964f, 1e-4f);

    // The rise of 4 stays and the full speed of 5, not the former ground speed of 3, goes along
    // the new heading. The result (0, 4, 5) is therefore faster than before, about 6.4.
    arc.SetNewOrientation({0, 0, 1});
    EXPECT_EQ(arc.LaunchVelocity(), Vector3(0, 4, 5));
    arc.LookAt({9, 9, 9});
    EXPECT_EQ(arc.LaunchVelocity(), Vector3(0, 4, 5));

    // With no velocity there is no chord to take a direction from, and the step 1 / |v|² would
    // divide by zero, so the expected facing is the zero vector.
    ProjectileData still({1, 2, 3}, Vector3::zero(), -10.0f, 0.0f, 0.0f);
    still.GetPositionAndOrientationAtTime(0.5f, 1.0f, position, forward);
    EXPECT_EQ(forward, Vector3::zero());
}

TEST_F(ThrowableObjectTest, TheAimLineHasElevenPointsFromTheOriginToTheSnappedFloor) {
    Grenade* grenade = MakeGrenade({0, 1, 0});
    platform::LineRenderer* line = grenade->TrajectoryLineRenderer();
    ASSERT_NE(line, nullptr);
    GameObject* marker = grenade->TargetFloorInstance();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeSelf()) << "created hidden";

    // The aimed point hangs 1.5 m up on purpose: the line must end at y = 0, where the ray down
    // meets the floor.
    grenade->SetTrajectoryLine({4, 1.5f, 0}, 1.0f);
    ASSERT_EQ(line->positionCount(), ThrowableObject::TRAJECTORY_LINE_POINTS);
    EXPECT_TRUE(line->enabled());
    // No owner: the weapon's own position, plus the offset turned to face +x.
    EXPECT_NEAR((line->GetPosition(0) - Vector3(0.5f, 1, 0)).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((line->GetPosition(10) - Vector3(4, 0, 0)).magnitude(), 0.0f, 1e-3f);
    EXPECT_GT(line->GetPosition(5).y, 1.0f) << "arched, not straight";
    EXPECT_TRUE(marker->activeSelf());
    EXPECT_NEAR((marker->transform()->position() - Vector3(4, 0, 0)).magnitude(), 0.0f, 1e-4f);

    // At x = 30 the ray finds nothing, so the line runs to the point as it was aimed, 1.5 m up,
    // and the marker goes away.
    grenade->SetTrajectoryLine({30, 1.5f, 0}, 1.0f);
    EXPECT_FALSE(marker->activeSelf()) << "no floor below: hidden";
    EXPECT_NEAR((line->GetPosition(10) - Vector3(30, 1.5f, 0)).magnitude(), 0.0f, 1e-3f);

    // A ledge whose top lies 3 m above the origin, above the 2 m peak: the
    // arc still ends on it, every point a real one.
    GameObject* ledge = GameObject::Create("Ledge");
    // Centred at y = 2 with a height of 4, the ledge tops out at y = 4. The ray starts at 3 + 2 =
    // 5, just above that top. The 2 m peak reaches y = 3, so the arc has to climb to 4.1 instead.
    ledge->transform()->SetPosition(Vector3(10, 2, 0));
    ledge->AddComponent<platform::BoxCollider>()->SetSize(Vector3(2, 4, 2));
    grenade->SetTrajectoryLine({10, 3, 0}, 1.0f);
    for (int i = 0; i < ThrowableObject::TRAJECTORY_LINE_POINTS; ++i) {
        const Vector3 p = line->GetPosition(i);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
    }
    EXPECT_NEAR((line->GetPosition(10) - Vector3(10, 4, 0)).magnitude(), 0.0f, 1e-3f);

    grenade->DisableLineRenderer();
    EXPECT_FALSE(line->enabled());
    EXPECT_FALSE(marker->activeSelf());

    // The reference turns false once its object is destroyed. It is taken before the weapon goes,
    // since the weapon can no longer be asked for its marker afterwards, and one frame is run to
    // carry out the destruction.
    platform::Ref<GameObject> markerRef = marker;
    platform::Object::Destroy(grenade->gameObject());
    Frames(1);
    EXPECT_FALSE(markerRef) << "the marker goes with the weapon";
}

TEST_F(ThrowableObjectTest, AGrenadeLandsWhereItsArcSaidThenBlowsUpOnItsFuseHurtingEverySide) {
    Thrower* thrower = MakeThrower();
    Grenade* grenade = MakeGrenade({0, 1, 0});
    grenade->SetOwner(thrower);
    EXPECT_FLOAT_EQ(grenade->GetShootRatioTime(), 1.5f);
    GameObject* zombie = GameObject::Create("Zombie");
    zombie->SetLayer(TARGET_LAYER);
    // The zombie stands 1.5 m to the side of the landing point, inside the 3.5 m of KnockDown. The
    // thrower is 6 m away, inside the 7 m blast but outside that inner half.
    zombie->transform()->SetPosition(Vector3(6, 0, 1.5f));
    AddStanding(zombie, DamageGroups::Zombie);

    // From inside the thrower's own capsule: it must not bounce off it.
    const Vector3 origin = thrower->GetDamageOrigin();
    const Vector3 target(6, 0, 0);
    grenade->Throw(origin, target, 1.0f);
    platform::Rigidbody* body = grenade->LastThrowableObjectInstance();
    ASSERT_NE(body, nullptr);
    auto* explosion = body->gameObject()->GetComponent<ExplosionController>();
    ASSERT_NE(explosion, nullptr);
    EXPECT_TRUE(explosion->Initialized());
    EXPECT_FLOAT_EQ(explosion->DamageArea(), 7.0f);
    // The blast hurts all groups although a Player threw it. The thrower's side is kept apart in
    // ThrownBy.
    EXPECT_EQ(explosion->PartialDamage().DamageGroup, DamageGroups::All);
    EXPECT_EQ(explosion->ThrownBy(), DamageGroups::Player);
    EXPECT_TRUE(explosion->StartTimerWhenHit());
    EXPECT_FLOAT_EQ(explosion->CustomTimer().Duration(), 1.0f);

    const ProjectileData& arc = grenade->LastProjectileData();
    // The flag drops at the first bounce, which starts the fuse. Up to 300 steps of 0.01 s give 3
    // s for a flight of about 1.42 s.
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return !explosion->StartTimerWhenHit(); }, 300, 0.01f));
    EXPECT_NEAR(body->transform()->position().x, target.x, 0.2f) << "lands on the arc's end";
    EXPECT_NEAR(body->transform()->position().z, target.z, 0.05f);
    // The clock is compared with the flight time directly, without a start time taken off, so no
    // frames may run in this test before the throw.
    EXPECT_NEAR(platform::Time::time(), arc.TargetTime(), 0.05f);
    EXPECT_FALSE(explosion->HasExploded());

    // It comes to rest where it landed; the fuse runs from the bounce.
    body->SetIsKinematic(true);
    const float landedAt = platform::Time::time();
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return explosion->HasExploded(); }, 200, 0.01f));
    EXPECT_NEAR(platform::Time::time() - landedAt, 1.0f, 0.03f);
    const auto* zombieTarget = zombie->GetComponent<Standing>();
    ASSERT_EQ(zombieTarget->DamageBuffer().size(), 1u);
    const Damage& hit = zombieTarget->DamageBuffer().front();
    EXPECT_FLOAT_EQ(hit.DamageReducedByArmor(), 80.0f);
    EXPECT_EQ(hit.HitForce(), HitForceTypes::KnockDown) << "within half the radius";
    EXPECT_EQ(hit.DamageDoerId(), 3);
    const auto* own = thrower->GetComponent<Standing>();
    ASSERT_EQ(own->DamageBuffer().size(), 1u) << "its thrower stands within the blast";
    EXPECT_EQ(own->DamageBuffer().front().HitForce(), HitForceTypes::KnockBack);
}

TEST_F(ThrowableObjectTest, AThrowWithoutAnObjectToThrowIsReportedAndRecorded) {
    WriteFile("templates/Empty.json", R"({ "name": "Empty", "components": [
      { "type": "ActorStatModule", "m_actorStats": [
          { "m_actorStatSo": "stats/Damage", "m_baseValue": 10 } ] },
      { "type": "Grenade", "m_maxHeight": 1 } ] })");
    // The capture has to exist before the template is instantiated, because the missing stats are
    // reported while the weapon sets itself up, not at the throw.
    platform::LogCapture log;
    GameObject* go = platform::Instantiate("Empty");
    auto* grenade = go->GetComponent<Grenade>();
    for (const char* stat : {"ShootRatio", "Timer", "DamageArea"})
        EXPECT_TRUE(log.Contains(stat)) << "the required " << stat << " is named";
    grenade->Throw({0, 1, 0}, {2, 0, 0}, 0.5f);
    EXPECT_TRUE(log.Contains("[ERROR] The throwable Empty has no object to throw."));
    EXPECT_TRUE(grenade->IsThrown());
    EXPECT_EQ(grenade->LastThrowableObjectInstance(), nullptr);
    EXPECT_FLOAT_EQ(grenade->GetShootRatioTime(), 1.0f);
}

}  // namespace
