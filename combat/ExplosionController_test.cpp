// Explosions: who a blast reaches, how hard (damage curve, armour, hit-force
// table), fuses and impact detonation, and the content that configures them.
#include "combat/ExplosionController.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/ExplosionInfoModule.h"
#include "platform/codec/ContentError.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

// Targets stand on a layer the obstacle rays do not see, so only walls block.
constexpr int TARGET_LAYER = 8;
// Bit 0 selects layer 0, where the walls stay because the tests give them no layer. Targets on
// layer 8 therefore do not shield one another.
constexpr int OBSTACLE_MASK = 1 << 0;

// A target whose damage centre is its position raised by 1 m; armour halves
// what it receives when asked to.
class BlastTarget : public DamageTarget {
public:
    bool armoured = false;
    bool IsDead() const override { return false; }
    bool IsReady() const override { return true; }
    Vector3 GetDamageCenter() const override { return transform()->position() + Vector3::up(); }
    // Health is fixed and OverrideHealth does nothing, so a target stays alive whatever is queued
    // on it, and the tests read its damage buffer instead.
    float GetHealth() const override { return 100.0f; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes, float) const override {
        return armoured ? rawDamage * 0.5f : rawDamage;
    }
};

// Gives each test a DamageManager, without which Explode would find no targets, and limits its
// obstacle rays to the wall layer.
class ExplosionControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        manager = GameObject::Create("SceneManagers")->AddComponent<DamageManager>();
        manager->SetHitObstaclesLayerMask(OBSTACLE_MASK);
    }

    // The capsule is 2 m tall and centred 1 m up, so it stands on the given position and its
    // middle matches GetDamageCenter. Collider, group and radius are set before Initialize.
    BlastTarget* Target(const Vector3& position, DamageGroups group = DamageGroups::Zombie,
                        float radius = 0.4f) {
        GameObject* go = GameObject::Create("Target");
        go->SetLayer(TARGET_LAYER);
        go->transform()->SetPosition(position);
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(radius);
        capsule->SetHeight(2.0f);
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        auto* target = go->AddComponent<BlastTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(group);
        target->SetTargetRadius(radius);
        target->Initialize(100.0f);
        return target;
    }

    // An explosive from a template of its own; `fields` are added to its
    // ExplosionController.
    ExplosionController* Explosive(const std::string& fields = "",
                                   const Vector3& position = Vector3::zero()) {
        // The same file is rewritten on each call, so the cache is cleared before instantiating;
        // otherwise a second explosive in a test could get the first one's fields.
        WriteFile("templates/Explosive.json",
                  R"({ "name": "Explosive", "components": [ { "type": "ExplosionController")" +
                      (fields.empty() ? std::string() : ", " + fields) + " } ] }");
        platform::ObjectTemplate::ClearCache();
        GameObject* go = platform::Instantiate("Explosive");
        go->transform()->SetPosition(position);
        return go->GetComponent<ExplosionController>();
    }

    // The group All lets the blast reach targets of any side, so a test about sides has to narrow
    // it. The id 7 is a marker that the first test looks for in each queued damage.
    static PartialDamage Blast(float raw = 100.0f, HitForceTypes force = HitForceTypes::Light) {
        PartialDamage blast;
        blast.AttackId = 7;
        blast.RawDamageQuantity = raw;
        blast.HitForce = force;
        blast.DamageType = DamageTypes::Explosion;
        blast.DamageGroup = DamageGroups::All;
        return blast;
    }

    // Returns the newest damage, or null when nothing was queued, which is how the tests tell that
    // a target was spared. The pointer leads into the target's own buffer.
    static const Damage* Queued(const DamageTarget* target) {
        return target->DamageBuffer().empty() ? nullptr : &target->DamageBuffer().back();
    }

    DamageManager* manager = nullptr;
};

