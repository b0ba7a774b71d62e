// A thrown melee weapon in flight: it follows its arc, sticks into what it
// hits, hurts a creature, wears, and lies as a pick-up only its thrower can
// loot, or breaks.
#include "combat/MeleeThrowableBullet.h"

#include <gtest/gtest.h>

#include "actors/stats/ActorAnchorModule.h"
#include "combat/Damage.h"
#include "combat/DamageManager.h"
#include "combat/DamageTarget.h"
#include "combat/ThrowableObject.h"
#include "core/grid/GridEntity.h"
#include "items/inventory/InventorySlot.h"
#include "needs/ContextualActionManager.h"
#include "needs/ContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/ObjectTemplate.h"
#include "platform/testing/EngineFixture.h"
#include "realtime/ServerEntity.h"

using namespace game;
using platform::GameObject;
using platform::Vector3;

namespace {

class Zombie : public DamageTarget {
public:
    bool dead = false;
    bool IsDead() const override { return dead; }
    bool IsReady() const override { return true; }
    Vector3 GetDamageCenter() const override { return transform()->position() + Vector3::up(); }
    float GetHealth() const override { return dead ? 0.0f : 100.0f; }
    void OverrideHealth(float, bool) override {}
    float GetDamageQuantityReducedByArmor(float rawDamage, DamageTypes, float) const override {
        return rawDamage;
    }
};

class MeleeThrowableBulletTest : public platform::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* managers = GameObject::Create("SceneManagers");
        managers->AddComponent<DamageManager>();
        managers->AddComponent<ContextualActionManager>();
        WriteFile("templates/Knife.json", R"({ "name": "Knife", "components": [
            { "type": "Rigidbody", "isKinematic": true },
            { "type": "MeleeThrowableBullet", "m_hitLayerMask": 1 } ] })");
        WriteFile("templates/LootableKnife.json", R"({ "name": "Lootable,Knife", "components": [
            { "type": "Rigidbody", "isKinematic": true },
            { "type": "ServerEntity" }, { "type": "GridEntity" },
            { "type": "LootableInventory", "m_serverEntityType": "None" },
            { "type": "ContextualActionSource", "m_type": "Loot", "m_manuallyRegistered": true },
            { "type": "MeleeThrowableBullet", "m_hitLayerMask": 1 } ] })");
    }

    // Thrown from (0, 1, 0) towards (6, 1, 0) with a low arc.
    MeleeThrowableBullet* Throw(float durability, float wear, const char* knife = "Knife",
                                const char* playerId = "player-1", DamageTarget* follow = nullptr) {
        GameObject* go = platform::Instantiate(knife);
        auto* bullet = go->GetComponent<MeleeThrowableBullet>();
        InventoryItemData item;
        item.SetDurabilityNormalized(durability);
        PartialDamage damage;
        damage.RawDamageQuantity = 30.0f;
        damage.DamageGroup = DamageGroups::Zombie;
        const ProjectileData arc = ThrowableObject::ComputeArc({0, 1, 0}, {6, 1, 0}, 0.2f);
        go->transform()->SetPosition(arc.Origin());
        bullet->Initialize(playerId, damage, arc, item, wear, follow);
        return bullet;
    }

    static GameObject* Wall() {
        GameObject* wall = GameObject::Create("Wall");
        wall->transform()->SetPosition(Vector3(3.0f, 1.0f, 0.0f));
        wall->AddComponent<platform::BoxCollider>()->SetSize(Vector3(0.2f, 4.0f, 4.0f));
        return wall;
    }
};

TEST_F(MeleeThrowableBulletTest, AWeaponThatHitsAWallSticksInAndLiesThereToBePickedUp) {
    GameObject* wall = Wall();
    MeleeThrowableBullet* bullet = Throw(1.0f, 0.25f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return bullet->HasHit(); }, 200, 0.01f));
    EXPECT_EQ(bullet->PiercedObject(), wall->transform());
    EXPECT_EQ(bullet->transform()->parent(), wall->transform());
    // 0.3 m past the face at x = 2.9, along a nearly level flight.
    EXPECT_NEAR(bullet->transform()->position().x, 3.2f, 0.03f);
    EXPECT_TRUE(bullet->IsPickUp());
    EXPECT_FLOAT_EQ(bullet->ItemData().DurabilityNormalized(), 0.75f);
    EXPECT_EQ(bullet->ThrowerPlayerId(), "player-1");

    const Vector3 resting = bullet->transform()->position();
    Frames(20, 0.01f);
    EXPECT_EQ(bullet->transform()->position(), resting) << "no more flight after the impact";
}

TEST_F(MeleeThrowableBulletTest, AWornOutWeaponBreaksOnImpactAndLeavesNothing) {
    Wall();
    MeleeThrowableBullet* bullet = Throw(0.1f, 0.25f);
    platform::Ref<GameObject> object = bullet->gameObject();
    ASSERT_TRUE(
        platform::Engine::RunUntil([&] { return !object || bullet->HasHit(); }, 200, 0.01f));
    Frames(1);
    EXPECT_FALSE(object);
}

