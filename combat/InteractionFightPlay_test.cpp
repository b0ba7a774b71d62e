// Fights played headless on the survivor fixtures' level with the shipped
// fight content: the survivor's grenade thrown along its previewed arc into a
// group of zombies, a wall and an explosive barrel.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "combat/BasicDamageTarget.h"
#include "combat/ExplosionController.h"
#include "combat/Grenade.h"
#include "combat/PlayerThrowObjectSequence.h"
#include "combat/ZombieDamageTarget.h"
#include "creatures/CreaturePlayTesting.h"
#include "flow/ExplosiveBarrel.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"
#include "player/SurvivorPlayFixture.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using platform::Vector3;
using testing::kFrame;

// The fixture's survivor with the shipped throw sequence.
std::string ThrowingSurvivor() {
    return testing::WithSequencePlayer(testing::kSurvivor, R"({ "type": "AnimationNotifier" },
    { "type": "AnimatorHelper" },
    { "type": "ActionControllerPlayer" },
    { "type": "SequencePlayer", "sequenceTemplates": ["ThrowObjectSequence"] })");
}

// Zombies that stand still where they are put, on the characters' layer.
constexpr const char* kStandingZombie = "Standing Zombie";
// Enough that one blast kills nobody.
constexpr float kHealth = 300.0f;

class InteractionFightPlayTest : public testing::SurvivorPlayTest {
protected:
    void SetUp() override {
        SurvivorPlayTest::SetUp();
        WriteFile("templates/Survivor Player.json", ThrowingSurvivor());
        UseMainItemSlot();
        // Blast rays are stopped by the level's layer (walls), not by bodies.
        WriteLevelWithManagers(
            R"({ "type": "ActionContainer" }, { "type": "AssetLoader" },
               { "type": "DamageManager", "m_hitObstaclesLayerMask": 1 })");
        WriteFile(
            std::string("templates/") + kStandingZombie + ".json",
            testing::ZombieTemplate(R"("useGravity": false, "isKinematic": true)", 0.3f, kHealth));
        testing::CopyShippedCreatureContent(Root());
    }

    ZombieDamageTarget* Zombie(const Vector3& at) {
        auto* zombie = testing::PlaceZombie(kStandingZombie, at, kHealth, 8,
                                            "zombie-" + std::to_string(++zombies));
        // The hit force of the last damage each zombie took.
        zombie->DamageApplied.Subscribe(
            zombie, [this](BasicDamageTarget& target, const Damage& damage, bool) {
                // The first blast's force and origin.
                if (forces.emplace(&target, damage.HitForce()).second)
                    origins.emplace(&target, damage.WeaponDamageOrigin());
            });
        return zombie;
    }
    ThrowObjectSequence* Throw() const { return Running<ThrowObjectSequence>(); }

    int zombies = 0;
    std::map<const BasicDamageTarget*, HitForceTypes> forces;
    std::map<const BasicDamageTarget*, Vector3> origins;
};

