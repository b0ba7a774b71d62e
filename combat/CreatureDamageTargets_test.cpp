/*
 * Checks what creature, door, prop and body part targets do when they are damaged, killed,
 * recycled or destroyed. MakeTarget builds an object with its entity, brain and soft collider and
 * adds the target last; the tests then send it damage, mostly straight through Kill. The effects
 * of a kill are followed outward: to the brain, the outline, the level's saved record and the
 * loot. The registry of server entities is static, so the tests about saving and loot reset it
 * before they start and again when they are done.
 */
#include <gtest/gtest.h>

#include "combat/DoorDamageTarget.h"
#include "combat/NPCDamageTarget.h"
#include "combat/ProxyDamageTarget.h"
#include "combat/ZombieDamageTarget.h"
#include "creatures/NPCBrain.h"
#include "creatures/RandomSpawnPointGenerator.h"
#include "creatures/SoftCollider.h"
#include "flow/LevelConfigData.h"
#include "flow/LevelInitBootstrap.h"
#include "items/definitions/InventoryItemSO.h"
#include "items/definitions/ItemDatabase.h"
#include "items/loot/LootInitBootstrap.h"
#include "items/loot/LootTableSO.h"
#include "needs/ContextualActionSource.h"
#include "needs/LootableInventory.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/testing/EngineFixture.h"
#include "platform/time/Engine.h"
#include "player/SurvivorPlayer.h"
#include "presentation/effects/ZombieHighlight.h"
#include "realtime/ServerEntities.h"
#include "realtime/ServerEntity.h"

