// The aim controller over a scripted stick: the unassisted aim and the aim
// assist, the smoothing of the aim object, the critical-shot charge, the
// cones that follow the aim and the crosshair over the aimed target.
#include "player/AimController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/stats/ActorStatModule.h"
#include "actors/stats/ActorStatSO.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/RangedWeapon.h"
#include "core/input/InputController.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/Graphic.h"
#include "player/ConeVision.h"
#include "player/CrossHairUI.h"
#include "player/HumanController.h"
#include "player/HumanControllerTestRig.h"
#include "player/Survivor.h"
#include "presentation/IHighlight.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// A standing enemy with an optional head as its critical zone.
class AimedTarget : public DamageTarget {
public:
    // Null means this enemy has no critical zone. It points at a child of the enemy's own object,
    // so nothing here has to free it.
    platform::Transform* head = nullptr;
    bool IsDead() const override { return false; }
    bool IsReady() const override { return true; }
    // One metre above the feet, the middle of the 2 m capsule that Enemy() builds: an enemy at (1,
    // 0, 2) has its damage centre at (1, 1, 2).
    Vector3 GetDamageCenter() const override { return transform()->position() + Vector3::up(); }
    bool GetCriticalZone(platform::Transform*& zone) const override {
        // The output is written even when the answer is false, so a caller gets null rather than a
        // stale zone.
        zone = head;
        return head != nullptr;
    }
    float GetHealth() const override { return 100.0f; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float raw, DamageTypes, float) const override {
        return raw;
    }
};

// Records the target's own highlight switches.
class HighlightProbe : public platform::Component, public IHighlight {
public:
    // One entry per call, in order, so a test can tell a repeated switch from a single one and see
    // which came first.
    std::vector<bool> calls;
    void Highlight(bool selected) override { calls.push_back(selected); }
    void RestoreMaterial() override {}
};

// The weapon values that tests vary; the rest are fixed in Weapon(). Tests name just the members
// they change, and designated initializers must follow the declaration order, so keep it when
// adding a member.
struct WeaponStats {
    float aimTimeForCritic = 0.5f;
    float consecutiveCritics = 2.0f;
    float aimAmplitude = 30.0f;
    float spreadAngle = 25.0f;
};

