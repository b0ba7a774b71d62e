// The auto target selector over real colliders: the automatic pick along the
// survivor's facing and its fallback, the priority target and its expiry,
// and the panels it shows.
#include "player/AutoTargetSelector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <type_traits>

#include "combat/BasicDamageTarget.h"
#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/HealthComponent.h"
#include "combat/NPCDamageTarget.h"
#include "platform/math/Mathf.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/testing/EngineFixture.h"
#include "player/Survivor.h"
#include "realtime/ServerEntity.h"
#include "ui/entityinfo/EntityInfoController.h"
#include "ui/entityinfo/GameUiEntityInfoDrawer.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;

// A target whose damage centre is its position raised by 1 m.
class StandingTarget : public DamageTarget {
public:
    // Set by the tests to make the target count as dead without running any damage.
    bool dead = false;
    bool IsDead() const override { return dead; }
    bool IsReady() const override { return true; }
    Vector3 GetDamageCenter() const override { return transform()->position() + Vector3::up(); }
    float GetHealth() const override { return 100.0f; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes, float) const override {
        return rawDamage;
    }
};

class AutoTargetSelectorTest : public platform::testkit::EngineTest {
protected:
    // The damage manager is needed because a pick without one returns null; the survivor is made
    // the main one because Update does nothing before that.
    void SetUp() override {
        EngineTest::SetUp();
        GameObject::Create("DamageManager")->AddComponent<DamageManager>();
        selector = GameObject::Create("Selector")->AddComponent<AutoTargetSelector>();
        survivor = GameObject::Create("Survivor")->AddComponent<Survivor>();
        // The picks ask the manager for this group, so it has to match the group given to the
        // enemies below.
        survivor->SetDoDamageTo(DamageGroups::Zombie);
        AutoTargetSelector::SetMainPlayer(survivor);
    }

    // A 2 m capsule of radius 0.4 `degrees` off the survivor's facing (+z,
    // turning toward +x) at `distance` on the ground.
    template <typename T = StandingTarget>
    T* Enemy(float degrees, float distance) {
        GameObject* go = GameObject::Create("Enemy");
        auto* capsule = go->AddComponent<platform::CapsuleCollider>();
        capsule->SetRadius(0.4f);
        capsule->SetHeight(2.0f);
        capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
        // The kind of target decides the extra parts: the plain test target overrides its own
        // health and needs none of them.
        if constexpr (std::is_base_of_v<BasicDamageTarget, T>) {
            // Linked, so that it takes damage.
            go->AddComponent<ServerEntity>()->SetServerId(1000);
            go->AddComponent<HealthComponent>();
        }
        auto* target = go->AddComponent<T>();
        // The collider, group, radius and place are all set before Initialize, so the target is
        // complete when it starts.
        target->SetCollider(capsule);
        target->SetDamageGroup(DamageGroups::Zombie);
        target->SetTargetRadius(0.4f);
        Place(target, degrees, distance);
        target->Initialize(100.0f);
        return target;
    }
    // The angle is measured from +z: 0 degrees at 3 m gives (0, 0, 3) and 90 degrees at 2 m gives
    // (2, 0, 0). Calling it again moves a target in mid-test.
    static void Place(DamageTarget* target, float degrees, float distance) {
        const float r = degrees * platform::Mathf::Deg2Rad;
        target->transform()->SetPosition(
            Vector3(std::sin(r) * distance, 0.0f, std::cos(r) * distance));
    }
    // Enough frames for at least one automatic pick.
    static void NextPick() { Frames(14); }

    AutoTargetSelector* selector = nullptr;
    Survivor* survivor = nullptr;
};

TEST_F(AutoTargetSelectorTest, PicksAlongTheFacingElseTheNearestEnemyAround) {
    struct Case {
        const char* what;
        float degrees, distance;
        bool facingPicked;  // else the nearer enemy behind the survivor
    };
    // At 6 m the cone is 180 - 60 * 6/7 (about 128.6) degrees wide; at 7 m
    // it is 120.
    const Case cases[] = {
        {"6 m, 55 degrees off", 55.0f, 6.0f, true},
        {"7 m, 61 degrees off", 61.0f, 7.0f, false},
    };
    // Half the cone is about 64 degrees at 6 m, so 55 is inside and wins although the enemy behind
    // is nearer. At 7 m half is 60 degrees, so 61 is outside and the search around finds the one
    // at 4 m.
    for (const Case& c : cases) {
        DamageTarget* facing = Enemy(c.degrees, c.distance);
        DamageTarget* behind = Enemy(180.0f, 4.0f);
        NextPick();
        EXPECT_TRUE(selector->AutoTargetSet()) << c.what;
        EXPECT_EQ(selector->AutoSelectedTarget(), c.facingPicked ? facing : behind) << c.what;
        platform::Object::DestroyImmediate(facing->gameObject());
        platform::Object::DestroyImmediate(behind->gameObject());
        // With both enemies gone this pick finds nobody, which clears the flag left from the
        // destroyed target before the next case starts.
        NextPick();
    }
}