TEST_F(ExplosionControllerTest, DamageFallsWithHorizontalDistanceAndForceComesFromTheTable) {
    ExplosionController* explosion = Explosive(R"("m_recicleOnDetonate": false)");
    // The rows end at 0.3 and 0.7 of a 4 m radius, that is at 1.2 m and 2.8 m. Beyond the last one
    // the blast keeps its own Light force.
    explosion->Initialize(Blast(), 4.0f, false,
                          {{0.3f, HitForceTypes::KnockDown}, {0.7f, HitForceTypes::KnockBack}});
    struct Case {
        const char* what;
        Vector3 position;
        float damage;
        HitForceTypes force;
    };
    // With no curve in the content the factor is 1 minus distance over radius: at 1 m that is
    // 0.75, so 75 of 100, and at 3.5 m it is 0.125, so 12.5. The distance runs to the target's
    // centre line, not to the surface of its capsule.
    const Case cases[] = {
        {"1 m: inside the first row", {1.0f, 0.0f, 0.0f}, 75.0f, HitForceTypes::KnockDown},
        {"exactly 0.3 of the radius: not the first row",
         {0.0f, 0.0f, 1.2f},
         70.0f,
         HitForceTypes::KnockBack},
        {"2 m: the second row", {-2.0f, 0.0f, 0.0f}, 50.0f, HitForceTypes::KnockBack},
        {"3.5 m: beyond the table, the blast's own force",
         {0.0f, 0.0f, -3.5f},
         12.5f,
         HitForceTypes::Light},
        {"1 m up at the same place: distance 0",
         {0.0f, 1.0f, 0.0f},
         100.0f,
         HitForceTypes::KnockDown},
    };
    std::vector<BlastTarget*> targets;
    for (const Case& c : cases)
        targets.push_back(Target(c.position));
    explosion->Explode();
    for (size_t i = 0; i < targets.size(); ++i) {
        const Damage* damage = Queued(targets[i]);
        ASSERT_NE(damage, nullptr) << cases[i].what;
        EXPECT_NEAR(damage->DamageReducedByArmor(), cases[i].damage, 1e-3f) << cases[i].what;
        EXPECT_EQ(damage->HitForce(), cases[i].force) << cases[i].what;
        EXPECT_EQ(damage->AttackId(), 7) << cases[i].what;
        EXPECT_EQ(damage->AttackDirection(), AttackDirections::Center) << cases[i].what;
    }
}

TEST_F(ExplosionControllerTest, WallsShieldTargetsAndArmourAndHandlersShapeTheDamage) {
    // The curve is 1 at both keys, so distance no longer matters and a difference in damage can
    // come only from the armour or the handler.
    ExplosionController* explosion = Explosive(R"("m_recicleOnDetonate": false,
        "m_damageDistance": [ [0, 1], [2, 1] ])");
    BlastTarget* open = Target({2.0f, 0.0f, 0.0f});
    BlastTarget* behindWall = Target({-2.0f, 0.0f, 0.0f});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(-1.0f, 1.0f, 0.0f));
    // The wall stands half way to the target and reaches from y -0.5 to 2.5, so it cuts the
    // straight line both at ground height and at the height of the damage centre.
    wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.2f, 3.0f, 3.0f));
    BlastTarget* armoured = Target({0.0f, 0.0f, 2.0f});
    armoured->armoured = true;
    BlastTarget* cancelled = Target({0.0f, 0.0f, -2.0f});
    BlastTarget* otherSide = Target({1.0f, 0.0f, 1.0f}, DamageGroups::Player);
    // Reaches only through the query's margin: centre 3.3 m away, radius 0.4.
    BlastTarget* margin = Target({3.3f, 0.0f, 0.0f});

    int raised = 0;
    // The handler counts each damage offered to it, including the one it cancels, so the count
    // shows how many targets got as far as the event.
    explosion->OnDamage.Subscribe(this, [&](DamageTarget* target, Damage& damage) {
        ++raised;
        if (target == cancelled)
            damage.OverrideDamage(0.0f);
    });
    explosion->Initialize(
        [] {
            PartialDamage blast = Blast();
            // Narrowed from All to Zombie, which is what spares the Player target although it
            // stands about 1.4 m away, well inside the radius.
            blast.DamageGroup = DamageGroups::Zombie;
            return blast;
        }(),
        3.0f, false, {});
    explosion->Explode();

    ASSERT_NE(Queued(open), nullptr);
    EXPECT_FLOAT_EQ(Queued(open)->DamageReducedByArmor(), 100.0f);
    EXPECT_EQ(Queued(behindWall), nullptr) << "the wall stops the ray";
    ASSERT_NE(Queued(armoured), nullptr);
    EXPECT_FLOAT_EQ(Queued(armoured)->DamageReducedByArmor(), 50.0f);
    EXPECT_EQ(Queued(cancelled), nullptr) << "a handler zeroed it: dropped";
    EXPECT_EQ(Queued(otherSide), nullptr) << "the blast's group spares other sides";
    EXPECT_NE(Queued(margin), nullptr);
    // The open, armoured, cancelled and margin targets reach the event. The one behind the wall
    // fails the ray first, and the Player one is left out by the query.
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(explosion->PartialDamage().DamageOrigin, Vector3::zero());
}