namespace game {
namespace {

using platform::GameObject;
using Highlight = NPCDamageTarget::HighlightState;

class CreatureDamageTargetTest : public platform::testkit::EngineTest {
protected:
    // The fixture's brain is replaced at each call, so it belongs to the latest target made.
    template <class T>
    T* MakeTarget(const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* entity = go->AddComponent<ServerEntity>();
        entity->SetIsManagedLocally(true);
        entity->SetServerId(21);
        brain = go->AddComponent<NPCBrain>();
        // The body's soft collider, which the target finds when it is made.
        go->AddComponent<SoftCollider>()->m_radius = 0.6f;
        T* target = go->AddComponent<T>();
        target->SetDamageGroup(DamageGroups::Zombie);
        target->Initialize(50.0f);
        return target;
    }
    // Raw and armour-reduced damage get the same quantity, as if armour took nothing off.
    static Damage Hit(DamageTypes type, float quantity) {
        Damage damage;
        damage.SetRawDamageQuantity(quantity);
        damage.SetDamageReducedByArmor(quantity);
        damage.SetDamageType(type);
        return damage;
    }
    NPCBrain* brain = nullptr;
};

TEST_F(CreatureDamageTargetTest, AZombieDiesOnceTellsItsBrainAndLosesItsOutlineWithoutLoot) {
    auto* zombie = MakeTarget<ZombieDamageTarget>("Zombie");
    ZombieHighlight* highlight = nullptr;
    {
        // Scoped so that only the messages from adding the highlight are swallowed; the rest of
        // the test logs as usual.
        platform::LogCapture quiet;  // a body without a renderer to tint
        highlight = zombie->gameObject()->AddComponent<ZombieHighlight>();
    }
    EXPECT_TRUE(zombie->CanReceiveNonAuthoritativeDamage());
    zombie->SetForceNoLoot(true);
    // Health at 0 does not yet make the zombie killed: the first Kill below still raises the
    // event. The second one only logs an error, so the count stays at 1.
    zombie->OverrideHealth(0.0f, false);
    int kills = 0;
    zombie->KilledEvent.Subscribe(this, [&kills](const Damage&) { ++kills; });
    zombie->Kill(Hit(DamageTypes::Melee, 60.0f));
    EXPECT_TRUE(brain->IsDeathNotified());
    EXPECT_EQ(zombie->OutlineColor(), NPCDamageTarget::BLACK);
    EXPECT_FALSE(zombie->HasLoot());
    EXPECT_TRUE(highlight->HasDelay()) << "its loot highlight waits until it fell";

    platform::LogCapture log;
    zombie->Kill(Hit(DamageTypes::Melee, 60.0f));
    EXPECT_EQ(kills, 1);
    EXPECT_TRUE(log.Contains("[ERROR] Can't kill Zombie because it's already killed'"));
}

TEST_F(CreatureDamageTargetTest, AKilledZombieIsSavedDeadInTheLevelEvenOverARecordOfAnotherKind) {
    ServerEntities::ResetAll();
    GameObject* levelObject = GameObject::Create("Level");
    levelObject->AddComponent<RandomSpawnPointGenerator>();
    LevelConfigData* level = levelObject->AddComponent<LevelInitBootstrap>()->LevelData();
    // Adding the bootstrap must have made its level data the local entity storage; otherwise the
    // kills below would not be saved where the test looks.
    ASSERT_EQ(ServerEntities::LocalEntityStorage(), level);
    // The spawn point's id holds a record of another kind (an old save).
    MatchEntityData other;
    other.localId = "spawn-7";
    other.type = ItemIds::Cloth;
    other.state = 3;
    level->CreateOrUpdateEntity(other);

    struct Case {
        const char* localId;
        bool registered;
        bool saved;
        ItemIds type = ItemIds::ZombieMale0;
    } cases[] = {
        {"spawn-7", true, true},    // the other kind's record is refused, the kill still saved
        {"spawn-8", true, true},    // nothing saved before
        {"spawn-9", false, false},  // not in the registry: nothing to save under
        {"e_0", true, false, ItemIds::None},  // a horde wave's zombie has no kind
    };
    // A kill is saved under the entity's local id with its type and position, but only if the
    // entity is registered and has a type. The case e_0 is registered without a type and leaves
    // neither a record nor an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localId);
        auto* zombie = MakeTarget<ZombieDamageTarget>("Zombie");
        zombie->SetForceNoLoot(true);
        zombie->transform()->SetPosition(platform::Vector3(3.0f, 0.0f, -4.0f));
        auto* entity = zombie->GetComponent<ServerEntity>();
        // Type and id go in before registering, because registration compares the type with the
        // record stored under that id: for spawn-7, ZombieMale0 against Cloth.
        entity->SetType(c.type);
        entity->SetLocalId(c.localId);
        platform::LogCapture log;
        if (c.registered) {
            ASSERT_TRUE(entity->RegisterInClient(""));
        }
        if (std::string(c.localId) == "spawn-7") {
            EXPECT_TRUE(log.Contains(platform::LogType::Error,
                                     "doesn't match with type: ZombieMale0 in entity: Zombie"));
            // The refused record leaves the entity's own type in place, and the kill is then saved
            // with that type over the old record.
            EXPECT_EQ(entity->LocalEntityData().type, ItemIds::ZombieMale0);
        }
        zombie->Kill(Hit(DamageTypes::Melee, 60.0f));
        MatchEntityData saved;
        ASSERT_EQ(level->GetEntity(c.localId, saved), c.saved);
        if (!c.saved) {
            EXPECT_EQ(log.Count(platform::LogType::Error), 0u);
            continue;
        }
        EXPECT_EQ(saved.type, ItemIds::ZombieMale0);
        EXPECT_TRUE(saved.DiedInRecord());
        EXPECT_FLOAT_EQ(saved.x, 3.0f);
        EXPECT_FLOAT_EQ(saved.z, -4.0f);
        // For spawn-7 the one error is the mismatch from registering; saving the kill adds none.
        EXPECT_EQ(log.Count(platform::LogType::Error),
                  c.localId == std::string("spawn-7") ? 1u : 0u)
            << "the level state took the record";
    }
    // The level's next load: the zombie's entity reads its death back.
    ServerEntities::ResetAll();
    // The level data outlives the reset and is made the storage again. A new entity with the same
    // type and id then finds the record with the death and the place.
    ServerEntities::SetLocalEntityStorage(level);
    auto* again = GameObject::Create("Zombie")->AddComponent<ServerEntity>();
    again->SetType(ItemIds::ZombieMale0);
    ASSERT_TRUE(again->RegisterInClient("spawn-7"));
    EXPECT_TRUE(again->LocalEntityData().DiedInRecord());
    EXPECT_FLOAT_EQ(again->LocalEntityData().x, 3.0f);
    ServerEntities::ResetAll();
}

// One cloth, always: the body of a zombie killed with this table has loot.
class LootItem : public InventoryItemSO {
public:
    LootItem() {
        m_id = ItemIds::Cloth;
        m_maxStackPerSlot = 50;
    }
};

TEST_F(CreatureDamageTargetTest, AKilledZombieDropsItsLootAndTakesTheLootOutline) {
    ServerEntities::ResetAll();
    LootTableSO::RunOnStart();
    // The database, the table and the options are given addresses of locals, so these must stay
    // alive while the zombies below are looted.
    LootItem cloth;
    auto* database = GameObject::Create("Database")->AddComponent<ItemDatabase>();
    database->SetItems({&cloth});
    database->Init();
    LootTableSO table;
    // A Fixed table takes its items from m_fixedItems, here one cloth with its quantity overridden
    // to 1, so the result does not hang on chance.
    table.m_type = LootTableType::Fixed;
    LootTableItem entry;
    entry.m_entry = &cloth;
    entry.m_overrideQuantity = true;
    entry.m_quantity = 1;
    table.m_fixedItems.push_back(entry);
    LootOptions options;
    options.SetLootTable(&table);
    options.SetWeightedRolls({LootOptions::RollsWeightedData(1, 1.0f)});
    options.LootLevel() = {AdaptableLevelModes::UseFixedLevel, 0};
    auto* player = GameObject::Create("Player")->AddComponent<SurvivorPlayer>();
    player->SetupPlayer(true, 0, "Player", "", 4, 0.0f, Teams::None);

    // Only an explosion's death leaves a loot bag; every looted body can be
    // looted through its contextual source.
    const struct {
        const char* name;
        DeathHitPresetTypes preset;
        bool bag;
    } cases[] = {
        {"generic death", DeathHitPresetTypes::Generic, false},
        {"explosion", DeathHitPresetTypes::Explosion, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zombie = MakeTarget<ZombieDamageTarget>("Zombie");
        zombie->GetComponent<ServerEntity>()->SetLocalId(std::string("zombie-") + c.name);
        auto* lootable = zombie->gameObject()->AddComponent<LootableInventory>();
        auto* source = zombie->gameObject()->AddComponent<ContextualActionSource>();
        source->SetType(ContextualActionTypes::Loot);
        // Off at the start, so finding it on later shows that the loot switched it on.
        source->SetEnabled(false);
        zombie->gameObject()->AddComponent<LootInitBootstrap>()->SetLootOptions(&options);
        zombie->OverrideHealth(0.0f, false);
        // The hits of the two cases differ only in the preset, so nothing else in the damage can
        // decide about the bag.
        const Damage hit(1, 7, DamageDoerTypes::LocalDamageDoer, DamageGroups::Player,
                         platform::Vector3(), DamageSourceTypes::NoWeapon, FXMaterials{},
                         FXHitTypes{}, DeathType{}, AmputableOptionTypes{}, nullptr,
                         platform::Vector3(1.0f, 0.0f, 2.0f), platform::Vector3::forward(), 60.0f,
                         60.0f, AttackDirections{}, HitForceTypes::None, FXHitIntensities{},
                         DamageTypes::Melee, c.preset, false, 0.0f, 0.5f);
        zombie->Kill(hit);
        // The loot may come some frames after the kill, so the engine runs until it is there, for
        // at most 200 steps of 0.02 s, 4 s in all.
        ASSERT_TRUE(platform::Engine::RunUntil([&] { return zombie->HasLoot(); }, 200, 0.02f));
        EXPECT_EQ(zombie->OutlineColor(),
                  platform::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f))
            << "the body shows it can be looted";
        EXPECT_FALSE(lootable->m_inventory.IsEmpty());
        EXPECT_TRUE(source->enabled());
        // An assert and not an expectation, since the block below reads the bag's transform. With
        // a bag, the source's origin is the bag and no longer the body.
        ASSERT_EQ(lootable->LootBagDummy() != nullptr, c.bag);
        if (c.bag) {
            EXPECT_EQ(source->Origin(), lootable->LootBagDummy()->transform());
        }
        ServerEntities::ResetAll();
    }
}

TEST_F(CreatureDamageTargetTest,
       ARecycledCreatureGetsItsSoftColliderBackAndKeepsOnlyItsFixedExperience) {
    // Kill takes the soft collider's radius to 0, and Recycle brings back the 0.6 it had when the
    // target was made. The float is compared exactly, as it must return unchanged.
    auto* npc = MakeTarget<NPCDamageTarget>("Human");
    auto* softCollider = npc->GetComponent<SoftCollider>();
    npc->SetForceNoLoot(true);
    npc->SetOverrideXP(true);
    npc->SetFixedXP(30);
    npc->SetHighlight(Highlight::Loot);
    EXPECT_TRUE(npc->OutlineModified());
    npc->Kill(Hit(DamageTypes::Bullet, 60.0f));
    EXPECT_EQ(softCollider->m_radius, 0.0f) << "the living do not steer around the dead";
    npc->Recycle(true);
    EXPECT_EQ(softCollider->m_radius, 0.6f);
    EXPECT_FALSE(npc->Killed());
    // The flags set for one life go back to false while the amount of 30 stays, so whoever reuses
    // the creature must set the flags again.
    EXPECT_FALSE(npc->ForceNoLoot());
    EXPECT_FALSE(npc->OverrideXP());
    EXPECT_EQ(npc->FixedXP(), 30);
    EXPECT_FALSE(npc->OutlineModified());
}

TEST_F(CreatureDamageTargetTest, ADoorTakesOnlyTheDamageTypesItLists) {
    auto* door = MakeTarget<DoorDamageTarget>("Door");
    door->SetAcceptedDamageTypes({DamageTypes::Melee});
    Damage bullet = Hit(DamageTypes::Bullet, 10.0f);
    EXPECT_FALSE(door->ApplyDamageFinal_(bullet, true, true, true, false, false));
    // A refused hit returns false and leaves the health alone; the accepted one below takes it to
    // 50 - 10 = 40.
    EXPECT_EQ(door->GetHealth(), 50.0f);
    Damage axe = Hit(DamageTypes::Melee, 10.0f);
    EXPECT_TRUE(door->ApplyDamageFinal_(axe, true, true, true, false, false));
    EXPECT_EQ(door->GetHealth(), 40.0f);
    // An empty list does not lift the restriction: even Melee, accepted a moment ago, is now
    // refused.
    door->SetAcceptedDamageTypes({});
    Damage again = Hit(DamageTypes::Melee, 10.0f);
    EXPECT_FALSE(door->ApplyDamageFinal_(again, true, true, true, false, false));
}

TEST_F(CreatureDamageTargetTest, ADestroyedPropAndAKilledDummyGoAway) {
    auto* prop = MakeTarget<DestroyableDamageTarget>("Crate");
    prop->Kill(Hit(DamageTypes::Explosion, 60.0f));
    // The object is switched off and not destroyed, so it can still be asked here.
    EXPECT_FALSE(prop->gameObject()->activeSelf());
    auto* dummy = MakeTarget<DummyDamageTargetForTesting>("Dummy");
    // MakeTarget initialised it with 50, yet the maximum must read 100.
    EXPECT_EQ(dummy->GetMaxHealth(), 100.0f) << "its own field decides at creation";
    dummy->Kill(Hit(DamageTypes::Melee, 60.0f));
    EXPECT_TRUE(brain->IsDeathNotified());
    EXPECT_FALSE(dummy->gameObject()->activeSelf());
}

TEST_F(CreatureDamageTargetTest, ABodyPartReportsTheMainTarget) {
    auto* zombie = MakeTarget<ZombieDamageTarget>("Zombie");
    auto* arm = GameObject::Create("Arm")->AddComponent<ProxyDamageTarget>();
    arm->SetDamageTarget(zombie);
    EXPECT_EQ(arm->GetDamageTarget(), zombie);
    // The proxy must not hand out a target that is gone: after the destruction and one frame it
    // answers null, so its callers need a null check.
    platform::Object::Destroy(zombie->gameObject());
    Frames(1);
    EXPECT_EQ(arm->GetDamageTarget(), nullptr);
}

}  // namespace
}  // namespace game