TEST_F(AutoTargetSelectorTest, AnAutomaticTargetIsKeptUntilDeadOrBeyondTheSlack) {
    struct Case {
        const char* what;
        float distance;
        bool dies;
        bool kept;
    };
    // The slack ends at the square root of 54, about 7.35 m, so the first two cases stand on
    // either side of it, and both are beyond the 7 m pick range.
    const Case cases[] = {
        {"walks out to 7.3 m", 7.3f, false, true},
        {"walks out to 7.4 m", 7.4f, false, false},
        {"dies where it stands", 3.0f, true, false},
    };
    for (const Case& c : cases) {
        StandingTarget* enemy = Enemy(0.0f, 3.0f);
        NextPick();
        // Asserted, since moving or killing an enemy that was not selected would prove nothing.
        ASSERT_EQ(selector->AutoSelectedTarget(), enemy) << c.what;
        Place(enemy, 0.0f, c.distance);
        enemy->dead = c.dies;
        // An automatic target is checked at the pick interval and not on each frame, so a whole
        // interval has to pass.
        NextPick();
        EXPECT_EQ(selector->AutoSelectedTarget(), c.kept ? enemy : nullptr) << c.what;
        EXPECT_EQ(selector->AutoTargetSet(), c.kept) << c.what;
        platform::Object::DestroyImmediate(enemy->gameObject());
        NextPick();
    }
}

TEST_F(AutoTargetSelectorTest, APriorityTargetWinsPausesThePicksAndExpiresAfterFiveSeconds) {
    DamageTarget* ahead = Enemy(0.0f, 2.0f);
    NextPick();
    ASSERT_EQ(selector->AutoSelectedTarget(), ahead);

    // It stands behind and farther away than the other enemy, so the automatic pick would not
    // choose it: finding it selected shows that the priority call decided.
    DamageTarget* behind = Enemy(180.0f, 5.0f);
    AutoTargetSelector::SetPriorityTarget(behind, true);
    EXPECT_EQ(selector->PriorityTarget(), behind);
    EXPECT_TRUE(selector->PriorityTargetSet());
    // No frame has run since the call, so the automatic choice must have been dropped inside it.
    EXPECT_EQ(selector->AutoSelectedTarget(), nullptr);
    EXPECT_FALSE(selector->AutoTargetSet());

    Frames(200);  // 4 s: no automatic pick meanwhile, even with one ahead
    EXPECT_EQ(selector->PriorityTarget(), behind);
    EXPECT_EQ(selector->AutoSelectedTarget(), nullptr);

    // A repeated hit restarts the expiry.
    AutoTargetSelector::SetPriorityTarget(behind, true);
    // Now 8 s have passed since the first call but 4 s since the second, so the target survives
    // only if the second call restarted the timer.
    Frames(200);
    EXPECT_EQ(selector->PriorityTarget(), behind);
    // These 1.2 s bring the time since the restart to 5.2 s, past the 5 s limit.
    Frames(60);
    EXPECT_EQ(selector->PriorityTarget(), nullptr);
    EXPECT_FALSE(selector->PriorityTargetSet());
    // The expiry leaves nothing selected; the resumed picks then find the enemy that stood ahead
    // all along.
    NextPick();
    EXPECT_EQ(selector->AutoSelectedTarget(), ahead);
}

TEST_F(AutoTargetSelectorTest, AnAimedPriorityTargetNeverExpiresNorDoLaterExpiringCalls) {
    DamageTarget* aimed = Enemy(0.0f, 3.0f);
    // The aim passes false, which replaces the timer's duration by the largest float.
    AutoTargetSelector::SetPriorityTarget(aimed, false);
    EXPECT_EQ(selector->PriorityTargetTimer().Duration(), std::numeric_limits<float>::max());
    // A melee hit on the aimed target only restarts the endless duration.
    AutoTargetSelector::SetPriorityTarget(aimed, true);
    EXPECT_EQ(selector->PriorityTargetTimer().Duration(), std::numeric_limits<float>::max());
    // 7 s, longer than the ordinary 5 s expiry.
    Frames(350);
    EXPECT_EQ(selector->PriorityTarget(), aimed);

    // And so does a later expiring call on another target.
    DamageTarget* other = Enemy(90.0f, 3.0f);
    // The target is replaced, but the timer belongs to the selector and keeps its endless
    // duration.
    AutoTargetSelector::SetPriorityTarget(other, true);
    Frames(350);
    EXPECT_EQ(selector->PriorityTarget(), other);
}