// The shared scene: a survivor 6 m from the world origin and facing it, along -z. No camera or
// terrain is set up, so pointer aiming falls back to the origin, which lies straight ahead.
// Expected directions and angles in the tests build on this layout.
class AimControllerTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("DamageManager")->AddComponent<DamageManager>();
        GameObject* body = GameObject::Create("Survivor");
        body->transform()->SetPosition(Vector3(0.0f, 0.0f, 6.0f));
        body->transform()->SetForward(Vector3::back());
        survivor = body->AddComponent<Survivor>();
        // Must match the group given to the targets in Enemy(), or aim assist has no candidates to
        // choose from.
        survivor->SetDoDamageTo(DamageGroups::Zombie);
        // Added before the aim controller, because that component's Awake fetches the input
        // controller.
        input = body->AddComponent<InputController>();
        aim = body->AddComponent<AimController>();
        aimObject = GameObject::Create("Aim")->transform();
        aim->SetAimTarget(aimObject);
        aim->SetCones(Cone("TargetCone"), Cone("SpreadCone"));
    }

    static ConeVision* Cone(const char* name) {
        GameObject* go = GameObject::Create(name);
        // The mesh components go on first, so they are already there when the cone component joins
        // the object.
        go->AddComponent<platform::MeshFilter>();
        go->AddComponent<platform::MeshRenderer>();
        return go->AddComponent<ConeVision>();
    }

    // Builds a weapon whose numbers come from an ActorStatModule on the same object. The stat
    // entries point into the fixture's own lists, which is why those are members and not locals:
    // they have to outlive this call.
    RangedWeapon* Weapon(const WeaponStats& w) {
        const std::pair<ActorStatTypes, float> values[] = {
            {ActorStatTypes::CriticalDamage, 2.0f},
            {ActorStatTypes::SpreadDefaultAngle, w.spreadAngle},
            {ActorStatTypes::NumberOfShotsPerMaxSpread, 1.0f},
            {ActorStatTypes::AimAmplitude, w.aimAmplitude},
            {ActorStatTypes::AimTimeForCritic, w.aimTimeForCritic},
            {ActorStatTypes::ReloadTime, 1.0f},
            {ActorStatTypes::ShootRatio, 1.0f},
            {ActorStatTypes::ConsecutiveCritics, w.consecutiveCritics},
            {ActorStatTypes::PointBlankDamageMultiplier, 1.0f},
            {ActorStatTypes::ProjectilesPerShot, 1.0f},
            {ActorStatTypes::ExtraSpreadMultiplierByDistance, 0.0f},
            {ActorStatTypes::MaxAdditionalSpread, 0.0f},
        };
        definitions.clear();
        // Each stat entry keeps the address of an element of this vector. Without room for all
        // twelve up front, emplace_back would reallocate as it grows and leave the earlier entries
        // pointing at freed memory.
        definitions.reserve(std::size(values));
        stats.clear();
        for (const auto& [type, value] : values) {
            definitions.emplace_back();
            definitions.back().m_actorStatType = type;
            definitions.back().m_maxValue = 1000.0f;
            stats.push_back({&definitions.back(), value});
        }
        GameObject* go = GameObject::Create("Rifle");
        // The stats are filled in before the weapon component is added, so the weapon can read
        // them from its first moment.
        go->AddComponent<ActorStatModule>()->Initialize(&stats, nullptr);
        auto* weapon = go->AddComponent<RangedWeapon>();
        // The reach that the stick's magnitude scales. Changing it shifts the 5 m expectation of
        // the pointer test and both lengths of the spread cone test.
        weapon->SetAutoAimDistance(10.0f);
        return weapon;
    }

    // Makes a target that stands on the ground at the given position. Ids should differ within a
    // test, since the critical charge tells one target from the next by the id it reports in
    // LastDamageTarget().
    AimedTarget* Enemy(const Vector3& position, int serverId, bool withHead = true) {
        GameObject* go = GameObject::Create("Enemy");
        go->transform()->SetPosition(position);
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        // Centred at half its height, the capsule spans y = 0 to 2 above the object's position.
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        go->AddComponent<ServerEntity>()->SetServerId(serverId);
        auto* target = go->AddComponent<AimedTarget>();
        target->SetCollider(capsule);
        target->SetDamageGroup(DamageGroups::Zombie);
        target->SetTargetRadius(0.4f);
        // Called after the collider, group and radius are set, so the target starts up fully
        // described.
        target->Initialize(100.0f);
        if (withHead) {
            GameObject* head = GameObject::Create("Head");
            head->transform()->SetParent(go->transform(), false);
            // Local to the enemy, so the head moves with it; 1.7 m keeps it inside the 2 m
            // capsule.
            head->transform()->SetLocalPosition(Vector3(0.0f, 1.7f, 0.0f));
            target->head = head->transform();
        }
        return target;
    }

    // One frame of `dt`, then the charge step the ranged sequence makes.
    void ChargeFrame(float dt, float speed) {
        // The frame runs first, so the charge step below works with this frame's dt. The aiming
        // flag is set between the two, so the step sees it raised whatever the frame's own updates
        // did to it.
        Frames(1, dt);
        input->SetIsAiming(true);
        aim->UpdateCriticalAim(speed);
    }
    // Frames until the charge is complete (at most `limit`).
    int FramesToCritical(float dt, float speed, int limit = 100) {
        // Counts from 1 and always makes at least one step, so a charge that is already complete
        // returns 1. The result is -1 when the limit runs out, which is why callers check for a
        // value above 0.
        for (int frame = 1; frame <= limit; ++frame) {
            ChargeFrame(dt, speed);
            if (aim->IsCriticalShoot())
                return frame;
        }
        return -1;
    }

    // The aim object's angle about up from the survivor's facing, degrees.
    float AimAngle() const {
        const Vector3 c = aim->GetAimCenter();
        // Zero is straight ahead only while the survivor faces -z, as SetUp leaves it. Tests that
        // care about the amount of turn and not its side take the absolute value.
        return Vector3::SignedAngle(Vector3::back(), aimObject->position() - c, Vector3::up());
    }

    // Backing storage for the latest weapon's stats; the entries in the list below hold pointers
    // into this one.
    std::vector<ActorStatSO> definitions;
    std::vector<SerializableActorStats> stats;
    Survivor* survivor = nullptr;
    InputController* input = nullptr;
    AimController* aim = nullptr;
    platform::Transform* aimObject = nullptr;
};