TEST_F(MeleeThrowableBulletTest, AWeaponInALivingZombieIsAPickUpOnlyOnceTheZombieDies) {
    GameObject* go = GameObject::Create("Zombie");
    go->transform()->SetPosition(Vector3(3.0f, 0.0f, 0.0f));
    auto* capsule = go->AddComponent<platform::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2.0f);
    capsule->SetCenter(Vector3(0.0f, 1.0f, 0.0f));
    auto* zombie = go->AddComponent<Zombie>();
    zombie->SetDamageGroup(DamageGroups::Zombie);
    zombie->Initialize(100.0f);
    // A skeleton whose pierce bones are the chest, at the knife's height,
    // and a knee.
    const auto bone = [](const char* name, platform::Transform* parent, Vector3 local) {
        platform::Transform* t = GameObject::Create(name)->transform();
        t->SetParent(parent, false);
        t->SetLocalPosition(local);
        return t;
    };
    platform::Transform* hips = bone("Hips", go->transform(), {0, 0.9f, 0});
    platform::Transform* chest = bone("Chest", hips, {0, 0.3f, 0});
    platform::Transform* knee = bone("Knee", hips, {0, -0.5f, 0});
    go->AddComponent<ActorAnchorModule>()->SetActorBonesToPierceObjects({knee, chest});

    MeleeThrowableBullet* bullet = Throw(1.0f, 0.0f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return bullet->HasHit(); }, 200, 0.01f));
    ASSERT_EQ(zombie->DamageBuffer().size(), 1u);
    EXPECT_FLOAT_EQ(zombie->DamageBuffer().front().DamageReducedByArmor(), 30.0f);
    EXPECT_EQ(bullet->transform()->parent(), chest);
    // 0.2 m into the body from its surface at x = 2.6.
    EXPECT_NEAR(bullet->transform()->position().x, 2.8f, 0.03f);
    EXPECT_FALSE(bullet->IsPickUp());
    EXPECT_TRUE(bullet->WaitingForDeadTarget());

    zombie->dead = true;
    Frames(1, 0.01f);
    EXPECT_TRUE(bullet->IsPickUp());
    EXPECT_FALSE(bullet->WaitingForDeadTarget());
}

TEST_F(MeleeThrowableBulletTest, AHomingWeaponTurnsToItsTargetAtItsOwnSpeed) {
    // A target out of the arc's line, beyond its reach, and nothing to hit:
    // re-aimed every frame, the weapon keeps the arc's horizontal speed and
    // ends its flight at the arc's length towards the target.
    GameObject* go = GameObject::Create("Zombie");
    go->transform()->SetPosition(Vector3(0.0f, 0.0f, 30.0f));
    auto* zombie = go->AddComponent<Zombie>();
    zombie->SetDamageGroup(DamageGroups::Zombie);
    zombie->Initialize(100.0f);
    MeleeThrowableBullet* bullet = Throw(1.0f, 0.0f, "Knife", "player-1", zombie);
    const ProjectileData arc = ThrowableObject::ComputeArc({0, 1, 0}, {6, 1, 0}, 0.2f);
    ASSERT_TRUE(platform::Engine::RunUntil([&] { return !bullet->Initialized(); }, 400, 0.01f));
    const Vector3 end = bullet->transform()->position();
    EXPECT_NEAR(end.x, 0.0f, 0.05f) << "turned towards the target";
    EXPECT_NEAR(end.z, 6.0f, 0.1f) << "no farther than the arc reaches";
    EXPECT_NEAR(end.y, arc.GetPositionAtTime(arc.TargetTime()).y, 0.05f);
}

TEST_F(MeleeThrowableBulletTest, ALyingWeaponIsAOneSlotPickUpThatOnlyItsThrowerMayLoot) {
    Wall();
    MeleeThrowableBullet* bullet = Throw(1.0f, 0.25f, "LootableKnife", "pla,yer-7");
    auto* lootable = bullet->GetComponent<LootableInventory>();
    auto* grid = bullet->GetComponent<GridEntity>();
    auto* entity = bullet->GetComponent<ServerEntity>();
    auto* source = bullet->GetComponent<ContextualActionSource>();
    EXPECT_EQ(lootable->m_allowedPlayerId, "pla,yer-7");
    EXPECT_FALSE(grid->enabled()) << "no minimap marker while it flies";
    Frames(1, 0.01f);
    EXPECT_FALSE(source->IsRegistered()) << "nothing to pick up while it flies";
    // A network entity of this client only, named after the object and its
    // thrower, with every comma turned into a full stop.
    const std::string prefix = "Lootable.Knife pla.yer-7_";
    EXPECT_EQ(bullet->NetworkId().rfind(prefix, 0), 0u) << bullet->NetworkId();
    EXPECT_TRUE(entity->RegisteredInClient());
    EXPECT_EQ(entity->LocalId(), bullet->NetworkId());
    EXPECT_FALSE(entity->CanBeSavedLocally());
    MeleeThrowableBullet* second = Throw(1.0f, 0.25f, "LootableKnife", "pla,yer-7");
    EXPECT_NE(second->NetworkId(), bullet->NetworkId()) << "every throw has its own id";

    ASSERT_TRUE(platform::Engine::RunUntil([&] { return bullet->IsPickUp(); }, 200, 0.01f));
    Inventory& content = lootable->GetInventory();
    EXPECT_EQ(content.InventoryType(), InventoryTypes::PickableWeapon);
    ASSERT_EQ(content.SlotCount(), 1);
    ASSERT_NE(content.GetSlot(0)->InventoryItemData(), nullptr);
    EXPECT_FLOAT_EQ(content.GetSlot(0)->InventoryItemData()->DurabilityNormalized(), 0.75f);
    EXPECT_FALSE(content.AcceptItems());
    EXPECT_TRUE(content.SendLootAnalyticsEvents());
    EXPECT_EQ(content.InventoryName(), bullet->name());
    EXPECT_TRUE(grid->enabled());
    EXPECT_TRUE(source->IsRegistered());
}

}  // namespace