TEST_F(InteractionFightPlayTest,
       AGrenadeOnItsPreviewedArcBlastsByDistanceStopsAtWallsAndSetsOffABarrel) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    player->OptionsData().SetUseSimpleControllers(false);  // aim with the stick
    EquipItem("items/M67Grenade", 2);                      // one stays in hand
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] { return Throw() != nullptr && Throw()->BoundThrowable() != nullptr; }, 20, kFrame));
    ThrowObjectSequence* sequence = Throw();
    auto* grenade = dynamic_cast<Grenade*>(sequence->BoundThrowable());
    ASSERT_NE(grenade, nullptr);

    // Full push straight ahead previews the longest throw.
    AimStick(0.0f, 1.0f);
    Frames(5, kFrame);
    ASSERT_TRUE(grenade->TrajectoryLineRenderer()->enabled()) << "the arc is previewed";
    const Vector3 aim = sequence->AimStep().TargetPosition();
    const Vector3 start = survivor->transform()->position();
    EXPECT_NEAR((aim - start).magnitude(), 12.0f, 0.1f) << "the shipped grenade's reach";

    AimStick(0.0f, 0.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return grenade->IsThrown(); }, 40, kFrame));
    EXPECT_EQ(grenade->ThrowTarget(), aim) << "thrown where the preview showed";
    platform::Rigidbody* flying = grenade->LastThrowableObjectInstance();
    ASSERT_NE(flying, nullptr);
    auto* blast = flying->GetComponent<ExplosionController>();
    ASSERT_NE(blast, nullptr);
    EXPECT_TRUE(blast->FuseRunning());

    // It lands, then rolls on until its fuse runs out (the body goes back to its
    // pool as it explodes).
    const float fuse = blast->CustomTimer().Duration();
    ASSERT_GT(fuse, grenade->LastProjectileData().TargetTime());
    const float flight = grenade->LastProjectileData().TargetTime();
    int frames = static_cast<int>(flight / kFrame) + 2;
    Frames(frames, kFrame);
    EXPECT_FALSE(blast->HasExploded()) << "not before the fuse";
    Vector3 landing = flying->position();
    landing.y = aim.y;
    EXPECT_LT((landing - aim).magnitude(), 0.8f) << "it comes down near the previewed point";
    // The grenade rolls on after landing: the group gathers around it just
    // before the fuse runs out. One zombie close by, one farther, one in
    // reach behind a wall, one out of reach; a barrel in reach with a
    // zombie next to it that only the barrel's blast reaches.
    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            ++frames;
            return blast->CustomTimer().Elapsed() >= fuse - 0.15f;
        },
        static_cast<int>(fuse / kFrame), kFrame));
    Vector3 rest = flying->position();
    rest.y = aim.y;
    ZombieDamageTarget* close = Zombie(rest + Vector3(1, 0, 0));
    ZombieDamageTarget* far = Zombie(rest + Vector3(0, 0, 3));
    ZombieDamageTarget* sheltered = Zombie(rest + Vector3(3.5f, 0, -1));
    ZombieDamageTarget* outOfReach = Zombie(rest + Vector3(0, 0, -7));
    ZombieDamageTarget* byTheBarrel = Zombie(rest + Vector3(-7, 0, 0));
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->SetPosition(rest + Vector3(2.2f, 1.25f, -1));
    wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.3f, 2.5f, 3));
    GameObject* barrelObject = platform::Instantiate("ExplosiveBarrel");
    ASSERT_NE(barrelObject, nullptr);
    barrelObject->transform()->SetPosition(rest + Vector3(-3.5f, 0, 0));
    auto* barrelEntity = barrelObject->GetComponent<ServerEntity>();
    barrelEntity->SetIsManagedLocally(true);
    barrelEntity->SetLocalId("barrel-1");
    auto* barrel = barrelObject->GetComponent<ExplosiveBarrel>();
    ASSERT_NE(barrel, nullptr);
    Frames(2, kFrame);
    frames += 2;
    ASSERT_GT(barrel->GetHealth(), 0.0f);
    ASSERT_TRUE(barrelObject->activeSelf());

    ASSERT_TRUE(platform::Engine::RunUntil(
        [&] {
            ++frames;
            return close->GetHealth() < kHealth;
        },
        static_cast<int>(fuse / kFrame) + 10, kFrame));
    EXPECT_NEAR(frames * kFrame, fuse, 0.2f) << "on its fuse";
    Frames(3, kFrame);

    // Damage falls off with distance; the hit force follows the table.
    EXPECT_LT(close->GetHealth(), far->GetHealth());
    EXPECT_LT(far->GetHealth(), kHealth);
    EXPECT_EQ(forces[close], HitForceTypes::KnockDown);
    EXPECT_EQ(forces[far], HitForceTypes::KnockBack);
    // The table's rows by the share of the 4.5 m radius: below 0.4 knocks
    // down, below 1 knocks back.
    for (const ZombieDamageTarget* hit : {close, far}) {
        ASSERT_EQ(origins.count(hit), 1u);
        Vector3 away = hit->transform()->position() - origins[hit];
        away.y = 0.0f;
        EXPECT_EQ(forces[hit], away.magnitude() / 4.5f < 0.4f ? HitForceTypes::KnockDown
                                                              : HitForceTypes::KnockBack)
            << away.magnitude();
    }
    EXPECT_EQ(sheltered->GetHealth(), kHealth) << "the wall stops the blast";
    EXPECT_EQ(outOfReach->GetHealth(), kHealth);
    EXPECT_EQ(survivor->GetComponent<PlayerDamageTarget>()->GetHealthProgress(), 1.0f);

    // The barrel went up on the blast's impact and its own blast reached
    // the zombie beside it.
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return !barrelObject->activeSelf(); }, 20, kFrame));
    EXPECT_TRUE(barrelObject->GetComponent<ExplosionController>()->HasExploded());
    Frames(3, kFrame);
    EXPECT_LT(byTheBarrel->GetHealth(), kHealth);
    EXPECT_EQ(outOfReach->GetHealth(), kHealth);
}

TEST_F(InteractionFightPlayTest, AGrenadeRollingIntoAWallPutUpInPlayStaysOnItsSide) {
    Play();
    ASSERT_FALSE(HasFatalFailure());
    // From a slow roll to the speed the shipped grenade leaves the hand
    // with at its longest throw (about 11 m/s).
    for (const float speed : {2.0f, 6.0f, 12.0f}) {
        const Vector3 start(0.0f, 0.06f, 20.0f + 5.0f * speed);
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition(start + Vector3(3.0f, 1.19f, 0.0f));
        wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.3f, 2.5f, 3));
        GameObject* grenade = platform::Instantiate("M67GrenadeBody");
        ASSERT_NE(grenade, nullptr);
        grenade->transform()->SetPosition(start);
        auto* body = grenade->GetComponent<platform::Rigidbody>();
        ASSERT_NE(body, nullptr);
        body->SetVelocity(Vector3(speed, 0.0f, 0.0f));
        float farthest = start.x;
        for (int i = 0; i < 100; ++i) {
            Frames(1, kFrame);
            farthest = std::max(farthest, body->position().x);
        }
        EXPECT_LT(farthest, start.x + 2.85f) << "at " << speed << " m/s it stops at the wall";
        EXPECT_LT(body->position().x, start.x + 2.85f) << speed << " m/s";
        platform::Object::Destroy(grenade);
        platform::Object::Destroy(wall);
        Frames(1, kFrame);
    }
}

}  // namespace
}  // namespace game