TEST_F(AimControllerTest, InitializeAndToggleOffShareTheWeaponWithTheInput) {
    RangedWeapon* weapon = Weapon({});
    aim->Initialize(weapon);
    EXPECT_TRUE(aim->Initialized());
    EXPECT_TRUE(aim->enabled());
    EXPECT_EQ(input->WeaponEquipped(), weapon);
    // Compared with the weapon's own delay, whereas the critical duration below is the 0.5 s
    // default of WeaponStats.
    EXPECT_FLOAT_EQ(aim->InitAimTimer().Duration(), weapon->DelayToInitAimTime());
    EXPECT_FLOAT_EQ(aim->CriticalShotTimer().Duration(), 0.5f);
    // The survivor stands at y = 0, so the aim centre's height is the offset itself.
    EXPECT_FLOAT_EQ(aim->GetAimCenter().y, weapon->GetVerticalAimOffset());

    aim->ToggleOff();
    EXPECT_FALSE(aim->Initialized());
    EXPECT_FALSE(aim->enabled());
    EXPECT_EQ(aim->RangedWeaponEquipped(), nullptr);
    EXPECT_EQ(input->WeaponEquipped(), nullptr);
    EXPECT_FLOAT_EQ(aim->GetAimCenter().y, AimController::VERTICAL_AIM_OFFSET_WHEN_NO_WEAPON);
}

TEST_F(AimControllerTest, WithoutWeaponOrTargetConeTheAutoAimYieldsZero) {
    // No weapon has been set yet, so this call covers the missing weapon; the next one has a
    // weapon and lacks the cones.
    EXPECT_EQ(aim->UpdateAutoAim(Vector2(0.0f, 1.0f)), std::make_pair(Vector3::zero(), false));
    aim->Initialize(Weapon({}));
    aim->SetCones(nullptr, nullptr);
    // Has to exist before the call, or the error would go by uncaptured.
    platform::LogCapture log;
    EXPECT_EQ(aim->UpdateAutoAim(Vector2(0.0f, 1.0f)), std::make_pair(Vector3::zero(), false));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, "Cone Vision has not been referenced."));
}

TEST_F(AimControllerTest, PointerOffTheTerrainAimsTowardsTheWorldOriginAndDropsTheTarget) {
    RangedWeapon* weapon = Weapon({});
    aim->Initialize(weapon);
    // A target set earlier, now out of every cone: it loses its highlight.
    AimedTarget* old = Enemy(Vector3(0.0f, 0.0f, 30.0f), 7);
    auto* probe = old->gameObject()->AddComponent<HighlightProbe>();
    // Setting the target directly does not highlight it: the probe below records a single false
    // and no true before it.
    aim->SetCurrentDamageTarget(old);

    Frames(1);
    aim->UpdateAutoAim(Vector2(0.5f, 0.0f));
    const Vector3 c = aim->GetAimCenter();
    const Vector3 unassisted = aim->CrossAirPosition() - c;
    // The stick points along +x, yet the aim has no x part: with pointer aiming the stick supplies
    // the reach and the pointer supplies the direction.
    EXPECT_NEAR(unassisted.x, 0.0f, 1e-4f);
    EXPECT_NEAR(unassisted.y, 0.0f, 1e-4f);
    // Towards the origin, |stick| x 10 m along the flattened unit direction.
    EXPECT_NEAR(unassisted.z, -5.0f * 6.0f / std::sqrt(6.0f * 6.0f + c.y * c.y), 1e-3f);
    EXPECT_EQ(aim->CurrentDamageTarget(), nullptr);
    EXPECT_EQ(probe->calls, std::vector<bool>{false});
    // The weapon must have been told the same direction that the controller reports, or shots
    // would leave the displayed aim.
    EXPECT_NEAR(weapon->GetNextShootDirection(false).first.x, aim->AutoAimDirection().x, 1e-5f);
}