TEST_F(ExplosionControllerTest, AnExplosiveStuckToItsTargetStillHurtsItAndDelaysOtherExplosives) {
    ExplosionController* explosion = Explosive(R"("m_recicleOnDetonate": false,
        "m_damageDelayToOtherExplosiveControllers": 0.4)");
    BlastTarget* carrier = Target({1.0f, 0.0f, 0.0f});
    // The carrier's own body stands between: a wall right in front of it.
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(Vector3(0.5f, 1.0f, 0.0f));
    wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.1f, 3.0f, 3.0f));
    BlastTarget* barrel = Target({0.0f, 0.0f, 1.5f});
    // This controller is not initialised: its presence on the object is enough to bring the delay.
    barrel->gameObject()->AddComponent<ExplosionController>();
    BlastTarget* plain = Target({0.0f, 0.0f, -1.5f});

    explosion->SetAttachedTo(carrier);
    explosion->Initialize(Blast(), 3.0f, false, {});
    explosion->Explode();

    ASSERT_NE(Queued(carrier), nullptr);
    EXPECT_NEAR(Queued(carrier)->HitPoint().x, 0.75f, 1e-4f) << "0.25 m towards the blast";
    // The height comes from the carrier's position at ground level, not from its damage centre 1 m
    // up.
    EXPECT_FLOAT_EQ(Queued(carrier)->HitPoint().y, 0.0f);
    ASSERT_NE(Queued(barrel), nullptr);
    EXPECT_FLOAT_EQ(Queued(barrel)->Delay(), 0.4f);
    ASSERT_NE(Queued(plain), nullptr);
    EXPECT_FLOAT_EQ(Queued(plain)->Delay(), 0.0f);
}

TEST_F(ExplosionControllerTest, ExplodesOnceThenRecyclesItsObject) {
    ExplosionController* explosion = Explosive();
    BlastTarget* target = Target({1.0f, 0.0f, 0.0f});
    explosion->Initialize(Blast());
    EXPECT_FLOAT_EQ(explosion->DamageArea(), ExplosionController::DEFAULT_RADIUS);
    // Sets the same switch as the content field m_recicleOnDetonate. With recycling on, the first
    // Explode would clear HasExploded and the second call would not be refused.
    explosion->SetHandlesDestruction(false);
    explosion->Explode();
    explosion->Explode();
    EXPECT_TRUE(explosion->HasExploded());
    EXPECT_EQ(target->DamageBuffer().size(), 1u) << "a second call does nothing";

    ExplosionController* recycled = Explosive();
    platform::Ref<GameObject> object = recycled->gameObject();
    recycled->Initialize(Blast());
    // This fuse waits for a contact that does not come; it gives Recycle an armed timer to clear.
    recycled->ActiveCustomTimer(2.0f, true);
    recycled->Explode();
    // The members can still be read here because the object goes away only with the frame run
    // below.
    EXPECT_FALSE(recycled->Initialized());
    EXPECT_FALSE(recycled->HasExploded());
    EXPECT_FALSE(recycled->CustomTimerActive());
    EXPECT_EQ(recycled->ThrownBy(), DamageGroups::Scenario);
    Frames(1);
    EXPECT_FALSE(object) << "an object outside any pool is destroyed";
}

TEST_F(ExplosionControllerTest, AFuseThatWaitsForContactCountsOnlyAfterTheFirstBounce) {
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3(0.0f, -0.5f, 0.0f));
    floor->AddComponent<platform::BoxCollider>()->SetSize(Vector3(20.0f, 1.0f, 20.0f));

    ExplosionController* explosion =
        Explosive(R"("m_recicleOnDetonate": false)", Vector3(0.0f, 5.0f, 0.0f));
    explosion->gameObject()->AddComponent<platform::SphereCollider>()->SetRadius(0.1f);
    explosion->gameObject()->AddComponent<platform::Rigidbody>();
    explosion->Initialize(Blast(), 2.0f, false, {});
    explosion->ActiveCustomTimer(3.0f, true);

    // Falling 5 m takes about 1 s: longer than nothing, far less than the fuse.
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return !explosion->StartTimerWhenHit(); }, 200, 0.02f));
    EXPECT_FALSE(explosion->HasExploded());
    // One Update of 0.02 s may already have counted in the frame of the contact, and the bound
    // leaves a hair above that.
    EXPECT_LE(explosion->CustomTimer().Elapsed(), 0.021f) << "no count while flying";
    // These frames use 2.8 s of the 3 s fuse. The 15 that follow bring it to 3.1 s, which leaves
    // room for the extra frame Update takes between a full timer and the blast.
    Frames(140, 0.02f);
    EXPECT_FALSE(explosion->HasExploded()) << "2.8 s after the bounce";
    Frames(15, 0.02f);
    EXPECT_TRUE(explosion->HasExploded());

    ExplosionController* impact =
        Explosive(R"("m_recicleOnDetonate": false)", Vector3(3.0f, 2.0f, 0.0f));
    impact->gameObject()->AddComponent<platform::SphereCollider>()->SetRadius(0.1f);
    impact->gameObject()->AddComponent<platform::Rigidbody>();
    impact->Initialize(Blast(), 2.0f, true, {});
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return impact->HasExploded(); }, 200, 0.02f));
    EXPECT_LT(impact->transform()->position().y, 0.5f) << "at the first contact";
}