TEST_F(AutoTargetSelectorTest, AnInvalidPriorityTargetIsDroppedAndThePicksResume) {
    enum class Fate { Dies, WalksAway, IsDestroyed };
    for (Fate fate : {Fate::Dies, Fate::WalksAway, Fate::IsDestroyed}) {
        // Set without expiry, so the timer cannot be the reason for the target's loss.
        StandingTarget* priority = Enemy(90.0f, 2.0f);
        AutoTargetSelector::SetPriorityTarget(priority, false);
        // At 2 m to the side the priority target lies outside the cone, so once it is dropped this
        // one, straight ahead, is the expected pick.
        DamageTarget* ahead = Enemy(0.0f, 4.0f);
        // Shows that a healthy priority target holds before its fate strikes, with the other enemy
        // already there.
        Frames(2);
        ASSERT_EQ(selector->PriorityTarget(), priority);
        // The three fates take different ways through the check: the death flag, the distance
        // (54.76 against 54) and the null reference of a destroyed object.
        if (fate == Fate::Dies)
            priority->dead = true;
        else if (fate == Fate::WalksAway)
            Place(priority, 90.0f, 7.4f);
        else
            platform::Object::DestroyImmediate(priority->gameObject());
        // One frame is enough, because a priority target is checked on each frame without waiting
        // for the pick interval.
        Frames(1);
        EXPECT_FALSE(selector->PriorityTargetSet()) << static_cast<int>(fate);
        NextPick();
        EXPECT_EQ(selector->AutoSelectedTarget(), ahead) << static_cast<int>(fate);
        // The third fate has already destroyed this object.
        if (fate != Fate::IsDestroyed)
            platform::Object::DestroyImmediate(priority->gameObject());
        platform::Object::DestroyImmediate(ahead->gameObject());
        NextPick();
    }
}

TEST_F(AutoTargetSelectorTest, ClearingForgetsOnlyTheTargetNamed) {
    DamageTarget* ahead = Enemy(0.0f, 2.0f);
    DamageTarget* aside = Enemy(90.0f, 2.0f);
    NextPick();
    ASSERT_EQ(selector->AutoSelectedTarget(), ahead);
    // Neither an enemy that is not selected nor a null one may disturb the selection.
    AutoTargetSelector::ClearTarget(aside);
    AutoTargetSelector::ClearTarget(nullptr);
    EXPECT_EQ(selector->AutoSelectedTarget(), ahead);
    AutoTargetSelector::ClearTarget(ahead);
    // No frame has run since the clearing, so the enemy still standing ahead has not been picked
    // again.
    EXPECT_EQ(selector->AutoSelectedTarget(), nullptr);
    EXPECT_FALSE(selector->AutoTargetSet());

    AutoTargetSelector::SetPriorityTarget(aside, true);
    // The enemy cleared here was the automatic target before; with a priority target set, naming
    // it must change nothing.
    AutoTargetSelector::ClearTarget(ahead);
    EXPECT_EQ(selector->PriorityTarget(), aside);
    AutoTargetSelector::ClearTarget(aside);
    EXPECT_FALSE(selector->PriorityTargetSet());
}

TEST_F(AutoTargetSelectorTest, AnEnemyGoingBackToItsPoolIsNoLongerSelected) {
    // Both ways of being selected are tried, since they are held in separate references and flags.
    for (bool priority : {false, true}) {
        auto* enemy = Enemy<NPCDamageTarget>(0.0f, 2.0f);
        if (priority)
            AutoTargetSelector::SetPriorityTarget(enemy, false);
        else
            NextPick();
        ASSERT_TRUE(selector->PriorityTarget() == enemy || selector->AutoSelectedTarget() == enemy)
            << priority;
        // The flags are read without running a frame, so the recycling itself has to clear the
        // selection; Update had no chance to.
        enemy->Recycle(false);
        EXPECT_FALSE(selector->PriorityTargetSet()) << priority;
        EXPECT_FALSE(selector->AutoTargetSet()) << priority;
        platform::Object::DestroyImmediate(enemy->gameObject());
        NextPick();
    }
}