TEST_F(AimControllerTest, AimAssistBendsTheAimToAVisibleEnemyAndHighlightsIt) {
    aim->Initialize(Weapon({}));
    // Between the survivor and the origin, 1 m off the aim line.
    AimedTarget* enemy = Enemy(Vector3(1.0f, 0.0f, 2.0f), 8);
    auto* probe = enemy->gameObject()->AddComponent<HighlightProbe>();
    Frames(1);

    aim->UpdateAutoAim(Vector2(1.0f, 0.0f));
    // Fatal on failure, since the highlight and goal checks below mean nothing with another target
    // or none.
    ASSERT_EQ(aim->CurrentDamageTarget(), enemy);
    EXPECT_EQ(probe->calls, std::vector<bool>{true});
    // The goal is on the aim sphere, turned towards the enemy (+x).
    const Vector3 goal = aim->TargetAimPosition() - aim->GetAimCenter();
    // The goal keeps the sphere's radius although the enemy is over 4 m away; the assist changes
    // the direction and not the distance.
    EXPECT_NEAR(goal.magnitude(), AimController::AIM_TARGET_DISTANCE, 1e-4f);
    EXPECT_GT(goal.x, 0.0f);

    // Asked again with the enemy still there: no second highlight.
    aim->UpdateAutoAim(Vector2(1.0f, 0.0f));
    // The highlight follows a change of target, so a frame that keeps the same one adds no call.
    EXPECT_EQ(probe->calls.size(), 1u);
    aim->ClearConesAndCurrentTarget();
    EXPECT_EQ(aim->CurrentDamageTarget(), nullptr);
    // Clearing the target also has to switch its highlight off, or the enemy would stay lit.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

TEST_F(AimControllerTest, TheAimObjectTurnsBySpeedTimesFrameAndFasterWithATarget) {
    // The aim centre at the world origin: the interpolation turns about the
    // origin, so here it turns about the aim centre too.
    survivor->transform()->SetPosition(Vector3(0.0f, -1.4f, 0.0f));
    aim->Initialize(Weapon({}));
    AimedTarget* enemy = Enemy(Vector3(5.0f, 0.0f, 0.0f), 9);
    // The cross product of (0, 1, 0) and (0, 0, -1) is (-1, 0, 0): the survivor's own right while
    // facing -z, not the world's +x.
    const Vector3 right = Vector3::Cross(Vector3::up(), Vector3::back());  // 90 degrees off
    const float dt = 0.02f;
    // Puts the aim object straight ahead again, so each measured step starts from the same 90
    // degree gap.
    auto restart = [&] { aimObject->SetPosition(aim->GetAimCenter() + Vector3::back() * 2.0f); };
    Frames(1, dt);
    restart();
    EXPECT_FALSE(aim->UpdateAimNoAuto(right, true));
    // t = 0.02 x 5: a tenth of the 90 degrees.
    EXPECT_NEAR(std::fabs(AimAngle()), 9.0f, 0.01f);
    EXPECT_NEAR((aimObject->position() - aim->GetAimCenter()).magnitude(), 2.0f, 1e-4f);

    restart();
    // This reuses the goal left by UpdateAimNoAuto above and the same frame's dt. The enemy's
    // position plays no part; having a target only raises the speed.
    aim->SmoothFinalAimDirection(aim->GetAimCenter(), enemy);
    // t = 0.02 x 5 x 1.5 = 0.15, and 0.15 of 90 degrees is 13.5.
    EXPECT_NEAR(std::fabs(AimAngle()), 13.5f, 0.01f);

    // Caught up after enough frames; not still aiming turns back to the facing.
    int frames = 0;
    // Each step closes a tenth of the remaining angle, so the goal is approached and never quite
    // met. From 13.5 degrees the gap falls below 10 after about 20 steps, so 200 is just a guard
    // against an endless loop.
    while (!aim->UpdateAimNoAuto(right, true) && frames < 200) {
        Frames(1, dt);
        ++frames;
    }
    EXPECT_LT(frames, 200);
    EXPECT_NEAR(std::fabs(AimAngle()), 90.0f, 10.0f);
    // With the flag false the direction passed in is ignored and the survivor's forward becomes
    // the goal, hence the expected angle of 0.
    for (int i = 0; i < 200 && !aim->UpdateAimNoAuto(right, false); ++i)
        Frames(1, dt);
    EXPECT_NEAR(AimAngle(), 0.0f, 10.0f);
}

TEST_F(AimControllerTest, CriticalChargeNeedsTheDelayAndTheChargeOnOneTarget) {
    aim->Initialize(Weapon({.aimTimeForCritic = 0.5f}));
    AimedTarget* a = Enemy(Vector3(0.0f, 0.0f, 2.0f), 11);
    AimedTarget* b = Enemy(Vector3(1.0f, 0.0f, 2.0f), 12);
    aim->SetCurrentDamageTarget(a);
    // dt 0.125: the first frame binds the charge to the target, 8 frames of
    // the 1 s delay, then 0.5 s of charge at speed 2 is 2 frames.
    EXPECT_EQ(FramesToCritical(0.125f, 2.0f), 11);
    EXPECT_TRUE(aim->HasCriticalInitTimeEnded());
    EXPECT_FLOAT_EQ(aim->GetCriticalShotProgress(), 0.0f);

    // Switching away and back starts over.
    aim->SetCurrentDamageTarget(b);
    // One step with another target is enough to drop the critical state and bind the charge to the
    // new id.
    ChargeFrame(0.125f, 2.0f);
    EXPECT_FALSE(aim->IsCriticalShoot());
    EXPECT_EQ(aim->LastDamageTarget(), 12);
    aim->SetCurrentDamageTarget(a);
    // The full 11 frames again: nothing of the first charge on this target was kept.
    EXPECT_EQ(FramesToCritical(0.125f, 2.0f), 11);

    // Losing the target resets the charge.
    aim->SetCurrentDamageTarget(nullptr);
    ChargeFrame(0.125f, 2.0f);
    EXPECT_FALSE(aim->IsCriticalShoot());
    // The id that stands for no target.
    EXPECT_EQ(aim->LastDamageTarget(), -1);
    EXPECT_FLOAT_EQ(aim->GetCriticalShotProgress(), 1.0f);
}

TEST_F(AimControllerTest, NoChargeWithoutCriticalTimeZoneOrAim) {
    struct Case {
        const char* what;
        float aimTimeForCritic;
        bool head, aiming;
    };
    const Case cases[] = {
        {"no critical aim time", 0.0f, true, true},
        {"no critical zone", 0.5f, false, true},
        {"not aiming", 0.5f, true, false},
    };
    // Incremented before use, so the three targets get 21, 22 and 23 and none is mistaken for the
    // one before.
    int id = 20;
    for (const Case& c : cases) {
        aim->Initialize(Weapon({.aimTimeForCritic = c.aimTimeForCritic}));
        aim->SetCurrentDamageTarget(Enemy(Vector3(0.0f, 0.0f, 2.0f), ++id, c.head));
        // 40 x 0.125 s = 5 s, well beyond the 1.5 s that a delay and charge need, so a charge that
        // could run would have completed.
        for (int frame = 0; frame < 40; ++frame) {
            Frames(1, 0.125f);
            // ChargeFrame() would force the flag to true, so the frame is written out here with
            // the case's own value.
            input->SetIsAiming(c.aiming);
            aim->UpdateCriticalAim(1.0f);
        }
        EXPECT_FALSE(aim->IsCriticalShoot()) << c.what;
        EXPECT_FLOAT_EQ(aim->GetCriticalShotProgress(), 1.0f) << c.what;
        // Drops the weapon and the charge, so the next case starts from nothing.
        aim->ToggleOff();
    }
}

TEST_F(AimControllerTest, AfterTheLastConsecutiveCriticalTheNextShotIsNormalAndChargeRestarts) {
    aim->Initialize(Weapon({.consecutiveCritics = 2.0f}));
    aim->SetCurrentDamageTarget(Enemy(Vector3(0.0f, 0.0f, 2.0f), 31));
    ASSERT_GT(FramesToCritical(0.125f, 1.0f), 0);
    aim->IncreaseCriticalShots();
    // One critical shot of the two allowed has been used, so the state holds.
    EXPECT_TRUE(aim->IsCriticalShoot());
    EXPECT_EQ(aim->ConsecutiveShotCount(), 1);
    aim->IncreaseCriticalShots();
    EXPECT_FALSE(aim->IsCriticalShoot());  // the third shot is normal
    // The count returns to zero together with the critical state, ready for the next series.
    EXPECT_EQ(aim->ConsecutiveShotCount(), 0);
    // A shot while not critical counts nothing.
    aim->IncreaseCriticalShots();
    EXPECT_EQ(aim->ConsecutiveShotCount(), 0);
    // The same target charges again from the start.
    ChargeFrame(0.125f, 1.0f);
    EXPECT_EQ(aim->LastDamageTarget(), 31);
    EXPECT_FALSE(aim->HasCriticalInitTimeEnded());
    // The step above already bound the target, which leaves 8 frames of delay and 4 of charge.
    // More than 8 shows that the delay ran again, as the charge alone would take 4.
    EXPECT_GT(FramesToCritical(0.125f, 1.0f), 8);
}

TEST_F(AimControllerTest, SpreadConeLengthFollowsTheUnassistedAimPointUpToSevenMetres) {
    // The aim centre at the pointer point's height, 6 m from it.
    survivor->transform()->SetPosition(Vector3(0.0f, -1.4f, 6.0f));
    // The weapon's offset lifts the aim centre to y = 0, level with the origin. Flattening then
    // loses no length, and the distance is exactly the stick times 10 m.
    aim->Initialize(Weapon({}));
    Frames(1);
    // The stick scales the 10 m reach: 10 m capped at 7, and 3 m.
    for (const auto& [stick, capped] : {std::pair{1.0f, true}, std::pair{0.3f, false}}) {
        aim->UpdateAutoAim(Vector2(stick, 0.0f));
        // Relies on the call before it, which stores the unassisted aim point that sets the cone's
        // length.
        aim->UpdateSpreadCones(Vector2(stick, 0.0f), false);
        const float distance = (aim->CrossAirPosition() - aim->GetAimCenter()).magnitude();
        // Checks the setup itself: if the distance fell on the wrong side of 7 m, the length check
        // below would test the wrong branch.
        ASSERT_EQ(distance > 7.0f, capped) << stick;
        ConeVision* spread = aim->SpreadCone();
        ASSERT_TRUE(spread->gameObject()->activeSelf());
        EXPECT_FALSE(aim->TargetCone()->gameObject()->activeSelf());
        const std::vector<Vector3>& v = spread->Vertices();
        // Vertex 0 is the tip of the fan, and vertex 1 and the last one are the two ends of its
        // rim. One edge therefore gives the length, and the angle between both edges gives the
        // width.
        EXPECT_NEAR((v[1] - v[0]).magnitude(), capped ? 7.0f : distance, 1e-3f) << stick;
        // The fan spans the weapon's spread angle at full progress.
        EXPECT_NEAR(Vector3::Angle(v[1] - v[0], v.back() - v[0]), 25.0f, 0.01f) << stick;
    }
    aim->ClearCones();
    EXPECT_FALSE(aim->SpreadCone()->gameObject()->activeSelf());
}

TEST_F(AimControllerTest, TheTargetConeNarrowsAsTheCriticalChargeCompletes) {
    aim->Initialize(Weapon({.spreadAngle = 45.0f}));
    AimedTarget* enemy = Enemy(Vector3(0.0f, 0.0f, 2.0f), 41);
    // Used as both the aim centre and the body centre, so the cone's tip and the aim line start
    // from one point.
    const Vector3 c = aim->GetAimCenter();
    ConeVision* cone = aim->TargetCone();
    // Progress 1: the cone half-angle is half the spread on both sides of a
    // target straight along the aim; progress 0: the 5 degree floor.
    for (const auto& [progress, angle] : {std::pair{1.0f, 45.0f}, std::pair{0.0f, 5.0f}}) {
        aim->UpdateSpreadCones(Vector3::back(), enemy, c, c, true, false, false, progress);
        ASSERT_TRUE(cone->gameObject()->activeSelf());
        const std::vector<Vector3>& v = cone->Vertices();
        EXPECT_NEAR(Vector3::Angle(v[1] - v[0], v.back() - v[0]), angle, 0.01f) << progress;
        // The enemy is 4 m ahead, from z = 6 to z = 2, and the cone reaches a fifth further: 4.8
        // m.
        EXPECT_NEAR((v[1] - v[0]).magnitude(), 1.2f * 4.0f, 1e-3f);
    }
    aim->UpdateSpreadCones(Vector3::back(), nullptr, c, c, true, false, false, 1.0f);
    // Without a target the cone is hidden even though drawing it was asked for.
    EXPECT_FALSE(cone->gameObject()->activeSelf());
}

TEST_F(AimControllerTest, TheDesktopTwinKeepsTheInputsWeaponAndItsConeWide) {
    // A second survivor with its own input and aim controller, so the fixture's pair has no part
    // in the result.
    GameObject* body = GameObject::Create("Desktop Survivor");
    body->transform()->SetForward(Vector3::back());
    body->AddComponent<Survivor>()->SetDoDamageTo(DamageGroups::Zombie);
    auto* desktopInput = body->AddComponent<InputController>();
    auto* desktop = body->AddComponent<AimControllerPC>();
    desktop->SetCones(Cone("DesktopTargetCone"), Cone("DesktopSpreadCone"));
    RangedWeapon* weapon = Weapon({.spreadAngle = 45.0f});
    // The base Initialize goes through the virtual SetWeaponEquipped, and the desktop override
    // binds the weapon and timers without passing the weapon to the input.
    desktop->Initialize(weapon);
    EXPECT_EQ(desktop->RangedWeaponEquipped(), weapon);
    EXPECT_EQ(desktopInput->WeaponEquipped(), nullptr) << "the input keeps its own weapon";
    EXPECT_FLOAT_EQ(desktop->CriticalShotTimer().Duration(), 0.5f);

    AimedTarget* enemy = Enemy(body->transform()->position() + Vector3(0.0f, 0.0f, -2.0f), 42);
    const Vector3 c = desktop->GetAimCenter();
    ConeVision* cone = desktop->TargetCone();
    // The full spread whatever the charge, never narrowed to 5 degrees.
    for (const float progress : {1.0f, 0.0f}) {
        desktop->UpdateSpreadCones(Vector3::back(), enemy, c, c, true, false, false, progress);
        const std::vector<Vector3>& v = cone->Vertices();
        // Guards the reads of the first and last vertices, which would be undefined on an empty
        // list.
        ASSERT_FALSE(v.empty());
        EXPECT_NEAR(Vector3::Angle(v[1] - v[0], v.back() - v[0]), 45.0f, 0.01f) << progress;
    }

    desktop->ToggleOff();
    EXPECT_FALSE(desktop->Initialized());
    EXPECT_FALSE(desktop->enabled());
    EXPECT_EQ(desktop->RangedWeaponEquipped(), nullptr);
    EXPECT_FALSE(desktop->IsCriticalShoot());
}

TEST_F(AimControllerTest, CrossHairShowsAfterTheInitDelayAndShrinksWithTheCharge) {
    aim->Initialize(Weapon({.aimTimeForCritic = 0.5f}));
    GameObject* go = GameObject::Create("CrossHair");
    auto* image = go->AddComponent<platform::Image>();
    auto* crossHair = go->AddComponent<CrossHairUI>();
    crossHair->SetSprites("crosshair", "critical");
    // Also registers the crosshair with the aim controller, as the next check shows.
    crossHair->Initialize(aim);
    ASSERT_EQ(aim->CrossHair(), crossHair);
    auto* camera = GameObject::Create("Camera")->AddComponent<platform::Camera>();
    camera->gameObject()->SetTag("MainCamera");
    aim->SetCurrentDamageTarget(Enemy(Vector3(0.0f, 0.0f, 2.0f), 51));

    // Aimed at, but inside the init delay: hidden.
    for (int frame = 0; frame < 5; ++frame)
        ChargeFrame(0.125f, 1.0f);
    // Applies the current state at once, so the checks do not depend on when the crosshair updates
    // itself.
    crossHair->ForceRefresh();
    EXPECT_FALSE(image->enabled());

    for (int frame = 0; frame < 5; ++frame)
        ChargeFrame(0.125f, 1.0f);
    // Ten steps so far: one to bind the target, eight of delay and the first of the charge.
    ASSERT_TRUE(aim->HasCriticalInitTimeEnded());
    crossHair->ForceRefresh();
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->sprite(), "crosshair");
    // 0.125 s of the 0.5 s charge is done, so p = 0.75. The image is then a quarter opaque at 1.75
    // times its size, and both values reach 1 as p falls to 0.
    const float p = aim->GetCriticalShotProgress();
    EXPECT_NEAR(image->color().a, 1.0f - p, 1e-5f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f + p, 1e-5f);

    ASSERT_GT(FramesToCritical(0.125f, 1.0f), 0);
    crossHair->ForceRefresh();
    EXPECT_EQ(image->sprite(), "critical");
    EXPECT_NEAR(image->color().a, 1.0f, 1e-5f);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-5f);

    input->SetIsAiming(false);
    crossHair->ForceRefresh();
    // Ending the aim hides the crosshair by itself: no charge step has run since, so the critical
    // state has not been reset.
    EXPECT_FALSE(image->enabled());
}