TEST_F(ExplosionControllerTest, TheRadiusRingSpansTheBlastAndFlickersInTheFuseLastSecond) {
    // The ring template has to exist before the explosive is instantiated, since Awake looks it
    // up.
    WriteFile("templates/Ring.json", R"({ "name": "Ring", "components": [
        { "type": "ExplosionInfoModule", "m_timeToStartFlicker": 1 } ] })");
    ExplosionController* explosion = Explosive(R"("m_recicleOnDetonate": false,
        "m_explosionInfoModulePrefab": "Ring")");
    ExplosionInfoModule* ring = explosion->ExplosionInfo();
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->AreaVisual(), nullptr);
    EXPECT_FALSE(ring->AreaVisual()->enabled()) << "hidden until armed";

    explosion->Initialize(Blast(), 3.0f, false, {});
    explosion->SetHeight(0.5f);
    explosion->ActiveCustomTimer(1.5f, false);
    EXPECT_TRUE(ring->AreaVisual()->enabled());
    // The visual spans the diameter, twice the 3 m radius. It is also lowered by the explosive's
    // height of 0.5 m, to local y -0.35, so that it lies 0.15 m over the ground.
    EXPECT_EQ(ring->AreaVisual()->size(), platform::Vector2(6.0f, 6.0f));
    EXPECT_NEAR(ring->AreaVisual()->transform()->localPosition().y, 0.15f - 0.5f, 1e-5f);

    // Ten frames take 0.2 s off the 1.5 s fuse, which is still above the 1 s flicker limit. After
    // 30 more, 0.7 s remain and the ring must flicker.
    Frames(10, 0.02f);
    EXPECT_FALSE(ring->Flickering()) << "1.3 s left";
    Frames(30, 0.02f);
    EXPECT_TRUE(ring->Flickering());
    EXPECT_LT(ring->AreaVisual()->color().a, 1.0f);
}

TEST_F(ExplosionControllerTest, ABrokenHitForceTableIsReportedWithItsField) {
    struct Case {
        const char* what;
        const char* rows;
        const char* field;
    };
    // Each row breaks one rule: force names are case-sensitive, so Knockdown is not KnockDown; the
    // share is required; and an unknown key is an error instead of being ignored.
    const Case cases[] = {
        {"unknown force", R"([ { "m_areaPercent": 0.3, "m_hitForceType": "Knockdown" } ])",
         "m_hitForceType"},
        {"missing share", R"([ { "m_hitForceType": "KnockDown" } ])", "m_areaPercent"},
        {"misspelt key",
         R"([ { "m_areaPercent": 0.3, "m_hitForceType": "KnockDown", "m_force": 1 } ])", "m_force"},
    };
    for (const Case& c : cases) {
        WriteFile(
            "templates/Broken.json",
            std::string(R"({ "name": "Broken", "components": [ { "type": "ExplosionController",
                      "m_defaultHitForcesByDistance": )") +
                c.rows + " } ] }");
        // The cases all reuse the name Broken, so a cached template would hide the next file.
        platform::ObjectTemplate::ClearCache();
        platform::ContentErrors errors;
        auto tmpl = platform::ObjectTemplate::Load("Broken", &errors);
        platform::LogCapture log;
        // The error may come up while loading or while instantiating. Both steps write into the
        // same errors object, and a failed load leaves nothing to instantiate.
        GameObject* go = tmpl ? tmpl->Instantiate(nullptr, errors) : nullptr;
        EXPECT_FALSE(errors.Empty()) << c.what;
        EXPECT_NE(errors.ToString().find(c.field), std::string::npos)
            << c.what << ": " << errors.ToString();
        if (go != nullptr) {
            auto* explosion = go->GetComponent<ExplosionController>();
            ASSERT_NE(explosion, nullptr) << c.what;
            EXPECT_TRUE(explosion->HitForcesByDistance().empty()) << c.what;
            platform::Object::DestroyImmediate(go);
        }
    }
}

}  // namespace