TEST_F(AutoTargetSelectorTest, OnlyTheFirstSelectorRegistersAndNoneMeansNothingHappens) {
    // It wakes while the first one is registered and therefore stays out.
    auto* second = GameObject::Create("Second")->AddComponent<AutoTargetSelector>();
    EXPECT_EQ(AutoTargetSelector::Instance(), selector);
    DamageTarget* enemy = Enemy(0.0f, 2.0f);
    platform::Object::DestroyImmediate(selector->gameObject());
    // Destroying the registered selector leaves the place empty; the second one does not move up.
    EXPECT_EQ(AutoTargetSelector::Instance(), nullptr);
    // These three calls now find no instance and must pass without effect, the second selector
    // included.
    AutoTargetSelector::SetMainPlayer(survivor);
    AutoTargetSelector::SetPriorityTarget(enemy, true);
    AutoTargetSelector::ClearTarget(enemy);
    NextPick();
    EXPECT_EQ(second->MainPlayer(), nullptr);
    EXPECT_EQ(second->PriorityTarget(), nullptr);
    EXPECT_EQ(second->AutoSelectedTarget(), nullptr) << "no main survivor, no pick";
}

// A melee hit in the fixture's shape, from the entity with `doerId`.
Damage MeleeHit(int doerId, DamageTypes type) {
    return Damage(1, doerId, DamageDoerTypes::LocalDamageDoer, DamageGroups::All, Vector3(1, 0, 0),
                  DamageSourceTypes::MeleeWeapon, FXMaterials::Metal, FXHitTypes::Blunt,
                  DeathType::Normal, AmputableOptionTypes::Separate, nullptr, Vector3(),
                  Vector3(0, 0, 1), 1.0f, 1.0f, AttackDirections::Left, HitForceTypes::Light,
                  FXHitIntensities::Normal, type, DeathHitPresetTypes::Generic, false, 0.0f, 0.5f);
}

TEST_F(AutoTargetSelectorTest, AMeleeHitRunHereShowsTheHitTargetsPanelUntilItExpires) {
    auto* drawer = GameObject::Create("Drawer")->AddComponent<GameUiEntityInfoDrawer>();
    struct Case {
        const char* what;
        DamageTypes type;
        bool doerManagedHere;
        bool shown;
    };
    // Only the first case meets both conditions; each of the others breaks one of them.
    const Case cases[] = {
        {"melee by a local doer", DamageTypes::Melee, true, true},
        {"melee by a remote doer", DamageTypes::Melee, false, false},
        {"a bullet", DamageTypes::Bullet, true, false},
    };
    for (const Case& c : cases) {
        GameObject* doer = GameObject::Create("Doer");
        auto* entity = doer->AddComponent<ServerEntity>();
        // Registered while managed locally, so that it gets an id; the case's own value is set
        // afterwards.
        entity->SetIsManagedLocally(true);
        entity->RegisterInServer("doer", false);
        entity->SetIsManagedLocally(c.doerManagedHere);  // as a remote copy reads
        int doerId = -1;
        // Without an id the hit would name nobody, and a case expecting no panel would pass for
        // the wrong reason.
        ASSERT_TRUE(entity->TryToGetServerId(doerId)) << c.what;

        auto* enemy = Enemy<BasicDamageTarget>(0.0f, 2.0f);
        // Added after the target was initialised, which is early enough because the selector looks
        // the component up when it shows the panel.
        auto* info = enemy->gameObject()->AddComponent<EnemyEntityInfoController>();
        Damage hit = MeleeHit(doerId, c.type);
        // The test runs no frame between creating the enemy and the expectations, so an automatic
        // pick cannot be what selects it or shows its panel.
        enemy->ApplyDamageFinal_(hit, true, true, false, false, false);
        EXPECT_EQ(selector->PriorityTarget(), c.shown ? enemy : nullptr) << c.what;
        EXPECT_EQ(drawer->ActiveController(), c.shown ? info : nullptr) << c.what;
        if (c.shown) {
            // A melee hit takes the expiring way, so the timer still has its ordinary duration.
            EXPECT_FLOAT_EQ(selector->PriorityTargetTimer().Duration(),
                            AutoTargetSelector::PRIORITY_TARGET_DURATION);
            AutoTargetSelector::ClearTarget(enemy);
            EXPECT_EQ(drawer->ActiveController(), nullptr) << "its panel stops";
        }
        platform::Object::DestroyImmediate(enemy->gameObject());
        platform::Object::DestroyImmediate(doer);
        Frames(1);
    }
}

}  // namespace
}  // namespace game