// The movement controller's aim step drives the aim object through the
// aim controller: twin-stick aiming turns it towards the aim stick over
// several frames, and it turns back to the facing once aiming ends.
class AimWiringTest : public testing::HumanControllerTest {};

TEST_F(AimWiringTest, TheAimStepTurnsTheAimObjectTowardsTheStickStepByStep) {
    Build({}, false);
    // No weapon is ever given to this controller, so the aim centre uses the fixed 1.4 m offset
    // and the aim runs without assist.
    auto* aim = survivor->AddComponent<AimController>();
    platform::Transform* aimObject = GameObject::Create("Aim")->transform();
    aim->SetAimTarget(aimObject);
    controller->Initialize(input, nullptr, body, aim);
    controller->ToggleCalculateAimDirection(true);
    // Starts along the world's +z, 90 degrees from where the stick will point, so one smoothed
    // step cannot cover the gap.
    aimObject->SetPosition(aim->GetAimCenter() + Vector3::forward() * 2.0f);
    auto angleToRight = [&] {
        return Vector3::Angle(aimObject->position() - aim->GetAimCenter(), Vector3::right());
    };
    input->SetIsAiming(true);
    input->SetAimAxisInput({1.0f, 0.0f});
    Frames(1, kFrame);
    EXPECT_GT(angleToRight(), 10.0f) << "smoothed, not reached at once";
    Frames(60, kFrame);
    EXPECT_LT(angleToRight(), 1.0f);
    EXPECT_NEAR(controller->AimDirection().x, 1.0f, 1e-4f);

    input->SetIsAiming(false);
    input->SetAimAxisInput({0.0f, 0.0f});
    Frames(120, kFrame);
    // Read after the frames have run, because the survivor itself may have turned meanwhile; the
    // facing from before them could be out of date.
    const Vector3 facing = survivor->transform()->forward();
    EXPECT_LT(Vector3::Angle(aimObject->position() - aim->GetAimCenter(), facing), 1.0f);
}

}  // namespace
}  // namespace game
